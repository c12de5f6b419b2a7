#pragma once
// THintWindow: the small framed window that shows a control's hint under the pointer. It is a
// top-level window of its own (a tooltip: no frame from the window manager, never focused), so
// a hint may reach beyond the form's edges.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"

namespace kt {

class KT_API THintWindow : public TCustomControl {
    KT_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* owner);

    // The size the window needs for `text` (lines split at line breaks).
    TRect CalcHintRect(const std::string& text);
    // Shows `text` with the window's top-left corner at `screenPos`.
    void ActivateHint(TPoint screenPos, const std::string& text);
    void ReleaseHandle();
    bool Active() const { return m_active; }

protected:
    void Paint() override;
    void CreateParams(WindowSpec& spec) override;
    // The window's title is the hint too, for tools that look for it.
    void TextChanged() override;

private:
    // The font's height follows the screen's resolution, also one that changed since.
    void FollowScreen();

    bool m_active = false;
    int m_fontHeight;         // at 96 pixels per inch
    int m_pixelsPerInch = 96; // what the font is sized for
};

} // namespace kt
