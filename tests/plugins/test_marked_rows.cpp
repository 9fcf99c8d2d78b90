// The refusal of marked rows in every series, through the plug-in files as
// the program loads them: a configuration file whose values the page cannot
// hold is opened, then saved; the box names every marked row where the user
// finds it, with the words the page shows and what the file gave a number
// box. The English texts are in force (the sources, whatever catalogues the
// plug-ins installed).
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "pluginfile.h"
#include "scripteddialogs.h"

#include <QRegularExpression>
#include <QTabBar>
#include <QTranslator>
#include <QtTest>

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

} // namespace

class TestMarkedRows : public QObject
{
    Q_OBJECT

    SourceTexts english;

private slots:
    void initTestCase();
    void namedWhereFound_data();
    void namedWhereFound();
    void cleanupTestCase() { QCoreApplication::removeTranslator(&english); }
};

PLUGIN_CALLS void TestMarkedRows::initTestCase()
{
    // The plug-ins install their catalogues as they load; the source texts
    // go above them.
    for (const char* key : {"vrt_640_plug_r", "vrt_670_plug_r", "vrt_820_plug_r", "zkv_3xx_plug", "zkv_460_plug"})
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
    // One caption on both link tabs.
    QTest::newRow("ZKV-460, the baud rate of both links")
        << "zkv_460_plug" << 0
        << QStringList{"Slave", "Baud rate index", "40", "Master", "Baud rate index", "40", "ZKV", "Polling time",
                       "99999"}
        << QStringList{"Master settings › Polling time: 99999 ms",
                       "Communication with ZKV › UART settings › Baud rate",
                       "Communication with PLC › UART settings › Baud rate"};
    // "Input 1" under three headings.
    QTest::newRow("ZKV-314, input 1 of two sections")
        << "zkv_3xx_plug" << 0
        << QStringList{"I/O", "U1 index", "9", "I/O", "In1 low sensibility", "5", "I/O", "CC control mode", "7"}
        << QStringList{"Input/Output settings › Nominal voltage › Input 1",
                       "Input/Output settings › Circuit checking › Circuit control",
                       "Input/Output settings › Sensitivity › Input 1"};
    // A place's channel checks after the place.
    QTest::newRow("VRT-640, the channels of two places")
        << "vrt_640_plug_r" << 1 << QStringList{"Slot M2", "Ch1 mask", "7", "Slot M3", "Ch1 mask", "9"}
        << QStringList{"Slots › M2 › Channels", "Slots › M3 › Channels"};
    // A direction the user cannot choose says what sets it.
    QTest::newRow("VRT-820, the directions of both ports")
        << "vrt_820_plug_r" << 0 << QStringList{"Port 1", "Direction", "2", "Port 2", "Direction", "0"}
        << QStringList{"Port settings › Port 1 (the direction follows the commutation: choose a commutation)",
                       "Port settings › Port 2 (the direction follows the commutation: choose a commutation)"};
}

PLUGIN_CALLS void TestMarkedRows::namedWhereFound()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, rows);
    auto* plug = qobject_cast<KDeviceInterface*>(loadedPluginRoot(PLUGIN_DIR, key));
    QVERIFY(plug);
    PluginDevice page(plug->get_device(plug->devices().at(model)));
    QVERIFY(page);
    ScriptedDialogs dialogs;
    QByteArray text;
    QCOMPARE(page->write_config(&text), DevOperOk);
    for (int i = 0; i + 2 < edits.size(); i += 3) {
        text = withKey(text, edits.at(i), edits.at(i + 1), edits.at(i + 2));
        QVERIFY2(!text.isEmpty(), qPrintable(edits.at(i) + "/" + edits.at(i + 1)));
    }
    QCOMPARE(page->read_config(text, false), DevOperOk);
    QByteArray saved = "kept";
    QCOMPARE(page->write_config(&saved), DevOperCancelled);
    QCOMPARE(saved, QByteArray("kept"));
    QCOMPARE(dialogs.messages.size(), 1);
    const QString shown = dialogs.messages.at(0).text;
    const QString head = "The page does not hold what the device or the file gave these settings:\n";
    QVERIFY2(shown.startsWith(head), qPrintable(shown));
    const int tail = shown.lastIndexOf('\n');
    QCOMPARE(shown.mid(head.size(), tail - head.size()).split('\n'), rows);
}

QTEST_MAIN(TestMarkedRows)
#include "test_marked_rows.moc"
