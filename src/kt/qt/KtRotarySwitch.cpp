#include "kt/qt/KtRotarySwitch.h"

#include "kt/controls/WindowHost.h"
#include "kt/ktswitch/ktRotarySwitchControl.h"
#include "kt/qt/KtAccessible.h"
#include "kt/qt/QtGuest.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>

using namespace kt;

namespace {

constexpr int kDefaultWidth = 30;
constexpr int kDefaultHeight = 50;

TColor ToColor(const QColor& c) {
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

} // namespace

struct KtRotarySwitch::Impl : TObject {
    KtRotarySwitch& q;
    std::unique_ptr<TForm> form;
    TktRotarySwitch* sw = nullptr; // owned by the form
    std::unique_ptr<qt::Surface> surface;
    QColor background;
    bool backgroundSet = false;
    double ratio = 1;

    explicit Impl(KtRotarySwitch& widget) : q(widget) {
        qt::Guest();
        qt::InstallAccessibleFactory();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetClientSize(kDefaultWidth, kDefaultHeight);
        sw = NewComponent<TktRotarySwitch>(form.get());
        sw->SetParent(form.get());
        sw->SetBounds(0, 0, kDefaultWidth, kDefaultHeight);
        sw->OnChange = TNotifyEvent::Make(this, &Impl::Changed);
        form->HandleNeeded();
        surface = std::make_unique<qt::Surface>(q, *form);
        form->Show();
    }
    ~Impl() override {
        surface.reset();
        form.reset();
    }
    void Changed(TObject*) {
        qt::NotifyValueChanged(&q, -1, sw->Position());
        emit q.positionChanged(sw->Position());
    }

    // The switch at the widget's size in device pixels.
    void Fit() {
        ratio = surface->Ratio();
        const int w = std::max(1, int(std::lround(q.width() * ratio)));
        const int h = std::max(1, int(std::lround(q.height() * ratio)));
        try {
            form->SetClientSize(w, h);
            sw->SetBounds(0, 0, w, h);
        } catch (const std::exception& e) {
            qt::Warn("KtRotarySwitch", e);
        }
        surface->Flush();
    }
    void FollowPalette() {
        if (!backgroundSet)
            Apply(q.palette().color(QPalette::Button));
    }
    void Apply(const QColor& c) {
        background = c;
        sw->SetBackgroundColor(ToColor(c));
        surface->Flush();
    }
};

KtRotarySwitch::KtRotarySwitch(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(*this)) {
    setFocusPolicy(Qt::TabFocus); // as our switch: a click steps it, Tab focuses it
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

void KtRotarySwitch::setPosition(int value) {
    try {
        d->sw->SetPosition(value);
    } catch (const std::exception& e) {
        qt::Warn("KtRotarySwitch::position", e);
    }
    d->surface->Flush();
}

int KtRotarySwitch::positionCount() const {
    return d->sw->PositionCount();
}

KtRotarySwitch::SwitchMode KtRotarySwitch::switchMode() const {
    return d->sw->SwitchMode() == smDecimal ? Decimal : Hexadecimal;
}

void KtRotarySwitch::setSwitchMode(SwitchMode value) {
    if (value != Decimal && value != Hexadecimal) {
        qWarning("KtRotarySwitch::switchMode: %d is no switch mode", int(value));
        return;
    }
    try {
        d->sw->SetSwitchMode(value == Decimal ? smDecimal : smHexadecimal);
    } catch (const std::exception& e) {
        qt::Warn("KtRotarySwitch::switchMode", e);
    }
    d->surface->Flush();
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
    d->backgroundSet = true;
    if (value.rgb() != d->background.rgb())
        d->Apply(value);
}

void KtRotarySwitch::resetBackgroundColor() {
    d->backgroundSet = false;
    d->FollowPalette();
}

QSize KtRotarySwitch::sizeHint() const {
    return {kDefaultWidth, kDefaultHeight};
}

bool KtRotarySwitch::event(QEvent* event) {
    // Another screen may have another ratio: the switch is drawn anew at its device size.
    if ((event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) &&
        d->surface->Ratio() != d->ratio)
        d->Fit();
    return QWidget::event(event);
}

void KtRotarySwitch::paintEvent(QPaintEvent* event) {
    // A hidden widget hears of neither its size nor its screen until shown; grab() paints it.
    if (d->surface->Ratio() != d->ratio || d->sw->Width() != std::lround(width() * d->ratio) ||
        d->sw->Height() != std::lround(height() * d->ratio))
        d->Fit();
    d->surface->Paint(event);
}

void KtRotarySwitch::resizeEvent(QResizeEvent*) {
    d->Fit();
}

void KtRotarySwitch::mousePressEvent(QMouseEvent* event) {
    d->surface->MousePress(event);
}

void KtRotarySwitch::mouseReleaseEvent(QMouseEvent* event) {
    d->surface->MouseRelease(event);
}

void KtRotarySwitch::mouseMoveEvent(QMouseEvent* event) {
    d->surface->MouseMove(event);
}

void KtRotarySwitch::leaveEvent(QEvent*) {
    d->surface->Leave();
}

void KtRotarySwitch::keyPressEvent(QKeyEvent* event) {
    if (!d->surface->Key(event, true, d->sw->AllowArrowKeys()))
        QWidget::keyPressEvent(event);
}

void KtRotarySwitch::keyReleaseEvent(QKeyEvent* event) {
    if (!d->surface->Key(event, false, d->sw->AllowArrowKeys()))
        QWidget::keyReleaseEvent(event);
}

void KtRotarySwitch::focusInEvent(QFocusEvent* event) {
    d->surface->Focus(true);
    QWidget::focusInEvent(event);
}

void KtRotarySwitch::focusOutEvent(QFocusEvent* event) {
    d->surface->Focus(false);
    QWidget::focusOutEvent(event);
}

void KtRotarySwitch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        d->sw->SetEnabled(isEnabled());
        d->surface->Flush();
    } else if (event->type() == QEvent::PaletteChange) {
        d->FollowPalette();
    }
    QWidget::changeEvent(event);
}
