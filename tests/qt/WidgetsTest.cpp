// The Qt widgets against our own controls: pixels equal to switch-render at the device size,
// one signal a step, refused writes, Tab through Qt and our widgets, keys, disabled widgets.
// Run at QT_SCALE_FACTOR 1, 1.5 and 2: every expectation is in device pixels.
#include "kt/forms/Application.h"
#include "kt/forms/Edit.h"
#include "kt/forms/PopupMenu.h"
#include "kt/forms/Timer.h"
#include "kt/ktswitch/ktRotarySwitchPanel.h"
#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// What switch-render draws, as 32-bit pixels.
QImage Rendered(int w, int h, bool hex, int position, const QColor& background) {
    QTemporaryDir dir;
    const QString out = dir.filePath("switch.png");
    QProcess p;
    p.start(KT_SWITCH_RENDER,
            {"--width", QString::number(w), "--height", QString::number(h), "--mode",
             hex ? "hexadecimal" : "decimal", "--position", QString::number(position),
             "--background", background.name().mid(1).toUpper(), "--output", out});
    if (!p.waitForFinished() || p.exitCode() != 0)
        qWarning() << "switch-render:" << p.readAllStandardError();
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// The widget as Qt shows it, in device pixels.
QImage Shown(QWidget& w) {
    QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// What the window itself shows of the widget: the pixels in its backing store, where the
// widgets paint without a QPainter when they can; in device pixels.
QImage InWindow(QWidget& widget) {
    QWidget* top = widget.window();
    QPaintDevice* device = top->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    QImage image = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    const double r = image.devicePixelRatio();
    image.setDevicePixelRatio(1);
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return image.copy(int(std::lround(at.x() * r)), int(std::lround(at.y() * r)),
                      int(std::lround(widget.width() * r)), int(std::lround(widget.height() * r)));
}

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

QPoint Centre(const KtRotarySwitchPanel& panel, int i) {
    return panel.switchRect(i).center();
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
    double ratio = 1;

private slots:
    void initTestCase() {
        // A program that links the widgets opens our application on the guest platform,
        // whatever KT_PLATFORM says and whoever asks first.
        qputenv("KT_PLATFORM", "headless");
        QCOMPARE(kt::Platform::Select()->Name(), "guest");
        kt::Application->Initialize();
        QCOMPARE(kt::Application->GetPlatform()->Name(), "guest");
        qunsetenv("KT_PLATFORM");
        QWidget probe;
        ratio = probe.devicePixelRatioF();
        qInfo("device pixel ratio %g", ratio);
    }

    void switchPixelsAreSwitchRendersAtTheDeviceSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<int>("position");
        QTest::addColumn<QColor>("background");
        QTest::newRow("default size decimal 0")
            << 30 << 50 << false << 0 << QColor(0xF0, 0xF0, 0xF0);
        QTest::newRow("demo size decimal 4") << 40 << 70 << false << 4 << QColor(0xD4, 0xD0, 0xC8);
        QTest::newRow("hexadecimal A") << 30 << 50 << true << 10 << QColor(Qt::white);
        QTest::newRow("large hexadecimal F") << 90 << 150 << true << 15 << QColor(0x20, 0x40, 0x80);
    }
    void switchPixelsAreSwitchRendersAtTheDeviceSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, hex);
        QFETCH(int, position);
        QFETCH(QColor, background);
        KtRotarySwitch sw;
        sw.resize(width, height);
        sw.setSwitchMode(hex ? KtRotarySwitch::Hexadecimal : KtRotarySwitch::Decimal);
        sw.setPosition(position);
        sw.setBackgroundColor(background);
        const int dw = int(std::lround(width * ratio)), dh = int(std::lround(height * ratio));
        const QImage shown = Shown(sw);
        QCOMPARE(sw.control()->Width(), dw); // drawn at the device size, not scaled up
        QCOMPARE(Differing(shown, Rendered(dw, dh, hex, position, background)), 0);
    }

    // The writes before the first show only store: the pictures are built once, at the size
    // the widget shows at.
    void theSwitchBuildsItsPicturesWhenFirstShown() {
        QWidget window;
        auto* sw = new KtRotarySwitch(&window);
        sw->setSwitchMode(KtRotarySwitch::Hexadecimal);
        sw->setBackgroundColor(Qt::white);
        sw->setPosition(12);
        sw->setGeometry(0, 0, 40, 70);
        const kt::TktSwitchPainter* painter = sw->control()->Painter();
        QVERIFY(!painter->Ready());
        window.show();
        QVERIFY(painter->Ready());
        QCOMPARE(painter->Width(), int(std::lround(40 * ratio)));
        QCOMPARE(painter->Hexadecimal(), true);
        QCOMPARE(sw->position(), 12);
        QCOMPARE(Differing(Shown(*sw), Rendered(painter->Width(), painter->Height(), true, 12,
                                                QColor(Qt::white))),
                 0);
    }

    // In a window, at a place of their own: what the backing store holds after a show and
    // after a step (only the presented part converted) is what switch-render draws and what
    // grab() shows.
    void windowShowsTheSwitchesWhereTheyStand() {
        QWidget window;
        window.resize(400, 120);
        auto* sw = new KtRotarySwitch(&window);
        sw->setGeometry(7, 9, 40, 70);
        sw->setBackgroundColor(QColor(0xD4, 0xD0, 0xC8));
        sw->setPosition(4);
        auto* panel = new KtRotarySwitchPanel(&window);
        panel->move(60, 5);
        panel->setNumSwitches(4);
        panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel->setSetting("0A5F");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        const int dw = int(std::lround(40 * ratio)), dh = int(std::lround(70 * ratio));
        QCOMPARE(Differing(InWindow(*sw), Rendered(dw, dh, false, 4, QColor(0xD4, 0xD0, 0xC8))), 0);
        QCOMPARE(Differing(InWindow(*panel), Shown(*panel)), 0);

        sw->setPosition(5);
        panel->setSetting("0A6F");
        QApplication::processEvents();
        QCOMPARE(Differing(InWindow(*sw), Rendered(dw, dh, false, 5, QColor(0xD4, 0xD0, 0xC8))), 0);
        QCOMPARE(Differing(InWindow(*panel), Shown(*panel)), 0);
    }

    // Our own panel, in a form that form-render draws at KT_SCALE set to the widget's ratio.
    void panelPixelsAreOurPanelsAtTheSameScale() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel.setSetting("104A022F");
        panel.show();
        const QImage shown = Shown(panel);
        const int w = panel.control()->Width(), h = panel.control()->Height();
        QVERIFY(w > 250 * ratio && h > 60 * ratio); // eight switches and their caption

        QTemporaryDir dir;
        const QString out = dir.filePath("panel.png");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KT_SCALE", QString::number(ratio));
        p.setProcessEnvironment(env);
        p.start(KT_FORM_RENDER, {KT_PANEL_FORM, "--output", out});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QImage drawn = QImage(out).convertToFormat(QImage::Format_RGB32).copy(0, 0, w, h);
        QCOMPARE(Differing(shown.copy(0, 0, w, h), drawn), 0);
    }

    void theSwitchSteps_OnceASignal_AndRefusesBadWrites() {
        KtRotarySwitch sw;
        QCOMPARE(sw.sizeHint(), QSize(30, 50));
        QCOMPARE(sw.focusPolicy(), Qt::TabFocus);
        QCOMPARE(sw.backgroundColor(), sw.palette().color(QPalette::Button));
        sw.show();
        QSignalSpy spy(&sw, &KtRotarySwitch::positionChanged);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(sw.position(), 2);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QVERIFY(!sw.hasFocus()); // a click does not take the focus
        QTest::mouseClick(&sw, Qt::RightButton);
        QCOMPARE(sw.position(), 1);
        sw.setPosition(9);
        QTest::mouseClick(&sw, Qt::LeftButton); // the end is not passed
        QCOMPARE(sw.position(), 9);
        QCOMPARE(spy.count(), 4);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch::position: .+"));
        sw.setPosition(10);
        QCOMPARE(sw.position(), 9);
        QCOMPARE(spy.count(), 4);
        sw.setSwitchMode(KtRotarySwitch::Hexadecimal);
        sw.setPosition(15);
        QCOMPARE(sw.positionCount(), 16);
        QCOMPARE(sw.position(), 15);
    }

    void keysStepAFocusedSwitch_ArrowsOnlyWhenAllowed() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* sw = new KtRotarySwitch(&window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(sw);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sw->setFocus(Qt::TabFocusReason);
        QSignalSpy spy(sw, &KtRotarySwitch::positionChanged);
        QTest::keyClick(sw, Qt::Key_Up);
        QTest::keyClick(sw, Qt::Key_Up);
        QTest::keyClick(sw, Qt::Key_Down);
        QCOMPARE(sw->position(), 1);
        QTest::keyClick(sw, Qt::Key_Down);
        QTest::keyClick(sw, Qt::Key_Down); // stops at 0
        QCOMPARE(sw->position(), 0);
        QCOMPARE(spy.count(), 4);
        sw->setPosition(9);
        QTest::keyClick(sw, Qt::Key_Space); // wraps
        QCOMPARE(sw->position(), 0);
        sw->setAllowArrowKeys(false);
        QTest::keyClick(sw, Qt::Key_Up);
        QCOMPARE(sw->position(), 0);

        sw->setEnabled(false);
        QVERIFY(!sw->control()->Enabled());
        QTest::mouseClick(sw, Qt::LeftButton);
        QTest::keyClick(sw, Qt::Key_Space);
        QCOMPARE(sw->position(), 0);
    }

    void thePanelKeepsItsRulesAndMessages() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(4);
        panel.setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel.show();
        QSignalSpy spy(&panel, &KtRotarySwitchPanel::settingChanged);
        panel.setSetting("a0F1");
        QCOMPARE(panel.setting(), QString("a0F1")); // as written; a turn rewrites it
        QCOMPARE(panel.control()->Switch(0)->Position(), 10);
        const int before = spy.count();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        panel.setSetting("00");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        panel.setSetting("12G4"); // no digit at all
        panel.setSwitchMode(KtRotarySwitchPanel::Decimal);
        const QString decimal = panel.setting();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::setting: .+"));
        panel.setSetting("129A"); // A is no decimal digit: nothing turns, not even 1 2 9
        QCOMPARE(panel.setting(), decimal);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::numSwitches: "
                                                              "[\\s\\S]*must not exceed 8192"));
        panel.setNumSwitches(1 << 20);
        QCOMPARE(panel.numSwitches(), 4);
        QCOMPARE(spy.count(), before);

        panel.setSetting("0000");
        spy.clear();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, 1));
        QCOMPARE(panel.setting(), QString("0100"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("0100"));
        QTest::mouseClick(&panel, Qt::RightButton, {}, Centre(panel, 1));
        QTest::mouseClick(&panel, Qt::RightButton, {}, Centre(panel, 1)); // stops at 0
        QCOMPARE(panel.setting(), QString("0000"));
        QCOMPARE(spy.count(), 2);
    }

    void thePanelTakesItsArrangedSizeAtTheDeviceRatio() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.setSwitchSize({30, 50});
        const QSize hint = panel.sizeHint(); // arranges real switches: the geometry is there now
        const kt::TktRotarySwitchPanel& ours = *panel.control();
        QCOMPARE(ours.Switches().Width(), kt::MulDiv(30, int(std::lround(ratio * 96)), 96));
        QCOMPARE(panel.switchSize(), QSize(30, 50));
        QCOMPARE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(hint, QSize(int(std::ceil(ours.Width() / ratio)),
                             int(std::ceil(ours.Height() / ratio))));
        QCOMPARE(panel.size(), panel.sizeHint());
        const QSize eight = panel.sizeHint();
        panel.setNumSwitches(2);
        QVERIFY(panel.sizeHint().width() < eight.width());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::switchSize"));
        panel.setSwitchSize({0, 50});
        QCOMPARE(panel.switchSize(), QSize(30, 50));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::labelFont"));
        QFont huge = panel.labelFont();
        huge.setPointSize(100000);
        panel.setLabelFont(huge);
        QCOMPARE(panel.labelFont().pointSize(), 8);

        panel.setInnerMargin(20);
        QCOMPARE(panel.innerMargin(), 20);
        QCOMPARE(ours.InnerMargin(), kt::MulDiv(20, int(std::lround(ratio * 96)), 96));
    }

    void ourTimersRunOnQtsLoop() {
        KtRotarySwitch sw; // our application on Qt's loop
        kt::TTimer timer(nullptr);
        struct Sink : kt::TObject {
            int ticks = 0;
            void Tick(kt::TObject*) { ++ticks; }
        } sink;
        timer.SetInterval(20);
        timer.SetOnTimer(kt::TNotifyEvent::Make(&sink, &Sink::Tick));
        QTRY_VERIFY_WITH_TIMEOUT(sink.ticks >= 2, 2000);
        timer.SetEnabled(false);
        const int ticks = sink.ticks;
        QTest::qWait(100);
        QCOMPARE(sink.ticks, ticks);
    }

    void hostileValuesLeaveASoundPanel() {
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(8);
        panel.show();
        const QSize before = panel.sizeHint();
        for (int v : {1 << 30, -(1 << 30), INT_MAX, INT_MIN}) {
            panel.setInnerMargin(v);
            panel.setOuterMargin(v);
            panel.setSpacing(v);
            panel.setInnerMargin(5);
            panel.setOuterMargin(5);
            panel.setSpacing(2);
        }
        panel.setSwitchSize({32767, 32767});
        panel.setSwitchSize({30, 50});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::numSwitches"));
        panel.setNumSwitches(0); // ignored, as by our panel, with a warning
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitchPanel::numSwitches"));
        panel.setNumSwitches(-5);
        QCOMPARE(panel.numSwitches(), 8);
        QCOMPARE(panel.sizeHint(), before);
        QVERIFY(!panel.grab().isNull());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, 7));
        QCOMPARE(panel.setting(), QString("00000001"));
    }

    // Each hostile write: its warning, and a panel that is as before, paints and turns.
    void hostileWritesWarnAndChangeNothing_data() {
        QTest::addColumn<std::function<void(KtRotarySwitchPanel&)>>("write");
        QTest::addColumn<QString>("warning");
        using W = std::function<void(KtRotarySwitchPanel&)>;
        const auto font = [](auto set) {
            return W([set](KtRotarySwitchPanel& p) {
                QFont f = p.labelFont();
                set(f);
                p.setLabelFont(f);
            });
        };
        QTest::newRow("font of 100000 points")
            << font([](QFont& f) { f.setPointSize(100000); }) << "^KtRotarySwitchPanel::labelFont";
        QTest::newRow("font of 2^24 pixels")
            << font([](QFont& f) { f.setPixelSize(1 << 24); }) << "^KtRotarySwitchPanel::labelFont";
        QTest::newRow("inner margin INT_MAX")
            << W([](KtRotarySwitchPanel& p) { p.setInnerMargin(INT_MAX); })
            << "^KtRotarySwitchPanel::innerMargin";
        QTest::newRow("outer margin 2^30")
            << W([](KtRotarySwitchPanel& p) { p.setOuterMargin(1 << 30); })
            << "^KtRotarySwitchPanel::outerMargin";
        QTest::newRow("spacing INT_MAX") << W([](KtRotarySwitchPanel& p) { p.setSpacing(INT_MAX); })
                                         << "^KtRotarySwitchPanel::spacing";
        QTest::newRow("switch size 32767 x 32767") << W([](KtRotarySwitchPanel& p) {
            p.setSwitchSize({32767, 32767});
        }) << "^KtRotarySwitchPanel::switchSize";
        QTest::newRow("switch size -1 x 50") << W([](KtRotarySwitchPanel& p) {
            p.setSwitchSize({-1, 50});
        }) << "^KtRotarySwitchPanel::switchSize";
        QTest::newRow("2^20 switches")
            << W([](KtRotarySwitchPanel& p) { p.setNumSwitches(1 << 20); })
            << "^KtRotarySwitchPanel::numSwitches";
        QTest::newRow("no switches") << W([](KtRotarySwitchPanel& p) { p.setNumSwitches(0); })
                                     << "^KtRotarySwitchPanel::numSwitches";
        QTest::newRow("-5 switches") << W([](KtRotarySwitchPanel& p) { p.setNumSwitches(-5); })
                                     << "^KtRotarySwitchPanel::numSwitches";
        QTest::newRow("a setting too long")
            << W([](KtRotarySwitchPanel& p) { p.setSetting(QString(100000, '1')); })
            << "^KtRotarySwitchPanel::setting";
        QTest::newRow("no switch mode") << W([](KtRotarySwitchPanel& p) {
            p.setSwitchMode(KtRotarySwitchPanel::SwitchMode(7));
        }) << "^KtRotarySwitchPanel::switchMode";
        QTest::newRow("no border style") << W([](KtRotarySwitchPanel& p) {
            p.setBorderStyle(KtRotarySwitchPanel::BorderStyle(-1));
        }) << "^KtRotarySwitchPanel::borderStyle";
        QTest::newRow("a switch that is not there")
            << W([](KtRotarySwitchPanel& p) { p.setSwitchPosition(INT_MAX, 1); })
            << "^KtRotarySwitchPanel::setSwitchPosition";
    }
    void hostileWritesWarnAndChangeNothing() {
        QFETCH(std::function<void(KtRotarySwitchPanel&)>, write);
        QFETCH(QString, warning);
        KtRotarySwitchPanel panel;
        panel.setNumSwitches(4);
        panel.setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel.setSetting("12AF");
        panel.show();
        const QSize size = panel.sizeHint();
        const QImage before = Shown(panel);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        write(panel);
        QCOMPARE(panel.setting(), QString("12AF"));
        QCOMPARE(panel.numSwitches(), 4);
        QCOMPARE(panel.sizeHint(), size);
        QCOMPARE(Differing(Shown(panel), before), 0);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, 0));
        QCOMPARE(panel.setting(), QString("22AF"));
    }

    // The single switch: sizes no window can have and values outside the mode.
    void hostileWritesLeaveASoundSwitch() {
        QWidget window;
        auto* sw = new KtRotarySwitch(&window);
        sw->setGeometry(0, 0, 40, 70);
        sw->setPosition(3);
        window.show();
        const int dw = sw->control()->Width();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch: .*too large"));
        sw->resize(20000, 20000);
        QCOMPARE(sw->control()->Width(), dw); // the switch as it was, in a part of the widget
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch::position"));
        sw->setPosition(INT_MIN);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch::switchMode"));
        sw->setSwitchMode(KtRotarySwitch::SwitchMode(-3));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KtRotarySwitch::backgroundColor"));
        sw->setBackgroundColor(QColor());
        QCOMPARE(sw->position(), 3);
        sw->resize(0, 0); // nothing to show, nothing refused
        sw->resize(40, 70);
        const int w = int(std::lround(40 * ratio)), h = int(std::lround(70 * ratio));
        QCOMPARE(Differing(Shown(*sw), Rendered(w, h, false, 3, sw->backgroundColor())), 0);
        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(sw->position(), 4);
    }

    // A program with the widgets may make forms of ours too: they open on the guest platform,
    // where nothing shows them, and neither loop runs inside the other.
    void ourOwnFormsAndTheWidgetsDoNotDisturbEachOther() {
        KtRotarySwitch sw;
        sw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sw));
        auto form = std::make_unique<kt::TForm>(nullptr);
        form->SetCaption("Ours");
        auto* edit = kt::NewComponent<kt::TEdit>(form.get());
        edit->SetParent(form.get());
        auto* ours = kt::NewComponent<kt::TktRotarySwitch>(form.get());
        ours->SetParent(form.get());
        ours->SetLeft(200);
        auto* menu = kt::NewComponent<kt::TPopupMenu>(form.get());
        auto* item = kt::NewComponent<kt::TMenuItem>(form.get());
        item->SetCaption("Reset");
        menu->Add(item);
        form->Show();
        QVERIFY(form->Visible());
        QCOMPARE(kt::Application->GetPlatform()->Name(), "guest");

        // Our loop and a popup menu's modal loop return at once: Qt's loop is the program's.
        kt::Application->Run();
        menu->Popup(ours, {2, 2});
        ours->SetPosition(7);
        edit->SetText("typed");
        kt::Application->ProcessMessages();

        // Our form's timer runs on Qt's loop; what its handler raises is reported, not thrown
        // through Qt's.
        struct Sink : kt::TObject {
            int ticks = 0;
            void Tick(kt::TObject*) {
                if (++ticks == 1)
                    throw kt::Exception("a handler of ours failed");
            }
        } sink;
        auto* timer = kt::NewComponent<kt::TTimer>(form.get());
        timer->SetInterval(10);
        timer->SetOnTimer(kt::TNotifyEvent::Make(&sink, &Sink::Tick));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a handler of ours failed"));
        QTRY_VERIFY_WITH_TIMEOUT(sink.ticks >= 2, 2000);
        timer->SetEnabled(false);

        // The widget turns as before, and goes on when our form is gone.
        QSignalSpy spy(&sw, &KtRotarySwitch::positionChanged);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(ours->Position(), 7);
        form.reset();
        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(sw.position(), 2);
        QCOMPARE(spy.count(), 2);
    }

    void tabWalksFromQtThroughEverySwitchAndOutAgain() {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* sw = new KtRotarySwitch(&window);
        auto* panel = new KtRotarySwitchPanel(&window);
        auto* last = new QLineEdit(&window);
        auto* layout = new QHBoxLayout(&window);
        for (QWidget* w : {(QWidget*)first, (QWidget*)sw, (QWidget*)panel, (QWidget*)last})
            layout->addWidget(w);
        panel->setNumSwitches(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sw);
        QTest::keyClick(sw, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(panel->focusedSwitch(), i);
            QTest::keyClick(panel, Qt::Key_Up); // the focused switch steps
            QCOMPARE(panel->setting()[i], QChar('1'));
            QTest::keyClick(panel, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), panel);
        QCOMPARE(panel->focusedSwitch(), 2);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(panel->focusedSwitch(), 1);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QTest::keyClick(panel, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), sw);
    }

    void assistiveTechnologyReadsAndTurnsTheSwitches() {
        QWidget window;
        auto* sw = new KtRotarySwitch(&window);
        auto* panel = new KtRotarySwitchPanel(&window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(sw);
        layout->addWidget(panel);
        sw->setAccessibleName("Volume");
        sw->setSwitchMode(KtRotarySwitch::Hexadecimal);
        sw->setPosition(10);
        panel->setNumSwitches(3);
        panel->setCaption("Address");
        panel->setSwitchMode(KtRotarySwitchPanel::Hexadecimal);
        panel->setSetting("0F0");
        window.show();

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(sw);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Dial);
        QCOMPARE(a->text(QAccessible::Name), QString("Volume"));
        QCOMPARE(a->text(QAccessible::Value), QString("A"));
        QAccessibleValueInterface* value = a->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 10);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 15);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QAccessibleActionInterface* actions = a->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        QSignalSpy turned(sw, &KtRotarySwitch::positionChanged);
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(sw->position(), 11);
        QCOMPARE(a->text(QAccessible::Value), QString("B"));
        // Qt's AT-SPI bridge carries no value text: the description says it, until the
        // program gives one of its own.
        QCOMPARE(a->text(QAccessible::Description), QString("B"));
        sw->setAccessibleDescription("Output level");
        QCOMPARE(a->text(QAccessible::Description), QString("Output level"));
        value->setCurrentValue(15);
        actions->doAction(QAccessibleActionInterface::increaseAction()); // the end holds
        QCOMPARE(sw->position(), 15);
        QCOMPARE(turned.count(), 2);

        QAccessibleInterface* p = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(p->role(), QAccessible::Grouping);
        QCOMPARE(p->text(QAccessible::Value), QString("0F0"));
        QCOMPARE(p->childCount(), 3);
        QAccessibleInterface* second = p->child(1);
        QVERIFY(second && second->isValid());
        QCOMPARE(p->indexOfChild(second), 1);
        QCOMPARE(second->parent(), p);
        QCOMPARE(second->role(), QAccessible::Dial);
        QCOMPARE(second->text(QAccessible::Name), QString("Address 2"));
        QCOMPARE(second->text(QAccessible::Value), QString("F"));
        QCOMPARE(second->valueInterface()->maximumValue().toInt(), 15);
        QSignalSpy changed(panel, &KtRotarySwitchPanel::settingChanged);
        second->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(panel->setting(), QString("0E0"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p->text(QAccessible::Value), QString("0E0"));
        QCOMPARE(p->text(QAccessible::Description), QString("0E0"));
        QCOMPARE(second->text(QAccessible::Description), QString("E"));
        const QPoint centre = panel->mapToGlobal(panel->switchRect(2).center());
        QCOMPARE(p->childAt(centre.x(), centre.y()), p->child(2));
        panel->setAccessibleName("Port");
        QCOMPARE(p->child(0)->text(QAccessible::Name), QString("Port 1"));
        panel->setNumSwitches(2);
        QCOMPARE(p->childCount(), 2);
    }
};

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
