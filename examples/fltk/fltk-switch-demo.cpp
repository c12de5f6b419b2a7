// The demo's window rebuilt in FLTK: the same places and texts as the demo's form, with FLTK's
// boxes and input and our switch and panel.
#include <kt/fltk/Fl_Kt_Rotary_Switch.H>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <string>

int main(int argc, char** argv) {
    Fl_Window window(406, 225, "TktRotarySwitch Demo"); // the demo form's client area
    auto label = [](const char* text, int x, int y) {
        auto* box = new Fl_Box(x, y, 0, 16, text);
        box->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
        box->labelsize(11);
    };
    label("Left-click to increase a switches value, right-click to decrease it", 16, 8);
    label("decimal mode", 16, 128);
    label("hex mode", 216, 128);

    auto* sw = new Fl_Kt_Rotary_Switch(24, 40, 40, 70);
    sw->value(4);
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(88, 40);
    panel->num_switches(8);
    panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
    panel->setting("104A022F");
    auto* edit = new Fl_Input(82, 168, 241, 21);
    window.end();

    sw->callback(
        [](Fl_Widget* w, void* e) {
            const std::string text = std::to_string(static_cast<Fl_Kt_Rotary_Switch*>(w)->value());
            static_cast<Fl_Input*>(e)->value(text.c_str());
        },
        edit);
    panel->callback(
        [](Fl_Widget* w, void* e) {
            static_cast<Fl_Input*>(e)->value(static_cast<Fl_Kt_Rotary_Switch_Panel*>(w)->setting());
        },
        edit);
    window.show(argc, argv);
    return Fl::run();
}
