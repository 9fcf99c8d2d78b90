// The VRT-271 series end to end: the program's main window loads the real
// plug-in from its folder, a simulated barrier is plugged into the real USB
// transport, and every operation goes from its button through the model and
// the link to the device's memory and back; the page follows the firmware
// version the device reports.
#include "core.h"
#include "e2efolder.h"
#include "e2ewindow.h"
#include "kcorestates.h"
#include "kcrc.h"
#include "kdevice.h"
#include "kfileproto.h"
#include "kquorl.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kversion.h"
#include "kzemtak.h"
#include "scripteddialogs.h"
#include "simanalog.h"
#include "ui_core.h"
#include "vrt_x7x_e2epage.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTemporaryDir>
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

const char* const writeFailed = "Write device failed!";

int u8(const QByteArray& image, int address)
{
    return uchar(image.at(address - imageBase));
}

int i16(const QByteArray& image, int address)
{
    return int16_t(uint16_t(u8(image, address) | u8(image, address + 1) << 8));
}

void set8(QByteArray& image, int address, int value)
{
    image[address - imageBase] = char(value);
}

void set16(QByteArray& image, int address, int value)
{
    set8(image, address, value & 0xFF);
    set8(image, address + 1, (value >> 8) & 0xFF);
}

bool valid(const QByteArray& image)
{
    return image.size() == imageSize && crc16(image.constData(), imageSize, 0xFFFF, 0xA001) == 0;
}

void seal(QByteArray& image)
{
    const uint16_t crc = crc16(image.constData(), imageSize - 2, 0xFFFF, 0xA001);
    image[imageSize - 2] = char(crc & 0xFF);
    image[imageSize - 1] = char(crc >> 8);
}

QByteArray deviceImage(const SimAnalog& dev)
{
    return dev.memory(imageBase, imageSize);
}

} // namespace

class TestVrt271E2e : public QObject
{
    Q_OBJECT

    E2eFolder folder;
    std::unique_ptr<core> win;
    std::unique_ptr<ScriptedDialogs> dialogs;
    QMap<QString, QByteArray> defaults;

    Ui_core* ui() const { return win->form(); }
    QString stateName() const { return win->state()->metaObject()->className(); }
    QString path(const QString& name) const { return folder.filePath(name); }

    void make(bool asProgram = false) { win.reset(makeE2eWindow(asProgram)); }

    // The image the model writes with nothing changed on its page; every
    // model's at once, from one window.
    QByteArray defaultImage(const Model& m)
    {
        if (defaults.isEmpty()) {
            core fresh(QRect(10, 10, 1200, 700));
            fresh.loadDevicePlugins();
            const QString file = path("defaults.bin");
            for (KDevice* dev : fresh.deviceModels()) {
                QFile::remove(file);
                EDevOperResult result;
                {
                    KFileProto image(file);
                    result = dev->write_cfg_to_device(&image);
                }
                if (result == DevOperOk)
                    defaults[dev->dev_name()] = fileBytes(file).mid(imageBase, imageSize);
            }
        }
        return defaults.value(QString::fromUtf8(m.name));
    }

    void plug(SimAnalog& dev, const Model& m, const QByteArray& image, int minor = 4, int patch = 6)
    {
        dev.setDeviceId(quint8(m.id));
        dev.setIdString(QString::fromUtf8(m.name));
        dev.setMfgDigits(QByteArray("\0\0\0\0\5\6\7\0", 8));
        dev.setFwVersion(1, quint8(minor), quint8(patch));
        dev.setMemory(imageBase, image);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    void openConnected(const Model& m)
    {
        QCOMPARE(win->connectedTiles().size(), 1);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(win->device());
        QCOMPARE(win->device()->dev_name(), QString::fromUtf8(m.name));
        QCOMPARE(win->link(), static_cast<KProto*>(win->vrtProto()));
    }

    void connectAndRead(SimAnalog& dev, const Model& m, const QByteArray& image)
    {
        plug(dev, m, image);
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
    }

    QStringList messageTexts() const { return dialogs->messageTexts(); }

    QWidget* page() const { return win->device()->face; }

    QList<QWidget*> channelForms() const { return x7xe2e::channelForms(page()); }

    template <class W> W* inChannel(int channel, const char* name) const
    {
        return x7xe2e::inChannel<W>(page(), channel, name);
    }

    QString formOf(const QWidget* w) const { return x7xe2e::formOf(page(), w); }

    // Every editor of the page with what it shows, one line each, sorted.
    // Left out: the equivalent wire temperature (shown, never stored), the
    // threshold widgets, which this series neither shows nor stores, and
    // check boxes.
    QStringList snapshot() const
    {
        QStringList lines = x7xe2e::editors(page(), [](const QWidget* w) {
            return w->objectName() == "wire_temp_spin" || w->objectName().contains("threshold") ||
                   qobject_cast<const QCheckBox*>(w);
        });
        lines.sort();
        return lines;
    }

    QStringList shownMarks() const { return x7xe2e::shownMarks(page()); }

    // Types a new value into a spin box as a user does.
    void type(QAbstractSpinBox* spin, const QString& text)
    {
        QVERIFY(spin);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Enter);
    }

    // Changes on every channel page, as a user makes them.
    void changeConfiguration(const Model& m)
    {
        for (int c = 0; c < m.channels; ++c) {
            win->device()->tabs->setCurrentIndex(1 + c);
            type(inChannel<QDoubleSpinBox>(c, "t_max_spin"), QString::number(200 + c));
            type(inChannel<QDoubleSpinBox>(c, "t_min_spin"), QString::number(-20 - c));
            auto* out = inChannel<QComboBox>(c, "out_combo");
            auto* freq = inChannel<QComboBox>(c, "freq_combo");
            auto* window = inChannel<QSpinBox>(c, "avg_window_spin");
            QVERIFY(out && freq && window);
            out->setCurrentIndex(1); // 20..4 mA
            freq->setCurrentIndex(5);
            type(window, "9");
        }
        QVERIFY(win->isConfigModified());
    }

    void expectChangedImage(const Model& m, const QByteArray& img)
    {
        QVERIFY(valid(img));
        for (int c = 0; c < 2; ++c) {
            const bool has = c < m.channels;
            if (!has) {
                // A one-channel model leaves channel 2 erased.
                for (int a : {AddrSensorId + 2, AddrSensorId + 3, AddrTempMax + 2, AddrInputCode + 1,
                              AddrPollFreq + 1, AddrBits + 1, AddrFilterWindow + 2, AddrSegments + 1, 305, 1020})
                    QVERIFY2(u8(img, a) == 0xFF, qPrintable(QString("address %1").arg(a)));
                continue;
            }
            QCOMPARE(i16(img, AddrSensorId + 2 * c), 1);
            QCOMPARE(i16(img, AddrTempMax + 2 * c), 200 + c);
            QCOMPARE(i16(img, AddrTempMin + 2 * c), -20 - c);
            QCOMPARE(u8(img, AddrInputCode + c), 1);
            QCOMPARE(u8(img, AddrPollFreq + c), 5);
            QCOMPARE(u8(img, AddrBits + c), 0x10);
            QCOMPARE(i16(img, AddrFilterWindow + 2 * c), 9);
            QVERIFY(u8(img, AddrSegments + c) >= 1 && u8(img, AddrSegments + c) <= 27);
        }
    }

    // The device got the image in 64-byte blocks from 300 on, nothing else.
    static void expectBlocks(const SimAnalog& dev, quint8 command)
    {
        QList<QPair<int, int>> blocks;
        for (const QByteArray& r : dev.received()) {
            if (uchar(r.at(1)) != command)
                continue;
            QPair<int, int> block = command == 0xC9 ? QPair<int, int>(uchar(r.at(3)) << 8 | uchar(r.at(4)), uchar(r.at(2)))
                                                    : QPair<int, int>(uchar(r.at(2)) << 8 | uchar(r.at(3)), uchar(r.at(0)) - 5);
            if (block.first >= imageBase)
                blocks.append(block);
        }
        QList<QPair<int, int>> expected;
        for (int a = imageBase; a < imageBase + imageSize; a += 64)
            expected.append({a, qMin(64, imageBase + imageSize - a)});
        QCOMPARE(expected.size(), 12);
        QCOMPARE(blocks, expected);
    }

    QByteArray writeImageFile(const QString& name)
    {
        const QString file = path(name);
        QFile::remove(file);
        dialogs->files = {file};
        ui()->write_bin_file_btn->click();
        if (ui()->pbar->format() != "Done")
            return QByteArray();
        return fileBytes(file).mid(imageBase, imageSize);
    }

    static bool lightEdition() { return QByteArray(E2E_PLUGIN_FILE).endsWith("_r.so"); }

    void saveFile(const QString& name)
    {
        dialogs->files = {path(name)};
        dialogs->fileFilters = {"Configuration (*.cfg)"};
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
    }

private slots:
    void initTestCase()
    {
        initShellResources();
        QVERIFY(folder.addPlugin(E2E_PLUGIN_FILE));
        core::setProgramFolder(folder.path());
        serviceMode = true;
    }

    void init()
    {
        folder.readFromConnected();
        dialogs.reset(new ScriptedDialogs);
    }

    void cleanup()
    {
        win.reset();
        dialogs.reset();
        restoreCursors();
    }

    // ---- the main road

    void mainRoad()
    {
        const Model& m = models[2];
        QByteArray held = defaultImage(m);
        QCOMPARE(held.size(), imageSize);
        dialogs->messages.clear();
        // What the device holds: settings no new page shows.
        set16(held, AddrTempMax, 300);
        set16(held, AddrTempMin, -20);
        set8(held, AddrPollFreq + 1, 7);
        set8(held, AddrBits + 1, 0x11); // 20..4 mA, glitch detection
        set16(held, AddrFilterWindow, 12);
        seal(held);

        make(true);
        QCOMPARE(win->groupTiles().size(), 1);
        QCOMPARE(win->deviceModels().size(), modelCount);
        for (int i = 0; i < modelCount; ++i)
            QCOMPARE(win->deviceModels().at(i)->dev_name(), QString::fromUtf8(models[i].name));
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));

        // Plugged in: found, identified by its id, its tile marked.
        SimAnalog dev;
        plug(dev, m, held);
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
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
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

        QTRY_VERIFY_WITH_TIMEOUT(ui()->pbar->isHidden(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 30000);

        // Unplugged: the page stays, without its device.
        dev.unplug();
        win->usbTransport()->mon_disconnected();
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
        plug(dev, m, plain, 4, 4);
        openConnected(m);
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        win->device()->tabs->setCurrentIndex(1);
        QVERIFY(!inChannel<QComboBox>(0, "splitting_combo")->isVisible());
        QCOMPARE(inChannel<QComboBox>(0, "tc_comp_combo")->count(), 2);
        QCOMPARE(inChannel<QComboBox>(1, "tc_comp_combo")->count(), 2);

        dev.unplug();
        win->usbTransport()->mon_disconnected();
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
        const Model& m = models[row];
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), imageSize);
        make();
        SimAnalog dev;
        dev.setMemory(imageBase - 1, QByteArray(1, char(0xA5)));
        dev.setMemory(imageBase + imageSize, QByteArray(1, char(0x5A)));
        connectAndRead(dev, m, plain);
        changeConfiguration(m);

        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(dev.sync(30000));
        expectBlocks(dev, 0xC8);
        const QByteArray written = deviceImage(dev);
        expectChangedImage(m, written);
        QCOMPARE(dev.memory(imageBase - 1, 1), QByteArray(1, char(0xA5)));
        QCOMPARE(dev.memory(imageBase + imageSize, 1), QByteArray(1, char(0x5A)));
        QCOMPARE(writeImageFile("written.bin").toHex(), written.toHex());

        // Read back into a fresh page: it shows what was written.
        const QStringList shown = snapshot();
        win.reset();
        make();
        dialogs->messages.clear();
        connectAndRead(dev, m, written);
        QCOMPARE(snapshot(), shown);
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), written.toHex());
    }

    void compareWithDevice_data() { models_data(); }
    void compareWithDevice()
    {
        if (lightEdition())
            QSKIP("the full edition runs it");
        QFETCH(int, row);
        const Model& m = models[row];
        const QByteArray plain = defaultImage(m);
        make();
        SimAnalog dev;
        connectAndRead(dev, m, plain);
        changeConfiguration(m);
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));

        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();

        win->device()->tabs->setCurrentIndex(1);
        type(inChannel<QDoubleSpinBox>(0, "t_max_spin"), "250");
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
        const QByteArray plain = defaultImage(m);
        make();
        SimAnalog dev;
        connectAndRead(dev, m, plain);
        changeConfiguration(m);
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        const QByteArray onDevice = deviceImage(dev);
        const QStringList shown = snapshot();

        saveFile("model.cfg");
        const QByteArray text = fileBytes(path("model.cfg"));
        QVERIFY(text.startsWith("[Device]\r\n"));
        QVERIFY(text.contains("\r\nid = " + QByteArray::number(m.id) + "\r\n"));
        QCOMPARE(text.contains("[Channel 2]"), m.channels == 2);
        QVERIFY(text.contains("\r\nResistance max = 235\r\n"));

        // Opened from the device list of a new window, without a device.
        win.reset();
        make();
        dialogs->messages.clear();
        dialogs->files = {path("model.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->device());
        QCOMPARE(win->device()->dev_name(), QString::fromUtf8(m.name));
        QVERIFY(!win->isConfigModified());
        QCOMPARE(snapshot(), shown);

        saveFile("again.cfg");
        QCOMPARE(fileBytes(path("again.cfg")), text);
        QCOMPARE(writeImageFile("from-file.bin").toHex(), onDevice.toHex());
    }

    // The cable pulled during a write: no "Done", the page keeps its edits.
    // A device whose firmware has no splitting, holding channel 2's
    // splitting bit: the hidden row is off, no remark speaks of it, the
    // diagram does not split, and a write clears the bit and nothing else.
    // Then a comparison with the device marks only that row (hidden), and
    // Back leaves the page as it was, not modified.
    void hiddenSplittingWrittenOff()
    {
        const Model& m = models[2];
        QByteArray held = defaultImage(m);
        QCOMPARE(held.size(), imageSize);
        set8(held, AddrBits + 1, u8(held, AddrBits + 1) | 0x80);
        seal(held);
        make();
        SimAnalog dev;
        plug(dev, m, held, 4, 4);
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        for (int c = 0; c < 2; ++c) {
            win->device()->tabs->setCurrentIndex(1 + c);
            QCOMPARE(inChannel<QComboBox>(c, "splitting_combo")->currentIndex(), 0);
            QVERIFY(!inChannel<QComboBox>(c, "splitting_combo")->isVisible());
            QVERIFY(!inChannel<QLabel>(c, "remark")->isVisible());
        }

        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QByteArray expected = held;
        set8(expected, AddrBits + 1, u8(held, AddrBits + 1) & 0x7F);
        seal(expected);
        QCOMPARE(deviceImage(dev).toHex(), expected.toHex());

        const QStringList shown = snapshot();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(!win->isConfigModified());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), expected.toHex());
        QCOMPARE(messageTexts(), QStringList());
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
        QByteArray image = defaultImage(m);
        QCOMPARE(image.size(), imageSize);
        if (held == "settings") {
            set16(image, AddrTempMax, 300);
            set16(image, AddrTempMin, -20);
            set8(image, AddrPollFreq + 1, 7);
            set8(image, AddrBits + 1, 0x11);
            set16(image, AddrFilterWindow, 12);
        } else if (held == "splitting") {
            set8(image, AddrBits + 1, u8(image, AddrBits + 1) | 0x80);
        } else {
            set8(image, AddrPollFreq, 0x7F);
        }
        seal(image);
        make();
        SimAnalog dev;
        connectAndRead(dev, m, image);
        if (held == "settings") {
            // A device the program wrote these settings to: the write makes
            // the linearization tables of the limits, which the settings
            // alone leave at the defaults' tables.
            ui()->write_eeprom_btn->click();
            QVERIFY(dev.sync(30000));
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            image = deviceImage(dev);
            ui()->read_eeprom_btn->click();
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
        }

        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), image.toHex());
        if (held != "frequency") {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            expectBlocks(dev, 0xC8);
            return;
        }
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QCoreApplication::translate("KVRTx7xDevice", "Сonfiguration data error"));
        const QString label = inChannel<QLabel>(0, "freq_label")->text();
        QVERIFY2(dialogs->messages[0].text.contains(label), qPrintable(dialogs->messages[0].text));
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(dev.receivedCount(), 0);
        // Once the user chooses a value, the write goes.
        dialogs->messages.clear();
        win->device()->tabs->setCurrentIndex(1);
        auto* freq = inChannel<QComboBox>(0, "freq_combo");
        freq->setFocus();
        QTest::keyClick(freq, Qt::Key_Home);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        set8(image, AddrPollFreq, 0);
        seal(image);
        QCOMPARE(deviceImage(dev).toHex(), image.toHex());
    }

    void lostDuringWrite()
    {
        const Model& m = models[3];
        const QByteArray plain = defaultImage(m);
        make();
        SimAnalog dev;
        connectAndRead(dev, m, plain);
        changeConfiguration(m);
        const QStringList edited = snapshot();

        QPointer<KUsbHid> usb = win->usbTransport();
        auto served = std::make_shared<std::atomic<int>>(0);
        dev.setHandler([usb, served](const QByteArray&) -> std::optional<QList<QByteArray>> {
            if (++*served == 5 && usb)
                QMetaObject::invokeMethod(usb.data(), "mon_disconnected", Qt::QueuedConnection);
            return std::nullopt;
        });
        dev.setFault(SimHidDevice::Fault::Unplug, 5);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList{writeFailed});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(snapshot(), edited);
        QVERIFY(win->isConfigModified());
    }
};

QTEST_MAIN(TestVrt271E2e)
#include "test_vrt_271_e2e.moc"
