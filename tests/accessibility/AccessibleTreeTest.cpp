// The accessible tree of the demo window, headless: what a screen reader is shown, what it may
// change, and the events that the changes make. No D-Bus here.
#include "kt/accessibility/AccessibleTree.h"
#include "Unit2.h"
#include "support/HeadlessApp.h"

#include <cmath>
#include <string>
#include <vector>

using namespace kt;

namespace {

// Each test gets the demo form shown on the headless platform and a tree that has already
// collected once, so that Events() tells only what the test itself changed. Ids are looked up from
// the controls, not written as numbers.
class AccessibleTreeTest : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Application->CreateForm(Form2);
        ShowAndPump(Form2);
        tree = std::make_unique<TAccessibleTree>();
        tree->Collect(); // the picture later changes are told against
    }
    void TearDown() override {
        // The tree goes before the base class tears down, the reverse of SetUp. Form2 is no member
        // of the fixture and would otherwise carry this test's pointer into the next one.
        tree.reset();
        HeadlessAppTest::TearDown();
        Form2 = nullptr;
    }
    TAccessibleId Id(TControl* c) { return tree->IdOf(c); }
    TAccessibleId PanelSwitch(int i) { return Id(Form2->ktRotarySwitchPanel1->Switch(i)); }
    // The events as short words: "value 7 5", "focus 7", "insert 9 0 3 abc".
    std::vector<std::string> Events() {
        // Queued messages run first, so that their effects are in the tree when it is compared.
        // Collect() answers the changes since the call before it, so calling Events() also sets a
        // new starting point.
        Application->ProcessMessages();
        std::vector<std::string> out;
        for (const TAccessibleEvent& e : tree->Collect()) {
            const std::string id = std::to_string(e.Object);
            switch (e.What) {
            case TAccessibleEvent::ValueChanged:
                out.push_back("value " + id + " " + std::to_string(int(e.Number)));
                break;
            case TAccessibleEvent::Focus:
                out.push_back("focus " + id);
                break;
            case TAccessibleEvent::StateChanged:
                out.push_back("state " + id + " " + e.Detail + " " + std::to_string(e.Detail1));
                break;
            // Detail1 is the offset and Detail2 the length, so "insert 9 0 3 abc" is three
            // characters put in at the start of object 9.
            case TAccessibleEvent::TextInserted:
            case TAccessibleEvent::TextRemoved:
                out.push_back(
                    std::string(e.What == TAccessibleEvent::TextInserted ? "insert " : "delete ") +
                    id + " " + std::to_string(e.Detail1) + " " + std::to_string(e.Detail2) + " " +
                    e.Text);
                break;
            case TAccessibleEvent::CaretMoved:
                out.push_back("caret " + id + " " + std::to_string(e.Detail1));
                break;
            case TAccessibleEvent::DescriptionChanged:
                out.push_back("description " + id + " " + e.Text);
                break;
            // The id is the parent's, not the child's: several children leaving one panel give the
            // same words several times.
            case TAccessibleEvent::ChildAdded:
            case TAccessibleEvent::ChildRemoved:
                out.push_back(
                    std::string(e.What == TAccessibleEvent::ChildAdded ? "add " : "remove ") + id);
                break;
            default:
                // An event of another kind still leaves a word, so that a comparison of the whole
                // list fails on it.
                out.push_back("other " + id);
            }
        }
        return out;
    }

    std::unique_ptr<TAccessibleTree> tree;
};

TEST_F(AccessibleTreeTest, TheDemoWindowAsAScreenReaderSeesIt) {
    const std::vector<TAccessibleId> windows = tree->Children(kAccessibleApplication);
    // An assertion that stops the test, because windows[0] is read next.
    ASSERT_EQ(windows.size(), 1u);
    const TAccessibleId frame = windows[0];
    EXPECT_EQ(tree->Role(frame), atspi::ROLE_FRAME);
    EXPECT_EQ(tree->Name(frame), "TktRotarySwitch Demo");
    EXPECT_EQ(tree->Parent(frame), kAccessibleApplication);
    EXPECT_EQ(tree->Parent(kAccessibleApplication), std::nullopt);

    // Compared as a sequence, so the order of the children counts as well as their roles.
    std::vector<uint32_t> roles;
    for (TAccessibleId c : tree->Children(frame))
        roles.push_back(tree->Role(c));
    EXPECT_EQ(roles,
              (std::vector<uint32_t>{atspi::ROLE_LABEL, atspi::ROLE_LABEL, atspi::ROLE_LABEL,
                                     atspi::ROLE_DIAL, atspi::ROLE_PANEL, atspi::ROLE_TEXT}));
    const TAccessibleId panel = Id(Form2->ktRotarySwitchPanel1);
    EXPECT_EQ(tree->Name(panel), "State");
    // The panel's setting, one hexadecimal digit for each switch: in 104A022F index 0 is 1, index
    // 3 is A (10) and index 7 is F (15), the values wanted below.
    EXPECT_EQ(tree->Description(panel), "104A022F");
    ASSERT_EQ(tree->Children(panel).size(), 8u);
    EXPECT_EQ(tree->IndexInParent(PanelSwitch(3)), 3);
    EXPECT_EQ(tree->Parent(PanelSwitch(3)), panel);

    struct Want {
        TAccessibleId id;
        const char* name;
        double value, maximum;
        const char* text;
    };
    // Names count from 1 where Switch() counts from 0. The single switch ends at 9, those of the
    // panel at 15 with their text in hexadecimal.
    for (const Want& w : {Want{Id(Form2->ktRotarySwitch1), "Switch", 4, 9, "4"},
                          Want{PanelSwitch(0), "Switch 1", 1, 15, "1"},
                          Want{PanelSwitch(3), "Switch 4", 10, 15, "A"},
                          Want{PanelSwitch(7), "Switch 8", 15, 15, "F"}}) {
        EXPECT_EQ(tree->Role(w.id), atspi::ROLE_DIAL);
        EXPECT_EQ(tree->Name(w.id), w.name);
        const std::optional<TAccessibleValue> v = tree->Value(w.id);
        ASSERT_TRUE(v) << w.name;
        EXPECT_EQ(v->Current, w.value) << w.name;
        EXPECT_EQ(v->Minimum, 0);
        EXPECT_EQ(v->Maximum, w.maximum);
        EXPECT_EQ(v->Text, w.text);
        EXPECT_EQ(tree->Attributes(w.id).at("valuetext"), w.text);
    }
    const TAccessibleId edit = Id(Form2->Edit1);
    EXPECT_TRUE(tree->HasText(edit));
    // States() is a set of bits with the state's number as the bit position; the mask leaves the
    // edit box's other states out of the comparison.
    EXPECT_EQ(tree->States(edit) & (1ull << atspi::STATE_EDITABLE), 1ull << atspi::STATE_EDITABLE);
    EXPECT_FALSE(tree->Value(edit));
    // Extents: the screen's and the window's differ by the window's place.
    const TRect inWindow = tree->Extents(Id(Form2->ktRotarySwitch1), true);
    const TRect onScreen = tree->Extents(Id(Form2->ktRotarySwitch1), false);
    const TRect client = Form2->Host()->ScreenBounds();
    EXPECT_EQ(onScreen.Left - inWindow.Left, client.Left);
    EXPECT_EQ(inWindow.Width(), Form2->ktRotarySwitch1->Width());
}

TEST_F(AccessibleTreeTest, ValuesAndActionsTurnTheSwitchesWithinTheirRange) {
    const TAccessibleId hex = PanelSwitch(3);
    struct Case {
        double value;
        bool accepted;
        int position;
    };
    // The cases run in order on one switch. 11.6 rounds to 12, -3 and 1e300 are held to the ends 0
    // and 15, and the values that are not finite are refused, which leaves the 15 of the case
    // before them.
    for (const Case& c :
         {Case{11, true, 11}, Case{11.6, true, 12}, Case{-3, true, 0}, Case{1e300, true, 15},
          Case{std::nan(""), false, 15}, Case{INFINITY, false, 15}}) {
        EXPECT_EQ(tree->SetValue(hex, c.value), c.accepted) << c.value;
        EXPECT_EQ(Form2->ktRotarySwitchPanel1->Switch(3)->Position(), c.position) << c.value;
    }
    // Only the fourth digit has moved, from A to F.
    EXPECT_EQ(Form2->ktRotarySwitchPanel1->Setting(), "104F022F");
    EXPECT_EQ(Form2->Edit1->Text(), "104F022F"); // the program's OnChange ran

    const TAccessibleId single = Id(Form2->ktRotarySwitch1);
    // From 4, one increase gives 5 and two decreases give 3. With two actions, the indexes 2 and
    // -1 lie just outside the range and are refused.
    ASSERT_EQ(tree->Actions(single).size(), 2u);
    EXPECT_TRUE(tree->DoAction(single, 0)); // increase
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 5);
    EXPECT_TRUE(tree->DoAction(single, 1)); // decrease
    EXPECT_TRUE(tree->DoAction(single, 1));
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 3);
    EXPECT_FALSE(tree->DoAction(single, 2));
    EXPECT_FALSE(tree->DoAction(single, -1));
    EXPECT_FALSE(tree->SetValue(Id(Form2->Edit1), 3)); // no value there
}

TEST_F(AccessibleTreeTest, ChangesBecomeEvents) {
    const TAccessibleId single = Id(Form2->ktRotarySwitch1);
    const TAccessibleId edit = Id(Form2->Edit1);
    const TAccessibleId panel = Id(Form2->ktRotarySwitchPanel1);
    EXPECT_EQ(Events(), std::vector<std::string>{}); // nothing changed yet

    // A click: the switch's value, then the edit box's text and caret.
    const TPoint p = Form2->ktRotarySwitch1->ClientToWindow({20, 35});
    // The switch goes from 4 to 5 and the edit box, empty until now, receives one character at
    // offset 0. No focus event is expected, since the switch has the focus already and gives it up
    // only at the Tab below.
    platform->Click(Window(Form2), MouseButtonId::Left, p.X, p.Y);
    const std::string s = std::to_string(single), e = std::to_string(edit);
    EXPECT_EQ(Events(), (std::vector<std::string>{"value " + s + " 5", "insert " + e + " 0 1 5"}));

    // A panel switch through the tree: its value, the panel's setting, the edit box replaced
    // in its changed part only.
    Form2->Edit1->SetText("104A022F");
    // Drops the events of SetText, so that the next comparison holds only what the panel switch
    // causes.
    Events();
    // A becomes B at index 3 of the setting, so the edit box reports one character deleted and one
    // inserted at offset 3, not the whole text.
    tree->SetValue(PanelSwitch(3), 11);
    const std::string sw = std::to_string(PanelSwitch(3));
    // In the tree's order: the panel before its switches, the edit box last.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"description " + std::to_string(panel) + " 104B022F",
                                        "value " + sw + " 11", "delete " + e + " 3 1 A",
                                        "insert " + e + " 3 1 B"}));

    // The focus moves by Tab: states and one focus event.
    platform->Key(Window(Form2), VK_TAB);
    const std::string first = std::to_string(PanelSwitch(0));
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"state " + s + " focused 0",
                                        "state " + first + " focused 1", "focus " + first}));
}

TEST_F(AccessibleTreeTest, SwitchesThePanelMakesAnewReplaceTheOldOnes) {
    const TAccessibleId panel = Id(Form2->ktRotarySwitchPanel1);
    // Kept from before the change, as the switch at index 0 has another id afterwards.
    const TAccessibleId old = PanelSwitch(0);
    Form2->ktRotarySwitchPanel1->SetNumSwitches(2);
    // Even the first two switches are not kept when the number falls from 8 to 2: eight children
    // leave and two new ones arrive.
    const std::vector<std::string> events = Events();
    // The old switches are gone: their numbers find nothing, and never come back.
    EXPECT_EQ(tree->Find(old), nullptr);
    EXPECT_FALSE(tree->Exists(old));
    // An id that is gone still gets an answer, the defunct bit and no other.
    EXPECT_EQ(tree->States(old), 1ull << atspi::STATE_DEFUNCT);
    EXPECT_FALSE(tree->SetValue(old, 3));
    EXPECT_EQ(tree->Children(panel).size(), 2u);
    EXPECT_NE(PanelSwitch(0), old);
    const std::string p = std::to_string(panel);
    // Counted, not compared as a whole, because the list may hold other events of the same change.
    EXPECT_EQ(std::count(events.begin(), events.end(), "remove " + p), 8);
    EXPECT_EQ(std::count(events.begin(), events.end(), "add " + p), 2);
}

TEST_F(AccessibleTreeTest, TextCaretAndSelectionInCharacters) {
    const TAccessibleId edit = Id(Form2->Edit1);
    // The literal is split before the last "e", which is a hexadecimal digit and would otherwise
    // be read as part of the \x9F escape.
    Form2->Edit1->SetText("gr\xC3\xBC\xC3\x9F"
                          "e"); // "grüße": 5 characters, 7 bytes
    // The tree counts characters and the edit box bytes: the four characters before the caret take
    // 1 + 1 + 2 + 2 = 6 bytes.
    EXPECT_TRUE(tree->SetCaretOffset(edit, 4));
    EXPECT_EQ(Form2->Edit1->SelStart(), 6);
    EXPECT_EQ(tree->CaretOffset(edit), 4);
    // 6 would be a valid byte offset, but the text has only 5 characters.
    EXPECT_FALSE(tree->SetCaretOffset(edit, 6));
    EXPECT_FALSE(tree->SetCaretOffset(edit, -1));
    // The end is exclusive: characters 1 and 2, which are three bytes.
    EXPECT_TRUE(tree->SetSelection(edit, 1, 3));
    EXPECT_EQ(Form2->Edit1->SelText(), "r\xC3\xBC");
    EXPECT_EQ(tree->Selection(edit), (std::pair{1, 3}));
    // A reversed range and an end past the text are refused, not put right.
    EXPECT_FALSE(tree->SetSelection(edit, 3, 1));
    EXPECT_FALSE(tree->SetSelection(edit, 0, 9));
}

TEST_F(AccessibleTreeTest, AHintIsAToolTipWhileItIsUpAndNamesTheSwitch) {
    using namespace std::chrono_literals;
    TktRotarySwitch* sw = Form2->ktRotarySwitch1;
    // The part before the bar becomes the name, in place of "Switch", and the part after it the
    // description.
    sw->SetHint("Tens|Turns the tens");
    sw->SetShowHint(true);
    EXPECT_EQ(tree->Name(Id(sw)), "Tens");
    EXPECT_EQ(tree->Description(Id(sw)), "Turns the tens");
    // Setting a hint opens no window by itself; the frame is still the only one.
    ASSERT_EQ(tree->Children(kAccessibleApplication).size(), 1u);
    const TPoint p = sw->ClientToWindow({10, 10});
    // The move is processed before the time is advanced, so that the pointer already rests on the
    // switch while the 3000 ms pass; the second round of messages lets the tool tip come up.
    platform->MouseMove(Window(Form2), p.X, p.Y);
    Application->ProcessMessages();
    platform->Advance(3000ms);
    Application->ProcessMessages();
    const std::vector<TAccessibleId> windows = tree->Children(kAccessibleApplication);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(tree->Role(windows[1]), atspi::ROLE_TOOL_TIP);
    EXPECT_EQ(tree->Name(windows[1]), "Tens");
    platform->Key(Window(Form2), 'X'); // a key hides it
    Application->ProcessMessages();
    EXPECT_EQ(tree->Children(kAccessibleApplication).size(), 1u);
}

TEST_F(AccessibleTreeTest, AnOpenPopupMenuShowsItsItemsAndOneCanBeChosen) {
    auto* menu = NewComponent<TPopupMenu>(Form2);
    std::vector<TMenuItem*> items;
    // The captions cover an ampersand at the start, one in the middle and a doubled one, which
    // stands for a plain "&" in the name.
    for (const char* caption : {"&Reset", "Set &all", "Salt && pepper"}) {
        items.push_back(NewComponent<TMenuItem>(Form2));
        items.back()->SetCaption(caption);
        menu->Add(items.back());
    }
    items[2]->SetEnabled(false);
    // One handler serves all three items, so the caption it stores tells which of them was
    // clicked.
    struct TChosen : TObject {
        std::string chosen;
        void Pick(TObject* sender) { chosen = static_cast<TMenuItem*>(sender)->Caption(); }
    } handler;
    for (TMenuItem* item : items)
        item->OnClick = TNotifyEvent::Make(&handler, &TChosen::Pick);
    Form2->Edit1->SetPopupMenu(menu);

    // Looked at from inside the menu's own loop, as the server does while it is open.
    std::vector<std::string> names;
    std::vector<uint32_t> roles;
    // Starts as false, so that the check at the end also fails if the menu was never looked at.
    bool disabledRefused = false;
    TRect second;
    TEventLoop& loop = TEventLoop::Instance();
    // Declared ahead of the lambda, which takes it by reference: the id is known only once
    // AddIdleHook() has returned.
    TEventLoop::HookId hook = 0;
    hook = loop.AddIdleHook([&] {
        if (!menu->IsOpen())
            return;
        // Removed on the first pass that finds the menu open, so that the items are read and
        // chosen once.
        loop.RemoveIdleHook(hook);
        const TAccessibleId frame = Id(Form2);
        for (TAccessibleId child : tree->Children(frame))
            if (tree->Role(child) == atspi::ROLE_POPUP_MENU) {
                for (TAccessibleId item : tree->Children(child)) {
                    roles.push_back(tree->Role(item));
                    names.push_back(tree->Name(item));
                    EXPECT_EQ(tree->Parent(item), child);
                }
                const std::vector<TAccessibleId> ids = tree->Children(child);
                second = tree->Extents(ids[1], true);
                EXPECT_EQ(second, menu->ItemRect(1));
                EXPECT_FALSE(second.IsEmpty());
                // The disabled item is tried first, while the menu is still open; choosing the
                // enabled one is what closes it.
                disabledRefused = !tree->DoAction(ids[2], 0);
                EXPECT_TRUE(tree->DoAction(ids[1], 0));
            }
    });
    const TPoint p = Form2->Edit1->ClientToWindow({5, 5});
    // The right click opens the menu, whose own loop then runs the hook, so the hook has to be in
    // place before this line.
    platform->Click(Window(Form2), MouseButtonId::Right, p.X, p.Y);
    Application->ProcessMessages();
    // For a run in which the menu never opened: the hook would otherwise stay registered with
    // references to this test's locals.
    loop.RemoveIdleHook(hook);
    EXPECT_EQ(roles, std::vector<uint32_t>(3, atspi::ROLE_MENU_ITEM));
    EXPECT_EQ(names, (std::vector<std::string>{"Reset", "Set all", "Salt & pepper"}));
    EXPECT_TRUE(disabledRefused);
    // Caption() keeps the ampersand that the accessible name leaves out.
    EXPECT_EQ(handler.chosen, "Set &all");
    EXPECT_FALSE(menu->IsOpen());
    // Closed, the items are no children of anything shown.
    for (TAccessibleId child : tree->Children(Id(Form2)))
        EXPECT_NE(tree->Role(child), atspi::ROLE_POPUP_MENU);
}

} // namespace
