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

    void Paint(QPaintEvent* event);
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
    // The presented pixels in the backing store's own format, brought up to date where stale.
    const QImage& Image();

    QWidget& m_widget;
    QImage m_image;  // 32 bits a pixel: painted without conversion
    QRegion m_stale; // device pixels presented since m_image was brought up to date
    WindowId m_window;
};

} // namespace kt::qt
