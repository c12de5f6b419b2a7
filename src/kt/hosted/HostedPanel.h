#pragma once
// Our panel on a hidden borderless form of its own, the whole of a toolkit's panel widget but
// its events, pixels and notifications. The program writes sizes in the toolkit's logical
// pixels (the labels' font in points); the panel has them at the widget's scale, as a form read
// at that resolution has them. Every write goes through Write: what the panel refuses changes
// nothing and is warned, as the toolkit's widgets do not throw.
#include "kt/Export.h"
#include "kt/forms/Form.h"
#include "kt/hosted/HostScale.h"
#include "kt/hosted/ToolkitHost.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kt {

/// Our panel on a hidden form of its own, sizes kept in the toolkit's logical pixels.
class KT_API HostedPanel : public TObject {
public:
    /// The sizes kept in logical pixels.
    enum class Size { InnerMargin, OuterMargin, Spacing, SwitchWidth, SwitchHeight, FontPoints };

    /// Made after `host` opened our application on the guest platform. `name`: the widget's
    /// class, which warnings of no one property name.
    HostedPanel(ToolkitHost& host, std::string name);
    ~HostedPanel() override;
    HostedPanel(const HostedPanel&) = delete;
    HostedPanel& operator=(const HostedPanel&) = delete;

    TForm& Form() const { return *m_form; }
    TktRotarySwitchPanel& Panel() const { return *m_panel; }
    ToolkitHost& Toolkit() const { return m_host; }
    const HostScale& Scale() const { return m_scale; }
    int Logical(Size which) const { return m_sizes[size_t(which)]; }

    /// `write`, then the form at the panel's new size; false when the panel refused it: then
    /// warned as `what`'s. BeforeWrite and AfterWrite frame it, refused or not.
    bool Write(const std::string& what, const std::function<void()>& write);
    /// Logical sizes: stored, handed on at the scale, taken back when refused.
    bool WriteSizes(const std::string& what, std::initializer_list<std::pair<Size, int>> values);
    bool WriteSize(const std::string& what, Size which, int value) {
        return WriteSizes(what, {{which, value}});
    }
    /// The labels' font; its size is taken as logical points.
    bool WriteFont(const std::string& what, const TFont& font);
    /// The setting. A digit that a switch refuses would leave the switches before it turned:
    /// a switch of the same mode is asked first, for the same message.
    bool WriteSetting(const std::string& what, const std::string& text);
    /// The widget moved to another scale: every size handed on anew.
    void Rescale(const HostScale& scale);

    /// The form's window, which a surface shows; false, warned, when it cannot be made.
    bool Open();
    /// The form shown (and its switches made); warned when refused.
    void Show();

    /// The widget's logical size that covers the panel.
    int LogicalWidth() const;
    int LogicalHeight() const;
    /// The switch that has the focus inside the panel, from 0; -1 when none.
    int Focused() const;
    /// Focuses switch `index`; nothing outside the panel, warned when refused.
    void FocusSwitch(int index);
    /// Where switch `index` is, in logical pixels of the widget; nothing outside the panel.
    std::optional<PlatformRect> SwitchRect(int index) const;

protected:
    /// A switch turned: `before` is the setting as it was, Setting() already the new one.
    virtual void Changed(const std::string& before) { (void)before; }
    virtual void BeforeWrite() {}
    /// After every write: the widget follows the panel's size, the picture is flushed.
    virtual void AfterWrite() {}

private:
    void ApplySizes();
    void FitForm();

    ToolkitHost& m_host;
    std::string m_name;
    std::unique_ptr<TForm> m_form;
    TktRotarySwitchPanel* m_panel = nullptr; // owned by the form
    std::array<int, 6> m_sizes{};
    HostScale m_scale;
    std::string m_last; // the setting at the last change, for the switches that turned
};

} // namespace kt
