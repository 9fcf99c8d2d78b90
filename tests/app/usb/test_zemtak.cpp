/*
 * Exercises how KZemtak attaches to, gates and talks to a simulated analog transducer over a
 * simulated USB HID link. Each test builds a SimAnalog or SimZkv device, plugs it into a
 * SimUsbLink holding both KZemtak and KQuorl, and calls KZemtak's request methods. It then checks
 * what the device received through received(), receivedCount(), pieces() and memory(), and the
 * pauses recorded in link.waits. Faults, handlers and late answers injected into the simulator
 * show that every failed exchange returns false, leaves the caller's output untouched and never
 * lets a stray answer pass for the next one.
 */
#include "simanalog.h"
#include "simusblink.h"
#include "simzkv.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns a hex literal into bytes, so expected frames can be written compactly.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Pads a frame with zeros to the 256-byte report size that the requests to the device are compared
// against; the frame is assumed to be at most 256 bytes.
QByteArray report256(const QByteArray& frame)
{
    return frame + QByteArray(256 - frame.size(), '\0');
}

// The 65-byte probe report: three bytes followed by 62 zeros, expected once from each protocol
// while the link is being bound.
QByteArray probe65()
{
    return hex("01ea63") + QByteArray(62, '\0');
}

using Fault = SimHidDevice::Fault;

// An analog transducer plugged into the link, attached, its log cleared.
struct Attached
{
    // Device id 80 is what identification() expects back from read_dev_id. plugQuiet passes
    // readTimeout on to the link, which lets fault tests shorten each read.
    explicit Attached(quint16 caps = SimAnalog::allCaps, int readTimeout = KUsbHid::defaultReadTimeout)
    {
        sim.setCaps(caps);
        sim.setDeviceId(80);
        link.plugQuiet(sim, readTimeout);
    }
    SimAnalog sim;
    SimUsbLink link;
    KZemtak& z() { return link.zemtak; }
};

} // namespace

// Registering Fault as a metatype is what lets the data-driven tests put it in a QTest column and
// QFETCH it.
Q_DECLARE_METATYPE(SimHidDevice::Fault)

class TestZemtak : public QObject
{
    Q_OBJECT
private slots:
    void attachesToAnalogTransducerFirst();
    void staysOffZkvDevice();
    void noAttachWithoutValidCapabilities_data();
    void noAttachWithoutValidCapabilities();
    void capabilityGating();
    void refusalsSendNothing();
    void memoryRoundTrip();
    void writeFrameAndSizeLimit();
    void readCountByteAndOversizeBuffer();
    void failedReads_data();
    void failedReads();
    void unpluggedMidwayDuringImageRead();
    void rejectAnswerFailsRequests();
    void identification();
    void versionAndKindAnswersChecked();
    void manufacturingNumber();
    void firmwareBlock32();
    void firmwareBlock16();
    void firmwarePieceOutcomes();
    void firmwarePieceAnswers_data();
    void firmwarePieceAnswers();
    void lateAnswerIsNeverTakenForTheNext();
    void answerToAnotherRequestFails_data();
    void answerToAnotherRequestFails();
    void detachOnce();
};

// Capability word 0x104C must come back unchanged from capabilities(), and only KZemtak, not
// KQuorl, may emit attached.
void TestZemtak::attachesToAnalogTransducerFirst()
{
    SimAnalog sim;
    sim.setCaps(0x104C);
    SimUsbLink link;
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QSignalSpy zkv(&link.quorl, &KProto::attached);
    QVERIFY(link.plug(sim));
    QCOMPARE(attached.count(), 1);
    QCOMPARE(attached.at(0).at(0).value<KProto*>(), &link.zemtak);
    QCOMPARE(zkv.count(), 0);
    QCOMPARE(link.zemtak.capabilities(), quint16(0x104C));
    QCOMPARE(link.attached(), &link.zemtak);
    // KZemtak's probe, its capability query, then KQuorl's probe
    const QList<QByteArray> sent = sim.received();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(0), probe65());
    QCOMPARE(sent.at(1), report256(hex("03fffe")));
    QCOMPARE(sent.at(2), probe65());
    // Each of the three exchanges is preceded by a recorded 100 ms pause.
    QCOMPARE(link.waits, QList<int>({100, 100, 100}));
}

// A ZKV device is probed by both protocols, but KZemtak must not follow its probe with a
// capability query, and only KQuorl binds.
void TestZemtak::staysOffZkvDevice()
{
    SimZkv sim;
    SimUsbLink link;
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QVERIFY(link.plug(sim));
    QCOMPARE(attached.count(), 0);
    QVERIFY(link.quorl.isAttached());
    // no capability query reaches a ZKV device: two probes only
    QCOMPARE(sim.received(), QList<QByteArray>({probe65(), probe65()}));
}

void TestZemtak::noAttachWithoutValidCapabilities_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("silence") << Fault::Silence;
    QTest::newRow("bad checksum") << Fault::Corrupt;
    QTest::newRow("short") << Fault::Short;
    QTest::newRow("truncated") << Fault::Truncated;
    QTest::newRow("unplugged") << Fault::Unplug;
}

// Each row breaks only the capability answer, so the device looks like a transducer but must still
// be left unattached by both protocols.
void TestZemtak::noAttachWithoutValidCapabilities()
{
    QFETCH(Fault, fault);
    SimAnalog sim;
    SimUsbLink link(300);
    sim.setFault(fault, 1, 1); // the probe is answered, the capability query is not
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    link.plug(sim);
    QCOMPARE(attached.count(), 0);
    QVERIFY(!link.zemtak.isAttached());
    QVERIFY(!link.quorl.isAttached());

    // an answer of the wrong length or function is no capability word either
    SimAnalog odd;
    // Answers the capability query with the right function byte but one byte more than a
    // capability word, which must also be refused.
    odd.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.startsWith(hex("03ff")))
            return QList<QByteArray>{SimAnalog::frame(hex("ff104c00"))};
        return std::nullopt;
    });
    SimUsbLink other(50);
    other.plug(odd);
    QVERIFY(!other.zemtak.isAttached());
}

// With capabilities 0x104C, version, read and write work while the bootloader version and firmware
// kind are refused locally: receivedCount stays at its earlier value.
void TestZemtak::capabilityGating()
{
    // read, write, firmware version and 4-byte pieces only
    Attached a(0x104C);
    version v;
    QVERIFY(a.z().read_fw_version(&v));
    QCOMPARE(v.toQString(), QString("1.2.3"));
    QByteArray b(4, '\0');
    QVERIFY(a.z().read_cfg_data(0, &b));
    QVERIFY(a.z().write_cfg_data(0, b));
    const int sent = a.sim.receivedCount();
    QVERIFY(!a.z().read_bl_version(&v));
    // 0xFF is the value read_fw_kind returns whenever it cannot give a kind.
    QCOMPARE(a.z().read_fw_kind(), uint8_t(0xFF));
    QCOMPARE(a.sim.receivedCount(), sent);

    // With no capability bits every request is refused before anything reaches the device,
    // including firmware writes.
    Attached none(0x0000);
    QVERIFY(!none.z().read_cfg_data(0, &b));
    QVERIFY(!none.z().write_cfg_data(0, b));
    QVERIFY(!none.z().read_fw_version(&v));
    unsigned n;
    QVERIFY(!none.z().read_mfg_number(&n));
    QVERIFY(!none.z().write_mfg_number(1));
    QString s;
    QVERIFY(!none.z().read_dev_string(s));
    const QByteArray block = hex("00000000") + QByteArray(8, 'x');
    QVERIFY(!none.z().write_firmware(&block));
    QCOMPARE(none.sim.receivedCount(), 0);
}

// Refusals come in three kinds: not attached, null or too short arguments, and no transport; none
// of them may send a report.
void TestZemtak::refusalsSendNothing()
{
    // bound to a ZKV device, so never attached
    SimZkv zkv;
    SimUsbLink link;
    link.plug(zkv);
    // Clears the probes from binding so that only later requests would be counted.
    zkv.clearReceived();
    KZemtak& z = link.zemtak;
    QByteArray b(4, '\0');
    char c;
    version v;
    unsigned n;
    QString s;
    const QByteArray block = hex("00000000") + QByteArray(8, 'x');
    QVERIFY(!z.read_cfg_data(0, &b));
    QVERIFY(!z.read_cfg_data(0, &c));
    QVERIFY(!z.write_cfg_data(0, b));
    QVERIFY(!z.write_cfg_data(0, 'c'));
    QVERIFY(!z.read_fw_version(&v));
    QVERIFY(!z.read_bl_version(&v));
    QCOMPARE(z.read_fw_kind(), uint8_t(0xFF));
    QVERIFY(!z.read_mfg_number(&n));
    QVERIFY(!z.write_mfg_number(1));
    QVERIFY(!z.read_dev_string(s));
    QVERIFY(!z.write_firmware(&block));
    EVRTDevId id;
    QVERIFY(!z.read_dev_id(&id));
    QCOMPARE(zkv.receivedCount(), 0);

    // null arguments on an attached link
    Attached a;
    QVERIFY(!a.z().read_cfg_data(0, static_cast<QByteArray*>(nullptr)));
    QVERIFY(!a.z().read_cfg_data(0, static_cast<char*>(nullptr)));
    QVERIFY(!a.z().read_fw_version(nullptr));
    QVERIFY(!a.z().read_bl_version(nullptr));
    QVERIFY(!a.z().read_mfg_number(nullptr));
    QVERIFY(!a.z().write_firmware(nullptr));
    // Three bytes cannot hold the four-byte base address that starts a firmware block, so the
    // block is refused.
    const QByteArray tiny = hex("000000");
    QVERIFY(!a.z().write_firmware(&tiny));
    QCOMPARE(a.sim.receivedCount(), 0);

    // no transport at all
    KZemtak lone;
    QVERIFY(!lone.read_cfg_data(0, &b));
    QVERIFY(!lone.write_firmware(&block));
    lone.backend_connected();
    QVERIFY(!lone.isAttached());
}

// 1631 bytes go out as 25 blocks of 64 and one of 31 (25 × 64 = 1600), written from 0x100 and read
// back the same way.
void TestZemtak::memoryRoundTrip()
{
    Attached a;
    QByteArray image(1631, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + 3);
    for (int at = 0; at < image.size(); at += 64)
        QVERIFY(a.z().write_cfg_data(0x100 + at, image.mid(at, 64)));
    QCOMPARE(a.sim.memory(0x100, image.size()), image);
    QByteArray back;
    for (int at = 0; at < image.size(); at += 64) {
        // qMin trims the last block to the 31 bytes left, so the read never asks past the image.
        QByteArray part(qMin(64, image.size() - at), '\0');
        QVERIFY(a.z().read_cfg_data(0x100 + at, &part));
        back += part;
    }
    QCOMPARE(back, image);
    QVERIFY(a.z().write_cfg_data(0x68, char(0x85)));
    char c = 0;
    QVERIFY(a.z().read_cfg_data(0x68, &c));
    QCOMPARE(c, char(0x85));
    EVRTDevId id;
    QVERIFY(a.z().read_dev_id(&id));
    // The simulator's id byte decodes to -123 here, so read_dev_id must sign-extend it rather than
    // read it as unsigned.
    QCOMPARE(int(id), -123); // the id byte reads signed
    // one exchange per request, each after its 100 ms
    QVERIFY(!a.link.waits.isEmpty());
    QVERIFY(std::all_of(a.link.waits.begin(), a.link.waits.end(), [](int ms) { return ms == 100; }));
}

// A 200-byte write fills a 205-byte frame: length byte, command, two address bytes, 200 data bytes
// and a checksum, padded with zeros to 256.
void TestZemtak::writeFrameAndSizeLimit()
{
    Attached a;
    QByteArray data(200, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    QVERIFY(a.z().write_cfg_data(0x1234, data));
    const QByteArray sent = a.sim.received().last();
    QCOMPARE(sent.size(), 256);
    QCOMPARE(uchar(sent.at(0)), uchar(205));
    QCOMPARE(sent.mid(1, 3), hex("c81234"));
    QCOMPARE(sent.mid(4, 200), data);
    QVERIFY(SimAnalog::valid(sent));
    QCOMPARE(sent.mid(205), QByteArray(51, '\0'));

    const int count = a.sim.receivedCount();
    // 201 bytes would exceed the limit, so the write is refused with nothing sent.
    QVERIFY(!a.z().write_cfg_data(0, QByteArray(201, 'x')));
    QCOMPARE(a.sim.receivedCount(), count);
}

// Reading 3 bytes at 0x0AF2 from memory holding "abcdef" at 0x0AF0 skips two bytes and yields
// "cde".
void TestZemtak::readCountByteAndOversizeBuffer()
{
    Attached a;
    a.sim.setMemory(0x0AF0, "abcdef");
    QByteArray b(3, '\0');
    QVERIFY(a.z().read_cfg_data(0x0AF2, &b));
    QCOMPARE(b, QByteArray("cde"));
    QCOMPARE(a.sim.received().last(), report256(SimAnalog::frame(hex("c9030af2"))));

    // A 300-byte buffer still sends a request, but its count byte wraps to 300 mod 256 = 44. The
    // answer cannot fill 300 bytes, so the read fails and the buffer keeps its fill.
    QByteArray big(300, '\x11');
    QVERIFY(!a.z().read_cfg_data(0, &big));
    QCOMPARE(uchar(a.sim.received().last().at(2)), uchar(44));
    QCOMPARE(big, QByteArray(300, '\x11'));
}

void TestZemtak::failedReads_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("silence") << Fault::Silence;
    // A read answer carries, a write answer confirms, one byte less.
    QTest::newRow("fewer data bytes than asked or sent") << Fault::Short;
    QTest::newRow("truncated report") << Fault::Truncated;
    QTest::newRow("bad checksum") << Fault::Corrupt;
    QTest::newRow("unplugged") << Fault::Unplug;
}

// Every row breaks every answer; each request must fail and leave its output exactly as it was,
// then work again once the fault is cleared.
void TestZemtak::failedReads()
{
    QFETCH(Fault, fault);
    Attached a(SimAnalog::allCaps, 50);
    // Digit bytes 00 … 01 02 03 read as the number 123 once the device recovers.
    a.sim.setMfgDigits(hex("0000000000010203"));
    a.sim.setFault(fault);
    QByteArray b(8, '\x55');
    QVERIFY(!a.z().read_cfg_data(0x58, &b));
    QCOMPARE(b, QByteArray(8, '\x55')); // untouched
    unsigned n = 77;
    QVERIFY(!a.z().read_mfg_number(&n));
    QCOMPARE(n, 77u);
    version v(9, 9, 9);
    QVERIFY(!a.z().read_fw_version(&v));
    QCOMPARE(v.toQString(), QString("9.9.9"));
    QVERIFY(!a.z().write_cfg_data(0x10, QByteArray("xy")));
    a.sim.clearFault();
    // The short 50 ms read timeout only served to make the silent case quick, so it is restored
    // before the recovery read.
    a.link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
    // After an unplug the device stays gone, so there is nothing to recover.
    if (fault != Fault::Unplug) { // the device recovers
        QVERIFY(a.z().read_mfg_number(&n));
        QCOMPARE(n, 123u);
    }
}

// The fault unplugs the device after three requests. The loop counts the attempt that fails, so
// blocks is 4: three reads succeeded and the fourth failed.
void TestZemtak::unpluggedMidwayDuringImageRead()
{
    Attached a;
    a.sim.setFault(Fault::Unplug, 3);
    bool ok = true;
    int blocks = 0;
    for (int at = 0; ok && at < 1631; at += 64, ++blocks) {
        QByteArray part(64, '\0');
        ok = a.z().read_cfg_data(at, &part);
    }
    QVERIFY(!ok);
    QCOMPARE(blocks, 4);
    QVERIFY(!a.sim.plugged());
    QByteArray part(64, '\0');
    QVERIFY(!a.z().read_cfg_data(0, &part)); // fails at once from here on
}

// Every request gets the same two-byte answer, whatever it asked.
void TestZemtak::rejectAnswerFailsRequests()
{
    // 02 FE is a valid frame but accepted by none of these requests
    Attached a;
    a.sim.setHandler([](const QByteArray&) { return std::optional<QList<QByteArray>>(QList<QByteArray>{hex("02fe")}); });
    QByteArray b(4, '\0');
    version v;
    unsigned n;
    QString s;
    QVERIFY(!a.z().read_cfg_data(0, &b));
    QVERIFY(!a.z().write_cfg_data(0, b));
    QVERIFY(!a.z().read_fw_version(&v));
    QVERIFY(!a.z().read_bl_version(&v));
    QCOMPARE(a.z().read_fw_kind(), uint8_t(0xFF));
    QVERIFY(!a.z().read_mfg_number(&n));
    QVERIFY(!a.z().read_dev_string(s));
    // ... nor by a firmware piece: its byte 2 is 0 only as the zeros behind
    // the frame, and it names no piece command
    a.sim.clearReceived();
    // 400 bytes would need three pieces, but only the first may be sent before the refusal stops
    // the write.
    const QByteArray block = hex("00000000") + QByteArray(400, 'f');
    QVERIFY(!a.z().write_firmware(&block));
    QCOMPARE(a.sim.receivedCount(), 1); // nothing after the refused piece
}

// Each identification read must return what the simulator was set to, including a Cyrillic device
// string decoded as UTF-8.
void TestZemtak::identification()
{
    Attached a;
    a.sim.setIdString(QString::fromUtf8("ВРТ-670-220"));
    a.sim.setFwVersion(2, 5, 1);
    a.sim.setBlVersion(1, 0, 7);
    a.sim.setMfgDigits(hex("0102030405060708"));
    EVRTDevId id;
    QString s;
    version fw, bl;
    unsigned n;
    QVERIFY(a.z().read_dev_id(&id));
    QVERIFY(a.z().read_dev_string(s));
    QVERIFY(a.z().read_fw_version(&fw));
    QVERIFY(a.z().read_bl_version(&bl));
    QVERIFY(a.z().read_mfg_number(&n));
    QCOMPARE(int(id), 80);
    QCOMPARE(s, QString::fromUtf8("ВРТ-670-220"));
    QCOMPARE(fw.toQString(), QString("2.5.1"));
    QCOMPARE(bl.toQString(), QString("1.0.7"));
    // The eight digit bytes 01 … 08 give 12345678, the most significant digit first.
    QCOMPARE(n, 12345678u);
    QCOMPARE(a.z().read_fw_kind(), uint8_t(1));

    // 32 characters without a terminating zero
    a.sim.setMemory(0xAF, QByteArray(32, 'W'));
    QVERIFY(a.z().read_dev_string(s));
    QCOMPARE(s, QString(32, 'W'));
}

// The version answers carry one byte too many or too few, and the kind query is answered with the
// version function. All three must be refused.
void TestZemtak::versionAndKindAnswersChecked()
{
    // answers with the right function but the wrong length
    Attached a;
    a.sim.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.startsWith(hex("03fd")))
            return QList<QByteArray>{SimAnalog::frame(hex("fd010203ff"))};
        if (r.startsWith(hex("03fe")))
            return QList<QByteArray>{SimAnalog::frame(hex("fe0102"))};
        if (r.startsWith(hex("03fc")))
            return QList<QByteArray>{SimAnalog::frame(hex("fd010203"))}; // another function
        return std::nullopt;
    });
    version v;
    QVERIFY(!a.z().read_fw_version(&v));
    QVERIFY(!a.z().read_bl_version(&v));
    QCOMPARE(a.z().read_fw_kind(), uint8_t(0xFF));
}

// The field holds one digit per byte, most significant first. All 0xFF means erased; any byte
// above 9 makes it no number.
void TestZemtak::manufacturingNumber()
{
    Attached a;
    struct
    {
        const char* digits;
        unsigned number;
    } reads[] = {{"0000000000010203", 123},
                 // an erased field is not set
                 {"ffffffffffffffff", KProto::mfgNumberErased},
                 {"0909090909090909", 99999999},
                 {"0000000000000000", 0},
                 // a field with bytes that are no digits (one erased, ASCII
                 // digits) is no number: never 0, never digits above 9
                 {"ffffffffffffff00", KProto::mfgNumberNotNumber},
                 {"00000000000000ff", KProto::mfgNumberNotNumber},
                 {"fe0a00000000010f", KProto::mfgNumberNotNumber},
                 {"3031323334353637", KProto::mfgNumberNotNumber},
                 {"0102030405060764", KProto::mfgNumberNotNumber}};
    // n starts at 1 so that a read that failed to write it could not pass for the 0 row.
    for (auto r : reads) {
        a.sim.setMfgDigits(hex(r.digits));
        unsigned n = 1;
        QVERIFY(a.z().read_mfg_number(&n));
        QCOMPARE(n, r.number);
    }
    QVERIFY(a.z().write_mfg_number(4711));
    // 4711 is written as four leading zeros and then the digits 4, 7, 1, 1.
    QCOMPARE(a.sim.memory(0x58, 8), hex("0000000004070101"));
    QVERIFY(a.z().write_mfg_number(99999999));
    QCOMPARE(a.sim.memory(0x58, 8), hex("0909090909090909"));
    // nine digits would overrun the field: refused, nothing sent
    const int count = a.sim.receivedCount();
    // 100000000 has nine digits, one more than the eight-byte field can hold.
    QVERIFY(!a.z().write_mfg_number(100000000));
    QCOMPARE(a.sim.receivedCount(), count);
    QCOMPARE(a.sim.memory(0x58, 8), hex("0909090909090909"));
}

// The 1024-byte body splits into pieces of 192 bytes: five full pieces and one of 64 (5 × 192 =
// 960). Each piece's address advances by 192 from the base.
void TestZemtak::firmwareBlock32()
{
    Attached a;
    QByteArray body(1024, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 13);
    const QByteArray block = hex("00100200") + body; // base 0x00021000, little-endian
    QVERIFY(a.z().write_firmware(&block));
    const QList<SimAnalog::Piece> pieces = a.sim.pieces();
    QCOMPARE(pieces.size(), 6);
    QByteArray joined;
    for (int i = 0; i < pieces.size(); ++i) {
        QCOMPARE(pieces[i].command, quint8(0xCE));
        QCOMPARE(pieces[i].address, quint32(0x00021000 + 192 * i));
        QCOMPARE(pieces[i].data.size(), i < 5 ? 192 : 64);
        joined += pieces[i].data;
    }
    QCOMPARE(joined, body);
    const QByteArray first = a.sim.received().first();
    // The first frame is 199 bytes long: length byte, command 0xCE, four address bytes, 192 data
    // bytes and a checksum.
    QCOMPARE(uchar(first.at(0)), uchar(199));
    QCOMPARE(first.mid(1, 5), hex("ce00021000"));
    QVERIFY(a.link.waits.isEmpty()); // no pause between pieces

    a.sim.clearReceived();
    // A block holding only its base address has no piece to send, succeeds and sends nothing.
    const QByteArray empty = hex("00100200");
    QVERIFY(a.z().write_firmware(&empty));
    QCOMPARE(a.sim.receivedCount(), 0);
}

// With the 2-byte piece capability, command 0xCA is used and only the low 16 bits of base
// 0x12345678 are sent. The 200-byte body splits into 192 and 8.
void TestZemtak::firmwareBlock16()
{
    Attached a(ZemtakCapFw16 | ZemtakCapRead);
    const QByteArray block = hex("78563412") + QByteArray(200, 'z');
    QVERIFY(a.z().write_firmware(&block));
    const QList<SimAnalog::Piece> pieces = a.sim.pieces();
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(pieces[0].command, quint8(0xCA));
    QCOMPARE(pieces[0].address, quint32(0x5678));
    QCOMPARE(pieces[1].address, quint32(0x5678 + 192));
    QCOMPARE(a.sim.received().at(0).mid(1, 3), hex("ca5678"));
}

void TestZemtak::firmwarePieceOutcomes()
{
    // A 500-byte body makes three pieces: 192, 192 and 116.
    const QByteArray block = hex("00000000") + QByteArray(500, 'q');
    {
        Attached a;
        a.sim.setPieceStatus(1); // the device refuses the piece
        QVERIFY(!a.z().write_firmware(&block));
        QCOMPARE(a.sim.receivedCount(), 1); // nothing after the refused piece
    }
    {
        Attached a(SimAnalog::allCaps, 40);
        QVERIFY(a.z().isAttached());
        // With the second answer corrupted the write gives up after the simulator has recorded two
        // pieces.
        a.sim.setFault(Fault::Corrupt, 1);
        QVERIFY(!a.z().write_firmware(&block));
        QCOMPARE(a.sim.pieces().size(), 2);
    }
    {
        // an answer later than one read's timeout is read again, within 499 ms
        // (the reads timed for real)
        Attached a(SimAnalog::allCaps, 40);
        // Without the served check, the link's reads wait in real time, so the 80 ms handler
        // really outlasts each 40 ms read.
        a.link.usb.setServedCheck(nullptr);
        a.sim.setHandler([](const QByteArray&) {
            QThread::msleep(80);
            return std::optional<QList<QByteArray>>();
        });
        QVERIFY(a.z().write_firmware(&block));
        QCOMPARE(a.sim.pieces().size(), 3);
    }
    {
        // The first piece is never answered: the write must keep reading for at least 499 ms
        // before it fails, and send no second piece.
        Attached a(SimAnalog::allCaps, 40);
        a.sim.setFault(Fault::Silence, 0, 1);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!a.z().write_firmware(&block)); // the silent first piece
        QVERIFY(clock.elapsed() >= 499);
        QCOMPARE(a.sim.receivedCount(), 1);
    }
    {
        Attached a(SimAnalog::allCaps, 40);
        a.sim.setFault(Fault::Unplug, 1);
        QVERIFY(!a.z().write_firmware(&block));
    }
}

void TestZemtak::firmwarePieceAnswers_data()
{
    QTest::addColumn<quint16>("caps");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("accepted");
    // allCaps selects the four-byte piece command 0xCE and fw16 the two-byte one 0xCA; an answer
    // must name the command that was sent.
    const quint16 fw32 = SimAnalog::allCaps;
    const quint16 fw16 = ZemtakCapFw16 | ZemtakCapRead;
    QTest::newRow("CE 00") << fw32 << SimAnalog::frame(hex("ce00")) << true;
    QTest::newRow("CA 00") << fw16 << SimAnalog::frame(hex("ca00")) << true;
    QTest::newRow("CE 00 and more") << fw32 << SimAnalog::frame(hex("ce0055")) << true;
    // A device without the piece commands, or one that found the frame bad.
    QTest::newRow("02 FE") << fw32 << hex("02fe") << false;
    QTest::newRow("02 FE, 2-byte pieces") << fw16 << hex("02fe") << false;
    QTest::newRow("CE 01: refused") << fw32 << SimAnalog::frame(hex("ce01")) << false;
    QTest::newRow("the other piece command") << fw32 << SimAnalog::frame(hex("ca00")) << false;
    QTest::newRow("a write's answer") << fw32 << SimAnalog::frame(hex("c800")) << false;
    QTest::newRow("no status byte") << fw32 << SimAnalog::frame(hex("ce")) << false;
}

void TestZemtak::firmwarePieceAnswers()
{
    QFETCH(quint16, caps);
    QFETCH(QByteArray, answer);
    QFETCH(bool, accepted);
    Attached a(caps);
    // Only piece requests get the row's answer; the handler leaves everything else to the
    // simulator's usual replies.
    a.sim.setHandler([answer](const QByteArray& r) -> std::optional<QList<QByteArray>> {
        if (r.at(1) == char(0xCE) || r.at(1) == char(0xCA))
            return QList<QByteArray>{answer};
        return std::nullopt;
    });
    // 400 bytes make three pieces (192, 192, 16). An accepted answer lets all three go out; a
    // refused one stops after the first.
    const QByteArray block = hex("00000000") + QByteArray(400, 'p');
    QCOMPARE(a.z().write_firmware(&block), accepted);
    QCOMPARE(a.sim.receivedCount(), accepted ? 3 : 1);
}

// An answer that comes after its read gave up must not pass for the answer
// to the next request: it would put one block's bytes in another's place.
void TestZemtak::lateAnswerIsNeverTakenForTheNext()
{
    // The 128-byte image holds bytes 1 to 128, so each 64-byte half is told apart by content.
    Attached a(SimAnalog::allCaps, 60);
    QByteArray image(128, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i + 1);
    a.sim.setMemory(0, image);
    a.sim.setLateDelay(600); // far behind the read's 60 ms, however busy the machine
    a.sim.setFault(Fault::Late, 0, 1);
    const int sent = a.sim.answersSent();
    QByteArray block(64, '\0');
    QVERIFY(!a.z().read_cfg_data(0x00, &block));
    // The first read times out but the late answer is still delivered to the link; the next read
    // must discard it rather than return block 0's bytes for 0x40.
    QVERIFY(a.sim.waitForAnswers(sent + 1)); // the late answer is waiting in the node
    a.link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
    // The same command and count: only its place in time tells it apart.
    QVERIFY(a.z().read_cfg_data(0x40, &block));
    QCOMPARE(block.toHex(), image.mid(0x40).toHex());
    QVERIFY(a.z().read_cfg_data(0x00, &block));
    QCOMPARE(block.toHex(), image.left(0x40).toHex());

    // A late answer to a write, before a read.
    a.link.usb.setReadTimeout(60);
    a.sim.setFault(Fault::Late, 0, 1);
    QVERIFY(!a.z().write_cfg_data(0x20, QByteArray(4, 'w')));
    // sent + 4 counts the late read answer, the two reads and the write's own late answer.
    QVERIFY(a.sim.waitForAnswers(sent + 4));
    a.link.usb.setReadTimeout(KUsbHid::defaultReadTimeout);
    QByteArray four(4, '\0');
    QVERIFY(a.z().read_cfg_data(0x20, &four));
    QCOMPARE(four, QByteArray(4, 'w'));
}

// The answer of another request fails the exchange even where it is taken
// for this one's: its command or count differs.
void TestZemtak::answerToAnotherRequestFails_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("read 8, answered with 4 bytes") << "read" << SimAnalog::frame(hex("c90401020304"));
    QTest::newRow("read 8, answered as a write") << "read" << SimAnalog::frame(hex("c808"));
    QTest::newRow("read 8, answered with the capability word") << "read" << SimAnalog::frame(hex("ff107e"));
    QTest::newRow("write 8, answered as a read") << "write" << SimAnalog::frame(hex("c9080102030405060708"));
    QTest::newRow("write 8, answered for 4") << "write" << SimAnalog::frame(hex("c804"));
    QTest::newRow("version, answered as a read") << "version" << SimAnalog::frame(hex("c903010203"));
}

// The same answer is returned for every report, so the request under test must check command and
// count itself.
void TestZemtak::answerToAnotherRequestFails()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, answer);
    Attached a;
    a.sim.setHandler([answer](const QByteArray&) { return std::optional<QList<QByteArray>>(QList<QByteArray>{answer}); });
    QByteArray eight(8, 'k');
    version v(9, 9, 9);
    if (request == "read") {
        QVERIFY(!a.z().read_cfg_data(0x10, &eight));
        QCOMPARE(eight, QByteArray(8, 'k'));
    } else if (request == "write") {
        QVERIFY(!a.z().write_cfg_data(0x10, eight));
    } else {
        QVERIFY(!a.z().read_fw_version(&v));
        QCOMPARE(v.toQString(), QString("9.9.9"));
    }
}

// Unplugging emits detached once; the monitor's later disconnect must not emit it again.
void TestZemtak::detachOnce()
{
    Attached a;
    QSignalSpy detached(&a.z(), &KProto::detached);
    a.link.unplug(a.sim);
    QCOMPARE(detached.count(), 1);
    QCOMPARE(detached.at(0).at(0).value<KProto*>(), &a.z());
    a.link.usb.mon_disconnected();
    QCOMPARE(detached.count(), 1);
    QVERIFY(!a.z().isAttached());
    // The capabilities read at attach remain readable after detach.
    QCOMPARE(a.z().capabilities(), quint16(SimAnalog::allCaps)); // kept while detached
}

QTEST_GUILESS_MAIN(TestZemtak)
#include "test_zemtak.moc"
