#include "scripteddialogs.h"
#include "simusblink.h"
#include "simzkv.h"
#include "zkvtestmodel.h"
#include "zkvtestpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <optional>

namespace {

const char* const Zkv314 = "ZKV-314-100-420-222-211";

// A firmware file: blocks of the given data lengths, the model tag at the
// decoded bytes 66 and 67 (inside the first block's data), as upper-case
// hexadecimal text.
struct Firmware
{
    QByteArray image;
    QByteArray text;
};

Firmware firmware(const QList<int>& lengths, const QByteArray& tag = "E8F2")
{
    Firmware fw;
    fw.image = zkvtest::firmwareImage(lengths, tag);
    fw.text = fw.image.toHex().toUpper();
    return fw;
}

// Four blocks: 130 bytes in three reports, 63 in one exactly, 64 in two,
// and an empty block.
const QList<int> SmallFile = {128, 61, 62, 0};

// What the device holds at 1..13 before the upgrade (see the device test).
QByteArray deviceSettings()
{
    return QByteArray::fromHex("02" "02" "7d00" "ffff" "11" "03" "01" "01" "6e1901");
}
const char* const DevicePage = "2 0 1 12.5 | 17 9600 1 1 100";

QByteArray report65(const QByteArray& head)
{
    return head + QByteArray(65 - head.size(), '\0');
}

// A ZKV device on the real USB transport and protocol, a model with the
// upgrade's pauses recorded instead of slept, and a progress bar.
struct Rig
{
    static constexpr int readTimeout = 40;
    static constexpr int window = 150;

    explicit Rig(const QString& name = Zkv314) : dev(name)
    {
        sim.setDeviceId(0x55);
        sim.setMemory(1, deviceSettings());
        link.plug(sim);
        // Short reads only after the attach, which a loaded machine could
        // otherwise fail.
        link.usb.setReadTimeout(readTimeout);
        sim.clearReceived();
        dev.setWait([this](int ms) {
            waits << ms;
            if (onWait)
                onWait(ms);
        });
        dev.setReplyWindow(window);
        dev.assign_pbar(&bar);
    }

    int upgrade(QByteArray text) { return dev.update_fw(&link.quorl, &text); }

    // The reports the device received with this command byte, once it has
    // served all that were written.
    QList<QByteArray> reports(char cmd) const
    {
        if (!sim.sync())
            qWarning("simulator still busy");
        QList<QByteArray> out;
        for (const QByteArray& r : sim.received())
            if (!r.isEmpty() && r.at(0) == cmd)
                out << r;
        return out;
    }

    SimZkv sim;
    SimUsbLink link;
    TestZkv dev;
    QProgressBar bar;
    QList<int> waits;
    std::function<void(int)> onWait;
};

} // namespace

class TestZkvFirmware : public QObject
{
    Q_OBJECT
private slots:
    void refusedFiles_data();
    void refusedFiles();
    void acceptedFiles_data();
    void acceptedFiles();
    void exactReportsOfASmallFile();
    void refusalsThenAcceptance();
    void fourthRefusalEndsTheTransfer();
    void silence_data();
    void silence();
    void finishReply_data();
    void finishReply();
    void settingsGoBackAndTheIdIsWritten();
    void unreadableDeviceGetsThePageBack();
    void settingsThatDoNotGoBack_data();
    void settingsThatDoNotGoBack();
    void settingsThePageCannotHoldDoNotGoBack();
    void progressStopsAtTheDecodedSize();
    void pageTakesNoInputDuringTheUpgrade();
    void noLinkNoFile();
};

void TestZkvFirmware::refusedFiles_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = firmware(SmallFile).text;
    auto edited = [&](std::function<void(QByteArray&)> edit) {
        QByteArray t = good;
        edit(t);
        return t;
    };
    QTest::newRow("ZKV-325 tag on a ZKV-314") << Zkv314 << firmware(SmallFile, "3A8B").text;
    QTest::newRow("ZKV-460 tag on a ZKV-325") << "ZKV-325" << firmware(SmallFile, "29EE").text;
    QTest::newRow("tag in lower case") << Zkv314 << edited([](QByteArray& t) { t.replace(132, 4, "e8f2"); });
    QTest::newRow("model not in the table") << "ZKV-999" << good;
    QTest::newRow("shorter than the tag") << Zkv314 << good.left(135);
    QTest::newRow("CR LF forming a pair") << Zkv314 << edited([](QByteArray& t) { t.insert(200, "\r\n"); });
    QTest::newRow("blank in a pair") << Zkv314 << edited([](QByteArray& t) { t[201] = ' '; });
    QTest::newRow("blank before a digit") << Zkv314 << edited([](QByteArray& t) { t[200] = ' '; });
    QTest::newRow("sign") << Zkv314 << edited([](QByteArray& t) { t[200] = '+'; });
    QTest::newRow("no hex digit") << Zkv314 << edited([](QByteArray& t) { t[300] = 'G'; });
    QTest::newRow("odd length") << Zkv314 << good + "0";
    QTest::newRow("line end after the text") << Zkv314 << good + "\r\n";
    QTest::newRow("a lone length byte at the end") << Zkv314 << good + "00";
    QTest::newRow("length past the end") << Zkv314 << edited([](QByteArray& t) {
        // the last block (empty) claims one byte
        t.replace(t.size() - 4, 4, "0001");
    });
    QTest::newRow("first length past the end") << Zkv314 << edited([](QByteArray& t) { t.replace(0, 4, "FFFF"); });
}

void TestZkvFirmware::refusedFiles()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, text);
    Rig rig(model);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    QCOMPARE(rig.upgrade(text), int(DevOperForeignFirmware));
    // Not even read.
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.receivedCount(), 0);
    QVERIFY(rig.waits.isEmpty());
    QCOMPARE(modified.count(), 0);
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("55"));
}

void TestZkvFirmware::acceptedFiles_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("image");
    const Firmware fw = firmware(SmallFile);
    QTest::newRow("ZKV-314") << Zkv314 << fw.text << fw.image;
    QByteArray lower = fw.text.toLower();
    lower.replace(132, 4, "E8F2");
    QTest::newRow("lower-case digits outside the tag") << Zkv314 << lower << fw.image;
    const Firmware zeros = firmware({128, 300});
    QByteArray zeroText = zeros.text;
    zeroText.replace(300, 40, QByteArray(40, '0'));
    QTest::newRow("pairs of zeros") << Zkv314 << zeroText << QByteArray::fromHex(zeroText);
    QTest::newRow("ZKV-325") << "ZKV-325" << firmware(SmallFile, "3A8B").text << firmware(SmallFile, "3A8B").image;
    QTest::newRow("ZKV-460") << "ZKV-460-110-000-100" << firmware(SmallFile, "29EE").text
                             << firmware(SmallFile, "29EE").image;
    // Length bytes of 0x80 and more are large blocks, never negative ones.
    QTest::newRow("long block") << Zkv314 << firmware({0x80FF}).text << firmware({0x80FF}).image;
}

void TestZkvFirmware::acceptedFiles()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, image);
    Rig rig(model);
    QCOMPARE(rig.upgrade(text), int(DevOperOk));
    QCOMPARE(rig.sim.blocks(), zkvtest::firmwareBlocks(image));
    QCOMPARE(rig.sim.finishes(), 1);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(0x68, 1), QByteArray(1, char(rig.dev.id)));
}

void TestZkvFirmware::exactReportsOfASmallFile()
{
    const Firmware fw = firmware(SmallFile);
    QCOMPARE(fw.image.size(), 259);
    Rig rig;
    QCOMPARE(rig.upgrade(fw.text), int(DevOperOk));
    QVERIFY(rig.sim.sync());

    // Each piece: 0x03, up to 63 bytes of its block, zeros; a block never
    // shares a report with the next.
    const QList<QByteArray> pieces = rig.reports(0x03);
    const int counts[] = {63, 63, 4, 63, 63, 1, 2};
    QCOMPARE(pieces.size(), 7);
    QByteArray joined;
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray& p = pieces.at(i);
        QCOMPARE(p.size(), 65);
        QCOMPARE(p.mid(1 + counts[i]), QByteArray(64 - counts[i], '\0'));
        joined += p.mid(1, counts[i]);
    }
    QCOMPARE(joined.toHex(), fw.image.toHex());
    QCOMPARE(rig.reports(0x04), QList<QByteArray>{report65("\x04")});

    // The settings are read first, written back last, then the id.
    const QList<QByteArray> all = rig.sim.received();
    QCOMPARE(all.size(), 13 + 7 + 1 + 13 + 1);
    for (int i = 0; i < 13; ++i)
        QCOMPARE(all.at(i).left(3), QByteArray("\x01\x00", 2) + char(1 + i));
    QCOMPARE(all.at(20).at(0), char(0x04));
    for (int i = 0; i < 13; ++i)
        QCOMPARE(all.at(21 + i).left(3), QByteArray("\x02\x00", 2) + char(1 + i));
    QCOMPARE(all.last().left(5), QByteArray("\x02\x00\x68\x09\x00", 5));
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());

    // 3 s before, 30 ms after each block, 500 ms before the finish reply,
    // 5 s before the write-back.
    QCOMPARE(rig.waits, (QList<int>{3000, 30, 30, 30, 30, 500, 5000}));
}

void TestZkvFirmware::refusalsThenAcceptance()
{
    const Firmware fw = firmware(SmallFile);
    Rig rig;
    rig.sim.refuseBlocks(3);
    int afterBlock = 0;
    rig.onWait = [&](int ms) {
        // The first block is taken at its fourth sending; the second is
        // refused three times too, which only works when the count starts
        // again after an acknowledgement.
        if (ms == 30 && ++afterBlock == 4) {
            QVERIFY(rig.sim.sync());
            rig.sim.refuseBlocks(3);
        }
    };
    QCOMPARE(rig.upgrade(fw.text), int(DevOperOk));
    QCOMPARE(rig.sim.blocks(), zkvtest::firmwareBlocks(fw.image));
    QCOMPARE(rig.reports(0x03).size(), 4 * 3 + 4 * 1 + 2 + 1);
    QCOMPARE(rig.sim.finishes(), 1);
}

void TestZkvFirmware::fourthRefusalEndsTheTransfer()
{
    const Firmware fw = firmware(SmallFile);
    Rig rig;
    rig.sim.refuseBlocks(4);
    QCOMPARE(rig.upgrade(fw.text), int(DevOperWriteFailed));
    QVERIFY(rig.sim.sync());
    QVERIFY(rig.sim.blocks().isEmpty());
    QCOMPARE(rig.reports(0x03).size(), 4 * 3);
    QVERIFY(rig.reports(0x04).isEmpty());
    QCOMPARE(rig.waits, (QList<int>{3000, 30, 30, 30, 30, 5000}));
    // The settings and the id still go back.
    QCOMPARE(rig.reports(0x02).size(), 14);
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
}

void TestZkvFirmware::silence_data()
{
    QTest::addColumn<bool>("finishSilent");
    QTest::addColumn<int>("result");
    // Unanswered blocks count as taken; the finish reply is the check.
    QTest::newRow("acknowledgements") << false << int(DevOperOk);
    QTest::newRow("acknowledgements and finish") << true << int(DevOperWriteFailed);
}

void TestZkvFirmware::silence()
{
    QFETCH(bool, finishSilent);
    QFETCH(int, result);
    const Firmware fw = firmware(SmallFile);
    Rig rig;
    rig.sim.setHandler([finishSilent](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x03 || (finishSilent && r.at(0) == 0x04))
            return QList<QByteArray>();
        return std::nullopt;
    });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(rig.upgrade(fw.text), result);
    // Every block waited the whole window, reading again after each read
    // that gave up, and was sent once.
    const int waited = 4 * Rig::window + (finishSilent ? Rig::window : 0);
    QVERIFY2(clock.elapsed() >= waited, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.reports(0x03).size(), 7);
    QCOMPARE(rig.reports(0x04).size(), 1);
    QCOMPARE(rig.reports(0x02).size(), 14);
}

void TestZkvFirmware::finishReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::newRow("'3'") << QByteArray("3") << int(DevOperOk);
    QTest::newRow("'3' and more") << QByteArray("3xyz") << int(DevOperOk);
    QTest::newRow("'2'") << QByteArray("2") << int(DevOperWriteFailed);
    QTest::newRow("an acknowledgement") << QByteArray("\x11") << int(DevOperWriteFailed);
    QTest::newRow("a zero byte") << QByteArray(1, '\0') << int(DevOperWriteFailed);
    QTest::newRow("an empty report") << QByteArray() << int(DevOperWriteFailed);
}

void TestZkvFirmware::finishReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    Rig rig;
    rig.sim.setHandler([reply](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            return QList<QByteArray>{reply};
        return std::nullopt;
    });
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), result);
    QCOMPARE(rig.reports(0x04).size(), 1);
    QCOMPARE(rig.reports(0x02).size(), 14);
}

void TestZkvFirmware::settingsGoBackAndTheIdIsWritten()
{
    Rig rig;
    // Edits not written to the device are replaced by its settings.
    rig.dev.level->setValue(3);
    rig.dev.serial()->mb_interval_spin->setValue(50);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    QCOMPARE(modified.count(), 0);
    QVERIFY(!rig.dev.inFwUpdate());
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
    // Changes count again afterwards.
    QTest::keyClick(rig.dev.level, Qt::Key_Up);
    QCOMPARE(modified.count(), 1);
}

void TestZkvFirmware::unreadableDeviceGetsThePageBack()
{
    Rig rig;
    rig.sim.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x01)
            return QList<QByteArray>();
        return std::nullopt;
    });
    rig.dev.level->setValue(3);
    const QString page = pageValues(rig.dev);
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(pageValues(rig.dev), page);
    QVERIFY(rig.sim.sync());
    // The page's values: defaults but the level, 4 bytes at 19200.
    QCOMPARE(rig.sim.memory(1, 13).toHex(), QByteArray("01" "07" "f401" "ffff" "01" "04" "00" "00" "820001"));
}

void TestZkvFirmware::settingsThatDoNotGoBack_data()
{
    QTest::addColumn<QString>("refusing");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QByteArray>("finish");
    QTest::addColumn<QString>("message");
    const QString upgraded = "The firmware is upgraded, but the settings read from the device before the upgrade "
                             "were not written back to it. %1 Correct them on the page and write them to the "
                             "device!";
    const QString failed = "The firmware upgrade failed, and the settings read from the device before the "
                           "upgrade were not written back to it. %1 Correct them on the page and write them to "
                           "the device!";
    QTest::newRow("refused by the page") << "Slave addresses 1 and 3 are equal." << false << QByteArray("3")
                                         << upgraded.arg("Slave addresses 1 and 3 are equal.");
    QTest::newRow("not taken by the device") << "" << true << QByteArray("3")
                                             << upgraded.arg("The device did not take them.");
    QTest::newRow("refused, firmware failed too") << "Slave address 2 is empty." << false << QByteArray("2")
                                                  << failed.arg("Slave address 2 is empty.");
}

void TestZkvFirmware::settingsThatDoNotGoBack()
{
    // The settings read before the upgrade cannot be written back: the
    // upgrade is no success. One box says why, the page keeps the device's
    // settings for the user to correct and write, and counts as modified.
    QFETCH(QString, refusing);
    QFETCH(bool, fails);
    QFETCH(QByteArray, finish);
    QFETCH(QString, message);
    Rig rig;
    rig.sim.setHandler([finish](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            return QList<QByteArray>{finish};
        return std::nullopt;
    });
    rig.dev.refusing = refusing;
    rig.dev.fails = fails;
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(), QStringList{message});
    QCOMPARE(dialogs.messages.at(0).title, QString("Firmware upgrade"));
    QCOMPARE(dialogs.messages.at(0).icon, QMessageBox::Critical);
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    QCOMPARE(modified.count(), 1);
    // The id still goes back; no setting does.
    const QList<QByteArray> writes = rig.reports(0x02);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).left(4).toHex(), QByteArray("02006809"));

    // Written by hand, the settings go back once the page lets them.
    rig.dev.refusing.clear();
    rig.dev.fails = false;
    QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
}

void TestZkvFirmware::settingsThePageCannotHoldDoNotGoBack()
{
    // The device holds a mode the page has no item for: the settings read
    // before the upgrade cannot go back as they were. The upgrade fails,
    // naming the row in its one box, and sends none of them.
    Rig rig;
    rig.sim.setMemory(1, QByteArray::fromHex("07"));
    rig.sim.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            return QList<QByteArray>{QByteArray("3")};
        return std::nullopt;
    });
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList{"The firmware is upgraded, but the settings read from the device before the upgrade were "
                         "not written back to it. The page does not hold what the device gave these settings: I/O › Mode. "
                         "Correct them on the page and write them to the device!"});
    const QList<QByteArray> writes = rig.reports(0x02);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).left(4).toHex(), QByteArray("02006809"));

    // Once the user chooses a mode, the settings go out.
    rig.dev.mode->setCurrentIndex(2);
    QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
}

void TestZkvFirmware::progressStopsAtTheDecodedSize()
{
    const Firmware fw = firmware(SmallFile);
    Rig rig;
    rig.sim.refuseBlocks(3); // the first block goes four times: 520 of 259 bytes
    QList<int> values;
    connect(&rig.bar, &QProgressBar::valueChanged, [&](int v) { values << v; });
    QCOMPARE(rig.upgrade(fw.text), int(DevOperOk));
    QCOMPARE(rig.bar.maximum(), fw.image.size());
    QCOMPARE(rig.bar.value(), fw.image.size());
    // A resent block counts again, up to the end of the bar and no further.
    QCOMPARE(values, (QList<int>{0, 130, 259}));
}

void TestZkvFirmware::pageTakesNoInputDuringTheUpgrade()
{
    Rig rig;
    rig.dev.face->show();
    // A key the user pressed on the page while the upgrade runs: the
    // progress steps process events.
    QCoreApplication::postEvent(rig.dev.level, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    QCoreApplication::postEvent(rig.dev.level, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCoreApplication::processEvents();
    QCOMPARE(rig.dev.level->value(), 1);
    QCOMPARE(modified.count(), 0);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    // Afterwards the page takes keys again.
    QCoreApplication::postEvent(rig.dev.level, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    QCoreApplication::processEvents();
    QCOMPARE(rig.dev.level->value(), 2);
}

void TestZkvFirmware::noLinkNoFile()
{
    Rig rig;
    QByteArray text = firmware(SmallFile).text;
    QCOMPARE(rig.dev.update_fw(&rig.link.quorl, nullptr), DevOperForeignFirmware);
    QCOMPARE(rig.dev.update_fw(nullptr, &text), DevOperWriteFailed);
    QVERIFY(rig.waits.isEmpty());
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.receivedCount(), 0);
    // A transport without a device: nothing to send to, and no spinning on
    // reads that fail at once (a window no busy machine comes near).
    rig.link.unplug(rig.sim);
    QVERIFY(!rig.link.usb.isOpen());
    const int window = 20000;
    rig.dev.setReplyWindow(window);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(rig.dev.writeFirmware(&rig.link.usb, firmware(SmallFile).image));
    QVERIFY(clock.elapsed() < window);
    QVERIFY(!rig.dev.writeFirmware(nullptr, firmware(SmallFile).image));
}

QTEST_MAIN(TestZkvFirmware)
#include "test_zkv_firmware.moc"
