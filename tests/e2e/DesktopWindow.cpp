// A window for the desktop end-to-end test, built in code: a switch with a hint and a popup
// menu, a panel whose switches show the panel's hint, and an edit box.
//
//   Switch  at 20, 20 (40 x 70), hint "Turn it|Turns the switch", menu with one item "Zero"
//   Panel   at 100, 20, hint "Panel|The panel's switches"
//   Edit    at 20, 150 (200 x 21)
#include "kt/forms/Forms.h"
#include "kt/ktswitch/ktRotarySwitch.h"

using namespace kt;

namespace {

class TDesktopForm : public TForm {
public:
    explicit TDesktopForm(TComponent* owner) : TForm(owner) {
        SetCaption("Desktop test");
        SetBounds(100, 100, 420, 260);
        SetColor(clBtnFace);
        SetShowHint(true);
        auto* sw = NewComponent<TktRotarySwitch>(this);
        sw->SetParent(this);
        sw->SetBounds(20, 20, 40, 70);
        sw->SetHint("Turn it|Turns the switch");
        auto* menu = NewComponent<TPopupMenu>(this);
        auto* zero = NewComponent<TMenuItem>(this);
        zero->SetCaption("Zero");
        menu->Add(zero);
        sw->SetPopupMenu(menu);
        auto* panel = NewComponent<TktRotarySwitchPanel>(this);
        panel->SetParent(this);
        panel->SetLeft(100);
        panel->SetTop(20);
        panel->SetNumSwitches(2);
        panel->SetHint("Panel|The panel's switches");
        auto* edit = NewComponent<TEdit>(this);
        edit->SetParent(this);
        edit->SetBounds(20, 150, 200, 21);
        sw->SetTabOrder(0);
    }
};

} // namespace

int main() {
    return RunProgram("desktop-window", [] {
        Application->Initialize();
        TDesktopForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
    });
}
