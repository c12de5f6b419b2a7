/*
 * Links a widget with its hidden form in both directions and runs the toolkit's timers on Qt.
 * Presented pixels arrive in Repaint, which converts the changed rectangles into m_image and asks
 * Qt for an update; the later paint copies them out through PaintInto or Paint. Mouse and key
 * events go the other way, translated to the toolkit's buttons, keys and modifier bits before
 * HostSurface gets them. Presenting and painting share m_reload: while it is set, m_image is out
 * of date and Repaint converts nothing, until a paint calls Reload.
 */
#include "kt/qt/QtGuest.h"

#include "kt/forms/GuestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtDebug>

#include <bit>
#include <cmath>
#include <cstring>

namespace kt::qt {

namespace {

// Our timers on one Qt timer, made when first needed (after the QApplication); lives for the
// rest of the program, as our application does.
class QtHost : public ToolkitHost {
public:
    QtHost() : ToolkitHost("the Qt widgets") {}
    void ScheduleTimer(TimePoint due) override {
        if (due == kNoDeadline) {
            if (m_timer)
                m_timer->stop();
            return;
        }
        if (!m_timer) {
            m_timer = new QTimer; // never freed, as the host
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_timer, &QTimer::timeout, [this] { TimerDue(); });
        }
        // Starting a running QTimer restarts it, so a new deadline replaces the old one. Being
        // single-shot, it stays silent after firing until ScheduleTimer is called again.
        m_timer->start(MillisecondsUntil(due));
    }
    void Warning(const std::string& text) override { qWarning("%s", text.c_str()); }
    std::string ClipboardText() override {
        return QGuiApplication::clipboard()->text().toStdString();
    }
    void SetClipboardText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

private:
    QTimer* m_timer = nullptr;
};

// Before anything else: a program that links the widgets opens our application on the guest
// platform, whoever opens it first (the first widget, or the program's own Initialize).
[[maybe_unused]] const bool g_installed = (InstallGuestPlatform(Host()), true);

// Key events pass no buttons, so their mouse bits stay 0. On a release Qt has already taken the
// released button out of `buttons`.
uint16_t Modifiers(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons = {}) {
    uint16_t m = 0;
    if (keys & Qt::ShiftModifier)
        m |= kModShift;
    if (keys & Qt::ControlModifier)
        m |= kModCtrl;
    if (keys & Qt::AltModifier)
        m |= kModAlt;
    if (buttons & Qt::LeftButton)
        m |= kModLeft;
    if (buttons & Qt::RightButton)
        m |= kModRight;
    if (buttons & Qt::MiddleButton)
        m |= kModMiddle;
    return m;
}

} // namespace

ToolkitHost& Host() {
    // Built on the first call, so the initializer of g_installed can use it during static
    // initialization.
    static QtHost* host = new QtHost; // never freed: our application outlives every widget
    return *host;
}

HostScale ScaleOf(const QWidget& widget) {
    return HostScale(widget.devicePixelRatioF());
}

Surface::Surface(QWidget& widget, TForm& form) : HostSurface(qt::Host(), form), m_widget(widget) {}

namespace {

// Our presented pixels (blue, green, red) as QImage::Format_RGB32 (0xFFRRGGBB). Four pixels
// are three words: on a little-endian machine each output word is a shift and a mask away.
void ToRgb32(const uint8_t* in, uint32_t* out, int count) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= count; x += 4, in += 12) {
            uint32_t a, b, c;
            // memcpy because `in` steps by 12 bytes from any pixel and need not be aligned for a
            // 32-bit read.
            std::memcpy(&a, in, 4);
            std::memcpy(&b, in + 4, 4);
            std::memcpy(&c, in + 8, 4);
            out[x] = 0xFF000000u | a;
            // With input bytes 10 20 30 40 50 60 70 80 (hex), a is 0x40302010 and b is 0x80706050.
            // The first pixel is 0xFF302010, the OR covering the stray 0x40; here a >> 24 gives
            // that 0x40 back as blue and b << 8 adds 0x605000, making 0xFF605040.
            out[x + 1] = 0xFF000000u | a >> 24 | b << 8;
            out[x + 2] = 0xFF000000u | b >> 16 | c << 16;
            out[x + 3] = 0xFF000000u | c >> 8;
        }
    }
    // The last one to three pixels of a row, or the whole row on a big-endian machine.
    for (; x < count; ++x, in += 3)
        out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
}

} // namespace

// Does no clipping: `r` must lie inside both the source and m_image. A source pixel takes 3 bytes
// and an output pixel 4, so the two row offsets are computed separately.
void Surface::Convert(const PixelView& pixels, const PlatformRect& r) {
    uchar* bits = m_image.bits(); // detaches once, not once a row
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = r.Y; y < r.Y + r.H; ++y)
        ToRgb32(pixels.Data + size_t(y) * size_t(pixels.Stride) + size_t(r.X) * 3,
                reinterpret_cast<uint32_t*>(bits + y * stride) + r.X, r.W);
}

void Surface::Reload() {
    m_reload = false;
    const PixelView pixels = Pixels();
    // Without pixels the image becomes null: Paint then fills with the window colour and PaintInto
    // declines.
    if (!pixels.Data) {
        m_image = QImage();
        return;
    }
    // An image of the right size is reused. A new one starts uninitialized, which is why the whole
    // window is converted below.
    if (m_image.width() != pixels.Width || m_image.height() != pixels.Height) {
        m_image = QImage(pixels.Width, pixels.Height, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(m_widget.devicePixelRatioF());
    }
    Convert(pixels, {0, 0, pixels.Width, pixels.Height});
}

void Surface::Paint(QPaintEvent* event, double ratio) {
    if (m_reload)
        Reload();
    QPainter painter(&m_widget);
    if (m_image.isNull()) {
        painter.fillRect(event->rect(), m_widget.palette().window());
        return;
    }
    // Changes only how large the image is shown, not its pixels; Reload sets the ratio just for a
    // new image, so a change of ratio alone is caught here.
    if (m_image.devicePixelRatio() != ratio)
        m_image.setDevicePixelRatio(ratio);
    const QRect r = event->rect();
    // What the picture leaves uncovered when the widget's device size is not a whole number.
    if (m_image.width() < m_widget.width() * ratio || m_image.height() < m_widget.height() * ratio)
        painter.fillRect(r, m_widget.palette().window());
    if (ratio == 1)
        painter.drawImage(r.topLeft(), m_image, r); // the region only, pixel for pixel
    else
        painter.drawImage(QPointF(0, 0), m_image);
}

// Each refusal comes before the first write to the target, so the caller can still fall back to
// Paint.
bool Surface::PaintInto(QPaintDevice* device, QPoint offset, const QRegion& region) {
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(device);
    const QImage::Format f = target->format();
    // m_image's pixels have alpha 0xFF, and an opaque pixel has the same bytes in these three
    // formats, so rows can be copied as they are.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Writing to a shared image would detach it: the pixels would go nowhere.
    if (!target->isDetached())
        return false;
    if (m_reload)
        Reload();
    const double ratio = target->devicePixelRatio();
    // A ratio of 1.5 gives k = 1, which differs from it and is refused. The image must also cover
    // the whole widget, since nothing here fills a gap.
    const int k = int(ratio);
    if (m_image.isNull() || k < 1 || k != ratio || m_image.devicePixelRatio() != ratio ||
        m_image.width() < m_widget.width() * k || m_image.height() < m_widget.height() * k)
        return false;
    // Where the widget's (0, 0) is in the target, in device pixels.
    const QPoint origin = -offset * k;
    // With offset (-10, -20) and k = 2 the origin is (20, 40): image pixel (0, 0) lands there.
    // Moving the target's rectangle back by the origin keeps just the pixels that land inside it.
    const QRect inside =
        QRect(QPoint(0, 0), m_image.size()) & QRect(-origin, target->size()); // in m_image's pixels
    uchar* out = target->bits();
    const qsizetype outStride = target->bytesPerLine();
    const uchar* in = m_image.constBits();
    const qsizetype inStride = m_image.bytesPerLine();
    for (const QRect& logical : region) {
        const QRect r =
            QRect(logical.topLeft() * k, logical.size() * k) & inside; // in m_image's pixels
        // QRect::bottom() is the last row itself, hence <=. For an empty intersection it is top()
        // - 1, and no row is copied.
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(out + (y + origin.y()) * outStride + (r.left() + origin.x()) * 4,
                        in + y * inStride + r.left() * 4, size_t(r.width()) * 4);
    }
    return true;
}

void Surface::Repaint(WindowId, std::span<const PlatformRect> rects) {
    const PixelView pixels = Pixels();
    // Checked before converting, because Convert would write outside an image of another size. The
    // update below is requested either way, so the next paint does the reload.
    if (m_image.width() != pixels.Width || m_image.height() != pixels.Height)
        m_reload = true;
    const HostScale scale = ScaleOf(m_widget);
    for (const PlatformRect& p : rects) {
        if (!m_reload && pixels.Data)
            Convert(pixels, p); // inside the window: the platform clipped them
        const PlatformRect r = scale.ToLogical(p);
        m_widget.update(r.X, r.Y, r.W, r.H);
    }
}

void Surface::Resized(WindowId window, int width, int height) {
    // Set before the base class hears of the new size, so a Repaint that follows finds the flag
    // and leaves the conversion to Reload.
    m_reload = true;
    HostSurface::Resized(window, width, height);
}

namespace {

// Press and release must ask this first: ButtonOf turns any other button into Left, so a side
// button would act as a left click.
bool OurButton(Qt::MouseButton b) {
    return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

MouseButtonId ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MouseButtonId::Right;
    case Qt::MiddleButton:
        return MouseButtonId::Middle;
    default:
        return MouseButtonId::Left;
    }
}

} // namespace

void Surface::MousePress(QMouseEvent* event) {
    if (!OurButton(event->button()))
        return;
    const HostScale scale = ScaleOf(m_widget);
    Press(scale.PointToDevice(event->position().x()), scale.PointToDevice(event->position().y()),
          ButtonOf(event->button()), Modifiers(event->modifiers(), event->buttons()));
}

void Surface::MouseRelease(QMouseEvent* event) {
    if (!OurButton(event->button()))
        return;
    const HostScale scale = ScaleOf(m_widget);
    Release(scale.PointToDevice(event->position().x()), scale.PointToDevice(event->position().y()),
            ButtonOf(event->button()), Modifiers(event->modifiers(), event->buttons()));
}

// Needs no button check: moves without a held button are passed on too, and the modifier bits tell
// which are down.
void Surface::MouseMove(QMouseEvent* event) {
    const HostScale scale = ScaleOf(m_widget);
    Move(scale.PointToDevice(event->position().x()), scale.PointToDevice(event->position().y()),
         Modifiers(event->modifiers(), event->buttons()));
}

bool Surface::Key(QKeyEvent* event, bool down, bool arrows) {
    uint16_t key = 0;
    switch (event->key()) {
    case Qt::Key_Space:
        key = VK_SPACE;
        break;
    case Qt::Key_Up:
        key = VK_UP;
        break;
    case Qt::Key_Down:
        key = VK_DOWN;
        break;
    case Qt::Key_Left:
        key = VK_LEFT;
        break;
    case Qt::Key_Right:
        key = VK_RIGHT;
        break;
    default:
        return false;
    }
    // Auto-repeat and `arrows` are handed on unjudged; whether the key counts as taken is the base
    // class's answer.
    return HostSurface::Key(key, down, Modifiers(event->modifiers()), event->isAutoRepeat(),
                            arrows);
}

} // namespace kt::qt
