// A window built in code, without a form file: a panel of four hexadecimal switches captioned
// "Address", one decimal switch, and an edit box that shows the value of whichever changed
// last.
//
//   switches-in-code                        opens the window (KT_PLATFORM=headless: none)
//   switches-in-code --check                headless: clicks and prints the edit box each time
//   switches-in-code --screenshot out.png   headless: saves the window
#include "HeadlessCheck.h"

#include <kt/forms/Forms.h>
#include <kt/ktswitch/ktRotarySwitch.h>

#include <cstdio>

using namespace kt;

class TSwitchesForm : public TForm {
public:
    explicit TSwitchesForm(TComponent* owner) : TForm(owner) {
        SetCaption("Switches in code");
        SetClientSize(300, 140);
        SetColor(clBtnFace);

        // Components belong to the form, which frees them; their parent shows them.
        Panel = NewComponent<TktRotarySwitchPanel>(this);
        Panel->SetParent(this);
        Panel->SetLeft(16);
        Panel->SetTop(16);
        Panel->SetNumSwitches(4);
        Panel->Switches().SetSwitchMode(smHexadecimal);
        Panel->Labels().SetSwitchLabel("Address");
        Panel->SetSetting("00A0");
        Panel->OnChange = [this](TObject*) { Edit->SetText(Panel->Setting()); };

        Switch = NewComponent<TktRotarySwitch>(this);
        Switch->SetParent(this);
        Switch->SetBounds(236, 16, 40, 70);
        Switch->SetPosition(4);
        Switch->OnChange = [this](TObject*) { Edit->SetText(IntToStr(Switch->Position())); };

        Edit = NewComponent<TEdit>(this);
        Edit->SetParent(this);
        Edit->SetBounds(16, 104, 260, 21);
    }

    TktRotarySwitchPanel* Panel = nullptr;
    TktRotarySwitch* Switch = nullptr;
    TEdit* Edit = nullptr;
};

int main(int argc, char** argv) {
    example::Options options;
    if (!example::ParseOptions(argc, argv, options, false))
        return 2;
    return RunProgram("switches-in-code", [&] {
        Application->Initialize();
        TSwitchesForm* form = nullptr;
        Application->CreateForm(form);
        if (!options.Check && options.Screenshot.empty()) {
            Application->Run();
            return;
        }
        example::RunHeadless(form, options, [form] {
            const auto report = [form](const char* what) {
                std::printf("%s: %s\n", what, form->Edit->Text().c_str());
            };
            example::Click(form->Panel->Switch(0), MouseButtonId::Left);
            report("left click on switch 1 of the panel");
            example::Click(form->Panel->Switch(2), MouseButtonId::Right);
            report("right click on switch 3 of the panel");
            example::Click(form->Switch, MouseButtonId::Left);
            report("left click on the switch");
        });
    });
}
