/*
 * Turns the seat's pointer events into mouse events on the platform's queue. Enter decides where
 * the following ones go: to one of our windows, in whole device pixels, or to OnOther for a
 * surface that IsOther claims, in logical pixels; m_window and m_other are never both set.
 * Position and held buttons are kept between callbacks, since a button event brings no position.
 * Wheel turns are only summed as they come, and queued when the frame ends.
 */
#include "kt/platform/wayland/WlPointer.h"

#include "kt/platform/wayland/WlClient.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace kt {

namespace {

// linux/input-event-codes.h
constexpr uint32_t kBtnLeft = 0x110, kBtnRight = 0x111, kBtnMiddle = 0x112;
// As SDL tells a double click: the same button again within 500 ms and 32 pixels.
constexpr uint32_t kDoubleClickMs = 500;
// Tested on each axis by itself, so the area is a square around the press before.
constexpr int kDoubleClickDistance = 32;

// False for buttons the toolkit has no name for, such as the side buttons; `id` is then left as it
// was.
bool ButtonId(uint32_t button, MouseButtonId& id) {
    switch (button) {
    case kBtnLeft:
        id = MouseButtonId::Left;
        return true;
    case kBtnRight:
        id = MouseButtonId::Right;
        return true;
    case kBtnMiddle:
        id = MouseButtonId::Middle;
        return true;
    default:
        return false;
    }
}

// Scroll distance of one notch as compositors send it for a wheel (weston, wlroots: 15 with
// libinput's wheels, 10 by the protocol's old custom); a touchpad's finer turns come in parts.
constexpr double kDistancePerNotch = 10;

// Nothing is done with these two, but they must exist: libwayland aborts when an event meets a
// null listener entry.
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}

} // namespace

WlPointer::WlPointer(wl_seat* seat, WlInput input, std::function<uint16_t()> keyModifiers,
                     double scale)
    : m_pointer(wl_seat_get_pointer(seat)), m_input(std::move(input)),
      m_keyModifiers(std::move(keyModifiers)), m_scale(scale) {
    // Static, as libwayland keeps the pointer to it and makes no copy. The last entry, for
    // axis_value120, is null, which holds only while the seat is bound below version 8.
    static const wl_pointer_listener listener = {
        Enter, Leave, Motion, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};
    wl_pointer_add_listener(m_pointer, &listener, this);
}

WlPointer::~WlPointer() {
    // Release also tells the compositor to drop its side, but older versions do not know the
    // request; destroy frees the proxy on our side alone.
    if (wl_pointer_get_version(m_pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(m_pointer);
    else
        wl_pointer_destroy(m_pointer);
}

void WlPointer::Forget(WindowId window) {
    if (m_window == window)
        m_window = kNoWindow;
    // The click counts go too, so that a window given the same id would start from a first click.
    for (Click& c : m_clicks)
        if (c.Window == window)
            c = {};
}

// The toolkit's pixels are whole: a position between two is the one it is in.
int WlPointer::Whole(wl_fixed_t v) const {
    // Floor, not a cast: under a grab positions go negative, and -0.5 must be -1, outside the
    // window, not 0. At scale 1.5, 10.5 becomes 15.
    return int(std::floor(wl_fixed_to_double(v) * m_scale));
}

uint16_t WlPointer::Modifiers() const {
    return uint16_t(m_keyModifiers() | m_buttons);
}

void WlPointer::PushMove() {
    if (m_window != kNoWindow)
        m_input.Events.push_back({.Kind = EventKind::MouseMove,
                                  .Window = m_window,
                                  .X = m_x,
                                  .Y = m_y,
                                  .Modifiers = Modifiers()});
}

void WlPointer::Enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, int32_t x,
                      int32_t y) {
    auto* p = static_cast<WlPointer*>(data);
    p->m_enterSerial = serial;
    // The surface is null when we destroyed it while the event was on its way.
    p->m_other = surface && p->IsOther && p->IsOther(surface) ? surface : nullptr;
    if (p->m_other) {
        // OnOther is called without a test, so it must be set wherever IsOther is.
        p->m_window = kNoWindow;
        p->OnOther({.What = OtherEvent::Enter,
                    .Surface = surface,
                    .X = wl_fixed_to_double(x),
                    .Y = wl_fixed_to_double(y),
                    .Serial = serial});
        return;
    }
    p->m_window = surface ? p->m_input.WindowOf(surface) : kNoWindow;
    p->m_x = p->Whole(x);
    p->m_y = p->Whole(y);
    // Needed at every entry: the protocol leaves the cursor's image undefined until the client
    // sets it.
    if (p->m_window != kNoWindow && p->Entered)
        p->Entered(serial);
    p->PushMove(); // where the pointer came in, as a move
}

void WlPointer::Leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    auto* p = static_cast<WlPointer*>(data);
    // Cleared before the call, so the handler already finds no other surface under the pointer.
    if (wl_surface* other = std::exchange(p->m_other, nullptr))
        p->OnOther({.What = OtherEvent::Leave, .Surface = other});
    if (p->m_window != kNoWindow)
        p->m_input.Events.push_back({.Kind = EventKind::MouseLeave, .Window = p->m_window});
    p->m_window = kNoWindow;
    // The compositor tells no release of buttons let go elsewhere.
    p->m_buttons = 0;
}

void WlPointer::Motion(void* data, wl_pointer*, uint32_t, int32_t x, int32_t y) {
    auto* p = static_cast<WlPointer*>(data);
    if (p->m_other) {
        p->OnOther({.What = OtherEvent::Motion,
                    .Surface = p->m_other,
                    .X = wl_fixed_to_double(x),
                    .Y = wl_fixed_to_double(y)});
        return;
    }
    const int nx = p->Whole(x), ny = p->Whole(y);
    // Motion within one device pixel is dropped: at scale 1, going from 10.2 to 10.8 queues
    // nothing.
    if (nx == p->m_x && ny == p->m_y)
        return;
    p->m_x = nx;
    p->m_y = ny;
    p->PushMove();
}

void WlPointer::Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
                       uint32_t state) {
    auto* p = static_cast<WlPointer*>(data);
    // Taken from every press and release, also from those that are not reported below.
    p->m_input.Serial = serial;
    PlatformEvent out;
    const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (p->m_other && ButtonId(button, out.Button)) {
        p->OnOther({.What = OtherEvent::Press,
                    .Surface = p->m_other,
                    .Serial = serial,
                    .Time = time,
                    .Button = out.Button,
                    .Pressed = press});
        return;
    }
    // An unknown button over one of IsOther's surfaces ends here as well, since m_window is none
    // then.
    if (p->m_window == kNoWindow || !ButtonId(button, out.Button))
        return;
    const uint16_t bit = ButtonModifier(out.Button);
    // The buttons held once this event is done with, as SDL reports them.
    p->m_buttons = press ? uint16_t(p->m_buttons | bit) : uint16_t(p->m_buttons & ~bit);
    out.Kind = press ? EventKind::MouseDown : EventKind::MouseUp;
    out.Window = p->m_window;
    out.X = p->m_x;
    out.Y = p->m_y;
    out.Modifiers = p->Modifiers();
    if (press) {
        Click& last = p->m_clicks[size_t(out.Button)];
        // Compared with the press just before, not with the first of the row. The unsigned
        // difference holds when the millisecond clock wraps: from 0xFFFFFF00 to 100 it is 356,
        // still in time.
        const bool again = last.Count > 0 && last.Window == out.Window &&
                           time - last.Time <= kDoubleClickMs &&
                           std::abs(out.X - last.X) <= kDoubleClickDistance &&
                           std::abs(out.Y - last.Y) <= kDoubleClickDistance;
        last = {time, out.X, out.Y, again ? last.Count + 1 : 1, out.Window};
        // A third quick press counts 3 and is told as double too.
        if (last.Count >= 2)
            out.Modifiers |= kModDouble;
    }
    p->m_input.Events.push_back(out);
}

void WlPointer::Axis(void* data, wl_pointer*, uint32_t, uint32_t axis, int32_t value) {
    auto* p = static_cast<WlPointer*>(data);
    // Vertical is 0 and horizontal 1, the indexes of the arrays; another axis would write past
    // them.
    if (axis <= WL_POINTER_AXIS_HORIZONTAL_SCROLL)
        p->m_distance[axis] += wl_fixed_to_double(value);
}

void WlPointer::AxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete) {
    auto* p = static_cast<WlPointer*>(data);
    // A wheel's notch comes here and as a distance in Axis; Frame takes the notches and leaves the
    // distance, so that it is not counted twice.
    if (axis <= WL_POINTER_AXIS_HORIZONTAL_SCROLL)
        p->m_notches[axis] += discrete;
}

// The end of what belongs together: the wheel's turns of it become one event per axis.
void WlPointer::Frame(void* data, wl_pointer*) {
    auto* p = static_cast<WlPointer*>(data);
    for (size_t axis = 0; axis < 2; ++axis) {
        // Wayland counts down and right positive; the toolkit away from the user and right.
        const int sign = axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? -1 : 1;
        // One notch down gives kWheelDelta, queued as its negative. Without notches, a distance of
        // 5 gives half of it and 15 one and a half.
        const int delta =
            p->m_notches[axis] != 0
                ? p->m_notches[axis] * kWheelDelta
                : int(std::lround(p->m_distance[axis] * kWheelDelta / kDistancePerNotch));
        // Cleared before the window is tested, or turns made over no window would show up in the
        // next one entered.
        p->m_notches[axis] = 0;
        p->m_distance[axis] = 0;
        if (delta == 0 || p->m_window == kNoWindow)
            continue;
        p->m_input.Events.push_back({.Kind = axis == WL_POINTER_AXIS_VERTICAL_SCROLL
                                                 ? EventKind::MouseWheel
                                                 : EventKind::MouseHWheel,
                                     .Window = p->m_window,
                                     .X = p->m_x,
                                     .Y = p->m_y,
                                     .Modifiers = p->Modifiers(),
                                     .WheelDelta = sign * delta});
    }
}

} // namespace kt
