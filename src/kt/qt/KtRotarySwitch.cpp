/*
 * Wraps a hosted switch control in a Qt widget. Property writes go straight to the control, which
 * exists from construction, and are followed by a flush of the surface if there is one. The form's
 * window and the surface are made by Shown() at the first show, paint or input event; from then on
 * events go through the surface to the control. Changes of position come back through the OnChange
 * callback, which informs assistive technology and emits the signal. Sizes are kept in device
 * pixels on the control's side and in device-independent pixels on Qt's, with the stored scale
 * between them.
 */
#include "kt/qt/KtRotarySwitch.h"

#include "kt/hosted/HostedSwitch.h"
#include "kt/qt/KtAccessible.h"
#include "kt/qt/QtGuest.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

using namespace kt;

namespace {

constexpr int kDefaultWidth = 30;
constexpr int kDefaultHeight = 50;

// The alpha channel is dropped.
TColor ToColor(const QColor& c) {
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

} // namespace

struct KtRotarySwitch::Impl {
    KtRotarySwitch& q;
    // The switch stays 0 x 0, with no pictures, until the widget first shows (or is grabbed):
    // the writes before then only store, and the pictures are built once, at the real size.
    HostedSwitch hosted{qt::Host(), 0, 0};
    // Points into hosted, so it has to be declared after it.
    TktRotarySwitch* sw = &hosted.Switch();
    // Null until Shown() succeeds; the other methods take that as the sign that there is no window
    // yet.
    std::unique_ptr<qt::Surface> surface;
    QColor background;
    // True once a colour was set explicitly, which stops palette changes from replacing it.
    bool backgroundSet = false;
    // The scale the switch was last fitted with, compared with the widget's present one to notice
    // a new ratio.
    HostScale scale;

    explicit Impl(KtRotarySwitch& widget) : q(widget) {
        qt::InstallAccessibleFactory();
        // Index -1 stands for the widget itself as opposed to a panel's switch. Assistive
        // technology is told before the slots run.
        hosted.OnChange = [this] {
            qt::NotifyValueChanged(&q, -1, sw->Position());
            emit q.positionChanged(sw->Position());
        };
    }
    // The surface refers to the hosted form and has to go before it.
    ~Impl() { surface.reset(); }
    // The form's window, at the widget's size; null when our side cannot make it (one warning).
    qt::Surface* Shown() {
        if (!surface) {
            try {
                scale = qt::ScaleOf(q);
                // The size is set before the window opens: a 30 x 50 widget at ratio 2 gets a form
                // of 60 x 100.
                hosted.Form().SetClientSize(scale.ToDevice(q.width()), scale.ToDevice(q.height()));
                hosted.Open();
            } catch (const std::exception& e) {
                qt::Host().Warn("KtRotarySwitch", e);
                return nullptr;
            }
            surface = std::make_unique<qt::Surface>(q, hosted.Form());
            // Fit comes last because its flush has no effect before the surface exists.
            hosted.Form().Show();
            Fit();
        }
        return surface.get();
    }
    void Flush() {
        if (surface)
            surface->Flush();
    }
    // Whether the switch is at the widget's size in device pixels at `now`.
    bool Fits(const HostScale& now) const {
        return sw->Width() == now.ToDevice(q.width()) && sw->Height() == now.ToDevice(q.height());
    }
    // The switch at the widget's size in device pixels.
    void Fit() {
        scale = qt::ScaleOf(q);
        try {
            hosted.Fit(scale.ToDevice(q.width()), scale.ToDevice(q.height()));
        } catch (const std::exception& e) {
            qt::Host().Warn("KtRotarySwitch", e);
        }
        Flush();
    }
    void FollowPalette() {
        if (!backgroundSet)
            Apply(q.palette().color(QPalette::Button));
    }
    // Keeps the QColor for backgroundColor() to return, since the switch receives no more than
    // red, green and blue.
    void Apply(const QColor& c) {
        background = c;
        sw->SetBackgroundColor(ToColor(c));
        Flush();
    }
};

KtRotarySwitch::KtRotarySwitch(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(*this)) {
    setFocusPolicy(Qt::TabFocus); // as our switch: a click steps it, Tab focuses it
    // Qt no longer clears the background, so paintEvent has to cover the area itself, even when
    // there is no surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(kDefaultWidth, kDefaultHeight);
    d->FollowPalette();
}

KtRotarySwitch::~KtRotarySwitch() = default;

TktRotarySwitch* KtRotarySwitch::control() const {
    return d->sw;
}

int KtRotarySwitch::position() const {
    return d->sw->Position();
}

// A refused value arrives as an exception, which must not travel on into Qt's event handling; it
// ends here as a warning. The signal is emitted by the OnChange callback, not here.
void KtRotarySwitch::setPosition(int value) {
    try {
        d->sw->SetPosition(value);
    } catch (const std::exception& e) {
        qt::Host().Warn("KtRotarySwitch::position", e);
    }
    d->Flush();
}

int KtRotarySwitch::positionCount() const {
    return d->sw->PositionCount();
}

KtRotarySwitch::SwitchMode KtRotarySwitch::switchMode() const {
    return d->sw->SwitchMode() == smDecimal ? Decimal : Hexadecimal;
}

void KtRotarySwitch::setSwitchMode(SwitchMode value) {
    // A cast integer can put any number in the enum, and without this test everything but Decimal
    // would count as hexadecimal.
    if (value != Decimal && value != Hexadecimal) {
        qWarning("KtRotarySwitch::switchMode: %d is no switch mode", int(value));
        return;
    }
    try {
        d->sw->SetSwitchMode(value == Decimal ? smDecimal : smHexadecimal);
    } catch (const std::exception& e) {
        qt::Host().Warn("KtRotarySwitch::switchMode", e);
    }
    d->Flush();
}

bool KtRotarySwitch::allowArrowKeys() const {
    return d->sw->AllowArrowKeys();
}

void KtRotarySwitch::setAllowArrowKeys(bool value) {
    d->sw->SetAllowArrowKeys(value);
}

QColor KtRotarySwitch::backgroundColor() const {
    return d->background;
}

void KtRotarySwitch::setBackgroundColor(const QColor& value) {
    if (!value.isValid()) {
        qWarning("KtRotarySwitch::backgroundColor: an invalid colour is refused");
        return;
    }
    // Set before the comparison, so that choosing the very colour the palette gives now still pins
    // it against later palette changes. The comparison ignores alpha.
    d->backgroundSet = true;
    if (value.rgb() != d->background.rgb())
        d->Apply(value);
}

void KtRotarySwitch::resetBackgroundColor() {
    // Has to be cleared first, as FollowPalette does nothing while it is set.
    d->backgroundSet = false;
    d->FollowPalette();
}

QSize KtRotarySwitch::sizeHint() const {
    return {kDefaultWidth, kDefaultHeight};
}

bool KtRotarySwitch::event(QEvent* event) {
    if (event->type() == QEvent::Show)
        d->Shown();
    // Another screen may have another ratio: the switch is drawn anew at its device size.
    else if (event->type() == QEvent::ScreenChangeInternal && d->surface &&
             qt::ScaleOf(*this) != d->scale)
        d->Fit();
    return QWidget::event(event);
}

void KtRotarySwitch::paintEvent(QPaintEvent* event) {
    qt::Surface* s = d->Shown();
    if (!s) {
        QPainter(this).fillRect(event->rect(), palette().window());
        return;
    }
    // Straight into the window's backing store when the switch is at its size there.
    QPoint offset;
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&offset);
    // Direct drawing needs matching pixels: the switch at its fitted size and the device at the
    // same ratio. If that fails, or PaintInto declines, the ordinary path below draws.
    if (device && d->Fits(d->scale) && device->devicePixelRatio() == d->scale.Ratio() &&
        s->PaintInto(device, offset, event->region()))
        return;
    // A hidden widget hears of neither its size nor its screen until shown; grab() paints it.
    const HostScale now = qt::ScaleOf(*this);
    if (now != d->scale || !d->Fits(now))
        d->Fit();
    s->Paint(event, now.Ratio());
}

void KtRotarySwitch::resizeEvent(QResizeEvent*) {
    // Before the first show there is nothing to fit; Shown() reads the size then.
    if (d->surface)
        d->Fit();
}

void KtRotarySwitch::mousePressEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MousePress(event);
}

void KtRotarySwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MouseRelease(event);
}

void KtRotarySwitch::mouseMoveEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MouseMove(event);
}

void KtRotarySwitch::leaveEvent(QEvent*) {
    if (qt::Surface* s = d->Shown())
        s->Leave();
}

void KtRotarySwitch::keyPressEvent(QKeyEvent* event) {
    qt::Surface* s = d->Shown();
    // Key reports whether the switch took the key. One it did not take goes to QWidget, which
    // leaves it for the parent widget.
    if (!s || !s->Key(event, true, d->sw->AllowArrowKeys()))
        QWidget::keyPressEvent(event);
}

void KtRotarySwitch::keyReleaseEvent(QKeyEvent* event) {
    qt::Surface* s = d->Shown();
    if (!s || !s->Key(event, false, d->sw->AllowArrowKeys()))
        QWidget::keyReleaseEvent(event);
}

void KtRotarySwitch::focusInEvent(QFocusEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->Focus(true);
    QWidget::focusInEvent(event);
}

void KtRotarySwitch::focusOutEvent(QFocusEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->Focus(false);
    QWidget::focusOutEvent(event);
}

void KtRotarySwitch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // isEnabled() also counts disabled parents, so the switch follows the effective state.
        d->sw->SetEnabled(isEnabled());
        d->Flush();
    } else if (event->type() == QEvent::PaletteChange) {
        d->FollowPalette();
    }
    QWidget::changeEvent(event);
}
