/*
 * Describes the widgets to Designer as data: one class serves both, differing in its strings and
 * in the function that makes the widget. The plugin object creates the entries and hands Designer
 * the list through customWidgets, after which Designer calls the entries directly.
 */
#pragma once
// The Qt Designer plugin: both widgets in the widget box under "Rotary switches", their
// properties editable there, the forms that use them previewed with our own pixels.
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

// One widget as Designer knows it.
class KtDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    using Maker = std::function<QWidget*(QWidget*)>;
    // Four strings in a row: swapped arguments still compile. `name` must be the exact class name,
    // because domXml writes it as the widget's class.
    KtDesignerWidget(QString name, QString header, QString toolTip, QString objectName, Maker make,
                     QObject* parent);

    QString name() const override { return m_name; }
    QString group() const override;
    QString toolTip() const override { return m_toolTip; }
    QString whatsThis() const override { return m_toolTip; }
    QString includeFile() const override { return m_header; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    // Makes a new widget at each call, owned by `parent` through Qt's usual parent rule.
    QWidget* createWidget(QWidget* parent) override { return m_make(parent); }
    bool isInitialized() const override { return m_initialized; }
    // Needs nothing from the form editor; it only records the call for isInitialized.
    void initialize(QDesignerFormEditorInterface*) override { m_initialized = true; }
    QString domXml() const override;

private:
    QString m_name, m_header, m_toolTip, m_objectName;
    Maker m_make;
    bool m_initialized = false;
};

class KtDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit KtDesignerPlugin(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return m_widgets; }

private:
    // Not owning: the entries are QObject children of the plugin and go with it.
    QList<QDesignerCustomWidgetInterface*> m_widgets;
};
