// The serial bus protocol against the in-process bus simulator: request
// frames byte for byte, answer decoding, and every way an answer can fail.
#include "kbussim.h"
#include "kmultidev.h"
#include "ksimserial.h"

#include <QtTest>

#include <functional>

using Op = std::function<bool(KMultidev&)>;
// Lets an operation on a KMultidev and a KSimFault serve as Qt Test data columns.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(KSimFault)

class TestMultidev : public QObject
{
    Q_OBJECT
private slots:
    void requestFrames_data();
    void requestFrames();
    void readAnswers();
    void versionAnswers_data();
    void versionAnswers();
    void mfgNumberAnswers_data();
    void mfgNumberAnswers();
    void devStringAnswers_data();
    void devStringAnswers();
    void spoiltAnswers_data();
    void spoiltAnswers();
    void echoIsNoAnswer();
    void answerFromAnotherCarrier();
    void refusals_data();
    void refusals();
    void failedTransport();
    void isBusProtocol();
};

// Each row names a bus address, one operation, and the single request frame, byte for byte, that
// the operation must write. A read's length comes from its buffer's size, 200 here.
void TestMultidev::requestFrames_data()
{
    QTest::addColumn<int>("busAddress");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QByteArray>("frame");

    // Each lambda makes its own output holder; only the return value and the frame matter.
    QTest::newRow("read 200 at 0x0100") << 9 << Op([](KMultidev& d) {
        QByteArray b(200, '\0');
        return d.read_cfg_data(0x0100, &b);
    }) << QByteArray::fromHex("09c8010000c8c8f9de");
    QTest::newRow("write 3 at 0x0010") << 10 << Op([](KMultidev& d) {
        return d.write_cfg_data(0x0010, QByteArray::fromHex("aabbcc"));
    }) << QByteArray::fromHex("0ac90010000303aabbcc6d72");
    QTest::newRow("write one byte at 0xffff") << 14 << Op([](KMultidev& d) {
        // The one-byte write overload, at the highest 16-bit address.
        return d.write_cfg_data(0xFFFF, char(0x7F));
    }) << QByteArray::fromHex("0ec9ffff0001017f8920");
    QTest::newRow("device id") << 15 << Op([](KMultidev& d) {
        EVRTDevId id;
        return d.read_dev_id(&id);
    }) << QByteArray::fromHex("0fca8417");
    QTest::newRow("identification") << 8 << Op([](KMultidev& d) {
        QString s;
        return d.read_dev_string(s);
    }) << QByteArray::fromHex("08cb47e7");
    QTest::newRow("firmware version") << 13 << Op([](KMultidev& d) {
        version v;
        return d.read_fw_version(&v);
    }) << QByteArray::fromHex("0dcc00010377");
    QTest::newRow("boot-loader version") << 13 << Op([](KMultidev& d) {
        version v;
        return d.read_bl_version(&v);
    }) << QByteArray::fromHex("0dcd000152b7");
    QTest::newRow("manufacturing number") << 11 << Op([](KMultidev& d) {
        unsigned n;
        return d.read_mfg_number(&n);
    }) << QByteArray::fromHex("0bce8714");
}

// The simulator has a carrier at the same address, so each operation succeeds. line keeps every
// frame written, and a list of exactly one frame shows that each operation sends one request.
void TestMultidev::requestFrames()
{
    QFETCH(int, busAddress);
    QFETCH(Op, op);
    QFETCH(QByteArray, frame);

    KBusSim sim;
    sim.addCarrier(uint8_t(busAddress));
    KSimSerial line(sim);
    KMultidev dev(static_cast<unsigned char>(busAddress));
    QCOMPARE(int(dev.address), busAddress);
    dev.set_backend(&line);

    QVERIFY(op(dev));
    QCOMPARE(line.written, QList<QByteArray>({ frame }));
}

// The carrier's second argument is the device id it reports: -1 here, and read back as -1.
void TestMultidev::readAnswers()
{
    KBusSim sim;
    sim.addCarrier(9, -1);
    // buf, at 200 bytes, must equal this image, so maxData is 200 too; the bytes run from 0xFF
    // down to 0x38.
    QByteArray image(KMultidev::maxData, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(0xFF - i); // bytes above 127 and a count of 200 stay unsigned
    // The image sits at 0x0100, the address the 200-byte read asks for.
    sim.edit(9, [&](KSimCarrier& c) { c.memory.replace(0x0100, image.size(), image); });
    KSimSerial line(sim);
    KMultidev dev(9);
    dev.set_backend(&line);

    QByteArray buf(200, 'x');
    QVERIFY(dev.read_cfg_data(0x0100, &buf));
    QCOMPARE(buf, image);

    char c = 'x';
    // A one-byte read at 0x0101 gets image[1], which is 0xFE.
    QVERIFY(dev.read_cfg_data(0x0101, &c));
    QCOMPARE(c, char(0xFE));

    // A three-byte write and a one-byte write at the next address meet in the carrier's memory as
    // abcd.
    QVERIFY(dev.write_cfg_data(0x0200, QByteArray("abc")));
    QVERIFY(dev.write_cfg_data(0x0203, 'd'));
    QCOMPARE(sim.carrier(9).memory.mid(0x0200, 4), QByteArray("abcd"));

    // id starts at 0, so reading -1 proves the answer was written.
    EVRTDevId id {};
    QVERIFY(dev.read_dev_id(&id));
    QCOMPARE(int(id), -1);
    // Changing the carrier's id between reads shows that each read_dev_id asks the device again:
    // 0x50 comes back as 80.
    sim.edit(9, [](KSimCarrier& c) { c.devId = 0x50; });
    QVERIFY(dev.read_dev_id(&id));
    QCOMPARE(int(id), 80);
}

// parts is what the device answers, and missing parts read as 0xFF, so two parts give patch 0xFF.
// With no parts the text is NA and the version is not valid; a fourth part is dropped.
void TestMultidev::versionAnswers_data()
{
    QTest::addColumn<QByteArray>("parts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("patch");
    QTest::newRow("three") << QByteArray("\x02\x07\x01", 3) << "2.7.1" << 1;
    QTest::newRow("two") << QByteArray("\x01\x04", 2) << "1.4" << 0xFF;
    QTest::newRow("one") << QByteArray("\x03", 1) << "3" << 0xFF;
    QTest::newRow("none") << QByteArray() << "NA" << -1;
    QTest::newRow("four") << QByteArray("\x01\x02\x03\x04", 4) << "1.2.3" << 3;
}

void TestMultidev::versionAnswers()
{
    QFETCH(QByteArray, parts);
    QFETCH(QString, text);
    QFETCH(int, patch);

    KBusSim sim;
    sim.addCarrier(12);
    sim.edit(12, [&](KSimCarrier& c) { c.fwVersion = parts; c.blVersion = parts; });
    KSimSerial line(sim);
    KMultidev dev(12);
    dev.set_backend(&line);

    // Firmware and boot-loader versions are decoded the same way.
    for (bool fw : { true, false }) {
        // Starting from 9.9.9 shows that every field is overwritten, a missing one with 0xFF
        // rather than left at 9.
        version v(9, 9, 9);
        QVERIFY(fw ? dev.read_fw_version(&v) : dev.read_bl_version(&v));
        QCOMPARE(v.toQString(), text);
        if (patch < 0)
            QVERIFY(!v.is_valid()); // all three stay 0xFF
        else
            QCOMPARE(int(v.patch()), patch);
    }
}

// The bytes come most significant first: 0186a0 is 100000 and 05f5e0ff is 99999999. Of five bytes,
// the leading ff falls away.
void TestMultidev::mfgNumberAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<unsigned>("number");
    QTest::newRow("three bytes") << QByteArray::fromHex("0186a0") << 100000u;
    QTest::newRow("four bytes") << QByteArray::fromHex("05f5e0ff") << 99999999u;
    QTest::newRow("none") << QByteArray() << 0u;
    QTest::newRow("five bytes keep the low 32 bits") << QByteArray::fromHex("ff12345678") << 0x12345678u;
}

void TestMultidev::mfgNumberAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(unsigned, number);
    KBusSim sim;
    sim.addCarrier(8);
    sim.edit(8, [&](KSimCarrier& c) { c.mfgNumber = bytes; });
    KSimSerial line(sim);
    KMultidev dev(8);
    dev.set_backend(&line);
    // Starting from 7 shows that an empty answer sets 0 rather than leaving the value.
    unsigned n = 7;
    QVERIFY(dev.read_mfg_number(&n));
    QCOMPARE(n, number);
}

// The answer is read as UTF-8 and ends at its first zero byte; whatever follows that byte is
// ignored.
void TestMultidev::devStringAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("VRT-640-8") << "VRT-640-8";
    QTest::newRow("zero ends it") << QByteArray("VRT-640-16\0\x7f junk", 16) << "VRT-640-16";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("utf-8") << QByteArray("\xd0\x92\xd0\xa0\xd0\xa2") << QString::fromUtf8("ВРТ");
}

void TestMultidev::devStringAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    KBusSim sim;
    sim.addCarrier(8);
    sim.edit(8, [&](KSimCarrier& c) { c.devString = bytes; });
    KSimSerial line(sim);
    KMultidev dev(8);
    dev.set_backend(&line);
    // Starting from old shows that an empty answer clears the string.
    QString s = "old";
    QVERIFY(dev.read_dev_string(s));
    QCOMPARE(s, text);
}

// Each fault spoils every answer the carrier at 10 gives.
void TestMultidev::spoiltAnswers_data()
{
    QTest::addColumn<KSimFault>("fault");
    QTest::addColumn<bool>("writeOk"); // the answer to a write is only checked for its CRC
    // A well-formed answer with fewer bytes fails only where the length is
    // known: configuration reads and the device id.
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("silent") << KSimFault::Silent << false << false;
    QTest::newRow("bad CRC") << KSimFault::BadCrc << false << false;
    QTest::newRow("truncated") << KSimFault::Truncated << false << false;
    // CountLong and CountShort still pass the write but fail every read; FewerData alone also
    // counts as well formed.
    QTest::newRow("count too long") << KSimFault::CountLong << true << false;
    QTest::newRow("count too short") << KSimFault::CountShort << true << false;
    QTest::newRow("fewer data than asked") << KSimFault::FewerData << true << true;
    // Intact answers from the wrong place: never taken.
    QTest::newRow("another bus address") << KSimFault::OtherAddress << false << false;
    QTest::newRow("another command") << KSimFault::OtherCommand << false << false;
}

void TestMultidev::spoiltAnswers()
{
    QFETCH(KSimFault, fault);
    QFETCH(bool, writeOk);
    QFETCH(bool, wellFormed);
    KBusSim sim;
    // Memory filled with 0x11 and buffers filled with 'k' show whether a failed read leaked answer
    // bytes; id 70 is read back once the fault is cleared.
    sim.addCarrier(10, 70);
    sim.edit(10, [](KSimCarrier& c) { c.memory.fill('\x11'); });
    sim.setFault(10, fault);
    KSimSerial line(sim);
    KMultidev dev(10);
    dev.set_backend(&line);

    // Every read fails and leaves its output alone (the one-byte read sets 0).
    QByteArray buf(16, 'k');
    QVERIFY(!dev.read_cfg_data(0, &buf));
    QCOMPARE(buf, QByteArray(16, 'k'));
    char c = 'k';
    QVERIFY(!dev.read_cfg_data(0, &c));
    QCOMPARE(c, '\0');
    EVRTDevId id = EVRTDevId(33);
    QVERIFY(!dev.read_dev_id(&id));
    QCOMPARE(int(id), 33);
    if (!wellFormed) {
        QString s = "keep";
        QVERIFY(!dev.read_dev_string(s));
        QCOMPARE(s, QString("keep"));
        version v(4, 5, 6);
        QVERIFY(!dev.read_fw_version(&v));
        QVERIFY(!dev.read_bl_version(&v));
        QCOMPARE(v.toQString(), QString("4.5.6"));
        unsigned n = 77;
        QVERIFY(!dev.read_mfg_number(&n));
        QCOMPARE(n, 77u);
    }

    QCOMPARE(dev.write_cfg_data(0, QByteArray("ab")), writeOk);
    // One frame per call and no retries. A well-formed fault gives four calls (two reads, the id,
    // the write); otherwise there are eight, because the string, both versions and the number are
    // also tried.
    QCOMPARE(line.written.size(), wellFormed ? 4 : 8);

    // With the fault cleared, the same device reads again, so a failure leaves nothing behind.
    sim.setFault(10, KSimFault::None);
    QVERIFY(dev.read_cfg_data(0, &buf));
    QVERIFY(dev.read_dev_id(&id));
    QCOMPARE(int(id), 70);
}

// An adapter that hears its own transmitter hands every request back
// before any answer: a CRC-valid frame that is no answer.
void TestMultidev::echoIsNoAnswer()
{
    // With echo on and no carrier yet, every frame comes back as it was sent.
    KBusSim sim;
    sim.setEcho(true);
    KSimSerial line(sim);
    KMultidev dev(9);
    dev.set_backend(&line);

    // Nobody at 9: only the echo comes back, and every request fails.
    QByteArray four(4, 'k');
    QVERIFY(!dev.read_cfg_data(0x0410, &four)); // not the request's own bytes 10 00 04 04
    QCOMPARE(four, QByteArray(4, 'k'));
    // Writes of either size fail too: the echoed write request is no acknowledgement.
    QVERIFY(!dev.write_cfg_data(0x0010, QByteArray("ab")));
    QVERIFY(!dev.write_cfg_data(0x0010, 'a'));
    EVRTDevId id = EVRTDevId(33);
    QVERIFY(!dev.read_dev_id(&id));
    QString s = "keep";
    QVERIFY(!dev.read_dev_string(s));
    version v(4, 5, 6);
    QVERIFY(!dev.read_fw_version(&v));
    QVERIFY(!dev.read_bl_version(&v));
    unsigned n = 77;
    QVERIFY(!dev.read_mfg_number(&n));
    QCOMPARE(int(id), 33);
    QCOMPARE(s, QString("keep"));
    QCOMPARE(v.toQString(), QString("4.5.6"));
    QCOMPARE(n, 77u);

    // A carrier there: its answer behind the echo is taken, even one whose
    // bytes equal the request's.
    sim.addCarrier(9, 70);
    sim.edit(9, [](KSimCarrier& c) { c.memory.replace(0x0410, 4, QByteArray::fromHex("10000404")); });
    QVERIFY(dev.read_cfg_data(0x0410, &four));
    QCOMPARE(four.toHex(), QByteArray("10000404"));
    QVERIFY(dev.write_cfg_data(0x0010, QByteArray("ab")));
    QCOMPARE(sim.carrier(9).memory.mid(0x0010, 2), QByteArray("ab"));
    QVERIFY(dev.read_dev_id(&id));
    QCOMPARE(int(id), 70);
    QVERIFY(dev.read_dev_string(s));
    // With no edit, the carrier at 9 reports VRT-640-9 and manufacturing number 100000.
    QCOMPARE(s, QString("VRT-640-9"));
    QVERIFY(dev.read_mfg_number(&n));
    QCOMPARE(n, 100000u);
}

// A carrier that answers for an address not its own (a bouncing switch)
// names its own address: the poll of the other address is not answered.
void TestMultidev::answerFromAnotherCarrier()
{
    KBusSim sim;
    sim.addCarrier(8, 70);
    sim.edit(8, [](KSimCarrier& c) { c.alsoAnswers = {9}; });
    KSimSerial line(sim);
    KMultidev eight(8), nine(9);
    eight.set_backend(&line);
    nine.set_backend(&line);
    EVRTDevId id;
    QVERIFY(eight.read_dev_id(&id));
    QVERIFY(!nine.read_dev_id(&id));
    QByteArray four(4, 'k');
    QVERIFY(!nine.read_cfg_data(0, &four));
    QCOMPARE(four, QByteArray(4, 'k'));
    QVERIFY(!nine.write_cfg_data(0, four));
    // Four requests reached carrier 8: eight's id read and nine's three requests, and nine refused
    // all three answers.
    QCOMPARE(sim.carrier(8).requests, 4); // it did answer them
}

// Every row must be refused before a frame is written. 201 bytes is one over maxData, the
// addresses need more than 16 bits, one read has a null buffer, and the firmware and
// manufacturing-number writes are refused too.
void TestMultidev::refusals_data()
{
    QTest::addColumn<Op>("op");
    QTest::newRow("write 201 bytes") << Op([](KMultidev& d) { return d.write_cfg_data(0, QByteArray(201, 'a')); });
    QTest::newRow("read 201 bytes") << Op([](KMultidev& d) {
        QByteArray b(201, '\0');
        return d.read_cfg_data(0, &b);
    });
    QTest::newRow("read above 16 address bits") << Op([](KMultidev& d) {
        QByteArray b(4, '\0');
        return d.read_cfg_data(0x10000, &b);
    });
    QTest::newRow("write above 16 address bits") << Op([](KMultidev& d) { return d.write_cfg_data(0x10100, 'x'); });
    QTest::newRow("read into nothing") << Op([](KMultidev& d) { return d.read_cfg_data(0, static_cast<QByteArray*>(nullptr)); });
    QTest::newRow("firmware") << Op([](KMultidev& d) {
        const QByteArray block(64, '\0');
        return d.write_firmware(&block);
    });
    QTest::newRow("manufacturing number write") << Op([](KMultidev& d) { return d.write_mfg_number(12345); });
}

// line.written stays empty, and a device never given a backend refuses the same operations.
void TestMultidev::refusals()
{
    QFETCH(Op, op);
    KBusSim sim;
    sim.addCarrier(8);
    KSimSerial line(sim);
    KMultidev dev(8);
    dev.set_backend(&line);
    QVERIFY(!op(dev));
    QVERIFY(line.written.isEmpty());

    KMultidev unbound(8);
    QVERIFY(!op(unbound));
}

void TestMultidev::failedTransport()
{
    KBusSim sim;
    sim.addCarrier(8);
    KSimSerial line(sim);
    KMultidev dev(8);
    KMultidev absent(9);
    dev.set_backend(&line);
    absent.set_backend(&line);
    EVRTDevId id;
    QVERIFY(dev.read_dev_id(&id));
    QVERIFY(!absent.read_dev_id(&id)); // nobody answers at 9
    // Closing the line makes even the present carrier fail for reads, writes and the id.
    line.lineOpen = false;
    QVERIFY(!dev.read_dev_id(&id));
    QByteArray b(4, '\0');
    QVERIFY(!dev.write_cfg_data(0, b));
    QVERIFY(!dev.read_cfg_data(0, &b));
}

// KMultidev is a KProto that qobject_cast reaches; read_fw_kind gives 0 without any backend.
void TestMultidev::isBusProtocol()
{
    KMultidev dev(11);
    KProto* proto = &dev;
    QVERIFY(qobject_cast<KMultidev*>(proto) == &dev);
    QCOMPARE(int(dev.read_fw_kind()), 0);
}

// Builds a main with only a QCoreApplication and runs every private slot.
QTEST_GUILESS_MAIN(TestMultidev)
#include "test_multidev.moc"
