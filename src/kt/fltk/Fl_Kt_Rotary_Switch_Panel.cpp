// Fl_Kt_Rotary_Switch_Panel: our TktRotarySwitchPanel on a hidden form of ours, shown by an
// Fl_Widget at the size the panel arranges itself to.
#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include "kt/controls/WindowHost.h"
#include "kt/fltk/FltkGuest.h"
#include "kt/fltk/FltkValuator.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"

#include <FL/Fl.H>

#include <cmath>

using namespace kt;

struct Fl_Kt_Rotary_Switch_Panel::Impl : TObject {
    Fl_Kt_Rotary_Switch_Panel& q;
    std::unique_ptr<TForm> form;
    TktRotarySwitchPanel* panel = nullptr; // owned by the form
    std::unique_ptr<fltk::Surface> surface;
    fltk::Valuator valuator;
    // The sizes in FLTK's pixels; the panel has them at the screen's scale.
    int innerMargin = 0, outerMargin = 0, spacing = 0, switchWidth = 0, switchHeight = 0;
    int fontPoints = 0;
    float scale = 1;

    explicit Impl(Fl_Kt_Rotary_Switch_Panel& widget) : q(widget), valuator(widget) {
        fltk::Guest();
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
        form->HandleNeeded();
        surface = std::make_unique<fltk::Surface>(q, *form);
        surface->OnResized = [this](int, int) { FitWidget(); };
        Guarded("Fl_Kt_Rotary_Switch_Panel", [] {});
    }
    // The form shows, and paints, when the widget first draws or takes an event: the writes
    // before then arrange the switches without painting them each time.
    void Shown() {
        if (form->Visible())
            return;
        try {
            form->Show();
        } catch (const std::exception& e) {
            fltk::Warn("Fl_Kt_Rotary_Switch_Panel", e);
        }
        surface->Flush();
    }
    ~Impl() override {
        surface.reset();
        form.reset();
    }
    void Changed(TObject*) { valuator.Changed(); }
    int Focused() const {
        const TWinControl* focus = form->Host() ? form->Host()->Focus() : nullptr;
        for (int i = 0; i < panel->SwitchCount(); ++i)
            if (panel->Switch(i) == focus)
                return i;
        return -1;
    }
    void FocusSwitch(int i) {
        if (i < 0 || i >= panel->SwitchCount())
            return;
        try {
            panel->Switch(i)->SetFocus();
        } catch (const std::exception& e) {
            fltk::Warn("Fl_Kt_Rotary_Switch_Panel", e);
        }
        surface->Flush();
    }
    int Scaled(int v) const { return int(std::lround(v * double(scale))); }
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
    void FitForm() {
        const int w = std::max(1, panel->Width()), h = std::max(1, panel->Height());
        if (form->ClientWidth() != w || form->ClientHeight() != h)
            form->SetClientSize(w, h);
        FitWidget();
    }
    // The widget, in FLTK's pixels, at the panel's size.
    void FitWidget() {
        const int w = int(std::ceil(std::max(1, panel->Width()) / scale));
        const int h = int(std::ceil(std::max(1, panel->Height()) / scale));
        if (w != q.w() || h != q.h()) {
            q.Fl_Widget::resize(q.x(), q.y(), w, h);
            q.redraw();
        }
    }
    void Rescale() {
        const float now = fltk::ScaleOf(q);
        if (now == scale)
            return;
        scale = now;
        Guarded("Fl_Kt_Rotary_Switch_Panel", [&] { ApplySizes(); });
    }
    // A write our panel refuses is reported and answers 0; FLTK widgets do not throw.
    template <class F> int Guarded(const char* what, F&& write) {
        fltk::Valuator::Quiet quiet(valuator);
        int ok = 1;
        try {
            write();
            FitForm();
        } catch (const std::exception& e) {
            fltk::Warn(what, e);
            ok = 0;
        }
        FitWidget();
        surface->Flush();
        return ok;
    }
    int WriteSize(const char* what, int& field, int value) {
        if (field == value)
            return 1;
        const int old = field;
        field = value;
        if (!Guarded(what, [&] { ApplySizes(); })) {
            field = old;
            Guarded(what, [&] { ApplySizes(); });
            return 0;
        }
        return 1;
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
    return d->panel;
}

const char* Fl_Kt_Rotary_Switch_Panel::setting() const {
    return d->panel->Setting().c_str();
}

int Fl_Kt_Rotary_Switch_Panel::setting(const char* value) {
    if (!value) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::setting: no setting is refused");
        return 0;
    }
    const std::string text = value;
    // A digit that a switch refuses would leave the switches before it turned: ask a switch of
    // the same mode first, for the same message.
    if (text.size() == size_t(d->panel->NumSwitches())) {
        auto probe = TktRotarySwitch::CreateWithoutPainter();
        probe->SetSwitchMode(d->panel->Switches().SwitchMode());
        for (char c : text) {
            const bool digit = std::isxdigit(static_cast<unsigned char>(c));
            try {
                probe->SetPosition(digit ? TktRotarySwitchPanel::HexDigitValue(c) : -1);
            } catch (const std::exception& e) {
                fltk::Warn("Fl_Kt_Rotary_Switch_Panel::setting", e);
                return 0;
            }
        }
    }
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::setting", [&] { d->panel->SetSetting(text); });
}

int Fl_Kt_Rotary_Switch_Panel::num_switches() const {
    return d->panel->NumSwitches();
}

int Fl_Kt_Rotary_Switch_Panel::num_switches(int count) {
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::num_switches",
                      [&] { d->panel->SetNumSwitches(count); });
}

Fl_Kt_Rotary_Switch::Mode Fl_Kt_Rotary_Switch_Panel::switch_mode() const {
    return d->panel->Switches().SwitchMode() == smDecimal ? Fl_Kt_Rotary_Switch::DECIMAL
                                                          : Fl_Kt_Rotary_Switch::HEXADECIMAL;
}

int Fl_Kt_Rotary_Switch_Panel::switch_mode(Fl_Kt_Rotary_Switch::Mode mode) {
    if (mode != Fl_Kt_Rotary_Switch::DECIMAL && mode != Fl_Kt_Rotary_Switch::HEXADECIMAL) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::switch_mode: %d is no switch mode", int(mode));
        return 0;
    }
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::switch_mode", [&] {
        d->panel->Switches().SetSwitchMode(mode == Fl_Kt_Rotary_Switch::DECIMAL ? smDecimal
                                                                                : smHexadecimal);
    });
}

const char* Fl_Kt_Rotary_Switch_Panel::caption() const {
    return d->panel->Labels().SwitchLabel().c_str();
}

int Fl_Kt_Rotary_Switch_Panel::caption(const char* text) {
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::caption",
                      [&] { d->panel->Labels().SetSwitchLabel(text ? text : ""); });
}

Fl_Kt_Rotary_Switch_Panel::Label_Position Fl_Kt_Rotary_Switch_Panel::label_position() const {
    return Label_Position(d->panel->Labels().LabelPosition());
}

int Fl_Kt_Rotary_Switch_Panel::label_position(Label_Position p) {
    if (p < LEFT_TOP || p > RIGHT_BOTTOM) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::label_position: %d is no label position", int(p));
        return 0;
    }
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::label_position", [&] {
        d->panel->Labels().SetLabelPosition(TktRotarySwitchPanelLabelPosition(p));
    });
}

Fl_Kt_Rotary_Switch_Panel::Numbers_Position Fl_Kt_Rotary_Switch_Panel::numbers_position() const {
    return Numbers_Position(d->panel->Labels().NumbersPosition());
}

int Fl_Kt_Rotary_Switch_Panel::numbers_position(Numbers_Position p) {
    if (p != TOP && p != BOTTOM) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::numbers_position: %d is no numbers position",
                    int(p));
        return 0;
    }
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::numbers_position", [&] {
        d->panel->Labels().SetNumbersPosition(TktRotarySwitchPanelNumbersPosition(p));
    });
}

bool Fl_Kt_Rotary_Switch_Panel::label_visible() const {
    return d->panel->Labels().LabelVisible();
}

int Fl_Kt_Rotary_Switch_Panel::label_visible(bool v) {
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::label_visible",
                      [&] { d->panel->Labels().SetLabelVisible(v); });
}

bool Fl_Kt_Rotary_Switch_Panel::numbers_visible() const {
    return d->panel->Labels().NumbersVisible();
}

int Fl_Kt_Rotary_Switch_Panel::numbers_visible(bool v) {
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::numbers_visible",
                      [&] { d->panel->Labels().SetNumbersVisible(v); });
}

Fl_Kt_Rotary_Switch_Panel::Border_Style Fl_Kt_Rotary_Switch_Panel::border_style() const {
    return Border_Style(d->panel->PanelParams().BorderStyle());
}

int Fl_Kt_Rotary_Switch_Panel::border_style(Border_Style s) {
    if (s < LOWERED || s > SINGLE) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::border_style: %d is no border style", int(s));
        return 0;
    }
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::border_style",
                      [&] { d->panel->PanelParams().SetBorderStyle(TktBorderStyle(s)); });
}

int Fl_Kt_Rotary_Switch_Panel::switch_width() const {
    return d->switchWidth;
}
int Fl_Kt_Rotary_Switch_Panel::switch_width(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::switch_width", d->switchWidth, v);
}
int Fl_Kt_Rotary_Switch_Panel::switch_height() const {
    return d->switchHeight;
}
int Fl_Kt_Rotary_Switch_Panel::switch_height(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::switch_height", d->switchHeight, v);
}
int Fl_Kt_Rotary_Switch_Panel::inner_margin() const {
    return d->innerMargin;
}
int Fl_Kt_Rotary_Switch_Panel::inner_margin(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::inner_margin", d->innerMargin, v);
}
int Fl_Kt_Rotary_Switch_Panel::outer_margin() const {
    return d->outerMargin;
}
int Fl_Kt_Rotary_Switch_Panel::outer_margin(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::outer_margin", d->outerMargin, v);
}
int Fl_Kt_Rotary_Switch_Panel::spacing() const {
    return d->spacing;
}
int Fl_Kt_Rotary_Switch_Panel::spacing(int v) {
    return d->WriteSize("Fl_Kt_Rotary_Switch_Panel::spacing", d->spacing, v);
}

bool Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys() const {
    return d->panel->Switches().AllowArrowKeys();
}

int Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys(bool v) {
    return d->Guarded("Fl_Kt_Rotary_Switch_Panel::allow_arrow_keys",
                      [&] { d->panel->Switches().SetAllowArrowKeys(v); });
}

int Fl_Kt_Rotary_Switch_Panel::focused_switch() const {
    return Fl::focus() == this ? d->Focused() : -1;
}

int Fl_Kt_Rotary_Switch_Panel::switch_position(int index) const {
    if (index < 0 || index >= d->panel->SwitchCount())
        return 0;
    return d->panel->Switch(index)->Position();
}

int Fl_Kt_Rotary_Switch_Panel::switch_position(int index, int position) {
    if (index < 0 || index >= d->panel->SwitchCount()) {
        Fl::warning("Fl_Kt_Rotary_Switch_Panel::switch_position: no switch %d in a panel of %d",
                    index, d->panel->SwitchCount());
        return 0;
    }
    int ok = 0;
    try {
        d->panel->Switch(index)->SetPosition(position); // as a click: called back
        ok = 1;
    } catch (const std::exception& e) {
        fltk::Warn("Fl_Kt_Rotary_Switch_Panel::switch_position", e);
    }
    d->surface->Flush();
    return ok;
}

int Fl_Kt_Rotary_Switch_Panel::switch_rect(int index, int& X, int& Y, int& W, int& H) const {
    if (index < 0 || index >= d->panel->SwitchCount())
        return 0;
    const TktRotarySwitch* sw = d->panel->Switch(index);
    const float s = d->scale;
    X = x() + int(std::floor(sw->Left() / s));
    Y = y() + int(std::floor(sw->Top() / s));
    W = int(std::ceil((sw->Left() + sw->Width()) / s)) - (X - x());
    H = int(std::ceil((sw->Top() + sw->Height()) / s)) - (Y - y());
    return 1;
}

void Fl_Kt_Rotary_Switch_Panel::resize(int X, int Y, int, int) {
    // At its own size: a group's resizing moves it, no more.
    Fl_Widget::resize(X, Y, w(), h());
}

void Fl_Kt_Rotary_Switch_Panel::draw() {
    d->Shown();
    d->Rescale();
    if (d->panel->Enabled() != bool(active_r())) {
        d->panel->SetEnabled(active_r());
        d->surface->Flush();
    }
    d->surface->Draw();
}

int Fl_Kt_Rotary_Switch_Panel::handle(int event) {
    d->Shown();
    const int count = d->panel->SwitchCount();
    switch (event) {
    case FL_FOCUS: {
        if (count == 0 || !active_r())
            return 0;
        // Tab comes in at the first switch, Shift+Tab at the last; otherwise where it was.
        const bool tab = Fl::event_key() == FL_Tab;
        const bool back = tab && (Fl::event_state() & FL_SHIFT);
        d->surface->Focus(true);
        d->FocusSwitch(back ? count - 1 : tab || d->Focused() < 0 ? 0 : d->Focused());
        redraw();
        return 1;
    }
    case FL_KEYBOARD:
        if (Fl::event_key() == FL_Tab && !(Fl::event_state() & (FL_CTRL | FL_ALT))) {
            const int next = d->Focused() + ((Fl::event_state() & FL_SHIFT) ? -1 : 1);
            if (d->Focused() < 0 || next < 0 || next >= count)
                return 0; // on to FLTK's navigation
            d->FocusSwitch(next);
            return 1;
        }
        break;
    default:
        break;
    }
    const int taken = d->surface->Handle(event, allow_arrow_keys());
    if (event == FL_RELEASE || event == FL_KEYUP)
        d->valuator.Released();
    return taken ? taken : Fl_Widget::handle(event);
}
