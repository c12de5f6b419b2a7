// The window of SwitchForm.dfm compiled into the program: kt_add_form_resources in
// CMakeLists.txt converts the file at build time and registers it as the resource TSWITCHFORM,
// which CreateForm reads into a new TSwitchForm (SwitchForm.h).
//
//   form-compiled-in                        opens the window (KT_PLATFORM=headless: none)
//   form-compiled-in --check                headless: clicks and prints the edit box each time
//   form-compiled-in --screenshot out.png   headless: saves the window
#include "SwitchForm.h"

using namespace kt;

int main(int argc, char** argv) {
    example::Options options;
    if (!example::ParseOptions(argc, argv, options, false))
        return 2;
    return RunProgram("form-compiled-in", [&] {
        Application->Initialize();
        RegisterRotarySwitchClasses();
        TSwitchForm* form = nullptr;
        Application->CreateForm(form);
        example::RunSwitchForm(form, options);
    });
}
