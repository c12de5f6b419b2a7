#pragma once
// TLabel: a caption drawn on its parent with the parent's font and colour by default. With
// AutoSize it takes the size of its text (after loading, and whenever caption or font change).
#include "kt/Export.h"
#include "kt/controls/GraphicControl.h"

namespace kt {

class KT_API TLabel : public TGraphicControl {
    KT_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    // A transparent label draws only its glyphs; otherwise it fills its rectangle with Color.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    bool m_autoSize = true;
    bool m_transparent = false;
};

} // namespace kt
