// The demo's window rebuilt in Qt: the same places and texts as the demo's form, with Qt's
// labels and line edit and our switch and panel.
#include <kt/qt/KtRotarySwitch.h>
#include <kt/qt/KtRotarySwitchPanel.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("TktRotarySwitch Demo");
    window.setFixedSize(406, 225); // the demo form's client area

    auto label = [&](const char* text, int x, int y) {
        auto* l = new QLabel(text, &window);
        l->move(x, y);
    };
    label("Left-click to increase a switches value, right-click to decrease it", 16, 8);
    label("decimal mode", 16, 128);
    label("hex mode", 216, 128);

    auto* sw = new KtRotarySwitch(&window);
    sw->setGeometry(24, 40, 40, 70);
    sw->setPosition(4);

    auto* panel = new KtRotarySwitchPanel(&window);
    panel->move(88, 40);
    panel->setNumSwitches(8);
    panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
    panel->setSetting("104A022F");

    auto* edit = new QLineEdit(&window);
    edit->setGeometry(82, 168, 241, 21);

    QObject::connect(sw, &KtRotarySwitch::positionChanged,
                     [edit](int position) { edit->setText(QString::number(position)); });
    QObject::connect(panel, &KtRotarySwitchPanel::settingChanged, edit, &QLineEdit::setText);

    window.show();
    return app.exec();
}
