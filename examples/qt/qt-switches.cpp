// A Qt main window with a panel of four hexadecimal switches, one decimal switch and a line
// edit that shows the value of whichever changed last, laid out with Qt layouts.
//
//   qt-switches            opens the window
//   qt-switches --check    (QT_QPA_PLATFORM=offscreen) clicks and prints the line edit each time
#include <kt/qt/KtRotarySwitch.h>
#include <kt/qt/KtRotarySwitchPanel.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

void Click(QWidget* widget, QPoint at, Qt::MouseButton button) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, {});
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

    QMainWindow window;
    window.setWindowTitle("Switches in Qt");
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* row = new QHBoxLayout;
    column->addLayout(row);

    auto* panel = new KtRotarySwitchPanel;
    panel->setNumSwitches(4);
    panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
    panel->setCaption("Address");
    panel->setSetting("00A0");
    row->addWidget(panel);

    auto* sw = new KtRotarySwitch;
    sw->setPosition(4);
    sw->setMinimumSize(40, 70);
    row->addWidget(sw);
    row->addStretch();

    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    column->addWidget(edit);
    window.setCentralWidget(central);

    QObject::connect(panel, &KtRotarySwitchPanel::settingChanged, edit, &QLineEdit::setText);
    QObject::connect(sw, &KtRotarySwitch::positionChanged,
                     [edit](int position) { edit->setText(QString::number(position)); });

    window.show();
    if (!check)
        return app.exec();

    const auto report = [edit](const char* what) {
        std::printf("%s: %s\n", what, edit->text().toUtf8().constData());
    };
    const auto centreOf = [panel](int i) { return panel->switchRect(i).center(); };
    Click(panel, centreOf(0), Qt::LeftButton);
    report("left click on switch 1 of the panel");
    Click(panel, centreOf(2), Qt::RightButton);
    report("right click on switch 3 of the panel");
    Click(sw, sw->rect().center(), Qt::LeftButton);
    report("left click on the switch");
    return 0;
}
