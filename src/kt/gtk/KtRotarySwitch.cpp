// KtRotarySwitch: our TktRotarySwitch on a hidden form of ours, shown by a GtkWidget.
#include "kt/gtk/kt-rotary-switch.h"

#include "kt/gtk/GtkAccessible.h"
#include "kt/gtk/GtkGuest.h"
#include "kt/hosted/HostedSwitch.h"

#include <cmath>

using namespace kt;

namespace {

// Used both to build the hosted switch and as the widget's natural size in application pixels.
constexpr int kDefaultWidth = 30;
constexpr int kDefaultHeight = 50;

// GObject reserves id 0, so the properties count from 1 and the first slot of g_props stays null.
enum {
    PROP_0,
    PROP_POSITION,
    PROP_SWITCH_MODE,
    PROP_ALLOW_ARROW_KEYS,
    PROP_BACKGROUND_COLOR,
    N_PROPS
};
GParamSpec* g_props[N_PROPS];
guint g_changed;

// The C++ half of the widget, owning the hosted switch and the surface that shows it. `q` is
// borrowed, since the widget owns this object, and `sw` points into `hosted`, which therefore has
// to be declared before it.
struct Impl {
    KtRotarySwitch* q;
    HostedSwitch hosted{gtk::Host(), kDefaultWidth, kDefaultHeight};
    TktRotarySwitch* sw = &hosted.Switch();
    std::unique_ptr<gtk::Surface> surface;

    explicit Impl(KtRotarySwitch* widget) : q(widget) {
        // The accessible value is updated first, so that handlers of the notification and of the
        // signal find it current.
        hosted.OnChange = [this] {
            gtk::UpdateSwitchValue(GTK_ACCESSIBLE(q), sw->Position(), sw->PositionCount());
            g_object_notify_by_pspec(G_OBJECT(q), g_props[PROP_POSITION]);
            g_signal_emit(q, g_changed, 0);
        };
        // Opened before the surface is made, because a Surface needs a form that already has its
        // window.
        hosted.Open();
        surface = std::make_unique<gtk::Surface>(GTK_WIDGET(q), hosted.Form());
        // Asked again for each key, so a change of the setting takes effect at once.
        surface->Arrows = [this] { return sw->AllowArrowKeys(); };
        hosted.Form().Show();
        surface->Flush();
    }
    // The surface refers to the hosted form and must go before it.
    ~Impl() { surface.reset(); }
    // The switch at the widget's size in device pixels.
    void Fit(int width, int height) {
        const HostScale scale = gtk::ScaleOf(GTK_WIDGET(q));
        // At scale 2 a widget of 30 by 50 gets a switch of 60 by 100 device pixels.
        const int w = scale.ToDevice(width), h = scale.ToDevice(height);
        // Each snapshot comes through here as well, so an unchanged size has to return before any
        // work is done.
        if (sw->Width() == w && sw->Height() == h)
            return;
        // An exception must not travel through GTK's C code, so a refused size ends as a warning.
        try {
            hosted.Fit(w, h);
        } catch (const std::exception& e) {
            gtk::Host().Warn("KtRotarySwitch", e);
        }
        surface->Flush();
    }
};

} // namespace

// GObject allocates this as zeroed C memory, so the C++ state sits behind `d`: init makes it,
// finalize deletes it. It is null when the Impl could not be made, and code using it has to check.
struct _KtRotarySwitch {
    GtkWidget parent_instance;
    Impl* d;
};

// Needs the complete struct above for its size, and expects the init and class_init functions
// under these names.
G_DEFINE_FINAL_TYPE(KtRotarySwitch, kt_rotary_switch, GTK_TYPE_WIDGET)

static void kt_rotary_switch_init(KtRotarySwitch* self) {
    gtk_widget_set_focusable(GTK_WIDGET(self), TRUE);
    gtk_widget_set_focus_on_click(GTK_WIDGET(self), FALSE); // as our switch: a click steps it
    // Creation cannot report failure to the caller, so the widget is still made: without its Impl
    // it draws nothing, and the getters answer with defaults.
    try {
        self->d = new Impl(self);
    } catch (const std::exception& e) {
        gtk::Host().Warn("KtRotarySwitch", e);
        self->d = nullptr;
    }
    // OnChange reports changes only, so the starting value and range are published here.
    if (self->d)
        gtk::UpdateSwitchValue(GTK_ACCESSIBLE(self), self->d->sw->Position(),
                               self->d->sw->PositionCount());
}

// Chaining up comes last, because the Impl's destructor still works with the widget's controllers.
// Deleting a null `d` does nothing.
static void kt_rotary_switch_finalize(GObject* object) {
    delete KT_ROTARY_SWITCH(object)->d;
    G_OBJECT_CLASS(kt_rotary_switch_parent_class)->finalize(object);
}

// Reads go through the public getters, so a property and its C function give the same answer, with
// or without an Impl.
static void kt_rotary_switch_get_property(GObject* object, guint id, GValue* value,
                                          GParamSpec* pspec) {
    KtRotarySwitch* self = KT_ROTARY_SWITCH(object);
    switch (id) {
    case PROP_POSITION:
        g_value_set_int(value, kt_rotary_switch_get_position(self));
        break;
    case PROP_SWITCH_MODE:
        g_value_set_enum(value, kt_rotary_switch_get_switch_mode(self));
        break;
    case PROP_ALLOW_ARROW_KEYS:
        g_value_set_boolean(value, kt_rotary_switch_get_allow_arrow_keys(self));
        break;
    case PROP_BACKGROUND_COLOR: {
        GdkRGBA c;
        kt_rotary_switch_get_background_color(self, &c);
        // The colour is copied into the value, so the local one may go.
        g_value_set_boxed(value, &c);
        break;
    }
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    }
}

// The public setters do the checking and the notifying, which makes a property write and a C call
// behave alike.
static void kt_rotary_switch_set_property(GObject* object, guint id, const GValue* value,
                                          GParamSpec* pspec) {
    KtRotarySwitch* self = KT_ROTARY_SWITCH(object);
    switch (id) {
    case PROP_POSITION:
        kt_rotary_switch_set_position(self, g_value_get_int(value));
        break;
    case PROP_SWITCH_MODE:
        kt_rotary_switch_set_switch_mode(self, KtSwitchMode(g_value_get_enum(value)));
        break;
    case PROP_ALLOW_ARROW_KEYS:
        kt_rotary_switch_set_allow_arrow_keys(self, g_value_get_boolean(value));
        break;
    case PROP_BACKGROUND_COLOR:
        kt_rotary_switch_set_background_color(
            self, static_cast<const GdkRGBA*>(g_value_get_boxed(value)));
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    }
}

// The minimum of 1 lets a container shrink the switch far below its natural size; -1 says that it
// has no baseline.
static void kt_rotary_switch_measure(GtkWidget*, GtkOrientation orientation, int, int* minimum,
                                     int* natural, int* minimum_baseline, int* natural_baseline) {
    *minimum = 1;
    *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? kDefaultWidth : kDefaultHeight;
    *minimum_baseline = *natural_baseline = -1;
}

static void kt_rotary_switch_size_allocate(GtkWidget* widget, int width, int height, int) {
    if (Impl* d = KT_ROTARY_SWITCH(widget)->d)
        d->Fit(width, height);
}

static void kt_rotary_switch_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    Impl* d = KT_ROTARY_SWITCH(widget)->d;
    if (!d)
        return;
    // Another scale than at the last allocation: drawn anew at the device size.
    d->Fit(gtk_widget_get_width(widget), gtk_widget_get_height(widget));
    d->surface->Snapshot(snapshot);
}

// Sensitivity, including that inherited from a parent, arrives as a state flag. Hover and focus
// come this way too, so only a real difference is passed to the switch.
static void kt_rotary_switch_state_flags_changed(GtkWidget* widget, GtkStateFlags previous) {
    Impl* d = KT_ROTARY_SWITCH(widget)->d;
    if (d && d->sw->Enabled() != bool(gtk_widget_is_sensitive(widget))) {
        d->sw->SetEnabled(gtk_widget_is_sensitive(widget));
        d->surface->Flush();
    }
    GTK_WIDGET_CLASS(kt_rotary_switch_parent_class)->state_flags_changed(widget, previous);
}

static void kt_rotary_switch_class_init(KtRotarySwitchClass* klass) {
    GObjectClass* object = G_OBJECT_CLASS(klass);
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    object->finalize = kt_rotary_switch_finalize;
    object->get_property = kt_rotary_switch_get_property;
    object->set_property = kt_rotary_switch_set_property;
    widget->measure = kt_rotary_switch_measure;
    widget->size_allocate = kt_rotary_switch_size_allocate;
    widget->snapshot = kt_rotary_switch_snapshot;
    widget->state_flags_changed = kt_rotary_switch_state_flags_changed;

    // With explicit notification GObject emits nothing by itself on a write; the setters do so,
    // and stay silent when the value was already set. Static strings means that the literals are
    // not copied.
    const auto flags =
        GParamFlags(G_PARAM_READWRITE | G_PARAM_EXPLICIT_NOTIFY | G_PARAM_STATIC_STRINGS);
    // The range is the same in both modes, so 12 passes GObject's check in decimal mode as well
    // and is left to SetPosition.
    g_props[PROP_POSITION] = g_param_spec_int(
        "position", "Position", "The digit the switch points at, from 0", 0, 15, 0, flags);
    g_props[PROP_SWITCH_MODE] =
        g_param_spec_enum("switch-mode", "Switch mode", "Ten or sixteen positions",
                          KT_TYPE_SWITCH_MODE, KT_SWITCH_MODE_DECIMAL, flags);
    g_props[PROP_ALLOW_ARROW_KEYS] =
        g_param_spec_boolean("allow-arrow-keys", "Allow arrow keys",
                             "The up and down arrows step the focused switch", TRUE, flags);
    g_props[PROP_BACKGROUND_COLOR] = g_param_spec_boxed("background-color", "Background color",
                                                        "Behind the switch", GDK_TYPE_RGBA, flags);
    g_object_class_install_properties(object, N_PROPS, g_props);

    // The signal carries no arguments: a handler reads the new position from the widget.
    g_changed = g_signal_new("changed", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                             nullptr, nullptr, G_TYPE_NONE, 0);
    gtk_widget_class_set_css_name(widget, "ktrotaryswitch");
    gtk_widget_class_set_accessible_role(widget, gtk::kSwitchRole);
}

GtkWidget* kt_rotary_switch_new(void) {
    return GTK_WIDGET(g_object_new(KT_TYPE_ROTARY_SWITCH, nullptr));
}

int kt_rotary_switch_get_position(KtRotarySwitch* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH(self), 0);
    return self->d ? self->d->sw->Position() : 0;
}

void kt_rotary_switch_set_position(KtRotarySwitch* self, int position) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH(self));
    if (!self->d)
        return;
    try {
        self->d->sw->SetPosition(position); // notifies through Changed when it turns
    } catch (const std::exception& e) {
        gtk::Host().Warn("KtRotarySwitch:position", e);
    }
    self->d->surface->Flush();
}

// Ten is the count of the decimal mode, which the mode getter also reports when there is no
// switch.
int kt_rotary_switch_get_position_count(KtRotarySwitch* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH(self), 10);
    return self->d ? self->d->sw->PositionCount() : 10;
}

KtSwitchMode kt_rotary_switch_get_switch_mode(KtRotarySwitch* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH(self), KT_SWITCH_MODE_DECIMAL);
    return self->d && self->d->sw->SwitchMode() == smHexadecimal ? KT_SWITCH_MODE_HEXADECIMAL
                                                                 : KT_SWITCH_MODE_DECIMAL;
}

void kt_rotary_switch_set_switch_mode(KtRotarySwitch* self, KtSwitchMode mode) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH(self));
    // A C caller can pass any integer as the enumeration, and this path has no property check
    // before it.
    if (mode != KT_SWITCH_MODE_DECIMAL && mode != KT_SWITCH_MODE_HEXADECIMAL) {
        g_warning("KtRotarySwitch:switch-mode: %d is no switch mode", int(mode));
        return;
    }
    if (!self->d || kt_rotary_switch_get_switch_mode(self) == mode)
        return;
    try {
        self->d->sw->SetSwitchMode(mode == KT_SWITCH_MODE_DECIMAL ? smDecimal : smHexadecimal);
    } catch (const std::exception& e) {
        gtk::Host().Warn("KtRotarySwitch:switch-mode", e);
    }
    // The range changes with the mode even when the position stays and OnChange does not run: its
    // maximum goes from 9 to 15.
    gtk::UpdateSwitchValue(GTK_ACCESSIBLE(self), self->d->sw->Position(),
                           self->d->sw->PositionCount());
    self->d->surface->Flush();
    g_object_notify_by_pspec(G_OBJECT(self), g_props[PROP_SWITCH_MODE]);
}

gboolean kt_rotary_switch_get_allow_arrow_keys(KtRotarySwitch* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH(self), FALSE);
    return self->d && self->d->sw->AllowArrowKeys();
}

void kt_rotary_switch_set_allow_arrow_keys(KtRotarySwitch* self, gboolean allow) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH(self));
    // A gboolean is an int and any nonzero value means true, so it is converted before the
    // comparison.
    if (!self->d || bool(allow) == self->d->sw->AllowArrowKeys())
        return;
    self->d->sw->SetAllowArrowKeys(allow);
    g_object_notify_by_pspec(G_OBJECT(self), g_props[PROP_ALLOW_ARROW_KEYS]);
}

void kt_rotary_switch_get_background_color(KtRotarySwitch* self, GdkRGBA* color) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH(self) && color);
    const TColor c = self->d ? ColorToRGB(self->d->sw->BackgroundColor()) : TColor(0);
    *color = {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, 1.0f};
}

void kt_rotary_switch_set_background_color(KtRotarySwitch* self, const GdkRGBA* color) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH(self));
    if (!color) {
        g_warning("KtRotarySwitch:background-color: no colour is refused");
        return;
    }
    if (!self->d)
        return;
    // Clamped first, so the result fits a byte: 0.5 becomes 127.5 and rounds to 128, while 1.7
    // becomes 255. The alpha channel is ignored.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const TColor c = RGB(byte(color->red), byte(color->green), byte(color->blue));
    // Compared after rounding to bytes, so a colour that differs by less than a step causes
    // neither a redraw nor a notification.
    if (ColorToRGB(self->d->sw->BackgroundColor()) == c)
        return;
    self->d->sw->SetBackgroundColor(c);
    self->d->surface->Flush();
    g_object_notify_by_pspec(G_OBJECT(self), g_props[PROP_BACKGROUND_COLOR]);
}
