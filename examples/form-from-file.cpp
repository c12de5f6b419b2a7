// A window read from a text form file at run time, SwitchForm.dfm by default: a form class of
// our own whose published fields and methods the form file names. Its panel's and switch's
// OnChange name PanelChange and SwitchChange, which write into the edit box.
//
//   form-from-file [FORM.dfm]               opens the window (KT_PLATFORM=headless: none)
//   form-from-file --check                  headless: clicks and prints the edit box each time
//   form-from-file --screenshot out.png     headless: saves the window
#include "HeadlessCheck.h"

#include <kt/classes/ClassBuilder.h>
#include <kt/forms/Forms.h>
#include <kt/ktswitch/ktRotarySwitch.h>

#include <cstdio>

using namespace kt;

class TSwitchForm : public TForm {
    KT_CLASS(TSwitchForm, TForm)
public:
    using TForm::TForm;

    // Set by the reader from the components of the same names.
    TktRotarySwitchPanel* Panel = nullptr;
    TktRotarySwitch* Switch = nullptr;
    TEdit* Edit = nullptr;

    void PanelChange(TObject*) { Edit->SetText(Panel->Setting()); }
    void SwitchChange(TObject*) {
        // A switch read with OnChange before Position reports while the form is read.
        if (Edit)
            Edit->SetText(IntToStr(Switch->Position()));
    }
};

// What the form file may name: the fields, and the methods its events are bound to.
const TClassInfo& TSwitchForm::StaticClass() {
    using C = TSwitchForm;
    static const auto info = TClassBuilder<C>("TSwitchForm")
                                 .Field("Panel", &C::Panel)
                                 .Field("Switch", &C::Switch)
                                 .Field("Edit", &C::Edit)
                                 .Method("PanelChange", &C::PanelChange)
                                 .Method("SwitchChange", &C::SwitchChange)
                                 .Build();
    return *info;
}

int main(int argc, char** argv) {
    example::Options options;
    if (!example::ParseOptions(argc, argv, options, true))
        return 2;
    if (options.File.empty())
        options.File = SWITCH_FORM_FILE;
    return RunProgram("form-from-file", [&] {
        Application->Initialize();
        // Classes the file names without a field of ours to tell them.
        RegisterRotarySwitchClasses();
        // Text form or binary stream: a file that is neither, or does not parse, raises.
        TSwitchForm* form = nullptr;
        Application->CreateFormFromFile(options.File, form);
        if (!options.Check && options.Screenshot.empty()) {
            Application->Run();
            return;
        }
        example::RunHeadless(form, options, [form] {
            const auto report = [form](const char* what) {
                std::printf("%s: %s\n", what, form->Edit->Text().c_str());
            };
            example::Click(form->Panel->Switch(5), MouseButtonId::Left);
            report("left click on switch 6 of the panel");
            example::Click(form->Switch, MouseButtonId::Right);
            report("right click on the switch");
        });
    });
}
