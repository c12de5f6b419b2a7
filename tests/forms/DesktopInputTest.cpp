// Hover, hints, the keyboard's system keys and the blinking caret, on the headless platform
// with its clock.
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kt;
using namespace std::chrono_literals;

namespace {

// Records what the controls hear.
class TRecorder : public TObject {
public:
    // One line per event, in the order they came, so a test can compare the whole sequence.
    std::vector<std::string> log;
    void Enter(TObject* s) { log.push_back("enter " + static_cast<TComponent*>(s)->Name()); }
    void Leave(TObject* s) { log.push_back("leave " + static_cast<TComponent*>(s)->Name()); }
    void Popup(TObject* s, TPoint p, bool&) {
        log.push_back("popup " + static_cast<TComponent*>(s)->Name() + " " + std::to_string(p.X) +
                      "," + std::to_string(p.Y));
    }
};

class DesktopInput : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Application->CreateForm(form);
        // The tests use fixed points: 20,20 lies in A, 120,20 in B, and 250,200 on the bare form.
        form->SetBounds(0, 0, 308, 227);
        form->SetName("Form");
        a = Child("A", 10, 10);
        b = Child("B", 110, 10);
        edit = NewComponent<TEdit>(form);
        edit->SetName("Edit");
        edit->SetParent(form);
        edit->SetBounds(10, 100, 120, 21);
    }
    TCustomControl* Child(const std::string& name, int x, int y) {
        auto* c = NewComponent<TCustomControl>(form);
        c->SetName(name);
        c->SetParent(form);
        c->SetBounds(x, y, 80, 60);
        c->OnMouseEnter = TNotifyEvent::Make(&rec, &TRecorder::Enter);
        c->OnMouseLeave = TNotifyEvent::Make(&rec, &TRecorder::Leave);
        return c;
    }
    void Pump() { Application->ProcessMessages(); }
    // Moves the platform's clock instead of sleeping, then handles what has come due, so limits
    // can be tested to the millisecond.
    void Wait(std::chrono::milliseconds ms) {
        platform->Advance(ms);
        Pump();
    }
    void MoveTo(int x, int y) {
        platform->MouseMove(Window(form), x, y);
        Pump();
    }
    // The platform's own record of the hint window, or null while there is none.
    const HeadlessPlatform::Window* HintWindow() {
        THintWindow* h = Application->HintWindow();
        return h ? platform->Find(h->Host()->Window()) : nullptr;
    }

    TForm* form = nullptr;
    TCustomControl* a = nullptr;
    TCustomControl* b = nullptr;
    TEdit* edit = nullptr;
    TRecorder rec;
};

TEST_F(DesktopInput, HoverEntersAndLeavesControlsAndForgetsOneThatGoes) {
    ShowAndPump(form);
    MoveTo(20, 20);
    MoveTo(30, 30); // within A: nothing new
    MoveTo(120, 20);
    // Moves inside the window cannot leave it, so the event is posted directly.
    platform->Post({.Kind = EventKind::MouseLeave, .Window = Window(form)});
    Pump();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B"}));
    rec.log.clear();
    MoveTo(20, 20);
    EXPECT_EQ(form->Host()->Hover(), a);
    delete a; // no leave for a control that is being freed, and no dangling hover
    EXPECT_EQ(form->Host()->Hover(), nullptr);
    MoveTo(120, 20);
    // The log was cleared before A was entered again, so a "leave A" from the deletion would show
    // here.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"enter A", "enter B"}));
}

TEST_F(DesktopInput, HintShowsAfterThePauseBelowThePointerAndHidesAsUsual) {
    // The part before the bar is shown in the hint window; the part after it becomes the
    // application's Hint, already set while the pause is still running.
    a->SetHint("Turn it|Turns the switch one step");
    a->SetShowHint(true);
    ShowAndPump(form);
    struct Case {
        const char* name;
        std::function<void()> hide;
    };
    // Each entry is one way to make the hint go; the last lets the time run out that a hint stays
    // up.
    const std::vector<Case> cases = {
        {"press", [&] { platform->MouseDown(Window(form), MouseButtonId::Left, 21, 21); }},
        {"key", [&] { platform->KeyDown(Window(form), 'X'); }},
        {"leave", [&] { platform->Post({.Kind = EventKind::MouseLeave, .Window = Window(form)}); }},
        {"other control", [&] { platform->MouseMove(Window(form), 200, 200); }},
        {"hide pause", [&] { platform->Advance(2500ms); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving A first makes the return a new visit with its own pause. Without it no hint
        // would come, as the end of the loop shows.
        MoveTo(250, 200); // the form: no hint
        MoveTo(20, 20);
        Wait(499ms);
        EXPECT_EQ(HintWindow(), nullptr);
        EXPECT_EQ(Application->Hint(), "Turns the switch one step");
        Wait(1ms);
        const auto* hint = HintWindow();
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->Visible);
        EXPECT_EQ(hint->Spec.Kind, WindowKind::Tooltip);
        EXPECT_EQ(Application->HintWindow()->Text(), "Turn it");
        const PlatformRect screen = platform->ClientBounds(Window(form));
        // The hint starts at the pointer's x, 20, and 20 pixels below its y: 20 + 20 = 40.
        EXPECT_EQ(hint->Spec.Left, screen.X + 20);
        EXPECT_EQ(hint->Spec.Top, screen.Y + 40);
        // Framed, on the info colour.
        const WindowId hw = Application->HintWindow()->Host()->Window();
        const TColor bk = ColorToRGB(clInfoBk), frame = ColorToRGB(clWindowFrame);
        // TColor has red in its lowest byte, while the pixel read has it in the highest of three:
        // 0x0000FF becomes 0xFF0000. Green stays in the middle.
        auto rgb = [](TColor c) {
            return uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        };
        // The corner is frame and 1,1 is already background, so the frame is one pixel wide.
        EXPECT_EQ(platform->PixelAt(hw, 0, 0), rgb(frame));
        EXPECT_EQ(platform->PixelAt(hw, 1, 1), rgb(bk));
        c.hide();
        Pump();
        EXPECT_EQ(HintWindow(), nullptr);
        if (std::string(c.name) == "press")
            platform->MouseUp(Window(form), MouseButtonId::Left, 21, 21);
        Wait(3000ms); // no second hint over the same control
        EXPECT_EQ(HintWindow(), nullptr);
    }
}

} // namespace

namespace {

TEST_F(DesktopInput, AHintShownAfterTheScreenChangedScaleTakesItsResolution) {
    a->SetHint("Turn it");
    a->SetShowHint(true);
    ShowAndPump(form);
    auto showHint = [&] {
        MoveTo(250, 200);
        MoveTo(20, 20);
        Wait(500ms);
    };
    showHint();
    ASSERT_NE(HintWindow(), nullptr);
    // Measured before the change of scale, since the second hint is judged against the first.
    const int height = HintWindow()->Spec.ClientHeight;
    const int fontHeight = Application->HintWindow()->Font().Height();
    platform->ChangeScreenScale(192);
    Pump();
    showHint();
    ASSERT_NE(HintWindow(), nullptr);
    EXPECT_EQ(Application->HintWindow()->Font().Height(), 2 * fontHeight);
    // The font doubles exactly; the window only has to grow by more than half, which leaves room
    // for rounding and fixed margins.
    EXPECT_GT(HintWindow()->Spec.ClientHeight, 3 * height / 2);
}

TEST_F(DesktopInput, HintComesFromTheParentAndFollowsShowHintSettings) {
    form->SetHint("Form hint");
    // Set on the form alone; A has neither a hint nor a setting of its own and takes both from its
    // parent.
    form->SetShowHint(true); // children take it: ParentShowHint
    ShowAndPump(form);
    EXPECT_TRUE(a->ShowHint());
    MoveTo(20, 20);
    Wait(500ms);
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(Application->HintWindow()->Text(), "Form hint");
    // Moving on while a hint shows brings the next one after the short pause.
    b->SetHint("B|long B");
    MoveTo(120, 20);
    EXPECT_EQ(Application->HintWindow(), nullptr);
    // 50 ms is enough here, where a first hint needs 500.
    Wait(50ms);
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(Application->HintWindow()->Text(), "B");
    // No hint where the control says no, or the application does.
    for (bool appShows : {true, false}) {
        Application->SetShowHint(appShows);
        // One round has the application on and the control off, the other the reverse: either one
        // alone keeps the hint away.
        a->SetShowHint(appShows ? false : true);
        MoveTo(250, 200);
        MoveTo(20, 20);
        Wait(3000ms);
        EXPECT_EQ(Application->HintWindow(), nullptr);
    }
    Application->SetShowHint(true);
}

TEST_F(DesktopInput, MenuKeyAndShiftF10OpenTheFocusedControlsMenuAtTheControl) {
    auto* menu = NewComponent<TPopupMenu>(form);
    auto* item = NewComponent<TMenuItem>(form);
    item->SetCaption("Item");
    menu->Add(item);
    edit->SetPopupMenu(menu);
    edit->OnContextPopup = TContextPopupEvent::Make(&rec, &TRecorder::Popup);
    ShowAndPump(form);
    edit->SetFocus();
    for (auto [key, mods] : {std::pair{VK_APPS, uint16_t(0)}, std::pair{VK_F10, kModShift}}) {
        rec.log.clear();
        // Both keys are queued before the one Pump, so the Escape is already waiting when the menu
        // opens.
        platform->KeyDown(Window(form), key, mods);
        platform->Key(Window(form), VK_ESCAPE); // closes the open menu
        Pump();
        // -1,-1 is the position given when the keyboard, and not the pointer, asked for the menu.
        EXPECT_EQ(rec.log, std::vector<std::string>{"popup Edit -1,-1"});
        EXPECT_EQ(menu->PopupComponent(), edit);
        EXPECT_FALSE(menu->IsOpen());
    }
}

TEST_F(DesktopInput, AltF4ClosesTheFormAsItsCloseButtonDoes) {
    ShowAndPump(form);
    platform->KeyDown(Window(form), VK_F4, kModAlt);
    Pump();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(DesktopInput, CaretBlinksAtTheDesktopsRateOnlyWhileTheWindowIsActive) {
    platform->SetCaretBlink({.PhaseMs = 500, .TimeoutMs = 3000});
    ShowAndPump(form);
    edit->SetFocus();
    Pump();
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        // Sampled before each wait, at 0, 500, 1000 and 1500 ms: on, off, on, off.
        seen += edit->CaretShown() ? '|' : ' ';
        Wait(500ms);
    }
    EXPECT_EQ(seen, "| | ");
    platform->Type(Window(form), "x"); // input shows the caret at once and starts afresh
    Pump();
    // The phase counts from the key, so the caret stays on for a full 500 ms after it.
    Wait(499ms);
    EXPECT_TRUE(edit->CaretShown());
    Wait(1ms);
    EXPECT_FALSE(edit->CaretShown());
    // Inactive: no caret and no timer wakes the loop.
    platform->Post({.Kind = EventKind::FocusLost, .Window = Window(form)});
    Pump();
    EXPECT_FALSE(edit->CaretShown());
    EXPECT_EQ(TEventLoop::Instance().NextDue(), kNoDeadline);
    platform->Post({.Kind = EventKind::FocusGained, .Window = Window(form)});
    Pump();
    EXPECT_TRUE(edit->CaretShown());
    EXPECT_EQ(form->ActiveControl(), edit);
    // After the timeout without input the caret rests, on, and the loop sleeps.
    Wait(3000ms);
    // 3500 ms are seven phases, after which a caret still blinking would be off. That it is on
    // shows that it came to rest.
    Wait(500ms);
    EXPECT_TRUE(edit->CaretShown());
    EXPECT_EQ(TEventLoop::Instance().NextDue(), kNoDeadline);
}

TEST_F(DesktopInput, ACaretThatDoesNotBlinkStaysOnAndWakesNothing) {
    // Neither zero nor a negative phase is a blink rate; both have to leave the loop without a
    // deadline.
    for (const int phase : {0, -1}) {
        platform->SetCaretBlink({.PhaseMs = phase, .TimeoutMs = 0});
        ShowAndPump(form);
        edit->SetFocus();
        platform->Type(Window(form), "x");
        Pump();
        EXPECT_EQ(TEventLoop::Instance().NextDue(), kNoDeadline) << phase;
        Wait(2000ms);
        EXPECT_TRUE(edit->CaretShown()) << phase;
    }
}

} // namespace
