// The window of the FLTK end-to-end test: an input, then our switch at a known place; the
// switch's positions are echoed on stdout as they change.
#include "kt/fltk/Fl_Kt_Rotary_Switch.H"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    Fl_Window window(200, 100, "ktRotarySwitch FLTK e2e");
    auto* input = new Fl_Input(70, 10, 120, 24);
    auto* sw = new Fl_Kt_Rotary_Switch(10, 10, 40, 70);
    sw->background_color(fl_rgb_color(0xD4, 0xD0, 0xC8));
    sw->value(4);
    window.end();
    sw->callback(
        [](Fl_Widget* w, void* in) {
            const std::string text = std::to_string(static_cast<Fl_Kt_Rotary_Switch*>(w)->value());
            static_cast<Fl_Input*>(in)->value(text.c_str());
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
        },
        input);
    window.show(argc, argv);
    input->take_focus();
    return Fl::run();
}
