// A form whose first click raises an exception, which the application shows in the platform's
// message box (message_box_e2e.sh):
//
//   message-box-form   the form "Message box owner" at 100, 80 (400 x 300) of the application
//                      "Message box test"; every mouse press on it prints "down left|right X Y",
//                      and a left one raises an error of three lines, one of them with
//                      characters beyond Latin-1; runs until closed
#include "kt/forms/Forms.h"

#include <cstdio>

using namespace kt;

namespace {

class TMessageBoxForm : public TForm {
public:
    explicit TMessageBoxForm(TComponent* owner) : TForm(owner) {
        SetCaption("Message box owner");
        SetBounds(100, 80, 400, 300);
        SetColor(clBtnFace);
        OnMouseDown = TMouseEvent::Make(this, &TMessageBoxForm::FormMouseDown);
    }

private:
    void FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
        const bool left = button == mbLeft;
        std::printf("down %s %d %d\n", left ? "left" : "right", x, y);
        std::fflush(stdout);
        if (left)
            throw Exception(
                "Invalid assignment to property \"Position\" in TktRotarySwitch:\r\n"
                "Value must be compatible with the \"SwitchMode\" property\r\n"
                "Gr\u00fc\u00dfe \u20ac \u03a9 \u2713 \u6f22 (the last is not in the font)");
    }
};

} // namespace

int main() {
    return RunProgram("message-box-form", [] {
        Application->Initialize();
        Application->SetTitle("Message box test");
        TMessageBoxForm* form = nullptr;
        Application->CreateForm(form);
        Application->Run();
    });
}
