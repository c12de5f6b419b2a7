// Fl_Kt_Rotary_Switch_Panel: our TktRotarySwitchPanel on a hidden form of ours, shown by an
// Fl_Widget at the size the panel arranges itself to.
#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include "kt/fltk/FltkGuest.h"
#include "kt/fltk/FltkValuator.h"
#include "kt/hosted/HostedPanel.h"

#include <FL/Fl.H>

#include <optional>

using namespace kt;

// Joins the hosted panel to the widget. The setters hand their change to the base's write methods,
// BeforeWrite and AfterWrite bracket it, and the widget then takes the size the panel arranged
// itself to. Changes the panel reports go through Changed to the valuator, which stays silent
// while `quiet` is held.
struct Fl_Kt_Rotary_Switch_Panel::Impl : HostedPanel {
    Fl_Kt_Rotary_Switch_Panel& q;
    std::unique_ptr<fltk::Surface> surface;
    fltk::Valuator valuator;
    // A write's steps are the program's own: no callback.
    std::optional<fltk::Valuator::Quiet> quiet;
    // Depth of nested writes; `quiet` is held while it is above 0.
    int writes = 0;

    explicit Impl(Fl_Kt_Rotary_Switch_Panel& widget)
        : HostedPanel(fltk::Host(), "Fl_Kt_Rotary_Switch_Panel"), q(widget), valuator(widget) {
        // The form gets its handle here although it is not shown yet, so that the surface can be
        // built on it.
        Form().HandleNeeded();
        surface = std::make_unique<fltk::Surface>(q, Form());
        surface->OnResized = [this](int, int) { FitWidget(); };
        // An empty write, made for its hooks: the widget leaves the constructor at the panel's own
        // size instead of the W and H it was given. It must come last, because AfterWrite uses the
        // surface and BeforeWrite the valuator.
        Write("Fl_Kt_Rotary_Switch_Panel", [] {});
    }
    // Frees the surface first, while the valuator and the base's form still exist.
    ~Impl() override { surface.reset(); }
    // The form shows, and paints, when the widget first draws or takes an event: the writes
    // before then arrange the switches without painting them each time.
    void Shown() {
        if (Form().Visible())
            return;
        Show();
        surface->Flush();
    }
    void Changed(const std::string&) override { valuator.Changed(); }
    void Focus(int i) {
        FocusSwitch(i);
        surface->Flush();
    }
    // The widget, in FLTK's pixels, at the panel's size.
    void FitWidget() {
        // Calls the base's resize by name because the widget's own override ignores width and
        // height, so a new size would be lost there. Nothing happens when the size already fits,
        // which also ends the round when the surface's OnResized leads back here.
        const int w = LogicalWidth(), h = LogicalHeight();
        if (w != q.w() || h != q.h()) {
            q.Fl_Widget::resize(q.x(), q.y(), w, h);
            q.redraw();
        }
    }
    void Rescale() { HostedPanel::Rescale(fltk::ScaleOf(q)); }
    // The outermost write silences the valuator. With one write inside another the depth goes 1,
    // 2, 1, 0: `quiet` is made at the first step and dropped at the last, so the end of the inner
    // write does not let callbacks through early.
    void BeforeWrite() override {
        if (writes++ == 0)
            quiet.emplace(valuator);
    }
    void AfterWrite() override {
        // Fitting and flushing come before `quiet` is dropped, so a change they bring about causes
        // no callback either.
        FitWidget();
        surface->Flush();
        if (--writes == 0)
            quiet.reset();
    }
};

Fl_Kt_Rotary_Switch_Panel::Fl_Kt_Rotary_Switch_Panel(int X, int Y, int W, int H, const char* L)
    : Fl_Widget(X, Y, W, H, L), d(new Impl(*this)) {
    when(FL_WHEN_CHANGED);
    box(FL_NO_BOX);
}

Fl_Kt_Rotary_Switch_Panel::~Fl_Kt_Rotary_Switch_Panel() {
    delete d;
}

kt::TktRotarySwitchPanel* Fl_Kt_Rotary_Switch_Panel::control() const {
    return &d->Panel();
}

const char* Fl_Kt_Rotary_Switch_Panel::setting() const {
    return d->Panel().Setting().c_str();
}

int Fl_Kt_Rotary_Switch_Panel::setting(const char* value) {
    // Null is refused here, while caption() takes null as an empty text.
    if (!value) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::setting: no setting is refused");
        return 0;
    }
    return d->WriteSetting("Fl_Kt_Rotary_Switch_Panel::setting", value);
}

int Fl_Kt_Rotary_Switch_Panel::num_switches() const {
    return d->Panel().NumSwitches();
}

int Fl_Kt_Rotary_Switch_Panel::num_switches(int count) {
    return d->Write("Fl_Kt_Rotary_Switch_Panel::num_switches",
                    [&] { d->Panel().SetNumSwitches(count); });
}

Fl_Kt_Rotary_Switch::Mode Fl_Kt_Rotary_Switch_Panel::switch_mode() const {
    return d->Panel().Switches().SwitchMode() == smDecimal ? Fl_Kt_Rotary_Switch::DECIMAL
                                                           : Fl_Kt_Rotary_Switch::HEXADECIMAL;
}

int Fl_Kt_Rotary_Switch_Panel::switch_mode(Fl_Kt_Rotary_Switch::Mode mode) {
    if (mode != Fl_Kt_Rotary_Switch::DECIMAL && mode != Fl_Kt_Rotary_Switch::HEXADECIMAL) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::switch_mode: %d is no switch mode", int(mode));
        return 0;
    }
    return d->Write("Fl_Kt_Rotary_Switch_Panel::switch_mode", [&] {
        d->Panel().Switches().SetSwitchMode(mode == Fl_Kt_Rotary_Switch::DECIMAL ? smDecimal
                                                                                 : smHexadecimal);
    });
}

const char* Fl_Kt_Rotary_Switch_Panel::caption() const {
    return d->Panel().Labels().SwitchLabel().c_str();
}

int Fl_Kt_Rotary_Switch_Panel::caption(const char* text) {
    return d->Write("Fl_Kt_Rotary_Switch_Panel::caption",
                    [&] { d->Panel().Labels().SetSwitchLabel(text ? text : ""); });
}

Fl_Kt_Rotary_Switch_Panel::Label_Position Fl_Kt_Rotary_Switch_Panel::label_position() const {
    // A plain cast, here and in the setter: the values of Label_Position must stay equal to those
    // of TktRotarySwitchPanelLabelPosition. The numbers position and the border style below rest
    // on the same agreement between their enums.
    return Label_Position(d->Panel().Labels().LabelPosition());
}

int Fl_Kt_Rotary_Switch_Panel::label_position(Label_Position p) {
    // The range test holds as long as LEFT_TOP is the lowest value and RIGHT_BOTTOM the highest; a
    // position added outside them would be refused.
    if (p < LEFT_TOP || p > RIGHT_BOTTOM) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::label_position: %d is no label position", int(p));
        return 0;
    }
    return d->Write("Fl_Kt_Rotary_Switch_Panel::label_position", [&] {
        d->Panel().Labels().SetLabelPosition(TktRotarySwitchPanelLabelPosition(p));
    });
}

Fl_Kt_Rotary_Switch_Panel::Numbers_Position Fl_Kt_Rotary_Switch_Panel::numbers_position() const {
    return Numbers_Position(d->Panel().Labels().NumbersPosition());
}

int Fl_Kt_Rotary_Switch_Panel::numbers_position(Numbers_Position p) {
    if (p != TOP && p != BOTTOM) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::numbers_position: %d is no numbers position",
                    int(p));
        return 0;
    }
    return d->Write("Fl_Kt_Rotary_Switch_Panel::numbers_position", [&] {
        d->Panel().Labels().SetNumbersPosition(TktRotarySwitchPanelNumbersPosition(p));
    });
}

bool Fl_Kt_Rotary_Switch_Panel::label_visible() const {
    return d->Panel().Labels().LabelVisible();
}

int Fl_Kt_Rotary_Switch_Panel::label_visible(bool v) {
    return d->Write("Fl_Kt_Rotary_Switch_Panel::label_visible",
                    [&] { d->Panel().Labels().SetLabelVisible(v); });
}

bool Fl_Kt_Rotary_Switch_Panel::numbers_visible() const {
    return d->Panel().Labels().NumbersVisible();
}

int Fl_Kt_Rotary_Switch_Panel::numbers_visible(bool v) {
    return d->Write("Fl_Kt_Rotary_Switch_Panel::numbers_visible",
                    [&] { d->Panel().Labels().SetNumbersVisible(v); });
}

Fl_Kt_Rotary_Switch_Panel::Border_Style Fl_Kt_Rotary_Switch_Panel::border_style() const {
    return Border_Style(d->Panel().PanelParams().BorderStyle());
}

int Fl_Kt_Rotary_Switch_Panel::border_style(Border_Style s) {
    // Relies on LOWERED being the lowest value and SINGLE the highest, as the cast below passes
    // the number on unchanged.
    if (s < LOWERED || s > SINGLE) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::border_style: %d is no border style", int(s));
        return 0;
    }
    return d->Write("Fl_Kt_Rotary_Switch_Panel::border_style",
                    [&] { d->Panel().PanelParams().SetBorderStyle(TktBorderStyle(s)); });
}

// This size and the four after it are read and written in FLTK's logical pixels through
// HostedPanel, which is told the screen scale by Rescale. A caller therefore does not multiply by
// the scale itself.
int Fl_Kt_Rotary_Switch_Panel::switch_width() const {
    return d->Logical(HostedPanel::Size::SwitchWidth);
}
int Fl_Kt_Rotary_Switch_Panel::switch_width(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::switch_width", HostedPanel::Size::SwitchWidth,
                        v);
}
int Fl_Kt_Rotary_Switch_Panel::switch_height() const {
    return d->Logical(HostedPanel::Size::SwitchHeight);
}
int Fl_Kt_Rotary_Switch_Panel::switch_height(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::switch_height", HostedPanel::Size::SwitchHeight,
                        v);
}
int Fl_Kt_Rotary_Switch_Panel::inner_margin() const {
    return d->Logical(HostedPanel::Size::InnerMargin);
}
int Fl_Kt_Rotary_Switch_Panel::inner_margin(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::inner_margin", HostedPanel::Size::InnerMargin,
                        v);
}
int Fl_Kt_Rotary_Switch_Panel::outer_margin() const {
    return d->Logical(HostedPanel::Size::OuterMargin);
}
int Fl_Kt_Rotary_Switch_Panel::outer_margin(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::outer_margin", HostedPanel::Size::OuterMargin,
                        v);
}
int Fl_Kt_Rotary_Switch_Panel::spacing() const {
    return d->Logical(HostedPanel::Size::Spacing);
}
int Fl_Kt_Rotary_Switch_Panel::spacing(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::spacing", HostedPanel::Size::Spacing, v);
}

bool Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys() const {
    return d->Panel().Switches().AllowArrowKeys();
}

int Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys(bool v) {
    return d->Write("Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys",
                    [&] { d->Panel().Switches().SetAllowArrowKeys(v); });
}

int Fl_Kt_Rotary_Switch_Panel::focused_switch() const {
    // The panel keeps its own focused index when FLTK's focus moves elsewhere, so that a later
    // return can resume there. Both must be asked, or a panel without the keyboard would still
    // name a switch.
    return Fl::focus() == this ? d->Focused() : -1;
}

int Fl_Kt_Rotary_Switch_Panel::switch_position(int index) const {
    // An index outside the panel gives 0, which reads the same as a switch standing at 0.
    if (index < 0 || index >= d->Panel().SwitchCount())
        return 0;
    return d->Panel().Switch(index)->Position();
}

int Fl_Kt_Rotary_Switch_Panel::switch_position(int index, int position) {
    if (index < 0 || index >= d->Panel().SwitchCount()) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::switch_position: no switch %d in a panel of %d",
                    index, d->Panel().SwitchCount());
        return 0;
    }
    // Does not go through Write, so `quiet` is not set and the callback can run. The result tells
    // whether the position was accepted, not whether it differs from before: setting a switch at 4
    // to 4 again still gives 1 unless it throws.
    int ok = 0;
    try {
        d->Panel().Switch(index)->SetPosition(position); // as a click: called back
        ok = 1;
    } catch (const std::exception& e) {
        fltk::Host().Warn("Fl_Kt_Rotary_Switch_Panel::switch_position", e);
    }
    d->surface->Flush();
    return ok;
}

int Fl_Kt_Rotary_Switch_Panel::switch_rect(int index, int& X, int& Y, int& W, int& H) const {
    const std::optional<PlatformRect> r = d->SwitchRect(index);
    // Without a rectangle for this index the four outputs stay untouched, so the caller must test
    // the result before using them.
    if (!r)
        return 0;
    // The rectangle is relative to the panel, and the widget's origin is added: a switch at 12 in
    // a widget at x 100 gives 112.
    X = x() + r->X;
    Y = y() + r->Y;
    W = r->W;
    H = r->H;
    return 1;
}

void Fl_Kt_Rotary_Switch_Panel::resize(int X, int Y, int, int) {
    // At its own size: a group's resizing moves it, no more.
    Fl_Widget::resize(X, Y, w(), h());
}

void Fl_Kt_Rotary_Switch_Panel::draw() {
    // Shown first, because the surface has no painted form to draw before that; then the scale and
    // the enabled state are brought up to date, so that Draw shows the panel as it is now.
    d->Shown();
    d->Rescale();
    if (d->Panel().Enabled() != bool(active_r())) {
        d->Panel().SetEnabled(active_r());
        d->surface->Flush();
    }
    d->surface->Draw();
}

int Fl_Kt_Rotary_Switch_Panel::handle(int event) {
    // An event can arrive before the first draw, and the form has to be visible before a switch in
    // it takes focus or input.
    d->Shown();
    const int count = d->Panel().SwitchCount();
    switch (event) {
    case FL_FOCUS: {
        // Answering 0 refuses the focus, so FLTK does not leave the keyboard on an empty or
        // inactive panel.
        if (count == 0 || !active_r())
            return 0;
        // Tab comes in at the first switch, Shift+Tab at the last; otherwise where it was.
        const bool tab = Fl::event_key() == FL_Tab;
        // Shift counts only together with Tab; a focus that comes with a Shift+click is no step
        // backwards.
        const bool back = tab && (Fl::event_state() & FL_SHIFT);
        // This case returns before the surface's Handle below, so the surface is told of the focus
        // here, ahead of the switch.
        d->surface->Focus(true);
        // With four switches, Shift+Tab gives 3 and Tab gives 0. Any other way in gives the
        // remembered index, say 2, or 0 when none is remembered.
        d->Focus(back ? count - 1 : tab || d->Focused() < 0 ? 0 : d->Focused());
        redraw();
        return 1;
    }
    case FL_KEYBOARD:
        // Tab with Ctrl or Alt is not a step between switches and goes on to the surface like
        // other keys.
        if (Fl::event_key() == FL_Tab && !(Fl::event_state() & (FL_CTRL | FL_ALT))) {
            const int next = d->Focused() + ((Fl::event_state() & FL_SHIFT) ? -1 : 1);
            // From switch 3 of four, Tab gives 4 and leaves the panel; from switch 0, Shift+Tab
            // gives -1 and leaves it too. Having no focused switch is tested separately, since -1
            // plus 1 would pass as switch 0.
            if (d->Focused() < 0 || next < 0 || next >= count)
                return 0; // on to FLTK's navigation
            d->Focus(next);
            return 1;
        }
        break;
    default:
        break;
    }
    const int taken = d->surface->Handle(event, allow_arrow_keys());
    // Told after the surface has handled the event, so that a change made by the release is
    // already known to the valuator.
    if (event == FL_RELEASE || event == FL_KEYUP)
        d->valuator.Released();
    return taken ? taken : Fl_Widget::handle(event);
}
