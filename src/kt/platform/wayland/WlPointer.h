#pragma once
// The seat's pointer: motion, buttons and leaving as the platform's mouse events, with double
// clicks told as the other platforms tell them. The compositor's implicit grab sends a release
// to the surface that had the press, also outside it.
#include "kt/platform/Platform.h"
#include "kt/platform/wayland/WlInput.h"

#include <array>
#include <cstdint>
#include <functional>

#include <wayland-util.h>

struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace kt {

struct WlPointerOtherEvent {
    enum Kind : uint8_t { Enter, Motion, Leave, Press } What = Motion; // Press: or release
    wl_surface* Surface = nullptr;
    double X = 0;
    double Y = 0;
    uint32_t Serial = 0; // of the entry, or of the press or release
    uint32_t Time = 0;
    MouseButtonId Button = MouseButtonId::Left;
    bool Pressed = false;
};

class WlPointer {
public:
    // `keyModifiers` gives kModShift, kModCtrl and kModAlt as the keyboard has them; `scale`
    // turns the compositor's logical pixels into the windows' device pixels.
    WlPointer(wl_seat* seat, WlInput input, std::function<uint16_t()> keyModifiers, double scale);
    // Called at each entry into one of our windows, with its serial: the cursor is set then.
    std::function<void(uint32_t serial)> Entered;
    // Surfaces of ours that are no window's (the frames we draw around windows): what the
    // pointer does over them goes to OnOther, in their logical pixels, and not to the queue.
    using OtherEvent = WlPointerOtherEvent;
    std::function<bool(wl_surface*)> IsOther;
    std::function<void(const OtherEvent&)> OnOther;
    ~WlPointer();
    WlPointer(const WlPointer&) = delete;
    WlPointer& operator=(const WlPointer&) = delete;

    WindowId Window() const { return m_window; } // the window under the pointer, if ours
    // The serial of the pointer's last entry, for setting the cursor.
    uint32_t EnterSerial() const { return m_enterSerial; }
    wl_pointer* Get() const { return m_pointer; }
    // A window is gone: nothing more is reported of it.
    void Forget(WindowId window);
    // The windows are drawn at another scale now; positions from now on are turned by it.
    void SetScale(double scale) { m_scale = scale; }
    // One of IsOther's surfaces is gone.
    void ForgetOther(wl_surface* surface) {
        if (m_other == surface)
            m_other = nullptr;
    }

private:
    struct Click {
        uint32_t Time = 0;
        int X = 0;
        int Y = 0;
        int Count = 0;
        WindowId Window = kNoWindow;
    };
    static void Enter(void* data, wl_pointer* p, uint32_t serial, wl_surface* surface, int32_t x,
                      int32_t y);
    static void Leave(void* data, wl_pointer* p, uint32_t serial, wl_surface* surface);
    static void Motion(void* data, wl_pointer* p, uint32_t time, int32_t x, int32_t y);
    static void Button(void* data, wl_pointer* p, uint32_t serial, uint32_t time, uint32_t button,
                       uint32_t state);
    static void Axis(void* data, wl_pointer* p, uint32_t time, uint32_t axis, int32_t value);
    static void AxisDiscrete(void* data, wl_pointer* p, uint32_t axis, int32_t discrete);
    static void Frame(void* data, wl_pointer* p);
    uint16_t Modifiers() const;
    void PushMove();
    int Whole(wl_fixed_t v) const;

    wl_pointer* m_pointer = nullptr;
    WlInput m_input;
    std::function<uint16_t()> m_keyModifiers;
    double m_scale;
    WindowId m_window = kNoWindow;
    wl_surface* m_other = nullptr; // under the pointer, when it is one of IsOther's
    uint32_t m_enterSerial = 0;
    int m_x = 0;
    int m_y = 0;
    uint16_t m_buttons = 0;          // kModLeft, kModRight, kModMiddle held
    std::array<Click, 3> m_clicks{}; // per MouseButtonId
    // The wheel's turns in the frame being gathered, per axis (vertical, horizontal): notches
    // where the device counts them, else the scroll distance.
    std::array<int, 2> m_notches{};
    std::array<double, 2> m_distance{};
};

} // namespace kt
