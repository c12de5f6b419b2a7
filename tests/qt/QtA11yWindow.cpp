// The window of the Qt accessibility end-to-end test: our switch (hexadecimal, at 10, named
// "Switch") at a known place, and our panel of eight captioned "State" at 104A022F. Every
// change is echoed on stdout ("switch 11", "panel 104B022F").
#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("ktRotarySwitch Qt accessibility");
    window.setFixedSize(400, 140);
    auto* sw = new KtRotarySwitch(&window);
    sw->setAccessibleName("Switch");
    sw->setGeometry(10, 10, 40, 70);
    sw->setSwitchMode(KtRotarySwitch::Hexadecimal);
    sw->setPosition(10);
    auto* panel = new KtRotarySwitchPanel(&window);
    panel->move(60, 10);
    panel->setNumSwitches(8);
    panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
    panel->setCaption("State");
    panel->setSetting("104A022F");
    QObject::connect(sw, &KtRotarySwitch::positionChanged, [](int position) {
        std::printf("switch %d\n", position);
        std::fflush(stdout);
    });
    QObject::connect(panel, &KtRotarySwitchPanel::settingChanged, [](const QString& setting) {
        std::printf("panel %s\n", setting.toUtf8().constData());
        std::fflush(stdout);
    });
    window.show();
    return app.exec();
}
