// Persistent objects, components, lists and events.
#include "TestClasses.h"
#include "kt/classes/Classes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

using namespace kt;
using namespace kt::test;

// Checks the object model by direct calls, with no stream involved: assignment between persistent
// objects, class lookup and published properties, ownership and naming of components, free
// notification, then the list and the event type. The tests build small trees of the test classes,
// change them and look at what the owner, its fields and its component list show afterwards.
// Components made with NewComponent belong to the form passed in, which deletes them; objects on
// the stack are made with a null owner, so that nothing else deletes them.
TEST(Persistent, AssignWithoutSupportRaisesConvertErrorNamingBothClasses) {
    TTestSettings target;
    TPersistent other;
    try {
        target.Assign(&other);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TTestSettings");
    }
    // A null source raises the same error, with nil in the place of the class name.
    try {
        target.Assign(nullptr);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TTestSettings");
    }
}

TEST(Persistent, AssignToLetsTheSourceDecide) {
    TTestSettings source;
    source.SetCaption("copied");
    TTestSettings target;
    target.Assign(&source);
    EXPECT_EQ(target.Caption(), "copied");
}

namespace {
int g_built = 0;
const TClassInfo& CountedMenuClass() {
    ++g_built;
    return TTestMenu::StaticClass();
}
} // namespace

// A class registered on demand is described when a stream first names it, under any case,
// once; unregistering it before that, or registering another of its name, takes it back.
TEST(ClassInfo, AClassRegisteredOnDemandIsDescribedWhenFirstNamed) {
    g_built = 0;
    RegisterClassOnDemand("TTestMenu", &CountedMenuClass);
    EXPECT_EQ(g_built, 0);
    EXPECT_EQ(GetClass("ttestmenu"), &TTestMenu::StaticClass());
    EXPECT_EQ(&FindClass("TTestMenu"), &TTestMenu::StaticClass());
    EXPECT_EQ(g_built, 1);
    UnRegisterClass(TTestMenu::StaticClass());
    EXPECT_EQ(GetClass("TTestMenu"), nullptr);

    RegisterClassOnDemand("TTestMenu", &CountedMenuClass);
    UnRegisterClass(TTestMenu::StaticClass());
    EXPECT_EQ(GetClass("TTestMenu"), nullptr);

    RegisterClassOnDemand("TTestMenu", &CountedMenuClass);
    RegisterClass(TTestSwitch::StaticClass()); // another name: no effect on it
    RegisterClasses({&TTestMenu::StaticClass()});
    EXPECT_EQ(GetClass("TTestMenu"), &TTestMenu::StaticClass());
    UnRegisterClass(TTestMenu::StaticClass());
    EXPECT_EQ(GetClass("TTestMenu"), nullptr) << "the on-demand entry went with the first";
}

TEST(ClassInfo, NamesAndInheritance) {
    TTestSwitch sw(nullptr);
    EXPECT_EQ(sw.ClassName(), "TTestSwitch");
    EXPECT_TRUE(sw.Is<TComponent>());
    EXPECT_TRUE(sw.InheritsFrom(TPersistent::StaticClass()));
    EXPECT_FALSE(sw.Is<TTestForm>());
    // FindClass ignores case and returns a reference, so it has to raise for an unknown name;
    // GetClass returns a pointer and answers nullptr for a class that is not registered.
    EXPECT_EQ(&FindClass("ttestswitch"), &TTestSwitch::StaticClass());
    RegisterClasses({&TTestMenu::StaticClass()});
    EXPECT_EQ(GetClass("TTestMenu"), &TTestMenu::StaticClass());
    UnRegisterClass(TTestMenu::StaticClass());
    EXPECT_EQ(GetClass("TTestMenu"), nullptr);
    try {
        FindClass("TNoSuchThing");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNoSuchThing not found");
    }
}

TEST(ClassInfo, PublishedPropertiesInDeclarationOrderBaseFirst) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TTestSwitch::StaticClass().Properties())
        names.push_back(p->Name);
    // TabStop stands between PopupMenu and OnMouse, where the switch publishes it, and not among
    // the properties that come from the base.
    std::vector<std::string> expected{"Name",
                                      "Tag",
                                      "Left",
                                      "Top",
                                      "Width",
                                      "Height",
                                      "Cursor",
                                      "AllowArrowKeys",
                                      "BackgroundColor",
                                      "OnChange",
                                      "Position",
                                      "SwitchMode",
                                      "Settings",
                                      "PopupMenu",
                                      "TabStop",
                                      "OnMouse"};
    EXPECT_EQ(names, expected);
    // Hidden in the base, published by the switch at its own place with its own default.
    EXPECT_EQ(TTestControl::StaticClass().FindProperty("TabStop"), nullptr);
    // FindDeclared also sees properties that are declared but not published, which FindProperty
    // leaves out.
    EXPECT_NE(TTestControl::StaticClass().FindDeclared("TabStop"), nullptr);
}

// Names compare as tolower compares them in the C locale the program runs in: only A-Z fold,
// every other byte (a UTF-8 or Latin-1 letter, '@' and '`', '[' and '{') is itself.
TEST(ClassInfo, SameTextFoldsAsciiLettersOnly) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char x[] = {char(a), 'q'}, y[] = {char(b), 'Q'};
            ASSERT_EQ(SameText({x, 2}, {y, 2}), std::tolower(a) == std::tolower(b))
                << a << " " << b;
        }
    }
    EXPECT_TRUE(SameText("", ""));
    EXPECT_FALSE(SameText("Left", "Lefts"));
    EXPECT_FALSE(SameText("\xC3\x84", "\xC3\xA4")); // Ä, ä
}

// A description of TTestSwitch's shape built here: the base's properties redeclared,
// hidden and published late, and enough names of its own that lookups go past a few.
// "AmkZnmf" and "OFaoguU" share a name hash.
TEST(ClassInfo, LookupsFollowRedeclaredHiddenAndLatePublishedProperties) {
    using B = TClassBuilder<TTestSwitch>;
    auto get = [](const TTestSwitch& s) { return s.Position(); };
    auto set = [](TTestSwitch& s, int v) { s.SetPosition(v); };
    B b("TLookupProbe");
    b.Integer("LEFT", get, set, 5).Integer("Top", get, set, 0).Unpublished();
    std::vector<std::string> own{"AmkZnmf", "OFaoguU"};
    for (int i = 0; i < 40; ++i)
        own.push_back("Own" + std::to_string(i));
    for (const std::string& n : own)
        b.Integer(n, get, set, 0);
    b.Publish("TabStop", 1);
    const auto info = b.Build();
    const TClassInfo& base = TTestControl::StaticClass();

    const TPropInfo* left = info->FindProperty("left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Name, "LEFT");
    EXPECT_NE(left, base.FindProperty("Left")) << "the base keeps its own";
    EXPECT_EQ(info->FindProperty("Top"), nullptr);
    ASSERT_NE(info->FindDeclared("TOP"), nullptr);
    EXPECT_NE(info->FindDeclared("TOP"), base.FindDeclared("Top"));
    const TPropInfo* tabStop = info->FindProperty("tabstop");
    ASSERT_NE(tabStop, nullptr);
    EXPECT_EQ(tabStop->Default, 1);
    EXPECT_EQ(base.FindProperty("TabStop"), nullptr);
    for (const std::string& n : own) {
        std::string upper = n;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const TPropInfo* p = info->FindProperty(upper);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p->Name, n);
        EXPECT_EQ(info->FindProperty(n + "x"), nullptr);
    }
    EXPECT_EQ(info->FindProperty("Own40"), nullptr);

    std::vector<std::string> names;
    for (const TPropInfo* p : info->Properties())
        names.push_back(p->Name);
    std::vector<std::string> expected{"Name", "Tag", "LEFT", "Width", "Height", "Cursor"};
    expected.insert(expected.end(), own.begin(), own.end());
    expected.push_back("TabStop");
    EXPECT_EQ(names, expected);
}

// Describing a class may register it (TTestSwitch's description does), which takes its
// on-demand entry away while the registry is still looking at it, in a lookup or in taking
// the class back.
TEST(ClassInfo, AClassDescribedOnDemandMayRegisterItself) {
    RegisterClassOnDemand("TTestSwitch", &TTestSwitch::StaticClass);
    EXPECT_EQ(GetClass("TTESTSWITCH"), &TTestSwitch::StaticClass());
    EXPECT_EQ(GetClass("TTestSwitch"), &TTestSwitch::StaticClass());
    RegisterClassOnDemand("TTestSwitch", &TTestSwitch::StaticClass);
    UnRegisterClass(TTestSwitch::StaticClass());
    EXPECT_EQ(GetClass("TTestSwitch"), nullptr);
    RegisterClass(TTestSwitch::StaticClass());
}

TEST(Component, OwnerFreesOwnedComponentsAndOwnedOnesLeaveOnFree) {
    int freed = 0;
    {
        // The inner block ends the form's life before the last check, while the counter that the
        // onFree callbacks write to is still alive.
        TTestForm form(nullptr);
        auto* a = NewComponent<TTestSwitch>(&form);
        auto* b = NewComponent<TTestSwitch>(&form);
        a->onFree = b->onFree = [&] { ++freed; };
        EXPECT_EQ(form.ComponentCount(), 2);
        EXPECT_EQ(form.Components(1), b);
        EXPECT_EQ(b->Owner(), &form);
        EXPECT_EQ(b->ComponentIndex(), 1);
        // Deleting an owned component directly takes it out of the owner's list, so b moves from
        // index 1 to 0 and the form will not delete a second time.
        delete a;
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(form.ComponentCount(), 1);
        EXPECT_EQ(form.Components(0), b);
    }
    // One call from the explicit delete of a and one from the form deleting b.
    EXPECT_EQ(freed, 2);
}

// The owner finds its components by name as they are named, renamed, moved and freed.
TEST(Component, FindComponentFollowsRenamesMovesAndFrees) {
    TTestForm form(nullptr), other(nullptr);
    auto* a = NewComponent<TTestSwitch>(&form);
    a->SetName("Alpha");
    a->SetName("Beta");
    EXPECT_EQ(form.FindComponent("alpha"), nullptr);
    EXPECT_EQ(form.FindComponent("BETA"), a);
    EXPECT_EQ(form.FindComponent("Bet"), nullptr);
    auto* b = NewComponent<TTestSwitch>(&other);
    b->SetName("beta");
    form.InsertComponent(b); // a move keeps its name, even one the new owner holds
    EXPECT_EQ(other.FindComponent("beta"), nullptr);
    EXPECT_EQ(form.FindComponent("beta"), a); // the first of the two
    delete a;
    EXPECT_EQ(form.FindComponent("Beta"), b);
    b->SetName("");
    EXPECT_EQ(form.FindComponent("Beta"), nullptr);
    EXPECT_EQ(form.FindComponent(""), nullptr);
}

// Many references to one component: each that is freed first lets go of it, the rest are
// cleared when it goes, whatever the order.
TEST(Component, OneMenuSharedByManySwitches) {
    TTestForm form(nullptr);
    auto menu = std::make_unique<TTestMenu>(nullptr);
    std::vector<TTestSwitch*> switches;
    for (int i = 0; i < 20; ++i) {
        switches.push_back(NewComponent<TTestSwitch>(&form));
        switches.back()->SetPopupMenu(menu.get());
    }
    for (int i : {0, 7, 19, 3, 12})
        delete std::exchange(switches[size_t(i)], nullptr);
    std::erase(switches, nullptr);
    menu.reset();
    for (TTestSwitch* sw : switches)
        EXPECT_EQ(sw->PopupMenu(), nullptr);
}

// Freeing a component tells its owner and those that asked; its other components hear nothing.
TEST(Component, OnlyTheOwnerAndThoseThatAskedAreTold) {
    struct TListener : TComponent {
        using TComponent::TComponent;
        std::vector<TComponent*> heard;
        void Notification(TComponent* c, TOperation op) override {
            TComponent::Notification(c, op);
            if (op == opRemove)
                heard.push_back(c);
        }
    };
    TListener owner(nullptr), watcher(nullptr);
    auto* sibling = NewComponent<TListener>(&owner);
    auto* gone = NewComponent<TComponent>(&owner);
    gone->FreeNotification(&watcher);
    delete gone;
    EXPECT_EQ(owner.heard, std::vector<TComponent*>{gone});
    EXPECT_EQ(watcher.heard, std::vector<TComponent*>{gone});
    EXPECT_TRUE(sibling->heard.empty());
}

TEST(Component, NamesAreUniquePerOwnerAndSetTheOwnersField) {
    TTestForm form(nullptr);
    auto* a = NewComponent<TTestSwitch>(&form);
    auto* b = NewComponent<TTestSwitch>(&form);
    a->SetName("Switch1");
    EXPECT_EQ(form.Switch1, a);
    EXPECT_EQ(form.FindComponent("SWITCH1"), a);
    try {
        // Names are compared without regard to case, and the message shows the name as it was
        // passed in.
        b->SetName("switch1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named switch1 already exists");
    }
    // A refused name leaves the old one in place, here the empty name.
    EXPECT_EQ(b->Name(), "");
    a->SetName("switch1"); // a new case of its own name is no clash
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    // Without owner, names are not compared.
    TTestSwitch free1(nullptr), free2(nullptr);
    free1.SetName("Same");
    free2.SetName("Same");
    // Freeing the component also clears the form's field, which would otherwise point to a deleted
    // object.
    delete a;
    EXPECT_EQ(form.Switch1, nullptr);
}

TEST(Component, ComponentsIndexErrorAndDesigningSpreads) {
    TTestForm form(nullptr);
    auto* a = NewComponent<TTestSwitch>(&form);
    EXPECT_THROW(form.Components(1), EListError);
    form.SetDesigning(true);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    // The designing state reaches components that exist when it is set and is also taken over from
    // the owner by those created later.
    auto* b = NewComponent<TTestSwitch>(&form);
    EXPECT_TRUE(b->Designing());
    EXPECT_FALSE(b->Loading());
}

TEST(Component, FreeNotificationClearsReferences) {
    TTestForm form(nullptr);
    auto* sw = NewComponent<TTestSwitch>(&form);
    // The menu has no owner, so it can be freed while the switch still refers to it; the switch
    // must then drop its pointer.
    auto menu = std::make_unique<TTestMenu>(nullptr);
    sw->SetPopupMenu(menu.get());
    menu.reset();
    EXPECT_EQ(sw->PopupMenu(), nullptr);
}

TEST(List, IndexErrorNamesTheIndex) {
    TList<int> list;
    list.Add(7);
    EXPECT_EQ(list[0], 7);
    // With one item the only valid index is 0, so -1 and 1 are the nearest bad ones on either
    // side.
    for (int bad : {-1, 1}) {
        try {
            list.Items(bad);
            FAIL();
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(NotifyEvent, AssignedComparesAsPairAndCalls) {
    TTestForm form(nullptr), other(nullptr);
    TNotifyEvent e;
    EXPECT_FALSE(e.Assigned());
    e(nullptr); // unassigned: nothing
    e = TNotifyEvent::Make(&form, &TTestForm::SwitchChange);
    EXPECT_TRUE(e.Assigned());
    EXPECT_EQ(e, TNotifyEvent::Make(&form, &TTestForm::SwitchChange));
    // An event is an object together with a method: the same method on another form makes a
    // different event.
    EXPECT_FALSE(e == TNotifyEvent::Make(&other, &TTestForm::SwitchChange));
    e(&form);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"SwitchChange"}));
}
