#pragma once
// What the Qt widgets share: the application of ours as a guest on Qt's loop (one ToolkitHost
// on Qt's timers and clipboard), and the surface through which a widget shows one hidden form
// of ours. Internal to the Qt library.
#include "kt/hosted/HostScale.h"
#include "kt/hosted/HostSurface.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>

class QWidget;
class QPaintEvent;
class QMouseEvent;
class QKeyEvent;

namespace kt::qt {

// The Qt widgets' host, installed before anything else; lives for the rest of the program.
ToolkitHost& Host();

// A widget's scale: its device pixel ratio.
HostScale ScaleOf(const QWidget& widget);

// One widget's hidden form on the guest platform: its pixels painted at the widget's device
// pixel ratio, the widget's input pushed in as the platform's events.
class Surface : public HostSurface {
public:
    // `form` has its window; it outlives the surface.
    Surface(QWidget& widget, TForm& form);

    // Paints the event's region of the presented pixels, shown at `ratio` (the widget's device
    // pixel ratio, which the caller has at hand).
    void Paint(QPaintEvent* event, double ratio);
    // The same without a QPainter, straight into `device` where the widget's painting goes
    // (QWidget::redirected: the backing store's image at `offset`) when that is a 32-bit image
    // at a whole ratio; false: nothing done, Paint it is.
    bool PaintInto(QPaintDevice* device, QPoint offset, const QRegion& region);
    void MousePress(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    // A key our controls take (space, the arrows); false leaves the key to Qt. `arrows`: the
    // focused control takes the arrows.
    bool Key(QKeyEvent* event, bool down, bool arrows);

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;
    void Resized(WindowId window, int width, int height) override;

private:
    // Brings m_image to the window's size and pixels, all of them.
    void Reload();
    // Converts what our side presented in `r` (device pixels, inside both) into m_image.
    void Convert(const PixelView& pixels, const PlatformRect& r);

    QWidget& m_widget;
    // What our side presented, in the backing store's own format (32 bits a pixel), so that a
    // paint is one copy; converted where our side presents, once, not at every paint.
    QImage m_image;
    bool m_reload = true; // m_image's size or pixels no longer match the window's
};

} // namespace kt::qt
