// Qt Designer's side: the plugin loads and offers both widgets under "Rotary switches"; a .ui
// file that uses them compiles through uic and loads at run time with QUiLoader, through the
// plugin, with the properties it sets.
#include "ui_SwitchForm.h"

#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <memory>

class DesignerTest : public QObject {
    Q_OBJECT

private slots:
    void thePluginOffersBothWidgets() {
        QPluginLoader loader(KT_DESIGNER_PLUGIN);
        QObject* instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
        QVERIFY(collection);
        const auto widgets = collection->customWidgets();
        QCOMPARE(widgets.size(), 2);
        QStringList names;
        for (QDesignerCustomWidgetInterface* w : widgets) {
            names << w->name();
            QCOMPARE(w->group(), QString("Rotary switches"));
            QVERIFY(w->domXml().contains(w->name()));
            QVERIFY(!w->icon().isNull());
            std::unique_ptr<QWidget> made(w->createWidget(nullptr));
            QCOMPARE(made->metaObject()->className(), w->name().toUtf8());
            QCOMPARE(w->includeFile(), "kt/qt/" + w->name() + ".h");
        }
        QCOMPARE(names, (QStringList{"KtRotarySwitch", "KtRotarySwitchPanel"}));
    }

    void aUiFileBuildsWithUic() {
        QWidget form;
        Ui::SwitchForm ui;
        ui.setupUi(&form);
        QCOMPARE(ui.panel->setting(), QString("12AF"));
        QCOMPARE(ui.panel->numSwitches(), 4);
        QCOMPARE(ui.panel->borderStyle(), KtRotarySwitchPanel::Raised);
        QCOMPARE(ui.rotarySwitch->position(), 3);
        QVERIFY(!ui.rotarySwitch->allowArrowKeys());
    }

    void aUiFileLoadsWithQUiLoaderThroughThePlugin() {
        QUiLoader loader;
        loader.clearPluginPaths();
        loader.addPluginPath(QFileInfo(KT_DESIGNER_PLUGIN).absolutePath());
        QVERIFY(loader.availableWidgets().contains("KtRotarySwitchPanel"));
        QFile file(KT_SWITCH_FORM_UI);
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::unique_ptr<QWidget> form(loader.load(&file));
        QVERIFY2(form, qPrintable(loader.errorString()));
        // Made by the plugin's copy of the widgets where the libraries are static: asked
        // through Qt's properties, not by C++ type.
        auto* panel = form->findChild<QWidget*>("panel");
        QVERIFY(panel);
        QCOMPARE(panel->metaObject()->className(), "KtRotarySwitchPanel");
        QCOMPARE(panel->property("setting").toString(), QString("12AF"));
        QCOMPARE(panel->property("switchMode").toInt(), int(KtRotarySwitchPanel::Hexadecimal));
        auto* sw = form->findChild<QWidget*>("rotarySwitch");
        QVERIFY(sw);
        QCOMPARE(sw->property("position").toInt(), 3);
    }
};

QTEST_MAIN(DesignerTest)
#include "DesignerTest.moc"
