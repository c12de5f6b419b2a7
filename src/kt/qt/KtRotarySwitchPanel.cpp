#include "kt/qt/KtRotarySwitchPanel.h"

#include "kt/controls/WindowHost.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"
#include "kt/qt/KtAccessible.h"
#include "kt/qt/QtGuest.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

using namespace kt;

struct KtRotarySwitchPanel::Impl : TObject {
    KtRotarySwitchPanel& q;
    std::unique_ptr<TForm> form;
    TktRotarySwitchPanel* panel = nullptr; // owned by the form
    std::unique_ptr<qt::Surface> surface;
    // The sizes in device-independent pixels and the font in points; the panel has them at
    // the widget's ratio, scaled as a form read at another resolution is.
    int innerMargin = 0, outerMargin = 0, spacing = 0, switchWidth = 0, switchHeight = 0;
    int fontPoints = 0;
    int ppi = kBasePixelsPerInch;
    QSize logical;

    explicit Impl(KtRotarySwitchPanel& widget) : q(widget) {
        qt::Guest();
        qt::InstallAccessibleFactory();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        panel = NewComponent<TktRotarySwitchPanel>(form.get());
        panel->SetParent(form.get());
        panel->OnChange = TNotifyEvent::Make(this, &Impl::Changed);
        innerMargin = panel->InnerMargin();
        outerMargin = panel->OuterMargin();
        spacing = panel->Spacing();
        switchWidth = panel->Switches().Width();
        switchHeight = panel->Switches().Height();
        fontPoints = panel->Labels().Font().Size();
        form->SetClientSize(std::max(1, panel->Width()), std::max(1, panel->Height()));
    }
    // The panel's window, its switches and their pictures come when the widget first shows:
    // the properties written before then configure the switches once.
    // Null when our side cannot make the window (one warning).
    qt::Surface* Shown() {
        if (!surface) {
            try {
                form->HandleNeeded();
            } catch (const std::exception& e) {
                qt::Warn("KtRotarySwitchPanel", e);
                return nullptr;
            }
            surface = std::make_unique<qt::Surface>(q, *form);
            surface->OnResized = [this](int, int) { FitWidget(); };
            form->Show();
            last = panel->Setting();
            Guarded("KtRotarySwitchPanel", [] {});
        }
        return surface.get();
    }
    void Flush() {
        if (surface)
            surface->Flush();
    }
    ~Impl() override {
        surface.reset();
        form.reset();
    }
    void Changed(TObject*) {
        const std::string& now = panel->Setting();
        for (size_t i = 0; i < now.size() && i < last.size(); ++i)
            if (now[i] != last[i])
                qt::NotifyValueChanged(&q, int(i), panel->Switch(int(i))->Position());
        last = now;
        emit q.settingChanged(QString::fromStdString(now));
    }
    std::string last; // the setting at the last change, for the switch that turned

    int Scaled(int v) const { return MulDiv(v, ppi, kBasePixelsPerInch); }
    void ApplySizes() {
        panel->SetInnerMargin(Scaled(innerMargin));
        panel->SetOuterMargin(Scaled(outerMargin));
        panel->SetSpacing(Scaled(spacing));
        panel->Switches().SetWidth(Scaled(switchWidth));
        panel->Switches().SetHeight(Scaled(switchHeight));
        TFont font;
        font.Assign(panel->Labels().Font());
        font.SetSize(Scaled(fontPoints));
        panel->Labels().SetFont(&font);
    }
    // The form at the panel's size; raises what a window of that size raises.
    void FitForm() {
        const int w = std::max(1, panel->Width()), h = std::max(1, panel->Height());
        if (form->ClientWidth() != w || form->ClientHeight() != h)
            form->SetClientSize(w, h);
        FitWidget();
    }
    // The widget, in device-independent pixels, at the panel's size.
    void FitWidget() {
        const int w = std::max(1, panel->Width()), h = std::max(1, panel->Height());
        const double r = q.devicePixelRatioF();
        const QSize size(int(std::ceil(w / r)), int(std::ceil(h / r)));
        if (size != logical) {
            logical = size;
            q.setFixedSize(size);
            q.updateGeometry();
        }
    }
    void Rescale() {
        const int now = qt::PixelsPerInchOf(q);
        if (now == ppi)
            return;
        ppi = now;
        Guarded("KtRotarySwitchPanel", [&] { ApplySizes(); });
    }
    // A write that our panel refuses is undone and reported; Qt widgets do not throw.
    template <class F> bool Guarded(const char* what, F&& write) {
        bool ok = true;
        try {
            write();
            FitForm();
        } catch (const std::exception& e) {
            qt::Warn(what, e);
            ok = false;
        }
        last = panel->Setting();
        FitWidget();
        Flush();
        return ok;
    }
    // One of the scaled sizes: stored, handed on at the ratio, taken back when refused.
    void WriteSize(const char* what, int& field, int value) {
        if (field == value)
            return;
        const int old = field;
        field = value;
        if (!Guarded(what, [&] { ApplySizes(); })) {
            field = old;
            Guarded(what, [&] { ApplySizes(); });
        }
    }
};

KtRotarySwitchPanel::KtRotarySwitchPanel(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(*this)) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->Rescale();
    d->Guarded("KtRotarySwitchPanel", [] {});
}

KtRotarySwitchPanel::~KtRotarySwitchPanel() = default;

TktRotarySwitchPanel* KtRotarySwitchPanel::control() const {
    return d->panel;
}

QString KtRotarySwitchPanel::setting() const {
    return QString::fromStdString(d->panel->Setting());
}

void KtRotarySwitchPanel::setSetting(const QString& value) {
    const std::string text = value.toStdString();
    // A digit that a switch refuses would leave the switches before it turned: ask a switch
    // of the same mode first, for the same message.
    if (text.size() == size_t(d->panel->NumSwitches())) {
        auto probe = TktRotarySwitch::CreateWithoutPainter();
        probe->SetSwitchMode(d->panel->Switches().SwitchMode());
        for (char c : text) {
            const bool digit = std::isxdigit(static_cast<unsigned char>(c));
            try {
                probe->SetPosition(digit ? TktRotarySwitchPanel::HexDigitValue(c) : -1);
            } catch (const std::exception& e) {
                qt::Warn("KtRotarySwitchPanel::setting", e);
                return;
            }
        }
    }
    d->Guarded("KtRotarySwitchPanel::setting", [&] { d->panel->SetSetting(text); });
}

int KtRotarySwitchPanel::numSwitches() const {
    return d->panel->NumSwitches();
}

void KtRotarySwitchPanel::setNumSwitches(int value) {
    d->Guarded("KtRotarySwitchPanel::numSwitches", [&] { d->panel->SetNumSwitches(value); });
}

KtRotarySwitchPanel::SwitchMode KtRotarySwitchPanel::switchMode() const {
    return d->panel->Switches().SwitchMode() == smDecimal ? Decimal : Hexadecimal;
}

void KtRotarySwitchPanel::setSwitchMode(SwitchMode value) {
    if (value != Decimal && value != Hexadecimal) {
        qWarning("KtRotarySwitchPanel::switchMode: %d is no switch mode", int(value));
        return;
    }
    d->Guarded("KtRotarySwitchPanel::switchMode", [&] {
        d->panel->Switches().SetSwitchMode(value == Decimal ? smDecimal : smHexadecimal);
    });
}

QSize KtRotarySwitchPanel::switchSize() const {
    return {d->switchWidth, d->switchHeight};
}

void KtRotarySwitchPanel::setSwitchSize(const QSize& value) {
    constexpr int largest = TktRotarySwitchPanel::kMaxSwitchSize;
    if (value.width() < 1 || value.height() < 1 || value.width() > largest ||
        value.height() > largest) {
        qWarning("KtRotarySwitchPanel::switchSize: %d x %d is no switch size (1 to %d)",
                 value.width(), value.height(), largest);
        return;
    }
    const QSize old = switchSize();
    d->switchWidth = value.width();
    d->switchHeight = value.height();
    if (!d->Guarded("KtRotarySwitchPanel::switchSize", [&] { d->ApplySizes(); })) {
        d->switchWidth = old.width();
        d->switchHeight = old.height();
        d->Guarded("KtRotarySwitchPanel::switchSize", [&] { d->ApplySizes(); });
    }
}

QString KtRotarySwitchPanel::caption() const {
    return QString::fromStdString(d->panel->Labels().SwitchLabel());
}

void KtRotarySwitchPanel::setCaption(const QString& value) {
    d->Guarded("KtRotarySwitchPanel::caption",
               [&] { d->panel->Labels().SetSwitchLabel(value.toStdString()); });
}

KtRotarySwitchPanel::LabelPosition KtRotarySwitchPanel::labelPosition() const {
    return LabelPosition(d->panel->Labels().LabelPosition());
}

void KtRotarySwitchPanel::setLabelPosition(LabelPosition value) {
    if (value < LeftTop || value > RightBottom) {
        qWarning("KtRotarySwitchPanel::labelPosition: %d is no label position", int(value));
        return;
    }
    d->Guarded("KtRotarySwitchPanel::labelPosition", [&] {
        d->panel->Labels().SetLabelPosition(TktRotarySwitchPanelLabelPosition(value));
    });
}

KtRotarySwitchPanel::NumbersPosition KtRotarySwitchPanel::numbersPosition() const {
    return NumbersPosition(d->panel->Labels().NumbersPosition());
}

void KtRotarySwitchPanel::setNumbersPosition(NumbersPosition value) {
    if (value != Top && value != Bottom) {
        qWarning("KtRotarySwitchPanel::numbersPosition: %d is no numbers position", int(value));
        return;
    }
    d->Guarded("KtRotarySwitchPanel::numbersPosition", [&] {
        d->panel->Labels().SetNumbersPosition(TktRotarySwitchPanelNumbersPosition(value));
    });
}

bool KtRotarySwitchPanel::labelVisible() const {
    return d->panel->Labels().LabelVisible();
}

void KtRotarySwitchPanel::setLabelVisible(bool value) {
    d->Guarded("KtRotarySwitchPanel::labelVisible",
               [&] { d->panel->Labels().SetLabelVisible(value); });
}

bool KtRotarySwitchPanel::numbersVisible() const {
    return d->panel->Labels().NumbersVisible();
}

void KtRotarySwitchPanel::setNumbersVisible(bool value) {
    d->Guarded("KtRotarySwitchPanel::numbersVisible",
               [&] { d->panel->Labels().SetNumbersVisible(value); });
}

KtRotarySwitchPanel::BorderStyle KtRotarySwitchPanel::borderStyle() const {
    return BorderStyle(d->panel->PanelParams().BorderStyle());
}

void KtRotarySwitchPanel::setBorderStyle(BorderStyle value) {
    if (value < Lowered || value > Single) {
        qWarning("KtRotarySwitchPanel::borderStyle: %d is no border style", int(value));
        return;
    }
    d->Guarded("KtRotarySwitchPanel::borderStyle",
               [&] { d->panel->PanelParams().SetBorderStyle(TktBorderStyle(value)); });
}

int KtRotarySwitchPanel::innerMargin() const {
    return d->innerMargin;
}

void KtRotarySwitchPanel::setInnerMargin(int value) {
    d->WriteSize("KtRotarySwitchPanel::innerMargin", d->innerMargin, value);
}

int KtRotarySwitchPanel::outerMargin() const {
    return d->outerMargin;
}

void KtRotarySwitchPanel::setOuterMargin(int value) {
    d->WriteSize("KtRotarySwitchPanel::outerMargin", d->outerMargin, value);
}

int KtRotarySwitchPanel::spacing() const {
    return d->spacing;
}

void KtRotarySwitchPanel::setSpacing(int value) {
    d->WriteSize("KtRotarySwitchPanel::spacing", d->spacing, value);
}

QFont KtRotarySwitchPanel::labelFont() const {
    const TFont& f = d->panel->Labels().Font();
    QFont font(QString::fromStdString(f.Name()));
    font.setPointSize(std::max(1, d->fontPoints));
    font.setBold(f.Style().Contains(fsBold));
    font.setItalic(f.Style().Contains(fsItalic));
    font.setUnderline(f.Style().Contains(fsUnderline));
    font.setStrikeOut(f.Style().Contains(fsStrikeOut));
    return font;
}

void KtRotarySwitchPanel::setLabelFont(const QFont& value) {
    // Our fonts have whole points; a size in pixels counts at 96 pixels per inch.
    const int points =
        value.pointSize() > 0 ? value.pointSize() : int(std::lround(value.pixelSize() * 72.0 / 96));
    if (points < 1 || points > 1000) {
        qWarning("KtRotarySwitchPanel::labelFont: a font of %d points is refused (1 to 1000)",
                 points);
        return;
    }
    TFont font;
    font.Assign(d->panel->Labels().Font());
    const TFont old = [&] {
        TFont f;
        f.Assign(font);
        return f;
    }();
    const int oldPoints = d->fontPoints;
    font.SetName(value.family().toStdString());
    TFontStyles style;
    if (value.bold())
        style.Include(fsBold);
    if (value.italic())
        style.Include(fsItalic);
    if (value.underline())
        style.Include(fsUnderline);
    if (value.strikeOut())
        style.Include(fsStrikeOut);
    font.SetStyle(style);
    font.SetSize(d->Scaled(points));
    d->fontPoints = points;
    if (!d->Guarded("KtRotarySwitchPanel::labelFont", [&] { d->panel->Labels().SetFont(&font); })) {
        d->fontPoints = oldPoints;
        d->Guarded("KtRotarySwitchPanel::labelFont", [&] { d->panel->Labels().SetFont(&old); });
    }
}

bool KtRotarySwitchPanel::allowArrowKeys() const {
    return d->panel->Switches().AllowArrowKeys();
}

void KtRotarySwitchPanel::setAllowArrowKeys(bool value) {
    d->Guarded("KtRotarySwitchPanel::allowArrowKeys",
               [&] { d->panel->Switches().SetAllowArrowKeys(value); });
}

QSize KtRotarySwitchPanel::sizeHint() const {
    d->Shown(); // the size comes of the arrangement of real switches
    return d->logical;
}

int KtRotarySwitchPanel::focusedSwitch() const {
    const TWinControl* focus = d->form->Host() ? d->form->Host()->Focus() : nullptr;
    for (int i = 0; i < d->panel->SwitchCount(); ++i)
        if (d->panel->Switch(i) == focus)
            return i;
    return -1;
}

int KtRotarySwitchPanel::switchPosition(int index) const {
    if (index < 0 || index >= d->panel->SwitchCount())
        return 0;
    return d->panel->Switch(index)->Position();
}

void KtRotarySwitchPanel::setSwitchPosition(int index, int position) {
    if (index < 0 || index >= d->panel->SwitchCount()) {
        qWarning("KtRotarySwitchPanel::setSwitchPosition: no switch %d in a panel of %d", index,
                 d->panel->SwitchCount());
        return;
    }
    d->Guarded("KtRotarySwitchPanel::setSwitchPosition",
               [&] { d->panel->Switch(index)->SetPosition(position); });
}

QRect KtRotarySwitchPanel::switchRect(int index) const {
    if (index < 0 || index >= d->panel->SwitchCount())
        return {};
    const TktRotarySwitch* sw = d->panel->Switch(index);
    const double r = devicePixelRatioF();
    const int x0 = int(std::floor(sw->Left() / r)), y0 = int(std::floor(sw->Top() / r));
    const int x1 = int(std::ceil((sw->Left() + sw->Width()) / r));
    const int y1 = int(std::ceil((sw->Top() + sw->Height()) / r));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool KtRotarySwitchPanel::event(QEvent* event) {
    if (event->type() == QEvent::Show)
        d->Shown();
    if ((event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) &&
        qt::PixelsPerInchOf(*this) != d->ppi)
        d->Rescale();
    return QWidget::event(event);
}

void KtRotarySwitchPanel::paintEvent(QPaintEvent* event) {
    if (qt::PixelsPerInchOf(*this) != d->ppi)
        d->Rescale();
    if (qt::Surface* s = d->Shown())
        s->Paint(event);
    else
        QPainter(this).fillRect(event->rect(), palette().window());
}

void KtRotarySwitchPanel::mousePressEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MousePress(event);
}

void KtRotarySwitchPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MouseRelease(event);
}

void KtRotarySwitchPanel::mouseMoveEvent(QMouseEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->MouseMove(event);
}

void KtRotarySwitchPanel::leaveEvent(QEvent*) {
    if (qt::Surface* s = d->Shown())
        s->Leave();
}

void KtRotarySwitchPanel::keyPressEvent(QKeyEvent* event) {
    qt::Surface* s = d->Shown();
    if (!s || !s->Key(event, true, allowArrowKeys()))
        QWidget::keyPressEvent(event);
}

void KtRotarySwitchPanel::keyReleaseEvent(QKeyEvent* event) {
    qt::Surface* s = d->Shown();
    if (!s || !s->Key(event, false, allowArrowKeys()))
        QWidget::keyReleaseEvent(event);
}

void KtRotarySwitchPanel::focusInEvent(QFocusEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->Focus(true);
    // Shift+Tab comes in at the last switch.
    if (event->reason() == Qt::BacktabFocusReason && d->panel->SwitchCount() > 0) {
        d->panel->Switch(d->panel->SwitchCount() - 1)->SetFocus();
        d->Flush();
    } else if (focusedSwitch() < 0 && d->panel->SwitchCount() > 0) {
        d->panel->Switch(0)->SetFocus();
        d->Flush();
    }
    QWidget::focusInEvent(event);
}

void KtRotarySwitchPanel::focusOutEvent(QFocusEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->Focus(false);
    QWidget::focusOutEvent(event);
}

bool KtRotarySwitchPanel::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        const int i = focusedSwitch() + (next ? 1 : -1);
        if (focusedSwitch() >= 0 && i >= 0 && i < d->panel->SwitchCount()) {
            d->panel->Switch(i)->SetFocus();
            d->Flush();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void KtRotarySwitchPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        d->panel->SetEnabled(isEnabled());
        d->Flush();
    }
    QWidget::changeEvent(event);
}
