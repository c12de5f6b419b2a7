// qt-startup ours|dials: a Qt window of the demo's kind, with our panel of eight and our switch
// or with nine QDials in their place, that ends at its first painted frame and prints the time
// from KT_T0 (nanoseconds since the epoch, set by scripts/measure-qt.sh just before exec) and
// its peak resident memory.
#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QApplication>
#include <QDial>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Ends the program once its contents were painted and handed to the window system.
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_done) {
            m_done = true;
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                const char* t0 = std::getenv("KT_T0");
                const double ms =
                    t0 ? double(std::chrono::nanoseconds(now).count() - std::atoll(t0)) / 1e6 : 0;
                std::printf("%.2f %ld\n", ms, PeakKiB());
                QApplication::quit();
            });
        }
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool ours = argc > 1 && std::strcmp(argv[1], "ours") == 0;
    Window window;
    window.setWindowTitle("start-up");
    auto* column = new QVBoxLayout(&window);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    if (ours) {
        auto* sw = new KtRotarySwitch;
        sw->setMinimumSize(40, 70);
        sw->setPosition(4);
        row->addWidget(sw);
        auto* panel = new KtRotarySwitchPanel;
        panel->setNumSwitches(8);
        panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel->setSetting("104A022F");
        row->addWidget(panel);
    } else {
        for (int i = 0; i < 9; ++i) {
            auto* dial = new QDial;
            dial->setRange(0, i == 0 ? 9 : 15);
            dial->setNotchesVisible(true);
            dial->setMinimumSize(i == 0 ? 40 : 30, i == 0 ? 70 : 50);
            row->addWidget(dial);
        }
    }
    column->addWidget(new QLineEdit);
    window.show();
    return app.exec();
}
