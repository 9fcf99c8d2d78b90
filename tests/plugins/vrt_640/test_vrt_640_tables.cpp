// The VRT-640's tables and the packing of the channel masks into the
// configuration image, without any widget.
#include "kcfgdevice.h"
#include "kparamdescr.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"

#include <QtTest>

namespace {

// Checks of `places` places, all accounted for but the listed (place,
// channel) pairs, counted from 1.
QVector<uint8_t> checksExcept(int places, const QList<QPair<int, int>>& unaccounted)
{
    // Each entry starts at 3, with bit 0 for channel 1 and bit 1 for channel 2, and both set means
    // accounted for. Each listed pair clears one bit, so checksExcept(8, {{3, 1}, {3, 2}}) leaves
    // entry 2 at 0 and every other entry at 3.
    QVector<uint8_t> checks(places, 3);
    for (const auto& pc : unaccounted)
        checks[pc.first - 1] &= uint8_t(~(1u << (pc.second - 1)));
    return checks;
}

// The four channel-mask bytes, image bytes 5 to 8; an image shorter than 9 bytes gives fewer.
QByteArray maskBytes(const QByteArray& image)
{
    return image.mid(5, 4);
}

} // namespace

// addColumn and QFETCH can carry check vectors through the data rows only once QVector<uint8_t> is
// declared as a metatype.
Q_DECLARE_METATYPE(QVector<uint8_t>)

class TestVrt640Tables : public QObject
{
    Q_OBJECT

private slots:
    void moduleTable();
    void parameterTable();
    void pack_data();
    void pack();
    void everyBitHasItsPlace_data();
    void everyBitHasItsPlace();
    void unpack_data();
    void unpack();
    void roundTrip();
    void refusals();
};

void TestVrt640Tables::moduleTable()
{
    QCOMPARE(moduleDescrQnty, 10);
    // Ten module ids, 1 to 10: each must occur in exactly one row and be found again by
    // moduleRowForId, while 0 and 11 find no row and give -1.
    for (int id = 1; id <= 10; ++id) {
        int rows = 0;
        for (const KVRT640ModuleDescr& m : moduleDescr)
            rows += m.id == id ? 1 : 0;
        QCOMPARE(rows, 1);
        QCOMPARE(moduleDescr[moduleRowForId(id)].id, EVRT640ModuleId(id));
    }
    QCOMPARE(moduleRowForId(0), -1);
    QCOMPARE(moduleRowForId(11), -1);
    // No translation installed: the source text.
    QCOMPARE(moduleDescr[3].getName(), QString("VRT-670-10X"));
    QCOMPARE(moduleDescr[9].moduleClass, KVRT640ModuleDescr::classVrt735);
    QCOMPARE(moduleDescr[8].moduleClass, KVRT640ModuleDescr::classVrt5XX);
    // Checks show for the modules with channels: items 2 to 8.
    QCOMPARE(moduleChannelString(), QByteArray("00111111100"));
    QCOMPARE(moduleChannelsForItem(0), 0);
    QCOMPARE(moduleChannelsForItem(2), 1);
    QCOMPARE(moduleChannelsForItem(3), 2);
    QCOMPARE(moduleChannelsForItem(11), 0);
}

void TestVrt640Tables::parameterTable()
{
    // 54 rows: six Comm rows, then three rows for each of the 16 places. Place p's Barrier is row
    // 6 + 3p, so place M16 (p = 15) is row 51 and its Ch2 mask is row 53, the last.
    QCOMPARE(paramsQnty, 54);
    const char* const comm[] = {"Modbus address",      "Baud rate", "Parity", "Stop bits", "Interframe interval",
                                "Fault status reset mode"};
    // The Comm settings sit at bytes 0 to 4 and 25, around the packed masks in bytes 5 to 8 and
    // the places' module ids in bytes 9 to 24.
    const int addresses[] = {0, 1, 2, 3, 4, 25};
    const float defaults[] = {1, 1, 1, 1, 4, 0};
    const float offsets[] = {0, 1, 1, 1, 0, 0};
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(params[row].section, QString("Comm"));
        QCOMPARE(params[row].name, QString(comm[row]));
        QCOMPARE(int(params[row].address), addresses[row]);
        QCOMPARE(params[row].def, defaults[row]);
        QCOMPARE(params[row].offset, offsets[row]);
    }
    for (int p = 0; p < 16; ++p) {
        const QString section = QString("Slot M%1").arg(p + 1);
        const int row = 6 + 3 * p;
        QCOMPARE(params[row].name, QString("Barrier"));
        QCOMPARE(int(params[row].address), 9 + p);
        QCOMPARE(params[row].def, 3.0f);
        QCOMPARE(params[row + 1].name, QString("Ch1 mask"));
        // The masks have no byte of their own: vrt640PackMasks packs them, two bits per place,
        // into bytes 5 to 8.
        QCOMPARE(params[row + 1].address, noAddress);
        QCOMPARE(params[row + 2].name, QString("Ch2 mask"));
        QCOMPARE(params[row + 2].address, noAddress);
        for (int r = row; r < row + 3; ++r)
            QCOMPARE(params[r].section, section);
        // Each place lookup answers only for its own row kind, so it gives -1 for a Ch1 row as a
        // Barrier and for a Ch2 row as channels.
        QCOMPARE(vrt640BarrierPlace(row), p);
        QCOMPARE(vrt640ChannelsPlace(row + 1), p);
        QCOMPARE(vrt640BarrierPlace(row + 1), -1);
        QCOMPARE(vrt640ChannelsPlace(row + 2), -1);
    }
    for (int row = 0; row < paramsQnty; ++row) {
        QCOMPARE(params[row].type, ptUByte);
        QCOMPARE(int(params[row].mask), 0);
        QCOMPARE(params[row].factor, 1.0f);
    }
    // Address 25 is the highest of any row, so the span from 0 must cover the whole image, the 26
    // bytes the plugin test reads.
    uint16_t first = 0, size = 0;
    KCfgDevice::configSpan(params, paramsQnty, &first, &size);
    QCOMPARE(int(first), 0);
    QCOMPARE(int(size), vrt640ImageSize);
    QVERIFY(!KParamDescr::verifyParams("VRT-640"));
}

void TestVrt640Tables::pack_data()
{
    QTest::addColumn<QVector<uint8_t>>("checks");
    QTest::addColumn<QByteArray>("masks"); // image bytes 5 to 8

    // A set mask bit marks a channel not accounted for, so all checks at 3 pack to zeros. The
    // 8-place rows keep bytes 7 and 8 at the 0xFF the image started with.
    QTest::newRow("16: all accounted") << checksExcept(16, {}) << QByteArray::fromHex("00000000");
    QTest::newRow("8: all accounted") << checksExcept(8, {}) << QByteArray::fromHex("0000ffff");
    QTest::newRow("16: none accounted") << QVector<uint8_t>(16, 0) << QByteArray::fromHex("ffffffff");
    QTest::newRow("8: none accounted") << QVector<uint8_t>(8, 0) << QByteArray::fromHex("ffffffff");
    // Place 1 channel 2 is bit 1 of byte 8, giving 0x02. Place 16 (p = 15) lands in byte 4 + 4 - 3
    // = 5 at bit 2·3 + 1 = 7, giving 0x80.
    QTest::newRow("16: channel 2 of places 1 and 16")
        << checksExcept(16, {{1, 2}, {16, 2}}) << QByteArray::fromHex("80000002");
    QTest::newRow("8: channel 2 of places 1 and 8")
        << checksExcept(8, {{1, 2}, {8, 2}}) << QByteArray::fromHex("8002ffff");
    // Place 5 (p = 4) goes to byte 7 bit 0, giving 0x01, and place 12 (p = 11) to byte 6 bit 6,
    // giving 0x40.
    QTest::newRow("16: channel 1 of places 5 and 12")
        << checksExcept(16, {{5, 1}, {12, 1}}) << QByteArray::fromHex("00400100");
    // With 8 places the byte is 6 - p / 4. Place 3 fills bits 4 and 5 of byte 6, giving 0x30, and
    // place 6 sets bit 2 of byte 5, giving 0x04.
    QTest::newRow("8: both channels of place 3, channel 1 of place 6")
        << checksExcept(8, {{3, 1}, {3, 2}, {6, 1}}) << QByteArray::fromHex("0430ffff");
}

void TestVrt640Tables::pack()
{
    QFETCH(QVector<uint8_t>, checks);
    QFETCH(QByteArray, masks);
    // Starting from all 0xFF shows both that packing writes zeros for accounted channels and that
    // it leaves every byte outside the used mask bytes alone.
    QByteArray image(vrt640ImageSize, char(0xFF));
    QVERIFY(vrt640PackMasks(checks, &image));
    QCOMPARE(maskBytes(image).toHex(), masks.toHex());
    // Nothing else of the image is touched.
    QCOMPARE(image.left(5), QByteArray(5, char(0xFF)));
    QCOMPARE(image.mid(9), QByteArray(vrt640ImageSize - 9, char(0xFF)));
}

void TestVrt640Tables::everyBitHasItsPlace_data()
{
    QTest::addColumn<int>("places");
    QTest::newRow("8 places") << 8;
    QTest::newRow("16 places") << 16;
}

void TestVrt640Tables::everyBitHasItsPlace()
{
    QFETCH(int, places);
    // One channel not accounted for sets exactly its own bit: place 4j + k + 1
    // in byte 4 + P / 4 - j, channel 1 in bit 2k, channel 2 in bit 2k + 1.
    for (int p = 0; p < places; ++p) {
        for (int c = 0; c < 2; ++c) {
            // 0x5A in every byte tells the mask bytes the pack rewrote whole apart from those it
            // left.
            QByteArray image(vrt640ImageSize, char(0x5A));
            QVERIFY(vrt640PackMasks(checksExcept(places, {{p + 1, c + 1}}), &image));
            // With 16 places, place 1 (p = 0) maps to byte 8 and place 16 (p = 15) to byte 5. With
            // 8 places only bytes 5 and 6 are used.
            const int byte = 4 + places / 4 - p / 4;
            for (int i = 5; i <= 8; ++i) {
                uint8_t expected = 0;
                if (i == byte)
                    expected = uint8_t(1u << (2 * (p % 4) + c));
                else if (i > 4 + places / 4)
                    expected = 0x5A; // bytes the 8-place model does not use
                QCOMPARE(uint8_t(image.at(i)), expected);
            }
        }
    }
}

void TestVrt640Tables::unpack_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QByteArray>("masks");
    QTest::addColumn<QVector<uint8_t>>("checks");

    QTest::newRow("16: all zero, every check set") << 16 << QByteArray::fromHex("00000000") << QVector<uint8_t>(16, 3);
    QTest::newRow("16: all ones, every check clear") << 16 << QByteArray::fromHex("ffffffff") << QVector<uint8_t>(16, 0);
    QTest::newRow("8: all zero") << 8 << QByteArray::fromHex("00000000") << QVector<uint8_t>(8, 3);
    QTest::newRow("8: all ones") << 8 << QByteArray::fromHex("ffffffff") << QVector<uint8_t>(8, 0);
    // The 8-place unpack reads only bytes 5 and 6, so ff or 00 in bytes 7 and 8 gives the same
    // checks.
    QTest::newRow("8: bytes 7 and 8 are not read")
        << 8 << QByteArray::fromHex("8002ffff") << checksExcept(8, {{1, 2}, {8, 2}});
    QTest::newRow("8: bytes 7 and 8 zero") << 8 << QByteArray::fromHex("80020000") << checksExcept(8, {{1, 2}, {8, 2}});
    QTest::newRow("16: places 1 and 16") << 16 << QByteArray::fromHex("80000002") << checksExcept(16, {{1, 2}, {16, 2}});
}

void TestVrt640Tables::unpack()
{
    QFETCH(int, places);
    QFETCH(QByteArray, masks);
    QFETCH(QVector<uint8_t>, checks);
    // 0x11 around the masks shows that unpacking takes nothing from outside the mask bytes.
    QByteArray image(vrt640ImageSize, char(0x11));
    image.replace(5, 4, masks);
    QVector<uint8_t> got;
    QVERIFY(vrt640UnpackMasks(image, places, &got));
    QCOMPARE(got, checks);
}

void TestVrt640Tables::roundTrip()
{
    for (int places : {8, 16}) {
        QVector<uint8_t> checks(places);
        for (int pattern = 0; pattern < 64; ++pattern) {
            for (int p = 0; p < places; ++p)
                checks[p] = uint8_t((pattern * 7 + p * 5 + p / 3) % 4);
            QByteArray image(vrt640ImageSize, char(0xFF));
            QVERIFY(vrt640PackMasks(checks, &image));
            QVector<uint8_t> back;
            QVERIFY(vrt640UnpackMasks(image, places, &back));
            QCOMPARE(back, checks);
        }
    }
}

void TestVrt640Tables::refusals()
{
    QByteArray image(vrt640ImageSize, char(0xFF));
    // Only 8 or 16 places are packed. Both 12 places and a null image are refused, and the image
    // is unchanged afterwards.
    QVERIFY(!vrt640PackMasks(QVector<uint8_t>(12, 3), &image));
    QVERIFY(!vrt640PackMasks(QVector<uint8_t>(16, 3), nullptr));
    QCOMPARE(image, QByteArray(vrt640ImageSize, char(0xFF)));

    // An image too short to hold the masks changes nothing.
    QByteArray shortImage(8, char(0xFF));
    // 16 places need byte 8, so an 8-byte image is refused and left untouched. 8 places need only
    // bytes 5 and 6, so packing succeeds.
    QVERIFY(!vrt640PackMasks(QVector<uint8_t>(16, 3), &shortImage));
    QCOMPARE(shortImage, QByteArray(8, char(0xFF)));
    QVERIFY(vrt640PackMasks(QVector<uint8_t>(8, 3), &shortImage));
    QVector<uint8_t> checks(16, 7);
    // A refused unpack leaves the output as it was; the 7s show nothing was written. 4 places are
    // refused even with a full 26-byte image.
    QVERIFY(!vrt640UnpackMasks(QByteArray(8, 0), 16, &checks));
    QCOMPARE(checks, QVector<uint8_t>(16, 7));
    QVERIFY(!vrt640UnpackMasks(QByteArray(26, 0), 4, &checks));
    QCOMPARE(checks, QVector<uint8_t>(16, 7));
    // Seven bytes reach byte 6, enough for 8 places. The 16-entry output is replaced by 8 entries,
    // all 3, since zero bits mean accounted for.
    QVERIFY(vrt640UnpackMasks(QByteArray(7, 0), 8, &checks));
    QCOMPARE(checks, QVector<uint8_t>(8, 3));
}

QTEST_MAIN(TestVrt640Tables)
#include "test_vrt_640_tables.moc"
