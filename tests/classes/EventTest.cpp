// Events: a handler is a lambda or a member of any object, counts as assigned when set, compares
// and copies as one handler, streams by name, and is dropped when its component is freed.
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

using namespace kt;
using namespace kt::test;

namespace {

// A form of the user's that handles events with what its base declares.
class TDerivedForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    void Own(TObject*) { calls.push_back("Own"); }
};

// A class outside the component model, and a form that mixes one in.
struct TListener {
    std::vector<TObject*> heard;
    void Heard(TObject* sender) { heard.push_back(sender); }
};
class TMixedForm : public TTestForm, public TListener {
public:
    using TTestForm::TTestForm;
};

// Raises its event while it is freed, as a control that loses the focus does.
class TNoisy : public TComponent {
public:
    using TComponent::TComponent;
    ~TNoisy() override { OnGone(this); }
    TNotifyEvent OnGone;
};

} // namespace

TEST(Event, ALambdaWithCapturesIsOneHandler) {
    int count = 0;
    TObject* seen = nullptr;
    TTestForm form(nullptr);
    TNotifyEvent e = [&](TObject* sender) {
        ++count;
        seen = sender;
    };
    EXPECT_TRUE(e.Assigned());
    e(&form);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, &form);

    const TNotifyEvent copy = e;
    EXPECT_EQ(copy, e);
    copy(nullptr);
    EXPECT_EQ(count, 2); // the copy calls the same lambda, with the same captures
    const TNotifyEvent alike = [&](TObject*) { ++count; };
    EXPECT_FALSE(alike == e);
    EXPECT_EQ(e.Method().Code, nullptr); // nothing a stream can name

    // A handler that clears its own event, or binds another, finishes on its own captures.
    std::string trail = "kept";
    e = [&e, trail](TObject*) {
        e = nullptr;
        EXPECT_EQ(trail, "kept");
    };
    e(nullptr);
    EXPECT_FALSE(e.Assigned());

    // Empty callables leave the event unassigned; other signatures take lambdas too.
    EXPECT_FALSE(TNotifyEvent(std::function<void(TObject*)>()).Assigned());
    EXPECT_FALSE(TNotifyEvent(static_cast<void (*)(TObject*)>(nullptr)).Assigned());
    TTestSwitch::TMouseEvent mouse = [&](TObject*, int x) { count = x; };
    mouse(nullptr, 42);
    EXPECT_EQ(count, 42);
}

TEST(Event, MembersOfAnyObjectCompareByObjectAndFunction) {
    TDerivedForm form(nullptr), other(nullptr);
    // Declared by the base, bound on the derived object without a cast.
    TNotifyEvent inherited = {&form, &TDerivedForm::SwitchChange};
    EXPECT_EQ(inherited,
              TNotifyEvent::Make(static_cast<TTestForm*>(&form), &TTestForm::SwitchChange));
    EXPECT_FALSE(inherited == TNotifyEvent(&other, &TDerivedForm::SwitchChange));
    TNotifyEvent own = {&form, &TDerivedForm::Own};
    EXPECT_FALSE(own == inherited);
    inherited(&form);
    own(&form);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"SwitchChange", "Own"}));

    TListener a, b;
    const TNotifyEvent heard = {&a, &TListener::Heard};
    EXPECT_EQ(heard, TNotifyEvent(&a, &TListener::Heard));
    EXPECT_FALSE(heard == TNotifyEvent(&b, &TListener::Heard));
    heard(&form);
    EXPECT_EQ(a.heard, std::vector<TObject*>{&form});

    // A null function is no handler; a set one counts whatever the object.
    EXPECT_FALSE(
        TNotifyEvent(&form, static_cast<void (TTestForm::*)(TObject*)>(nullptr)).Assigned());
    EXPECT_TRUE(
        TNotifyEvent(static_cast<TTestForm*>(nullptr), &TTestForm::SwitchChange).Assigned());
}

TEST(Event, AHandlerBoundToAComponentIsDroppedWhenItIsFreed) {
    auto owner = std::make_unique<TTestForm>(nullptr);
    auto* handler = NewComponent<TDerivedForm>(owner.get());
    auto* mixed = NewComponent<TMixedForm>(owner.get());
    TNotifyEvent member = {handler, &TDerivedForm::Own};
    TNotifyEvent foreign = {mixed, &TMixedForm::Heard};
    int lambdaCalls = 0;
    TNotifyEvent lambda = [&](TObject*) { ++lambdaCalls; };
    const TNotifyEvent copy = member;
    delete handler;
    delete mixed;
    for (const TNotifyEvent* e : {&std::as_const(member), &copy, &std::as_const(foreign)}) {
        EXPECT_FALSE(e->Assigned());
        EXPECT_EQ(*e, TNotifyEvent());
        EXPECT_EQ(e->Method().Data, nullptr);
        (*e)(nullptr); // calls nothing
    }
    lambda(nullptr); // not bound to a component: stays
    EXPECT_EQ(lambdaCalls, 1);

    // A form being freed drops what is bound to it before its components go, so a component
    // that raises an event while it is freed does not reach the half-freed form.
    auto* noisy = NewComponent<TNoisy>(owner.get());
    noisy->OnGone = {owner.get(), &TTestForm::SwitchChange};
    Log().clear();
    owner.reset();
    EXPECT_TRUE(Log().empty());
}

TEST(Event, NamedHandlersStreamBackAndOthersAreNotWritten) {
    TDerivedForm form(nullptr);
    form.SetName("Form1");
    auto* sw1 = NewComponent<TTestSwitch>(&form);
    sw1->SetName("Switch1");
    sw1->SetParentComponent(&form);
    sw1->SetOnChange({&form, &TDerivedForm::SwitchChange}); // inherited, yet the root's method
    auto* sw2 = NewComponent<TTestSwitch>(&form);
    sw2->SetName("Switch2");
    sw2->SetParentComponent(&form);
    sw2->SetOnChange([](TObject*) {});
    const std::string text = ObjectBinaryToText(WriteComponentToStream(&form));
    EXPECT_NE(text.find("OnChange = SwitchChange"), std::string::npos) << text;
    EXPECT_EQ(text.find("OnChange", text.find("Switch2")), std::string::npos) << text;

    auto copy = std::make_unique<TTestForm>(nullptr);
    ReadComponentFromStream(ObjectTextToBinary(text), copy.get());
    ASSERT_NE(copy->Switch1, nullptr);
    const TNotifyEvent read = copy->Switch1->OnChange();
    EXPECT_EQ(read, TNotifyEvent(copy.get(), &TTestForm::SwitchChange));
    EXPECT_FALSE(copy->Switch2->OnChange().Assigned());
    EXPECT_EQ(ObjectBinaryToText(WriteComponentToStream(copy.get())),
              ObjectBinaryToText(WriteComponentToStream(&form)));
    copy.reset();
    EXPECT_FALSE(read.Assigned()); // bound by name to the root, dropped with it
}
