#include "kquorl.h"
#include "memproto.h"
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
#include <memory>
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

// The question before an upgrade over a page with changes the device does
// not hold.
const char* const OverEdits =
    "The page holds changes that are not saved. If the device does not take back its settings after the upgrade, "
    "the settings it holds now are put on the page in place of these changes. Upgrade the firmware?";
// The advice of a box whose device did not take back its id 9.
const char* const IdAdvice = "Without its device id it cannot be identified once it is unplugged: while it stays "
                             "connected, \"Write device\" writes the id 9 with the page's settings";

// A ZKV device on the real USB transport and protocol, a model with the
// upgrade's pauses recorded instead of slept, a progress bar, and unsaved
// changes counted as a window counts them: every change report, until the
// test says they are saved.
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
        QObject::connect(&dev, &KDevice::modified, [this] { unsaved = true; });
        dev.unsavedChanges = [this] { return unsaved; };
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
    bool unsaved = false;
};

} // namespace

class TestZkvFirmware : public QObject
{
    Q_OBJECT
private slots:
    void foreignFiles_data();
    void foreignFiles();
    void damagedFiles_data();
    void damagedFiles();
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
    void settingsGoBackAsTheDeviceHeldThem();
    void unreadableSettingsStopTheUpgrade_data();
    void unreadableSettingsStopTheUpgrade();
    void settingsThatDoNotGoBack_data();
    void settingsThatDoNotGoBack();
    void newFirmwareTakesTheSettings_data();
    void newFirmwareTakesTheSettings();
    void settingsThatCannotBeReadBack();
    void unitGoneMidway_data();
    void unitGoneMidway();
    void sendLoopStopsAtABlockItCannotStepOver_data();
    void sendLoopStopsAtABlockItCannotStepOver();
    void upgradeAsksBeforeItMayReplaceEdits_data();
    void upgradeAsksBeforeItMayReplaceEdits();
    void unitChangedWhileAsked_data();
    void unitChangedWhileAsked();
    void settingsOnAnUnchangedPageAreUnsaved();
    void writeGivesTheIdBack_data();
    void writeGivesTheIdBack();
    void progressStopsAtTheDecodedSize();
    void pageTakesNoInputDuringTheUpgrade();
    void noLinkNoFile();
};

void TestZkvFirmware::foreignFiles_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = firmware(SmallFile).text;
    QByteArray lower = good;
    lower.replace(132, 4, "e8f2");
    QTest::newRow("ZKV-325 tag on a ZKV-314") << Zkv314 << firmware(SmallFile, "3A8B").text;
    // Damage after the tag leaves it readable: another model's file still.
    QByteArray damagedAfter = firmware(SmallFile, "3A8B").text;
    damagedAfter.insert(200, "\r\n");
    QTest::newRow("ZKV-325 tag on a ZKV-314, a line break after it") << Zkv314 << damagedAfter;
    QTest::newRow("ZKV-460 tag on a ZKV-325") << "ZKV-325" << firmware(SmallFile, "29EE").text;
    QTest::newRow("tag in lower case") << Zkv314 << lower;
    QTest::newRow("model not in the table") << "ZKV-999" << good;
    QTest::newRow("model not in the table, empty file") << "ZKV-999" << QByteArray();
}

void TestZkvFirmware::foreignFiles()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, text);
    Rig rig(model);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(text), int(DevOperForeignFirmware));
    QCOMPARE(dialogs.messageTexts(), QStringList());
    // Not even read.
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.receivedCount(), 0);
    QVERIFY(rig.waits.isEmpty());
    QCOMPARE(modified.count(), 0);
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("55"));
}

void TestZkvFirmware::damagedFiles_data()
{
    // A file for the model (its tag in place) that is no whole text of
    // hexadecimal pairs, or no chain of whole blocks: the box says where.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray good = firmware(SmallFile).text;
    auto edited = [&](std::function<void(QByteArray&)> edit) {
        QByteArray t = good;
        edit(t);
        return t;
    };
    const QString notHex = "The firmware file is damaged: its character %1 is no hexadecimal digit.";
    const QString cut = "The firmware file is damaged: its block %1, from character %2, is cut off by the end of "
                        "the file.";
    QTest::newRow("empty") << QByteArray() << "The firmware file is empty.";
    QTest::newRow("shorter than the tag")
        << good.left(135)
        << "The firmware file is damaged: it ends at character 135, before its model tag (characters 133 to 136).";
    QTest::newRow("CR LF forming a pair") << edited([](QByteArray& t) { t.insert(200, "\r\n"); }) << notHex.arg(201);
    // Damage before the tag or inside it moves or spoils the tag: it is
    // named as damage, not taken for another model's tag.
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF") + good << notHex.arg(1);
    QTest::newRow("UTF-8 byte-order mark, another model's file")
        << QByteArray("\xEF\xBB\xBF") + firmware(SmallFile, "3A8B").text << notHex.arg(1);
    QByteArray lines;
    for (int at = 0; at < good.size(); at += 64)
        lines += good.mid(at, 64) + "\r\n";
    QTest::newRow("CR LF line breaks") << lines << notHex.arg(65);
    QTest::newRow("CR LF before the tag") << edited([](QByteArray& t) { t.insert(100, "\r\n"); }) << notHex.arg(101);
    QTest::newRow("CR LF inside the tag") << edited([](QByteArray& t) { t.insert(134, "\r\n"); }) << notHex.arg(135);
    QTest::newRow("blank inside the tag") << edited([](QByteArray& t) { t[133] = ' '; }) << notHex.arg(134);
    QTest::newRow("blank as the tag's last character")
        << edited([](QByteArray& t) { t[135] = ' '; }) << notHex.arg(136);
    QTest::newRow("blank in a pair") << edited([](QByteArray& t) { t[201] = ' '; }) << notHex.arg(202);
    QTest::newRow("blank before a digit") << edited([](QByteArray& t) { t[200] = ' '; }) << notHex.arg(201);
    QTest::newRow("sign") << edited([](QByteArray& t) { t[200] = '+'; }) << notHex.arg(201);
    QTest::newRow("no hex digit") << edited([](QByteArray& t) { t[300] = 'G'; }) << notHex.arg(301);
    QTest::newRow("odd length")
        << good + "0"
        << QString("The firmware file is damaged: its last byte has one hexadecimal digit of two (character %1).")
               .arg(good.size() + 1);
    QTest::newRow("line end after the text") << good + "\r\n" << notHex.arg(good.size() + 1);
    QTest::newRow("a lone length byte at the end") << good + "00" << cut.arg(5).arg(good.size() + 1);
    // The blocks of 130, 63 and 64 bytes before it: the last one (empty)
    // claims one byte.
    QTest::newRow("length past the end")
        << edited([](QByteArray& t) { t.replace(t.size() - 4, 4, "0001"); }) << cut.arg(4).arg(2 * 257 + 1);
    QTest::newRow("first length past the end") << edited([](QByteArray& t) { t.replace(0, 4, "FFFF"); })
                                               << cut.arg(1).arg(1);
}

void TestZkvFirmware::damagedFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    Rig rig;
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(), QStringList{message + " Nothing was sent to the device!"});
    QCOMPARE(dialogs.messages.at(0).title, QString("Firmware upgrade"));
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

    // The settings are read first, written back after the transfer, then
    // the id, and both read again.
    const QList<QByteArray> all = rig.sim.received();
    QCOMPARE(all.size(), 13 + 7 + 1 + 13 + 1 + 13 + 1);
    for (int i = 0; i < 13; ++i)
        QCOMPARE(all.at(i).left(3), QByteArray("\x01\x00", 2) + char(1 + i));
    QCOMPARE(all.at(20).at(0), char(0x04));
    for (int i = 0; i < 13; ++i)
        QCOMPARE(all.at(21 + i).left(3), QByteArray("\x02\x00", 2) + char(1 + i));
    QCOMPARE(all.at(34).left(5), QByteArray("\x02\x00\x68\x09\x00", 5));
    for (int i = 0; i < 13; ++i)
        QCOMPARE(all.at(35 + i).left(3), QByteArray("\x01\x00", 2) + char(1 + i));
    QCOMPARE(all.at(48).left(3), QByteArray("\x01\x00\x68", 3));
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
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(fw.text), int(DevOperCancelled));
    // Said as it is, not as a failed write.
    QCOMPARE(dialogs.messageTexts(),
             QStringList{"The device refused the firmware transfer: the firmware is not upgraded!"});
    QCOMPARE(dialogs.messages.at(0).title, QString("Firmware upgrade"));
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
    QTest::addColumn<QString>("message");
    const QString refused = "The device refused the firmware transfer: the firmware is not upgraded!";
    QTest::newRow("'3'") << QByteArray("3") << int(DevOperOk) << QString();
    QTest::newRow("'3' and more") << QByteArray("3xyz") << int(DevOperOk) << QString();
    // Any other answer is the device's no; no answer leaves it open.
    QTest::newRow("'2'") << QByteArray("2") << int(DevOperCancelled) << refused;
    QTest::newRow("an acknowledgement") << QByteArray("\x11") << int(DevOperCancelled) << refused;
    QTest::newRow("a zero byte") << QByteArray(1, '\0') << int(DevOperCancelled) << refused;
    QTest::newRow("an empty report") << QByteArray() << int(DevOperWriteFailed) << QString();
}

void TestZkvFirmware::finishReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(QString, message);
    Rig rig;
    rig.sim.setHandler([reply](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            return QList<QByteArray>{reply};
        return std::nullopt;
    });
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), result);
    QCOMPARE(dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(rig.reports(0x04).size(), 1);
    QCOMPARE(rig.reports(0x02).size(), 14);
}

void TestZkvFirmware::settingsGoBackAndTheIdIsWritten()
{
    Rig rig;
    // The new firmware leaves the settings erased; the gap no row covers
    // holds bytes of the device's own.
    rig.sim.setMemory(5, QByteArray::fromHex("a55a"));
    const QByteArray held = rig.sim.memory(1, 13);
    rig.onWait = [&](int ms) {
        if (ms == 5000) {
            QVERIFY(rig.sim.sync());
            rig.sim.setMemory(1, QByteArray(13, char(0xFF)));
            rig.sim.setMemory(0x68, QByteArray(1, char(0xFF)));
        }
    };
    // Edits not written to the device: the user agrees to the upgrade, the
    // device gets back what it held, and the page keeps them, as unsaved as
    // they were.
    rig.dev.level->setValue(3);
    rig.dev.serial()->mb_interval_spin->setValue(50);
    const QString edited = pageValues(rig.dev);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(dialogs.messageTexts(), QStringList{OverEdits});
    QCOMPARE(pageValues(rig.dev), edited);
    QCOMPARE(modified.count(), 0);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), held.toHex());
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
    // Changes count as ever.
    QTest::keyClick(rig.dev.level, Qt::Key_Down);
    QCOMPARE(modified.count(), 1);
}

void TestZkvFirmware::settingsGoBackAsTheDeviceHeldThem()
{
    // A mode the page has no item for, and settings the series keeps beside
    // the span (an erased byte among them): all go back byte for byte,
    // and the page, never read, keeps its defaults.
    Rig rig;
    rig.sim.setMemory(1, QByteArray::fromHex("07"));
    rig.sim.setMemory(0x70, QByteArray::fromHex("0509ff07"));
    rig.dev.beside = {{0x70, 4}};
    const QByteArray held = rig.sim.memory(1, 13);
    const QString page = pageValues(rig.dev);
    rig.onWait = [&](int ms) {
        if (ms == 5000) {
            QVERIFY(rig.sim.sync());
            rig.sim.setMemory(1, QByteArray(13, '\0'));
            rig.sim.setMemory(0x70, QByteArray(4, '\0'));
        }
    };
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(dialogs.messageTexts(), QStringList());
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), held.toHex());
    QCOMPARE(rig.sim.memory(0x70, 4).toHex(), QByteArray("0509ff07"));
    QCOMPARE(pageValues(rig.dev), page);
    // Read first, span then what lies beside it; written back in that
    // order, and read again.
    const QList<QByteArray> reads = rig.reports(0x01);
    QCOMPARE(reads.size(), 2 * (13 + 4) + 1);
    QCOMPARE(reads.at(13).left(3).toHex(), QByteArray("010070"));
    QCOMPARE(reads.at(13 + 4 + 13).left(3).toHex(), QByteArray("010070"));
    const QList<QByteArray> writes = rig.reports(0x02);
    QCOMPARE(writes.size(), 13 + 4 + 1);
    QCOMPARE(writes.at(13).left(4).toHex(), QByteArray("02007005"));
}

void TestZkvFirmware::unreadableSettingsStopTheUpgrade_data()
{
    QTest::addColumn<int>("silentFrom");
    QTest::addColumn<bool>("beside");
    QTest::newRow("the span, from its start") << 1 << false;
    QTest::newRow("the span, midway") << 7 << false;
    QTest::newRow("what lies beside the span") << 0x71 << true;
}

void TestZkvFirmware::unreadableSettingsStopTheUpgrade()
{
    // Settings that cannot be read cannot be given back: nothing is sent,
    // and the user is told so.
    QFETCH(int, silentFrom);
    QFETCH(bool, beside);
    Rig rig;
    if (beside)
        rig.dev.beside = {{0x70, 4}};
    rig.sim.setHandler([silentFrom](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x01 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) >= silentFrom)
            return QList<QByteArray>();
        return std::nullopt;
    });
    rig.dev.level->setValue(3);
    const QString page = pageValues(rig.dev);
    const QByteArray held = rig.sim.memory(0, 0x80);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList({OverEdits,
                          "The device's settings could not be read, so they could not be kept through the upgrade. "
                          "Nothing was sent to the device: the firmware is not upgraded!"}));
    QCOMPARE(dialogs.messages.at(1).title, QString("Firmware upgrade"));
    QVERIFY(rig.waits.isEmpty());
    for (char cmd : {0x02, 0x03, 0x04})
        QVERIFY(rig.reports(cmd).isEmpty());
    QCOMPARE(rig.sim.memory(0, 0x80).toHex(), held.toHex());
    QCOMPARE(pageValues(rig.dev), page);
    QCOMPARE(modified.count(), 0);
}

namespace {

// A ZKV link to a device that does not take writes at one address.
class RefusingQuorl : public KQuorl
{
public:
    using KQuorl::write_cfg_data;
    bool write_cfg_data(unsigned address, char byte) override
    {
        return address != refused && KQuorl::write_cfg_data(address, byte);
    }
    unsigned refused = 0;
};

} // namespace

void TestZkvFirmware::settingsThatDoNotGoBack_data()
{
    QTest::addColumn<unsigned>("refused");
    QTest::addColumn<QByteArray>("finish");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("onPage"); // the settings held before put on the page
    const QString notTaken = " The device did not take back the settings it had before the upgrade, although they "
                             "were written to it twice. Those settings are on the page now as unsaved changes, in "
                             "place of the changes it held: write them to the device or save them to a file!";
    const QString upgraded = "The firmware is upgraded." + notTaken;
    QTest::newRow("settings, firmware in") << 3u << QByteArray("3") << upgraded << true;
    QTest::newRow("settings, firmware refused")
        << 3u << QByteArray("2")
        << "The device refused the firmware transfer: the firmware is not upgraded." + notTaken << true;
    // The settings went back; the id did not, and the device reads what it
    // held before (0x55).
    QTest::newRow("the id") << 0x68u << QByteArray("3")
                            << QString("The firmware is upgraded. The device took back its settings but did not take "
                                       "back its device id 9: it reads 85, although it was written to it twice. ") +
                                   IdAdvice + "!"
                            << false;
}

void TestZkvFirmware::settingsThatDoNotGoBack()
{
    // The device does not take its settings or its id back, also the second
    // time: the upgrade is no success, one box says so, and what the device
    // held is on the page, unsaved, for the user to write or save (the
    // user's edits gone, as the question before said).
    QFETCH(unsigned, refused);
    QFETCH(QByteArray, finish);
    QFETCH(QString, message);
    QFETCH(bool, onPage);
    Rig rig;
    RefusingQuorl link;
    link.setWait([](int) {});
    link.refused = refused;
    link.set_backend(&rig.link.usb);
    link.backend_connected();
    QVERIFY(link.isAttached());
    rig.sim.setHandler([finish](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            return QList<QByteArray>{finish};
        return std::nullopt;
    });
    rig.dev.level->setValue(3);
    const QString edited = pageValues(rig.dev);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QByteArray text = firmware(SmallFile).text;
    QCOMPARE(rig.dev.update_fw(&link, &text), DevOperCancelled);
    QCOMPARE(dialogs.messageTexts(), QStringList({OverEdits, message}));
    QCOMPARE(dialogs.messages.at(1).title, QString("Firmware upgrade"));
    QCOMPARE(dialogs.messages.at(1).icon, QMessageBox::Critical);
    QCOMPARE(pageValues(rig.dev), onPage ? QString(DevicePage) : edited);
    QCOMPARE(modified.count() > 0, onPage);
    // Each write back stopped at the refused byte, the id went all the
    // same; twice.
    const QList<QByteArray> writes = rig.reports(0x02);
    if (refused == 3) {
        QCOMPARE(writes.size(), 2 * (2 + 1));
        QCOMPARE(writes.last().left(4).toHex(), QByteArray("02006809"));
    } else {
        QCOMPARE(writes.size(), 2 * 13);
    }
}

void TestZkvFirmware::newFirmwareTakesTheSettings_data()
{
    QTest::addColumn<int>("ignoredRounds");
    QTest::addColumn<bool>("comparing");
    QTest::addColumn<int>("result");
    QTest::newRow("at once") << 0 << false << int(DevOperOk);
    QTest::newRow("the second time") << 1 << false << int(DevOperOk);
    QTest::newRow("never") << -1 << false << int(DevOperCancelled);
    QTest::newRow("never, a comparison shown") << -1 << true << int(DevOperCancelled);
}

void TestZkvFirmware::newFirmwareTakesTheSettings()
{
    // New firmware that starts from erased settings and an erased id, and
    // takes the writes back at once, the second time or never: what the
    // device holds after the write-back is read again. Taken, the device
    // holds what it held, the page keeps its own (unsaved) edits; never
    // taken, the device's earlier settings replace them on the page (as
    // the user agreed), any comparison left first, and a write gives the
    // device its id back before its settings.
    QFETCH(int, ignoredRounds);
    QFETCH(bool, comparing);
    QFETCH(int, result);
    Rig rig;
    const QByteArray held = rig.sim.memory(1, 13);
    rig.sim.setNewFirmware({{1, 13}, {0x68, 1}}, ignoredRounds);
    rig.dev.level->setValue(3);
    if (comparing) {
        QCOMPARE(rig.dev.compare_to_device(&rig.link.quorl), DevOperOk);
        QVERIFY(rig.dev.comparisonShown());
    }
    const QString edited = pageValues(rig.dev);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), result);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.finishes(), 1);
    const int writeBacks = rig.reports(0x02).size() / 14;
    QCOMPARE(rig.reports(0x02).size() % 14, 0);
    if (result == DevOperOk) {
        QCOMPARE(dialogs.messageTexts(), QStringList{OverEdits});
        QCOMPARE(writeBacks, ignoredRounds + 1);
        QCOMPARE(rig.sim.memory(1, 13).toHex(), held.toHex());
        QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
        QCOMPARE(pageValues(rig.dev), edited);
        QCOMPARE(modified.count(), 0);
        return;
    }
    QCOMPARE(dialogs.messageTexts(),
             QStringList({OverEdits,
                          QString("The firmware is upgraded. The device did not take back the settings it had before "
                                  "the upgrade, nor its device id 9 (it reads 255), although they were written to it "
                                  "twice. Those settings are on the page now as unsaved changes, in place of the "
                                  "changes it held: write them to the device or save them to a file. ") +
                              IdAdvice + "!"}));
    QCOMPARE(writeBacks, 2);
    QCOMPARE(rig.sim.memory(1, 13), QByteArray(13, char(0xFF)));
    QVERIFY(!rig.dev.comparisonShown());
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    QVERIFY(modified.count() > 0);
    // Once the device takes writes, the page gives it back what it held,
    // its id first.
    rig.sim.setNewFirmware({}, 0);
    rig.sim.clearReceived();
    QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.memory(1, 13).toHex(), held.toHex());
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
    QCOMPARE(rig.sim.received().first().left(4).toHex(), QByteArray("02006809"));
    QCOMPARE(dialogs.messageTexts().size(), 2);
}

void TestZkvFirmware::settingsThatCannotBeReadBack()
{
    // The device stops answering reads after the transfer: whether it took
    // its settings and its id is not known, and the user is told so; the
    // settings it held are on the page, and a write gives the id back.
    Rig rig;
    // The handler runs in the device's thread, alone there.
    auto finished = std::make_shared<bool>(false);
    rig.sim.setHandler([finished](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == 0x04)
            *finished = true;
        if (*finished && r.at(0) == 0x01)
            return QList<QByteArray>();
        return std::nullopt;
    });
    rig.dev.level->setValue(3);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList({OverEdits,
                          QString("The firmware is upgraded. The device's settings and device id could not be read "
                                  "back, so it is not known whether it took back those it had before the upgrade. "
                                  "Those settings are on the page now as unsaved changes, in place of the changes it "
                                  "held: write them to the device or save them to a file. ") +
                              IdAdvice + "!"}));
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    QCOMPARE(rig.reports(0x02).size(), 2 * 14);
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    // Still unreadable: the write gives the id, finds it cannot read it
    // back, and writes nothing else.
    rig.sim.clearReceived();
    QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperCancelled);
    QCOMPARE(dialogs.messageTexts().last(),
             QString("The device id could not be read back after it was written, so it is not known whether the "
                     "device holds its device id 9 again. Nothing else was written!"));
    QCOMPARE(rig.reports(0x02).size(), 1);
}

void TestZkvFirmware::unitGoneMidway_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("instead");
    // No events are processed while the settings are read: a unit can only
    // go there, not come.
    QTest::newRow("settings read, unplugged") << "read" << "nothing";
    // Write-back: before its first write, during its writes (pulled out:
    // no exchange lets another unit in there), after its writes while the
    // settings are read back.
    for (const char* when : {"transfer", "write-back", "read-back"})
        for (const char* instead : {"nothing", "another ZKV-314", "a VRT-820", "itself anew"})
            QTest::addRow("%s, %s", when, instead) << when << instead;
    QTest::newRow("writing back, unplugged") << "writing back" << "nothing";
}

void TestZkvFirmware::unitGoneMidway()
{
    // The upgrade is bound to the unit it started on: once that one is gone
    // (or back as a new connection), nothing more goes to any unit, and the
    // upgrade fails saying what was done before it went.
    QFETCH(QString, when);
    QFETCH(QString, instead);
    const Firmware fw = firmware(SmallFile);
    Rig rig;
    SimZkv other;
    other.setDeviceId(instead == "a VRT-820" ? 60 : 10);
    other.setMemory(1, QByteArray::fromHex("11223344"));
    const QByteArray otherHeld = other.memory(0, 0x80);
    const QByteArray held = rig.sim.memory(0, 0x80);
    int blocksBefore = -1;
    auto swap = [&] {
        QVERIFY(rig.sim.sync());
        blocksBefore = rig.sim.blocks().size();
        rig.link.unplug(rig.sim);
        if (instead == "itself anew")
            QVERIFY(rig.link.plug(rig.sim));
        else if (instead != "nothing")
            QVERIFY(rig.link.plug(other));
        QVERIFY(rig.sim.sync() && other.sync());
        rig.sim.clearReceived();
        other.clearReceived();
    };
    if (when == "read")
        rig.sim.setFault(SimHidDevice::Fault::Unplug, 5);
    int afterBlock = 0;
    // The write-back's writes, counted by the link's pause after each.
    int writes = -1;
    rig.link.quorl.setWait([&](int) {
        if (writes >= 0 && ((when == "writing back" && ++writes == 5) || (when == "read-back" && ++writes == 14)))
            swap();
    });
    rig.onWait = [&](int ms) {
        if ((when == "transfer" && ms == 30 && ++afterBlock == 2) || (when == "write-back" && ms == 5000))
            swap();
        if (ms == 5000)
            writes = 0;
    };
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(fw.text), int(DevOperCancelled));
    const QString check = " Connect the device and check its firmware and settings!";
    const QString said =
        when == "write-back"
            ? "The firmware is upgraded. Then the device was disconnected or changed before its settings were written "
              "back: nothing more was sent to any device." + check
        : when == "writing back"
            ? "The firmware is upgraded. Then the device was disconnected or changed while its settings were written "
              "back: nothing more was sent to any device, and it may hold only part of them." + check
        : when == "read-back"
            ? "The firmware is upgraded. Its settings and device id were written back; then the device was "
              "disconnected or changed while they were read back, so whether it took them is not known." + check
            : QString("The device was disconnected or changed during the firmware upgrade. The upgrade failed: "
                      "nothing more was sent to any device, and no settings were written back. Connect the "
                      "device and check its firmware and settings!");
    QCOMPARE(dialogs.messageTexts(), QStringList{said});
    QCOMPARE(dialogs.messages.at(0).title, QString("Firmware upgrade"));
    QCOMPARE(modified.count(), 0);
    // After the swap every unit got reads at most (the probes of a new one).
    QVERIFY(rig.sim.sync() && other.sync());
    for (const SimZkv* unit : {&rig.sim, &other})
        for (const QByteArray& r : unit->received())
            QCOMPARE(int(r.at(0)), 0x01);
    QVERIFY(other.blocks().isEmpty());
    QCOMPARE(other.finishes(), 0);
    QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
    // Written back before it went: the settings as they were, and its id.
    QByteArray now = rig.sim.memory(0, 0x80);
    if (when == "read-back")
        QCOMPARE(now.at(0x68), char(9));
    now[0x68] = held.at(0x68);
    QCOMPARE(now.toHex(), held.toHex());
    if (when == "transfer")
        QCOMPARE(rig.sim.blocks().size(), blocksBefore);
    else if (when != "read")
        QCOMPARE(rig.sim.finishes(), 1);
}

void TestZkvFirmware::sendLoopStopsAtABlockItCannotStepOver_data()
{
    // An image that is no chain of whole blocks, given to the transfer
    // itself (the upgrade refuses such a file before): the blocks before
    // the first one that does not lie whole within the image go, and the
    // transfer fails there at once instead of sending nothing for ever.
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("whole"); // the blocks before it
    const QByteArray good = firmware(SmallFile).image;
    QByteArray first = good;
    first.replace(0, 2, "\xFF\xFF");
    QTest::newRow("first length past the end") << first << 0;
    QTest::newRow("third block cut") << good.left(130 + 63 + 10) << 2;
    QTest::newRow("a lone length byte at the end") << good + QByteArray(1, '\0') << 4;
    QTest::newRow("an empty block's length cut") << good.left(good.size() - 1) << 3;
}

void TestZkvFirmware::sendLoopStopsAtABlockItCannotStepOver()
{
    QFETCH(QByteArray, image);
    QFETCH(int, whole);
    Rig rig;
    QVERIFY(!rig.dev.writeFirmware(&rig.link.usb, image));
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.blocks(), zkvtest::firmwareBlocks(image).mid(0, whole));
    QCOMPARE(rig.sim.finishes(), 0);
    QCOMPARE(rig.waits.size(), whole);
}

void TestZkvFirmware::upgradeAsksBeforeItMayReplaceEdits_data()
{
    // What the window says of the page's changes: none to ask about, none
    // unsaved, unsaved and the user declines, unsaved and the user agrees.
    QTest::addColumn<QString>("page");
    QTest::newRow("no window to ask") << "unasked";
    QTest::newRow("nothing unsaved") << "saved";
    QTest::newRow("unsaved, declined") << "declined";
    QTest::newRow("unsaved, agreed") << "agreed";
}

void TestZkvFirmware::upgradeAsksBeforeItMayReplaceEdits()
{
    // Changes the window counts as unsaved are not replaced without
    // asking: declined, nothing goes to the device and the page stays;
    // agreed, the upgrade runs (and the settings taken back, the page keeps
    // its changes).
    QFETCH(QString, page);
    Rig rig;
    QTest::keyClick(rig.dev.level, Qt::Key_Up);
    QVERIFY(rig.unsaved);
    if (page == "unasked")
        rig.dev.unsavedChanges = nullptr;
    rig.unsaved = page == "declined" || page == "agreed";
    const QString shown = pageValues(rig.dev);
    const QByteArray held = rig.sim.memory(0, 0x80);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    if (page == "declined") {
        dialogs.answers = {QMessageBox::No};
        QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
        QCOMPARE(dialogs.messageTexts(), QStringList{OverEdits});
        QCOMPARE(dialogs.messages.at(0).title, QString("Firmware upgrade"));
        QCOMPARE(dialogs.messages.at(0).icon, QMessageBox::Warning);
        QCOMPARE(dialogs.messages.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(rig.sim.sync());
        QCOMPARE(rig.sim.receivedCount(), 0);
        QVERIFY(rig.waits.isEmpty());
        QCOMPARE(pageValues(rig.dev), shown);
        QCOMPARE(modified.count(), 0);
        return;
    }
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(dialogs.messageTexts(), page == "agreed" ? QStringList{OverEdits} : QStringList());
    QCOMPARE(pageValues(rig.dev), shown);
    QCOMPARE(modified.count(), 0);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.finishes(), 1);
    QCOMPARE(rig.sim.memory(1, 13).toHex(), held.mid(1, 13).toHex());
}

void TestZkvFirmware::unitChangedWhileAsked_data()
{
    // While the question about the page's changes is open: the unit
    // pulled out, another block in its place (another ZKV-314 model, a
    // block of the model's own id), a VRT-820, the same unit plugged in
    // anew (a new attach, which the upgrade does not take for its unit).
    QTest::addColumn<QString>("instead");
    QTest::addColumn<int>("otherId");
    QTest::newRow("unplugged") << "nothing" << 0;
    QTest::newRow("a ZKV-314 of another id") << "other" << 10;
    QTest::newRow("a ZKV-314 of the model's id") << "other" << 9;
    QTest::newRow("a VRT-820") << "other" << 60;
    QTest::newRow("itself anew") << "itself" << 0;
}

void TestZkvFirmware::unitChangedWhileAsked()
{
    // The upgrade is bound to its unit before it asks: after Yes it finds
    // another connection at the link and stops, saying so. Nothing goes to
    // any unit: no settings read, no block, no settings or id written back.
    QFETCH(QString, instead);
    QFETCH(int, otherId);
    Rig rig;
    rig.unsaved = true;
    SimZkv other;
    other.setDeviceId(quint8(otherId));
    other.setMemory(1, QByteArray::fromHex("11223344"));
    const QByteArray otherHeld = other.memory(0, 0x80);
    const QByteArray held = rig.sim.memory(0, 0x80);
    const QString shown = pageValues(rig.dev);
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    dialogs.onMessage = [&](const ScriptedDialogs::Message& m) {
        if (m.text != OverEdits)
            return;
        QVERIFY(rig.sim.sync());
        rig.link.unplug(rig.sim);
        if (instead == "itself")
            QVERIFY(rig.link.plug(rig.sim));
        else if (instead == "other")
            QVERIFY(rig.link.plug(other));
        QVERIFY(rig.sim.sync() && other.sync());
        rig.sim.clearReceived();
        other.clearReceived();
    };
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList({OverEdits, "The device was disconnected or changed while the question was open. Nothing "
                                     "was sent to any device: the firmware is not upgraded!"}));
    QCOMPARE(dialogs.messages.at(1).title, QString("Firmware upgrade"));
    QVERIFY(rig.waits.isEmpty());
    QVERIFY(rig.sim.sync() && other.sync());
    QCOMPARE(rig.sim.receivedCount(), 0);
    QCOMPARE(other.receivedCount(), 0);
    for (const SimZkv* unit : {&rig.sim, &other}) {
        QVERIFY(unit->blocks().isEmpty());
        QCOMPARE(unit->finishes(), 0);
    }
    QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
    QCOMPARE(rig.sim.memory(0, 0x80).toHex(), held.toHex());
    QCOMPARE(pageValues(rig.dev), shown);
    QCOMPARE(modified.count(), 0);
    // Nothing is owed to the unit at the link: a write is a write.
    if (instead != "nothing") {
        SimZkv& now = instead == "itself" ? rig.sim : other;
        QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
        QVERIFY(now.sync());
        for (const QByteArray& r : now.received())
            QVERIFY(r.at(0) == 0x02 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) != 0x68);
    }
}

void TestZkvFirmware::settingsOnAnUnchangedPageAreUnsaved()
{
    // The page read from the device, nothing changed: no question. The
    // device does not take its settings back: they go on the page, where
    // they change no value, and still count as unsaved (the only copy of
    // what the device held).
    Rig rig;
    QCOMPARE(rig.dev.read_cfg_from_device(&rig.link.quorl), DevOperOk);
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    rig.unsaved = false;
    rig.sim.setNewFirmware({{1, 13}}, -1, {{1, 13}});
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList{"The firmware is upgraded. The device did not take back the settings it had before the "
                         "upgrade, although they were written to it twice. Those settings are on the page now as "
                         "unsaved changes: write them to the device or save them to a file!"});
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    QVERIFY(modified.count() > 0);
    // And a second upgrade asks before it may replace them.
    dialogs.messages.clear();
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(), QStringList{OverEdits});
}

void TestZkvFirmware::writeGivesTheIdBack_data()
{
    // After an upgrade whose device took its settings back but not its id:
    // how many more rounds of writes the device ignores at the id, and
    // whether the page's unit is still the one upgraded.
    QTest::addColumn<int>("ignoredRounds");
    // "write", "replug" (then write), "upgrade" (then write), "files" (the
    // page written to, read from and compared with a raw image file, then
    // write)
    QTest::addColumn<QString>("then");
    QTest::newRow("taken by the write") << 2 << "write";
    QTest::newRow("taken by the write after a file's") << 2 << "files";
    QTest::newRow("not taken by the write") << -1 << "write";
    QTest::newRow("the unit plugged in anew") << 2 << "replug";
    QTest::newRow("given back by a second upgrade") << 2 << "upgrade";
}

void TestZkvFirmware::writeGivesTheIdBack()
{
    QFETCH(int, ignoredRounds);
    QFETCH(QString, then);
    Rig rig;
    QCOMPARE(rig.dev.read_cfg_from_device(&rig.link.quorl), DevOperOk);
    rig.unsaved = false;
    rig.sim.setNewFirmware({{0x68, 1}}, ignoredRounds, {{0x68, 1}});
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperCancelled));
    QCOMPARE(dialogs.messageTexts(),
             QStringList{QString("The firmware is upgraded. The device took back its settings but did not take back "
                                 "its device id 9: it reads 255, although it was written to it twice. ") +
                         IdAdvice + "!"});
    // The settings are where they were; the page keeps what it showed.
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("ff"));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(pageValues(rig.dev), QString(DevicePage));
    dialogs.messages.clear();

    if (then == "files") {
        // A file stands in for a device's memory, but it is not the unit:
        // the id stays owed to the unit, and the file gets the page alone.
        MemProto file;
        QCOMPARE(rig.dev.write_cfg_to_device(&file), DevOperOk);
        QCOMPARE(file.count(MemProto::WriteCfg), 1);
        QCOMPARE(file.memory.mid(1, 13).toHex(), deviceSettings().toHex());
        QCOMPARE(file.memory.mid(0x68, 1).toHex(), QByteArray("ff"));
        QCOMPARE(rig.dev.read_cfg_from_device(&file), DevOperOk);
        QCOMPARE(rig.dev.compare_to_device(&file), DevOperOk);
        rig.dev.leave(true);
        QCOMPARE(dialogs.messageTexts(), QStringList());
        QVERIFY(rig.sim.sync());
        QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("ff"));
    }
    if (then != "write" && then != "files") {
        // Another connection: not the unit upgraded, and nothing of the
        // upgrade goes to it. Or a second upgrade whose unit takes its id
        // back. A write is then a write.
        if (then == "replug") {
            rig.link.unplug(rig.sim);
            QVERIFY(rig.link.plugQuiet(rig.sim, Rig::readTimeout));
        } else {
            QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
            QCOMPARE(dialogs.messageTexts(), QStringList());
            QVERIFY(rig.sim.sync());
            QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
            rig.sim.clearReceived();
        }
        QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
        QVERIFY(rig.sim.sync());
        for (const QByteArray& r : rig.sim.received())
            QVERIFY(r.at(0) != 0x01 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) != 0x68);
        return;
    }
    QVERIFY(rig.sim.sync());
    rig.sim.clearReceived();
    const EDevOperResult written = rig.dev.write_cfg_to_device(&rig.link.quorl);
    QVERIFY(rig.sim.sync());
    const QList<QByteArray> sent = rig.sim.received();
    // The id first, read back, then the settings when it took it.
    QVERIFY(sent.size() >= 2);
    QCOMPARE(sent.at(0).left(4).toHex(), QByteArray("02006809"));
    QCOMPARE(sent.at(1).left(3).toHex(), QByteArray("010068"));
    if (ignoredRounds < 0) {
        QCOMPARE(written, DevOperCancelled);
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{"The device did not take back its device id 9: it reads 255. Nothing else was written!"});
        QCOMPARE(dialogs.messages.at(0).title, QString("Write device"));
        QCOMPARE(sent.size(), 2);
        return;
    }
    QCOMPARE(written, DevOperOk);
    QCOMPARE(dialogs.messageTexts(), QStringList());
    QCOMPARE(sent.size(), 2 + 13);
    QCOMPARE(rig.sim.memory(0x68, 1).toHex(), QByteArray("09"));
    QCOMPARE(rig.sim.memory(1, 13).toHex(), deviceSettings().toHex());
    // Given back: the next write is a write.
    rig.sim.clearReceived();
    QCOMPARE(rig.dev.write_cfg_to_device(&rig.link.quorl), DevOperOk);
    QVERIFY(rig.sim.sync());
    QCOMPARE(rig.sim.receivedCount(), 13);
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
    rig.dev.level->setValue(1);
    // A key the user pressed on the page while the upgrade runs: the
    // progress steps process events.
    QCoreApplication::postEvent(rig.dev.level, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    QCoreApplication::postEvent(rig.dev.level, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
    QSignalSpy modified(&rig.dev, &KDevice::modified);
    ScriptedDialogs dialogs;
    dialogs.answers = {QMessageBox::Yes};
    QCOMPARE(rig.upgrade(firmware(SmallFile).text), int(DevOperOk));
    QCOMPARE(dialogs.messageTexts(), QStringList{OverEdits});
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
