/*
 * Builds the two entries Designer shows and supplies what it asks of them. The plugin's
 * constructor fills the list, and the icon and the form XML are made on request from the widget
 * itself and the stored names.
 */
#include "KtDesignerPlugin.h"

#include "kt/qt/KtRotarySwitch.h"
#include "kt/qt/KtRotarySwitchPanel.h"

#include <QIcon>
#include <QPixmap>

KtDesignerWidget::KtDesignerWidget(QString name, QString header, QString toolTip,
                                   QString objectName, Maker make, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_header(std::move(header)),
      m_toolTip(std::move(toolTip)), m_objectName(std::move(objectName)), m_make(std::move(make)) {}

QString KtDesignerWidget::group() const {
    return QStringLiteral("Rotary switches");
}

QIcon KtDesignerWidget::icon() const {
    // The switch itself, drawn by our painter at the widget box's size.
    KtRotarySwitch sw;
    sw.resize(14, 22);
    sw.setPosition(4);
    // grab() renders the widget without showing it; the icon keeps the pixmap after `sw` is gone.
    return QIcon(sw.grab());
}

QString KtDesignerWidget::domXml() const {
    // The two-argument arg() fills both places in one pass, so a percent sequence in the name is
    // not replaced again.
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>")
        .arg(m_name, m_objectName);
}

KtDesignerPlugin::KtDesignerPlugin(QObject* parent) : QObject(parent) {
    // Parented to the plugin, which deletes the entries; the list holds plain pointers.
    m_widgets.append(new KtDesignerWidget(
        "KtRotarySwitch", "kt/qt/KtRotarySwitch.h", "A rotary coding switch with 10 or 16 detents",
        "rotarySwitch", [](QWidget* p) { return new KtRotarySwitch(p); }, this));
    m_widgets.append(new KtDesignerWidget(
        "KtRotarySwitchPanel", "kt/qt/KtRotarySwitchPanel.h",
        "A captioned row of rotary switches whose setting holds one hex digit a switch",
        "rotarySwitchPanel", [](QWidget* p) { return new KtRotarySwitchPanel(p); }, this));
}
