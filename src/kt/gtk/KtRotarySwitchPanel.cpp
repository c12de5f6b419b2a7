// KtRotarySwitchPanel: our TktRotarySwitchPanel on a hidden form of ours, shown by a GtkWidget.
#include "kt/gtk/kt-rotary-switch.h"

#include "kt/gtk/GtkAccessible.h"
#include "kt/gtk/GtkGuest.h"
#include "kt/hosted/HostedPanel.h"

#include <array>
#include <string>
#include <vector>

using namespace kt;

namespace {

// The ids index g_props and also the Values that Read fills. A new property needs its branch in
// Set and Get, its spec in class_init and its slot in Read; without that slot, a write would not
// notify it.
enum {
    PROP_0,
    PROP_SETTING,
    PROP_NUM_SWITCHES,
    PROP_SWITCH_MODE,
    PROP_CAPTION,
    PROP_LABEL_POSITION,
    PROP_NUMBERS_POSITION,
    PROP_LABEL_VISIBLE,
    PROP_NUMBERS_VISIBLE,
    PROP_BORDER_STYLE,
    PROP_SWITCH_WIDTH,
    PROP_SWITCH_HEIGHT,
    PROP_INNER_MARGIN,
    PROP_OUTER_MARGIN,
    PROP_SPACING,
    PROP_ALLOW_ARROW_KEYS,
    N_PROPS
};
GParamSpec* g_props[N_PROPS];
guint g_changed;

// The logical size that each size property is.
HostedPanel::Size SizeOf(guint prop) {
    switch (prop) {
    case PROP_SWITCH_WIDTH:
        return HostedPanel::Size::SwitchWidth;
    case PROP_SWITCH_HEIGHT:
        return HostedPanel::Size::SwitchHeight;
    case PROP_INNER_MARGIN:
        return HostedPanel::Size::InnerMargin;
    case PROP_OUTER_MARGIN:
        return HostedPanel::Size::OuterMargin;
    // Only the five size properties are passed in, so this branch is the spacing.
    default:
        return HostedPanel::Size::Spacing;
    }
}

// The widget's C++ half, which is itself the HostedPanel and overrides its hooks. The panel can be
// read and configured from construction on, while the surface stays null until Shown succeeds, so
// code that needs switches or pixels calls Shown first.
struct Impl : HostedPanel {
    KtRotarySwitchPanel* q;
    std::unique_ptr<gtk::Surface> surface;
    // The size last given to GTK, in application pixels: measure answers with it, and FitWidget
    // compares against it.
    int logicalW = 0, logicalH = 0;
    int pendingFocus = 0; // the switch that focus coming in takes

    explicit Impl(KtRotarySwitchPanel* widget)
        : HostedPanel(gtk::Host(), "KtRotarySwitchPanel"), q(widget) {
        // Takes the size before there is a window, so that measure has an answer even if the
        // window cannot be made.
        FitWidget();
    }
    // Released here because the surface refers to the form of the base class, which is destroyed
    // after this.
    ~Impl() override { surface.reset(); }
    // The panel's window, its switches and their pictures come when the widget is first
    // measured or drawn: the properties written before then configure the switches once.
    // Null when our side cannot make the window (one warning).
    gtk::Surface* Shown() {
        // After a failed Open the surface stays null, so the next call asks Open again. Callers
        // have to cope with a null result.
        if (!surface) {
            if (!Open())
                return nullptr;
            surface = std::make_unique<gtk::Surface>(GTK_WIDGET(q), Form());
            // The callbacks are in place before the form is shown and rescaled, so a resize on the
            // way already reaches FitWidget.
            surface->OnResized = [this](int, int) { FitWidget(); };
            surface->Arrows = [this] { return Panel().Switches().AllowArrowKeys(); };
            surface->OnFocusIn = [this] { Focus(pendingFocus); };
            // The surface is set by now, so a call of Shown from within these steps returns at
            // once instead of opening twice.
            Show();
            Rescale();
            // A write that changes nothing itself, made for the steps around it: the widget is
            // fitted to the opened panel, the surface flushed and the accessible texts published.
            Write("KtRotarySwitchPanel", [] {});
        }
        return surface.get();
    }
    // Properties may be written before the first Shown, when there is no surface to flush yet.
    void Flush() {
        if (surface)
            surface->Flush();
    }
    // The argument is not used, as the readers ask the panel itself. During a write the freeze
    // holds the notification back and merges it with the one from AfterWrite, whereas the signal
    // goes out at once.
    void Changed(const std::string&) override {
        Accessible();
        g_object_notify_by_pspec(G_OBJECT(q), g_props[PROP_SETTING]);
        g_signal_emit(q, g_changed, 0);
    }
    void Accessible() {
        gtk::UpdatePanel(GTK_ACCESSIBLE(q), Panel().Labels().SwitchLabel().c_str(),
                         Panel().Setting().c_str());
    }
    // Also called when focus comes in, with the switch that the focus handler chose beforehand.
    // The flush brings the moved focus to the screen.
    void Focus(int i) {
        FocusSwitch(i);
        Flush();
    }
    // The widget, in application pixels, at the panel's size.
    void FitWidget() {
        // A resize is queued only when the size differs. AfterWrite and the surface's OnResized
        // both come here, the latter possibly while GTK is measuring, and an unconditional request
        // would make one layout pass ask for the next.
        const int w = LogicalWidth(), h = LogicalHeight();
        if (w != logicalW || h != logicalH) {
            logicalW = w;
            logicalH = h;
            gtk_widget_queue_resize(GTK_WIDGET(q));
        }
    }
    // Hides the base's method of the same name and feeds it the widget's present scale.
    void Rescale() { HostedPanel::Rescale(gtk::ScaleOf(GTK_WIDGET(q))); }

    // What a property reads now, to tell which a write changed.
    using Values = std::array<std::string, N_PROPS>;
    // Everything is turned into text so that one array can hold and compare values of all types.
    // Slot 0 belongs to no property and stays empty.
    Values Read() const {
        Values v;
        const auto& labels = Panel().Labels();
        v[PROP_SETTING] = Panel().Setting();
        v[PROP_NUM_SWITCHES] = std::to_string(Panel().NumSwitches());
        v[PROP_SWITCH_MODE] = std::to_string(int(Panel().Switches().SwitchMode()));
        v[PROP_CAPTION] = labels.SwitchLabel();
        v[PROP_LABEL_POSITION] = std::to_string(int(labels.LabelPosition()));
        v[PROP_NUMBERS_POSITION] = std::to_string(int(labels.NumbersPosition()));
        v[PROP_LABEL_VISIBLE] = std::to_string(labels.LabelVisible());
        v[PROP_NUMBERS_VISIBLE] = std::to_string(labels.NumbersVisible());
        v[PROP_BORDER_STYLE] = std::to_string(int(Panel().PanelParams().BorderStyle()));
        // Sizes are compared in logical units, the ones the properties are written in, not in
        // device pixels.
        for (int p : {PROP_SWITCH_WIDTH, PROP_SWITCH_HEIGHT, PROP_INNER_MARGIN, PROP_OUTER_MARGIN,
                      PROP_SPACING})
            v[p] = std::to_string(Logical(SizeOf(p)));
        v[PROP_ALLOW_ARROW_KEYS] = std::to_string(Panel().Switches().AllowArrowKeys());
        return v;
    }
    // Every property that a write changed is notified, once: a turn's notify and ours come
    // after it. GTK widgets do not throw: a refused write is warned.
    std::vector<Values> before; // of each write under way
    // Writes can nest, for instance when a handler of the changed signal writes another property.
    // Each one pushes its own values, and GObject counts the freezes, so every call here needs its
    // AfterWrite.
    void BeforeWrite() override {
        before.push_back(Read());
        g_object_freeze_notify(G_OBJECT(q));
    }
    void AfterWrite() override {
        FitWidget();
        Flush();
        // Taken off the stack before the thaw below, whose handlers may start writes of their own;
        // those then push and pop only their own entries.
        const Values was = std::move(before.back());
        before.pop_back();
        const Values now = Read();
        // One write can change several properties: if num-switches goes from 1 to 3 and the
        // setting from "0" to "000", both are notified. While frozen, GObject queues a property
        // once, so a setting already notified by Changed is not reported twice.
        for (int p = 1; p < N_PROPS; ++p)
            if (was[p] != now[p])
                g_object_notify_by_pspec(G_OBJECT(q), g_props[p]);
        // Handlers run from here, with the widget fitted and the surface flushed. In a nested
        // write the queue waits for the outermost thaw.
        g_object_thaw_notify(G_OBJECT(q));
        Accessible();
    }
    void SetSetting(const char* value) {
        // A string property can be written as null. That is refused here, while an empty string
        // goes on to WriteSetting.
        if (!value) {
            g_warning("KtRotarySwitchPanel:setting: no setting is refused");
            return;
        }
        WriteSetting("KtRotarySwitchPanel:setting", value);
    }
    void Set(guint id, const GValue* value);
    void Get(guint id, GValue* value) const;
};

// Each branch hands over the property's name for the warning, together with the change as a
// function. The lambdas capture by reference, so they must have run by the time the call returns.
void Impl::Set(guint id, const GValue* value) {
    auto& labels = Panel().Labels();
    switch (id) {
    case PROP_SETTING:
        SetSetting(g_value_get_string(value));
        break;
    case PROP_NUM_SWITCHES:
        Write("KtRotarySwitchPanel:num-switches",
              [&] { Panel().SetNumSwitches(g_value_get_int(value)); });
        break;
    case PROP_SWITCH_MODE:
        Write("KtRotarySwitchPanel:switch-mode", [&] {
            // GObject has checked the value against the registered enumeration, so anything but
            // decimal is hexadecimal.
            Panel().Switches().SetSwitchMode(
                g_value_get_enum(value) == KT_SWITCH_MODE_DECIMAL ? smDecimal : smHexadecimal);
        });
        break;
    case PROP_CAPTION: {
        const char* s = g_value_get_string(value);
        // Unlike a null setting, a null caption is accepted and means an empty one.
        Write("KtRotarySwitchPanel:caption", [&] { labels.SetSwitchLabel(s ? s : ""); });
        break;
    }
    case PROP_LABEL_POSITION:
        // Converted by number, not by name, and Get casts back the same way: both enumerations
        // must number their members alike. The same goes for the numbers position and the border
        // style.
        Write("KtRotarySwitchPanel:label-position", [&] {
            labels.SetLabelPosition(TktRotarySwitchPanelLabelPosition(g_value_get_enum(value)));
        });
        break;
    case PROP_NUMBERS_POSITION:
        Write("KtRotarySwitchPanel:numbers-position", [&] {
            labels.SetNumbersPosition(TktRotarySwitchPanelNumbersPosition(g_value_get_enum(value)));
        });
        break;
    case PROP_LABEL_VISIBLE:
        Write("KtRotarySwitchPanel:label-visible",
              [&] { labels.SetLabelVisible(g_value_get_boolean(value)); });
        break;
    case PROP_NUMBERS_VISIBLE:
        Write("KtRotarySwitchPanel:numbers-visible",
              [&] { labels.SetNumbersVisible(g_value_get_boolean(value)); });
        break;
    case PROP_BORDER_STYLE:
        Write("KtRotarySwitchPanel:border-style", [&] {
            Panel().PanelParams().SetBorderStyle(TktBorderStyle(g_value_get_enum(value)));
        });
        break;
    case PROP_SWITCH_WIDTH:
    case PROP_SWITCH_HEIGHT:
    case PROP_INNER_MARGIN:
    case PROP_OUTER_MARGIN:
    case PROP_SPACING:
        // The name comes from the spec, so five properties can share the branch: spacing warns as
        // "KtRotarySwitchPanel:spacing".
        WriteSize(std::string("KtRotarySwitchPanel:") + g_param_spec_get_name(g_props[id]),
                  SizeOf(id), g_value_get_int(value));
        break;
    case PROP_ALLOW_ARROW_KEYS:
        Write("KtRotarySwitchPanel:allow-arrow-keys",
              [&] { Panel().Switches().SetAllowArrowKeys(g_value_get_boolean(value)); });
        break;
    }
}

// Reads the panel without calling Shown, so looking at a property does not open the window, and
// values written before the first measure can be read back.
void Impl::Get(guint id, GValue* value) const {
    const auto& labels = Panel().Labels();
    switch (id) {
    case PROP_SETTING:
        g_value_set_string(value, Panel().Setting().c_str());
        break;
    case PROP_NUM_SWITCHES:
        g_value_set_int(value, Panel().NumSwitches());
        break;
    case PROP_SWITCH_MODE:
        g_value_set_enum(value, Panel().Switches().SwitchMode() == smDecimal
                                    ? KT_SWITCH_MODE_DECIMAL
                                    : KT_SWITCH_MODE_HEXADECIMAL);
        break;
    case PROP_CAPTION:
        g_value_set_string(value, labels.SwitchLabel().c_str());
        break;
    case PROP_LABEL_POSITION:
        g_value_set_enum(value, int(labels.LabelPosition()));
        break;
    case PROP_NUMBERS_POSITION:
        g_value_set_enum(value, int(labels.NumbersPosition()));
        break;
    case PROP_LABEL_VISIBLE:
        g_value_set_boolean(value, labels.LabelVisible());
        break;
    case PROP_NUMBERS_VISIBLE:
        g_value_set_boolean(value, labels.NumbersVisible());
        break;
    case PROP_BORDER_STYLE:
        g_value_set_enum(value, int(Panel().PanelParams().BorderStyle()));
        break;
    case PROP_SWITCH_WIDTH:
    case PROP_SWITCH_HEIGHT:
    case PROP_INNER_MARGIN:
    case PROP_OUTER_MARGIN:
    case PROP_SPACING:
        g_value_set_int(value, Logical(SizeOf(id)));
        break;
    case PROP_ALLOW_ARROW_KEYS:
        g_value_set_boolean(value, Panel().Switches().AllowArrowKeys());
        break;
    }
}

} // namespace

struct _KtRotarySwitchPanel {
    GtkWidget parent_instance;
    Impl* d;
};

G_DEFINE_FINAL_TYPE(KtRotarySwitchPanel, kt_rotary_switch_panel, GTK_TYPE_WIDGET)

static void kt_rotary_switch_panel_scale_changed(GtkWidget* widget, GParamSpec*, gpointer);

static void kt_rotary_switch_panel_init(KtRotarySwitchPanel* self) {
    gtk_widget_set_focusable(GTK_WIDGET(self), TRUE);
    gtk_widget_set_focus_on_click(GTK_WIDGET(self), FALSE);
    // The connection needs no user data, because the handler finds `d` through the widget, and it
    // does nothing while `d` is still null.
    g_signal_connect(self, "notify::scale-factor", G_CALLBACK(kt_rotary_switch_panel_scale_changed),
                     nullptr);
    // If this fails the widget stays usable for GTK: it measures 1 by 1, draws nothing and ignores
    // writes.
    try {
        self->d = new Impl(self);
    } catch (const std::exception& e) {
        gtk::Host().Warn("KtRotarySwitchPanel", e);
        self->d = nullptr;
    }
}

static void kt_rotary_switch_panel_finalize(GObject* object) {
    // Deleted before chaining up, since the surface and its controllers still refer to the widget.
    delete KT_ROTARY_SWITCH_PANEL(object)->d;
    G_OBJECT_CLASS(kt_rotary_switch_panel_parent_class)->finalize(object);
}

static void kt_rotary_switch_panel_set_property(GObject* object, guint id, const GValue* value,
                                                GParamSpec* pspec) {
    // Impl::Set has no default branch, so an unknown id has to be caught before it gets there.
    if (id == PROP_0 || id >= N_PROPS) {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        return;
    }
    if (Impl* d = KT_ROTARY_SWITCH_PANEL(object)->d)
        d->Set(id, value);
}

static void kt_rotary_switch_panel_get_property(GObject* object, guint id, GValue* value,
                                                GParamSpec* pspec) {
    if (id == PROP_0 || id >= N_PROPS) {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        return;
    }
    // Without an Impl the value stays as GObject initialised it, for example 0 or a null string.
    if (Impl* d = KT_ROTARY_SWITCH_PANEL(object)->d)
        d->Get(id, value);
}

// At its own size, fixed: the size the panel arranges itself to.
static void kt_rotary_switch_panel_measure(GtkWidget* widget, GtkOrientation orientation, int,
                                           int* minimum, int* natural, int* minimum_baseline,
                                           int* natural_baseline) {
    Impl* d = KT_ROTARY_SWITCH_PANEL(widget)->d;
    int size = 1;
    if (d) {
        // The result is not needed: if no window can be made, the size kept from the constructor
        // or the last write still answers.
        d->Shown();
        // The scale may have changed since the window was opened, and rescaling can update the
        // logical size, so that size is read only afterwards.
        d->Rescale();
        size = orientation == GTK_ORIENTATION_HORIZONTAL ? d->logicalW : d->logicalH;
    }
    *minimum = *natural = size;
    *minimum_baseline = *natural_baseline = -1;
}

static void kt_rotary_switch_panel_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    // Drawing may be what opens the panel; if that fails, the widget stays empty.
    if (Impl* d = KT_ROTARY_SWITCH_PANEL(widget)->d)
        if (gtk::Surface* s = d->Shown())
            s->Snapshot(snapshot);
}

// Another scale (another monitor, GDK_SCALE): the panel arranged anew at the device size.
static void kt_rotary_switch_panel_scale_changed(GtkWidget* widget, GParamSpec*, gpointer) {
    if (Impl* d = KT_ROTARY_SWITCH_PANEL(widget)->d)
        d->Rescale();
}

// Tab walks through the switches one by one, then on to the next widget.
static gboolean kt_rotary_switch_panel_focus(GtkWidget* widget, GtkDirectionType direction) {
    Impl* d = KT_ROTARY_SWITCH_PANEL(widget)->d;
    // FALSE tells GTK that the focus did not stay here, and it goes on to the next widget.
    if (!d || !gtk_widget_is_sensitive(widget))
        return FALSE;
    // The switches come with the window, so they can be counted only after this.
    d->Shown();
    const int count = d->Panel().SwitchCount();
    if (count == 0)
        return FALSE;
    // Coming from below or from the right counts as backward, and so enters at the last switch.
    const bool back =
        direction == GTK_DIR_TAB_BACKWARD || direction == GTK_DIR_UP || direction == GTK_DIR_LEFT;
    if (!gtk_widget_is_focus(widget)) {
        // Set before the grab, because the focus-in handler reads it. In a panel of three, Tab
        // enters at switch 0 and Shift+Tab at switch 2.
        d->pendingFocus = back ? count - 1 : 0;
        gtk_widget_grab_focus(widget);
        return TRUE;
    }
    // Once inside, only Tab moves between switches; the arrow directions are handed back to GTK.
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
        return FALSE;
    const int next = d->Focused() + (back ? -1 : 1);
    // Stepping past either end lets the focus leave: from switch 2 of three, Tab gives 3 and the
    // answer is FALSE. A negative Focused means that there is no switch to step from.
    if (d->Focused() < 0 || next < 0 || next >= count)
        return FALSE;
    d->Focus(next);
    return TRUE;
}

static void kt_rotary_switch_panel_state_flags_changed(GtkWidget* widget, GtkStateFlags previous) {
    Impl* d = KT_ROTARY_SWITCH_PANEL(widget)->d;
    // The panel takes the state even before it has a window; Flush then does nothing, and the
    // panel is already disabled when it is first shown.
    if (d && d->Panel().Enabled() != bool(gtk_widget_is_sensitive(widget))) {
        d->Panel().SetEnabled(gtk_widget_is_sensitive(widget));
        d->Flush();
    }
    GTK_WIDGET_CLASS(kt_rotary_switch_panel_parent_class)->state_flags_changed(widget, previous);
}

static void kt_rotary_switch_panel_class_init(KtRotarySwitchPanelClass* klass) {
    GObjectClass* object = G_OBJECT_CLASS(klass);
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    object->finalize = kt_rotary_switch_panel_finalize;
    object->get_property = kt_rotary_switch_panel_get_property;
    object->set_property = kt_rotary_switch_panel_set_property;
    widget->measure = kt_rotary_switch_panel_measure;
    widget->snapshot = kt_rotary_switch_panel_snapshot;
    widget->focus = kt_rotary_switch_panel_focus;
    widget->state_flags_changed = kt_rotary_switch_panel_state_flags_changed;

    const auto flags =
        GParamFlags(G_PARAM_READWRITE | G_PARAM_EXPLICIT_NOTIFY | G_PARAM_STATIC_STRINGS);
    constexpr int largest = TktRotarySwitchPanel::kMaxSwitchSize;
    // GObject does not apply these defaults, it only reports them, since the properties are not
    // construct properties. They have to agree with what a new panel really holds: one switch, at
    // 0.
    g_props[PROP_SETTING] = g_param_spec_string(
        "setting", "Setting", "One hexadecimal digit a switch, first switch first", "0", flags);
    // The limit is twice the panel's own, so a count somewhat too large is not clamped by GObject
    // but reaches SetNumSwitches as it was written.
    g_props[PROP_NUM_SWITCHES] =
        g_param_spec_int("num-switches", "Number of switches", "How many switches the panel has", 0,
                         TktRotarySwitchPanel::kMaxSwitches * 2, 1, flags);
    g_props[PROP_SWITCH_MODE] =
        g_param_spec_enum("switch-mode", "Switch mode", "Ten or sixteen positions a switch",
                          KT_TYPE_SWITCH_MODE, KT_SWITCH_MODE_DECIMAL, flags);
    g_props[PROP_CAPTION] =
        g_param_spec_string("caption", "Caption", "The label beside the switches", "", flags);
    g_props[PROP_LABEL_POSITION] =
        g_param_spec_enum("label-position", "Label position", "Where the caption stands",
                          KT_TYPE_LABEL_POSITION, KT_LABEL_POSITION_LEFT_TOP, flags);
    g_props[PROP_NUMBERS_POSITION] =
        g_param_spec_enum("numbers-position", "Numbers position", "Where the numbers stand",
                          KT_TYPE_NUMBERS_POSITION, KT_NUMBERS_POSITION_TOP, flags);
    g_props[PROP_LABEL_VISIBLE] =
        g_param_spec_boolean("label-visible", "Label visible", "The caption shows", TRUE, flags);
    g_props[PROP_NUMBERS_VISIBLE] = g_param_spec_boolean("numbers-visible", "Numbers visible",
                                                         "The switches' numbers show", TRUE, flags);
    g_props[PROP_BORDER_STYLE] =
        g_param_spec_enum("border-style", "Border style", "The panel's frame", KT_TYPE_BORDER_STYLE,
                          KT_BORDER_STYLE_LOWERED, flags);
    g_props[PROP_SWITCH_WIDTH] =
        g_param_spec_int("switch-width", "Switch width", "A switch's width", 0, largest, 30, flags);
    g_props[PROP_SWITCH_HEIGHT] = g_param_spec_int("switch-height", "Switch height",
                                                   "A switch's height", 0, largest, 50, flags);
    // Margins and spacing have no upper limit of their own here, so a very large value is passed
    // on to WriteSize.
    g_props[PROP_INNER_MARGIN] =
        g_param_spec_int("inner-margin", "Inner margin", "Inside the frame", 0, G_MAXINT, 0, flags);
    g_props[PROP_OUTER_MARGIN] = g_param_spec_int("outer-margin", "Outer margin",
                                                  "Outside the frame", 0, G_MAXINT, 0, flags);
    g_props[PROP_SPACING] =
        g_param_spec_int("spacing", "Spacing", "Between the switches", 0, G_MAXINT, 0, flags);
    g_props[PROP_ALLOW_ARROW_KEYS] =
        g_param_spec_boolean("allow-arrow-keys", "Allow arrow keys",
                             "The up and down arrows step the focused switch", TRUE, flags);
    g_object_class_install_properties(object, N_PROPS, g_props);

    // Emitted from Impl::Changed. A handler reads the new setting from the widget, as the signal
    // has no arguments.
    g_changed = g_signal_new("changed", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                             nullptr, nullptr, G_TYPE_NONE, 0);
    gtk_widget_class_set_css_name(widget, "ktrotaryswitchpanel");
    gtk_widget_class_set_accessible_role(widget, gtk::kPanelRole);
}

GtkWidget* kt_rotary_switch_panel_new(void) {
    return GTK_WIDGET(g_object_new(KT_TYPE_ROTARY_SWITCH_PANEL, nullptr));
}

const char* kt_rotary_switch_panel_get_setting(KtRotarySwitchPanel* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self), "");
    return self->d ? self->d->Panel().Setting().c_str() : "";
}

// Takes the same way as the property, so null is refused with the same warning.
void kt_rotary_switch_panel_set_setting(KtRotarySwitchPanel* self, const char* setting) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self));
    if (self->d)
        self->d->SetSetting(setting);
}

int kt_rotary_switch_panel_get_num_switches(KtRotarySwitchPanel* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self), 0);
    return self->d ? self->d->Panel().NumSwitches() : 0;
}

// Here no property range comes first: SetNumSwitches gets the count as given, negative ones
// included.
void kt_rotary_switch_panel_set_num_switches(KtRotarySwitchPanel* self, int count) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self));
    if (self->d)
        self->d->Write("KtRotarySwitchPanel:num-switches",
                       [&] { self->d->Panel().SetNumSwitches(count); });
}

int kt_rotary_switch_panel_get_focused_switch(KtRotarySwitchPanel* self) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self), -1);
    // The hidden form can still name a focused switch when the widget has lost the focus, so the
    // widget is asked first. While its window is inactive the answer is -1.
    return self->d && gtk_widget_has_focus(GTK_WIDGET(self)) ? self->d->Focused() : -1;
}

int kt_rotary_switch_panel_get_switch_position(KtRotarySwitchPanel* self, int index) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self), 0);
    if (!self->d)
        return 0;
    // Opens the panel if need be, so that the switches configured so far exist and can be counted.
    self->d->Shown();
    if (index < 0 || index >= self->d->Panel().SwitchCount())
        return 0;
    return self->d->Panel().Switch(index)->Position();
}

void kt_rotary_switch_panel_set_switch_position(KtRotarySwitchPanel* self, int index,
                                                int position) {
    g_return_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self));
    if (!self->d)
        return;
    self->d->Shown();
    // A wrong index is warned of here, where the getter silently answers 0. A wrong position is
    // left to SetPosition.
    if (index < 0 || index >= self->d->Panel().SwitchCount()) {
        g_warning("KtRotarySwitchPanel: no switch %d in a panel of %d", index,
                  self->d->Panel().SwitchCount());
        return;
    }
    // Turned inside a write, so that AfterWrite compares and notifies as it does for the setting
    // property.
    self->d->Write("KtRotarySwitchPanel:setting",
                   [&] { self->d->Panel().Switch(index)->SetPosition(position); });
}

gboolean kt_rotary_switch_panel_get_switch_rect(KtRotarySwitchPanel* self, int index,
                                                GdkRectangle* rect) {
    g_return_val_if_fail(KT_IS_ROTARY_SWITCH_PANEL(self) && rect, FALSE);
    if (!self->d)
        return FALSE;
    self->d->Shown();
    // SwitchRect judges the index: an empty result becomes FALSE, and the caller's rectangle is
    // then left untouched.
    const std::optional<PlatformRect> r = self->d->SwitchRect(index);
    if (!r)
        return FALSE;
    *rect = {r->X, r->Y, r->W, r->H};
    return TRUE;
}
