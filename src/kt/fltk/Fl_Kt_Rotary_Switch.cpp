// Fl_Kt_Rotary_Switch: our TktRotarySwitch on a hidden form of ours, shown by an Fl_Widget.
#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include "kt/fltk/FltkGuest.h"
#include "kt/fltk/FltkValuator.h"
#include "kt/hosted/HostedSwitch.h"

#include <FL/Fl.H>

#include <algorithm>

using namespace kt;

// Joins the hosted switch to the widget. A user's change goes from hosted.OnChange to the
// valuator, and pixels go from the hidden form through the surface to draw(). Code that changes
// the switch flushes the surface afterwards.
struct Fl_Kt_Rotary_Switch::Impl {
    Fl_Kt_Rotary_Switch& q;
    HostedSwitch hosted;
    // Initialised from hosted, so it must stay declared after it.
    TktRotarySwitch* sw = &hosted.Switch();
    std::unique_ptr<fltk::Surface> surface;
    fltk::Valuator valuator;
    bool backgroundSet = false;
    // The start value differs from the colour a new FLTK widget has, so the FollowColor call in
    // the widget's constructor does copy the colour.
    Fl_Color followed = FL_FREE_COLOR; // the widget's colour the switch took last

    // The widget's base is already built here, so its size can be read. A widget of 0 by 24 starts
    // with a switch of 1 by 24.
    explicit Impl(Fl_Kt_Rotary_Switch& widget)
        : q(widget), hosted(fltk::Host(), std::max(1, q.w()), std::max(1, q.h())),
          valuator(widget) {
        hosted.OnChange = [this] { valuator.Changed(); };
        hosted.Open();
        surface = std::make_unique<fltk::Surface>(q, hosted.Form());
        hosted.Form().Show();
        surface->Flush();
    }
    // Frees the surface ahead of the other members, while the valuator and the form it was made on
    // still exist.
    ~Impl() { surface.reset(); }
    // The switch at the widget's size in device pixels.
    void Fit() {
        const HostScale scale = fltk::ScaleOf(q);
        const int w = scale.ToDevice(q.w()), h = scale.ToDevice(q.h());
        // Compares with the size the switch really has, not a remembered one, so a fit that failed
        // is tried again at the next draw or resize. At a scale of 2, a widget of 40 by 30 asks
        // for 80 by 60.
        if (sw->Width() == w && sw->Height() == h)
            return;
        try {
            hosted.Fit(w, h);
        } catch (const std::exception& e) {
            fltk::Host().Warn("Fl_Kt_Rotary_Switch", e);
        }
        surface->Flush();
    }
    void FollowColor() {
        // A colour given through background_color() wins for good: nothing here clears
        // backgroundSet again.
        if (backgroundSet || followed == q.color())
            return;
        followed = q.color();
        uchar r, g, b;
        Fl::get_color(q.color(), r, g, b);
        sw->SetBackgroundColor(RGB(r, g, b));
        surface->Flush();
    }
};

Fl_Kt_Rotary_Switch::Fl_Kt_Rotary_Switch(int X, int Y, int W, int H, const char* L)
    : Fl_Widget(X, Y, W, H, L), d(new Impl(*this)) {
    when(FL_WHEN_CHANGED);
    box(FL_NO_BOX);
    d->FollowColor();
}

Fl_Kt_Rotary_Switch::~Fl_Kt_Rotary_Switch() {
    delete d;
}

kt::TktRotarySwitch* Fl_Kt_Rotary_Switch::control() const {
    return d->sw;
}

int Fl_Kt_Rotary_Switch::value() const {
    return d->sw->Position();
}

// Returns 1 when the position really changed. From 3, writing 5 gives 1 and writing 3 again gives
// 0; a refused position is warned about and the comparison still decides. Quiet lasts to the end
// of the method, so it covers the flush too.
int Fl_Kt_Rotary_Switch::value(int position) {
    const int before = d->sw->Position();
    fltk::Valuator::Quiet quiet(d->valuator); // as a valuator's value(): no callback
    try {
        d->sw->SetPosition(position);
    } catch (const std::exception& e) {
        fltk::Host().Warn("Fl_Kt_Rotary_Switch::value", e);
    }
    d->surface->Flush();
    return d->sw->Position() != before;
}

int Fl_Kt_Rotary_Switch::position_count() const {
    return d->sw->PositionCount();
}

Fl_Kt_Rotary_Switch::Mode Fl_Kt_Rotary_Switch::switch_mode() const {
    return d->sw->SwitchMode() == smDecimal ? DECIMAL : HEXADECIMAL;
}

void Fl_Kt_Rotary_Switch::switch_mode(Mode mode) {
    // An int cast to Mode can hold another value; without this check the choice below would take
    // it as hexadecimal.
    if (mode != DECIMAL && mode != HEXADECIMAL) {
        Fl::warning("Fl_Kt_Rotary_Switch::switch_mode: %d is no switch mode", int(mode));
        return;
    }
    fltk::Valuator::Quiet quiet(d->valuator);
    try {
        d->sw->SetSwitchMode(mode == DECIMAL ? smDecimal : smHexadecimal);
    } catch (const std::exception& e) {
        fltk::Host().Warn("Fl_Kt_Rotary_Switch::switch_mode", e);
    }
    d->surface->Flush();
}

bool Fl_Kt_Rotary_Switch::allow_arrow_keys() const {
    return d->sw->AllowArrowKeys();
}

void Fl_Kt_Rotary_Switch::allow_arrow_keys(bool allow) {
    d->sw->SetAllowArrowKeys(allow);
}

Fl_Color Fl_Kt_Rotary_Switch::background_color() const {
    // ColorToRGB resolves a system colour before its parts are read. The answer is an RGB colour,
    // so a palette index given to the setter need not come back as that index.
    const TColor c = ColorToRGB(d->sw->BackgroundColor());
    return fl_rgb_color(GetRValue(c), GetGValue(c), GetBValue(c));
}

void Fl_Kt_Rotary_Switch::background_color(Fl_Color color) {
    d->backgroundSet = true;
    uchar r, g, b;
    Fl::get_color(color, r, g, b);
    d->sw->SetBackgroundColor(RGB(r, g, b));
    d->surface->Flush();
}

void Fl_Kt_Rotary_Switch::resize(int X, int Y, int W, int H) {
    // The base stores the new size first, because Fit reads it from the widget.
    Fl_Widget::resize(X, Y, W, H);
    d->Fit();
}

void Fl_Kt_Rotary_Switch::draw() {
    d->Fit(); // another screen scale than before: drawn anew at the device size
    if (d->sw->Enabled() != bool(active_r())) {
        d->sw->SetEnabled(active_r());
        d->surface->Flush();
    }
    d->FollowColor();
    d->surface->Draw();
}

int Fl_Kt_Rotary_Switch::handle(int event) {
    // active_r() also depends on the parents, so the state is compared at each event and each
    // draw. Here it must be settled before the surface hands the event to the switch.
    if (d->sw->Enabled() != bool(active_r())) {
        d->sw->SetEnabled(active_r());
        d->surface->Flush();
    }
    const int taken = d->surface->Handle(event, d->sw->AllowArrowKeys());
    // Comes after Handle, so a change made by the release itself has already reached the valuator.
    if (event == FL_RELEASE || event == FL_KEYUP)
        d->valuator.Released();
    return taken ? taken : Fl_Widget::handle(event);
}
