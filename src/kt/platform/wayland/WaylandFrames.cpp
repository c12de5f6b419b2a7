// The frames we draw around toplevels where the compositor draws none (weston; one that
// answers xdg-decoration with client_side): when a window has one, what it adds to the
// window's size, and what the pointer does on it.
#include "kt/platform/wayland/WaylandPlatform.h"

#include "kt/platform/wayland/WlBuffers.h"
#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlCursors.h"
#include "kt/platform/wayland/WlDecoration.h"
#include "kt/platform/wayland/WlPointer.h"

#include "kt/platform/wayland/WlClient.h"

#include "xdg-decoration-client.h"
#include "xdg-shell-client.h"

namespace kt {

bool WaylandPlatform::WantsOwnFrame(const Window& w) const {
    return w.Toplevel && w.Style.Decorated &&
           (!w.Decoration || w.DecorationMode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

void WaylandPlatform::FrameExtents(const Window& w, bool maximized, int& width, int& height) const {
    width = height = 0;
    if (!WantsOwnFrame(w))
        return;
    const WlFrameLayout layout(w.Style.TitleButtons, w.Style.Resizable, maximized, m_scale, 1, 1);
    width = layout.Width() - 1;
    height = layout.Height() - 1;
}

void WaylandPlatform::UpdateFrame(Window& w) {
    if (!WantsOwnFrame(w)) {
        if (!w.Chrome)
            return;
        ForgetFrame(w);
        if (w.XdgSurface)
            xdg_surface_set_window_geometry(w.XdgSurface, 0, 0, Logical(w.Width),
                                            Logical(w.Height));
        ApplySizeHints(w);
        CommitGeometry(w);
        return;
    }
    const bool made = !w.Chrome;
    if (made)
        w.Chrome = std::make_unique<WlDecoration>(*m_connection, w.Surface, m_scale,
                                                  m_connection->Viewporter() && m_scale != 1);
    const bool moved =
        w.Chrome->Show(w.XdgSurface,
                       WlFrameLayout(w.Style.TitleButtons, w.Style.Resizable, w.ConfigureMaximized,
                                     m_scale, Logical(w.Width), Logical(w.Height)),
                       w.Style.Title, w.ConfigureActivated);
    if (made)
        ApplySizeHints(w);
    if (moved)
        CommitGeometry(w);
}

void WaylandPlatform::CommitGeometry(Window& w) {
    // A window drawn already shows its new geometry from its next commit on: one without a new
    // picture, where none is on its way.
    if (w.Configured && !w.Buffers->Pending() && w.Buffers->Width() > 0)
        wl_surface_commit(w.Surface);
}

void WaylandPlatform::ForgetFrame(Window& w) {
    if (!w.Chrome)
        return;
    if (m_pointer)
        for (wl_surface* s : w.Chrome->Surfaces())
            m_pointer->ForgetOther(s);
    w.Chrome.reset();
}

bool WaylandPlatform::IsFrameSurface(wl_surface* surface) {
    for (auto& [id, w] : m_windows)
        if (w->Chrome && w->Chrome->Owns(surface))
            return true;
    return false;
}

void WaylandPlatform::FramePointer(const WlPointerOtherEvent& e) {
    Window* w = nullptr;
    for (auto& [id, window] : m_windows)
        if (window->Chrome && window->Chrome->Owns(e.Surface))
            w = window.get();
    if (!w || !w->Toplevel)
        return;
    double x = e.X, y = e.Y;
    w->Chrome->ToFrame(e.Surface, x, y);
    WlDecoration& frame = *w->Chrome;
    WlFrameControl& control = frame.Control();
    const WlFrameLayout& layout = frame.Layout();
    FrameAction action = FrameAction::None;
    switch (e.What) {
    case WlPointerOtherEvent::Enter:
        // The frame's cursor is always the arrow; the window's comes back as it enters.
        if (!m_cursors)
            m_cursors = std::make_unique<WlCursors>(m_connection->Compositor(), m_connection->Shm(),
                                                    m_scale);
        m_cursors->Show(m_pointer->Get(), e.Serial, CursorShape::Arrow);
        action = control.Motion(layout, x, y);
        break;
    case WlPointerOtherEvent::Motion:
        action = control.Motion(layout, x, y);
        break;
    case WlPointerOtherEvent::Leave:
        action = control.Leave();
        break;
    case WlPointerOtherEvent::Press:
        action =
            e.Pressed ? control.Press(layout, e.Button, e.Time) : control.Release(layout, e.Button);
        break;
    }
    const WindowId id = w->Id;
    wl_seat* seat = m_connection->Seat();
    frame.Redraw();
    switch (action) {
    case FrameAction::None:
    case FrameAction::Redraw:
        break;
    case FrameAction::Move:
        xdg_toplevel_move(w->Toplevel, seat, e.Serial);
        break;
    case FrameAction::Resize:
        xdg_toplevel_resize(w->Toplevel, seat, e.Serial, control.ResizeEdge());
        break;
    case FrameAction::WindowMenu:
        xdg_toplevel_show_window_menu(w->Toplevel, seat, e.Serial, int(control.X()),
                                      int(control.Y()));
        break;
    case FrameAction::Close:
        // As the compositor's own close button asks it.
        Push({.Kind = EventKind::CloseRequest, .Window = id});
        break;
    case FrameAction::Minimize:
        SetWindowState(id, WindowShowState::Minimized);
        break;
    case FrameAction::ToggleMaximize:
        SetWindowState(id, w->State == WindowShowState::Maximized ? WindowShowState::Normal
                                                                  : WindowShowState::Maximized);
        break;
    }
    m_connection->Flush();
}

} // namespace kt
