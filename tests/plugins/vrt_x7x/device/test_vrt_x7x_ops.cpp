// The family device's operations: read, compare, the write check, the
// sensors of configuration files, firmware upgrade, defaults and the view.
#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "kcrc.h"
#include "kfileproto.h"
#include "kfirmware.h"
#include "kparamdescr.h"
#include "kserviceini.h"
#include "ktransfers.h"
#include "ktools_form.h"
#include "kvrtx7xdevice.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "kx7xtables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "simanalog.h"
#include "simusblink.h"
#include "vrt_x7x_fixtures.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Two model rows of one series: row 0 (id 51) is the model the simulator and the firmware files
// use as the device's own, and row 1 (id 50) builds the one-channel device of
// configurationFileSensors.
const devattr_t opsModels[] = {
    {"ВРТ-271-201", "-271-201", 2, 2, 0, EVRTDevId(51)},
    {"ВРТ-271-101", "-271-101", 1, 1, 0, EVRTDevId(50)},
};

// The VRT-271 description with its tables moved above the rows of the test
// series' table (271, from vrt_x7x_table.cpp).
KDevDescr opsDescr()
{
    // Worked layout: the image is read from address 300, so 860 bytes span 300..1159, with
    // breakpoints at 504..719, slopes at 720..935 and intercepts at 936..1159.
    KDevDescr d = x7xtest::vrt271Descr;
    d.gainAddr = 500;
    d.segCountAddr = 502;
    d.breakpointTableAddr = 504;
    d.slopeTableAddr = 720;
    d.interceptTableAddr = 936;
    // 860 bytes read in 64-byte blocks is (860 + 63) / 64 = 14 read commands, the count
    // writeThenReadGivesSamePage checks.
    d.imageSize = 1160 - 300;
    return d;
}
// Filled when the tests start: the series record is another unit's static.
KDevDescr descr;

// A proxy built with both flags false; tests reach its compensationError through OpsDevice's
// using-declaration.
class Proxy : public KVRTx7xProxy
{
public:
    Proxy() : KVRTx7xProxy(false, false) {}
};

// Passed by address to every OpsDevice, so it is a namespace-scope constant that outlives them
// all.
const QString opsModelName = QStringLiteral("VRT-271-201");

// The row picks both the model id and the table entry handed to the base, so OpsDevice(1) is the
// one-channel model.
class OpsDevice : public KVRTx7xDevice
{
public:
    explicit OpsDevice(int row = 0)
        : KVRTx7xDevice(opsModels[row].id, 2, opsModels, row, false, false, false, new Proxy, &opsModelName, &opsModelName)
    {
    }
    // The input range comes from the page, and a false from getUIDataForLinearization is passed on
    // untouched; the output is fixed at 4..20 with span 16 = 20 - 4.
    bool getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                              float& span) const override
    {
        if (!getUIDataForLinearization(channel, inLow, inHigh))
            return false;
        outLow = 4;
        outHigh = 20;
        span = 16;
        return true;
    }
    // faces.at asserts the channel index, so form(1) on the one-channel model is out of range.
    Ui::KVRTx7x* form(int c) const { return faces.at(c); }
    using KVRTx7xDevice::proxy;
};

// Every editor value of the channel pages, by object name and channel.
QStringList pageValues(const OpsDevice& dev)
{
    // Lists are compared whole, so the order matters: per channel, combos, then double spin boxes,
    // then integer spin boxes, e.g. "0/t_max_spin=300". QDoubleSpinBox does not derive from
    // QSpinBox, so no editor is listed twice.
    QStringList values;
    for (int c = 0; c < dev.getFaces().size(); ++c) {
        QWidget* page = dev.form(c)->scrollAreaWidgetContents;
        for (QComboBox* box : page->findChildren<QComboBox*>())
            values << QStringLiteral("%1/%2=%3").arg(c).arg(box->objectName(), box->currentText());
        for (QDoubleSpinBox* spin : page->findChildren<QDoubleSpinBox*>())
            values << QStringLiteral("%1/%2=%3").arg(c).arg(spin->objectName()).arg(spin->value());
        for (QSpinBox* spin : page->findChildren<QSpinBox*>())
            values << QStringLiteral("%1/%2=%3").arg(c).arg(spin->objectName()).arg(spin->value());
    }
    return values;
}

// Gives the sensor's group and writes its index within the group to *index; both are -1 when
// lookupSensor has no entry.
int place(const KAnIODevice& dev, ESensorId id, int* index)
{
    const KSensorMap* entry = dev.lookupSensor(uint16_t(id));
    *index = entry ? entry->index : -1;
    return entry ? entry->group : -1;
}

// A page changed in every kind of row the image carries.
void editPage(OpsDevice& dev)
{
    // The group is set before the index because place reports the index inside that group. Channel
    // 0 gets sensor sidPt391 in place of the default sidPt385, which the tests use to see whether
    // a load reached the page.
    int index = 0;
    const int group = place(dev, sidPt391, &index);
    dev.form(0)->sensorTypeCombo->setCurrentIndex(group);
    dev.form(0)->sensorCharCombo->setCurrentIndex(index);
    dev.form(0)->t_max_spin->setValue(300);
    dev.form(0)->t_min_spin->setValue(10);
    dev.form(0)->conn_combo->setCurrentIndex(2);
    dev.form(0)->tc_temp_spin->setValue(21.5);
    dev.form(1)->r_max_spin->setValue(180);
    dev.form(1)->filter_combo->setCurrentIndex(2);
    dev.form(1)->ab_alpha_spin->setValue(0.25);
}

// The same key as the four words in firmwareFile, whose words are its bytes taken four at a time,
// low byte first: "00112233" gives 0x33221100.
const QByteArray TestKeyHex = "00112233445566778899aabbccddeeff";

// A firmware file of the test series as the maker enciphers it with the
// test key: marker, model id, then a body of three 1024-byte blocks (the
// last one short).
QByteArray firmwareFile(char id, QByteArray* body = nullptr)
{
    // 2048 + 94 = 2142 body bytes, byte i being i * 7 cut to eight bits, split as 1024, 1024 and
    // 94. With the marker and the id added, 2144 bytes are enciphered, which is 268 whole 8-byte
    // XTEA blocks.
    QByteArray plain(2048 + 94, 0);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 7);
    // The body is handed out before enciphering, so firmware() can compare each block the device
    // gets with the plain bytes.
    if (body)
        *body = plain;
    QByteArray image;
    image.append(char(0x10)).append(id).append(plain);
    const uint32_t k[4] = {0x33221100u, 0x77665544u, 0xBBAA9988u, 0xFFEEDDCCu};
    xtea_crypt(true, image.data(), image.size(), k);
    return image;
}

// The ini path is set before the open, so it changes even when the open fails. With key false the
// file is truncated to empty, leaving no FirmwareKey to find.
bool writeServiceIni(const QString& path, bool key)
{
    kservice::setIniPath(path);
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (key)
        ini.write("[Service]\nFirmwareKey = " + TestKeyHex + "\n");
    return true;
}

} // namespace

// Needed before Fault can be a QTest data column and be fetched in linkFailsMidway.
Q_DECLARE_METATYPE(SimHidDevice::Fault)

class TestOps : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs before any slot builds an OpsDevice, so devDescr already points at the moved layout
    // when the first device is built.
    void initTestCase()
    {
        descr = opsDescr();
        devDescr = &descr;
    }
    // Clears the ini path after each test, so a key written by one firmware row does not reach
    // later tests.
    void cleanup() { kservice::setIniPath(QString()); }

    void writeThenReadGivesSamePage_data()
    {
        QTest::addColumn<bool>("file");
        QTest::newRow("memory protocol") << false;
        QTest::newRow("file protocol") << true;
    }
    // Runs once over a memory image and once over a file, with one file per data tag.
    // set_fixed_config(0) must visibly change the page, or the final comparison would prove
    // nothing about the read.
    void writeThenReadGivesSamePage()
    {
        QFETCH(bool, file);
        ScriptedDialogs dialogs;
        OpsDevice dev;
        MemProto mem(2048);
        const QString path = dir.filePath(QStringLiteral("image%1.bin").arg(QTest::currentDataTag()));
        KFileProto fileProto(path);
        // The cast gives both arms of the conditional the common type KProto*.
        KProto* proto = file ? static_cast<KProto*>(&fileProto) : &mem;

        editPage(dev);
        const QStringList written = pageValues(dev);
        QCOMPARE(dev.write_cfg_to_device(proto), DevOperOk);
        QVERIFY(dialogs.messages.isEmpty());

        dev.set_fixed_config(0);
        QVERIFY(pageValues(dev) != written);
        QCOMPARE(dev.read_cfg_from_device(proto), DevOperOk);
        QCOMPARE(pageValues(dev), written);
        QCOMPARE(int(dev.channelSensor[0].data.id), int(sidPt391));
        QVERIFY(dialogs.messages.isEmpty());
        // A read reads the image in 64-byte blocks.
        if (!file)
            QCOMPARE(mem.count(MemProto::ReadCfg), (descr.imageSize + 63) / 64);
    }

    // The flipped byte is the last one of the image, where use_crc shows the CRC is kept, so only
    // the checksum is broken. A bad checksum, and later a failed read, must leave the page, the
    // sensor and the compare labels untouched.
    void damagedChecksumChangesNothing()
    {
        ScriptedDialogs dialogs;
        OpsDevice dev;
        MemProto mem(2048);
        editPage(dev);
        QCOMPARE(dev.write_cfg_to_device(&mem), DevOperOk);
        dev.set_fixed_config(0);
        const QStringList before = pageValues(dev);
        const ESensorId sensor = dev.channelSensor[0].data.id;
        mem.memory[300 + descr.imageSize - 1] = char(mem.memory[300 + descr.imageSize - 1] ^ 0x5A);
        QCOMPARE(dev.read_cfg_from_device(&mem), DevOperBadChecksum);
        QCOMPARE(pageValues(dev), before);
        QCOMPARE(dev.channelSensor[0].data.id, sensor);
        QCOMPARE(dev.compare_to_device(&mem), DevOperBadChecksum);
        QVERIFY(!dev.form(0)->cmp_dest->isVisibleTo(dev.form(0)->scrollAreaWidgetContents));
        mem.failReads = true;
        QCOMPARE(dev.read_cfg_from_device(&mem), DevOperReadFailed);
        QCOMPARE(pageValues(dev), before);
    }

    // The "both" row shows the range check runs before the compensation check and alone gives the
    // message. Worked case: 99..100 °C is 1 °C wide, under the 100 °C least span.
    void writeCheck_data()
    {
        // Which channel's limits to set (-1: none), its T min and T max, and
        // the compensation fault; the message names the channel and its boxes.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("tMin");
        QTest::addColumn<int>("tMax");
        QTest::addColumn<bool>("badCompensation");
        QTest::addColumn<QString>("text");
        const QString tail = " Unable to write this data!";
        QTest::newRow("range too narrow")
            << 0 << 99 << 100 << false
            << QString::fromUtf8("Channel 1: the range from 99 °C to 100 °C is narrower than 100 °C, the least "
                                 "this sensor allows.") + tail;
        QTest::newRow("T min above T max, channel 2")
            << 1 << 150 << 100 << false << QString::fromUtf8("Channel 2: T min (150 °C) is not below T max (100 °C).") + tail;
        QTest::newRow("T min at T max") << 0 << 100 << 100 << false
                                        << QString::fromUtf8("Channel 1: T min (100 °C) is not below T max (100 °C).") + tail;
        QTest::newRow("compensation") << -1 << 0 << 0 << true
                                      << "Thermocouple compensation configuration is incorrect." + tail;
        QTest::newRow("both: range first")
            << 0 << 99 << 100 << true
            << QString::fromUtf8("Channel 1: the range from 99 °C to 100 °C is narrower than 100 °C, the least "
                                 "this sensor allows.") + tail;
    }
    // The defaults pass the check, and so does switching the channel to type 0, so the message
    // comes only from the limits or the compensation flag set after that. A refused write must
    // send no WriteCfg command and show exactly one message.
    void writeCheck()
    {
        QFETCH(int, channel);
        QFETCH(int, tMin);
        QFETCH(int, tMax);
        QFETCH(bool, badCompensation);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        OpsDevice dev;
        MemProto mem(2048);
        QVERIFY(dev.writingDataCheck());
        if (channel >= 0) {
            // A thermoresistance: its limits are the temperature boxes.
            dev.form(channel)->sensorTypeCombo->setCurrentIndex(0);
            QVERIFY(dev.writingDataCheck());
            dev.form(channel)->t_max_spin->setValue(tMax);
            dev.form(channel)->t_min_spin->setValue(tMin);
        }
        dev.proxy->compensationError = badCompensation;
        QCOMPARE(dev.write_cfg_to_device(&mem), DevOperCancelled);
        QCOMPARE(mem.count(MemProto::WriteCfg), 0);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, text);
        QCOMPARE(dialogs.messages[0].title, QString("Configuration data error"));
    }

    // Byte 0 of the image is channel 1's sensor id here, and use_crc re-seals it so only the
    // unknown id is left to handle. The later t_max edit to 500 shows that a compare does not
    // overwrite the page, while a read does.
    void unknownSensorInImage()
    {
        ScriptedDialogs dialogs;
        OpsDevice dev;
        MemProto mem(2048);
        editPage(dev);
        QCOMPARE(dev.write_cfg_to_device(&mem), DevOperOk);
        // Channel 1 names a characteristic no library offers; the CRC is kept right.
        QByteArray image = mem.memory.mid(300, descr.imageSize);
        image[0] = char(99);
        use_crc(image);
        mem.memory.replace(300, image.size(), image);
        dev.form(0)->t_max_spin->setValue(500);
        const QStringList edited = pageValues(dev);

        QCOMPARE(dev.compare_to_device(&mem), DevOperOk);
        QCOMPARE(pageValues(dev), edited); // a comparison only fills the compare labels
        QCOMPARE(dev.form(0)->sensorTypeCmp->text(), QStringLiteral("unknown sensor (99)"));
        QCOMPARE(dev.form(0)->sensorCharCmp->text(), QStringLiteral("unknown sensor (99)"));
        QCOMPARE(dev.form(1)->sensorCharCmp->text(), QStringLiteral("R lin"));
        // For a device compare the destination label shows the device title, and leave(true) hides
        // it again and shows squirrel.
        QCOMPARE(dev.form(0)->cmp_dest->text(), dev.title);
        QVERIFY(dev.form(0)->cmp_dest->isVisibleTo(dev.form(0)->scrollAreaWidgetContents));
        QVERIFY(dialogs.messages.isEmpty());
        dev.leave(true);
        QVERIFY(!dev.form(0)->cmp_dest->isVisibleTo(dev.form(0)->scrollAreaWidgetContents));
        QVERIFY(dev.form(0)->squirrel->isVisibleTo(dev.form(0)->scrollAreaWidgetContents));

        // A read of the unknown id gives one "Attention!" warning rather than a failure, and still
        // loads the rows that have an address, so t_max goes back from 500 to 300.
        QCOMPARE(dev.read_cfg_from_device(&mem), DevOperOk);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Attention!"));
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("Channel 1: the sensor of the configuration is not in the database. Configuration "
                                "capabilities are limited."));
        // The rows with an address still come from the image.
        QCOMPARE(dev.form(0)->t_max_spin->value(), 300.0);
    }

    // CRC-16 with start 0xFFFF and constant 0xA001 over all bytes but the last two, which take the
    // result low byte first: 0x1234 is stored as 34 12.
    static void use_crc(QByteArray& image)
    {
        const uint16_t crc = crc16(image.constData(), image.size() - 2, 0xFFFF, 0xA001);
        image[image.size() - 2] = char(crc & 0xFF);
        image[image.size() - 1] = char(crc >> 8);
    }

    // read_config with true only checks the text: the sensor stays at the default sidPt385 until
    // the second call applies the file. The changed "[ Channel 1 ]" header must still be found, or
    // channel 1 would keep its defaults.
    void configurationFileSensors()
    {
        ScriptedDialogs dialogs;
        OpsDevice dev;
        editPage(dev);
        QByteArray text;
        QCOMPARE(dev.write_config(&text), DevOperOk);
        // Blanks inside the brackets read the same.
        text.replace("[Channel 1]", "[ Channel 1 ]");
        OpsDevice other;
        QCOMPARE(other.read_config(text, true), DevOperOk);
        QCOMPARE(int(other.channelSensor[0].data.id), int(sidPt385)); // a check changes nothing
        QCOMPARE(other.read_config(text, false), DevOperOk);
        QCOMPARE(int(other.channelSensor[0].data.id), int(sidPt391));
        QCOMPARE(pageValues(other), pageValues(dev));

        // A one-channel model ignores the second channel's section.
        OpsDevice single(1);
        QCOMPARE(single.getFaces().size(), 1);
        // The text was written by the two-channel model, so the one-channel model returns no tree
        // for it; the delete is harmless on null.
        KConfigTreeItem* tree = single.fillCfgFileDataFromMemory(false, text, QString(), false);
        QVERIFY(!tree); // another model's file
        delete tree;
    }

    // With no key the update is refused before any block is sent. Ids 50 and 51 are both rows of
    // opsModels and are accepted, while id 80 is reported as foreign firmware.
    void firmware_data()
    {
        QTest::addColumn<bool>("key");
        QTest::addColumn<char>("id");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("blocks");
        QTest::newRow("no key: refused") << false << char(51) << int(DevOperCancelled) << 0;
        QTest::newRow("own model") << true << char(51) << int(DevOperOk) << 3;
        QTest::newRow("other model of the series") << true << char(50) << int(DevOperOk) << 3;
        QTest::newRow("other series") << true << char(80) << int(DevOperForeignFirmware) << 0;
    }
    // Each block sent starts with a 4-byte offset, low byte first: 00 04 00 00 is 1024 and 00 08
    // 00 00 is 2048. The third block carries the last 94 body bytes, since mid stops at the end.
    void firmware()
    {
        QFETCH(bool, key);
        QFETCH(char, id);
        QFETCH(int, result);
        QFETCH(int, blocks);
        ScriptedDialogs dialogs;
        QVERIFY(writeServiceIni(dir.filePath(QStringLiteral("service.ini")), key));
        QByteArray body;
        QByteArray image = firmwareFile(id, &body);

        OpsDevice dev;
        MemProto mem;
        QCOMPARE(int(dev.update_fw(&mem, &image)), result);
        QCOMPARE(mem.firmwareBlocks.size(), blocks);
        // The refusal message must not show the key, in any letter case.
        if (!key) {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(!dialogs.messages[0].text.contains(QString::fromLatin1(TestKeyHex), Qt::CaseInsensitive));
        }
        if (blocks == 3) {
            const QByteArray offsets[3] = {QByteArray::fromHex("00000000"), QByteArray::fromHex("00040000"),
                                           QByteArray::fromHex("00080000")};
            for (int b = 0; b < 3; ++b) {
                QCOMPARE(mem.firmwareBlocks[b].left(4), offsets[b]);
                QCOMPARE(mem.firmwareBlocks[b].mid(4), body.mid(b * 1024, 1024));
            }
        }
    }

    // Ids 50 and 51 are the two rows of opsModels; 52 and 80 are not listed there.
    void firmwareIds()
    {
        OpsDevice dev;
        QVERIFY(dev.isFirmwareIdValid(char(50)));
        QVERIFY(dev.isFirmwareIdValid(char(51)));
        QVERIFY(!dev.isFirmwareIdValid(char(52)));
        QVERIFY(!dev.isFirmwareIdValid(char(80)));
    }

    // set_fixed_config(1) returns false and leaves every editor as it was. On the tools tab a
    // reset restores only the calculator (reference point 5, compensation temperature 0) and
    // leaves the channel pages alone; on tab 1 it restores the default sensor.
    void defaultsAndView()
    {
        OpsDevice dev;
        editPage(dev);
        const QStringList edited = pageValues(dev);
        QVERIFY(!dev.set_fixed_config(1));
        QCOMPARE(pageValues(dev), edited);

        // On the tools tab only the calculator goes back.
        dev.tabs->setCurrentIndex(dev.tools_tab_index());
        dev.tools->ref_point_spin->setValue(9);
        dev.tools->calc_comp_temp_spin->setValue(30);
        QVERIFY(dev.set_fixed_config(0));
        QCOMPARE(pageValues(dev), edited);
        QCOMPARE(dev.tools->ref_point_spin->value(), 5);
        QCOMPARE(dev.tools->calc_comp_temp_spin->value(), 0.0);
        dev.tabs->setCurrentIndex(1);
        QVERIFY(dev.set_fixed_config(0));
        QCOMPARE(int(dev.channelSensor[0].data.id), int(sidPt385));

        // freq_combo starts hidden, and each toggle_advanced call flips its visibility.
        QWidget* freq = dev.form(0)->freq_combo;
        QWidget* page = dev.form(0)->scrollAreaWidgetContents;
        QVERIFY(!freq->isVisibleTo(page));
        dev.toggle_advanced();
        QVERIFY(freq->isVisibleTo(page));
        dev.toggle_advanced();
        QVERIFY(!freq->isVisibleTo(page));
    }

    // A link that fails partway through an operation: the real USB transport
    // and protocol over the simulated transducer. Never a success, and a read
    // takes nothing into the page.
    void linkFailsMidway_data()
    {
        using Fault = SimHidDevice::Fault;
        // after is how many exchanges the simulator lets through before the fault. With 14 read
        // blocks, the "last block" row at 13 fails on the final one. The "piece refused" row has
        // no link fault and relies only on setPieceStatus.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("result");
        const int readFailed = DevOperReadFailed;
        const int writeFailed = DevOperWriteFailed;
        QTest::newRow("read: unplugged") << "read" << Fault::Unplug << 3 << readFailed;
        QTest::newRow("read: short answer") << "read" << Fault::Short << 5 << readFailed;
        QTest::newRow("read: truncated report") << "read" << Fault::Truncated << 5 << readFailed;
        QTest::newRow("read: corrupt answer") << "read" << Fault::Corrupt << 5 << readFailed;
        QTest::newRow("read: silent") << "read" << Fault::Silence << 5 << readFailed;
        QTest::newRow("read: last block") << "read" << Fault::Short << 13 << readFailed;
        QTest::newRow("compare: unplugged") << "compare" << Fault::Unplug << 3 << readFailed;
        QTest::newRow("compare: short answer") << "compare" << Fault::Short << 7 << readFailed;
        QTest::newRow("write: unplugged") << "write" << Fault::Unplug << 3 << writeFailed;
        QTest::newRow("write: short answer") << "write" << Fault::Short << 3 << writeFailed;
        QTest::newRow("write: corrupt answer") << "write" << Fault::Corrupt << 3 << writeFailed;
        QTest::newRow("write: silent") << "write" << Fault::Silence << 3 << writeFailed;
        QTest::newRow("firmware: unplugged") << "firmware" << Fault::Unplug << 7 << writeFailed;
        QTest::newRow("firmware: corrupt answer") << "firmware" << Fault::Corrupt << 7 << writeFailed;
        QTest::newRow("firmware: short answer") << "firmware" << Fault::Short << 2 << writeFailed;
        QTest::newRow("firmware: piece refused") << "firmware" << Fault::None << 0 << writeFailed;
    }
    // Device id 51 matches row 0, so the firmware from firmwareFile(51) is the device's own. A
    // good image is written and its stored bytes are kept, then the page is reset, so any change
    // after a failed operation would show.
    void linkFailsMidway()
    {
        QFETCH(QString, operation);
        QFETCH(SimHidDevice::Fault, fault);
        QFETCH(int, after);
        QFETCH(int, result);
        ScriptedDialogs dialogs;
        SimAnalog sim;
        sim.setDeviceId(51);
        SimUsbLink link;
        QVERIFY(link.plug(sim));
        KProto* proto = link.attached();
        QVERIFY(proto);

        // A good image on the device, then the page back at its defaults.
        OpsDevice dev;
        editPage(dev);
        QCOMPARE(dev.write_cfg_to_device(proto), DevOperOk);
        QVERIFY(sim.sync());
        const QByteArray stored = sim.memory(300, descr.imageSize);
        dev.set_fixed_config(0);
        const QStringList before = pageValues(dev);
        const ESensorId sensor = dev.channelSensor[0].data.id;

        // A short timeout keeps the silent rows quick; the default is restored before the later
        // check.
        if (fault == SimHidDevice::Fault::Silence)
            link.usb.setReadTimeout(100);
        sim.setFault(fault, after);
        if (operation == QLatin1String("read")) {
            QCOMPARE(int(dev.read_cfg_from_device(proto)), result);
        } else if (operation == QLatin1String("compare")) {
            QCOMPARE(int(dev.compare_to_device(proto)), result);
            QVERIFY(!dev.form(0)->cmp_dest->isVisibleTo(dev.form(0)->scrollAreaWidgetContents));
        } else if (operation == QLatin1String("write")) {
            QCOMPARE(int(dev.write_cfg_to_device(proto)), result);
        } else {
            QVERIFY(writeServiceIni(dir.filePath(QStringLiteral("service.ini")), true));
            if (fault == SimHidDevice::Fault::None)
                sim.setPieceStatus(1);
            QByteArray image = firmwareFile(char(51));
            QCOMPARE(int(dev.update_fw(proto, &image)), result);
            // Nothing is sent after the failing piece.
            QVERIFY(sim.pieces().size() <= after + 1);
        }
        QCOMPARE(pageValues(dev), before);
        QCOMPARE(dev.channelSensor[0].data.id, sensor);
        QVERIFY(dialogs.messages.isEmpty());

        // A broken write must not leave the old image as it was, and what it left must fail the
        // checksum on a clean link. An unplug fault needs a fresh plug, and a new protocol with
        // it, before that read.
        if (operation != QLatin1String("write"))
            return;
        // What the device kept of a broken write never reads as a good image.
        sim.clearFault();
        if (!sim.plugged()) {
            link.unplug(sim);
            QVERIFY(link.plug(sim));
            proto = link.attached();
            QVERIFY(proto);
        }
        link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
        QVERIFY(sim.sync());
        QVERIFY(sim.memory(300, descr.imageSize) != stored);
        QCOMPARE(dev.read_cfg_from_device(proto), DevOperBadChecksum);
        QCOMPARE(pageValues(dev), before);
    }

    // The inner scope ends the writing KFileProto before the file is cut to 300 + 860 - 10 = 1150
    // bytes. A read of the short file must fail and change nothing.
    void imageFileTooShort()
    {
        ScriptedDialogs dialogs;
        OpsDevice dev;
        const QString path = dir.filePath(QStringLiteral("short.bin"));
        {
            KFileProto full(path);
            editPage(dev);
            QCOMPARE(dev.write_cfg_to_device(&full), DevOperOk);
        }
        QFile file(path);
        QVERIFY(file.resize(300 + descr.imageSize - 10));
        dev.set_fixed_config(0);
        const QStringList before = pageValues(dev);
        KFileProto shortFile(path);
        QCOMPARE(dev.read_cfg_from_device(&shortFile), DevOperReadFailed);
        QCOMPARE(pageValues(dev), before);
    }

    // A configuration file naming a characteristic no library offers.
    void configurationFileUnknownSensor_data()
    {
        QTest::addColumn<bool>("compare");
        QTest::newRow("open") << false;
        QTest::newRow("compare") << true;
    }
    // The text is edited at the first "Sensor id = ", which is channel 1's, up to the '\r' that
    // ends that line. t_min is set to 20 first, so it shows whether the file reached the page.
    void configurationFileUnknownSensor()
    {
        QFETCH(bool, compare);
        ScriptedDialogs dialogs;
        OpsDevice dev;
        editPage(dev);
        QByteArray text;
        QCOMPARE(dev.write_config(&text), DevOperOk);
        const int at = text.indexOf("Sensor id = ");
        QVERIFY(at >= 0);
        const int end = text.indexOf('\r', at);
        text.replace(at, end - at, "Sensor id = 99");

        OpsDevice other;
        other.form(0)->t_min_spin->setValue(20);
        // A file compare fills only the compare labels and names the file in cmp_dest, leaving
        // t_min at 20 and the sensor at sidPt385.
        if (compare) {
            const QString path = dir.filePath(QStringLiteral("unknown.cfg"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
            out.close();
            QFile in(path);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QCOMPARE(other.compare_to_file(in), DevOperOk);
            QCOMPARE(other.form(0)->sensorTypeCmp->text(), QStringLiteral("unknown sensor (99)"));
            QCOMPARE(other.form(0)->sensorCharCmp->text(), QStringLiteral("unknown sensor (99)"));
            QCOMPARE(other.form(1)->sensorCharCmp->text(), QStringLiteral("R lin"));
            QCOMPARE(other.form(0)->cmp_dest->text(), QStringLiteral("unknown.cfg"));
            QVERIFY(dialogs.messages.isEmpty());
            // The page itself is left as it was.
            QCOMPARE(other.form(0)->t_min_spin->value(), 20.0);
            QCOMPARE(int(other.channelSensor[0].data.id), int(sidPt385));
        } else {
            // Opening the file warns once, puts channel 1 back at its default sensor, and still
            // takes the file's t_min of 10 and channel 2's r_max of 180.
            QCOMPARE(other.read_config(text, false), DevOperOk);
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Attention!"));
            QCOMPARE(dialogs.messages[0].text,
                     QStringLiteral("Channel 1: the sensor of the configuration is not in the database. Configuration "
                                "capabilities are limited."));
            // Channel 1 went to its defaults, then took the file's values.
            QCOMPARE(int(other.channelSensor[0].data.id), int(sidPt385));
            QCOMPARE(other.form(0)->t_min_spin->value(), 10.0);
            QCOMPARE(other.form(1)->r_max_spin->value(), 180.0);
        }
    }
};

QTEST_MAIN(TestOps)
#include "test_vrt_x7x_ops.moc"
