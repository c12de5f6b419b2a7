/*
 * Runs the demo window: the lambda given to RunProgram initializes the application, creates Form2
 * and then runs the application, between starting and stopping accessibility where that is built
 * in.
 */
#include "Unit2.h"
#include "kt/forms/Application.h"
#include "kt/forms/Program.h"
#ifdef KT_HAVE_ACCESSIBILITY
#include "kt/accessibility/Accessibility.h"
#endif

int main() {
    using namespace kt;
    return RunProgram("SwitchDemo", [] {
        Application->Initialize();
#ifdef KT_HAVE_ACCESSIBILITY
        StartAccessibility(); // nothing until the first frame is shown
#endif
        Application->CreateForm(Form2);
        Application->Run();
#ifdef KT_HAVE_ACCESSIBILITY
        StopAccessibility();
#endif
    });
}
