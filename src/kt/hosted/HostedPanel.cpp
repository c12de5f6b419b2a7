/*
 * Hosts a switch panel on a borderless form and keeps its sizes in logical units, from which the
 * scaled ones are computed. Changes go through Write, which runs the setter, fits the form to the
 * panel and turns a standard exception into a warning; the size and font writers then put the old
 * values back. The last known setting is kept so that a change can be reported with the one before
 * it. Open creates the window and has to succeed before a surface can be attached to the form.
 */
#include "kt/hosted/HostedPanel.h"

#include "kt/controls/WindowHost.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kt {

HostedPanel::HostedPanel(ToolkitHost& host, std::string name)
    : m_host(host), m_name(std::move(name)) {
    m_host.Guest();
    m_form = std::make_unique<TForm>(nullptr);
    m_form->SetBorderStyle(TFormBorderStyle::bsNone);
    m_panel = NewComponent<TktRotarySwitchPanel>(m_form.get());
    m_panel->SetParent(m_form.get());
    // The stored setting is replaced before Changed runs, so the handler gets the old text as its
    // argument and can read the new one from the panel.
    m_panel->OnChange = [this](TObject*) {
        const std::string before = std::exchange(m_last, m_panel->Setting());
        Changed(before);
    };
    // The control's own defaults, read before any scaling, become the logical sizes.
    m_sizes[size_t(Size::InnerMargin)] = m_panel->InnerMargin();
    m_sizes[size_t(Size::OuterMargin)] = m_panel->OuterMargin();
    m_sizes[size_t(Size::Spacing)] = m_panel->Spacing();
    m_sizes[size_t(Size::SwitchWidth)] = m_panel->Switches().Width();
    m_sizes[size_t(Size::SwitchHeight)] = m_panel->Switches().Height();
    m_sizes[size_t(Size::FontPoints)] = m_panel->Labels().Font().Size();
    m_form->SetClientSize(std::max(1, m_panel->Width()), std::max(1, m_panel->Height()));
    m_last = m_panel->Setting();
}

HostedPanel::~HostedPanel() = default;

// Works from the logical sizes, not the panel's current ones, so rounding does not build up over
// repeated changes of scale. At ratio 1.5 a width of 30 becomes 45.
void HostedPanel::ApplySizes() {
    m_panel->SetInnerMargin(m_scale.Scaled(Logical(Size::InnerMargin)));
    m_panel->SetOuterMargin(m_scale.Scaled(Logical(Size::OuterMargin)));
    m_panel->SetSpacing(m_scale.Scaled(Logical(Size::Spacing)));
    m_panel->Switches().SetWidth(m_scale.Scaled(Logical(Size::SwitchWidth)));
    m_panel->Switches().SetHeight(m_scale.Scaled(Logical(Size::SwitchHeight)));
    TFont font;
    font.Assign(m_panel->Labels().Font());
    font.SetSize(m_scale.Scaled(Logical(Size::FontPoints)));
    m_panel->Labels().SetFont(&font);
}

// The form at the panel's size; raises what a window of that size raises.
void HostedPanel::FitForm() {
    const int w = std::max(1, m_panel->Width()), h = std::max(1, m_panel->Height());
    if (m_form->ClientWidth() != w || m_form->ClientHeight() != h)
        m_form->SetClientSize(w, h);
}

// False means the write or the fitting raised; nothing is undone here, that is up to the caller.
// AfterWrite runs in both cases, paired with BeforeWrite.
bool HostedPanel::Write(const std::string& what, const std::function<void()>& write) {
    BeforeWrite();
    bool ok = true;
    try {
        write();
        FitForm();
    } catch (const std::exception& e) {
        m_host.Warn(what, e);
        ok = false;
    }
    // Read back even after a failure, as the write may have taken effect in part; the next change
    // would otherwise report a stale setting as the one before.
    m_last = m_panel->Setting();
    AfterWrite();
    return ok;
}

bool HostedPanel::WriteSizes(const std::string& what,
                             std::initializer_list<std::pair<Size, int>> values) {
    const std::array<int, 6> old = m_sizes;
    for (const auto& [which, value] : values)
        m_sizes[size_t(which)] = value;
    // Unchanged values count as success and skip the write with its hooks.
    if (m_sizes == old)
        return true;
    if (Write(what, [this] { ApplySizes(); }))
        return true;
    // The stored sizes go back first, because ApplySizes reads them; this second Write gives its
    // own warning if it fails too.
    m_sizes = old;
    Write(what, [this] { ApplySizes(); });
    return false;
}

bool HostedPanel::WriteFont(const std::string& what, const TFont& value) {
    TFont old;
    // This copy is already in device scale, so the rollback sets it as it is, while the stored
    // points go back to their logical value.
    old.Assign(m_panel->Labels().Font());
    TFont font;
    font.Assign(value);
    font.SetSize(m_scale.Scaled(value.Size()));
    int& points = m_sizes[size_t(Size::FontPoints)];
    // Stored unscaled so that a later ApplySizes starts from the right size: 10 points stay 10
    // here while the panel gets 15 at ratio 1.5.
    const int oldPoints = std::exchange(points, value.Size());
    if (Write(what, [&] { m_panel->Labels().SetFont(&font); }))
        return true;
    points = oldPoints;
    Write(what, [&] { m_panel->Labels().SetFont(&old); });
    return false;
}

bool HostedPanel::WriteSetting(const std::string& what, const std::string& text) {
    // Tries each character on a spare switch in the panel's mode, so a refusal at the third one
    // returns before the panel is touched. A text of another length goes straight to SetSetting.
    if (text.size() == size_t(m_panel->NumSwitches())) {
        auto probe = TktRotarySwitch::CreateWithoutPainter();
        probe->SetSwitchMode(m_panel->Switches().SwitchMode());
        for (char c : text) {
            const bool digit = std::isxdigit(static_cast<unsigned char>(c));
            try {
                // A character that is no hexadecimal digit is tried as -1, which is outside the
                // range of positions.
                probe->SetPosition(digit ? TktRotarySwitchPanel::HexDigitValue(c) : -1);
            } catch (const std::exception& e) {
                m_host.Warn(what, e);
                return false;
            }
        }
    }
    return Write(what, [&] { m_panel->SetSetting(text); });
}

void HostedPanel::Rescale(const HostScale& scale) {
    if (scale == m_scale)
        return;
    // The new scale stays in place even if applying the sizes fails.
    m_scale = scale;
    Write(m_name, [this] { ApplySizes(); });
}

bool HostedPanel::Open() {
    try {
        m_form->HandleNeeded();
    } catch (const std::exception& e) {
        m_host.Warn(m_name, e);
        return false;
    }
    return true;
}

void HostedPanel::Show() {
    try {
        m_form->Show();
    } catch (const std::exception& e) {
        m_host.Warn(m_name, e);
    }
}

int HostedPanel::LogicalWidth() const {
    // Rounds up so that the widget covers the whole panel: 101 device pixels at 1.5 need 68
    // logical ones.
    return m_scale.ToLogical(std::max(1, m_panel->Width()));
}

int HostedPanel::LogicalHeight() const {
    return m_scale.ToLogical(std::max(1, m_panel->Height()));
}

int HostedPanel::Focused() const {
    // Before the form has a host there is no focus to compare, and the result is -1.
    const TWinControl* focus = m_form->Host() ? m_form->Host()->Focus() : nullptr;
    for (int i = 0; i < m_panel->SwitchCount(); ++i)
        if (m_panel->Switch(i) == focus)
            return i;
    return -1;
}

void HostedPanel::FocusSwitch(int index) {
    if (index < 0 || index >= m_panel->SwitchCount())
        return;
    try {
        m_panel->Switch(index)->SetFocus();
    } catch (const std::exception& e) {
        m_host.Warn(m_name, e);
    }
}

std::optional<PlatformRect> HostedPanel::SwitchRect(int index) const {
    if (index < 0 || index >= m_panel->SwitchCount())
        return std::nullopt;
    const TktRotarySwitch* sw = m_panel->Switch(index);
    // The outward rounding can make the rectangles of neighbouring switches overlap at a
    // fractional ratio.
    return m_scale.ToLogical(PlatformRect{sw->Left(), sw->Top(), sw->Width(), sw->Height()});
}

} // namespace kt
