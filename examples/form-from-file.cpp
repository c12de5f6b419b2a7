// A window read from a text form file at run time, SwitchForm.dfm by default, into the form
// class TSwitchForm (SwitchForm.h), whose published fields and methods the form file names.
//
//   form-from-file [FORM.dfm]               opens the window (KT_PLATFORM=headless: none)
//   form-from-file --check                  headless: clicks and prints the edit box each time
//   form-from-file --screenshot out.png     headless: saves the window
#include "SwitchForm.h"

using namespace kt;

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
        // Text form or binary stream: a file that is neither, or does not read, raises.
        TSwitchForm* form = nullptr;
        Application->CreateFormFromFile(options.File, form);
        example::RunSwitchForm(form, options);
    });
}
