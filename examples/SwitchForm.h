#pragma once
// The form class of SwitchForm.dfm, whose published fields and methods the form file names:
// its panel's and switch's OnChange name PanelChange and SwitchChange, which write into the
// edit box. form-from-file reads the file at run time, form-compiled-in has it compiled in.
#include "HeadlessCheck.h"

#include <kt/classes/ClassBuilder.h>
#include <kt/forms/Forms.h>
#include <kt/ktswitch/ktRotarySwitch.h>

#include <cstdio>

class TSwitchForm : public kt::TForm {
    KT_CLASS(TSwitchForm, kt::TForm)
public:
    using TForm::TForm;

    // Set by the reader from the components of the same names.
    kt::TktRotarySwitchPanel* Panel = nullptr;
    kt::TktRotarySwitch* Switch = nullptr;
    kt::TEdit* Edit = nullptr;

    void PanelChange(kt::TObject*) { Edit->SetText(Panel->Setting()); }
    void SwitchChange(kt::TObject*) {
        // A switch read with OnChange before Position reports while the form is read.
        if (Edit)
            Edit->SetText(kt::IntToStr(Switch->Position()));
    }
};

// What the form file may name: the fields, and the methods its events are bound to.
inline const kt::TClassInfo& TSwitchForm::StaticClass() {
    using C = TSwitchForm;
    static const auto info = kt::TClassBuilder<C>("TSwitchForm")
                                 .Field("Panel", &C::Panel)
                                 .Field("Switch", &C::Switch)
                                 .Field("Edit", &C::Edit)
                                 .Method("PanelChange", &C::PanelChange)
                                 .Method("SwitchChange", &C::SwitchChange)
                                 .Build();
    return *info;
}

namespace example {

// Runs the window, or with --check / --screenshot clicks it headless and reports.
inline void RunSwitchForm(TSwitchForm* form, const Options& options) {
    if (!options.Check && options.Screenshot.empty()) {
        kt::Application->Run();
        return;
    }
    RunHeadless(form, options, [form] {
        const auto report = [form](const char* what) {
            std::printf("%s: %s\n", what, form->Edit->Text().c_str());
        };
        Click(form->Panel->Switch(5), kt::MouseButtonId::Left);
        report("left click on switch 6 of the panel");
        Click(form->Switch, kt::MouseButtonId::Right);
        report("right click on the switch");
    });
}

} // namespace example
