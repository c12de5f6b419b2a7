// An FLTK window with a panel of four hexadecimal switches, one decimal switch and an output
// that shows the value of whichever changed last.
//
//   fltk-switches            opens the window
//   fltk-switches --check    turns the switches as clicks would and prints the output each time
#include <kt/fltk/Fl_Kt_Rotary_Switch.H>

#include <FL/Fl.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    Fl_Window window(420, 140, "Switches in FLTK");
    auto* panel = new Fl_Kt_Rotary_Switch_Panel(10, 10);
    panel->num_switches(4);
    panel->switch_mode(Fl_Kt_Rotary_Switch::HEXADECIMAL);
    panel->caption("Address");
    panel->setting("00A0");
    auto* sw = new Fl_Kt_Rotary_Switch(panel->x() + panel->w() + 10, 10, 40, 70);
    sw->value(4);
    auto* output = new Fl_Output(10, 110, 400, 22);
    window.end();

    panel->callback(
        [](Fl_Widget* w, void* out) {
            static_cast<Fl_Output*>(out)->value(
                static_cast<Fl_Kt_Rotary_Switch_Panel*>(w)->setting());
        },
        output);
    sw->callback(
        [](Fl_Widget* w, void* out) {
            const std::string text = std::to_string(static_cast<Fl_Kt_Rotary_Switch*>(w)->value());
            static_cast<Fl_Output*>(out)->value(text.c_str());
        },
        output);

    if (!check) {
        window.show(argc, argv);
        return Fl::run();
    }
    const auto report = [output](const char* what) {
        std::printf("%s: %s\n", what, output->value());
    };
    panel->switch_position(0, panel->switch_position(0) + 1);
    report("left click on switch 1 of the panel");
    panel->switch_position(2, panel->switch_position(2) - 1);
    report("right click on switch 3 of the panel");
    // As a click would: the program's value() calls nothing back.
    sw->value(sw->value() + 1);
    sw->do_callback();
    report("left click on the switch");
    return 0;
}
