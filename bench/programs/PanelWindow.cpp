// panel-window [N]: a window holding one panel of N hexadecimal switches (1,000 by default),
// read from a form stream as a user's form is, for timing start-up with KT_TRACE.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/FormConvert.h"
#include "kt/forms/Application.h"
#include "kt/forms/Program.h"
#include "kt/forms/Resources.h"
#include "kt/ktswitch/ktRotarySwitch.h"

#include <cstdlib>
#include <string>

namespace kt {

class TPanelWindow : public TForm {
    KT_CLASS(TPanelWindow, TForm)
public:
    using TForm::TForm;
    // Set by the reader through the field declared in StaticClass, whose name must match the
    // object's name in the stream.
    TktRotarySwitchPanel* Panel1 = nullptr;
};

const TClassInfo& TPanelWindow::StaticClass() {
    static const auto info =
        TClassBuilder<TPanelWindow>("TPanelWindow").Field("Panel1", &TPanelWindow::Panel1).Build();
    return *info;
}

} // namespace kt

int main(int argc, char** argv) {
    using namespace kt;
    // atoi gives 0 for text that isn't a number, which asks for a panel of no switches with an
    // empty Setting.
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    // Static because RegisterResource is given just a pointer and a size: the bytes stay in place
    // after the lambda returns. The lambda can use it without capturing it.
    static std::string stream;
    return RunProgram("panel-window", [n] {
        std::string setting;
        // One digit per switch, starting over after F: 18 switches give 0123456789ABCDEF01.
        for (int i = 0; i < n; ++i)
            setting += "0123456789ABCDEF"[i % 16];
        stream = ObjectTextToBinary("object PanelWindow: TPanelWindow\n"
                                    "  Width = 1200\n"
                                    "  Height = 140\n"
                                    "  Caption = 'Panel of " +
                                    std::to_string(n) +
                                    " switches'\n"
                                    "  Color = clBtnFace\n"
                                    "  object Panel1: TktRotarySwitchPanel\n"
                                    "    Left = 8\n"
                                    "    Top = 8\n"
                                    "    NumSwitches = " +
                                    std::to_string(n) + "\n    Setting = '" + setting +
                                    "'\n"
                                    "    Switches.SwitchMode = smHexadecimal\n"
                                    "  end\n"
                                    "end\n");
        // Must come before CreateForm, whose form is read from this resource. The name is that of
        // the form's class, as in the stream's first line.
        RegisterResource("TPanelWindow", reinterpret_cast<const unsigned char*>(stream.data()),
                         stream.size());
        TPanelWindow* window = nullptr;
        Application->Initialize();
        // The pointer's type tells CreateForm which class to create.
        Application->CreateForm(window);
        Application->Run();
    });
}
