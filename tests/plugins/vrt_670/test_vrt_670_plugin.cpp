// The VRT-670 plug-in files as the program meets them: loaded by key from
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
    int outputs;
};

const Model models[] = {
    {"ВРТ-670-220", "-670-220", 80, 2, 2}, {"ВРТ-670-221", "-670-221", 81, 2, 2},
    {"ВРТ-670-110", "-670-110", 86, 1, 1}, {"ВРТ-670-111", "-670-111", 87, 1, 1},
    {"ВРТ-670-200", "-670-200", 82, 2, 0}, {"ВРТ-670-201", "-670-201", 83, 2, 0},
    {"ВРТ-670-100", "-670-100", 88, 1, 0}, {"ВРТ-670-101", "-670-101", 89, 1, 0},
    {"ВРТ-670-120", "-670-120", 84, 2, 2}, {"ВРТ-670-121", "-670-121", 85, 2, 2},
};

// The plug-in's texts, as its translation (if any) gives them.
QString common(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

class TestVrt670Plugin : public QObject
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

void TestVrt670Plugin::editions_data()
{
    addEditionRows("vrt_670_plug");
}

PLUGIN_CALLS void TestVrt670Plugin::editions()
{
    QFETCH(QString, key);
    QStringList names;
    for (const Model& m : models)
        names << QString::fromUtf8(m.name);
    KDeviceInterface* plug = nullptr;
    checkPluginMetadata(PLUGIN_DIR, key, "vrt_670_plug", "KVRT670Plug");
    checkPluginRoot(PLUGIN_DIR, key, "KVRT670Plug", names, &plug);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(root(key)->objectName(), QString("VRT-670"));
    checkPluginTile(plug, common("VRT") + "-670",
                    common("Universal measuring transducers VRT-670-XXX receive and linearize signals from "
                           "temperature sensors (thermocouples, thermoresistances). The input signal is converted "
                           "into a unified analog signal. The devices ensure intrinsic safety of electrical "
                           "circuits. Data exchange via the RS-485 interface by Modbus RTU protocol is provided."),
                    ":/vrt670/group");

    // Only model names build devices: not the displayed name, not a stranger.
    checkNoModelFor(plug, {"VRT-670-220", common("VRT") + "-670-220 ", QString()});
}

void TestVrt670Plugin::devices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    for (const QString& key : pluginEditions("vrt_670_plug"))
        for (int row = 0; row < 10; ++row)
            QTest::addRow("%s %s", qPrintable(key), models[row].suffix) << key << row;
}

PLUGIN_CALLS void TestVrt670Plugin::devices()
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

    // The calculator (models with outputs), the channels, then the link.
    const int tabCount = (m.outputs > 0 ? 1 : 0) + m.channels + 1;
    QCOMPARE(dev->tabs->count(), tabCount);
    QCOMPARE(dev->tabs->tabText(tabCount - 1), common("Communication"));
    QCOMPARE(dev->face->findChildren<QComboBox*>("splitting_combo").size(), m.channels);

    // The page is shown with the tab.
    dev->face->show();
    auto* address = dev->face->findChild<QSpinBox*>("mb_address_spin");
    QVERIFY(address);
    dev->tabs->setCurrentIndex(tabCount - 1);
    QVERIFY(address->isVisible());
    dev->tabs->setCurrentIndex(tabCount - 2);
    QVERIFY(!address->isVisible());

#ifdef WITH_DIAGRAMS
    // Two-channel models mark each channel page with its selection band.
    const QList<QSvgWidget*> bands = dev->face->findChildren<QSvgWidget*>("pic_selection_label");
    QCOMPARE(bands.size(), key == "vrt_670_plug" ? m.channels : 0);
    for (QSvgWidget* band : bands)
        QCOMPARE(band->renderer()->isValid(), m.channels == 2);
#endif
}

void TestVrt670Plugin::readWrite_data()
{
    devices_data();
}

PLUGIN_CALLS void TestVrt670Plugin::readWrite()
{
    QFETCH(QString, key);
    QFETCH(int, row);
    KDeviceInterface* plug = load(key);
    QVERIFY(plug);
    const QString name = QString::fromUtf8(models[row].name);
    PluginDevice dev(plug->get_device(name));
    QVERIFY(dev);
    dev->face->findChild<QSpinBox*>("mb_address_spin")->setValue(42);

    MemProto mem(4096);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    const QByteArray image = mem.memory.mid(2000, 1631);
    QCOMPARE(crc16(image.constData(), image.size(), 0xFFFF, 0xA001), uint16_t(0));
    QCOMPARE(int(uchar(image.at(2))), 42);

    PluginDevice other(plug->get_device(name));
    QCOMPARE(other->face->findChild<QSpinBox*>("mb_address_spin")->value(), 1);
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(other->face->findChild<QSpinBox*>("mb_address_spin")->value(), 42);

    // A damaged image is refused and changes nothing.
    mem.memory[2002] = char(7);
    PluginDevice third(plug->get_device(name));
    QCOMPARE(third->read_cfg_from_device(&mem), DevOperBadChecksum);
    QCOMPARE(third->face->findChild<QSpinBox*>("mb_address_spin")->value(), 1);
}

// One model of the plug-in as the property tests take it.
static ReadWriteProperty modelProperty(KDeviceInterface* plug, int row)
{
    return x7xedits::modelProperty(plug, QString::fromUtf8(models[row].name), 4096, 2000, 1631);
}

void TestVrt670Plugin::readThenWrite_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < 10; ++row)
        QTest::newRow(models[row].suffix) << row;
}

// Read, then write with no edit: the device's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestVrt670Plugin::readThenWrite()
{
    QFETCH(int, row);
    KDeviceInterface* plug = load("vrt_670_plug_r");
    QVERIFY(plug);
    ReadWriteProperty p = modelProperty(plug, row);
    // Not settings but what the family code computes from them at each
    // write: the ADC gain codes, the linearization segment counts and the
    // breakpoint, slope and intercept tables of the channels with an input
    // (an output-only channel's gain code too, for a sensor that has one);
    // the free bytes, "left 0xFF"; and the check sum, which follows them.
    // What a one-input model lacks (the second channel, or the second
    // channel's input) is no one's to compute: it comes back as read.
    const bool twoInputs = QByteArray(models[row].suffix).startsWith("-670-2");
    QList<int> computed{2012, 2034, 3629, 3630};
    if (models[row].channels == 2)
        computed << 2013;
    if (twoInputs)
        computed << 2035;
    // "Undepended channels" "is 1 when the two channels work independently,
    // 0 when a channel splits its signal or compensates its cold junction by
    // the other channel": the page sets it from those rows.
    computed << 2000;
    for (int a = 2112; a <= 3575; ++a)
        if (twoInputs || (a - 2112) % 8 < 4)
            computed << a;
    for (int a = 3578; a <= 3628; ++a)
        computed << a;
    for (int a : computed)
        p.unusedBits.insert(a, 0xFF);
    // Of "Glitch detection" only bit 0 is stored.
    p.unusedBits.insert(2028, 0xFE);
    if (models[row].channels == 2)
        p.unusedBits.insert(2029, 0xFE);
    // A fixed sample of the image's bytes keeps the run short.
    p.sampled = 400;
    p.sampledUnderSanitizers = 100;

    // Files: "Undepended channels", which the page sets from the splitting
    // and compensation rows.
    p.skipFile = [](const QString&, const QString& key, const QString&) { return key == "Undepended channels"; };

    // Sources of every sensor class, with every input code and sensor class
    // stored for them and values in the rows the sensor hides, read into
    // pages left showing other sensors: the codes are judged as the device
    // keeps them, hidden rows come back as they were, and the same source
    // ends alike whatever the page showed. One model of each pair that
    // differs only in its RS-485 isolation.
    if (QByteArray(models[row].suffix).endsWith('0')) {
        using namespace x7xedits;
        // The input codes, the sensor classes and the sensor ids (the low
        // byte: 0 and 255 name no sensor).
        QList<int> stored{2010, 3576, 2044};
        if (models[row].channels == 2)
            stored << 2011 << 3577 << 2046;
        const QList<uint8_t> codes{0, 1, 2, 3, 4, 5, 6, 7, 0xFF};
        const QList<QPair<QString, QStringList>> keys{
            {"Channel 1/Input connection", {"0", "1", "2", "3", "5", "7", "junk"}},
            {"Channel 1/Sensor id", {"77", "65536", "0"}},
            {"Channel 1/Sensor type", {"1", "2", "3", "4", "9"}},
            {"Channel 1/Temperature max", {"5000", "0.5"}},
            {"Channel 1/Sensor R", {"7", "0.5"}},
            {"Channel 1/Voltage max", {"300"}},
            {"Channel 1/Cold junction comp", {"1", "7"}},
            {"Channel 1/Wire R", {"255", "junk"}},
            // Below T min: marked, and back once a wider range holds it.
            {"Channel 1/Low threshold value", {"-55", "99999"}},
        };
        p.sources = classSources(false, stored, codes, keys);
        p.earlierStates = classStates(false);
        // After each load a user's round trips of channel 1's sensor and
        // range: no mark cleared by the page's own values, and once back the
        // page gives what it gave right after the load.
        p.roundTrips = classRoundTrips();
        // Under the sanitizers one model of two channels stands for all.
        p.sourcesUnderSanitizers = row == 0;
    }

    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
}

void TestVrt670Plugin::rowsOutsideChannels_data()
{
    QTest::addColumn<int>("row");
    // Two channels, one, one without outputs (no calculator tab), one input
    // feeding two outputs.
    for (int row : {0, 2, 6, 8})
        QTest::newRow(models[row].suffix) << row;
}

// The rows outside the channel forms (the calculator's stored rows, the
// serial page) given what the page cannot hold, read or opened into pages
// whose same rows a user or a file changed: the same page, marks, entries
// and bytes in every one; a row the source cannot set holds its default
// beneath its mark, and a list on no entry governs its rows as its
// default does.
PLUGIN_CALLS void TestVrt670Plugin::rowsOutsideChannels()
{
    QFETCH(int, row);
    KDeviceInterface* plug = load("vrt_670_plug_r");
    QVERIFY(plug);
    ReadWriteProperty p = modelProperty(plug, row);
    // The Modbus address, the interframe interval and the break timeout's
    // low byte; the reference point count and offset.
    const QList<int> addresses{2002, 2040, 2042, 2006, 2007};
    const bool serial = true;
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, addresses, {0x00, 0xFF, 200}, x7xedits::outsideChannelKeys(serial)}};
    p.earlierStates = x7xedits::outsideChannelStates(serial);
    const ReadWriteProperty::Report sources = p.sourceCases();
    qInfo("sources: %s", qPrintable(sources.summary()));
    QVERIFY2(sources.violations.isEmpty(), qPrintable(sources.summary()));
}

QTEST_MAIN(TestVrt670Plugin)
#include "test_vrt_670_plugin.moc"
