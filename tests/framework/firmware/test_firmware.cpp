/*
 * Tests the firmware path: xtea_crypt against an independent round and a fixed vector,
 * kservice::firmwareKey reading a hex key from service.ini, and StubDevice::updateFWBody.
 * updateFWBody checks an image's marker and id bytes, deciphers the image in place and passes the
 * body to a MemProto link in blocks, each led by an offset header. init gives each test a fresh
 * service.ini with the test key in a temporary directory, and cleanup clears the path, so a test
 * that rewrites or deletes the file touches only itself. UnitLink lets a test change which unit
 * answers around each block.
 */
#include "kfirmware.h"
#include "kserviceini.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "stubdevice.h"
#include "unitstop.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Key bytes 00 01 02 ... 0F.
const char* const TestKeyHex = "000102030405060708090a0b0c0d0e0f";

// The round written out independently of the framework's code: 64-bit
// arithmetic masked to 32 bits.
void referenceEncipher(unsigned char block[8], const uint64_t k[4])
{
    const uint64_t m = 0xFFFFFFFFu;
    uint64_t l = 0, r = 0;
    // Bytes 0-3 and 4-7 are read little-endian into the two halves, so block[3] ends up as the top
    // byte of l.
    for (int i = 3; i >= 0; --i) {
        l = (l << 8) | block[i];
        r = (r << 8) | block[4 + i];
    }
    uint64_t s = 0;
    for (int i = 0; i < 32; ++i) {
        // The first half-round picks the key word by the sum's low two bits, the second by bits 11
        // and 12 after the sum has advanced.
        l = (l + ((((r << 4) & m) ^ (r >> 5)) + (s ^ r) + k[s & 3])) & m;
        s = (s + 0x9E3779B9u) & m;
        r = (r + ((((l << 4) & m) ^ (l >> 5)) + (s ^ l) + k[(s >> 11) & 3])) & m;
    }
    for (int i = 0; i < 4; ++i) {
        block[i] = (l >> (8 * i)) & 0xFF;
        block[4 + i] = (r >> (8 * i)) & 0xFF;
    }
}

// The unit behind the link; the test acts around each firmware block.
class UnitLink : public MemProto
{
public:
    // The constructor body runs after transport is built, so the backend pointer refers to a
    // constructed member.
    UnitLink() { set_backend(&transport); }
    bool write_firmware(const QByteArray* block) override
    {
        // count(Firmware) is taken before and after the base write. The first hook sees the writes
        // already made (0 for the first block); the second includes this one, refused writes too,
        // so sent == 2 fires once the second block has gone.
        if (beforeBlock)
            beforeBlock(count(Firmware));
        const bool ok = MemProto::write_firmware(block);
        if (afterBlock)
            afterBlock(count(Firmware));
        return ok;
    }
    UnitTransport transport;
    std::function<void(int)> beforeBlock; // blocks asked for so far
    std::function<void(int)> afterBlock;
};

} // namespace

class TestFirmware : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cipherVector();
    void cipherRoundTrip();
    void keyFile_data();
    void keyFile();
    void longOffsets();
    void shortOffsetsLengthAndSkip();
    void refused_data();
    void refused();
    void refusedBlockStops();
    void zeroBlockSize();
    void unitGoneOrChanged_data();
    void unitGoneOrChanged();
    void missingKeyRefuses_data();
    void missingKeyRefuses();

private:
    void writeIni(const QByteArray& content);
    QByteArray encipheredFile(char marker, char idByte, const QByteArray& body);
    QTemporaryDir dir;
    // The same bytes as TestKeyHex, packed four to a word little-endian: bytes 00 01 02 03 make
    // 0x03020100.
    uint32_t key[4] = {0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C};
};

void TestFirmware::writeIni(const QByteArray& content)
{
    QFile f(dir.filePath("service.ini"));
    // Truncate makes each write replace the whole file, so a test's content fully replaces what
    // init wrote.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void TestFirmware::init()
{
    QVERIFY(dir.isValid());
    kservice::setIniPath(dir.filePath("service.ini"));
    writeIni(QByteArray("[Service]\r\nFirmwareKey = ") + TestKeyHex + "\r\n");
}

void TestFirmware::cleanup()
{
    kservice::setIniPath(QString());
}

QByteArray TestFirmware::encipheredFile(char marker, char idByte, const QByteArray& body)
{
    QByteArray file;
    // Marker and id go through the cipher with the body. Only a trailing partial 8-byte block
    // stays plain: a 2048-byte body makes a 2050-byte file with 256 blocks enciphered and its last
    // 2 bytes as they were.
    file.append(marker).append(idByte).append(body);
    xtea_crypt(true, file.data(), file.size(), key);
    return file;
}

void TestFirmware::cipherVector()
{
    const uint64_t k[4] = {0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C};
    unsigned char expected[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    referenceEncipher(expected, k);
    // The same vector as worked out by hand from the round definition.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(expected), 8), QByteArray::fromHex("97e6c4a05ba857eb"));

    QByteArray data = QByteArray::fromHex("0123456789abcdef");
    // Enciphering must give the reference's result, and deciphering (false) must restore the plain
    // block.
    xtea_crypt(true, data.data(), data.size(), key);
    QCOMPARE(data, QByteArray::fromHex("97e6c4a05ba857eb"));
    xtea_crypt(false, data.data(), data.size(), key);
    QCOMPARE(data, QByteArray::fromHex("0123456789abcdef"));
}

void TestFirmware::cipherRoundTrip()
{
    // A trailing partial block stays as it is.
    QByteArray plain;
    // 27 bytes are three 8-byte blocks and 3 left over, so the first 24 bytes must change and the
    // last 3 must not; char(i * 37) wraps, giving varied bytes.
    for (int i = 0; i < 27; ++i)
        plain.append(char(i * 37));
    QByteArray data = plain;
    xtea_crypt(true, data.data(), data.size(), key);
    QVERIFY(data.left(24) != plain.left(24));
    QCOMPARE(data.mid(24), plain.mid(24));
    xtea_crypt(false, data.data(), data.size(), key);
    QCOMPARE(data, plain);
}

void TestFirmware::keyFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    // Accepted: exactly 32 hex digits in either case under [Service], with spaces around the = and
    // the key allowed, and comments and other sections ignored. Refused: 31 or 33 digits, a
    // non-hex digit, a sign, the key only in another section, an empty file.
    QTest::newRow("lower case") << QByteArray("[Service]\nFirmwareKey=000102030405060708090a0b0c0d0e0f\n") << true;
    QTest::newRow("upper case, comments")
        << QByteArray("; maker settings\n[Other]\nFirmwareKey=zz\n[Service]\n  FirmwareKey =  000102030405060708090A0B0C0D0E0F  \n")
        << true;
    QTest::newRow("31 digits") << QByteArray("[Service]\nFirmwareKey=000102030405060708090a0b0c0d0e0\n") << false;
    QTest::newRow("33 digits") << QByteArray("[Service]\nFirmwareKey=000102030405060708090a0b0c0d0e0f0\n") << false;
    QTest::newRow("not hex") << QByteArray("[Service]\nFirmwareKey=000102030405060708090a0b0c0d0e0g\n") << false;
    QTest::newRow("sign") << QByteArray("[Service]\nFirmwareKey=+00102030405060708090a0b0c0d0e0f\n") << false;
    QTest::newRow("other section") << QByteArray("[Other]\nFirmwareKey=000102030405060708090a0b0c0d0e0f\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestFirmware::keyFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    writeIni(content);
    // Filled with 1 to 4 so a refused key can be seen to leave the array's first word unwritten.
    uint32_t got[4] = {1, 2, 3, 4};
    QCOMPARE(kservice::firmwareKey(got), ok);
    if (ok) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(got[i], key[i]);
    } else {
        QCOMPARE(got[0], 1u);
    }
}

void TestFirmware::longOffsets()
{
    StubDevice dev(80);
    MemProto link;
    QByteArray body(2048, 0);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i);
    QByteArray image = encipheredFile(0x10, 80, body);
    // With 4, each 1024-byte block is led by a 4-byte little-endian offset into the body. So the
    // 2048-byte body gives offsets 0 and 1024, the latter as 00 04 00 00, and the marker and id
    // bytes are not sent.
    QCOMPARE(dev.updateFWBody(&link, &image, 1024, 4), DevOperOk);
    QCOMPARE(link.firmwareBlocks.size(), 2);
    QCOMPARE(link.firmwareBlocks[0].left(4), QByteArray::fromHex("00000000"));
    QCOMPARE(link.firmwareBlocks[1].left(4), QByteArray::fromHex("00040000"));
    QCOMPARE(link.firmwareBlocks[0].mid(4), body.left(1024));
    QCOMPARE(link.firmwareBlocks[1].mid(4), body.mid(1024));
    // The caller's image stays deciphered.
    QCOMPARE(image.mid(2), body);
}

void TestFirmware::shortOffsetsLengthAndSkip()
{
    StubDevice dev(60);
    MemProto link;
    // 130 bytes: a 60-byte chunk, an erased 60-byte chunk, an erased 10-byte tail.
    QByteArray body = QByteArray(60, 0x11) + QByteArray(60, char(0xFF)) + QByteArray(10, char(0xFF));
    QByteArray image = encipheredFile(0x10, 60, body);
    // With 3 each block is led by a 2-byte big-endian offset and a 1-byte length. The all-0xFF
    // 60-byte chunk is skipped, yet the 10-byte erased tail still goes: offset 120 = 0x0078 and
    // length 10 = 0x0A give 00 78 0A.
    QCOMPARE(dev.updateFWBody(&link, &image, 60, 3), DevOperOk);
    QCOMPARE(link.firmwareBlocks.size(), 2);
    QCOMPARE(link.firmwareBlocks[0].left(3), QByteArray::fromHex("00003c"));
    QCOMPARE(link.firmwareBlocks[0].mid(3), QByteArray(60, 0x11));
    QCOMPARE(link.firmwareBlocks[1].left(3), QByteArray::fromHex("00780a"));
    QCOMPARE(link.firmwareBlocks[1].mid(3), QByteArray(10, char(0xFF)));

    // Without flag 1 the erased chunk goes too, with offset 00 3C.
    link.firmwareBlocks.clear();
    // The call above left the image deciphered, so it is built again.
    image = encipheredFile(0x10, 60, body);
    QCOMPARE(dev.updateFWBody(&link, &image, 60, 2), DevOperOk);
    QCOMPARE(link.firmwareBlocks.size(), 3);
    QCOMPARE(link.firmwareBlocks[1].left(3), QByteArray::fromHex("003c3c"));
}

void TestFirmware::refused_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray body(64, 0x22);
    // Each row is refused before any block is sent: a wrong marker, an id other than the device's
    // 80, an image never enciphered (deciphering scrambles its header), and files too short to
    // hold marker and id.
    QTest::newRow("wrong marker") << encipheredFile(0x11, 80, body);
    QTest::newRow("foreign id") << encipheredFile(0x10, 81, body);
    QTest::newRow("not enciphered") << (QByteArray("\x10\x50", 2) + body);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one byte") << QByteArray("\x10", 1);
}

void TestFirmware::refused()
{
    QFETCH(QByteArray, image);
    StubDevice dev(80);
    MemProto link;
    QCOMPARE(dev.updateFWBody(&link, &image, 1024, 4), DevOperForeignFirmware);
    QVERIFY(link.firmwareBlocks.isEmpty());
}

void TestFirmware::refusedBlockStops()
{
    StubDevice dev(80);
    MemProto link;
    // The link refuses every firmware write from the second on: of the four 1024-byte blocks only
    // the first is accepted, and the upgrade stops at the refusal.
    link.failFrom(MemProto::Firmware, 1);
    QByteArray image = encipheredFile(0x10, 80, QByteArray(4096, 0x33));
    QCOMPARE(dev.updateFWBody(&link, &image, 1024, 4), DevOperWriteFailed);
    QCOMPARE(link.firmwareBlocks.size(), 1);
}

void TestFirmware::zeroBlockSize()
{
    StubDevice dev(80);
    MemProto link;
    QByteArray image = encipheredFile(0x10, 80, QByteArray(16, 0x33));
    const QByteArray before = image;
    // A zero block size is refused before the image is deciphered, so the image is left byte for
    // byte as built.
    QCOMPARE(dev.updateFWBody(&link, &image, 0, 4), DevOperWriteFailed);
    QVERIFY(link.firmwareBlocks.isEmpty());
    QCOMPARE(image, before);
}

// Another unit takes the link, or the unit is pulled out, before the first
// block or midway: nothing more reaches any unit, the upgrade is no
// success, and the user learns how far it got.
void TestFirmware::unitGoneOrChanged_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<quint64>("unitAfter");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("blocks"); // the blocks the link took
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("words");
    // By the row names, unitAfter is the unit at the link afterwards: 0 when pulled out, 2 for
    // another unit, 1 for the same unit.
    QTest::newRow("another unit before the first block")
        << "before" << quint64(2) << 7 << 0 << unitstop::upgradeNothing() << QString();
    QTest::newRow("pulled out before the first block")
        << "before" << quint64(0) << 7 << 0 << unitstop::upgradeNothing() << QString();
    QTest::newRow("another unit after block 2") << "after2" << quint64(2) << 7 << 2 << unitstop::upgradePart()
                                                << QString();
    // The node goes dead under block 2: the main window's box says so.
    QTest::newRow("pulled out under block 2")
        << "under2" << quint64(0) << 2 << 1 << QString() << unitstop::words(unitstop::upgradePart());
    QTest::newRow("block 2 refused by the unit at the link")
        << "under2" << quint64(1) << 2 << 1 << QString() << QString();
}

void TestFirmware::unitGoneOrChanged()
{
    QFETCH(QString, when);
    QFETCH(quint64, unitAfter);
    QFETCH(int, result);
    QFETCH(int, blocks);
    QFETCH(QString, box);
    QFETCH(QString, words);
    ScriptedDialogs dialogs;
    StubDevice dev(80);
    UnitLink link;
    QByteArray image = encipheredFile(0x10, 80, QByteArray(4096, 0x33));
    if (when == "before") {
        // Waiting among the events the upgrade lets through before block 1.
        QMetaObject::invokeMethod(
            qApp, [&] { link.transport.unit = unitAfter; }, Qt::QueuedConnection);
    } else if (when == "after2") {
        link.afterBlock = [&](int sent) {
            if (sent == 2)
                link.transport.unit = unitAfter;
        };
    } else {
        // The change and the refusal are set just before the second write, so that write is
        // attempted and fails.
        link.beforeBlock = [&](int asked) {
            if (asked == 1) {
                link.transport.unit = unitAfter;
                link.failFrom(MemProto::Firmware, 1);
            }
        };
    }
    QCOMPARE(int(dev.updateFWBody(&link, &image, 1024, 4)), result);
    QCOMPARE(link.firmwareBlocks.size(), blocks);
    // In the under2 rows the refused attempt counts too: two writes were made and one block was
    // accepted.
    QCOMPARE(link.count(MemProto::Firmware), when == "under2" ? 2 : blocks);
    // Only rows where the change is found between blocks show a box. The under2 rows leave failure
    // words on the device instead, or none when the same unit refused.
    QCOMPARE(dialogs.messageTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    if (!box.isEmpty()) {
        QCOMPARE(dialogs.messages[0].title, QString("Firmware upgrade"));
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
    }
    QCOMPARE(dev.takeFailureWords(), words);
}

void TestFirmware::missingKeyRefuses_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no file") << false << QByteArray();
    QTest::newRow("no key") << true << QByteArray("[Service]\n");
    QTest::newRow("malformed key") << true << QByteArray("[Service]\nFirmwareKey=0001020304050607XYZ\n");
}

void TestFirmware::missingKeyRefuses()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QByteArray image = encipheredFile(0x10, 80, QByteArray(64, 0x44));
    const QByteArray before = image;
    // The file init wrote is either replaced or deleted.
    if (fileExists)
        writeIni(content);
    else
        QVERIFY(QFile::remove(dir.filePath("service.ini")));
    ScriptedDialogs dialogs;
    StubDevice dev(80);
    MemProto link;
    // A missing or unreadable key cancels the upgrade before deciphering. Nothing is sent and the
    // image is unchanged; one critical message names service.ini but does not echo the key text.
    QCOMPARE(dev.updateFWBody(&link, &image, 1024, 4), DevOperCancelled);
    QVERIFY(link.firmwareBlocks.isEmpty());
    QCOMPARE(image, before);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
    QVERIFY(dialogs.messages[0].text.contains("service.ini"));
    QVERIFY(!dialogs.messages[0].text.contains("0001020304"));
}

QTEST_MAIN(TestFirmware)
#include "test_firmware.moc"
