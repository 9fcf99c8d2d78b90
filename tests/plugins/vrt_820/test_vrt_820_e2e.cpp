// The VRT-820 series end to end: the program's main window loads the real
// plug-in from its folder, a simulated transceiver is plugged into the real
// USB transport and answers the ZKV probe with id 60 and its name in
// Windows-1251, and every operation goes from its button through the model
// and the ZKV link (one byte a report) to the device's memory and back:
// found, recognised as its variant, read when opened, edited, written,
// compared, saved, opened, and its firmware upgraded. One program per
// edition of the plug-in; each runs in a folder of its own whose service.ini
// holds the test's firmware key.
#include "e2efirmware.h"
#include "e2esession.h"
#include "kquorl.h"
#include "kversion.h"
#include "kzemtak.h"
#include "simzkv.h"
#include "ui_core.h"
#include "unitstop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

namespace {

struct Model
{
    const char* name; // UTF-8, as the plug-in names it in Russian
    QByteArray defaults; // what a new page writes
};

constexpr int spanStart = 10;
constexpr int spanSize = 28;

QByteArray span(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray s(spanSize, char(0xFF));
    for (const auto& b : bytes)
        s[b.first - spanStart] = char(b.second);
    return s;
}

QByteArray bothOptics()
{
    return span({{10, 2}, {11, 1}, {14, 3}, {15, 3}, {16, 1}, {17, 2}, {18, 0}, {20, 0}, {21, 0}, {33, 0}, {34, 7},
                 {36, 1}, {37, 7}});
}

// The series in the order of its tiles.
const Model models[] = {
    {"ВРТ-820-003", bothOptics()},
    {"ВРТ-820-023", bothOptics()},
    {"ВРТ-820-103", bothOptics()},
    {"ВРТ-820-111", span({{10, 0}, {11, 3}, {14, 1}, {15, 4}, {16, 1}, {17, 1}, {18, 0}, {20, 0}, {21, 0}, {33, 0},
                          {34, 7}, {36, 1}, {37, 7}})},
    {"ВРТ-820-123", bothOptics()},
    {"ВРТ-820-222", span({{10, 3}, {11, 0}, {14, 4}, {15, 1}, {16, 2}, {17, 2}, {18, 0}, {20, 0}, {21, 0}, {33, 0},
                          {34, 7}, {36, 1}, {37, 7}})},
};
const int modelCount = int(sizeof models / sizeof models[0]);

// What the VRT-820-123 holds: the UART into the fibre, the fibre into port
// 1, 8 bit with recovery and majority, the safe state used, RS-485 at 9600
// baud, two stop bits, even parity.
QByteArray heldImage()
{
    return span({{10, 4}, {11, 1}, {14, 6}, {15, 6}, {16, 0}, {17, 0}, {18, 1}, {20, 0x81}, {21, 0x3C}, {33, 1},
                 {34, 3}, {36, 2}, {37, 9}});
}

const char* const readFailed = "Read device failed!";

// A page text, as the plug-in's catalogue gives it.
QString pageText(const char* text)
{
    return QCoreApplication::translate("KVRT820", text);
}

} // namespace

class TestVrt820E2e : public QObject, public E2eSession
{
    Q_OBJECT

    void plug(SimZkv& dev, const QString& name, const QByteArray& image)
    {
        setUp(dev, name, image);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
    }
    static void setUp(SimZkv& dev, const QString& name, const QByteArray& image)
    {
        dev.setDeviceId(60);
        dev.setIdString(name);
        dev.setMfgText("00012345");
        dev.setFwVersion(3, 2, 1);
        dev.setBlVersion(1, 0, 4);
        dev.setPiecesPerBlock(1);
        dev.setMemory(spanStart, image);
    }

    // The transceiver's page, spoken to over the ZKV link.
    void openConnected(const QString& name) { E2eSession::openConnected(name, win->zkvProto()); }

    void connectAndRead(SimZkv& dev, const QString& name, const QByteArray& image)
    {
        plug(dev, name, image);
        openConnected(name);
        expectCleanDone();
    }

    QComboBox* combo(const char* name) const { return onPage<QComboBox>(name); }

    // Every editor and what it shows, and which rows show.
    QStringList snapshot() const
    {
        QStringList lines;
        for (QWidget* w : page()->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_") || name.endsWith("_cmp"))
                continue;
            QString value;
            if (auto* c = qobject_cast<QComboBox*>(w))
                value = QString("%1 %2").arg(c->currentIndex()).arg(c->currentText());
            else if (isBits(w)) {
                for (QCheckBox* box : boxes(w))
                    value += box->isChecked() ? "1" : "0";
            } else if (qobject_cast<QLabel*>(w) && name.endsWith("_label"))
                value = "label";
            else
                continue;
            lines << name + " = " + value + (w->isHidden() ? " (hidden)" : "");
        }
        lines.sort();
        return lines;
    }

    // The plug-in's bit widgets are of its own copy of the class: known
    // by name, read through their check boxes.
    static bool isBits(const QWidget* w) { return w && QByteArray(w->metaObject()->className()) == "KBitWidget"; }
    static QList<QCheckBox*> boxes(const QWidget* bits)
    {
        return bits->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Chooses an entry as a user does: the combo takes the focus and the
    // user types the entry's first letters.
    static void choose(QComboBox* c, const QString& text)
    {
        c->setFocus();
        // The letters make one search however slowly they come: the first
        // starts it (the last search ended a pause ago), the others go on
        // with the search's interval out of reach.
        const int interval = QApplication::keyboardInputInterval();
        // Cyrillic letters too: keyClicks knows Latin-1 alone.
        for (int i = 0; i < text.size(); ++i) {
            QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, QString(text.at(i)), Qt::NoModifier);
            if (i == 0)
                QApplication::setKeyboardInputInterval(24 * 3600 * 1000);
        }
        QApplication::setKeyboardInputInterval(interval);
        // The search's own pause, so that the next one starts anew.
        QTest::qWait(interval + 50);
        QCOMPARE(c->currentText(), text);
    }

private slots:
    void initTestCase() { startSession(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // ---- the main road, firmware included

    void mainRoad()
    {
        const QString name = QString::fromUtf8(models[4].name);
        make(true);
        expectModels(models);

        // Plugged in: found, its name read in Windows-1251, its number.
        SimZkv dev;
        plug(dev, name, heldImage());
        KConnDevInfoTile* info = win->connectedTiles().first();
        QVERIFY(info->deviceTile && info->deviceTile->connected);
        QCOMPARE(info->deviceTile->devName, name);
        QCOMPARE(info->getMfgNumber(), QString("00012345"));
        QVERIFY(win->zkvProto()->isAttached());
        QVERIFY(!win->vrtProto()->isAttached());

        // Opened: the page reads the span by itself, one byte a report.
        dev.clearReceived();
        openConnected(name);
        expectCleanDone();
        QVERIFY(dev.sync());
        QList<int> readAddresses;
        for (const QByteArray& r : dev.received())
            if (r.at(0) == 0x01) {
                const int address = uchar(r.at(1)) << 8 | uchar(r.at(2));
                if (address >= spanStart && address < spanStart + spanSize)
                    readAddresses << address;
            }
        QList<int> all;
        for (int a = spanStart; a < spanStart + spanSize; ++a)
            all << a;
        QCOMPARE(readAddresses, all);
        QCOMPARE(ui()->device_version->text(), version(3, 2, 1).toQString());
        QCOMPARE(ui()->mfg_number->text(), QString("00012345"));

        // The page shows what the device holds, and the rules follow it.
        QCOMPARE(combo("optical_tx_comm_combo")->currentText(), pageText("UART"));
        QCOMPARE(combo("optical_rx_comm_combo")->currentText(), pageText("Port 1"));
        QCOMPARE(combo("optical_tx_coding_combo")->currentText(),
                 pageText("8 bit with delimiter with recovery with majority"));
        QCOMPARE(combo("optical_rx_coding_combo")->currentText(),
                 pageText("8 bit with delimiter with recovery with majority"));
        // Port 1 is held off where the commutations give outputs: shown as
        // held, marked, until a commutation is chosen.
        QCOMPARE(combo("port1_combo")->currentText(), pageText("Off"));
        QCOMPARE(combo("port2_combo")->currentText(), pageText("Off"));
        QCOMPARE(combo("baud_rate_combo")->currentText(), QString("9600"));
        QCOMPARE(combo("parity_combo")->currentIndex(), 2);
        QCOMPARE(combo("stop_bits_combo")->currentIndex(), 1);
        QCOMPARE(combo("uart_proto_combo")->currentIndex(), 1);
        QCOMPARE(combo("safe_used_combo")->currentIndex(), 1);
        QVERIFY(!combo("baud_rate_combo")->isHidden());
        QVERIFY(!onPage<QWidget>("safe1_bits")->isHidden());
        QVERIFY(onPage<QWidget>("safe2_bits")->isHidden());
        expectBarGone();

        // Edited as a user does: the transmitter now sends port 2, the
        // coding is 7 bit, one more channel of port 1 is safe.
        choose(combo("optical_tx_comm_combo"), pageText("Port 2"));
        QCOMPARE(combo("port2_combo")->currentText(), pageText("Inputs"));
        QVERIFY(combo("baud_rate_combo")->isHidden());
        choose(combo("optical_tx_coding_combo"), pageText("7 bit with delimiter"));
        QCOMPARE(combo("optical_rx_coding_combo")->currentText(), pageText("7 bit with delimiter"));
        QTest::mouseClick(boxes(onPage<QWidget>("safe1_bits")).at(1), Qt::LeftButton);
        QVERIFY(win->isConfigModified());

        // Written: the device holds the page, byte for byte, the rows the
        // page hides included.
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        expectCleanDone();
        QVERIFY(dev.sync());
        const QByteArray written = span({{10, 2}, {11, 1}, {14, 2}, {15, 2}, {16, 1}, {17, 2}, {18, 1}, {20, 0x83},
                                         {21, 0x3C}, {33, 1}, {34, 3}, {36, 2}, {37, 9}});
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '), written.toHex(' '));
        int writes = 0;
        for (const QByteArray& r : dev.received())
            writes += r.at(0) == 0x02 ? 1 : 0;
        QCOMPARE(writes, spanSize);

        // Compared: equal, then one difference; the diagram gives way to
        // the compare column while the comparison lasts.
        compareWithDevice();
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("cmp_dest")->text(), win->device()->title);
#ifdef E2E_DIAGRAMS
        QVERIFY(onPage<QWidget>("squirrel")->isHidden());
#endif
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(onPage<QLabel>("cmp_dest")->isHidden());
#ifdef E2E_DIAGRAMS
        QVERIFY(!onPage<QWidget>("squirrel")->isHidden());
#endif
        choose(combo("safe_used_combo"), combo("safe_used_combo")->itemText(0));
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"safe_used_h"});
        ui()->back_btn->click();
        QCOMPARE(shownMarks(), QStringList());

        // Saved and opened in a window without the device: the same page.
        const QStringList shown = snapshot();
        saveFile("road.cfg");
        const QByteArray text = fileBytes(path("road.cfg"));
        QVERIFY(text.startsWith("[Device]\r\nid = 60\r\nname = " + name.toUtf8() + "\r\n"));
        QVERIFY(text.contains("[Fiber TX]\r\nCommutation = 2\r\nLine coding = 2\r\n"));

        // The firmware: 60-byte pieces led by offset and length, erased ones
        // skipped, each acknowledged by the device.
        QByteArray body;
        for (int i = 0; i < 150; ++i)
            body += char(i * 7 + 3);
        body.replace(60, 60, QByteArray(60, char(0xFF)));
        const QString fw = path("vrt820.fw");
        {
            QFile f(fw);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(e2eEnciphered(QByteArray("\x10\x3c", 2) + body));
        }
        dialogs->files = {fw};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(dev.sync());
        const QList<QByteArray> blocks = dev.blocks();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].left(63), QByteArray("\x00\x00\x3c", 3) + body.left(60));
        QCOMPARE(blocks[1].left(33), QByteArray("\x00\x78\x1e", 3) + body.mid(120));
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '), written.toHex(' '));

        // Unplugged: the page stays, without its device.
        unplug(dev);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->connectedTiles().isEmpty());

        win.reset();
        make();
        dialogs->files = {path("road.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device()->dev_name(), name);
        QVERIFY(!win->isConfigModified());
        QCOMPARE(snapshot(), shown);
        saveFile("again.cfg");
        QCOMPARE(fileBytes(path("again.cfg")), text);

        // Compared with the file: equal, then a mark after a change.
        compareWithFile("road.cfg");
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("cmp_dest")->text(), QString("road.cfg"));
        ui()->back_btn->click();
        choose(combo("optical_rx_comm_combo"), pageText("UART"));
        dialogs->files = {path("road.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(shownMarks().contains("optical_rx_comm_h"));
        QCOMPARE(onPage<QLabel>("optical_rx_comm_cmp")->text(), pageText("Port 1"));
    }

    void foreignFirmware()
    {
        make();
        SimZkv dev;
        const QString name = QString::fromUtf8(models[0].name);
        connectAndRead(dev, name, models[0].defaults);
        const QStringList shown = snapshot();
        const QString fw = path("other.fw");
        {
            QFile f(fw);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(e2eEnciphered(QByteArray("\x10\x50", 2) + QByteArray(64, 'x')));
        }
        dialogs->files = {fw};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Firmware file corresponds to another type of device!"});
        QVERIFY(dev.sync());
        QVERIFY(dev.blocks().isEmpty());
        QCOMPARE(snapshot(), shown);
    }

    // ---- every model: recognised, read, written, compared

    void everyModel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("reported"); // the name the device gives
        for (int i = 0; i < modelCount; ++i)
            QTest::addRow("%s", QByteArray(models[i].name).right(3).constData()) << i << QString::fromUtf8(models[i].name);
        // A device that names itself in Latin letters finds its model all the same.
        QTest::newRow("103, named in Latin") << 2 << "VRT-820-103";
    }
    void everyModel()
    {
        QFETCH(int, row);
        QFETCH(QString, reported);
        const Model& m = models[row];
        const QString name = QString::fromUtf8(m.name);
        make();
        SimZkv dev;
        dev.setMemory(spanStart - 1, QByteArray(1, char(0xA5)));
        dev.setMemory(spanStart + spanSize, QByteArray(1, char(0x5A)));
        // Not what a new page holds: the read must bring it.
        QByteArray held = m.defaults;
        held[34 - spanStart] = 10; // 921600 baud
        held[36 - spanStart] = 2;
        plug(dev, reported, held);
        openConnected(name);
        expectCleanDone();
        QCOMPARE(combo("baud_rate_combo")->currentText(), QString("921600"));
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '), held.toHex(' '));
        QCOMPARE(dev.memory(spanStart - 1, 1), QByteArray(1, char(0xA5)));
        QCOMPARE(dev.memory(spanStart + spanSize, 1), QByteArray(1, char(0x5A)));
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        // The reset gives the new page's bytes.
        dialogs->answers = {QMessageBox::Yes};
        win->device()->set_fixed_config(0);
        ui()->write_eeprom_btn->click();
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '), m.defaults.toHex(' '));
    }

    // ---- what the device holds comes back as it was

    // Rows the page does not use, held in forms it cannot show (an off
    // receiver's coding, an erased UART and safe state): read when opened,
    // compared (nothing differs), left, and written with no edit, the device
    // keeps every byte.
    void untouchedDevice()
    {
        make();
        SimZkv dev;
        const QString name = QString::fromUtf8(models[0].name);
        const QByteArray image =
            span({{10, 2}, {11, 0}, {14, 5}, {15, 1}, {16, 0}, {17, 2}, {20, 0x81}, {21, 0x3C}});
        connectAndRead(dev, name, image);
        QCOMPARE(combo("optical_tx_coding_combo")->currentText(), pageText("7 bit with delimiter with majority"));
        compareWithDevice();
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QVERIFY(onPage<QLabel>("cmp_dest")->isHidden());
        QVERIFY(!win->isConfigModified());
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '), image.toHex(' '));
    }

    // An erased device: the compare column says what it holds and marks it;
    // Write is refused, naming the rows, and sends nothing until the user
    // has chosen.
    void erasedDevice()
    {
        make();
        SimZkv dev;
        const QString name = QString::fromUtf8(models[0].name);
        const QByteArray erased(spanSize, char(0xFF));
        connectAndRead(dev, name, erased);
        // The program's own catalogue for the comparison, as the program
        // installs it at start: the compare column speaks the page's language.
        QTranslator program;
        QVERIFY(program.load(QCoreApplication::applicationDirPath() + "/translations/ru/core_ru"));
        QCoreApplication::installTranslator(&program);
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCoreApplication::removeTranslator(&program);
        QCOMPARE(messageTexts(), QStringList());
        const QString unknown = program.translate("KCompare", "unknown (%1)").arg(255);
        QVERIFY(unknown != "unknown (255)"); // in the page's language
        QCOMPARE(onPage<QLabel>("optical_tx_comm_cmp")->text(), unknown);
        QCOMPARE(onPage<QLabel>("optical_rx_comm_cmp")->text(), unknown);
        QCOMPARE(onPage<QLabel>("port1_cmp")->text(), unknown);
        QCOMPARE(shownMarks(), (QStringList{"optical_rx_comm_h", "optical_tx_comm_h", "port1_h", "port2_h"}));
        ui()->back_btn->click();
        QVERIFY(!win->isConfigModified());

        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages.at(0).title, QCoreApplication::translate("KCfgDevice", "Data is incorrect"));
        QVERIFY(dialogs->messages.at(0).text.contains(pageText("Commutation")));
        dialogs->messages.clear();
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(dev.sync());
        for (const QByteArray& r : dev.received())
            QVERIFY(r.at(0) != 0x02);
        QCOMPARE(dev.memory(spanStart, spanSize), erased);

        // Chosen: the transmitter reads port 2 at a coding, the receiver is off.
        choose(combo("optical_tx_comm_combo"), pageText("Port 2"));
        QCOMPARE(combo("port2_combo")->currentText(), pageText("Inputs"));
        choose(combo("optical_tx_coding_combo"), pageText("No delimiter"));
        choose(combo("optical_rx_comm_combo"), pageText("Off"));
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        // What the page does not use stays as the device held it: the
        // receiver's coding, blank, is not given the transmitter's.
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(' '),
                 span({{10, 2}, {11, 0}, {14, 1}, {16, 0}, {17, 2}}).toHex(' '));
    }

    // ---- the unit an upgrade started on

    // The upgrade is bound to the unit it started on: a unit that takes the
    // link between two blocks (another in its place, or the same one
    // plugged in anew) gets no block, and the upgrade fails saying so; one
    // plugged in beside it changes nothing.
    void upgradeStaysWithItsUnit_data() { upgradeMeanwhileRows("ZKV-3xx"); }
    void upgradeStaysWithItsUnit()
    {
        QFETCH(QString, meanwhile);
        const QString name = QString::fromUtf8(models[4].name);
        make();
        watchUsb();
        SimZkv unit, other;
        setUp(unit, name, heldImage());
        listUsb({{"/dev/hidraw4", &unit, "first"}});
        pollUsb();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, 30000);
        openConnected(name);
        expectCleanDone();
        setUp(other, name, models[4].defaults);
        if (meanwhile == "ZKV-3xx")
            other.setDeviceId(9);
        const QByteArray otherHeld = other.memory(0, 0x80);
        // Five blocks, none of them erased.
        QByteArray body;
        for (int i = 0; i < 300; ++i)
            body += char(i * 7 + 3);
        QVERIFY(e2eFirmwareFile(path("vrt820.fw"), 60, body));
        dialogs->files = {path("vrt820.fw")};

        // After the second block.
        bool done = false;
        changeUsbOnProgress(unit, other, meanwhile, done, [&] { return unit.blocks().size() == 2; });
        ui()->upgrade_btn->click();
        QVERIFY(done);
        QVERIFY(unit.sync() && other.sync());
        // What a unit got after the change: reads (its identification).
        auto onlyReads = [](const SimZkv& dev) {
            for (const QByteArray& r : dev.received())
                if (r.at(0) != 0x01 && r.at(0) != 0x05)
                    return false;
            return true;
        };
        QVERIFY(onlyReads(other));
        QVERIFY(other.blocks().isEmpty());
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
        if (meanwhile == "beside") {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
            QVERIFY(!other.plugged());
            QCOMPARE(unit.blocks().size(), 5);
            return;
        }
        // A unit of a series not in the folder is told of as it comes.
        QStringList told;
        if (meanwhile == "ZKV-3xx")
            told << unknownUnitText("ZKV-314-100-420-222-211", 9);
        QCOMPARE(messageTexts(), told << e2eUpgradeUnitGoneText());
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(onlyReads(unit));
        QCOMPARE(unit.blocks().size(), 2);
    }

    // ---- failures

    void readFailures_data()
    {
        QTest::addColumn<bool>("compare");
        QTest::addColumn<int>("fault");
        using F = SimHidDevice::Fault;
        QTest::newRow("read, silent midway") << false << int(F::Silence);
        QTest::newRow("read, unplugged midway") << false << int(F::Unplug);
        QTest::newRow("compare, silent midway") << true << int(F::Silence);
    }
    void readFailures()
    {
        QFETCH(bool, compare);
        QFETCH(int, fault);
        make();
        SimZkv dev;
        const QString name = QString::fromUtf8(models[4].name);
        connectAndRead(dev, name, heldImage());
        choose(combo("optical_rx_comm_combo"), pageText("Off"));
        const QStringList edited = snapshot();
        dev.setFault(SimHidDevice::Fault(fault), 10);
        if (compare)
            ui()->compare_btn->click();
        (compare ? ui()->compare_to_device_btn : ui()->read_eeprom_btn)->click();
        // A unit pulled out says so.
        const bool gone = SimHidDevice::Fault(fault) == SimHidDevice::Fault::Unplug;
        QCOMPARE(messageTexts(), QStringList{gone ? unitstop::read() : readFailed});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(onPage<QLabel>("cmp_dest")->isHidden());
    }

    // A read whose unit goes or changes while what it read goes on the page
    // (as the page takes the defaults the load starts from, once it shows
    // what was read) fails saying so: the page keeps what it shows, counted
    // as unsaved, Back asks, and nothing is written to any unit.
    void readShownStaysWithItsUnit_data()
    {
        unitChangeRows({"the page takes the defaults", "the page shows what was read"});
    }
    void readShownStaysWithItsUnit()
    {
        QFETCH(QString, when);
        QFETCH(QString, meanwhile);
        const QString name = QString::fromUtf8(models[4].name);
        make();
        watchUsb();
        SimZkv unit, other;
        setUp(unit, name, models[4].defaults);
        listUsb({{"/dev/hidraw4", &unit, "first"}});
        pollUsb();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, 30000);
        openConnected(name);
        expectCleanDone();
        const QStringList before = snapshot();
        // What it holds by the time it is read.
        unit.setMemory(spanStart, heldImage());
        setUp(other, name, models[4].defaults);
        const QByteArray unitHeld = unit.memory(0, 0x80);
        const QByteArray otherHeld = other.memory(0, 0x80);

        readWhileUnitChanges(unit, other, meanwhile, [&] { return when == "the page takes the defaults" || snapshot() != before; });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(snapshot() != before);
        // Nothing was written to either unit.
        for (const SimZkv* dev : {&unit, &other})
            for (const QByteArray& r : dev->received())
                QVERIFY(r.at(0) != 0x02);
        QCOMPARE(unit.memory(0, 0x80).toHex(), unitHeld.toHex());
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());

        const QStringList page = snapshot();
        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration changes are not saved. Are you sure you want to proceed?"});
        QVERIFY(stateName() != "KCoreStateShowcase");
        QCOMPARE(snapshot(), page);
    }
};

QTEST_MAIN(TestVrt820E2e)
#include "test_vrt_820_e2e.moc"
