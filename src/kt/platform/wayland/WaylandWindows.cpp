// The Wayland platform's windows: surfaces with an xdg_toplevel (a hint's with an xdg_popup)
// while shown, their configure cycle, and presents on frame callbacks.
#include "kt/platform/wayland/WaylandPlatform.h"

#include "kt/platform/PresentTrace.h"
#include "kt/platform/wayland/WlBuffers.h"
#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlDecoration.h"
#include "kt/platform/wayland/WlKeyboard.h"
#include "kt/platform/wayland/WlPointer.h"
#include "kt/platform/wayland/WlTextInput.h"

#include "fractional-scale-client.h"
#include "viewporter-client.h"
#include "xdg-decoration-client.h"
#include "xdg-shell-client.h"

#include "kt/platform/wayland/WlClient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kt {

namespace {

// Programs of ours are told apart by their name, as X11 tells them by WM_CLASS.
const char* AppId() {
    return program_invocation_short_name;
}

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
    auto* w = static_cast<WaylandPlatform::Window*>(data);
    w->ConfigureWidth = width;
    w->ConfigureHeight = height;
    w->ConfigureMaximized = false;
    w->ConfigureActivated = false;
    const auto* begin = static_cast<const uint32_t*>(states->data);
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
        if (begin[i] == XDG_TOPLEVEL_STATE_MAXIMIZED)
            w->ConfigureMaximized = true;
        else if (begin[i] == XDG_TOPLEVEL_STATE_ACTIVATED)
            w->ConfigureActivated = true;
    }
}

// Comes before the xdg_surface configure it belongs to.
void DecorationConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
    static_cast<WaylandPlatform::Window*>(data)->DecorationMode = mode;
}

uint32_t DecorationModeFor(const WindowSpec& style) {
    return style.Decorated && !WlOwnFramePreferred() ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                     : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
}

void ToplevelClose(void* data, xdg_toplevel*);

void PopupConfigure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}
void PopupDone(void* data, xdg_popup*);

} // namespace

// The platform's side of these callbacks, without making them members of the header.
struct WaylandWindowEvents {
    static void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
        auto* w = static_cast<WaylandPlatform::Window*>(data);
        xdg_surface_ack_configure(surface, serial);
        w->Platform->Configured(*w);
    }
    static void Close(void* data) {
        auto* w = static_cast<WaylandPlatform::Window*>(data);
        w->Platform->Push({.Kind = EventKind::CloseRequest, .Window = w->Id});
    }
    // The compositor took the popup down: it is destroyed, and shown again when asked.
    static void Dismissed(void* data) {
        auto* w = static_cast<WaylandPlatform::Window*>(data);
        w->Platform->Unmap(*w);
    }
};

namespace {

void ToplevelClose(void* data, xdg_toplevel*) {
    WaylandWindowEvents::Close(data);
}

void PopupDone(void* data, xdg_popup*) {
    WaylandWindowEvents::Dismissed(data);
}

const xdg_surface_listener kSurfaceListener = {WaylandWindowEvents::SurfaceConfigure};
// Bound at versions that send no more than these.
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                 nullptr};
const xdg_popup_listener kPopupListener = {PopupConfigure, PopupDone, nullptr};
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {DecorationConfigure};

} // namespace

WaylandPlatform::Window::~Window() {
    Chrome.reset();
    if (Frame)
        wl_callback_destroy(Frame);
    if (Decoration)
        zxdg_toplevel_decoration_v1_destroy(Decoration);
    if (Viewport)
        wp_viewport_destroy(Viewport);
    if (FractionalScale)
        wp_fractional_scale_v1_destroy(FractionalScale);
    if (Toplevel)
        xdg_toplevel_destroy(Toplevel);
    if (Popup)
        xdg_popup_destroy(Popup);
    if (XdgSurface)
        xdg_surface_destroy(XdgSurface);
    Buffers.reset();
    if (Surface)
        wl_surface_destroy(Surface);
}

WindowId WaylandPlatform::CreateWindow(const WindowSpec& spec) {
    auto w = std::make_unique<Window>();
    w->Platform = this;
    w->Id = m_nextId++;
    w->Style = spec;
    w->Width = std::max(1, spec.ClientWidth);
    w->Height = std::max(1, spec.ClientHeight);
    w->Wanted = spec.State;
    w->Surface = wl_compositor_create_surface(m_connection->Compositor());
    WatchScale(*w);
    w->Buffers = std::make_unique<WlBuffers>(m_connection->Shm());
    const WindowId id = w->Id;
    m_windows.emplace(id, std::move(w));
    m_order.push_back(id);
    return id;
}

void WaylandPlatform::DestroyWindow(WindowId window) {
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    if (m_pointer)
        m_pointer->Forget(window);
    if (m_keyboard)
        m_keyboard->Forget(window);
    if (m_textInput)
        m_textInput->Forget(window);
    if (m_textWindow == window)
        m_textWindow = kNoWindow;
    Unmap(*it->second);
    m_windows.erase(it);
    std::erase(m_order, window);
    std::erase_if(m_events, [window](const PlatformEvent& e) { return e.Window == window; });
    m_connection->Flush();
}

WaylandPlatform::Window* WaylandPlatform::PopupParent() {
    const WindowId wanted[] = {m_keyboard ? m_keyboard->Focus() : kNoWindow,
                               m_pointer ? m_pointer->Window() : kNoWindow};
    for (WindowId id : wanted)
        if (Window* w = Find(id); w && w->Toplevel)
            return w;
    for (WindowId id : m_order)
        if (Window* w = Find(id); w && w->Toplevel)
            return w;
    return nullptr;
}

void WaylandPlatform::ApplySizeHints(Window& w) {
    if (!w.Toplevel)
        return;
    // A fixed size is a window the compositor should float at that size; sizes count a frame
    // of ours.
    int frameWidth = 0, frameHeight = 0;
    FrameExtents(w, false, frameWidth, frameHeight);
    const int width = (w.Style.Resizable ? 1 : Logical(WholeLogical(w, w.Width))) + frameWidth;
    const int height = (w.Style.Resizable ? 1 : Logical(WholeLogical(w, w.Height))) + frameHeight;
    xdg_toplevel_set_min_size(w.Toplevel, width, height);
    xdg_toplevel_set_max_size(w.Toplevel, w.Style.Resizable ? 0 : width,
                              w.Style.Resizable ? 0 : height);
}

void WaylandPlatform::Map(Window& w) {
    if (w.XdgSurface)
        return;
    if (w.Style.Kind == WindowKind::Tooltip) {
        Window* parent = PopupParent();
        if (!parent)
            return; // a popup needs a window to stand on
        w.XdgSurface = xdg_wm_base_get_xdg_surface(m_connection->WmBase(), w.Surface);
        xdg_surface_add_listener(w.XdgSurface, &kSurfaceListener, &w);
        xdg_positioner* place = xdg_wm_base_create_positioner(m_connection->WmBase());
        xdg_positioner_set_size(place, Logical(w.Width), Logical(w.Height));
        // Toplevels stand at 0, 0 of the screen as far as the toolkit knows (ClientBounds):
        // the place it asked for is the place in the parent.
        xdg_positioner_set_anchor_rect(place, int(std::lround(w.Style.Left / m_scale)),
                                       int(std::lround(w.Style.Top / m_scale)), 1, 1);
        xdg_positioner_set_anchor(place, XDG_POSITIONER_ANCHOR_TOP_LEFT);
        xdg_positioner_set_gravity(place, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
        xdg_positioner_set_constraint_adjustment(place,
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                     XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                                                     XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
        w.Popup = xdg_surface_get_popup(w.XdgSurface, parent->XdgSurface, place);
        w.Parent = parent->Id;
        xdg_positioner_destroy(place);
        xdg_popup_add_listener(w.Popup, &kPopupListener, &w);
        // A hint takes no input: the pointer goes through it to the window below.
        wl_region* none = wl_compositor_create_region(m_connection->Compositor());
        wl_surface_set_input_region(w.Surface, none);
        wl_region_destroy(none);
    } else {
        w.XdgSurface = xdg_wm_base_get_xdg_surface(m_connection->WmBase(), w.Surface);
        xdg_surface_add_listener(w.XdgSurface, &kSurfaceListener, &w);
        w.Toplevel = xdg_surface_get_toplevel(w.XdgSurface);
        xdg_toplevel_add_listener(w.Toplevel, &kToplevelListener, &w);
        xdg_toplevel_set_title(w.Toplevel, w.Style.Title.c_str());
        xdg_toplevel_set_app_id(w.Toplevel, AppId());
        ApplySizeHints(w);
        if (zxdg_decoration_manager_v1* d = m_connection->DecorationManager()) {
            w.Decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(d, w.Toplevel);
            w.DecorationMode = 0;
            zxdg_toplevel_decoration_v1_add_listener(w.Decoration, &kDecorationListener, &w);
            zxdg_toplevel_decoration_v1_set_mode(w.Decoration, DecorationModeFor(w.Style));
        }
        if (Window* owner = Find(w.Owner); owner && owner->Toplevel)
            xdg_toplevel_set_parent(w.Toplevel, owner->Toplevel);
        if (w.Wanted == WindowShowState::Maximized)
            xdg_toplevel_set_maximized(w.Toplevel);
    }
    w.Configured = false;
    // The first commit has no buffer: the compositor answers with a configure.
    wl_surface_commit(w.Surface);
    m_connection->Flush();
}

void WaylandPlatform::Unmap(Window& w) {
    if (!w.XdgSurface)
        return;
    // Popups go before the toplevel they stand on, as xdg-shell wants.
    for (auto& [id, other] : m_windows)
        if (other->Popup && other->Parent == w.Id)
            Unmap(*other);
    if (w.Frame) {
        wl_callback_destroy(w.Frame);
        w.Frame = nullptr;
    }
    ForgetFrame(w);
    if (w.Decoration) {
        zxdg_toplevel_decoration_v1_destroy(w.Decoration);
        w.Decoration = nullptr;
    }
    if (w.Toplevel) {
        xdg_toplevel_destroy(w.Toplevel);
        w.Toplevel = nullptr;
    }
    if (w.Popup) {
        xdg_popup_destroy(w.Popup);
        w.Popup = nullptr;
    }
    xdg_surface_destroy(w.XdgSurface);
    w.XdgSurface = nullptr;
    w.Parent = kNoWindow;
    wl_surface_attach(w.Surface, nullptr, 0, 0);
    wl_surface_commit(w.Surface);
    w.Configured = false;
    // Mapped again, it starts from nothing, on no output yet.
    w.Buffers = std::make_unique<WlBuffers>(m_connection->Shm());
    w.Outputs.clear();
    FollowScale(); // another toplevel may lead now
}

void WaylandPlatform::Configured(Window& w) {
    TakeScale(); // what came before the configure counts for the frame that answers it
    const bool first = !w.Configured;
    if (first)
        TracePhase("configured");
    w.Configured = true;
    if (w.Toplevel) {
        // The compositor's size counts for a window the user may size, or one it maximised;
        // 0 leaves the size to us. It is the whole window's, a frame of ours included.
        int frameWidth = 0, frameHeight = 0;
        FrameExtents(w, w.ConfigureMaximized, frameWidth, frameHeight);
        // A size given as our frame comes or goes was meant for the window as it was (sway's,
        // as it hands the frame over): the window keeps its own.
        const bool frameChanges = bool(w.Chrome) != WantsOwnFrame(w) && !w.ConfigureMaximized;
        const int width = w.ConfigureWidth > 0 ? Device(w.ConfigureWidth - frameWidth) : 0;
        const int height = w.ConfigureHeight > 0 ? Device(w.ConfigureHeight - frameHeight) : 0;
        if ((w.Style.Resizable || w.ConfigureMaximized) && !frameChanges && width > 0 &&
            height > 0 && (width != w.Width || height != w.Height)) {
            w.Width = width;
            w.Height = height;
            Push({.Kind = EventKind::Resized, .Window = w.Id, .X = w.Width, .Y = w.Height});
        }
        const WindowShowState state =
            w.ConfigureMaximized ? WindowShowState::Maximized : WindowShowState::Normal;
        if (state != w.State &&
            !(state == WindowShowState::Normal && w.State == WindowShowState::Minimized && first)) {
            w.State = state;
            Push({.Kind = state == WindowShowState::Maximized ? EventKind::Maximized
                                                              : EventKind::Restored,
                  .Window = w.Id});
        }
        UpdateFrame(w);
    }
    if (w.Buffers->Pending()) {
        // Presents made before the first configure hold all the toolkit drew.
        if (!w.Frame)
            Commit(w);
    } else if (first) {
        Push({.Kind = EventKind::Exposed, .Window = w.Id});
    }
}

void WaylandPlatform::FrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* w = static_cast<Window*>(data);
    wl_callback_destroy(callback);
    w->Frame = nullptr;
    if (w->Buffers->Pending())
        w->Platform->Commit(*w);
}

void WaylandPlatform::Commit(Window& w) {
    if (w.ScaleEvents > 0 || w.AwaitRescaled)
        return; // drawn at the old scale
    std::vector<PlatformRect> damage;
    wl_buffer* buffer = w.Buffers->Take(damage);
    if (!buffer)
        return;
    wl_surface_attach(w.Surface, buffer, 0, 0);
    SetSurfaceScale(w, w.Buffers->Width(), w.Buffers->Height());
    for (const PlatformRect& r : damage)
        wl_surface_damage_buffer(w.Surface, r.X, r.Y, r.W, r.H);
    static const wl_callback_listener listener = {FrameDone};
    w.Frame = wl_surface_frame(w.Surface);
    wl_callback_add_listener(w.Frame, &listener, &w);
    wl_surface_commit(w.Surface);
    m_connection->Flush();
    m_firstCommitted = true;
    m_trace.Presented(damage);
}

void WaylandPlatform::ShowWindow(WindowId window, bool visible) {
    Window* w = Find(window);
    if (!w)
        return;
    if (visible) {
        Map(*w);
        if (w->Toplevel && w->Wanted == WindowShowState::Minimized) {
            xdg_toplevel_set_minimized(w->Toplevel);
            w->State = WindowShowState::Minimized;
            Push({.Kind = EventKind::Minimized, .Window = window});
        }
    } else {
        // Hiding keeps the state to show it in again.
        if (w->XdgSurface)
            w->Wanted = w->State;
        Unmap(*w);
        m_connection->Flush();
    }
}

void WaylandPlatform::SetWindowTitle(WindowId window, const std::string& title) {
    Window* w = Find(window);
    if (!w || w->Style.Title == title)
        return;
    w->Style.Title = title;
    if (w->Toplevel) {
        xdg_toplevel_set_title(w->Toplevel, title.c_str());
        if (w->Chrome)
            UpdateFrame(*w);
        m_connection->Flush();
    }
}

void WaylandPlatform::SetClientSize(WindowId window, int width, int height) {
    Window* w = Find(window);
    if (!w)
        return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != w->Width || height != w->Height) {
        w->Width = width;
        w->Height = height;
        ApplySizeHints(*w);
        if (w->Chrome)
            UpdateFrame(*w);
        if (w->Popup) { // a hint of another size is placed again
            Unmap(*w);
            Map(*w);
        }
        m_connection->Flush();
    }
    // A client decides its own size on Wayland: it is what was asked.
    Push({.Kind = EventKind::Resized, .Window = window, .X = w->Width, .Y = w->Height});
}

PlatformRect WaylandPlatform::ClientBounds(WindowId window) {
    Window* w = Find(window);
    if (!w)
        return {};
    // No client learns where its windows are: a toplevel is at 0, 0 for the toolkit, and a
    // hint where it asked to be, on its toplevel.
    if (w->Style.Kind == WindowKind::Tooltip)
        return {w->Style.Left, w->Style.Top, w->Width, w->Height};
    return {0, 0, w->Width, w->Height};
}

void WaylandPlatform::SetWindowPosition(WindowId window, int left, int top) {
    Window* w = Find(window);
    if (!w)
        return;
    // Only a hint has a place of its own, on its toplevel; the compositor places toplevels.
    if (w->Style.Kind == WindowKind::Tooltip && (left != w->Style.Left || top != w->Style.Top)) {
        w->Style.Left = left;
        w->Style.Top = top;
        if (w->Popup) {
            Unmap(*w);
            Map(*w);
        }
    }
}

void WaylandPlatform::SetWindowStyle(WindowId window, const WindowSpec& spec) {
    Window* w = Find(window);
    if (!w)
        return;
    w->Style.Resizable = spec.Resizable;
    w->Style.Decorated = spec.Decorated;
    w->Style.Role = spec.Role;
    w->Style.TitleButtons = spec.TitleButtons;
    ApplySizeHints(*w);
    if (w->Decoration)
        zxdg_toplevel_decoration_v1_set_mode(w->Decoration, DecorationModeFor(w->Style));
    if (w->Configured)
        UpdateFrame(*w);
    m_connection->Flush();
}

void WaylandPlatform::SetWindowState(WindowId window, WindowShowState state) {
    Window* w = Find(window);
    if (!w)
        return;
    w->Wanted = state;
    if (!w->Toplevel) {
        ShowWindow(window, true);
        return;
    }
    switch (state) {
    case WindowShowState::Minimized:
        xdg_toplevel_set_minimized(w->Toplevel);
        // No compositor tells a client that it is minimised, nor when it is back.
        if (w->State != WindowShowState::Minimized) {
            w->State = WindowShowState::Minimized;
            Push({.Kind = EventKind::Minimized, .Window = window});
        }
        break;
    case WindowShowState::Maximized:
        xdg_toplevel_set_maximized(w->Toplevel);
        break;
    case WindowShowState::Normal:
        xdg_toplevel_unset_maximized(w->Toplevel);
        if (w->State == WindowShowState::Minimized) {
            w->State = WindowShowState::Normal;
            Push({.Kind = EventKind::Restored, .Window = window});
        }
        break;
    }
    m_connection->Flush();
}

PlatformRect WaylandPlatform::ScreenBounds() {
    return m_connection->OutputBounds();
}

PlatformRect WaylandPlatform::DesktopBounds() {
    return m_connection->OutputBounds();
}

void WaylandPlatform::SetWindowIcon(WindowId, std::span<const IconImageView>) {
    // xdg-shell has no icons: the compositor takes the one its desktop file names.
}

} // namespace kt
