// The window of the Qt end-to-end test: a line edit, then our switch at a known place; the
// switch's positions are echoed on stdout as they change.
#include "kt/qt/KtRotarySwitch.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("ktRotarySwitch Qt e2e");
    window.setFixedSize(200, 100);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(70, 10, 120, 24);
    auto* sw = new KtRotarySwitch(&window);
    sw->setGeometry(10, 10, 40, 70);
    sw->setBackgroundColor(QColor(0xD4, 0xD0, 0xC8));
    sw->setPosition(4);
    QObject::connect(sw, &KtRotarySwitch::positionChanged, [edit](int position) {
        edit->setText(QString::number(position));
        std::printf("%d\n", position);
        std::fflush(stdout);
    });
    window.show();
    return app.exec();
}
