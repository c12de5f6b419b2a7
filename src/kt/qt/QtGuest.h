#pragma once
// What the Qt widgets share: the application of ours as a guest on Qt's loop (one GuestHost on
// Qt's timers and clipboard), and the surface through which a widget shows one hidden form of
// ours. Internal to the Qt library.
#include "kt/forms/Form.h"
#include "kt/platform/guest/GuestPlatform.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <functional>

class QWidget;
class QPaintEvent;
class QMouseEvent;
class QKeyEvent;

namespace kt::qt {

// Our application's platform when it is the guest platform on Qt; opened on first use. Null,
// after one warning, when the program opened our application on a platform of its own.
GuestPlatform* Guest();

// A widget's device pixel ratio as pixels per inch, KT_SCALE's measure.
int PixelsPerInchOf(const QWidget& widget);

// Our messages (a refused write) as Qt widgets report them: a warning.
void Warn(const char* what, const std::exception& e);

// One widget's hidden form on the guest platform: its pixels painted at the widget's device
// pixel ratio, the widget's input pushed in as the platform's events.
class Surface : public GuestWindowClient {
public:
    // `form` has its window; it outlives the surface.
    Surface(QWidget& widget, TForm& form);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    WindowId Window() const { return m_window; }
    // The widget's device pixel ratio, and the same as pixels per inch (KT_SCALE's measure).
    double Ratio() const;
    int PixelsPerInch() const;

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
    void Leave();
    // A key our controls take (space, the arrows); false leaves the key to Qt. `arrows`: the
    // focused control takes the arrows.
    bool Key(QKeyEvent* event, bool down, bool arrows);
    void Focus(bool in);
    // Runs what a property write left pending: the picture of the change.
    void Flush();

    // Our side resized the form (a panel arranging itself).
    std::function<void(int, int)> OnResized;

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;
    void Resized(WindowId window, int width, int height) override;

private:
    void Deliver(PlatformEvent event);
    // Brings m_image to the window's size and pixels, all of them.
    void Reload();
    // Converts what our side presented in `r` (device pixels, inside both) into m_image.
    void Convert(const PixelView& pixels, const PlatformRect& r);

    QWidget& m_widget;
    // What our side presented, in the backing store's own format (32 bits a pixel), so that a
    // paint is one copy; converted where our side presents, once, not at every paint.
    QImage m_image;
    bool m_reload = true; // m_image's size or pixels no longer match the window's
    WindowId m_window;
};

} // namespace kt::qt
