#include "Unit2.h"
#include "forms/Application.h"
#include "forms/Program.h"

int main() {
    using namespace kt;
    return RunProgram("SwitchDemo", [] {
        Application->Initialize();
        Application->CreateForm(Form2);
        Application->Run();
    });
}
