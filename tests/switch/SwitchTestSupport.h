#pragma once
// What the switch tests watch: a switch that logs its repaint requests, and a handler object
// that logs the events it receives, into one list so that their order shows.
#include "kt/ktswitch/ktRotarySwitch.h"
#include "support/HeadlessWindow.h"

#include <string>
#include <vector>

namespace kt::switch_test {

class TEventLog : public TObject {
public:
    std::vector<std::string> entries;
    std::vector<TObject*> changeSenders;

    void Change(TObject* sender) {
        entries.push_back("change " +
                          std::to_string(static_cast<TktRotarySwitch*>(sender)->Position()));
        changeSenders.push_back(sender);
    }
    void MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
        entries.push_back(std::string("down ") + "LRM"[button]);
    }
    void MouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
        entries.push_back(std::string("up ") + "LRM"[button]);
    }
    TNotifyEvent ChangeEvent() { return TNotifyEvent::Make(this, &TEventLog::Change); }
};

// A switch with a painter whose repaint requests land in the log.
class TWatchedSwitch : public TktRotarySwitch {
public:
    TWatchedSwitch(TComponent* owner, TEventLog& log) : TktRotarySwitch(owner), m_log(log) {}
    void Invalidate() override {
        m_log.entries.push_back("invalidate");
        TktRotarySwitch::Invalidate();
    }

private:
    TEventLog& m_log;
};

// A watched switch of 40 x 70 at (10, 10) in the headless window, its events connected.
class SwitchTest : public testing_support::HeadlessWindowTest {
protected:
    void SetUp() override {
        HeadlessWindowTest::SetUp();
        sw = NewComponent<TWatchedSwitch>(top.get(), log);
        sw->SetName("Switch1");
        sw->SetBounds(10, 10, 40, 70);
        sw->SetParent(top.get());
        sw->OnChange = log.ChangeEvent();
        sw->OnMouseDown = TMouseEvent::Make(&log, &TEventLog::MouseDown);
        sw->OnMouseUp = TMouseEvent::Make(&log, &TEventLog::MouseUp);
    }
    // Mode and position set without leaving anything in the log.
    void Start(TktSwitchMode mode, int position) {
        sw->SetSwitchMode(mode);
        sw->SetPosition(position);
        log.entries.clear();
        log.changeSenders.clear();
    }

    TEventLog log;
    TWatchedSwitch* sw = nullptr;
};

using Log = std::vector<std::string>;

} // namespace kt::switch_test
