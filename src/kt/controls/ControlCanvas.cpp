/*
 * Resolves where a control's drawing lands: the surface, origin and clip come from the control's
 * place in its top-level window. BeginPaint works them out once and Target gives back the stored
 * values until painting ends; outside painting, each call to Target resolves them afresh.
 */
#include "kt/controls/ControlCanvas.h"

#include "kt/controls/WinControl.h"
#include "kt/controls/WindowHost.h"

namespace kt {

TControlCanvas::TControlCanvas() : TCanvas([this] { return Target(); }) {}

TControlCanvas::TControlCanvas(TControl* control) : TControlCanvas() {
    m_control = control;
}

void TControlCanvas::BeginPaint(const TRect& windowClip) {
    SetPaintClip(windowClip);
    // Must be off here, or Target would return the values of an earlier paint.
    m_cached = false;
    m_painting = Target();
    m_paintOrigin = Origin();
    m_paintClipRect = ClipRect();
    m_cached = true;
}

TPixelSurface TControlCanvas::Target() {
    if (m_cached) {
        // Drawing code may have moved the origin or clip of the canvas in between.
        SetOrigin(m_paintOrigin);
        SetClipRect(m_paintClipRect);
        return m_painting;
    }
    if (!m_control || !m_control->Showing())
        return {};
    TWinControl* top = m_control->TopLevel();
    TWindowHost* host = top ? top->Host() : nullptr;
    if (!host)
        return {};
    if (auto* win = AsWinControl(m_control); win && !win->HandleAllocated())
        return {};
    TRect clip = m_control->VisibleWindowRect();
    // While painting, PaintTree presents the area itself, so only other drawing reports its clip
    // here.
    if (m_paintClip)
        clip = IntersectRect(clip, *m_paintClip);
    else
        host->AddPresent(clip);
    SetOrigin(m_control->WindowOrigin());
    SetClipRect(clip);
    if (clip.IsEmpty())
        return {};
    return host->Surface();
}

} // namespace kt
