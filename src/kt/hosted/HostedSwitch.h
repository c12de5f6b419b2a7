#pragma once
// Our switch on a hidden borderless form of its own, the whole of a toolkit's switch widget
// but its events and its pixels: the form is the switch's size in device pixels.
#include "kt/Export.h"
#include "kt/forms/Form.h"
#include "kt/hosted/ToolkitHost.h"
#include "kt/ktswitch/ktRotarySwitchControl.h"

#include <functional>
#include <memory>

namespace kt {

/// Our switch on a hidden borderless form of its own.
class KT_API HostedSwitch : public TObject {
public:
    /// The form and the switch at `width` x `height` (0 x 0: no pictures until first fitted),
    /// made after `host` opened our application on the guest platform.
    HostedSwitch(ToolkitHost& host, int width, int height);
    ~HostedSwitch() override;
    HostedSwitch(const HostedSwitch&) = delete;
    HostedSwitch& operator=(const HostedSwitch&) = delete;

    TForm& Form() const { return *m_form; }
    TktRotarySwitch& Switch() const { return *m_switch; }

    /// Once per step, however it came.
    std::function<void()> OnChange;

    /// The form's window, which a surface shows; raises what making it raises.
    void Open();
    /// The form and the switch at `width` x `height` device pixels (at least 1 x 1); raises
    /// what a window of that size raises.
    void Fit(int width, int height);

private:
    std::unique_ptr<TForm> m_form;
    TktRotarySwitch* m_switch = nullptr; // owned by the form
};

} // namespace kt
