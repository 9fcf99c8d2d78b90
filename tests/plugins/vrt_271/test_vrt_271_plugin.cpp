// The VRT-271 plug-in files as the program meets them: loaded by key from
// plugins/, reached through the device interface, devices built by model
// name and driven through their virtual operations only.
#include "kcrc.h"
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "memproto.h"
#include "pluginfile.h"
#include "vrt_x7x_pluginedits.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>
#include <iterator>
#ifdef WITH_DIAGRAMS
#include <QSvgRenderer>
#include <QSvgWidget>
#endif

namespace {

struct Model
{
    const char* name;
    const char* suffix;
    int id;
    int channels;
};

// Tile order; the ids are not in that order.
const Model models[] = {
    {"ВРТ-271-101", "-271-101", 50, 1},
    {"ВРТ-271-111", "-271-111", 52, 1},
    {"ВРТ-271-201", "-271-201", 51, 2},
    {"ВРТ-271-211", "-271-211", 53, 2},
};

// The plug-in's texts, as its translation (if any) gives them.
QString common(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

class TestVrt271Plugin : public QObject
{
    Q_OBJECT

    // Each edition's root object, loaded once for the whole program.
    QObject* root(const QString& key) { return loadedPluginRoot(PLUGIN_DIR, key); }
    KDeviceInterface* load(const QString& key) { return qobject_cast<KDeviceInterface*>(root(key)); }

private slots:
    void editions_data();
    void editions();
    void devices_data();
    void devices();
    void readWrite_data();
    void readWrite();
    void readThenWrite_data();
    void readThenWrite();
    void rowsOutsideChannels_data();
    void rowsOutsideChannels();
};

void TestVrt271Plugin::editions_data()
{
    addEditionRows("vrt_271_plug");
}

PLUGIN_CALLS void TestVrt271Plugin::editions()
{
    QFETCH(QString, key);
    QStringList names;
    for (const Model& m : models)
        names << QString::fromUtf8(m.name);
    KDeviceInterface* plug = nullptr;
    // The series' key list holds an older key than its id: nothing reads
    // it (the program opens plug-ins by file name), and it stays as shipped.
    checkPluginMetadata(PLUGIN_DIR, key, "vrt_271_plug", "KVRT271Plug", {"vrt_270_plug"});
    checkPluginRoot(PLUGIN_DIR, key, "KVRT271Plug", names, &plug);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(root(key)->objectName(), QString("VRT-271"));
    checkPluginTile(plug, common("VRT") + "-271",
                    common("Universal barriers VRT-271-XX1 receive and linearize signals from temperature sensors "
                           "(thermocouples, thermoresistances). The input signal is converted into a unified "
                           "signal 4..20 mA. Galvanic isolation of power supply circuits, input and output "
                           "channels is provided."),
                    ":/vrt271/group");

    // Only model names build devices: not the displayed name, not a stranger.
    checkNoModelFor(plug, {"VRT-271-101", QString::fromUtf8("ВРТ-271-101 "), QString()});
}

void TestVrt271Plugin::devices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    for (const QString& key : pluginEditions("vrt_271_plug"))
        for (int row = 0; row < 4; ++row)
            QTest::addRow("%s %s", qPrintable(key), models[row].suffix) << key << row;
}

PLUGIN_CALLS void TestVrt271Plugin::devices()
{
    QFETCH(QString, key);
    QFETCH(int, row);
    KDeviceInterface* plug = load(key);
    QVERIFY(plug);
    const Model& m = models[row];
    PluginDevice dev(plug->get_device(QString::fromUtf8(m.name)));
    checkPluginModel(dev.get(), m.id, QString::fromUtf8(m.name));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dev->vis_name(), common("VRT") + m.suffix);

    // The calculator, then the channels; no link page.
    QCOMPARE(dev->tabs->count(), 1 + m.channels);
    QCOMPARE(dev->tabs->tabText(m.channels),
             QCoreApplication::translate("KVRTx7xDevice", m.channels == 2 ? "Channel 2" : "Channel 1"));
    QCOMPARE(dev->face->findChildren<QComboBox*>("splitting_combo").size(), m.channels);
    QVERIFY(dev->face->findChild<QSpinBox*>("mb_address_spin") == nullptr);
    QVERIFY(dev->description().endsWith(
        QCoreApplication::translate("KVRTx7xDevice", " and conversion into unified signal 4..20 mA.")));

#ifdef WITH_DIAGRAMS
    // Two-channel models mark each channel page with its selection band.
    const QList<QSvgWidget*> bands = dev->face->findChildren<QSvgWidget*>("pic_selection_label");
    QCOMPARE(bands.size(), key == "vrt_271_plug" ? m.channels : 0);
    for (QSvgWidget* band : bands)
        QCOMPARE(band->renderer()->isValid(), m.channels == 2);
#endif
}

void TestVrt271Plugin::readWrite_data()
{
    devices_data();
}

PLUGIN_CALLS void TestVrt271Plugin::readWrite()
{
    QFETCH(QString, key);
    QFETCH(int, row);
    KDeviceInterface* plug = load(key);
    QVERIFY(plug);
    const QString name = QString::fromUtf8(models[row].name);
    PluginDevice dev(plug->get_device(name));
    QVERIFY(dev);
    const QList<QSpinBox*> windows = dev->face->findChildren<QSpinBox*>("avg_window_spin");
    QCOMPARE(windows.size(), models[row].channels);
    for (QSpinBox* window : windows)
        window->setValue(9);

    MemProto mem(2048);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(mem.count(MemProto::WriteCfg), 12);
    const QByteArray image = mem.memory.mid(300, 724);
    QCOMPARE(crc16(image.constData(), image.size(), 0xFFFF, 0xA001), uint16_t(0));
    QCOMPARE(int(uchar(image.at(348 - 300))), 9);

    PluginDevice other(plug->get_device(name));
    const QList<QSpinBox*> otherWindows = other->face->findChildren<QSpinBox*>("avg_window_spin");
    for (QSpinBox* window : otherWindows)
        QCOMPARE(window->value(), 3);
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    for (QSpinBox* window : otherWindows)
        QCOMPARE(window->value(), 9);

    // A damaged image is refused and changes nothing.
    mem.memory[348] = char(7);
    PluginDevice third(plug->get_device(name));
    QCOMPARE(third->read_cfg_from_device(&mem), DevOperBadChecksum);
    for (QSpinBox* window : third->face->findChildren<QSpinBox*>("avg_window_spin"))
        QCOMPARE(window->value(), 3);
}

// One model of the plug-in as the property tests take it.
static ReadWriteProperty modelProperty(KDeviceInterface* plug, int row)
{
    return x7xedits::modelProperty(plug, QString::fromUtf8(models[row].name), 1024, 300, 724);
}

void TestVrt271Plugin::readThenWrite_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(models)); ++row)
        QTest::newRow(models[row].suffix) << row;
}

// Read, then write with no edit: the device's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestVrt271Plugin::readThenWrite()
{
    QFETCH(int, row);
    KDeviceInterface* plug = load("vrt_271_plug_r");
    QVERIFY(plug);
    ReadWriteProperty p = modelProperty(plug, row);
    // Not settings but what the family code computes from them at each
    // write: the ADC gain codes, the linearization segment counts and the
    // breakpoint, slope and intercept tables of the channels; and the check
    // sum, which follows them. A one-channel model's channel 2 is no one's
    // to compute: it comes back as read.
    const bool twoChannels = models[row].channels == 2;
    QList<int> computed{318, 368, 1022, 1023};
    if (twoChannels)
        computed << 319 << 369;
    for (int a = 370; a <= 1017; ++a)
        if (twoChannels || (a - 370) % 8 < 4)
            computed << a;
    for (int a : computed)
        p.unusedBits.insert(a, 0xFF);
    // Of the channels' bit fields, bits 1 to 3 are "always 0".
    p.unusedBits.insert(340, 0x0E);
    if (models[row].channels == 2)
        p.unusedBits.insert(341, 0x0E);
    // A fixed sample of the image's bytes keeps the run short.
    p.sampled = 400;
    p.sampledUnderSanitizers = 100;

    // Sources of every sensor class the model offers, with every input code
    // stored for them and values in the rows the sensor hides, read into
    // pages left showing other sensors: the codes are judged as the device
    // keeps them, hidden rows come back as they were, and the same source
    // ends alike whatever the page showed.
    {
        using namespace x7xedits;
        // The input codes and the sensor ids (the low byte: 0 and 255 name
        // no sensor).
        QList<int> stored{316, 300};
        if (models[row].channels == 2)
            stored << 317 << 302;
        const QList<uint8_t> codes{0, 1, 2, 3, 4, 5, 7, 0xFF};
        const QList<QPair<QString, QStringList>> keys{
            {"Channel 1/Input connection", {"0", "2", "3", "7", "junk"}},
            {"Channel 1/Sensor id", {"77", "65536", "0"}},
            {"Channel 1/Temperature max", {"5000", "0.5"}},
            {"Channel 1/Sensor R", {"7", "0.5"}},
            {"Channel 1/Voltage max", {"300"}},
            {"Channel 1/Resistance max", {"300", "0.5"}},
            {"Channel 1/Cold junction comp", {"1", "7"}},
            {"Channel 1/Wire R", {"255", "junk"}},
        };
        const bool trOnly = QByteArray(models[row].suffix).startsWith("-271-11")
                            || QByteArray(models[row].suffix).startsWith("-271-21");
        p.sources = classSources(trOnly, stored, codes, keys);
        p.earlierStates = classStates(trOnly);
        // After each load a user's round trips of channel 1's sensor and
        // range: no mark cleared by the page's own values, and once back the
        // page gives what it gave right after the load.
        p.roundTrips = classRoundTrips();
    }

    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
}

void TestVrt271Plugin::rowsOutsideChannels_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(models)); ++row)
        QTest::newRow(models[row].suffix) << row;
}

// The rows outside the channel forms (the calculator's stored rows, the
// serial page) given what the page cannot hold, read or opened into pages
// whose same rows a user or a file changed: the same page, marks, entries
// and bytes in every one; a row the source cannot set holds its default
// beneath its mark, and a list on no entry governs its rows as its
// default does.
PLUGIN_CALLS void TestVrt271Plugin::rowsOutsideChannels()
{
    QFETCH(int, row);
    KDeviceInterface* plug = load("vrt_271_plug_r");
    QVERIFY(plug);
    ReadWriteProperty p = modelProperty(plug, row);
    // The reference point count and offset of channel 1.
    const QList<int> addresses{334, 336};
    const bool serial = false;
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, addresses, {0x00, 0xFF, 200}, x7xedits::outsideChannelKeys(serial)}};
    p.earlierStates = x7xedits::outsideChannelStates(serial);
    const ReadWriteProperty::Report sources = p.sourceCases();
    qInfo("sources: %s", qPrintable(sources.summary()));
    QVERIFY2(sources.violations.isEmpty(), qPrintable(sources.summary()));
}

QTEST_MAIN(TestVrt271Plugin)
#include "test_vrt_271_plugin.moc"
