// The VRT-271 series end to end: the program's main window loads the real
// plug-in from its folder, a simulated barrier is plugged into the real USB
// transport, and every operation goes from its button through the model and
// the link to the device's memory and back; the page follows the firmware
// version the device reports.
#include "kquorl.h"
#include "unitstop.h"
#include "kversion.h"
#include "ui_core.h"
#include "vrt_x7x_e2esession.h"
#include "vrt_x7x_image.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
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
    int channels;
    bool trOnly;
};

// The series in the order of its tiles.
const Model models[] = {
    {"ВРТ-271-101", 50, 1, false},
    {"ВРТ-271-111", 52, 1, true},
    {"ВРТ-271-201", 51, 2, false},
    {"ВРТ-271-211", 53, 2, true},
};
const int modelCount = int(sizeof models / sizeof models[0]);

constexpr int imageBase = 300;
constexpr int imageSize = 724;
static_assert((imageSize + 63) / 64 == 12, "the image goes in twelve blocks");

// Where the settings lie in the image (channel 2 at the next byte or word).
enum Address {
    AddrSensorId = 300, // two bytes per channel
    AddrTempMax = 308,  // two bytes per channel
    AddrTempMin = 312,
    AddrInputCode = 316,
    AddrPollFreq = 338,
    AddrBits = 340,
    AddrFilterWindow = 348, // two bytes per channel
    AddrSegments = 368,
};

// A VRT-271 configuration image.
class Image271 : public X7xImage
{
public:
    explicit Image271(const QByteArray& image) : X7xImage(imageBase, imageSize, image) {}
};

} // namespace

class TestVrt271E2e : public QObject, public X7xE2eSession<Model>
{
    Q_OBJECT

public:
    TestVrt271E2e() : X7xE2eSession(imageBase, imageSize, QByteArray("\0\0\0\0\5\6\7\0", 8), {1, 4, 6}) {}

private:
    // Every editor of the page with what it shows, one line each, sorted.
    // Left out: the equivalent wire temperature (shown, never stored), the
    // threshold widgets, which this series neither shows nor stores, and
    // check boxes.
    QStringList snapshot() const override
    {
        QStringList lines = x7xe2e::editors(page(), [](const QWidget* w) {
            return w->objectName() == "wire_temp_spin" || w->objectName().contains("threshold") ||
                   qobject_cast<const QCheckBox*>(w);
        });
        lines.sort();
        return lines;
    }

    // Changes on every channel page, as a user makes them.
    void changeConfiguration(const Model& m) override
    {
        for (int c = 0; c < m.channels; ++c) {
            win->device()->tabs->setCurrentIndex(1 + c);
            typeInto(inChannel<QDoubleSpinBox>(c, "t_max_spin"), QString::number(200 + c));
            typeInto(inChannel<QDoubleSpinBox>(c, "t_min_spin"), QString::number(-20 - c));
            auto* out = inChannel<QComboBox>(c, "out_combo");
            auto* freq = inChannel<QComboBox>(c, "freq_combo");
            auto* window = inChannel<QSpinBox>(c, "avg_window_spin");
            QVERIFY(out && freq && window);
            out->setCurrentIndex(1); // 20..4 mA
            freq->setCurrentIndex(5);
            typeInto(window, "9");
        }
        QVERIFY(win->isConfigModified());
    }

    void expectChangedImage(const Model& m, const QByteArray& image) override
    {
        const Image271 img(image);
        QVERIFY(img.valid());
        for (int c = 0; c < 2; ++c) {
            const bool has = c < m.channels;
            if (!has) {
                // A one-channel model leaves channel 2 erased.
                for (int a : {AddrSensorId + 2, AddrSensorId + 3, AddrTempMax + 2, AddrInputCode + 1,
                              AddrPollFreq + 1, AddrBits + 1, AddrFilterWindow + 2, AddrSegments + 1, 305, 1020})
                    QVERIFY2(img.u8(a) == 0xFF, qPrintable(QString("address %1").arg(a)));
                continue;
            }
            QCOMPARE(img.i16(AddrSensorId + 2 * c), 1);
            QCOMPARE(img.i16(AddrTempMax + 2 * c), 200 + c);
            QCOMPARE(img.i16(AddrTempMin + 2 * c), -20 - c);
            QCOMPARE(img.u8(AddrInputCode + c), 1);
            QCOMPARE(img.u8(AddrPollFreq + c), 5);
            QCOMPARE(img.u8(AddrBits + c), 0x10);
            QCOMPARE(img.i16(AddrFilterWindow + 2 * c), 9);
            QVERIFY(img.u8(AddrSegments + c) >= 1 && img.u8(AddrSegments + c) <= 27);
        }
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
        const Model& m = models[2];
        Image271 held(defaultImage(m));
        QCOMPARE(held.bytes.size(), imageSize);
        dialogs->messages.clear();
        // What the device holds: settings no new page shows.
        held.set16(AddrTempMax, 300);
        held.set16(AddrTempMin, -20);
        held.set8(AddrPollFreq + 1, 7);
        held.set8(AddrBits + 1, 0x11); // 20..4 mA, glitch detection
        held.set16(AddrFilterWindow, 12);
        held.seal();

        make(true);
        expectModels(models);
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));

        // Plugged in: found, identified by its id, its tile marked.
        SimAnalog dev;
        plug(dev, m, held.bytes);
        KConnDevInfoTile* info = win->connectedTiles().first();
        QVERIFY(info->deviceTile);
        QVERIFY(info->deviceTile->connected);
        QCOMPARE(info->deviceTile->devName, QString::fromUtf8(m.name));
        QCOMPARE(info->getMfgNumber(), QString("00005670"));
        QVERIFY(win->vrtProto()->isAttached());
        QVERIFY(!win->zkvProto()->isAttached());

        // Opened: read by itself, "Done".
        dev.clearReceived();
        openConnected(m);
        expectCleanDone();
        expectBlocks(dev, 0xC9);
        QCOMPARE(ui()->device_version->text(), version(1, 4, 6).toQString());
        QCOMPARE(ui()->mfg_number->text(), QString("00005670"));

        // The page shows what the device holds.
        QCOMPARE(inChannel<QDoubleSpinBox>(0, "t_max_spin")->value(), 300.0);
        QCOMPARE(inChannel<QDoubleSpinBox>(0, "t_min_spin")->value(), -20.0);
        QCOMPARE(inChannel<QSpinBox>(0, "avg_window_spin")->value(), 12);
        QCOMPARE(inChannel<QComboBox>(1, "freq_combo")->currentIndex(), 7);
        QCOMPARE(inChannel<QComboBox>(1, "out_combo")->currentIndex(), 1);
        QCOMPARE(inChannel<QComboBox>(1, "glitch_combo")->currentIndex(), 1);
        // Firmware 1.4.6 offers everything.
        QCOMPARE(inChannel<QComboBox>(0, "tc_comp_combo")->count(), 3);
        win->device()->tabs->setCurrentIndex(1);
        QVERIFY(inChannel<QComboBox>(0, "splitting_combo")->isVisible());

        expectBarGone();

        // Unplugged: the page stays, without its device.
        unplug(dev);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->connectedTiles().isEmpty());
    }

    // Older firmware: no splitting row, no compensation by the other
    // channel; without the device everything comes back.
    void firmwareGating()
    {
        const Model& m = models[2];
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), imageSize);
        make();
        SimAnalog dev;
        plug(dev, m, plain, {1, 4, 4});
        openConnected(m);
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        win->device()->tabs->setCurrentIndex(1);
        QVERIFY(!inChannel<QComboBox>(0, "splitting_combo")->isVisible());
        QCOMPARE(inChannel<QComboBox>(0, "tc_comp_combo")->count(), 2);
        QCOMPARE(inChannel<QComboBox>(1, "tc_comp_combo")->count(), 2);

        unplug(dev);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(inChannel<QComboBox>(0, "splitting_combo")->isVisible());
        QCOMPARE(inChannel<QComboBox>(0, "tc_comp_combo")->count(), 3);
    }

    // ---- every model: write, read back, compare, save and open

    void models_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < modelCount; ++i)
            QTest::newRow(models[i].name + 6) << i;
    }

    void writeToDevice_data() { models_data(); }
    void writeToDevice()
    {
        QFETCH(int, row);
        writeThenReadBack(models[row]);
    }

    void compareWithDevice_data() { models_data(); }
    void compareWithDevice()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(int, row);
        SimAnalog dev;
        writeThenCompareEqual(dev, models[row]);
        if (QTest::currentTestFailed())
            return;

        win->device()->tabs->setCurrentIndex(1);
        typeInto(inChannel<QDoubleSpinBox>(0, "t_max_spin"), "250");
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"ch1/t_max_h"});
        QCOMPARE(inChannel<QLabel>(0, "t_max_cmp")->text(), QString::fromUtf8("200 °C"));
        QCOMPARE(inChannel<QDoubleSpinBox>(0, "t_max_spin")->value(), 250.0);
    }

    void saveAndOpenFile_data() { models_data(); }
    void saveAndOpenFile()
    {
        QFETCH(int, row);
        const Model& m = models[row];
        SimAnalog dev;
        QByteArray text;
        saveThenOpen(dev, m, "model.cfg", text);
        QCOMPARE(text.contains("[Channel 2]"), m.channels == 2);
        QVERIFY(text.contains("\r\nResistance max = 235\r\n"));
    }

    // A device whose firmware has no splitting, holding channel 2's
    // splitting bit: the hidden row is off, no remark speaks of it, the
    // diagram does not split, and a write clears the bit and nothing else.
    // Then a comparison with the device marks only that row (hidden), and
    // Back leaves the page as it was, not modified.
    void hiddenSplittingWrittenOff()
    {
        const Model& m = models[2];
        Image271 held(defaultImage(m));
        QCOMPARE(held.bytes.size(), imageSize);
        held.set8(AddrBits + 1, held.u8(AddrBits + 1) | 0x80);
        held.seal();
        make();
        SimAnalog dev;
        plug(dev, m, held.bytes, {1, 4, 4});
        openConnected(m);
        expectCleanDone();
        for (int c = 0; c < 2; ++c) {
            win->device()->tabs->setCurrentIndex(1 + c);
            QCOMPARE(inChannel<QComboBox>(c, "splitting_combo")->currentIndex(), 0);
            QVERIFY(!inChannel<QComboBox>(c, "splitting_combo")->isVisible());
            QVERIFY(!inChannel<QLabel>(c, "remark")->isVisible());
        }

        Image271 expected = held;
        expected.set8(AddrBits + 1, held.u8(AddrBits + 1) & 0x7F);
        expected.seal();
        dev.clearReceived();
        expectWritten(dev, expected.bytes);
        compareLeavesThePage(dev, expected.bytes);
    }

    // Read, then Write with no edit: the device keeps every byte, whatever
    // it holds; a value the page cannot hold is marked, and Write refuses
    // with one box naming the row and sends nothing.
    void readThenWrite_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("held");
        QTest::newRow("ВРТ-271-201, settings no new page shows") << 2 << "settings";
        QTest::newRow("ВРТ-271-211, channel 2 splits") << 3 << "splitting";
        QTest::newRow("ВРТ-271-101, a sample frequency of no item") << 0 << "frequency";
    }
    void readThenWrite()
    {
        QFETCH(int, row);
        QFETCH(QString, held);
        const Model& m = models[row];
        Image271 image(defaultImage(m));
        QCOMPARE(image.bytes.size(), imageSize);
        if (held == "settings") {
            image.set16(AddrTempMax, 300);
            image.set16(AddrTempMin, -20);
            image.set8(AddrPollFreq + 1, 7);
            image.set8(AddrBits + 1, 0x11);
            image.set16(AddrFilterWindow, 12);
        } else if (held == "splitting") {
            image.set8(AddrBits + 1, image.u8(AddrBits + 1) | 0x80);
        } else {
            image.set8(AddrPollFreq, 0x7F);
        }
        image.seal();
        make();
        SimAnalog dev;
        connectAndRead(dev, m, image.bytes);
        if (held == "settings")
            writeThenReadAgain(dev, image.bytes);

        const bool refused = held == "frequency";
        QString box;
        writeHeld(dev, image.bytes, refused, box);
        if (!refused || QTest::currentTestFailed())
            return;
        const QString label = inChannel<QLabel>(0, "freq_label")->text();
        QVERIFY2(box.contains(label), qPrintable(box));
        // Once the user chooses a value, the write goes.
        win->device()->tabs->setCurrentIndex(1);
        auto* freq = inChannel<QComboBox>(0, "freq_combo");
        freq->setFocus();
        QTest::keyClick(freq, Qt::Key_Home);
        image.set8(AddrPollFreq, 0);
        image.seal();
        expectWritten(dev, image.bytes);
    }

    // The cable pulled during a write: no "Done", the box says the unit
    // went midway, the page keeps its edits.
    void lostDuringWrite()
    {
        const Model& m = models[3];
        SimAnalog dev;
        openDefault(dev, m);
        changeConfiguration(m);
        const QStringList edited = snapshot();

        pullCableAfter(dev, 5);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList{unitstop::writePart()});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(snapshot(), edited);
        QVERIFY(win->isConfigModified());
    }
};

QTEST_MAIN(TestVrt271E2e)
#include "test_vrt_271_e2e.moc"
