// Forms of every border style, for the end-to-end test of what the window manager is told:
//
//   window-styles   one form of 300 x 200 per border style, titled after it ("bsDialog"), and
//                   sizeable ones titled "wsMaximized", "wsMinimized" and "poDefault", shown in
//                   that state or left to the window manager to place; runs until closed
//
// The first is the main form: it gets its window before its style is set, as a form whose
// style changes at run time.
#include "kt/forms/Forms.h"

#include <string>

int main() {
    using namespace kt;
    return RunProgram("window-styles", [] {
        Application->Initialize();
        using S = TFormBorderStyle;
        const struct {
            const char* title;
            S style;
            TWindowState state;
            TPosition position;
        } windows[] = {
            {"bsDialog", S::bsDialog, TWindowState::wsNormal, TPosition::poDesigned},
            {"bsNone", S::bsNone, TWindowState::wsNormal, TPosition::poDesigned},
            {"bsSingle", S::bsSingle, TWindowState::wsNormal, TPosition::poDesigned},
            {"bsSizeable", S::bsSizeable, TWindowState::wsNormal, TPosition::poDesigned},
            {"bsToolWindow", S::bsToolWindow, TWindowState::wsNormal, TPosition::poDesigned},
            {"bsSizeToolWin", S::bsSizeToolWin, TWindowState::wsNormal, TPosition::poDesigned},
            {"wsMaximized", S::bsSizeable, TWindowState::wsMaximized, TPosition::poDesigned},
            {"wsMinimized", S::bsSizeable, TWindowState::wsMinimized, TPosition::poDesigned},
            {"poDefault", S::bsSizeable, TWindowState::wsNormal, TPosition::poDefault},
        };
        int i = 0;
        for (const auto& w : windows) {
            TForm* form = nullptr;
            Application->CreateForm(form);
            form->SetCaption(w.title);
            form->SetBorderStyle(w.style);
            form->SetPosition(w.position);
            form->SetWindowState(w.state);
            form->SetBounds(20 + 40 * i, 20 + 30 * i, 300, 200);
            if (form != Application->MainForm())
                form->Show();
            ++i;
        }
        Application->Run();
    });
}
