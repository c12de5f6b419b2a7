#pragma once
// callback() and when() as FLTK's valuators have them: FL_WHEN_CHANGED calls back once a step,
// FL_WHEN_RELEASE when the button or key that turned it is released, FL_WHEN_NOT_CHANGED on a
// release without a step too; a write from the program calls nothing back. Internal.
#include <FL/Fl_Widget.H>

namespace kt::fltk {

class Valuator {
public:
    explicit Valuator(Fl_Widget& widget) : m_widget(widget) {}
    // A step of ours.
    void Changed() {
        if (m_quiet)
            return;
        m_widget.set_changed();
        m_turned = true;
        if (m_widget.when() & FL_WHEN_CHANGED)
            m_widget.do_callback();
    }
    // The mouse button or key was released.
    void Released() {
        const Fl_When when = m_widget.when();
        if ((when & FL_WHEN_RELEASE) && (m_turned || (when & FL_WHEN_NOT_CHANGED)) &&
            !(when & FL_WHEN_CHANGED))
            m_widget.do_callback();
        m_turned = false;
    }
    // While one lives, steps are the program's own.
    class Quiet {
    public:
        explicit Quiet(Valuator& v) : m_v(v), m_was(v.m_quiet) { v.m_quiet = true; }
        ~Quiet() { m_v.m_quiet = m_was; }

    private:
        Valuator& m_v;
        bool m_was;
    };

private:
    Fl_Widget& m_widget;
    bool m_quiet = false;
    bool m_turned = false;
};

} // namespace kt::fltk
