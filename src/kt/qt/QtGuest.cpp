#include "kt/qt/QtGuest.h"

#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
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

#include <cmath>

namespace kt::qt {

namespace {

// Our timers on one Qt timer, made when first needed (after the QApplication); lives for the
// rest of the program, as our application does.
class QtHost : public GuestHost {
public:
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
            QObject::connect(m_timer, &QTimer::timeout, [] {
                if (GuestPlatform* guest = Guest())
                    guest->RunDue();
            });
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        m_timer->start(int(std::clamp<int64_t>(wait.count(), 0, INT32_MAX)));
    }
    void ShowMessage(const std::string& title, const std::string& text) override {
        qWarning("%s: %s", title.c_str(), text.c_str());
    }
    std::string ClipboardText() override {
        return QGuiApplication::clipboard()->text().toStdString();
    }
    void SetClipboardText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

private:
    QTimer* m_timer = nullptr;
};

QtHost& Host() {
    static QtHost* host = new QtHost; // never freed: our application outlives every widget
    return *host;
}

// Before anything else: a program that links the widgets opens our application on the guest
// platform, whoever opens it first (the first widget, or the program's own Initialize).
[[maybe_unused]] const bool g_installed = (InstallGuestPlatform(Host()), true);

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

GuestPlatform* Guest() {
    GuestPlatform* guest = StartGuestApplication(Host());
    static bool warned = false;
    if (!guest && !warned) {
        warned = true;
        qWarning("ktRotarySwitch: the application runs on the %s platform; the Qt widgets "
                 "stay empty",
                 Application->GetPlatform()->Name());
    }
    return guest;
}

void Warn(const char* what, const std::exception& e) {
    const auto* ke = dynamic_cast<const Exception*>(&e);
    qWarning("%s: %s", what, ke ? ke->Message().c_str() : e.what());
}

Surface::Surface(QWidget& widget, TForm& form) : m_widget(widget), m_window(form.Host()->Window()) {
    if (GuestPlatform* guest = Guest())
        guest->SetClient(m_window, this);
}

Surface::~Surface() {
    if (GuestPlatform* guest = Guest(); guest && guest->Find(m_window))
        guest->SetClient(m_window, nullptr);
}

double Surface::Ratio() const {
    return m_widget.devicePixelRatioF();
}

int Surface::PixelsPerInch() const {
    return PixelsPerInchOf(m_widget);
}

int PixelsPerInchOf(const QWidget& widget) {
    return int(std::lround(widget.devicePixelRatioF() * kBasePixelsPerInch));
}

// Nothing of ours raises through Qt's event handlers.
void Surface::Deliver(PlatformEvent event) {
    event.Window = m_window;
    try {
        if (GuestPlatform* guest = Guest())
            guest->Deliver(std::move(event));
    } catch (const std::exception& e) {
        Warn("ktRotarySwitch", e);
    }
}

void Surface::Flush() {
    try {
        if (GuestPlatform* guest = Guest())
            guest->RunPending();
    } catch (const std::exception& e) {
        Warn("ktRotarySwitch", e);
    }
}

const QImage& Surface::Image() {
    GuestPlatform* guest = Guest();
    const PixelView pixels = guest ? guest->Pixels(m_window) : PixelView{};
    if (!pixels.Data) {
        m_image = QImage();
        return m_image;
    }
    if (m_image.width() != pixels.Width || m_image.height() != pixels.Height) {
        m_image = QImage(pixels.Width, pixels.Height, QImage::Format_RGB32);
        m_stale = QRegion(0, 0, pixels.Width, pixels.Height);
    }
    if (!m_stale.isEmpty()) {
        uchar* bits = m_image.bits(); // detaches once, not once a row
        const qsizetype stride = m_image.bytesPerLine();
        for (const QRect& r : m_stale) {
            const QRect c = r & m_image.rect();
            for (int y = c.top(); y <= c.bottom(); ++y) {
                const uint8_t* in =
                    pixels.Data + size_t(y) * size_t(pixels.Stride) + size_t(c.left()) * 3;
                auto* out = reinterpret_cast<uint32_t*>(bits + y * stride) + c.left();
                for (int x = 0; x < c.width(); ++x, in += 3)
                    out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
            }
        }
        m_stale = QRegion();
    }
    if (m_image.devicePixelRatio() != Ratio())
        m_image.setDevicePixelRatio(Ratio());
    return m_image;
}

void Surface::Paint(QPaintEvent* event) {
    const QImage& image = Image();
    QPainter painter(&m_widget);
    const QSizeF shown = image.deviceIndependentSize();
    // What the picture leaves uncovered when the widget's device size is not a whole number.
    if (image.isNull() || shown.width() < m_widget.width() || shown.height() < m_widget.height())
        painter.fillRect(event->rect(), m_widget.palette().window());
    if (!image.isNull())
        painter.drawImage(QPointF(0, 0), image);
}

void Surface::Repaint(WindowId, std::span<const PlatformRect> rects) {
    const double r = Ratio();
    for (const PlatformRect& p : rects) {
        m_stale += QRect(p.X, p.Y, p.W, p.H);
        const int x0 = int(std::floor(p.X / r)), y0 = int(std::floor(p.Y / r));
        const int x1 = int(std::ceil((p.X + p.W) / r)), y1 = int(std::ceil((p.Y + p.H) / r));
        m_widget.update(x0, y0, x1 - x0, y1 - y0);
    }
}

void Surface::Resized(WindowId, int width, int height) {
    if (OnResized)
        OnResized(width, height);
}

static MouseButtonId ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MouseButtonId::Right;
    case Qt::MiddleButton:
        return MouseButtonId::Middle;
    default:
        return MouseButtonId::Left;
    }
}

void Surface::MousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton &&
        event->button() != Qt::MiddleButton)
        return;
    const QPointF p = event->position() * Ratio();
    const uint16_t mods = Modifiers(event->modifiers(), event->buttons());
    Deliver({.Kind = EventKind::MouseMove, .X = int(p.x()), .Y = int(p.y()), .Modifiers = mods});
    Deliver({.Kind = EventKind::MouseDown,
             .X = int(p.x()),
             .Y = int(p.y()),
             .Button = ButtonOf(event->button()),
             .Modifiers = mods});
}

void Surface::MouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton &&
        event->button() != Qt::MiddleButton)
        return;
    const QPointF p = event->position() * Ratio();
    Deliver({.Kind = EventKind::MouseUp,
             .X = int(p.x()),
             .Y = int(p.y()),
             .Button = ButtonOf(event->button()),
             .Modifiers = Modifiers(event->modifiers(), event->buttons())});
}

void Surface::MouseMove(QMouseEvent* event) {
    const QPointF p = event->position() * Ratio();
    Deliver({.Kind = EventKind::MouseMove,
             .X = int(p.x()),
             .Y = int(p.y()),
             .Modifiers = Modifiers(event->modifiers(), event->buttons())});
}

void Surface::Leave() {
    Deliver({.Kind = EventKind::MouseLeave});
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
    if (key != VK_SPACE && !arrows)
        return false;
    // Ctrl and Alt make it another key, for Qt's shortcuts.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    Deliver({.Kind = down ? EventKind::KeyDown : EventKind::KeyUp,
             .Key = key,
             .Modifiers = Modifiers(event->modifiers()),
             .Repeat = event->isAutoRepeat()});
    return true;
}

void Surface::Focus(bool in) {
    Deliver({.Kind = in ? EventKind::FocusGained : EventKind::FocusLost});
}

} // namespace kt::qt
