/*
 * Keeps one switch filling a hidden form: the constructor builds both and passes the switch's
 * changes on, Open makes the window, and Fit resizes form and switch together.
 */
#include "kt/hosted/HostedSwitch.h"

#include <algorithm>

namespace kt {

HostedSwitch::HostedSwitch(ToolkitHost& host, int width, int height) {
    // Called for its effect, so that the application is open before the form is made; the result
    // is not used.
    host.Guest();
    m_form = std::make_unique<TForm>(nullptr);
    m_form->SetBorderStyle(TFormBorderStyle::bsNone);
    if (width > 0 && height > 0)
        m_form->SetClientSize(width, height);
    m_switch = NewComponent<TktRotarySwitch>(m_form.get());
    m_switch->SetBounds(0, 0, width, height);
    m_switch->SetParent(m_form.get());
    m_switch->OnChange = [this](TObject*) {
        if (OnChange)
            OnChange();
    };
}

HostedSwitch::~HostedSwitch() = default;

void HostedSwitch::Open() {
    m_form->HandleNeeded();
}

void HostedSwitch::Fit(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // All four sizes must match, as form and switch are resized separately.
    if (m_switch->Width() == width && m_switch->Height() == height &&
        m_form->ClientWidth() == width && m_form->ClientHeight() == height)
        return;
    m_form->SetClientSize(width, height);
    m_switch->SetBounds(0, 0, width, height);
}

} // namespace kt
