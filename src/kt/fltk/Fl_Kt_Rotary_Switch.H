// Fl_Kt_Rotary_Switch and Fl_Kt_Rotary_Switch_Panel: our rotary coding switch and panel of
// switches as FLTK 1.3 widgets. Each hosts the control itself (kt::TktRotarySwitch,
// kt::TktRotarySwitchPanel) on a hidden form of ours, so clicks, keys, steps, the setting's
// rules and the pixels are the control's own: a left click turns a switch up, a right click
// down, the space bar steps up and wraps, the up and down arrows step without wrapping while
// allow_arrow_keys(). A click does not take the focus; Tab does, and walks through a panel's
// switches one by one. A write the control refuses changes nothing, answers 0 and gives an
// Fl::warning with its message.
//
// callback() and when() as a valuator's: FL_WHEN_CHANGED (the default) calls back once per
// step, FL_WHEN_RELEASE once the mouse button or key that turned it is released.
#ifndef Fl_Kt_Rotary_Switch_H
#define Fl_Kt_Rotary_Switch_H

#include <FL/Fl_Widget.H>

#if defined(_WIN32)
#define KT_FLTK_API __declspec(dllexport)
#else
#define KT_FLTK_API __attribute__((visibility("default")))
#endif

namespace kt {
class TktRotarySwitch;
class TktRotarySwitchPanel;
} // namespace kt

class KT_FLTK_API Fl_Kt_Rotary_Switch : public Fl_Widget {
public:
    enum Mode { DECIMAL, HEXADECIMAL };

    Fl_Kt_Rotary_Switch(int X, int Y, int W = 30, int H = 50, const char* L = nullptr);
    ~Fl_Kt_Rotary_Switch() override;

    int value() const;
    // 0 .. position_count() - 1; 1 when it turned, 0 when unchanged or refused.
    int value(int position);
    int position_count() const;
    Mode switch_mode() const;
    void switch_mode(Mode mode);
    bool allow_arrow_keys() const;
    void allow_arrow_keys(bool allow);
    // Behind the switch; the widget's color() until set (FL_BACKGROUND_COLOR).
    Fl_Color background_color() const;
    void background_color(Fl_Color color);

    int handle(int event) override;
    void resize(int X, int Y, int W, int H) override;

    // The switch itself, for what the widget does not show.
    kt::TktRotarySwitch* control() const;

protected:
    void draw() override;

private:
    struct Impl;
    Impl* d;
};

class KT_FLTK_API Fl_Kt_Rotary_Switch_Panel : public Fl_Widget {
public:
    enum Label_Position { LEFT_TOP, LEFT_BOTTOM, RIGHT_TOP, RIGHT_BOTTOM };
    enum Numbers_Position { TOP, BOTTOM };
    enum Border_Style { LOWERED, NO_BORDER, RAISED, SINGLE };

    // The widget takes the size the panel arranges itself to; W and H are where it starts.
    Fl_Kt_Rotary_Switch_Panel(int X, int Y, int W = 0, int H = 0, const char* L = nullptr);
    ~Fl_Kt_Rotary_Switch_Panel() override;

    // One hexadecimal digit a switch, first switch first; 1 when taken, 0 when refused.
    const char* setting() const;
    int setting(const char* text);
    int num_switches() const;
    int num_switches(int count);
    Fl_Kt_Rotary_Switch::Mode switch_mode() const;
    int switch_mode(Fl_Kt_Rotary_Switch::Mode mode);
    const char* caption() const;
    int caption(const char* text);
    Label_Position label_position() const;
    int label_position(Label_Position p);
    Numbers_Position numbers_position() const;
    int numbers_position(Numbers_Position p);
    bool label_visible() const;
    int label_visible(bool v);
    bool numbers_visible() const;
    int numbers_visible(bool v);
    Border_Style border_style() const;
    int border_style(Border_Style s);
    // Sizes in FLTK's pixels; at a screen scale the panel has them scaled.
    int switch_width() const;
    int switch_width(int v);
    int switch_height() const;
    int switch_height(int v);
    int inner_margin() const;
    int inner_margin(int v);
    int outer_margin() const;
    int outer_margin(int v);
    int spacing() const;
    int spacing(int v);
    bool allow_arrow_keys() const;
    int allow_arrow_keys(bool v);

    // The switch that has the focus inside the panel, from 0; -1 when none.
    int focused_switch() const;
    int switch_position(int index) const;
    // Turns switch `index` as a click would, with the callback; 0 when refused.
    int switch_position(int index, int position);
    // Where switch `index` is, in the window's coordinates; 0 outside the panel.
    int switch_rect(int index, int& X, int& Y, int& W, int& H) const;

    int handle(int event) override;
    void resize(int X, int Y, int W, int H) override;

    kt::TktRotarySwitchPanel* control() const;

protected:
    void draw() override;

private:
    struct Impl;
    Impl* d;
};

#endif
