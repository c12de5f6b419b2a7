/*
 * Starts the application, creates the demo window and runs its event loop.
 */
#include "Unit2.h"
#include "kt/forms/Application.h"
#include "kt/forms/Program.h"

int main() {
    using namespace kt;
    return RunProgram("SwitchDemo", [] {
        Application->Initialize();
        Application->CreateForm(Form2);
        Application->Run();
    });
}
