// The VRT-670 series end to end: the program's main window loads the real
// plug-in from its folder, a simulated transducer is plugged into the real
// USB transport, and every operation goes from its button through the model
// and the link to the device's memory and back. Configuration files and raw
// image files take the same road offline.
#include "e2efirmware.h"
#include "kquorl.h"
#include "kserviceini.h"
#include "kversion.h"
#include "tdialog.h"
#include "unitstop.h"
#include "ui_core.h"
#include "ui_kanydevicetile.h"
#include "ui_kconndevinfotile.h"
#include "vrt_670_image.h"
#include "vrt_x7x_e2esession.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {

struct Model
{
    const char* name; // UTF-8, as the plug-in names it
    int id;
    int inputs;
    int outputs;
    bool isolated;
    int channels() const { return qMax(inputs, outputs); }
};

// The series in the order of its tiles.
const Model models[] = {
    {"ВРТ-670-220", 80, 2, 2, false}, {"ВРТ-670-221", 81, 2, 2, true}, {"ВРТ-670-110", 86, 1, 1, false},
    {"ВРТ-670-111", 87, 1, 1, true},  {"ВРТ-670-200", 82, 2, 0, false}, {"ВРТ-670-201", 83, 2, 0, true},
    {"ВРТ-670-100", 88, 1, 0, false}, {"ВРТ-670-101", 89, 1, 0, true},  {"ВРТ-670-120", 84, 1, 2, false},
    {"ВРТ-670-121", 85, 1, 2, true},
};
const int modelCount = int(sizeof models / sizeof models[0]);

const Model& modelAt(int row)
{
    return models[row];
}

// Where the settings lie in the image.
enum Address {
    AddrIndependent = 2000,
    AddrErrorsIndication = 2001,
    AddrModbus = 2002,
    AddrBaud = 2003,
    AddrParity = 2004,
    AddrStopBits = 2005,
    AddrInputMode = 2008,
    AddrInputCode = 2010,
    AddrPollFreq = 2014,
    AddrSplitting = 2020,
    AddrOutputMode = 2022,
    AddrThresholdMode = 2036,
    AddrThresholdDelay = 2038,
    AddrInterframe = 2040,
    AddrLinkBreak = 2042,
    AddrSensorId = 2044,   // two bytes per channel
    AddrTempMin = 2048,    // two bytes per channel
    AddrTempMax = 2052,
    AddrLowThreshold = 2072,
    AddrHighThreshold = 2076,
    AddrSensorType = 3576,
};

const char* const readFailed = "Read device failed!";
const char* const writeFailed = "Write device failed!";
const char* const badChecksum =
    "Configuration checksum is incorrect! The settings stored in the device are probably damaged!";

} // namespace

class TestVrt670E2e : public QObject, public X7xE2eSession<Model>
{
    Q_OBJECT

public:
    TestVrt670E2e() : X7xE2eSession(Image670::base, Image670::size, QByteArray("\0\0\0\0\1\2\3\4", 8), {1, 4, 2})
    {
    }

private:
    // Every editor of the page with what it shows, one line each.
    QStringList snapshot() const override
    {
        // Left out: the equivalent wire temperature, shown but never stored
        // (it follows the wire resistance at the range's lower end), and the
        // connection, hidden in every view of this series (the device's
        // input code follows from the sensor).
        return x7xe2e::editors(page(), [](const QWidget* w) {
            return w->objectName() == "wire_temp_spin" || w->objectName() == "conn_combo";
        });
    }

    // Changes on every tab of the page, as a user makes them.
    void changeConfiguration(const Model& m) override
    {
        auto* address = onPage<QSpinBox>("mb_address_spin");
        auto* baud = onPage<QComboBox>("baud_rate_combo");
        auto* parity = onPage<QComboBox>("parity_combo");
        auto* stopBits = onPage<QComboBox>("stop_bits_combo");
        auto* interframe = onPage<QSpinBox>("mb_interval_spin");
        auto* linkCheck = onPage<QComboBox>("mb_link_check_combo");
        auto* linkBreak = onPage<QSpinBox>("mb_break_spin");
        QVERIFY(address && baud && parity && stopBits && interframe && linkCheck && linkBreak);
        address->setValue(42);
        baud->setCurrentIndex(2);
        parity->setCurrentIndex(1);
        stopBits->setCurrentIndex(1);
        interframe->setValue(10);
        linkCheck->setCurrentIndex(1);
        linkBreak->setValue(2500);

        auto* freq = inChannel<QComboBox>(0, "freq_combo");
        auto* tMax = inChannel<QDoubleSpinBox>(0, "t_max_spin");
        auto* tMin = inChannel<QDoubleSpinBox>(0, "t_min_spin");
        auto* threshold = inChannel<QComboBox>(0, "threshold_combo");
        auto* delay = inChannel<QSpinBox>(0, "threshold_delay_spin");
        QVERIFY(freq && tMax && tMin && threshold && delay);
        freq->setCurrentIndex(5);
        tMax->setValue(200);
        tMin->setValue(-20);
        threshold->setCurrentIndex(1);
        delay->setValue(7);
        if (m.outputs > 0) {
            auto* out = inChannel<QComboBox>(0, "out_combo");
            QVERIFY(out);
            out->setCurrentIndex(3); // 0 to 5 V
        }
        if (m.inputs > 1) {
            // Channel 2 measures a type K thermocouple.
            auto* type = inChannel<QComboBox>(1, "sensorTypeCombo");
            auto* characteristic = inChannel<QComboBox>(1, "sensorCharCombo");
            QVERIFY(type && characteristic);
            type->setCurrentIndex(1);
            const int k = characteristic->findText("K");
            QVERIFY(k >= 0);
            characteristic->setCurrentIndex(k);
        }
        QVERIFY(win->isConfigModified());
    }

    // What the changes above put into the image.
    void expectChangedImage(const Model& m, const QByteArray& image) override
    {
        const Image670 img(image);
        QVERIFY(img.valid());
        QCOMPARE(img.storedCrc(), img.computedCrc());
        QCOMPARE(img.u8(AddrModbus), 42);
        QCOMPARE(img.u8(AddrBaud), 3);
        QCOMPARE(img.u8(AddrParity), 2);
        QCOMPARE(img.u8(AddrStopBits), 2);
        QCOMPARE(img.u16(AddrInterframe), 10);
        QCOMPARE(img.u16(AddrLinkBreak), 2500);
        QCOMPARE(img.u8(AddrPollFreq), 5);
        QCOMPARE(img.i16(AddrTempMax), 200);
        QCOMPARE(img.i16(AddrTempMin), -20);
        QCOMPARE(img.u8(AddrThresholdMode), 1);
        QCOMPARE(img.u8(AddrThresholdDelay), 7);
        QCOMPARE(img.u8(AddrInputMode), 1);
        // Channel 1 keeps its three-wire Pt100.
        QCOMPARE(img.u16(AddrSensorId), 1);
        QCOMPARE(img.u8(AddrInputCode), 1);
        QCOMPARE(img.u8(AddrSensorType), 1);
        if (m.outputs > 0)
            QCOMPARE(img.u8(AddrOutputMode), 2);
        if (m.inputs > 1) {
            QCOMPARE(img.u16(AddrSensorId + 2), 12);
            QCOMPARE(img.u8(AddrInputCode + 1), 2);
            QCOMPARE(img.u8(AddrSensorType + 1), 2);
        }
        // The one-input two-output models split their input.
        QCOMPARE(img.u8(AddrSplitting), m.inputs == 1 && m.outputs == 2 ? 1 : 0);
        QCOMPARE(img.u8(AddrIndependent), m.inputs == 1 && m.outputs == 2 ? 0 : 1);
        // The free space stays erased.
        QCOMPARE(img.bytes.mid(3578 - Image670::base, 51), QByteArray(51, char(0xFF)));
        if (m.channels() == 1) {
            // A one-channel model leaves every byte of channel 2 erased.
            QList<int> second;
            for (int a = 2009; a <= 2039; a += 2)
                second << a;
            for (int a = 2046; a <= 2078; a += 4)
                second << a << a + 1;
            for (int a = 2084; a <= 2108; a += 8)
                second << a << a + 1 << a + 2 << a + 3;
            for (int table : {2112, 2600, 3088})
                for (int k = 0; k < 61; ++k)
                    for (int b = 0; b < 4; ++b)
                        second << table + 8 * k + 4 + b;
            second << 3577;
            for (int a : second)
                QVERIFY2(img.u8(a) == 0xFF, qPrintable(QString("address %1").arg(a)));
        }
    }

    // The box of an operation whose unit was pulled out midway, in the
    // plug-in's language: asked once the plug-in is loaded.
    static QString goneText(const QString& op)
    {
        return op == "read" ? unitstop::read() : op == "write" ? unitstop::writePart() : unitstop::compare();
    }

private slots:
    void initTestCase()
    {
        startSession();
        serviceMode = true;
    }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // ---- the main road

    void mainRoad()
    {
        const Model& m = modelAt(0);
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), Image670::size);
        dialogs->messages.clear();

        // What the device holds: settings no new page shows.
        Image670 held(plain);
        held.set8(AddrModbus, 17);
        held.set8(AddrBaud, 6);        // 38400
        held.set16(AddrInterframe, 25);
        held.set16(AddrLinkBreak, 3000);
        held.set8(AddrThresholdMode, 2);
        held.set8(AddrOutputMode, 3);  // 1 to 5 V
        held.set8(AddrPollFreq, 5);
        held.set16(AddrTempMin, -20);
        held.set16(AddrTempMax, 300);
        held.set16(AddrSensorId + 2, 12); // channel 2: type K
        held.set8(AddrInputCode + 1, 2);
        held.set8(AddrSensorType + 1, 2);
        held.seal();

        // The program starts and loads the series from its folder.
        make(true);
        expectModels(models);
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));

        // Plugged in: found, identified, its tile marked.
        SimAnalog dev;
        plug(dev, m, held.bytes);
        QCOMPARE(win->link(), static_cast<KProto*>(nullptr));
        KConnDevInfoTile* info = win->connectedTiles().first();
        QVERIFY(info->deviceTile);
        QVERIFY(info->deviceTile->connected);
        QCOMPARE(info->deviceTile->devName, QString::fromUtf8(m.name));
        QCOMPARE(info->getMfgNumber(), QString("00001234"));
        QVERIFY(win->vrtProto()->isAttached());
        QVERIFY(!win->zkvProto()->isAttached());

        // Opened: the page reads the device by itself and says "Done".
        dev.clearReceived();
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(!ui()->pbar->isHidden());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(ui()->pbar->value(), ui()->pbar->maximum());
        QVERIFY(!win->isConfigModified());
        expectBlocks(dev, 0xC9);
        // Its header shows the device's versions and number.
        QCOMPARE(ui()->device_version->text(), version(1, 4, 2).toQString());
        QCOMPARE(ui()->boot_version->text(), version(0, 9, 1).toQString());
        QCOMPARE(ui()->mfg_number->text(), QString("00001234"));

        // The page shows what the device holds.
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 17);
        QCOMPARE(onPage<QComboBox>("baud_rate_combo")->currentText(), QString("38400"));
        QCOMPARE(onPage<QSpinBox>("mb_interval_spin")->value(), 25);
        QCOMPARE(onPage<QComboBox>("mb_link_check_combo")->currentIndex(), 1);
        QCOMPARE(onPage<QSpinBox>("mb_break_spin")->value(), 3000);
        QCOMPARE(inChannel<QComboBox>(0, "threshold_combo")->currentIndex(), 2);
        QCOMPARE(inChannel<QComboBox>(0, "out_combo")->currentIndex(), 4);
        QCOMPARE(inChannel<QComboBox>(0, "freq_combo")->currentIndex(), 5);
        QCOMPARE(inChannel<QDoubleSpinBox>(0, "t_min_spin")->value(), -20.0);
        QCOMPARE(inChannel<QDoubleSpinBox>(0, "t_max_spin")->value(), 300.0);
        QCOMPARE(inChannel<QComboBox>(1, "sensorTypeCombo")->currentIndex(), 1);
        QCOMPARE(inChannel<QComboBox>(1, "sensorCharCombo")->currentText(), QString("K"));

        // The bar goes away and the cursor comes back.
        expectBarGone();

        // Unplugged: the page stays, without its device.
        unplug(dev);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->connectedTiles().isEmpty());
    }

    // ---- every model: write, read back, compare, save and open

    void models_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < modelCount; ++i)
            QTest::newRow(models[i].name + 6) << i; // after the family word
    }

    void writeToDevice_data() { models_data(); }
    void writeToDevice()
    {
        QFETCH(int, row);
        writeThenReadBack(modelAt(row));
    }

    void compareWithDevice_data() { models_data(); }
    void compareWithDevice()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(int, row);
        // Equal: no mark.
        SimAnalog dev;
        writeThenCompareEqual(dev, modelAt(row));
        if (QTest::currentTestFailed())
            return;

        // One change on each of two tabs: two marks.
        onPage<QSpinBox>("mb_address_spin")->setValue(43);
        inChannel<QDoubleSpinBox>(0, "t_max_spin")->setValue(210);
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList({"ch1/t_max_h", "mb_address_h"}));
        // The page keeps its own values.
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 43);
        QVERIFY(win->isConfigModified());
    }

    void saveAndOpenFile_data() { models_data(); }
    void saveAndOpenFile()
    {
        QFETCH(int, row);
        SimAnalog dev;
        QByteArray text;
        saveThenOpen(dev, modelAt(row), "model.cfg", text);
        if (QTest::currentTestFailed())
            return;

        // Compared with the file: equal, then one mark after a change.
        compareWithFile("model.cfg");
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        onPage<QSpinBox>("mb_interval_spin")->setValue(12);
        dialogs->files = {path("model.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"mb_interval_h"});
    }

    // ---- failures (the editions share every line of this road)

    void linkFailures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");
        using F = SimHidDevice::Fault;
        const struct
        {
            const char* name;
            F fault;
        } faults[] = {
            {"unplugged", F::Unplug}, {"corrupt", F::Corrupt}, {"short", F::Short},
            {"truncated", F::Truncated}, {"silent", F::Silence},
        };
        // A unit pulled out says so, and how far the operation got ("gone").
        for (const auto& f : faults) {
            const bool gone = f.fault == F::Unplug;
            QTest::addRow("read, %s midway", f.name) << "read" << int(f.fault) << 10 << (gone ? "gone" : readFailed);
            QTest::addRow("write, %s midway", f.name) << "write" << int(f.fault) << 10 << (gone ? "gone" : writeFailed);
            QTest::addRow("compare, %s midway", f.name)
                << "compare" << int(f.fault) << 10 << (gone ? "gone" : readFailed);
        }
        QTest::addRow("read, last block short") << "read" << int(F::Short) << 25 << readFailed;
        QTest::addRow("write, first block corrupt") << "write" << int(F::Corrupt) << 0 << writeFailed;
    }
    void linkFailures()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, op);
        QFETCH(int, fault);
        QFETCH(int, after);
        QFETCH(QString, message);
        const Model& m = modelAt(1);
        const QByteArray plain = defaultImage(m);
        SimAnalog dev;
        openDefault(dev, m);
        if (message == "gone")
            message = goneText(op);
        changeConfiguration(m);
        const QStringList edited = snapshot();

        dev.setFault(SimHidDevice::Fault(fault), after);
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        if (op == "compare")
            ui()->compare_btn->click();
        button->click();
        QCOMPARE(messageTexts(), QStringList{message});
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(ui()->pbar->isHidden());
        // Nothing of a failed read reaches the page, and its edits stay
        // counted: Back asks before they can be lost.
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(win->isConfigModified());
        if (op == "read") {
            dialogs->answers = {QMessageBox::No};
            ui()->back_btn->click();
            QCOMPARE(dialogs->messages.last().title, QString("Your configuration is modified"));
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(snapshot(), edited);
        }

        // The device again, as it is now: a write broken off midway left it
        // with an image whose CRC no longer fits.
        dev.clearFault();
        QVERIFY(dev.sync(30000));
        if (SimHidDevice::Fault(fault) == SimHidDevice::Fault::Unplug) {
            // The monitor reports it gone, then found again; the open page
            // takes it back.
            win->usbTransport()->mon_disconnected();
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
            QVERIFY(win->usbTransport()->adopt(dev.plug()));
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
        }
        const bool torn = op == "write";
        QCOMPARE(Image670(deviceImage(dev)).valid(), !torn);
        if (!torn)
            QCOMPARE(deviceImage(dev), plain);
        dialogs->messages.clear();
        ui()->read_eeprom_btn->click();
        if (torn) {
            QCOMPARE(messageTexts(), QStringList{badChecksum});
            QVERIFY(ui()->pbar->format() != "Done");
            QCOMPARE(snapshot(), edited);
        } else {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
        }
    }

    // The cable pulled while an operation runs: the node goes dead and the
    // monitor's report of the loss arrives between two blocks.
    void lostDuringOperation_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("compare") << "compare";
    }
    void lostDuringOperation()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, op);
        const Model& m = modelAt(4);
        const QByteArray plain = defaultImage(m);
        SimAnalog dev;
        openDefault(dev, m);
        const QString message = goneText(op);
        changeConfiguration(m);
        const QStringList edited = snapshot();

        pullCableAfter(dev, 8);
        if (op == "compare")
            ui()->compare_btn->click();
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        button->click();
        QCOMPARE(messageTexts(), QStringList{message});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(!win->link());
        QVERIFY(win->connectedTiles().isEmpty());
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(win->isConfigModified());

        // Plugged in again: the open page takes the device back.
        dev.setHandler(nullptr);
        dev.clearFault();
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        dialogs->messages.clear();
        ui()->read_eeprom_btn->click();
        if (op == "write") {
            // Eight blocks went in before the loss; the CRC no longer fits.
            QVERIFY(!Image670(deviceImage(dev)).valid());
            QCOMPARE(messageTexts(), QStringList{badChecksum});
            QVERIFY(ui()->pbar->format() != "Done");
        } else {
            QCOMPARE(deviceImage(dev), plain);
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
        }
    }

    // A comparison shown, then another that fails: the first is left
    // before the second begins, so nothing of it stays on the page, and Back
    // goes on towards the device list, asking about the edits.
    // A read ends with the page the device holds, whatever the page showed:
    // a page whose output 2 is "Off" (which turns splitting off) reads a
    // device whose channel 1 splits onto both outputs; the page splits, and
    // a write gives the device back its own bytes. Then a comparison with
    // the device and Back leave the page as it was, not modified.
    void readIntoAChangedPage_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("ВРТ-670-220") << 0;
        QTest::newRow("ВРТ-670-120") << 8;
    }
    void readIntoAChangedPage()
    {
        QFETCH(int, row);
        const Model& m = modelAt(row);
        Image670 held(defaultImage(m));
        QCOMPARE(held.bytes.size(), Image670::size);
        held.set8(AddrSplitting, 1);
        held.set8(AddrSplitting + 1, 0);
        held.set8(AddrIndependent, 0);
        held.seal();
        make();
        SimAnalog dev;
        connectAndRead(dev, m, held.bytes);
        auto* split = inChannel<QComboBox>(0, "splitting_combo");
        auto* out2 = inChannel<QComboBox>(1, "out_combo");
        QVERIFY(split && out2);
        QCOMPARE(split->currentIndex(), 1);

        // Output 2 off: nothing may split.
        win->device()->tabs->setCurrentIndex(2);
        out2->setFocus();
        QTest::keyClick(out2, Qt::Key_Home);
        QCOMPARE(out2->currentIndex(), 0);
        QCOMPARE(split->currentIndex(), 0);
        QVERIFY(win->isConfigModified());

        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(split->currentIndex(), 1);
        QCOMPARE(out2->currentIndex(), 2);
        QVERIFY(!win->isConfigModified());

        dev.clearReceived();
        dialogs->messages.clear();
        expectWritten(dev, held.bytes);

        // Compared with the device, then Back: the page is as it was.
        compareLeavesThePage(dev, held.bytes);
    }

    // Read, then Write with no edit: the device keeps every byte, whatever
    // it holds; a value the page cannot hold is marked, and Write refuses
    // with one box naming the row and sends nothing.
    void readThenWrite_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("held");
        QTest::newRow("ВРТ-670-220, settings no new page shows") << 0 << "settings";
        QTest::newRow("ВРТ-670-120, channel 1 feeds both outputs") << 8 << "splitting";
        QTest::newRow("ВРТ-670-110, Modbus address 0") << 2 << "address 0";
    }
    void readThenWrite()
    {
        QFETCH(int, row);
        QFETCH(QString, held);
        const Model& m = modelAt(row);
        Image670 image(defaultImage(m));
        QCOMPARE(image.bytes.size(), Image670::size);
        if (held == "settings") {
            image.set8(AddrModbus, 17);
            image.set8(AddrBaud, 6);
            image.set16(AddrInterframe, 25);
            image.set16(AddrLinkBreak, 3000);
            image.set8(AddrThresholdMode, 2);
            image.set8(AddrOutputMode, 3);
            image.set8(AddrPollFreq, 5);
            image.set16(AddrTempMin, -20);
            image.set16(AddrTempMax, 300);
            image.set16(AddrSensorId + 2, 12);
            image.set8(AddrInputCode + 1, 2);
            image.set8(AddrSensorType + 1, 2);
            // Type K needs a range of 500 degrees at least.
            image.set16(AddrTempMin + 2, 0);
            image.set16(AddrTempMax + 2, 1000);
            // The thresholds inside the limits, as a page writes them.
            image.set16(AddrLowThreshold, -20);
            image.set16(AddrLowThreshold + 2, 0);
        } else if (held == "splitting") {
            image.set8(AddrSplitting, 1);
            image.set8(AddrIndependent, 0);
            image.set8(AddrOutputMode + 1, 3);
        } else {
            image.set8(AddrModbus, 0);
        }
        image.seal();
        make();
        SimAnalog dev;
        connectAndRead(dev, m, image.bytes);
        if (held == "settings")
            writeThenReadAgain(dev, image.bytes);

        const bool refused = held == "address 0";
        QString box;
        writeHeld(dev, image.bytes, refused, box);
        if (!refused || QTest::currentTestFailed())
            return;
        QVERIFY(!box.isEmpty());
        // Once the user chooses a value, the write goes.
        win->device()->tabs->setCurrentIndex(win->device()->tabs->count() - 1);
        auto* address = onPage<QSpinBox>("mb_address_spin");
        address->setFocus();
        QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(address, "5");
        QTest::keyClick(address, Qt::Key_Enter);
        image.set8(AddrModbus, 5);
        image.seal();
        expectWritten(dev, image.bytes);
    }

    void secondComparisonFails_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("device silent") << "device";
        QTest::newRow("file of another model") << "file";
    }
    void secondComparisonFails()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, second);
        const Model& m = modelAt(1);
        SimAnalog dev;
        openDefault(dev, m);
        onPage<QSpinBox>("mb_address_spin")->setValue(43);
        const QStringList edited = snapshot();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(shownMarks(), QStringList{"mb_address_h"});
        QVERIFY(!inChannel<QLabel>(0, "cmp_dest")->isHidden());

        if (second == "device") {
            dev.setFault(SimHidDevice::Fault::Silence, 0);
            ui()->compare_to_device_btn->click();
            QCOMPARE(messageTexts(), QStringList{readFailed});
            dev.clearFault();
        } else {
            QFile other(path("other.cfg"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("[Device]\r\nid = 80\r\nname = VRT-670-220\r\n\r\n");
            other.close();
            dialogs->files = {path("other.cfg")};
            dialogs->answers = {QMessageBox::Yes}; // use it, though the check doubts it
            ui()->compare_to_file_btn->click();
            QCOMPARE(messageTexts().last(),
                     QString("Incompatible config file: the file is for VRT-670-220 (device id 80), not for %1!")
                         .arg(win->device()->vis_name()));
        }
        QCOMPARE(shownMarks(), QStringList());
        for (QWidget* form : channelForms())
            QVERIFY(form->findChild<QLabel*>("cmp_dest")->isHidden());
        QCOMPARE(snapshot(), edited);

        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QString("Your configuration is modified"));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        dialogs->answers = {QMessageBox::Yes};
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(inChannel<QLabel>(0, "cmp_dest")->isHidden());
    }

    // The boot-loader labels of the tiles and the header show only a valid
    // version, and always the version of the device at hand: a unit without
    // one, plugged in after a unit with one, shows none.
    void bootLoaderVersionOfTheDeviceAtHand_data()
    {
        QTest::addColumn<int>("blByte");
        QTest::newRow("all zero") << 0;
        QTest::newRow("erased") << 0xFF;
    }
    void bootLoaderVersionOfTheDeviceAtHand()
    {
        QFETCH(int, blByte);
        const Model& m = modelAt(2);
        const QByteArray plain = defaultImage(m);
        SimAnalog first;
        first.setBlVersion(2, 0, 1);
        openDefault(first, m);
        KAbstractDeviceTile* tile = win->connectedTiles().first()->deviceTile;
        QCOMPARE(tile->ui->boot_version->text(), version(2, 0, 1).toQString());
        QVERIFY(!ui()->boot_version->isHidden());
        QCOMPARE(ui()->boot_version->text(), version(2, 0, 1).toQString());
        ui()->back_btn->click();
        unplug(first);

        SimAnalog second;
        second.setBlVersion(quint8(blByte), quint8(blByte), quint8(blByte));
        plug(second, m, plain);
        KConnDevInfoTile* info = win->connectedTiles().first();
        QCOMPARE(info->deviceTile, tile);
        for (QLabel* label : {tile->ui->boot_version, tile->ui->boot_label, info->ui->boot_version,
                              info->ui->boot_label}) {
            QVERIFY2(label->isHidden(), qPrintable(label->objectName()));
            QVERIFY(label->text() != version(2, 0, 1).toQString() && label->text() != "fake");
        }
        openConnected(m);
        QVERIFY(ui()->boot_version->isHidden());
        QVERIFY(ui()->boot_label->isHidden());
        QVERIFY(ui()->boot_version->text().isEmpty());
        QVERIFY(!ui()->device_version->isHidden());
    }

    // A serial number goes only to the unit the dialog was opened for: a
    // unit swapped in while it is open, or none, gets nothing, and the user
    // is told.
    void serialNumberForTheUnitAsked_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("same unit") << "" << "";
        QTest::newRow("another unit plugged in its place")
            << "swapped" << "The device changed while the serial number was entered; the number was not written!";
        QTest::newRow("unplugged") << "unplugged"
                                   << "The device was disconnected while the serial number was entered; the number "
                                      "was not written!";
    }
    void serialNumberForTheUnitAsked()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        {
            QFile ini(path("service.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[Service]\nPasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
                      "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n"); // "secret"
        }
        kservice::setIniPath(path("service.ini"));
        const Model& m = modelAt(2);
        const QByteArray plain = defaultImage(m);
        SimAnalog first, other;
        openDefault(first, m);
        other.setDeviceId(quint8(m.id));
        other.setIdString(QString::fromUtf8(m.name));
        other.setMfgDigits(QByteArray("\0\0\0\0\5\6\7\x08", 8));
        other.setMemory(Image670::base, plain);
        QString started;
        dialogs->onDialog = [&](QDialog* d) {
            TNumberDialog* dialog = fillNumberDialog(d, "24681357", "secret", &started);
            if (!dialog)
                return int(QDialog::Rejected);
            if (!meanwhile.isEmpty()) {
                unplug(first);
            }
            if (meanwhile == "swapped")
                win->usbTransport()->adopt(other.plug());
            dialog->findChild<QPushButton*>("okButton")->click();
            return dialog->result();
        };
        ui()->set_number_btn->click();
        kservice::setIniPath(QString());
        QCOMPARE(dialogs->dialogs, 1);
        QCOMPARE(started, QString("00001234"));
        QCOMPARE(messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        const QByteArray written("\2\4\6\x08\1\3\5\7", 8);
        QCOMPARE(first.memory(0x58, 8).toHex(),
                 (meanwhile.isEmpty() ? written : QByteArray("\0\0\0\0\1\2\3\4", 8)).toHex());
        QCOMPARE(other.memory(0x58, 8).toHex(), QByteArray("\0\0\0\0\5\6\7\x08", 8).toHex());
        if (meanwhile == "swapped") {
            // The unit now on the page keeps its own number everywhere.
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(win->connectedTiles().first()->getMfgNumber(), QString("00005678"));
            QCOMPARE(ui()->mfg_number->text(), QString("00005678"));
        }
        if (meanwhile.isEmpty())
            QCOMPARE(win->connectedTiles().first()->getMfgNumber(), QString("24681357"));
    }

    // ---- the unit an operation started on

    // A firmware upgrade is bound to the unit it started on: a unit that
    // takes the link between two blocks (another in its place, or the same
    // one plugged in anew) gets no block, and the upgrade fails saying so;
    // one plugged in beside it changes nothing.
    void upgradeStaysWithItsUnit_data() { upgradeMeanwhileRows("VRT-271"); }
    void upgradeStaysWithItsUnit()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, meanwhile);
        const Model& m = modelAt(0);
        SimAnalog unit, other;
        findDefault(unit, m);
        setUp(other, m, defaultImage(m));
        if (meanwhile == "VRT-271") {
            other.setDeviceId(50);
            other.setIdString("VRT-271-1-1");
        }
        // Three blocks of 1024 bytes, each sent in six frames.
        QByteArray body;
        for (int i = 0; i < 3 * 1024; ++i)
            body += char(i * 13 + 5);
        QVERIFY(e2eFirmwareFile(path("vrt670.fw"), quint8(m.id), body));
        dialogs->files = {path("vrt670.fw")};
        const int framesPerBlock = 6;

        // After the second block.
        bool done = false;
        changeUsbOnProgress(unit, other, meanwhile, done, [&] { return unit.pieces().size() == 2 * framesPerBlock; });
        ui()->upgrade_btn->click();
        QVERIFY(done);
        QVERIFY(unit.sync() && other.sync());
        QVERIFY(other.pieces().isEmpty());
        if (meanwhile == "beside") {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
            QVERIFY(!other.plugged());
            QCOMPARE(unit.pieces().size(), 3 * framesPerBlock);
            QCOMPARE(unit.pieces().last().address + unit.pieces().last().data.size(), quint32(body.size()));
            return;
        }
        // A unit of a series not in the folder is told of as it comes.
        QStringList told;
        if (meanwhile == "VRT-271")
            told << unknownUnitText("VRT-271-1-1", 50);
        QCOMPARE(messageTexts(), told << e2eUpgradeUnitGoneText());
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QCOMPARE(unit.pieces().size(), 2 * framesPerBlock);
    }

    // A read or a comparison takes the image from one unit: a unit that
    // takes the link between two blocks fails it, whatever that unit holds,
    // the page stays as it was, and the box says why.
    void readStaysWithItsUnit_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("meanwhile");
        for (const char* op : {"read", "compare"}) {
            QTest::addRow("%s, another holding other settings in its place", op) << op << "other settings";
            QTest::addRow("%s, another holding the same settings in its place", op) << op << "same settings";
            QTest::addRow("%s, itself plugged in anew", op) << op << "itself";
        }
    }
    void readStaysWithItsUnit()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, op);
        QFETCH(QString, meanwhile);
        const Model& m = modelAt(4);
        SimAnalog unit, other;
        findDefault(unit, m);
        Image670 held(defaultImage(m));
        if (meanwhile == "other settings") {
            held.set8(AddrModbus, 17);
            held.seal();
        }
        setUp(other, m, held.bytes);
        changeConfiguration(m);
        const QStringList edited = snapshot();
        if (op == "compare")
            ui()->compare_btn->click();

        // After the first block.
        bool done = false;
        changeUsbOnProgress(unit, other, meanwhile, done);
        (op == "read" ? ui()->read_eeprom_btn : ui()->compare_to_device_btn)->click();
        QVERIFY(done);
        QCOMPARE(messageTexts(), QStringList{op == "read" ? unitstop::read() : unitstop::compare()});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        // No unit was read for the image after the change.
        QVERIFY(unit.sync() && other.sync());
        for (const SimAnalog* dev : {&unit, &other})
            for (const QByteArray& r : dev->received())
                QVERIFY(uchar(r.at(1)) != 0xC9 || (uchar(r.at(3)) << 8 | uchar(r.at(4))) < Image670::base);
    }

    // A write goes to one unit: a unit that takes the link while the image
    // is built or between two blocks gets none of it, and the write fails
    // saying how far it got.
    void writeStaysWithItsUnit_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("meanwhile");
        for (const char* when : {"while the image is built", "after the first block"}) {
            QTest::addRow("%s, another in its place", when) << when << "another";
            QTest::addRow("%s, itself plugged in anew", when) << when << "itself";
        }
    }
    void writeStaysWithItsUnit()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, when);
        QFETCH(QString, meanwhile);
        const Model& m = modelAt(4);
        const QByteArray plain = defaultImage(m);
        SimAnalog unit, other;
        findDefault(unit, m);
        setUp(other, m, plain);
        changeConfiguration(m);
        unit.clearReceived();
        auto blocksWritten = [](const SimAnalog& dev) {
            int blocks = 0;
            for (const QByteArray& r : dev.received())
                blocks += uchar(r.at(1)) == 0xC8 ? 1 : 0;
            return blocks;
        };

        bool done = false;
        const int before = when == "after the first block" ? 1 : 0;
        changeUsbOnProgress(unit, other, meanwhile, done, [&] { return blocksWritten(unit) == before; });
        ui()->write_eeprom_btn->click();
        QVERIFY(done);
        QCOMPARE(messageTexts(),
                 QStringList{when == "after the first block" ? unitstop::writePart() : unitstop::writeNothing()});
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(unit.sync() && other.sync());
        QCOMPARE(blocksWritten(unit), 0);
        QCOMPARE(blocksWritten(other), 0);
        QCOMPARE(deviceImage(other).toHex(), plain.toHex());
        if (when == "while the image is built")
            QCOMPARE(deviceImage(unit).toHex(), plain.toHex());
    }

    // A read whose unit goes or changes while what it read goes on the page
    // (the box about its unknown sensor open, a progress step once the page
    // shows it) fails saying so. The page keeps what it shows, counted as
    // unsaved and as no unit's: Back asks, and a write to another unit gives
    // it none of the read unit's own bytes (the channel the model lacks).
    // Nothing is written to any unit meanwhile. Gone after the last block,
    // before anything went on the page, the page stays as it was.
    void readShownStaysWithItsUnit_data()
    {
        unitChangeRows({"the unknown sensor's box", "the page shows what was read"});
        QTest::newRow("after the last block, another") << "after the last block" << "another";
    }
    void readShownStaysWithItsUnit()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, when);
        QFETCH(QString, meanwhile);
        const Model& m = modelAt(2); // one channel
        const QByteArray plain = defaultImage(m);
        SimAnalog unit, other;
        findDefault(unit, m);
        // What the unit holds by the time it is read: a Modbus address of
        // its own, a byte of the channel the model lacks and, for the box,
        // a sensor no registry has.
        Image670 held(plain);
        held.set8(AddrModbus, 17);
        held.set8(AddrInputCode + 1, 5);
        if (when == "the unknown sensor's box")
            held.set16(AddrSensorId, 77);
        held.seal();
        unit.setMemory(unsigned(Image670::base), held.bytes);
        setUp(other, m, plain);
        const QStringList before = snapshot();
        auto* address = onPage<QSpinBox>("mb_address_spin");
        QVERIFY(address && address->value() != 17);
        unit.clearReceived();

        auto change = [&] { changeUsbAfresh(unit, other, meanwhile); };
        const int blocks = (Image670::size + 63) / 64;
        auto blocksRead = [&unit] {
            int read = 0;
            for (const QByteArray& r : unit.received())
                read += uchar(r.at(1)) == 0xC9 && (uchar(r.at(3)) << 8 | uchar(r.at(4))) >= Image670::base;
            return read;
        };
        bool done = false;
        std::unique_ptr<QTimer> pass;
        if (when == "the unknown sensor's box") {
            dialogs->onMessage = [&](const ScriptedDialogs::Message& box) {
                if (!done && box.icon == QMessageBox::Warning) {
                    done = true;
                    change();
                }
            };
        } else {
            pass = onEventPass(
                done,
                [&] { return when == "after the last block" ? blocksRead() == blocks : address->value() == 17; },
                change);
        }
        ui()->read_eeprom_btn->click();
        pass.reset();
        dialogs->onMessage = nullptr;
        QVERIFY(done);

        const bool shown = when != "after the last block";
        QCOMPARE(messageTexts().last(), shown ? unitstop::readShown() : unitstop::read());
        if (when == "the unknown sensor's box")
            QCOMPARE(messageTexts().first(),
                     QCoreApplication::translate("KVRTx7xDevice",
                                                 "Channel %1: the sensor of the configuration is not in the "
                                                 "database. Configuration capabilities are limited.")
                         .arg(1));
        QCOMPARE(messageTexts().size(), when == "the unknown sensor's box" ? 2 : 1);
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(ui()->pbar->isHidden());
        QCOMPARE(win->isConfigModified(), shown);
        if (!shown)
            QCOMPARE(snapshot(), before);
        else
            QCOMPARE(address->value(), 17);
        // Nothing was written to either unit.
        for (SimAnalog* dev : {&unit, &other})
            for (const QByteArray& r : dev->received())
                QVERIFY(uchar(r.at(1)) != 0xC8);
        QCOMPARE(deviceImage(unit).toHex(), held.bytes.toHex());
        QCOMPARE(deviceImage(other).toHex(), plain.toHex());
        if (!shown)
            return;

        const QStringList page = snapshot();
        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration changes are not saved. Are you sure you want to proceed?"});
        QVERIFY(stateName() != "KCoreStateShowcase");
        QCOMPARE(snapshot(), page);

        if (meanwhile == "another" && when == "the page shows what was read") {
            // Written to the unit now at the link: the page's values, and
            // the channel the model lacks erased, as after a file.
            dialogs->messages.clear();
            ui()->write_eeprom_btn->click();
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            QVERIFY(other.sync());
            const Image670 written(deviceImage(other));
            QCOMPARE(written.u8(AddrModbus), 17);
            QCOMPARE(written.u8(AddrInputCode + 1), 0xFF);
            QCOMPARE(deviceImage(unit).toHex(), held.bytes.toHex());
        }
    }

    // A read answer that is a well-formed frame with one data byte changed:
    // only the image's CRC can tell.
    void corruptDataInSoundFrame()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        const Model& m = modelAt(2);
        const QByteArray plain = defaultImage(m);
        SimAnalog dev;
        openDefault(dev, m);
        const QStringList before = snapshot();
        dev.setHandler([plain](const QByteArray& r) -> std::optional<QList<QByteArray>> {
            if (uchar(r.at(1)) != 0xC9)
                return std::nullopt;
            const int n = uchar(r.at(2));
            const int address = uchar(r.at(3)) << 8 | uchar(r.at(4));
            QByteArray data = plain.mid(address - Image670::base, n);
            if (address == 2000)
                data[2] = char(data.at(2) ^ 0x01); // the Modbus address
            return QList<QByteArray>{SimAnalog::frame(QByteArray("\xC9", 1) + char(n) + data)};
        });
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList{badChecksum});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), before);
    }

    void damagedImage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a setting changed") << "setting";
        QTest::newRow("a table byte changed") << "table";
        QTest::newRow("CRC high byte first") << "swapped";
        QTest::newRow("CRC erased") << "erased";
    }
    void damagedImage()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(QString, damage);
        const Model& m = modelAt(8);
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), Image670::size);
        Image670 img(plain);
        img.set8(AddrModbus, 99);
        img.seal();
        if (damage == "setting") {
            img.set8(AddrModbus, 98);
        } else if (damage == "table") {
            img.set8(3000, img.u8(3000) ^ 0x80);
        } else if (damage == "swapped") {
            if (img.u8(Image670::crcAt) == img.u8(Image670::crcAt + 1))
                img.set8(AddrIndependent + 60, 0x11), img.seal(); // make the two bytes differ
            const int crc = img.storedCrc();
            img.set16(Image670::crcAt, (crc >> 8) | (crc & 0xFF) << 8);
        } else {
            img.set16(Image670::crcAt, 0xFFFF);
        }
        QVERIFY(!img.valid());

        // Opened on a damaged device: the page keeps its defaults.
        make();
        SimAnalog dev;
        plug(dev, m, img.bytes);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(messageTexts(), QStringList{badChecksum});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 1);

        // An edited page stays as it was too.
        changeConfiguration(m);
        const QStringList edited = snapshot();
        dialogs->messages.clear();
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList{badChecksum});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), edited);
        QVERIFY(win->isConfigModified());
        dialogs->messages.clear();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList{badChecksum});
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(snapshot(), edited);
    }
};

QTEST_MAIN(TestVrt670E2e)
#include "test_vrt_670_e2e.moc"
