// The refusal of marked rows in every series, through the plug-in files as
// the program loads them: a configuration file whose values the page cannot
// hold is opened, then saved; the box names every marked row where the user
// finds it, in the page's order, with the words the page shows, what the
// file gave it and, for a row the page does not show now, what shows it.
// The marked editors say the same in their tooltips, and a marked list
// shows no entry the file did not hold. The English texts are in force (the
// sources, whatever catalogues the plug-ins installed).
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "kunheld.h"
#include "pluginfile.h"
#include "scripteddialogs.h"
#include "shownnumber.h"
#include "userchoice.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTabBar>
#include <QTranslator>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// Every text as its source says it.
class SourceTexts : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

// The file text with the key of the section set to value.
QByteArray withKey(QByteArray text, const QString& section, const QString& key, const QString& value)
{
    QString s = QString::fromUtf8(text);
    const int start = s.indexOf(QLatin1Char('[') + section + QLatin1Char(']'));
    if (start < 0)
        return QByteArray();
    int end = s.indexOf(QStringLiteral("\r\n\r\n"), start);
    if (end < 0)
        end = s.size();
    const QRegularExpression line("\r\n" + QRegularExpression::escape(key) + " = [^\r]*");
    const QRegularExpressionMatch m = line.match(s, start);
    if (!m.hasMatch() || m.capturedStart() > end)
        return QByteArray();
    s.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("\r\n") + key + QStringLiteral(" = ") + value);
    return s.toUtf8();
}

// The model of that position in the list of the plug-in file `key`.
PLUGIN_CALLS KDevice* pluginModel(const QString& key, int model)
{
    auto* plug = qobject_cast<KDeviceInterface*>(loadedPluginRoot(PLUGIN_DIR, key));
    return makePluginModel(plug, plug->devices().at(model));
}

// The page's own file with some keys changed (section, key, value, ...);
// nothing where the page saves nothing or the file lacks a key.
PLUGIN_CALLS QByteArray editedOwnFile(KDevice* page, const QStringList& edits)
{
    QByteArray text;
    if (!page || page->write_config(&text) != DevOperOk)
        return QByteArray();
    for (int i = 0; i + 2 < edits.size(); i += 3) {
        text = withKey(text, edits.at(i), edits.at(i + 1), edits.at(i + 2));
        if (text.isEmpty()) {
            qWarning() << "no key" << edits.at(i) << edits.at(i + 1);
            return QByteArray();
        }
    }
    return text;
}

// A page of a plug-in's model, opened from its own file with some keys
// changed (section, key, value, ...).
struct OpenedPage
{
    PluginDevice page;
    ScriptedDialogs dialogs;

    PLUGIN_CALLS OpenedPage(const QString& key, int model, const QStringList& edits) : page(pluginModel(key, model))
    {
        const QByteArray text = editedOwnFile(page.get(), edits);
        opened = !text.isEmpty() && page->read_config(text, false) == DevOperOk;
    }

    // The rows the box of a refused save names; nothing saved.
    PLUGIN_CALLS QStringList refusal()
    {
        const int before = dialogs.messages.size();
        QByteArray saved = "kept";
        if (page->write_config(&saved) != DevOperCancelled || saved != "kept"
            || dialogs.messages.size() != before + 1)
            return {"(saved)"};
        const QString shown = dialogs.messages.last().text;
        const QString head = "These settings from the device or the file cannot be shown as they are:\n";
        if (!shown.startsWith(head))
            return {"(head) " + shown};
        const int tail = shown.lastIndexOf('\n');
        return shown.mid(head.size(), tail - head.size()).split('\n');
    }

    // A widget of the page by its name: "name", or "Tab/name" on the tab of
    // that title; a channel's rather than the calculator's of that name.
    template <class Widget> PLUGIN_CALLS Widget* find(const QString& path) const
    {
        const QString name = path.section('/', -1);
        const QString tab = path.contains('/') ? path.section('/', 0, 0) : QString();
        // The first tab's: the page's children change order as tabs are shown.
        Widget* found = nullptr;
        int foundAt = 0;
        for (Widget* w : page->face->findChildren<Widget*>(name)) {
            const QWidget* onPage = w;
            while (onPage && onPage->parentWidget() != page->face)
                onPage = onPage->parentWidget();
            const int index = onPage ? page->face->layout()->indexOf(const_cast<QWidget*>(onPage)) : -1;
            const QString title = index >= 0 && index < page->tabs->count() ? page->tabs->tabText(index) : QString();
            if (!tab.isEmpty() && title != tab)
                continue;
            if (tab.isEmpty() && title == "Tools" && name != "ref_point_spin" && name != "ref_offset_spin")
                continue;
            if (!found || index < foundAt) {
                found = w;
                foundAt = index;
            }
        }
        return found;
    }

    // The texts the page shows put into a line: "{combo.3}" is item 3 of the
    // first list of that name, "{label}" the text of the first label.
    PLUGIN_CALLS QString expand(QString line) const
    {
        const QRegularExpression field("\\{(\\w+)(?:\\.(\\d+))?\\}");
        for (QRegularExpressionMatch m = field.match(line); m.hasMatch(); m = field.match(line)) {
            QString text;
            if (m.captured(2).isEmpty()) {
                if (auto* label = find<QLabel>(m.captured(1)))
                    text = label->text().remove(':').trimmed();
            } else if (auto* combo = find<QComboBox>(m.captured(1))) {
                text = combo->itemText(m.captured(2).toInt());
            }
            line.replace(m.capturedStart(), m.capturedLength(), text.isEmpty() ? "(?)" : text);
        }
        return line;
    }

    // The page shown as the program shows it, on the tab of `widget`.
    PLUGIN_CALLS bool showTabOf(const QWidget* widget)
    {
        // The width of the page's room in the main window on a 1366x768
        // screen, lower: the page scrolls.
        page->face->resize(1146, 300);
        page->face->show();
        page->face->activateWindow();
        if (!QTest::qWaitForWindowExposed(page->face, 30000))
            return false;
        const QWidget* onPage = widget;
        while (onPage && onPage->parentWidget() != page->face)
            onPage = onPage->parentWidget();
        const int index = onPage ? page->face->layout()->indexOf(const_cast<QWidget*>(onPage)) : -1;
        if (index >= 0 && index < page->tabs->count())
            page->tabs->setCurrentIndex(index);
        return widget->isVisible();
    }

    bool opened = false;
};

// A page's own file with some keys changed (section, key, value, ...).
PLUGIN_CALLS QByteArray ownFile(const QString& key, int model, const QStringList& edits)
{
    ScriptedDialogs dialogs;
    PluginDevice page(pluginModel(key, model));
    return editedOwnFile(page.get(), edits);
}

// The value a configuration file holds for a key of a section; null where
// it holds none.
QString keyValue(const QByteArray& text, const QString& section, const QString& key)
{
    const QString s = QString::fromUtf8(text);
    const int start = s.indexOf("[" + section + "]\r\n");
    if (start < 0)
        return QString();
    int end = s.indexOf(QStringLiteral("\r\n["), start + 1);
    if (end < 0)
        end = s.size();
    const QRegularExpression line("\r\n" + QRegularExpression::escape(key) + " = ([^\r]*)");
    const QRegularExpressionMatch m = line.match(s, start);
    return m.hasMatch() && m.capturedStart() < end ? m.captured(1) : QString();
}

QScrollArea* scrollAreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

} // namespace

class TestMarkedRows : public QObject
{
    Q_OBJECT

    SourceTexts english;

private slots:
    void initTestCase();
    void namedWhereFound_data();
    void namedWhereFound();
    void hiddenRowsSayWhatShowsThem_data();
    void hiddenRowsSayWhatShowsThem();
    void listsNameWhatTheSourceHeld_data();
    void listsNameWhatTheSourceHeld();
    void oneBoxForTwoChannels_data();
    void oneBoxForTwoChannels();
    void listsShowNoEntryWhateverCameBefore_data();
    void listsShowNoEntryWhateverCameBefore();
    void wheelAndEmptiedBoxesGiveNoValue_data();
    void wheelAndEmptiedBoxesGiveNoValue();
    void keysLeaveOnlyTheUsersValue_data();
    void keysLeaveOnlyTheUsersValue();
    void finerFileNumbersJudgedOneWay_data();
    void finerFileNumbersJudgedOneWay();
    void unknownSensorUntilChosen_data();
    void unknownSensorUntilChosen();
    void channelResetKeepsTheCalculator_data();
    void channelResetKeepsTheCalculator();
    void markKeepsTheTextOfItsLoad_data();
    void markKeepsTheTextOfItsLoad();
    void rowsNotSetHoldTheirDefault_data();
    void rowsNotSetHoldTheirDefault();
    void cleanupTestCase() { QCoreApplication::removeTranslator(&english); }
};

PLUGIN_CALLS void TestMarkedRows::initTestCase()
{
    // The plug-ins install their catalogues as they load; the source texts
    // go above them.
    for (const char* key :
         {"vrt_271_plug_r", "vrt_640_plug_r", "vrt_670_plug_r", "vrt_820_plug_r", "zkv_3xx_plug", "zkv_460_plug"})
        QVERIFY2(loadedPluginRoot(PLUGIN_DIR, key), key);
    QCoreApplication::installTranslator(&english);
}

void TestMarkedRows::namedWhereFound_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");     // in the plug-in's list
    QTest::addColumn<QStringList>("edits"); // section, key, value, ...
    QTest::addColumn<QStringList>("rows");

    // The channel is the tab; the serial page's rows sit under its headings.
    QTest::newRow("VRT-670, two channels")
        << "vrt_670_plug_r" << 0
        << QStringList{"Channel 2", "Temperature max", "5000", "Serial", "Modbus address", "200"}
        << QStringList{"Channel 2 › T max: 5000 °C", "Communication › Modbus settings › Address: 200"};
    // The tabs in the tab bar's order: the calculator first, the
    // communication last, whatever order the file and the trees keep.
    QTest::newRow("VRT-670, rows of every tab")
        << "vrt_670_plug_r" << 0
        << QStringList{"Channel 2", "Temperature max", "5000", "Serial", "Modbus address", "200", "Channel 1",
                       "Ref point count", "99", "Channel 2", "Ref point count", "99", "Channel 1", "Temperature min",
                       "-5000"}
        << QStringList{"Tools › Test points › Test point count: 99", "Channel 1 › T min: -5000 °C",
                       "Channel 2 › T max: 5000 °C", "Communication › Modbus settings › Address: 200"};
    QTest::newRow("VRT-271, a range of each channel")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 2", "Temperature min", "-999", "Channel 1", "Temperature max",
                                                "5000"}
        << QStringList{"Channel 1 › T max: 5000 °C", "Channel 2 › T min: -999 °C"};
    // One caption on both link tabs.
    QTest::newRow("ZKV-460, the baud rate of both links")
        << "zkv_460_plug" << 0
        << QStringList{"Slave", "Baud rate index", "40", "Master", "Baud rate index", "40", "ZKV", "Polling time",
                       "99999"}
        << QStringList{"Master settings › Polling time: 99999 ms",
                       "Communication with ZKV › UART settings › Baud rate: unknown (40)",
                       "Communication with PLC › UART settings › Baud rate: unknown (40)"};
    // The slave address list on the first tab before the links' rows.
    QTest::newRow("ZKV-460, the address list and a link")
        << "zkv_460_plug" << 0 << QStringList{"Master", "Baud rate index", "40", "ZKV_Addr", "ZKV_Addr", "  1   1"}
        << QStringList{"Master settings › Slave addresses › No. 1 and No. 2 hold the same address 1",
                       "Master settings › Slave addresses › No. 3–16: no address",
                       "Communication with ZKV › UART settings › Baud rate: unknown (40)"};
    // "Input 1" under three headings, the inputs' column before the outputs'.
    QTest::newRow("ZKV-314, input 1 of two sections")
        << "zkv_3xx_plug" << 0
        << QStringList{"I/O", "CC control mode", "7", "I/O", "U1 index", "9", "I/O", "In1 low sensibility", "5"}
        << QStringList{"Input/Output settings › Nominal voltage › Input 1: unknown (9)",
                       "Input/Output settings › Sensitivity › Input 1: unknown (5)",
                       "Input/Output settings › Circuit checking › Circuit control: unknown (7)"};
    // A place's channel checks after the place.
    QTest::newRow("VRT-640, the channels of two places")
        << "vrt_640_plug_r" << 1 << QStringList{"Slot M3", "Ch1 mask", "9", "Slot M2", "Ch1 mask", "7"}
        << QStringList{"Slots › M2 › Channels: unknown (7)", "Slots › M3 › Channels: unknown (9)"};
    // A direction the user cannot choose says what sets it.
    QTest::newRow("VRT-820, the directions of both ports")
        << "vrt_820_plug_r" << 0 << QStringList{"Port 1", "Direction", "2", "Port 2", "Direction", "0"}
        << QStringList{"Port settings › Port 1: Inputs (the direction follows the commutation: choose a commutation)",
                       "Port settings › Port 2: Off (the direction follows the commutation: choose a commutation)"};
    // A transmitter alone: no choice shows the receiver's rows or a port's
    // safe state, and the box says so of all alike.
    const QString noWay = " (not shown on the page now; reset defaults to clear it)";
    QTest::newRow("VRT-820-222, the receiver and the safe states")
        << "vrt_820_plug_r" << 5
        << QStringList{"Fiber RX", "Commutation", "300", "Port 1", "Safe state", "300", "Port 2", "Safe state", "-1"}
        << QStringList{"Optical receiver settings › Commutation: unknown (300)" + noWay,
                       "Safe state › Port 1: unknown (300)" + noWay, "Safe state › Port 2: unknown (-1)" + noWay};
}

PLUGIN_CALLS void TestMarkedRows::namedWhereFound()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, rows);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    QVERIFY2(opened.refusal() == rows, qPrintable(opened.refusal().join('\n')));
}

// A marked row the page does not show now says what shows it: the view of
// the page, the choices of the rows above it; reset defaults only where no
// choice of the page does. Done as it says, the row shows, still marked,
// and the bracket goes.
void TestMarkedRows::hiddenRowsSayWhatShowsThem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("row");     // "{name.i}": an item the page shows
    QTest::addColumn<QStringList>("way"); // "advanced", "reset", or a list's name and the entry to choose
    QTest::addColumn<QString>("editor");  // shown once the way is followed

    const QString advanced = " (shown with Advanced settings)";
    QTest::newRow("VRT-670, averaging window")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Filter window", "99"}
        << "Channel 1 › Averaging window: 99" + advanced << QStringList{"advanced"} << "avg_window_spin";
    QTest::newRow("VRT-670, sample frequency")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Poll frequency", "20"}
        << "Channel 1 › Sample frequency: unknown (20)" + advanced << QStringList{"advanced"} << "freq_combo";
    QTest::newRow("VRT-670, threshold delay")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Threshold delay", "999"}
        << "Channel 1 › Threshold delay: 999 clk" + advanced << QStringList{"advanced"} << "threshold_delay_spin";
    QTest::newRow("VRT-670, glitch max duration")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Glitch size", "999"}
        << "Channel 1 › Glitch max duration: 999 (shown with Advanced settings, when Glitch filter is {glitch_combo.1})"
        << QStringList{"advanced", "glitch_combo", "1"} << "glitch_duration_spin";
    QTest::newRow("VRT-670, alpha")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Filter alpha", "150"}
        << "Channel 1 › Alpha parameter: 150 (shown with Advanced settings, when Input filter type is "
           "{filter_combo.2})"
        << QStringList{"advanced", "filter_combo", "2"} << "ab_alpha_spin";
    // The additional view is offered on a channel whose input is on.
    QTest::newRow("VRT-670, input filter type of an input that is off")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Filter algorithm", "7", "Channel 1", "Input mode", "0"}
        << "Channel 1 › Input filter type: unknown (7) (shown with Advanced settings, when Input is {inputCombo.1})"
        << QStringList{"inputCombo", "1", "advanced"} << "filter_combo";
    QTest::newRow("VRT-670, high threshold")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "High threshold value", "99999"}
        << "Channel 1 › High threshold: 99999 °C (shown when Threshold mode is {threshold_combo.1} or "
           "{threshold_combo.3})"
        << QStringList{"threshold_combo", "1"} << "high_threshold_spin";
    QTest::newRow("VRT-670, low threshold")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Low threshold value", "-99999"}
        << "Channel 1 › Low threshold: -99999 °C (shown when Threshold mode is {threshold_combo.2} or "
           "{threshold_combo.3})"
        << QStringList{"threshold_combo", "3"} << "low_threshold_spin";
    QTest::newRow("VRT-670, link break timeout")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link break timeout", "99999", "Serial", "Link check", "0"}
        << "Communication › Modbus settings › Link break timeout: 99999 ms (shown when Link checking is "
           "{mb_link_check_combo.1})"
        << QStringList{"mb_link_check_combo", "1"} << "mb_break_spin";
    // No choice shows the wire rows of a fixed connection.
    QTest::newRow("VRT-670, wire compensation")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Wire comp", "0.5"}
        << "Channel 1 › Wire compensation: unknown (0.5) (not shown on the page now; reset defaults to clear it)"
        << QStringList{"reset"} << "";
    QTest::newRow("VRT-271, averaging window")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 2", "Filter window", "99"}
        << "Channel 2 › Averaging window: 99" + advanced << QStringList{"advanced"} << "avg_window_spin";
    QTest::newRow("VRT-271, beta")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 1", "Filter beta", "150"}
        << "Channel 1 › Beta parameter: 150 (shown with Advanced settings, when Input filter type is "
           "{filter_combo.2})"
        << QStringList{"advanced", "filter_combo", "2"} << "ab_beta_spin";
    // The UART rows of a transceiver show while a commutation is the UART.
    QTest::newRow("VRT-820, baud rate")
        << "vrt_820_plug_r" << 0 << QStringList{"UART", "UART baudrate", "300"}
        << "UART settings › Baud rate: unknown (300) (shown when the transmitter's or the receiver's Commutation is "
           "UART)"
        << QStringList{"optical_tx_comm_combo", "UART"} << "baud_rate_combo";
    // The safe state shows while the receiver delivers to a port: the way
    // names the receiver's entries its list offers now, and where the
    // transmitter's commutation leaves it none of them (port 2 while the
    // transmitter reads port 2), the transmitter's entries that do first.
    QTest::newRow("VRT-820, safe state in use")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber RX", "Commutation", "0", "Common", "Safe state enable", "300"}
        << "Safe state › In use: unknown (300) (shown when the receiver's Commutation is Port 1)"
        << QStringList{"optical_rx_comm_combo", "Port 1"} << "safe_used_combo";
    QTest::newRow("VRT-820, safe state in use, the transmitter on both ports")
        << "vrt_820_plug_r" << 0
        << QStringList{"Fiber TX", "Commutation", "3", "Fiber TX", "Line coding", "4", "Fiber RX", "Commutation", "0",
                       "Common", "Safe state enable", "300"}
        << "Safe state › In use: unknown (300) (shown when the transmitter's Commutation is Off or UART and the "
           "receiver's Commutation is Port 1, Port 2 or Two ports)"
        << QStringList{"optical_tx_comm_combo", "UART", "optical_rx_comm_combo", "Port 2"} << "safe_used_combo";
    QTest::newRow("VRT-820, a port's safe state")
        << "vrt_820_plug_r" << 0 << QStringList{"Port 1", "Safe state", "300"}
        << "Safe state › Port 1: unknown (300) (shown when the receiver's Commutation is Port 1 and In use is Yes)"
        << QStringList{"safe_used_combo", "1"} << "safe1_bits";
    for (int model : {0, 2})
        QTest::addRow("VRT-820-%s, port 2's safe state", model == 0 ? "003" : "103")
            << "vrt_820_plug_r" << model << QStringList{"Port 2", "Safe state", "300"}
            << "Safe state › Port 2: unknown (300) (shown when the transmitter's Commutation is Off or UART, the "
               "receiver's Commutation is Port 2 or Two ports and In use is Yes)"
            << QStringList{"optical_tx_comm_combo", "Off", "optical_rx_comm_combo", "Port 2", "safe_used_combo", "1"}
            << "safe2_bits";
    QTest::newRow("VRT-820-111, port 2's safe state")
        << "vrt_820_plug_r" << 3 << QStringList{"Port 2", "Safe state", "300"}
        << "Safe state › Port 2: unknown (300) (shown when the receiver's Commutation is Port 2 or Two ports and In "
           "use is Yes)"
        << QStringList{"safe_used_combo", "1"} << "safe2_bits";
    // A port the receiver never delivers to (isolated as inputs only, or no
    // receiver at all): no choice shows its safe state, as the receiver's
    // own rows of a model without one.
    for (int model : {1, 4})
        QTest::addRow("VRT-820-%s, port 2's safe state", model == 1 ? "023" : "123")
            << "vrt_820_plug_r" << model << QStringList{"Port 2", "Safe state", "300"}
            << "Safe state › Port 2: unknown (300) (not shown on the page now; reset defaults to clear it)"
            << QStringList{"reset"} << "";
    QTest::newRow("VRT-820-222, port 1's safe state")
        << "vrt_820_plug_r" << 5 << QStringList{"Port 1", "Safe state", "300"}
        << "Safe state › Port 1: unknown (300) (not shown on the page now; reset defaults to clear it)"
        << QStringList{"reset"} << "";
}

PLUGIN_CALLS void TestMarkedRows::hiddenRowsSayWhatShowsThem()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, row);
    QFETCH(QStringList, way);
    QFETCH(QString, editor);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    const QString line = opened.expand(row);
    QVERIFY2(opened.refusal().contains(line), qPrintable(opened.refusal().join('\n')));

    for (int i = 0; i < way.size(); ++i) {
        if (way.at(i) == "advanced") {
            opened.page->toggle_advanced();
        } else if (way.at(i) == "reset") {
            QVERIFY(opened.page->set_fixed_config(0));
        } else {
            auto* combo = opened.find<QComboBox>(way.at(i));
            QVERIFY2(combo, qPrintable(way.at(i)));
            bool number = false;
            int index = way.at(i + 1).toInt(&number);
            if (!number)
                index = combo->findText(way.at(i + 1));
            QVERIFY2(index >= 0, qPrintable(way.at(i + 1)));
            choose(combo, index);
            QCOMPARE(combo->currentIndex(), index);
            ++i;
        }
    }
    if (editor.isEmpty()) {
        QVERIFY2(opened.refusal() == QStringList{"(saved)"}, qPrintable(opened.refusal().join('\n')));
        return;
    }
    auto* shown = opened.find<QWidget>(editor);
    QVERIFY(shown);
    QVERIFY(!shown->isHidden());
    const QString bare = line.section(" (shown", 0, 0);
    QVERIFY2(opened.refusal().contains(bare), qPrintable(opened.refusal().join('\n')));
}

// A marked list in the analog series shows no entry, or the source's own
// where the list has it; every marked row names what the source held, in
// the refusal and in the editor's tooltip (an entry by its text, "unknown
// (n)" for a code no entry names, a number as the source held it).
void TestMarkedRows::listsNameWhatTheSourceHeld_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("index"); // what a list shows; -1 none
    QTest::addColumn<QString>("row");   // empty: not marked
    QTest::addColumn<QString>("given"); // in the tooltip

    // A relay kind while no threshold offers it: no kind at all, not one
    // the source never held.
    QTest::newRow("VRT-670, a relay kind, thresholds off")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Output mode", "7"} << "out_combo" << -1
        << "Channel 1 › Output: VRT-930 eco." << "VRT-930 eco.";
    QTest::newRow("VRT-670, a relay kind, a threshold on")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Output mode", "7", "Channel 1", "Threshold mode", "1"}
        << "out_combo" << 8 << "" << "";
    QTest::newRow("VRT-670, a sensor class of no kind")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Sensor type", "9"} << "sensorTypeCombo" << -1
        << "Channel 1 › Type: Thermoresistance / unknown (9)" << "Thermoresistance / unknown (9)";
    QTest::newRow("VRT-670, a thermocouple's sensor class")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Sensor type", "2"} << "sensorTypeCombo" << -1
        << "Channel 1 › Type: Thermoresistance / Thermocouple" << "Thermoresistance / Thermocouple";
    // A sensor class the file holds as text that is no number, the row
    // having no editor of its own: named as the file holds it, never as a
    // number made of it; a file's "nan" is its own.
    for (const char* text : {"abc", "1,5", "nan"})
        QTest::addRow("VRT-670, a sensor class of %s", text)
            << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Sensor type", text} << "sensorTypeCombo" << -1
            << QString("Channel 1 › Type: Thermoresistance / unknown (%1)").arg(text)
            << QString("Thermoresistance / unknown (%1)").arg(text);
    QTest::newRow("VRT-670, channel 2's sensor class of a text")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 2", "Sensor type", "abc"} << "Channel 2/sensorTypeCombo"
        << -1 << "Channel 2 › Type: Thermoresistance / unknown (abc)" << "Thermoresistance / unknown (abc)";
    QTest::newRow("VRT-670, link checking off with a timeout")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "0", "Serial", "Link break timeout", "3000"}
        << "mb_link_check_combo" << -1 << "Communication › Modbus settings › Link checking: Off, break timeout 3000 ms"
        << "Off, break timeout 3000 ms";
    QTest::newRow("VRT-670, link checking on without a timeout")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "1", "Serial", "Link break timeout", "0"}
        << "mb_link_check_combo" << -1 << "Communication › Modbus settings › Link checking: On, break timeout 0 ms"
        << "On, break timeout 0 ms";
    QTest::newRow("VRT-670, link checking of no entry")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "7", "Serial", "Link break timeout", "3000"}
        << "mb_link_check_combo" << -1 << "Communication › Modbus settings › Link checking: unknown (7)"
        << "unknown (7)";
    // The source's number, not what the box took of it.
    QTest::newRow("VRT-670, a threshold beyond any box")
        << "vrt_670_plug_r" << 0
        << QStringList{"Channel 1", "Threshold mode", "1", "Channel 1", "High threshold value", "99999"}
        << "high_threshold_spin" << -1 << "Channel 1 › High threshold: 99999 °C" << "99999 °C";
    // A rule that takes a value away leaves no entry, and names the source's.
    QTest::newRow("VRT-670, splitting of an input that is off")
        << "vrt_670_plug_r" << 8 << QStringList{"Channel 1", "Input mode", "0"} << "splitting_combo" << -1
        << "Channel 1 › Splitting to outputs: On (shown when Input is {inputCombo.1})" << "On";
    // A sensor id in no registry: the characteristic shows none, naming
    // the id, in both series.
    for (const char* id : {"77", "65536", "0"})
        QTest::addRow("VRT-670, sensor id %s", id)
            << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Sensor id", id} << "sensorCharCombo" << -1
            << QString("Channel 1 › Characteristic: unknown sensor (%1)").arg(id)
            << QString("unknown sensor (%1)").arg(id);
    QTest::newRow("VRT-271, sensor id 77")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 2", "Sensor id", "77"} << "Channel 2/sensorCharCombo" << -1
        << "Channel 2 › Characteristic: unknown sensor (77)" << "unknown sensor (77)";
    QTest::newRow("VRT-271, a filter of no entry")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 1", "Filter algorithm", "7"} << "filter_combo" << -1
        << "Channel 1 › Input filter type: unknown (7) (shown with Advanced settings)" << "unknown (7)";
    // The VRT-271's own rows: an output action the other channel's
    // compensation does not offer, one of no entry, a splitting of no entry.
    const QString byThisChannel =
        " (shown with Advanced settings, when the other channel's thermocouple is compensated by this channel)";
    QTest::newRow("VRT-271, an output action the compensation does not offer")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 2", "Output action", "1"}
        << "Channel 2/output_action_combo" << -1 << "Channel 2 › Output action: {output_action_combo.1}" + byThisChannel
        << "Discrete";
    QTest::newRow("VRT-271, an output action of no entry")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 1", "Output action", "3"} << "output_action_combo" << -1
        << "Channel 1 › Output action: unknown (3)" + byThisChannel << "unknown (3)";
    QTest::newRow("VRT-271, a splitting of no entry")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 1", "Splitting", "7"} << "splitting_combo" << -1
        << "Channel 1 › Splitting to outputs: unknown (7)" << "unknown (7)";
    QTest::newRow("ZKV-314, a voltage of no entry")
        << "zkv_3xx_plug" << 0 << QStringList{"I/O", "U1 index", "9"} << "i1_nominal_combo" << -1
        << "Input/Output settings › Nominal voltage › Input 1: unknown (9)" << "unknown (9)";
    QTest::newRow("ZKV-314, a voltage a two-voltage model does not offer")
        << "zkv_3xx_plug" << 2 << QStringList{"I/O", "U2 index", "2"} << "i2_nominal_combo" << -1
        << "Input/Output settings › Nominal voltage › Input 2: unknown (2)" << "unknown (2)";
    QTest::newRow("ZKV-460, a parity of no entry")
        << "zkv_460_plug" << 0 << QStringList{"Master", "Parity index", "9"}
        << "Communication with ZKV/parity_combo" << -1
        << "Communication with ZKV › UART settings › Parity: unknown (9)" << "unknown (9)";
    QTest::newRow("VRT-640, a module of no entry")
        << "vrt_640_plug_r" << 1 << QStringList{"Slot M3", "Barrier", "99"} << "m3_barrier_combo" << -1
        << "Slots › M3: unknown (99)" << "unknown (99)";
    QTest::newRow("VRT-820, a commutation of no entry")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber RX", "Commutation", "5"} << "optical_rx_comm_combo" << -1
        << "Optical receiver settings › Commutation: unknown (5)" << "unknown (5)";
    // An entry of the full list the page does not offer beside the other
    // direction's.
    QTest::newRow("VRT-820, a commutation the other leaves out")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber TX", "Commutation", "3", "Fiber RX", "Commutation", "1"}
        << "optical_rx_comm_combo" << -1 << "Optical receiver settings › Commutation: Port 1" << "Port 1";
    QTest::newRow("VRT-820, a baud rate of no entry")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber TX", "Commutation", "4", "UART", "UART baudrate", "99"}
        << "baud_rate_combo" << -1 << "UART settings › Baud rate: unknown (99)" << "unknown (99)";
}

PLUGIN_CALLS void TestMarkedRows::listsNameWhatTheSourceHeld()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(int, index);
    QFETCH(QString, row);
    QFETCH(QString, given);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    auto* widget = opened.find<QWidget>(editor);
    QVERIFY(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        QCOMPARE(combo->currentIndex(), index);
    if (row.isEmpty()) {
        QCOMPARE(opened.refusal(), QStringList{"(saved)"});
        return;
    }
    QVERIFY2(opened.refusal().contains(opened.expand(row)), qPrintable(opened.refusal().join('\n')));
    QVERIFY2(widget->toolTip().contains(given), qPrintable(widget->toolTip()));
    QVERIFY2(!widget->toolTip().contains("gave " + given + ", which this box") || qobject_cast<QSpinBox*>(widget),
             qPrintable(widget->toolTip()));
    // A list the user steps onto an entry holds it: the mark goes.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isHidden()) {
        choose(combo, 0);
        QVERIFY2(!opened.refusal().contains(opened.expand(row)), qPrintable(opened.refusal().join('\n')));
    }
}

// The calculator's test point count and border offset stand for a row of
// each channel: a source whose two rows differ names both, and says that a
// value typed here sets both; a value that fits is not called one the box
// cannot hold. Typed, the value goes to both channels.
void TestMarkedRows::oneBoxForTwoChannels_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("row"); // empty: not marked
    const QString both = " (a value typed here sets both)";
    QTest::newRow("VRT-271, 5 and 7")
        << "vrt_271_plug_r" << QStringList{"Channel 1", "Ref point count", "5", "Channel 2", "Ref point count", "7"}
        << "Tools › Test points › Test point count: channel 1: 5, channel 2: 7" + both;
    QTest::newRow("VRT-271, 7 and 99")
        << "vrt_271_plug_r" << QStringList{"Channel 1", "Ref point count", "7", "Channel 2", "Ref point count", "99"}
        << "Tools › Test points › Test point count: channel 1: 7, channel 2: 99" + both;
    QTest::newRow("VRT-271, 7 and 7")
        << "vrt_271_plug_r" << QStringList{"Channel 1", "Ref point count", "7", "Channel 2", "Ref point count", "7"}
        << "";
    QTest::newRow("VRT-670, the offset")
        << "vrt_670_plug_r" << QStringList{"Channel 1", "Ref table offset", "5", "Channel 2", "Ref table offset", "20"}
        << "Tools › Test points › Border offset: channel 1: 0.5 %, channel 2: 2.0 %" + both;
}

PLUGIN_CALLS void TestMarkedRows::oneBoxForTwoChannels()
{
    QFETCH(QString, key);
    QFETCH(QStringList, edits);
    QFETCH(QString, row);
    OpenedPage opened(key, key == "vrt_271_plug_r" ? 2 : 0, edits);
    QVERIFY(opened.opened);
    if (row.isEmpty()) {
        QCOMPARE(opened.refusal(), QStringList{"(saved)"});
        return;
    }
    QVERIFY2(opened.refusal().contains(row), qPrintable(opened.refusal().join('\n')));
    auto* box = opened.find<QAbstractSpinBox>(edits.at(1) == "Ref point count" ? "ref_point_spin" : "ref_offset_spin");
    QVERIFY(box);
    QVERIFY2(box->toolTip().contains("a value typed here sets both"), qPrintable(box->toolTip()));
    QVERIFY2(!box->toolTip().contains("cannot hold"), qPrintable(box->toolTip()));

    // Typed: one value for both channels, which the save then holds.
    auto* line = box->findChild<QLineEdit*>();
    QVERIFY(line);
    box->setFocus();
    line->selectAll();
    QTest::keyClicks(line, box->text() == "7" ? "8" : "7");
    QTest::keyClick(box, Qt::Key_Enter);
    QByteArray saved;
    QCOMPARE(opened.page->write_config(&saved), DevOperOk);
    const QString value = edits.at(1) == "Ref point count" ? (box->text() == "8" ? "8" : "7") : QString();
    if (!value.isEmpty())
        QCOMPARE(saved.count(QByteArray("Ref point count = ") + value.toLatin1() + "\r\n"), 2);
}

// A list given a code no entry has (a fraction among them) or a text shows
// no entry, in every series, whatever the page showed before (its own
// file, an entry the user chose, another file's entry); the refusal names
// what the source held, and a place of the carrier is never grouped away.
void TestMarkedRows::listsShowNoEntryWhateverCameBefore_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("other"); // another file's value of the key
    QTest::addColumn<int>("entry");     // the user's entry

    QTest::newRow("VRT-640, stop bits of a text")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Stop bits", "abc"} << "stop_bits_combo"
        << "Communication › UART settings › Stop bits: \"abc\"" << "2" << 1;
    QTest::newRow("VRT-640, a fraction of stop bits")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Stop bits", "1.5"} << "stop_bits_combo"
        << "Communication › UART settings › Stop bits: unknown (1.5)" << "2" << 1;
    QTest::newRow("VRT-640, parity of a hexadecimal text")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Parity", "0x10"} << "parity_combo"
        << "Communication › UART settings › Parity: \"0x10\"" << "3" << 2;
    QTest::newRow("VRT-640, a fraction of the fault status reset")
        << "vrt_640_plug_r" << 0 << QStringList{"Comm", "Fault status reset mode", "0.5"} << "fault_status_combo"
        << "Slots › Fault status reset: unknown (0.5)" << "1" << 1;
    QTest::newRow("VRT-640, a place's module of a text")
        << "vrt_640_plug_r" << 1 << QStringList{"Slot M3", "Barrier", "abc"} << "m3_barrier_combo"
        << "Slots › M3: \"abc\"" << "4" << 2;
    QTest::newRow("ZKV-314, a fraction of parity")
        << "zkv_3xx_plug" << 0 << QStringList{"Serial", "Parity index", "1.5"} << "parity_combo"
        << "Communication › UART settings › Parity: unknown (1.5)" << "2" << 1;
    QTest::newRow("ZKV-314, a fraction of a voltage")
        << "zkv_3xx_plug" << 0 << QStringList{"I/O", "U2 index", "2.5"} << "i2_nominal_combo"
        << "Input/Output settings › Nominal voltage › Input 2: unknown (2.5)" << "3" << 2;
    QTest::newRow("ZKV-460, a fraction of a line terminator")
        << "zkv_460_plug" << 0 << QStringList{"Slave", "Line terminator", "0.5"}
        << "Communication with PLC/line_term_combo"
        << "Communication with PLC › UART settings › Line terminator: unknown (0.5)" << "0" << 0;
    QTest::newRow("VRT-820, a fraction of a commutation")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber RX", "Commutation", "1.5"} << "optical_rx_comm_combo"
        << "Optical receiver settings › Commutation: unknown (1.5)" << "2" << 2;
    QTest::newRow("VRT-820, a commutation of a text")
        << "vrt_820_plug_r" << 0 << QStringList{"Fiber TX", "Commutation", "abc"} << "optical_tx_comm_combo"
        << "Optical transmitter settings › Commutation: unknown (abc)" << "2" << 2;
    QTest::newRow("ZKV-460, a fraction of parity")
        << "zkv_460_plug" << 0 << QStringList{"Master", "Parity index", "1.5"} << "Communication with ZKV/parity_combo"
        << "Communication with ZKV › UART settings › Parity: unknown (1.5)" << "2" << 1;
}

PLUGIN_CALLS void TestMarkedRows::listsShowNoEntryWhateverCameBefore()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, row);
    QFETCH(QString, other);
    QFETCH(int, entry);
    const QByteArray text = ownFile(key, model, edits);
    QStringList otherEdits = edits;
    otherEdits[2] = other;
    const QByteArray otherText = ownFile(key, model, otherEdits);
    QVERIFY(!text.isEmpty() && !otherText.isEmpty());

    QStringList ends;
    for (const QString before : {"its own file", "the user's entry", "another file"}) {
        OpenedPage opened(key, model, {});
        QVERIFY(opened.opened);
        auto* combo = opened.find<QComboBox>(editor);
        QVERIFY(combo);
        if (before == "the user's entry")
            choose(combo, entry);
        else if (before == "another file")
            QCOMPARE(opened.page->read_config(otherText, false), DevOperOk);
        QCOMPARE(opened.page->read_config(text, false), DevOperOk);
        QVERIFY2(combo->currentIndex() == -1, qPrintable(before));
        QVERIFY2(combo->currentText().isEmpty(), qPrintable(before));
        const QStringList refused = opened.refusal();
        QVERIFY2(refused.contains(row), qPrintable(before + ": " + refused.join('\n')));
        QString state = refused.join('\n');
        // The carrier's groups as the place leaves them.
        for (const char* type : {"conf_type_combo", "conf_type2_combo"})
            if (auto* group = opened.find<QComboBox>(type))
                state += QString("\n%1: %2").arg(type).arg(group->currentIndex());
        ends << state;
        // The user's entry ends the mark.
        choose(combo, entry);
        QVERIFY2(!opened.refusal().contains(row), qPrintable(opened.refusal().join('\n')));
    }
    QCOMPARE(ends.count(ends.first()), ends.size());
}

// A marked box or list and input that gives no value: a wheel turn while
// the user scrolls the page (the editor not entered) changes nothing and
// scrolls the page; a marked box the user empties and leaves gives back
// what the source held, marked. Only a value the user types or chooses
// ends the mark.
void TestMarkedRows::wheelAndEmptiedBoxesGiveNoValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("given"); // what a marked box shows
    QTest::addColumn<QString>("typed"); // a value the user types into a box

    QTest::newRow("VRT-670, temperature max")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Temperature max", "99999"} << "Channel 1/t_max_spin"
        << "99999 °C" << "400";
    QTest::newRow("VRT-271, temperature min")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 2", "Temperature min", "-999"} << "Channel 2/t_min_spin"
        << "-999 °C" << "-100";
    QTest::newRow("VRT-640, interframe interval")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Interframe interval", "99999"} << "mb_interval_spin"
        << "99999 bytes" << "50";
    QTest::newRow("ZKV-460, polling time")
        << "zkv_460_plug" << 0 << QStringList{"ZKV", "Polling time", "99999"} << "polling_time_spin" << "99999 ms"
        << "250";
    QTest::newRow("ZKV-314, Modbus address")
        << "zkv_3xx_plug" << 0 << QStringList{"Serial", "Modbus address", "200"} << "mb_address_spin" << "200" << "42";
    QTest::newRow("VRT-640, a list of a text")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Stop bits", "abc"} << "stop_bits_combo" << "" << "";
    QTest::newRow("VRT-640, a place's module") << "vrt_640_plug_r" << 1 << QStringList{"Slot M3", "Barrier", "99"}
                                               << "m3_barrier_combo" << "" << "";
    QTest::newRow("ZKV-314, a list of a fraction")
        << "zkv_3xx_plug" << 0 << QStringList{"Serial", "Parity index", "1.5"} << "parity_combo" << "" << "";
    QTest::newRow("VRT-670, a list of no entry")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "7", "Serial", "Link break timeout", "3000"}
        << "mb_link_check_combo" << "" << "";
}

PLUGIN_CALLS void TestMarkedRows::wheelAndEmptiedBoxesGiveNoValue()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, given);
    QFETCH(QString, typed);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    auto* widget = opened.find<QWidget>(editor);
    QVERIFY(widget);
    QVERIFY(opened.showTabOf(widget));
    auto* box = qobject_cast<QAbstractSpinBox*>(widget);
    auto* list = qobject_cast<QComboBox*>(widget);
    QVERIFY(box || list);
    const QStringList marked = opened.refusal();
    QVERIFY2(!marked.contains("(saved)"), qPrintable(marked.join('\n')));
    auto shown = [&] { return box ? box->text() : QString::number(list->currentIndex()); };
    const QString before = shown();
    if (box)
        QCOMPARE(shownnumber::fullText(box), given);

    // Scrolling the page over the editor, which the user has not entered.
    widget->clearFocus();
    QScrollArea* area = scrollAreaOf(widget);
    QVERIFY(area);
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(0);
    WheelCount toArea;
    area->viewport()->installEventFilter(&toArea);
    QList<QWidget*> under{widget};
    if (box)
        under << shownnumber::lineOf(box);
    for (QWidget* w : under) {
        for (int delta : {-120, 120, -120}) {
            const int scrolled = bar->value();
            const int turns = toArea.turns;
            turnWheel(w, delta);
            // The page's scroll area takes the turn (and scrolls where the
            // page is higher than its room).
            QCOMPARE(toArea.turns, turns + 1);
            if (bar->maximum() > 0 && delta < 0)
                QVERIFY2(bar->value() > scrolled, qPrintable(QString("%1 of %2").arg(bar->value()).arg(bar->maximum())));
        }
    }
    QCOMPARE(shown(), before);
    QVERIFY(!widget->hasFocus());
    QCOMPARE(opened.refusal(), marked);
    if (box)
        QCOMPARE(shownnumber::fullText(box), given);

    if (box) {
        // Emptied, or half typed, and left: the source's text and the mark.
        for (const QString& half : {QString(), QString("-")}) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, half);
            box->clearFocus();
            QVERIFY(kunheld::isMarked(box));
            QCOMPARE(shownnumber::fullText(box), given);
            QCOMPARE(opened.refusal(), marked);
        }
        // The user's number.
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(!kunheld::isMarked(box));
    } else {
        // In the list (Tab), the wheel chooses an entry (where the series
        // lets a wheel choose in a list at all; else the arrow key does).
        list->setFocus(Qt::TabFocusReason);
        turnWheel(list, -120);
        if (list->currentIndex() < 0)
            QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->currentIndex() >= 0);
        QVERIFY(!kunheld::isMarked(list));
    }
    QCOMPARE(opened.refusal(), QStringList{"(saved)"});
}

// A marked number box in every series and the keys a user presses in it:
// the mark ends only with a value the user leaves in the box (typed, then
// Enter, Tab or a click away; a step of the box). Enter, Tab or a click
// away on the box's own text, an emptied or half-typed text, a digit typed
// and erased or dropped with Escape: the mark and the source's text stay,
// and the save refuses. The saved value is what the user left.
void TestMarkedRows::keysLeaveOnlyTheUsersValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");   // the last section and key are the box's row
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("given");       // what the marked box shows
    QTest::addColumn<QStringList>("keys");    // what the user does in the box
    QTest::addColumn<QString>("saved");       // the row's saved value; empty: still marked

    struct Box
    {
        const char* name;
        const char* key;
        int model;
        QStringList edits;
        const char* editor;
        const char* given;
        const char* typed;  // a value the user types
        const char* own;    // the box's own value beneath the mark
        const char* down;   // the saved value after a step down from it
    };
    const QList<Box> boxes{
        {"ZKV-314, safe state timeout", "zkv_3xx_plug", 0, {"I/O", "Safe state timeout", "999"}, "ss_time_spin",
         "999 s", "30", "65", "64"},
        {"ZKV-460, break timeout", "zkv_460_plug", 0, {"Master", "Break timeout", "99999"},
         "Communication with ZKV/mb_break_spin", "99999 ms", "5000", "10000", "9990"},
        {"VRT-640, interframe interval", "vrt_640_plug_r", 1, {"Comm", "Interframe interval", "99999"},
         "mb_interval_spin", "99999 bytes", "50", "100", "99"},
        {"VRT-670, temperature max", "vrt_670_plug_r", 0, {"Channel 1", "Temperature max", "99999"},
         "Channel 1/t_max_spin", "99999 °C", "400", "450", "445"},
        {"VRT-670, high threshold", "vrt_670_plug_r", 0,
         {"Channel 1", "Threshold mode", "1", "Channel 1", "High threshold value", "99999"},
         "Channel 1/high_threshold_spin", "99999 °C", "120", "150", "149"},
        {"VRT-271, temperature min", "vrt_271_plug_r", 2, {"Channel 1", "Temperature min", "-99999"},
         "Channel 1/t_min_spin", "-99999 °C", "-100", "-200", ""},
    };
    const struct
    {
        const char* name;
        QStringList keys;
        bool typed; // the saved value is the typed one
    } ways[] = {
        {"Enter on its own text", {"click", "Enter"}, false},
        {"its own text, Tab", {"click", "Tab"}, false},
        {"its own text, a click away", {"click", "away"}, false},
        {"emptied, Enter", {"click", "Ctrl+A", "Backspace", "Enter"}, false},
        {"emptied, a click away", {"click", "Ctrl+A", "Backspace", "away"}, false},
        {"a digit typed and erased, Tab", {"click", "Ctrl+A", "4", "Backspace", "Tab"}, false},
        {"a digit typed and erased, Escape, Tab", {"click", "Ctrl+A", "4", "Backspace", "Escape", "Tab"}, false},
        {"a digit typed, Escape, Tab", {"click", "Ctrl+A", "4", "Escape", "Tab"}, false},
        {"half typed, Enter", {"click", "Ctrl+A", "-", "Enter"}, false},
        {"typed, Enter", {"click", "Ctrl+A", "typed", "Enter"}, true},
        {"typed, Tab", {"click", "Ctrl+A", "typed", "Tab"}, true},
        {"typed, a click away", {"click", "Ctrl+A", "typed", "away"}, true},
        {"typed, Escape, typed, Enter", {"click", "Ctrl+A", "4", "Escape", "Ctrl+A", "typed", "Enter"}, true},
    };
    for (const Box& b : boxes) {
        for (const auto& w : ways) {
            QStringList keys = w.keys;
            keys.replaceInStrings(QRegularExpression("^typed$"), b.typed);
            QTest::addRow("%s, %s", b.name, w.name)
                << b.key << b.model << b.edits << b.editor << b.given << keys << (w.typed ? b.typed : "");
        }
        // Its own digits typed are the user's value too.
        QTest::addRow("%s, its own value typed, a click away", b.name)
            << b.key << b.model << b.edits << b.editor << b.given << QStringList{"click", "Ctrl+A", b.own, "away"}
            << b.own;
        if (*b.down)
            QTest::addRow("%s, a step down", b.name)
                << b.key << b.model << b.edits << b.editor << b.given << QStringList{"click", "Down", "Tab"}
                << b.down;
    }
}

PLUGIN_CALLS void TestMarkedRows::keysLeaveOnlyTheUsersValue()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, given);
    QFETCH(QStringList, keys);
    QFETCH(QString, saved);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    auto* box = opened.find<QAbstractSpinBox>(editor);
    QVERIFY(box);
    QVERIFY(opened.showTabOf(box));
    QLineEdit* line = shownnumber::lineOf(box);
    QVERIFY(line);
    const QStringList marked = opened.refusal();
    QVERIFY2(std::any_of(marked.cbegin(), marked.cend(), [&](const QString& l) { return l.contains(given); }),
             qPrintable(marked.join('\n')));
    QCOMPARE(shownnumber::fullText(box), given);
    // Somewhere else on the page to click.
    auto* away = new QLineEdit(opened.page->face);
    away->show();
    QSignalSpy modified(opened.page.get(), SIGNAL(modified()));

    for (const QString& k : keys) {
        if (k == "click")
            QTest::mouseClick(line, Qt::LeftButton);
        else if (k == "away")
            QTest::mouseClick(away, Qt::LeftButton);
        else if (k == "Ctrl+A")
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        else if (k == "Enter")
            QTest::keyClick(box, Qt::Key_Enter);
        else if (k == "Tab")
            QTest::keyClick(box, Qt::Key_Tab);
        else if (k == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (k == "Backspace")
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (k == "Down")
            QTest::keyClick(box, Qt::Key_Down);
        else
            QTest::keyClicks(box, k);
    }
    // Out of the box (Enter leaves the user in it): what it shows there.
    if (box->hasFocus())
        QTest::mouseClick(away, Qt::LeftButton);
    QVERIFY2(!box->hasFocus(), qPrintable(keys.join(' ')));
    if (saved.isEmpty()) {
        QVERIFY(kunheld::isMarked(box));
        QCOMPARE(shownnumber::fullText(box), given);
        QVERIFY2(box->toolTip().contains(given), qPrintable(box->toolTip()));
        QCOMPARE(opened.refusal(), marked);
        QCOMPARE(modified.count(), 0);
        return;
    }
    QVERIFY(!kunheld::isMarked(box));
    // The page heard the user's value, the one beneath the mark included.
    QVERIFY(modified.count() > 0);
    QByteArray text;
    QCOMPARE(opened.page->write_config(&text), DevOperOk);
    QCOMPARE(keyValue(text, edits.at(edits.size() - 3), edits.at(edits.size() - 2)), saved);
}

// A file's number with more digits than a box shows: the load, the save
// and the comparison with that very file judge it alike. Such a number is
// marked, refused and compared as different, and stays marked, naming it,
// through the page's later edits; one the box holds (a whole number to a
// thousandth in a whole-number box) loads unmarked, saves as the box holds
// it and compares equal.
void TestMarkedRows::finerFileNumbersJudgedOneWay_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("row");   // empty: held
    QTest::addColumn<QString>("saved"); // what a save of a held row writes
    const QStringList alphaBeta{"Channel 1", "Filter algorithm", "2", "Channel 1", "Filter beta"};
    QTest::newRow("VRT-271, beta 12.34565") << "vrt_271_plug_r" << 2 << (alphaBeta + QStringList{"12.34565"})
                                            << "Channel 1/ab_beta_spin" << "Channel 1 › Beta parameter: 12.34565"
                                            << "";
    QTest::newRow("VRT-271, beta 50.00005") << "vrt_271_plug_r" << 2 << (alphaBeta + QStringList{"50.00005"})
                                            << "Channel 1/ab_beta_spin" << "Channel 1 › Beta parameter: 50.00005"
                                            << "";
    QTest::newRow("VRT-271, beta 12.3456") << "vrt_271_plug_r" << 2 << (alphaBeta + QStringList{"12.3456"})
                                           << "Channel 1/ab_beta_spin" << "" << "12.3456";
    QTest::newRow("VRT-670, beta 12.34565") << "vrt_670_plug_r" << 0 << (alphaBeta + QStringList{"12.34565"})
                                            << "Channel 1/ab_beta_spin" << "Channel 1 › Beta parameter: 12.34565"
                                            << "";
    QTest::newRow("ZKV-314, an activation time 500.0001")
        << "zkv_3xx_plug" << 0 << QStringList{"I/O", "Out1 CC timeout", "500.0001"} << "o1_cc_time_spin"
        << "Input/Output settings › Circuit checking › Activation time on output 1: 0.5000001 s" << "";
    QTest::newRow("ZKV-314, an activation time 500")
        << "zkv_3xx_plug" << 0 << QStringList{"I/O", "Out1 CC timeout", "500"} << "o1_cc_time_spin" << ""
        << "500";
    const QStringList threshold{"Channel 1", "Threshold mode", "1", "Channel 1", "High threshold value"};
    for (const char* crumb : {"5.0004", "10.00001", "1e-7", "-0.0005"})
        QTest::addRow("VRT-670, a threshold %s", crumb)
            << "vrt_670_plug_r" << 0 << (threshold + QStringList{crumb}) << "Channel 1/high_threshold_spin" << ""
            << QString::number(std::trunc(QByteArray(crumb).toDouble()));
    QTest::newRow("VRT-670, a threshold 5.5")
        << "vrt_670_plug_r" << 0 << (threshold + QStringList{"5.5"}) << "Channel 1/high_threshold_spin"
        << "Channel 1 › High threshold: 5.5 °C" << "";
    QTest::newRow("VRT-670, a threshold 5.002")
        << "vrt_670_plug_r" << 0 << (threshold + QStringList{"5.002"}) << "Channel 1/high_threshold_spin"
        << "Channel 1 › High threshold: 5.002 °C" << "";
}

PLUGIN_CALLS void TestMarkedRows::finerFileNumbersJudgedOneWay()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, row);
    QFETCH(QString, saved);
    const QByteArray text = ownFile(key, model, edits);
    QVERIFY(!text.isEmpty());
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    auto* box = opened.find<QAbstractSpinBox>(editor);
    QVERIFY(box);
    QCOMPARE(kunheld::isMarked(box), !row.isEmpty());
    const QStringList refused = opened.refusal();
    auto named = [&row](const QStringList& lines) {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(row); });
    };
    if (row.isEmpty()) {
        QCOMPARE(refused, QStringList{"(saved)"});
        QByteArray file;
        QCOMPARE(opened.page->write_config(&file), DevOperOk);
        QCOMPARE(keyValue(file, edits.at(edits.size() - 3), edits.at(edits.size() - 2)), saved);
    } else {
        QVERIFY2(named(refused), qPrintable(refused.join('\n')));
        QVERIFY2(box->toolTip().contains(row.section(": ", -1)), qPrintable(box->toolTip()));
    }
    // Compared with that very file, the row differs exactly where it is marked.
    opened.page->toggle_advanced();
    QVERIFY(opened.showTabOf(box));
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(text);
    file.seek(0);
    QCOMPARE(opened.page->compare_to_file(file), DevOperOk);
    auto* mark = opened.find<QLabel>(editor.section('/', 0, -2) + (editor.contains('/') ? "/" : "")
                                     + editor.section('/', -1).replace("_spin", "_h"));
    QVERIFY(mark);
    QCOMPARE(!mark->isHidden(), !row.isEmpty());
    opened.page->leave(true);

    // A later edit of the page judges it the same way.
    auto* other = opened.find<QAbstractSpinBox>(editor.contains("threshold") ? "t_min_spin" : "mb_address_spin");
    if (!other)
        return;
    QVERIFY(opened.showTabOf(other));
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Down);
    QCOMPARE(kunheld::isMarked(box), !row.isEmpty());
    if (!row.isEmpty()) {
        QVERIFY2(named(opened.refusal()), qPrintable(opened.refusal().join('\n')));
        QVERIFY2(box->toolTip().contains(row.section(": ", -1)), qPrintable(box->toolTip()));
    }
}

// A sensor id in no registry: no sensor goes out that nobody chose, nor a
// base resistance of one. A type with several characteristics leaves the
// characteristic to choose, still marked; the characteristic chosen, or a
// type of one, is the user's sensor.
void TestMarkedRows::unknownSensorUntilChosen_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("characteristic"); // empty: none chosen
    QTest::addColumn<QString>("saved");          // empty: refused
    for (const char* key : {"vrt_670_plug_r", "vrt_271_plug_r"}) {
        const int model = QByteArray(key).startsWith("vrt_670") ? 0 : 2;
        QTest::addRow("%s, thermoresistance only", key) << key << model << 0 << "" << "";
        QTest::addRow("%s, thermocouple only", key) << key << model << 1 << "" << "";
        QTest::addRow("%s, thermoresistance, Pt 0.00385", key)
            << key << model << 0 << QString::fromUtf8("Pt α=0.00385") << "1";
        QTest::addRow("%s, thermocouple, K", key) << key << model << 1 << "K" << "12";
        QTest::addRow("%s, voltage", key) << key << model << 2 << "" << "19";
    }
}

PLUGIN_CALLS void TestMarkedRows::unknownSensorUntilChosen()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(int, type);
    QFETCH(QString, characteristic);
    QFETCH(QString, saved);
    OpenedPage opened(key, model, {"Channel 1", "Sensor id", "77"});
    QVERIFY(opened.opened);
    auto* types = opened.find<QComboBox>("sensorTypeCombo");
    auto* chars = opened.find<QComboBox>("sensorCharCombo");
    auto* base = opened.find<QComboBox>("sensor_base_combo");
    QVERIFY(types && chars && base);
    QCOMPARE(types->currentIndex(), -1);
    QCOMPARE(chars->currentIndex(), -1);
    // Nor the base resistance of a sensor nobody chose; not marked, the
    // refusal names the characteristic alone.
    QCOMPARE(base->currentIndex(), -1);
    QVERIFY(!kunheld::isMarked(base));
    choose(types, type);
    QCOMPARE(types->currentIndex(), type);
    if (!characteristic.isEmpty())
        chooseText(chars, characteristic.toUtf8().constData());
    if (saved.isEmpty()) {
        QCOMPARE(chars->currentIndex(), -1);
        QCOMPARE(base->currentIndex(), -1);
        QCOMPARE(opened.refusal(), QStringList{"Channel 1 › Characteristic: unknown sensor (77)"});
        return;
    }
    QVERIFY(!kunheld::isMarked(chars));
    QByteArray text;
    QCOMPARE(opened.page->write_config(&text), DevOperOk);
    QVERIFY2(text.contains("[Channel 1]\r\nSensor id = " + saved.toLatin1() + "\r\n"), text.constData());
}

// Reset defaults on a channel tab resets the channels, not the
// calculator: the calculator's marked box keeps its mark, and the refusal
// still names it, until the calculator is reset on its own tab.
void TestMarkedRows::channelResetKeepsTheCalculator_data()
{
    oneBoxForTwoChannels_data();
}

PLUGIN_CALLS void TestMarkedRows::channelResetKeepsTheCalculator()
{
    QFETCH(QString, key);
    QFETCH(QStringList, edits);
    QFETCH(QString, row);
    if (row.isEmpty())
        QSKIP("nothing marked");
    OpenedPage opened(key, key == "vrt_271_plug_r" ? 2 : 0, edits);
    QVERIFY(opened.opened);
    opened.page->tabs->setCurrentIndex(1);
    QVERIFY(opened.page->set_fixed_config(0));
    QCOMPARE(opened.refusal(), QStringList{row});
    opened.page->tabs->setCurrentIndex(0);
    QVERIFY(opened.page->set_fixed_config(0));
    QByteArray saved;
    QCOMPARE(opened.page->write_config(&saved), DevOperOk);
}

// A mark keeps the text of the load that made it: another page of the
// series opening a file, and an edit of this page after it, leave the
// refusal and the tooltip as they were.
void TestMarkedRows::markKeepsTheTextOfItsLoad_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("edit"); // a list of this page the user steps on afterwards
    QTest::addColumn<int>("entry");    // the entry chosen there

    // A row the sensor hides, kept as the file gave it, shown by a
    // thermocouple.
    QTest::newRow("VRT-670, a hidden compensation")
        << "vrt_670_plug_r" << 0 << QStringList{"Channel 1", "Cold junction comp", "99999"} << "tc_comp_combo"
        << "Channel 1 › Cold junction compensation: unknown (99999)" << "sensorTypeCombo" << 1;
    QTest::newRow("VRT-271, a hidden compensation")
        << "vrt_271_plug_r" << 2 << QStringList{"Channel 1", "Cold junction comp", "99999"} << "tc_comp_combo"
        << "Channel 1 › Cold junction compensation: unknown (99999)" << "sensorTypeCombo" << 1;
    QTest::newRow("VRT-670, a threshold beyond its box")
        << "vrt_670_plug_r" << 0
        << QStringList{"Channel 1", "Threshold mode", "1", "Channel 1", "High threshold value", "99999"}
        << "high_threshold_spin" << "Channel 1 › High threshold: 99999 °C" << "out_combo" << 1;
    QTest::newRow("ZKV-314, a safe state timeout")
        << "zkv_3xx_plug" << 0 << QStringList{"I/O", "Safe state timeout", "999"} << "ss_time_spin"
        << "Time to safe state: 999 s" << "parity_combo" << 2;
    QTest::newRow("VRT-640, an interframe interval")
        << "vrt_640_plug_r" << 1 << QStringList{"Comm", "Interframe interval", "99999"} << "mb_interval_spin"
        << "Interframe interval: 99999 bytes" << "parity_combo" << 2;
}

PLUGIN_CALLS void TestMarkedRows::markKeepsTheTextOfItsLoad()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, row);
    QFETCH(QString, edit);
    QFETCH(int, entry);
    OpenedPage opened(key, model, edits);
    QVERIFY(opened.opened);
    auto* widget = opened.find<QWidget>(editor);
    QVERIFY(widget);
    const QStringList refused = opened.refusal();
    QVERIFY2(std::any_of(refused.cbegin(), refused.cend(), [&](const QString& l) { return l.contains(row); }),
             qPrintable(refused.join('\n')));
    const QString tip = widget->toolTip();
    const QString given = row.section(": ", -1).section(" (", 0, 0);
    QVERIFY2(tip.contains(given), qPrintable(tip));

    // Every model of the series opens a file on a page of its own.
    auto* plug = qobject_cast<KDeviceInterface*>(loadedPluginRoot(PLUGIN_DIR, key));
    QVERIFY(plug);
    for (int other = 0; other < plug->devices().size(); ++other) {
        OpenedPage elsewhere(key, other, {});
        QVERIFY(elsewhere.opened);
    }
    QCOMPARE(opened.refusal(), refused);
    QCOMPARE(widget->toolTip(), tip);

    // An edit of this page: the mark and its text stay.
    auto* list = opened.find<QComboBox>(edit);
    QVERIFY(list);
    choose(list, entry);
    QCOMPARE(list->currentIndex(), entry);
    QVERIFY(kunheld::isMarked(widget));
    QVERIFY2(widget->toolTip().contains(given), qPrintable(widget->toolTip()));
    const QStringList after = opened.refusal();
    QVERIFY2(std::any_of(after.cbegin(), after.cend(), [&](const QString& l) { return l.contains(row); }),
             qPrintable(after.join('\n')));
}

// A row a file gives no finite number (nan, an infinity) holds its default
// beneath its mark, whatever the page held before (a fresh page, the
// user's number, another file's): the same number goes out once the user
// steps it; a list of no entry shows the rows its default shows.
void TestMarkedRows::rowsNotSetHoldTheirDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("edits"); // the last value is the one tried
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("other");    // the user's number or entry, and another file's value
    QTest::addColumn<QString>("governed"); // a row the list shows or hides; empty for a box

    QTest::newRow("VRT-670, a Modbus address of nan")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Modbus address", "nan"} << "mb_address_spin" << "2"
        << "";
    QTest::newRow("VRT-670, an interframe interval of inf")
        << "vrt_670_plug_r" << 2 << QStringList{"Serial", "Interframe interval", "inf"} << "mb_interval_spin" << "9"
        << "";
    QTest::newRow("VRT-670, a break timeout of nan")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "1", "Serial", "Link break timeout", "nan"}
        << "mb_break_spin" << "2500" << "";
    QTest::newRow("VRT-670, a test point count of nan")
        << "vrt_670_plug_r" << 2 << QStringList{"Channel 1", "Ref point count", "nan"} << "ref_point_spin" << "36"
        << "";
    QTest::newRow("VRT-271, a test point count of inf")
        << "vrt_271_plug_r" << 0 << QStringList{"Channel 1", "Ref point count", "inf"} << "ref_point_spin" << "36"
        << "";
    QTest::newRow("VRT-271, a table offset of nan")
        << "vrt_271_plug_r" << 0 << QStringList{"Channel 1", "Ref table offset", "nan"} << "ref_offset_spin" << "3"
        << "";
    QTest::newRow("VRT-640, a Modbus address of -inf")
        << "vrt_640_plug_r" << 0 << QStringList{"Comm", "Modbus address", "-inf"} << "mb_address_spin" << "2" << "";
    QTest::newRow("ZKV-314, an interframe interval of nan")
        << "zkv_3xx_plug" << 0 << QStringList{"Serial", "Interframe interval", "nan"} << "mb_interval_spin" << "9"
        << "";
    QTest::newRow("ZKV-460, a polling time of inf")
        << "zkv_460_plug" << 0 << QStringList{"ZKV", "Polling time", "inf"} << "polling_time_spin" << "120" << "";
    QTest::newRow("VRT-670, link checking of 1.5")
        << "vrt_670_plug_r" << 0 << QStringList{"Serial", "Link check", "1.5"} << "mb_link_check_combo" << "1"
        << "mb_break_spin";
    QTest::newRow("VRT-670, link checking of nan")
        << "vrt_670_plug_r" << 2 << QStringList{"Serial", "Link check", "nan"} << "mb_link_check_combo" << "1"
        << "mb_break_spin";
}

PLUGIN_CALLS void TestMarkedRows::rowsNotSetHoldTheirDefault()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QString, editor);
    QFETCH(QString, other);
    QFETCH(QString, governed);
    const QByteArray text = ownFile(key, model, edits);
    QStringList otherEdits = edits;
    otherEdits.last() = other;
    const QByteArray otherText = ownFile(key, model, otherEdits);
    QVERIFY(!text.isEmpty() && !otherText.isEmpty());
    const QString section = edits.at(edits.size() - 3);
    const QString name = edits.at(edits.size() - 2);
    const QRegularExpression saved("\\[" + QRegularExpression::escape(section) + "\\]\r\n(?:[^\\[]*\r\n)?"
                                   + QRegularExpression::escape(name) + " = ([^\r]*)");

    // The page the user starts from: its own file with the edits before
    // the one tried (link checking on, to show the timeout).
    const QStringList base = edits.mid(0, edits.size() - 3);

    // What a fresh page shows there.
    double fresh = 0;
    bool freshShown = false;
    {
        OpenedPage page(key, model, base);
        QVERIFY(page.opened);
        auto* widget = page.find<QWidget>(editor);
        QVERIFY(widget && page.showTabOf(widget));
        if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
            fresh = box->property("value").toDouble();
        if (!governed.isEmpty()) {
            auto* row = page.find<QWidget>(governed);
            QVERIFY(row);
            freshShown = row->isVisible();
        }
    }

    QStringList ends;
    for (const QString before : {"a fresh page", "the user's", "another file"}) {
        OpenedPage opened(key, model, base);
        QVERIFY(opened.opened);
        auto* widget = opened.find<QWidget>(editor);
        QVERIFY(widget);
        QVERIFY(opened.showTabOf(widget));
        auto* box = qobject_cast<QAbstractSpinBox*>(widget);
        auto* list = qobject_cast<QComboBox*>(widget);
        QVERIFY(box || list);
        if (before == "the user's") {
            if (box) {
                box->setFocus(Qt::TabFocusReason);
                box->selectAll();
                QTest::keyClicks(box, other);
                QTest::keyClick(box, Qt::Key_Enter);
            } else {
                choose(list, other.toInt());
            }
        } else if (before == "another file") {
            QCOMPARE(opened.page->read_config(otherText, false), DevOperOk);
        }
        QCOMPARE(opened.page->read_config(text, false), DevOperOk);
        QVERIFY2(kunheld::isMarked(widget), qPrintable(before));
        QString state = opened.refusal().join('\n');
        if (box) {
            // Beneath the mark, the default; a step of the user's from it.
            QVERIFY2(box->property("value").toDouble() == fresh, qPrintable(before));
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Up);
            QTest::keyClick(box, Qt::Key_Enter);
            QByteArray out;
            QCOMPARE(opened.page->write_config(&out), DevOperOk);
            const QRegularExpressionMatch m = saved.match(QString::fromUtf8(out));
            QVERIFY2(m.hasMatch(), out.constData());
            state += "\nsaved " + m.captured(1);
        } else {
            QCOMPARE(list->currentIndex(), -1);
            auto* row = opened.find<QWidget>(governed);
            QVERIFY(row);
            QVERIFY2(row->isVisible() == freshShown, qPrintable(before));
        }
        ends << state;
    }
    QCOMPARE(ends.count(ends.first()), ends.size());
}

QTEST_MAIN(TestMarkedRows)
#include "test_marked_rows.moc"
