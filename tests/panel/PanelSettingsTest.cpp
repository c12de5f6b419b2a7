// The panel's settings objects: defaults, one notification per real change, copying.
#include "PanelTestSupport.h"

#include "kt/classes/Exceptions.h"

#include <functional>

using namespace kt;

namespace {

// Keeps the sender of each notification in order of arrival. Event() binds this very object, and
// two events taken from the same object compare equal, which the copying tests use to recognise a
// handler.
struct TNotes : TObject {
    std::vector<TObject*> senders;
    void Note(TObject* sender) { senders.push_back(sender); }
    TNotifyEvent Event() { return TNotifyEvent::Make(this, &TNotes::Note); }
};

// The next test takes these values as its starting point: its `same` writers write exactly them. A
// changed default has to be changed in both places.
TEST(PanelSettings, DefaultsAreTheConstructorsValues) {
    TktRotarySwitchPanelParams params;
    EXPECT_EQ(params.BorderStyle(), bsLowered);
    EXPECT_EQ(params.BrightHighlightColor(), clBtnHighlight);
    EXPECT_EQ(params.DarkShadowColor(), clBlack);
    EXPECT_EQ(params.FaceColor(), clBtnFace);
    EXPECT_EQ(params.HighlightColor(), clBtnFace); // the face's, not clBtnHighlight
    EXPECT_EQ(params.ShadowColor(), clBtnShadow);
    EXPECT_FALSE(params.OnChange.Assigned());

    TktRotarySwitchPanelLabels labels;
    EXPECT_EQ(labels.SwitchLabel(), "State");
    EXPECT_EQ(labels.LabelPosition(), lpLeftTop);
    EXPECT_TRUE(labels.LabelVisible());
    EXPECT_TRUE(labels.NumbersVisible());
    EXPECT_EQ(labels.NumbersPosition(), npTop);

    TktRotarySwitchWrapper templ;
    EXPECT_TRUE(templ.AllowArrowKeys());
    EXPECT_EQ(templ.Cursor(), crDefault);
    EXPECT_EQ(templ.Height(), 50);
    EXPECT_EQ(templ.SwitchMode(), smDecimal);
    EXPECT_EQ(templ.Width(), 30);
}

// Every writer: the value it already holds raises nothing; another raises exactly one
// notification, with the settings object as sender; the same value again raises nothing.
TEST(PanelSettings, EachWriterNotifiesOncePerRealChange) {
    TktRotarySwitchPanelParams params;
    TktRotarySwitchPanelLabels labels;
    TktRotarySwitchWrapper templ;
    // `same` writes the value the object already holds, `other` a different one. The lambdas
    // capture the settings objects by reference, so these are declared first and outlive the
    // table.
    struct Case {
        const char* name;
        TPersistent* object;
        std::function<void()> same, other;
    };
    // Each property has one row only, because `other` is not undone: a second row would no longer
    // find the default that `same` counts on.
    const Case cases[] = {
        {"BorderStyle", &params, [&] { params.SetBorderStyle(bsLowered); },
         [&] { params.SetBorderStyle(bsNone); }},
        {"BrightHighlightColor", &params, [&] { params.SetBrightHighlightColor(clBtnHighlight); },
         [&] { params.SetBrightHighlightColor(clWhite); }},
        {"DarkShadowColor", &params, [&] { params.SetDarkShadowColor(clBlack); },
         [&] { params.SetDarkShadowColor(clNavy); }},
        // A system colour and the plain colour it resolves to are different values.
        {"FaceColor", &params, [&] { params.SetFaceColor(clBtnFace); },
         [&] { params.SetFaceColor(ColorToRGB(clBtnFace)); }},
        {"HighlightColor", &params, [&] { params.SetHighlightColor(clBtnFace); },
         [&] { params.SetHighlightColor(clBtnHighlight); }},
        {"ShadowColor", &params, [&] { params.SetShadowColor(clBtnShadow); },
         [&] { params.SetShadowColor(clGray); }},
        {"LabelPosition", &labels, [&] { labels.SetLabelPosition(lpLeftTop); },
         [&] { labels.SetLabelPosition(lpRightBottom); }},
        {"LabelVisible", &labels, [&] { labels.SetLabelVisible(true); },
         [&] { labels.SetLabelVisible(false); }},
        {"NumbersVisible", &labels, [&] { labels.SetNumbersVisible(true); },
         [&] { labels.SetNumbersVisible(false); }},
        {"NumbersPosition", &labels, [&] { labels.SetNumbersPosition(npTop); },
         [&] { labels.SetNumbersPosition(npBottom); }},
        // Compared case-sensitively.
        {"SwitchLabel", &labels, [&] { labels.SetSwitchLabel("State"); },
         [&] { labels.SetSwitchLabel("state"); }},
        {"AllowArrowKeys", &templ, [&] { templ.SetAllowArrowKeys(true); },
         [&] { templ.SetAllowArrowKeys(false); }},
        {"Cursor", &templ, [&] { templ.SetCursor(crDefault); }, [&] { templ.SetCursor(crCross); }},
        // No range: 0 is stored.
        {"Height", &templ, [&] { templ.SetHeight(50); }, [&] { templ.SetHeight(0); }},
        {"SwitchMode", &templ, [&] { templ.SetSwitchMode(smDecimal); },
         [&] { templ.SetSwitchMode(smHexadecimal); }},
        {"Width", &templ, [&] { templ.SetWidth(30); }, [&] { templ.SetWidth(-4); }},
    };
    TNotes notes;
    // One log serves all three objects, so the sender is what tells whether the right one has
    // spoken.
    params.OnChange = labels.OnChange = templ.OnChange = notes.Event();
    for (const Case& c : cases) {
        // Drops the notification of the row before.
        notes.senders.clear();
        c.same();
        EXPECT_TRUE(notes.senders.empty()) << c.name;
        c.other();
        // The second call finds the value already stored and must stay silent, which leaves one
        // sender in the log.
        c.other();
        // An ASSERT and not an EXPECT, since senders[0] is read next and must exist.
        ASSERT_EQ(notes.senders.size(), 1u) << c.name;
        EXPECT_EQ(notes.senders[0], c.object) << c.name;
    }
    // The values written last are really stored as given: the label in small letters, and a height
    // of 0 and a width of -4 without being raised to a minimum.
    EXPECT_EQ(labels.SwitchLabel(), "state");
    EXPECT_EQ(templ.Height(), 0);
    EXPECT_EQ(templ.Width(), -4);
}

// Both writes are real changes, so each gets as far as notifying and has to find OnChange
// unassigned there without failing.
TEST(PanelSettings, WritersWithoutHandlerOnlyStore) {
    TktRotarySwitchWrapper templ;
    templ.SetSwitchMode(smHexadecimal);
    templ.SetSwitchMode(smDecimal);
    EXPECT_EQ(templ.SwitchMode(), smDecimal);
}

// Unlike the other writers, SetFont does not compare. It copies the attributes into the labels'
// own font and notifies whenever it is given a font.
TEST(PanelSettings, FontWriterCopiesAndAlwaysNotifies) {
    TktRotarySwitchPanelLabels labels;
    TNotes notes;
    labels.OnChange = notes.Event();
    TFont same;
    labels.SetFont(&same); // all attributes equal: notifies all the same
    // Null is ignored and raises nothing; the one notification counted below belongs to the call
    // before.
    labels.SetFont(nullptr);
    EXPECT_EQ(notes.senders.size(), 1u);
    TFont bold;
    bold.SetStyle(TFontStyles{}.Include(fsBold));
    labels.SetFont(&bold);
    EXPECT_TRUE(labels.Font().Style().Contains(fsBold));
    EXPECT_NE(&labels.Font(), &bold); // its own object
    labels.Font().SetSize(20);        // in place: nobody hears
    // One for `same` and one for `bold`. The change of size through Font() went past SetFont and
    // added none, so code that needs the notification has to go through the writer.
    EXPECT_EQ(notes.senders.size(), 2u);
}

TEST(PanelSettings, PanelAssignCopiesValuesAndHandlerWithoutNotifying) {
    TNotes sourceNotes, targetNotes;
    // Held by its base class so that the writers, OnChange and Assign are used through TktPanel,
    // while the target is the derived class.
    TktPanel* source = new TktRotarySwitchPanelParams;
    std::unique_ptr<TktPanel> owner(source);
    source->SetBorderStyle(bsSingle);
    source->SetBrightHighlightColor(clRed);
    source->SetDarkShadowColor(clGreen);
    source->SetFaceColor(clBlue);
    source->SetHighlightColor(clYellow);
    source->SetShadowColor(clPurple);
    // Attached only after the writers have run, so that this log could hold nothing but a
    // notification from Assign.
    source->OnChange = sourceNotes.Event();
    TktRotarySwitchPanelParams target;
    target.OnChange = targetNotes.Event();
    target.Assign(source);
    EXPECT_EQ(target.BorderStyle(), bsSingle);
    EXPECT_EQ(target.BrightHighlightColor(), clRed);
    EXPECT_EQ(target.DarkShadowColor(), clGreen);
    EXPECT_EQ(target.FaceColor(), clBlue);
    EXPECT_EQ(target.HighlightColor(), clYellow);
    EXPECT_EQ(target.ShadowColor(), clPurple);
    // Both logs are looked at because a notification during Assign could go out by the target's
    // old handler or by the one just copied.
    EXPECT_TRUE(sourceNotes.senders.empty());
    EXPECT_TRUE(targetNotes.senders.empty());
    // The handler is copied with the values, so the target's former one is lost. Labels and the
    // switch template behave differently: they keep theirs.
    EXPECT_EQ(target.OnChange, source->OnChange);
}

TEST(PanelSettings, AssignFromAnotherKindIsRefusedAndChangesNothing) {
    TktRotarySwitchPanelParams params;
    TktRotarySwitchWrapper templ;
    TktRotarySwitchPanelLabels labels;
    // The message names the class of the source, then that of the target, and a null source
    // appears as "nil". The targets are held as TPersistent, so Assign is called through the
    // common base.
    const struct {
        TPersistent* target;
        const TPersistent* source;
        const char* message;
    } cases[] = {
        {&params, &templ, "Cannot assign a TktRotarySwitchWrapper to a TktRotarySwitchPanelParams"},
        {&params, nullptr, "Cannot assign a nil to a TktRotarySwitchPanelParams"},
        {&labels, &params,
         "Cannot assign a TktRotarySwitchPanelParams to a TktRotarySwitchPanelLabels"},
        {&templ, &labels, "Cannot assign a TktRotarySwitchPanelLabels to a TktRotarySwitchWrapper"},
    };
    for (const auto& c : cases) {
        try {
            c.target->Assign(c.source);
            // Reached only when Assign returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // params was the target in two of the refused calls and still has its default.
    EXPECT_EQ(params.BorderStyle(), bsLowered);
}

TEST(PanelSettings, LabelsAndTemplateCopyTheirSettingsButKeepTheirHandler) {
    TNotes notes;
    TktRotarySwitchPanelLabels source, target;
    source.SetSwitchLabel("Bits");
    source.SetLabelPosition(lpRightBottom);
    source.SetNumbersVisible(false);
    // Reaches the target through its own font object, so the copy must include the font's
    // attributes.
    source.Font().SetHeight(-20);
    // Attached before Assign, unlike the writes to the source, so that a notification raised by
    // the copying would be seen.
    target.OnChange = notes.Event();
    target.Assign(&source);
    EXPECT_EQ(target.SwitchLabel(), "Bits");
    EXPECT_EQ(target.LabelPosition(), lpRightBottom);
    EXPECT_FALSE(target.NumbersVisible());
    EXPECT_EQ(target.Font().Height(), -20);
    // The target's own handler is still there, although the source had none. A panel that owns
    // such an object therefore goes on hearing it after a copy.
    EXPECT_EQ(target.OnChange, notes.Event());

    TktRotarySwitchWrapper from, to;
    from.SetWidth(12);
    from.SetSwitchMode(smHexadecimal);
    from.SetCursor(crHandPoint);
    to.OnChange = notes.Event();
    to.Assign(&from);
    EXPECT_EQ(to.Width(), 12);
    EXPECT_EQ(to.SwitchMode(), smHexadecimal);
    EXPECT_EQ(to.Cursor(), crHandPoint);
    // Covers both copies, as the labels and the template report to the same log.
    EXPECT_TRUE(notes.senders.empty());
}

// A handler that refuses a change leaves the old value in place.
TEST(PanelSettings, ARefusedNotificationTakesTheValueBack) {
    // Stands for a handler that cannot accept the new value.
    struct TRefuser : TObject {
        void Refuse(TObject*) { throw Exception("refused"); }
    } refuser;
    TktRotarySwitchWrapper templ;
    templ.OnChange = TNotifyEvent::Make(&refuser, &TRefuser::Refuse);
    // The exception goes on to the caller of SetWidth, and the width then reads 30 and not 99, so
    // settings and listener do not drift apart.
    EXPECT_THROW(templ.SetWidth(99), Exception);
    EXPECT_EQ(templ.Width(), 30);
}

} // namespace
