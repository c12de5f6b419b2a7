/*
 * Wraps a hosted panel of switches in a Qt widget whose size follows the panel's content. Setters
 * check what the Qt side can check and hand the change to one of HostedPanel's write methods; the
 * overridden hooks then fit the widget, flush the surface and report changed digits. The window
 * and the real switches come with the first show, paint, input event or size hint, so properties
 * written earlier just configure them. Painting and input pass through the surface, while Tab
 * moves among the switches before it leaves the widget.
 */
#include "kt/qt/KtRotarySwitchPanel.h"

#include "kt/hosted/HostedPanel.h"
#include "kt/qt/KtAccessible.h"
#include "kt/qt/QtGuest.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace kt;

// The Qt end of HostedPanel: the base holds the form and the panel and calls back through Changed
// and AfterWrite, and this part adds the surface and the widget's size.
struct KtRotarySwitchPanel::Impl : HostedPanel {
    KtRotarySwitchPanel& q;
    std::unique_ptr<qt::Surface> surface;
    // The size last given to the widget, in device-independent pixels. It also answers sizeHint().
    QSize logical;

    explicit Impl(KtRotarySwitchPanel& widget)
        : HostedPanel(qt::Host(), "KtRotarySwitchPanel"), q(widget) {
        qt::InstallAccessibleFactory();
    }
    // The surface refers to the base's form, so it goes first.
    ~Impl() override { surface.reset(); }
    // The panel's window, its switches and their pictures come when the widget first shows:
    // the properties written before then configure the switches once.
    // Null when our side cannot make the window (one warning).
    qt::Surface* Shown() {
        if (!surface) {
            if (!Open())
                return nullptr;
            surface = std::make_unique<qt::Surface>(q, Form());
            // Connected before the form shows, so that a resize during showing already reaches the
            // widget.
            surface->OnResized = [this](int, int) { FitWidget(); };
            Form().Show();
            // The write changes no property; it is made for what follows a write, fitting the
            // widget to the switches that now exist.
            Write("KtRotarySwitchPanel", [] {});
        }
        return surface.get();
    }
    void Flush() {
        if (surface)
            surface->Flush();
    }
    void Changed(const std::string& before) override {
        const std::string& now = Panel().Setting();
        // Compares the settings digit by digit: from "0A3" to "0B3" just switch 1 is reported,
        // with position 11. The double bound matters when the number of switches changed, as the
        // two texts then differ in length. The signal follows once for the whole setting.
        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            if (now[i] != before[i])
                qt::NotifyValueChanged(&q, int(i), Panel().Switch(int(i))->Position());
        emit q.settingChanged(QString::fromStdString(now));
    }
    void AfterWrite() override {
        FitWidget();
        Flush();
    }
    // The widget, in device-independent pixels, at the panel's size.
    void FitWidget() {
        const QSize size(LogicalWidth(), LogicalHeight());
        // Skips needless layout work when nothing changed. The new size is stored before
        // setFixedSize, so a call that comes back here during it finds nothing left to do.
        if (size != logical) {
            logical = size;
            q.setFixedSize(size);
            q.updateGeometry();
        }
    }
    // The base's name is spelled out because this method hides the one it calls.
    void Rescale() { HostedPanel::Rescale(qt::ScaleOf(q)); }
};

KtRotarySwitchPanel::KtRotarySwitchPanel(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Impl>(*this)) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The scale comes before the first write, so that sizes are worked out for the widget's own
    // pixel ratio.
    d->Rescale();
    d->Write("KtRotarySwitchPanel", [] {});
}

KtRotarySwitchPanel::~KtRotarySwitchPanel() = default;

TktRotarySwitchPanel* KtRotarySwitchPanel::control() const {
    return &d->Panel();
}

QString KtRotarySwitchPanel::setting() const {
    return QString::fromStdString(d->Panel().Setting());
}

void KtRotarySwitchPanel::setSetting(const QString& value) {
    d->WriteSetting("KtRotarySwitchPanel::setting", value.toStdString());
}

int KtRotarySwitchPanel::numSwitches() const {
    return d->Panel().NumSwitches();
}

void KtRotarySwitchPanel::setNumSwitches(int value) {
    // Our panel ignores a count below 1 without a word; a Qt program hears of it.
    if (value < 1) {
        qWarning("KtRotarySwitchPanel::numSwitches: %d is refused (1 to %d)", value,
                 TktRotarySwitchPanel::kMaxSwitches);
        return;
    }
    d->Write("KtRotarySwitchPanel::numSwitches", [&] { d->Panel().SetNumSwitches(value); });
}

KtRotarySwitchPanel::SwitchMode KtRotarySwitchPanel::switchMode() const {
    return d->Panel().Switches().SwitchMode() == smDecimal ? Decimal : Hexadecimal;
}

void KtRotarySwitchPanel::setSwitchMode(SwitchMode value) {
    // Qt's property system or a cast can deliver any integer; one that is no mode is refused
    // before it could pass for hexadecimal.
    if (value != Decimal && value != Hexadecimal) {
        qWarning("KtRotarySwitchPanel::switchMode: %d is no switch mode", int(value));
        return;
    }
    d->Write("KtRotarySwitchPanel::switchMode", [&] {
        d->Panel().Switches().SetSwitchMode(value == Decimal ? smDecimal : smHexadecimal);
    });
}

// Read back through Logical, in the device-independent pixels that the setter takes.
QSize KtRotarySwitchPanel::switchSize() const {
    return {d->Logical(HostedPanel::Size::SwitchWidth),
            d->Logical(HostedPanel::Size::SwitchHeight)};
}

void KtRotarySwitchPanel::setSwitchSize(const QSize& value) {
    constexpr int largest = TktRotarySwitchPanel::kMaxSwitchSize;
    // Both sides are checked before either is written, so 40 x 0 is refused as a whole and the
    // width stays as it was.
    if (value.width() < 1 || value.height() < 1 || value.width() > largest ||
        value.height() > largest) {
        qWarning("KtRotarySwitchPanel::switchSize: %d x %d is no switch size (1 to %d)",
                 value.width(), value.height(), largest);
        return;
    }
    // Width and height go in one write, not as two changes with an intermediate size between them.
    d->WriteSizes("KtRotarySwitchPanel::switchSize",
                  {{HostedPanel::Size::SwitchWidth, value.width()},
                   {HostedPanel::Size::SwitchHeight, value.height()}});
}

QString KtRotarySwitchPanel::caption() const {
    return QString::fromStdString(d->Panel().Labels().SwitchLabel());
}

void KtRotarySwitchPanel::setCaption(const QString& value) {
    d->Write("KtRotarySwitchPanel::caption",
             [&] { d->Panel().Labels().SetSwitchLabel(value.toStdString()); });
}

KtRotarySwitchPanel::LabelPosition KtRotarySwitchPanel::labelPosition() const {
    // Converted by number, here and in the setter, so the widget's enumerators must keep the same
    // values as the panel's own. The same holds for the numbers position and the border style.
    return LabelPosition(d->Panel().Labels().LabelPosition());
}

void KtRotarySwitchPanel::setLabelPosition(LabelPosition value) {
    // The range test relies on LeftTop being the lowest enumerator and RightBottom the highest.
    if (value < LeftTop || value > RightBottom) {
        qWarning("KtRotarySwitchPanel::labelPosition: %d is no label position", int(value));
        return;
    }
    d->Write("KtRotarySwitchPanel::labelPosition", [&] {
        d->Panel().Labels().SetLabelPosition(TktRotarySwitchPanelLabelPosition(value));
    });
}

KtRotarySwitchPanel::NumbersPosition KtRotarySwitchPanel::numbersPosition() const {
    return NumbersPosition(d->Panel().Labels().NumbersPosition());
}

void KtRotarySwitchPanel::setNumbersPosition(NumbersPosition value) {
    if (value != Top && value != Bottom) {
        qWarning("KtRotarySwitchPanel::numbersPosition: %d is no numbers position", int(value));
        return;
    }
    d->Write("KtRotarySwitchPanel::numbersPosition", [&] {
        d->Panel().Labels().SetNumbersPosition(TktRotarySwitchPanelNumbersPosition(value));
    });
}

bool KtRotarySwitchPanel::labelVisible() const {
    return d->Panel().Labels().LabelVisible();
}

void KtRotarySwitchPanel::setLabelVisible(bool value) {
    d->Write("KtRotarySwitchPanel::labelVisible",
             [&] { d->Panel().Labels().SetLabelVisible(value); });
}

bool KtRotarySwitchPanel::numbersVisible() const {
    return d->Panel().Labels().NumbersVisible();
}

void KtRotarySwitchPanel::setNumbersVisible(bool value) {
    d->Write("KtRotarySwitchPanel::numbersVisible",
             [&] { d->Panel().Labels().SetNumbersVisible(value); });
}

KtRotarySwitchPanel::BorderStyle KtRotarySwitchPanel::borderStyle() const {
    return BorderStyle(d->Panel().PanelParams().BorderStyle());
}

void KtRotarySwitchPanel::setBorderStyle(BorderStyle value) {
    // As with the label position, the first and last enumerators bound the range; a style added
    // outside them would be refused.
    if (value < Lowered || value > Single) {
        qWarning("KtRotarySwitchPanel::borderStyle: %d is no border style", int(value));
        return;
    }
    d->Write("KtRotarySwitchPanel::borderStyle",
             [&] { d->Panel().PanelParams().SetBorderStyle(TktBorderStyle(value)); });
}

int KtRotarySwitchPanel::innerMargin() const {
    return d->Logical(HostedPanel::Size::InnerMargin);
}

void KtRotarySwitchPanel::setInnerMargin(int value) {
    d->WriteSize("KtRotarySwitchPanel::innerMargin", HostedPanel::Size::InnerMargin, value);
}

int KtRotarySwitchPanel::outerMargin() const {
    return d->Logical(HostedPanel::Size::OuterMargin);
}

void KtRotarySwitchPanel::setOuterMargin(int value) {
    d->WriteSize("KtRotarySwitchPanel::outerMargin", HostedPanel::Size::OuterMargin, value);
}

int KtRotarySwitchPanel::spacing() const {
    return d->Logical(HostedPanel::Size::Spacing);
}

void KtRotarySwitchPanel::setSpacing(int value) {
    d->WriteSize("KtRotarySwitchPanel::spacing", HostedPanel::Size::Spacing, value);
}

QFont KtRotarySwitchPanel::labelFont() const {
    const TFont& f = d->Panel().Labels().Font();
    QFont font(QString::fromStdString(f.Name()));
    // QFont does not accept a point size below 1, so a smaller result is raised to 1.
    font.setPointSize(std::max(1, d->Logical(HostedPanel::Size::FontPoints)));
    font.setBold(f.Style().Contains(fsBold));
    font.setItalic(f.Style().Contains(fsItalic));
    font.setUnderline(f.Style().Contains(fsUnderline));
    font.setStrikeOut(f.Style().Contains(fsStrikeOut));
    return font;
}

// A QFont sized in pixels reports -1 as its point size, which selects the conversion: 16 pixels
// give 16 * 72 / 96 = 12 points, and 13 give 9.75, rounded to 10.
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
    // Starts from the present font, so attributes not set below keep their values.
    font.Assign(d->Panel().Labels().Font());
    font.SetName(value.family().toStdString());
    // Starts empty, so a style missing from the given font is switched off and not carried over.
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
    font.SetSize(points);
    d->WriteFont("KtRotarySwitchPanel::labelFont", font);
}

bool KtRotarySwitchPanel::allowArrowKeys() const {
    return d->Panel().Switches().AllowArrowKeys();
}

void KtRotarySwitchPanel::setAllowArrowKeys(bool value) {
    d->Write("KtRotarySwitchPanel::allowArrowKeys",
             [&] { d->Panel().Switches().SetAllowArrowKeys(value); });
}

// Asking for the size can create the window, even in this const method, because layouts ask before
// the widget shows. If the window cannot be made, the last known size is returned.
QSize KtRotarySwitchPanel::sizeHint() const {
    d->Shown(); // the size comes of the arrangement of real switches
    return d->logical;
}

// Negative when no switch has the focus.
int KtRotarySwitchPanel::focusedSwitch() const {
    return d->Focused();
}

// Tests against the switches that exist, not numSwitches(): before the window is made a panel may
// be set to four switches and still answer 0 for each index.
int KtRotarySwitchPanel::switchPosition(int index) const {
    if (index < 0 || index >= d->Panel().SwitchCount())
        return 0;
    return d->Panel().Switch(index)->Position();
}

void KtRotarySwitchPanel::setSwitchPosition(int index, int position) {
    // An index is also refused before the switches are made, as SwitchCount() counts real ones.
    if (index < 0 || index >= d->Panel().SwitchCount()) {
        qWarning("KtRotarySwitchPanel::setSwitchPosition: no switch %d in a panel of %d", index,
                 d->Panel().SwitchCount());
        return;
    }
    d->Write("KtRotarySwitchPanel::setSwitchPosition",
             [&] { d->Panel().Switch(index)->SetPosition(position); });
}

// An empty rectangle stands for a switch that is not there. It contains no point, so a search by
// position passes over it.
QRect KtRotarySwitchPanel::switchRect(int index) const {
    const std::optional<PlatformRect> r = d->SwitchRect(index);
    return r ? QRect(r->X, r->Y, r->W, r->H) : QRect();
}

bool KtRotarySwitchPanel::event(QEvent* event) {
    // The window comes first, so that the rescaling below already works on real switches.
    if (event->type() == QEvent::Show)
        d->Shown();
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        d->Rescale();
    return QWidget::event(event);
}

void KtRotarySwitchPanel::paintEvent(QPaintEvent* event) {
    // Repeated at each paint because a hidden widget painted by grab() has had no event about its
    // screen's ratio.
    d->Rescale();
    QPoint offset;
    // Under a shared painter the device stays null, since drawing then belongs to that painter and
    // not to the backing store.
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&offset);
    if (qt::Surface* s = d->Shown()) {
        // PaintInto reports whether it drew; if not, Paint does the work at the widget's present
        // ratio. With no window at all, the plain fill below is still needed, because Qt does not
        // clear an opaque widget.
        if (!s->PaintInto(device, offset, event->region()))
            s->Paint(event, devicePixelRatioF());
    } else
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
    // A key that the panel does not take, or that comes without a window, goes to QWidget and so
    // on to the parent.
    if (!s || !s->Key(event, true, allowArrowKeys()))
        QWidget::keyPressEvent(event);
}

void KtRotarySwitchPanel::keyReleaseEvent(QKeyEvent* event) {
    qt::Surface* s = d->Shown();
    if (!s || !s->Key(event, false, allowArrowKeys()))
        QWidget::keyReleaseEvent(event);
}

void KtRotarySwitchPanel::focusInEvent(QFocusEvent* event) {
    // The surface learns of the focus first; which switch gets it is settled afterwards.
    if (qt::Surface* s = d->Shown())
        s->Focus(true);
    // Shift+Tab comes in at the last switch.
    if (event->reason() == Qt::BacktabFocusReason && d->Panel().SwitchCount() > 0) {
        // In a panel of four this is index 3, so that going backwards visits the switches from
        // last to first.
        d->FocusSwitch(d->Panel().SwitchCount() - 1);
        d->Flush();
    } else if (d->Focused() < 0 && d->Panel().SwitchCount() > 0) {
        d->FocusSwitch(0);
        d->Flush();
    }
    QWidget::focusInEvent(event);
}

void KtRotarySwitchPanel::focusOutEvent(QFocusEvent* event) {
    if (qt::Surface* s = d->Shown())
        s->Focus(false);
    QWidget::focusOutEvent(event);
}

// Qt calls this for Tab and Shift+Tab. With three switches and the focus on 1, Tab moves to 2 and
// returns true, which keeps the focus in the panel; the next Tab would need index 3, so QWidget
// moves on to the next widget.
bool KtRotarySwitchPanel::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        const int i = d->Focused() + (next ? 1 : -1);
        // The first test is needed because with no focused switch, at -1, Tab would give index 0
        // and pass the range test.
        if (d->Focused() >= 0 && i >= 0 && i < d->Panel().SwitchCount()) {
            d->FocusSwitch(i);
            d->Flush();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void KtRotarySwitchPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Uses the effective state, so disabling a parent widget disables the panel too.
        d->Panel().SetEnabled(isEnabled());
        d->Flush();
    }
    QWidget::changeEvent(event);
}
