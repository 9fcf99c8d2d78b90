/*
 * Tests for the KQuorl protocol, driven through a SimUsbLink that carries a simulated device
 * (SimZkv, or SimAnalog where KQuorl must stay off) and records each wait the protocol asks for.
 * Most tests build an Attached fixture, call KQuorl, then check three things: the reports the
 * simulator received, the waits in link.waits, and the simulator's memory. Calls that write go
 * through sim.sync() before memory is checked. Failures come from SimHidDevice faults set at a
 * given request, or from read timeouts shortened so that a failure ends quickly.
 */
#include "simanalog.h"
#include "simusblink.h"
#include "simzkv.h"
#include "zkvnameid.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns hex text into bytes, so "021ff0a0" gives the four bytes 02 1F F0 A0.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Expected reports are compared at the full 65 bytes, so a four-byte head gets 61 zero bytes after
// it.
QByteArray report65(const QByteArray& head)
{
    return head + QByteArray(65 - head.size(), '\0');
}

using Fault = SimHidDevice::Fault;

// A ZKV device plugged into the link, attached, its log cleared.
struct Attached
{
    // The id is set before plugging, so the device reports it from the start. memoryRoundTrip
    // reads back the default 17, and deviceString picks each case by this id.
    explicit Attached(quint8 id = 17, int readTimeout = KUsbHid::defaultReadTimeout)
    {
        sim.setDeviceId(id);
        // Tests that provoke failures pass a shorter or longer timeout here instead of changing
        // the transport later.
        link.plugQuiet(sim, readTimeout);
    }
    SimZkv sim;
    SimUsbLink link;
    // Tests act on the KQuorl the link attached, not on one of their own.
    KQuorl& q() { return link.quorl; }
};

} // namespace

// Needed so Fault can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(SimHidDevice::Fault)

class TestQuorl : public QObject
{
    Q_OBJECT
private slots:
    void attachesToZkvDevice();
    void staysOffAnalogTransducer();
    void refusalsSendNothing();
    void byteReportsAndPauses();
    void memoryRoundTrip();
    void failedExchanges_data();
    void failedExchanges();
    void lateAnswerIsNeverTakenForTheNext();
    void firmwareBlocks();
    void zkvFirmwareFormatOnTheTransport();
    void versions();
    void deviceString_data();
    void deviceString();
    void manufacturingNumber();
    void numbersTheDeviceKeeps_data();
    void numbersTheDeviceKeeps();
    void modelTable();
};

// Plugging a ZKV simulator attaches KQuorl exactly once, and the signal carries the KQuorl itself.
// The analog protocol stays detached.
void TestQuorl::attachesToZkvDevice()
{
    SimZkv sim;
    SimUsbLink link;
    QSignalSpy attached(&link.quorl, &KProto::attached);
    QVERIFY(link.plug(sim));
    QCOMPARE(attached.count(), 1);
    QCOMPARE(attached.at(0).at(0).value<KProto*>(), &link.quorl);
    QCOMPARE(link.attached(), &link.quorl);
    QVERIFY(!link.zemtak.isAttached());

    QSignalSpy detached(&link.quorl, &KProto::detached);
    link.unplug(sim);
    QCOMPARE(detached.count(), 1);
    QVERIFY(!link.quorl.isAttached());
    // A second disconnect after the unplug emits no second detached().
    link.usb.mon_disconnected();
    QCOMPARE(detached.count(), 1);
}

// An analog transducer attaches the analog protocol, and KQuorl's attached() never fires.
void TestQuorl::staysOffAnalogTransducer()
{
    SimAnalog sim;
    SimUsbLink link;
    QSignalSpy attached(&link.quorl, &KProto::attached);
    link.plug(sim);
    QCOMPARE(attached.count(), 0);
    QVERIFY(link.zemtak.isAttached());

    // a device that answers no probe at all attaches nowhere
    SimZkv mute;
    mute.setFault(Fault::Silence);
    SimUsbLink other(30);
    other.plug(mute);
    QCOMPARE(other.attached(), nullptr);
}

void TestQuorl::refusalsSendNothing()
{
    SimAnalog analog;
    SimUsbLink link;
    link.plug(analog); // KQuorl stays unattached
    analog.clearReceived();
    KQuorl& q = link.quorl;
    QByteArray b(4, '\0');
    char c;
    version v;
    unsigned n;
    QString s;
    const QByteArray block(10, 'x');
    // Each call on an unattached KQuorl fails, and read_fw_kind gives 0.
    QVERIFY(!q.read_cfg_data(0, &b));
    QVERIFY(!q.read_cfg_data(0, &c));
    QVERIFY(!q.write_cfg_data(0, b));
    QVERIFY(!q.write_cfg_data(0, 'c'));
    QVERIFY(!q.read_fw_version(&v));
    QVERIFY(!q.read_bl_version(&v));
    QVERIFY(!q.read_mfg_number(&n));
    QVERIFY(!q.write_mfg_number(1));
    QVERIFY(!q.read_dev_string(s));
    QVERIFY(!q.write_firmware(&block));
    QCOMPARE(q.read_fw_kind(), uint8_t(0));
    // nothing to do is done, attached or not
    QVERIFY(q.write_cfg_data(0, QByteArray()));
    QByteArray none;
    QVERIFY(q.read_cfg_data(0, &none));
    // None of the refused or empty calls reached the device.
    QCOMPARE(analog.receivedCount(), 0);

    // Attached, null outputs and an empty firmware block are still refused before any report goes
    // out.
    Attached a;
    QVERIFY(!a.q().read_cfg_data(0, static_cast<char*>(nullptr)));
    QVERIFY(!a.q().read_cfg_data(0, static_cast<QByteArray*>(nullptr)));
    QVERIFY(!a.q().read_fw_version(nullptr));
    QVERIFY(!a.q().read_bl_version(nullptr));
    QVERIFY(!a.q().read_mfg_number(nullptr));
    QVERIFY(!a.q().write_firmware(nullptr));
    const QByteArray empty;
    QVERIFY(!a.q().write_firmware(&empty));
    QCOMPARE(a.sim.receivedCount(), 0);

    // A KQuorl with no backend stays unattached even after backend_connected().
    KQuorl lone;
    lone.backend_connected();
    QVERIFY(!lone.isAttached());
    QVERIFY(!lone.read_cfg_data(0, &c));
}

void TestQuorl::byteReportsAndPauses()
{
    Attached a;
    // The address is cut to 16 bits in the report: 0x11FF0 goes out as 1F F0. Each byte is one 02
    // report of address and value, and the simulator stores it at 0x1FF0.
    QVERIFY(a.q().write_cfg_data(0x1FF0 + 0x10000, QByteArray("\xA0\xA1\xA2", 3)));
    QVERIFY(a.sim.sync());
    QCOMPARE(a.sim.received(),
             QList<QByteArray>({report65(hex("021ff0a0")), report65(hex("021ff1a1")), report65(hex("021ff2a2"))}));
    // One 30 ms pause follows each written byte.
    QCOMPARE(a.link.waits, QList<int>({30, 30, 30}));
    QCOMPARE(a.sim.memory(0x1FF0, 3), hex("a0a1a2"));

    a.sim.clearReceived();
    a.link.waits.clear();
    char c = 0;
    // A byte read is a single 01 report with the address and no value.
    QVERIFY(a.q().read_cfg_data(0x1FF1, &c));
    QCOMPARE(c, char(0xA1));
    QCOMPARE(a.sim.received(), QList<QByteArray>{report65(hex("011ff1"))});
    QVERIFY(a.link.waits.isEmpty()); // a read is answered at once
}

void TestQuorl::memoryRoundTrip()
{
    Attached a;
    QByteArray span(200, '\0');
    for (int i = 0; i < span.size(); ++i)
        span[i] = char(255 - i);
    // 200 bytes are written and read back through the byte-per-report path, then compared against
    // the simulator's memory as well.
    QVERIFY(a.q().write_cfg_data(0x100, span));
    QByteArray back(200, '\0');
    QVERIFY(a.q().read_cfg_data(0x100, &back));
    QCOMPARE(back, span);
    QCOMPARE(a.sim.memory(0x100, 200), span);
    EVRTDevId id;
    QVERIFY(a.q().read_dev_id(&id));
    QCOMPARE(int(id), 17);
}

void TestQuorl::failedExchanges_data()
{
    QTest::addColumn<Fault>("fault");
    // Three ways an exchange fails: no answer, an empty report, and the node gone.
    QTest::newRow("silence") << Fault::Silence;
    QTest::newRow("empty report") << Fault::Short;
    QTest::newRow("unplugged") << Fault::Unplug;
}

void TestQuorl::failedExchanges()
{
    QFETCH(Fault, fault);
    // With a 200 ms timeout, the first four bytes are surely answered before the fault.
    Attached a(17, 200); // the reads before the fault must not time out
    a.sim.setMemory(0x10, "0123456789");
    a.sim.setFault(fault, 4); // the fifth byte fails
    QByteArray b(10, '-');
    QVERIFY(!a.q().read_cfg_data(0x10, &b));
    QCOMPARE(b, QByteArray("0123------")); // what was read stays
    // Five requests went out: four answered, plus the fifth whose answer failed. Nothing was sent
    // after the failure.
    QCOMPARE(a.sim.receivedCount(), 5);
    version v;
    // Under the same fault, the version, manufacturing number and device string reads that follow
    // fail too.
    QVERIFY(!a.q().read_fw_version(&v));
    QVERIFY(!a.q().read_bl_version(&v));
    unsigned n;
    QVERIFY(!a.q().read_mfg_number(&n));
    QString s;
    QVERIFY(!a.q().read_dev_string(s));
    if (fault == Fault::Unplug) {
        // writes fail only once the node is gone
        QVERIFY(!a.q().write_cfg_data(0, QByteArray("ab")));
        QVERIFY(!a.q().write_mfg_number(1));
    }
}

// A byte's answer carries nothing that names the byte: one that came after
// its read gave up would shift every byte read after it by one.
void TestQuorl::lateAnswerIsNeverTakenForTheNext()
{
    // A 60 ms read timeout lets the late first answer arrive well after its read gave up.
    Attached a(17, 60);
    a.sim.setMemory(0x10, hex("0a0b0c0d"));
    a.sim.setLateDelay(600); // far behind the read's 60 ms, however busy the machine
    // Only the first byte's answer comes late.
    a.sim.setFault(Fault::Late, 0, 1);
    const int sent = a.sim.answersSent();
    QByteArray b(4, '-');
    QVERIFY(!a.q().read_cfg_data(0x10, &b));
    // Waits until that late answer is in the node, so it is waiting there when the next read
    // starts.
    QVERIFY(a.sim.waitForAnswers(sent + 1));
    a.link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
    // All four bytes come back in order, so the stale answer was not taken for byte 0x10.
    QVERIFY(a.q().read_cfg_data(0x10, &b));
    QCOMPARE(b.toHex(), QByteArray("0a0b0c0d"));

    // A device that answers one request with two reports: the second is no
    // answer to the next request.
    a.sim.setFwVersion(3, 1, 4);
    // Only the request for the third version component gets the extra report "ee" after its answer
    // 04.
    a.sim.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(0) == QuorlVersion && r.at(2) == 2)
            return QList<QByteArray>{hex("04"), hex("ee")};
        return std::nullopt;
    });
    version v;
    QVERIFY(a.q().read_fw_version(&v));
    QCOMPARE(v.toQString(), QString("3.1.4"));
    QVERIFY(a.sim.sync()); // both reports are in the node
    // The leftover "ee" must not be read as the answer for byte 0x10.
    QVERIFY(a.q().read_cfg_data(0x10, &b));
    QCOMPARE(b.toHex(), QByteArray("0a0b0c0d"));
}

void TestQuorl::firmwareBlocks()
{
    Attached a(60);
    // With three pieces per block, 130 bytes go out as 64, 64 and 2 data bytes, each led by 03.
    // The last report is padded to 65 bytes.
    a.sim.setPiecesPerBlock(3);
    QByteArray block(130, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i);
    QVERIFY(a.q().write_firmware(&block));
    const QList<QByteArray> sent = a.sim.received();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0], QByteArray(1, '\x03') + block.mid(0, 64));
    QCOMPARE(sent[1], QByteArray(1, '\x03') + block.mid(64, 64));
    QCOMPARE(sent[2], report65(QByteArray(1, '\x03') + block.mid(128, 2)));
    // Each piece is followed by a 30 ms pause.
    QCOMPARE(a.link.waits, QList<int>({30, 30, 30}));
    QCOMPARE(a.sim.blocks().size(), 1);

    // the answer after the last piece decides
    a.sim.refuseBlocks(1);
    // A block the device refuses fails the write, even though every piece was sent.
    QVERIFY(!a.q().write_firmware(&block));
    // A corrupt or missing answer at the third exchange fails the write too. The short timeout
    // makes the silent case end quickly.
    a.sim.setFault(Fault::Corrupt, 2, 1);
    QVERIFY(!a.q().write_firmware(&block));
    a.sim.setFault(Fault::Silence, 2, 1);
    a.link.usb.setReadTimeout(30);
    QVERIFY(!a.q().write_firmware(&block));
    a.link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
    QVERIFY(a.q().write_firmware(&block));

    // pieces that end exactly on a report: the answer is read after the last
    a.sim.setPiecesPerBlock(2);
    a.sim.clearReceived();
    const int blocksBefore = a.sim.blocks().size();
    const QByteArray even = block.left(128);
    QVERIFY(a.q().write_firmware(&even));
    // 128 bytes fill exactly two reports, so no third, empty report is sent.
    QCOMPARE(a.sim.received().size(), 2);
    QCOMPARE(a.sim.received()[1], QByteArray(1, '\x03') + even.mid(64, 64));
    QCOMPARE(a.sim.blocks().size(), blocksBefore + 1);
    QCOMPARE(a.sim.blocks().last(), even);

    // a VRT-820 block fits one report
    a.sim.setPiecesPerBlock(1);
    // 3 + 60 bytes make 63. One report carries 03 plus those 63 bytes, and its zero padding gives
    // the stored 64-byte block its trailing 00.
    const QByteArray small = hex("003c3c") + QByteArray(60, '\x5A');
    QVERIFY(a.q().write_firmware(&small));
    QCOMPARE(a.sim.blocks().last(), small + QByteArray(1, '\0'));
}

void TestQuorl::zkvFirmwareFormatOnTheTransport()
{
    // what the ZKV plug-ins send straight through the transport: blocks led
    // by their length, 63 bytes per report, one acknowledgement per block
    Attached a(9);
    // A 0x0080 length, then 0x80 bytes: 130 bytes in all, sent as 63, 63 and 4 per report.
    QByteArray block = hex("0080");
    for (int i = 0; i < 0x80; ++i)
        block += char(i + 1);
    auto sendBlock = [&] {
        for (int at = 0; at < block.size(); at += 63)
            QVERIFY(a.link.usb.write(QByteArray(1, '\x03') + block.mid(at, 63), 65));
    };
    QByteArray answer;
    sendBlock();
    QVERIFY(a.link.usb.read(&answer, 65));
    // An accepted block is acknowledged with 0x11 and stored.
    QCOMPARE(uchar(answer.at(0)), uchar(0x11));
    QCOMPARE(a.sim.blocks(), QList<QByteArray>{block});
    QCOMPARE(a.sim.receivedCount(), 3); // 63, 63 and 4 bytes

    a.sim.refuseBlocks(1);
    sendBlock();
    QVERIFY(a.link.usb.read(&answer, 65));
    // A refused block is answered with 0x00 and is not stored.
    QCOMPARE(uchar(answer.at(0)), uchar(0x00));
    QCOMPARE(a.sim.blocks().size(), 1);

    // The 04 request is answered with '3' and counted by the simulator as one finish.
    QVERIFY(a.link.usb.write(hex("04"), 65));
    QVERIFY(a.link.usb.read(&answer, 65));
    QCOMPARE(answer.at(0), '3');
    QCOMPARE(a.sim.finishes(), 1);
}

void TestQuorl::versions()
{
    Attached a;
    a.sim.setFwVersion(3, 1, 4);
    a.sim.setBlVersion(2, 7, 1);
    version fw, bl;
    QVERIFY(a.q().read_fw_version(&fw));
    QCOMPARE(fw.toQString(), QString("3.1.4"));
    // Firmware version components are asked with 05 00 and the index 0, 1, 2, each followed by a
    // 200 ms pause.
    QCOMPARE(a.sim.received(), QList<QByteArray>({report65(hex("050000")), report65(hex("050001")),
                                                  report65(hex("050002"))}));
    QCOMPARE(a.link.waits, QList<int>({200, 200, 200}));
    QVERIFY(a.q().read_bl_version(&bl));
    QCOMPARE(bl.toQString(), QString("2.7.1"));
    // The bootloader version is read as three plain byte reads at 0xEA60 to 0xEA62.
    QCOMPARE(a.sim.received().mid(3), QList<QByteArray>({report65(hex("01ea60")), report65(hex("01ea61")),
                                                         report65(hex("01ea62"))}));

    // the components set before a failure keep their new values
    a.sim.setFault(Fault::Silence, 1);
    a.link.usb.setReadTimeout(200);
    version part(9, 9, 9);
    QVERIFY(!a.q().read_fw_version(&part));
    QCOMPARE(part.toQString(), QString("3.9.9"));
}

void TestQuorl::deviceString_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    // Ids 0, 8, 15, 30 and 33 give "deprecated". Ids 9, 17 and 37 give their model names. Only id
    // 60 gives the string the device holds. Ids 18, 61, 0x88 and 0xFF fail.
    QTest::newRow("0") << 0 << true << "deprecated";
    QTest::newRow("8") << 8 << true << "deprecated";
    QTest::newRow("15") << 15 << true << "deprecated";
    QTest::newRow("30") << 30 << true << "deprecated";
    QTest::newRow("33") << 33 << true << "deprecated";
    QTest::newRow("9") << 9 << true << "ZKV-314-100-420-222-211";
    QTest::newRow("17") << 17 << true << "ZKV-325";
    QTest::newRow("37") << 37 << true << "ZKV-460-110-000-100";
    QTest::newRow("60: VRT-820") << 60 << true << QString::fromUtf8("ВРТ-820-1П");
    QTest::newRow("18") << 18 << false << "";
    QTest::newRow("61") << 61 << false << "";
    QTest::newRow("0x88 (negative)") << 0x88 << false << "";
    QTest::newRow("0xFF") << 0xFF << false << "";
}

void TestQuorl::deviceString()
{
    QFETCH(int, id);
    QFETCH(bool, ok);
    Attached a{quint8(id)};
    // Every row sets the same device string, but only the id 60 row expects it back.
    a.sim.setIdString(QString::fromUtf8("ВРТ-820-1П"));
    QString s = "untouched";
    QCOMPARE(a.q().read_dev_string(s), ok);
    if (ok)
        QTEST(s, "text");
}

void TestQuorl::manufacturingNumber()
{
    Attached zkv(10);
    zkv.sim.setMfgText("123456");
    unsigned n = 0;
    QVERIFY(zkv.q().read_mfg_number(&n));
    // Six kept digits "123456" read as 12003456: two digits, then 00, then four.
    QCOMPARE(n, 12003456u);
    // The six digits kept are the eight but the third and fourth, which read
    // as 0: a number with other digits there is not written at all.
    QVERIFY(zkv.q().write_mfg_number(98005432));
    QVERIFY(zkv.sim.sync());
    // 98005432 is stored at 0x5A as its six kept digits "985432".
    QCOMPARE(zkv.sim.memory(0x5A, 6), QByteArray("985432"));
    QVERIFY(zkv.q().read_mfg_number(&n));
    QCOMPARE(n, 98005432u);
    zkv.sim.clearReceived();
    // 98765432 has 7 and 6 in the third and fourth places, so the write is refused after the id
    // read and the field keeps "985432".
    QVERIFY(!zkv.q().write_mfg_number(98765432));
    QVERIFY(zkv.sim.sync());
    for (const QByteArray& r : zkv.sim.received())
        QCOMPARE(int(r.at(0)), int(QuorlReadByte)); // the id asked, nothing written
    QCOMPARE(zkv.sim.memory(0x5A, 6), QByteArray("985432"));
    // an erased field is not set; any other field that holds no number (a
    // byte erased, a letter) is read, as no number, never as 0
    zkv.sim.setMfgText("\xFF\xFF\xFF\xFF\xFF\xFF");
    n = 5;
    QVERIFY(zkv.q().read_mfg_number(&n));
    QCOMPARE(n, KProto::mfgNumberErased);
    for (const QByteArray& field : {QByteArray("12\xFF" "456"), QByteArray("12AB56"), QByteArray("00000 "),
                                    QByteArray("\0\0\0\0\0\0", 6)}) {
        zkv.sim.setMfgText(field);
        n = 5;
        QVERIFY(zkv.q().read_mfg_number(&n));
        QCOMPARE(n, KProto::mfgNumberNotNumber);
    }
    // Digit zeros read as the number 0, unlike the non-digit fields above.
    zkv.sim.setMfgText("000000");
    QVERIFY(zkv.q().read_mfg_number(&n));
    QCOMPARE(n, 0u);
    // nine digits would overrun the field: refused, nothing sent
    zkv.sim.clearReceived();
    // Nine digits are refused before any report is sent.
    QVERIFY(!zkv.q().write_mfg_number(100000000));
    QCOMPARE(zkv.sim.receivedCount(), 0);

    // Id 60 keeps all eight digits at 0x58. The six-digit view at 0x5A sees the last six of them.
    Attached vrt820(60);
    vrt820.sim.setMfgText("00001234");
    QVERIFY(vrt820.q().read_mfg_number(&n));
    QCOMPARE(n, 1234u);
    vrt820.sim.setMfgText("0000AB34");
    QVERIFY(vrt820.q().read_mfg_number(&n));
    QCOMPARE(n, KProto::mfgNumberNotNumber);
    QVERIFY(vrt820.q().write_mfg_number(4711));
    QVERIFY(vrt820.sim.sync());
    QCOMPARE(vrt820.sim.memory(0x58, 8), QByteArray("00004711"));
    QCOMPARE(vrt820.sim.memory(0x5A, 6), QByteArray("004711")); // the same field, seen from 0x5A
}

// What the user is told before a number is written, by the device at hand.
void TestQuorl::numbersTheDeviceKeeps_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<unsigned>("number");
    QTest::addColumn<QString>("refusal");
    const QString six = "This device keeps only serial numbers whose third and fourth digits are 0, such as %1: "
                        "it cannot store %2.";
    QTest::newRow("ZKV, 3rd and 4th 0") << 17 << 12005678u << "";
    QTest::newRow("ZKV, fewer digits") << 10 << 5678u << "";
    QTest::newRow("ZKV, 3rd and 4th taken") << 17 << 12345678u << six.arg("12005678", "12345678");
    // 123456 becomes 00123456 when padded to eight digits. Its third and fourth digits are 1 and
    // 2, so the refusal offers 00003456 instead.
    QTest::newRow("ZKV, six digits typed") << 36 << 123456u << six.arg("00003456", "00123456");
    QTest::newRow("ZKV, nine digits") << 17 << 123456789u << "A serial number has at most eight digits.";
    QTest::newRow("VRT-820, eight digits") << 60 << 12345678u << "";
    QTest::newRow("VRT-820, nine digits") << 60 << 100000000u << "A serial number has at most eight digits.";
}

void TestQuorl::numbersTheDeviceKeeps()
{
    QFETCH(int, id);
    QFETCH(unsigned, number);
    QFETCH(QString, refusal);
    Attached a{quint8(id)};
    // The field starts at 42 in the width the device keeps: eight digits for id 60, six for the
    // others.
    a.sim.setMfgText(id == 60 ? "00000042" : "000042");
    QCOMPARE(a.q().mfg_number_refusal(number), refusal);
    QCOMPARE(KQuorl::keepsMfgNumber(EVRTDevId(id), number), refusal.isEmpty());
    // What is written is what reads back; nothing else is written.
    QCOMPARE(a.q().write_mfg_number(number), refusal.isEmpty());
    QVERIFY(a.sim.sync());
    unsigned n = 0;
    QVERIFY(a.q().read_mfg_number(&n));
    // A refused write leaves the starting 42 in place.
    QCOMPARE(n, refusal.isEmpty() ? number : 42u);
}

void TestQuorl::modelTable()
{
    QCOMPARE(int(getZKVIdByName("ZKV-460-110-000-110")), 36);
    QCOMPARE(int(getZKVIdByName("ZKV-325")), 17);
    // Names must match exactly: a trailing space or an empty name gives id 0.
    QCOMPARE(int(getZKVIdByName("ZKV-325 ")), 0);
    QCOMPARE(int(getZKVIdByName(QString())), 0);
    QString name = "keep";
    // An id with no name fails and leaves the string as it was.
    QVERIFY(!getZKVNameById(EVRTDevId(13), name));
    QCOMPARE(name, QString("keep"));
    QVERIFY(getZKVNameById(EVRTDevId(12), name));
    QCOMPARE(name, QString("ZKV-314-110-420-111-111"));

    QStringList list{"old"};
    // The list is replaced, not appended to. false gives the five 314 and 325 names, true gives
    // the four 460 names.
    fillZKVNamesList(list, false);
    QCOMPARE(list, QStringList({"ZKV-314-100-420-222-211", "ZKV-314-110-420-222-211", "ZKV-314-100-420-111-111",
                                "ZKV-314-110-420-111-111", "ZKV-325"}));
    fillZKVNamesList(list, true);
    QCOMPARE(list, QStringList({"ZKV-460-100-000-100", "ZKV-460-100-000-110", "ZKV-460-110-000-110",
                                "ZKV-460-110-000-100"}));
    // Each listed name maps to an id and back to the same name.
    for (const QString& code : list)
        QVERIFY(getZKVNameById(getZKVIdByName(code), name) && name == code);
}

QTEST_GUILESS_MAIN(TestQuorl)
#include "test_quorl.moc"
