// The VRT-820 device operations over a memory protocol: the bytes a write
// sends for each variant, reading (also images the page cannot show, and
// failures), comparisons with the device and with files through the
// plug-in's own compare actions, leaving a comparison, configuration files
// whose values the rules must follow, and the firmware blocks.
#include "kbitwidget.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kfirmware.h"
#include "kserviceini.h"
#include "kvrt820_form.h"
#include "kvrt820device.h"
#include "kvrt820tables.h"
#include "memproto.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int spanStart = 10;
constexpr int spanSize = 28;

struct Variant
{
    const char* name;
    int port1, port2, optics;
};

const Variant variants[] = {
    {"VRT-820-003", 0, 0, 2}, {"VRT-820-023", 0, 2, 2}, {"VRT-820-103", 1, 0, 2},
    {"VRT-820-111", 1, 1, 0}, {"VRT-820-123", 1, 2, 2}, {"VRT-820-222", 2, 2, 1},
};

std::unique_ptr<KVRT820> makeDevice(const Variant& v)
{
    auto device = std::make_unique<KVRT820>(v.name, v.port1, v.port2, v.optics);
    device->face->resize(1366, 768);
    return device;
}

// A span with the given bytes set, 0xFF elsewhere; addresses are absolute.
QByteArray span(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray s(spanSize, char(0xFF));
    for (const auto& b : bytes)
        s[b.first - spanStart] = char(b.second);
    return s;
}

// What a device holds: both codes of every row in range.
// The port directions are those the commutations give (none where either
// is out of its list).
QByteArray heldSpan(int tx, int rx, int coding)
{
    const bool listed = tx >= 0 && tx < 5 && rx >= 0 && rx < 5;
    const int dir1 = listed ? port_directions[tx][rx][0] : 0;
    const int dir2 = listed ? port_directions[tx][rx][1] : 0;
    return span({{10, tx}, {11, rx}, {14, coding}, {15, coding}, {16, dir1}, {17, dir2}, {18, 1}, {20, 0x81},
                 {21, 0x3C}, {33, 1}, {34, 3}, {36, 2}, {37, 9}});
}

void putSpan(MemProto& mem, const QByteArray& s)
{
    mem.memory.replace(spanStart, spanSize, s);
}

int bits(const KBitWidget* w)
{
    int n = 0;
    for (int i = 0; i < w->count(); ++i)
        n |= w->testBit(i) ? 1 << i : 0;
    return n;
}

// What the page shows, one line per editor, and which rows are visible.
QStringList snapshot(KVRT820* d)
{
    Ui_KVRT820* ui = d->form();
    QStringList lines;
    const QList<QPair<const char*, QComboBox*>> combos{
        {"tx", ui->optical_tx_comm_combo},    {"tx coding", ui->optical_tx_coding_combo},
        {"rx", ui->optical_rx_comm_combo},    {"rx coding", ui->optical_rx_coding_combo},
        {"port 1", d->portCombo(1)},          {"port 2", d->portCombo(2)},
        {"safe used", ui->safe_used_combo},   {"baud", ui->baud_rate_combo},
        {"parity", ui->parity_combo},         {"stop", ui->stop_bits_combo},
        {"proto", ui->uart_proto_combo}};
    for (const auto& c : combos)
        lines << QString("%1: %2 %3%4")
                     .arg(c.first)
                     .arg(c.second->currentIndex())
                     .arg(c.second->currentText())
                     .arg(c.second->isHidden() ? " (hidden)" : "");
    lines << QString("safe: %1 %2 %3 %4")
                 .arg(bits(d->safeBits(1)))
                 .arg(bits(d->safeBits(2)))
                 .arg(d->safeBits(1)->isHidden() ? "hidden" : "shown")
                 .arg(d->safeBits(2)->isHidden() ? "hidden" : "shown");
    for (int l = 0; l < KVRT820Layers::LayerCount; ++l) {
        const auto layer = KVRT820Layers::Layer(l);
        lines << QString("layer %1: %2").arg(l).arg(d->diagram().shown(layer) ? d->diagram().loaded(layer) : "-");
    }
    return lines;
}

// The compare labels and marks that show.
QStringList shownCompare(KVRT820* d)
{
    QStringList out;
    for (QLabel* l : d->face->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        if (l->isHidden() || !(name.endsWith("_cmp") || name.endsWith("_h")))
            continue;
        out << (name.endsWith("_h") ? name : name + "=" + l->text());
    }
    out.sort();
    return out;
}

QByteArray fileText(KVRT820* d)
{
    QByteArray text;
    d->write_config(&text);
    return text;
}

const char* const testKey = "000102030405060708090a0b0c0d0e0f";

uint32_t keyWord(int i)
{
    const QByteArray k = QByteArray::fromHex(testKey);
    return uint32_t(uchar(k[4 * i])) | uint32_t(uchar(k[4 * i + 1])) << 8 | uint32_t(uchar(k[4 * i + 2])) << 16
           | uint32_t(uchar(k[4 * i + 3])) << 24;
}

QByteArray enciphered(QByteArray plain)
{
    const uint32_t key[4] = {keyWord(0), keyWord(1), keyWord(2), keyWord(3)};
    xtea_crypt(true, plain.data(), plain.size(), key);
    return plain;
}

} // namespace

class TestVrt820Ops : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QFile ini(folder.filePath("service.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Service]\nFirmwareKey = ") + testKey + "\n");
        ini.close();
        kservice::setIniPath(ini.fileName());
    }
    void cleanupTestCase() { kservice::setIniPath(QString()); }

    // ---- writing

    void defaultWrite_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArray>("bytes");
        // Both optics: the transmitter sends port 2, the receiver feeds port
        // 1; one 8-bit coding with recovery; port 1 outputs, port 2 inputs.
        const QByteArray both = span({{10, 2}, {11, 1}, {14, 3}, {15, 3}, {16, 1}, {17, 2}, {18, 0}, {20, 0}, {21, 0},
                                      {33, 0}, {34, 7}, {36, 1}, {37, 7}});
        QTest::newRow("003") << 0 << both;
        QTest::newRow("023") << 1 << both;
        QTest::newRow("103") << 2 << both;
        // Receiver only into both ports, 16-bit coding with recovery; the
        // transmitter, off, stands on the first coding of its full list.
        QTest::newRow("111") << 3
                             << span({{10, 0}, {11, 3}, {14, 1}, {15, 4}, {16, 1}, {17, 1}, {18, 0}, {20, 0}, {21, 0},
                                      {33, 0}, {34, 7}, {36, 1}, {37, 7}});
        QTest::newRow("123") << 4 << both;
        QTest::newRow("222") << 5
                             << span({{10, 3}, {11, 0}, {14, 4}, {15, 1}, {16, 2}, {17, 2}, {18, 0}, {20, 0}, {21, 0},
                                      {33, 0}, {34, 7}, {36, 1}, {37, 7}});
    }
    void defaultWrite()
    {
        QFETCH(int, variant);
        QFETCH(QByteArray, bytes);
        auto d = makeDevice(variants[variant]);
        MemProto mem;
        mem.memory[spanStart - 1] = char(0x5A);
        mem.memory[spanStart + spanSize] = char(0xA5);
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(mem.count(MemProto::WriteCfg), 1);
        QCOMPARE(mem.memory.mid(spanStart, spanSize).toHex(' '), bytes.toHex(' '));
        QCOMPARE(mem.memory.at(spanStart - 1), char(0x5A));
        QCOMPARE(mem.memory.at(spanStart + spanSize), char(0xA5));
        // The reset gives the same bytes after any edit.
        d->form()->baud_rate_combo->setCurrentIndex(2);
        QVERIFY(d->set_fixed_config(0));
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(mem.memory.mid(spanStart, spanSize).toHex(' '), bytes.toHex(' '));
    }

    void failedWrite()
    {
        auto d = makeDevice(variants[0]);
        MemProto mem;
        mem.failWrites = true;
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperWriteFailed);
        QCOMPARE(d->write_cfg_to_device(nullptr), DevOperWriteFailed);
    }

    // ---- reading

    // Written by one page, read by a fresh one: the same page, whatever the
    // variant allows.
    void roundTrip_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArray>("held");
        QTest::newRow("003 port 1 -> uart") << 0 << heldSpan(1, 4, 6);
        QTest::newRow("003 uart <-> uart") << 0 << heldSpan(4, 4, 3);
        QTest::newRow("023 port 1 <- port 2") << 1 << heldSpan(2, 1, 5);
        QTest::newRow("103 off, two ports") << 2 << heldSpan(0, 3, 4);
        QTest::newRow("111 off, port 2") << 3 << heldSpan(0, 2, 2);
        QTest::newRow("123 uart, port 1") << 4 << heldSpan(4, 1, 6);
        QTest::newRow("222 port 1, off") << 5 << heldSpan(1, 0, 1);
    }
    void roundTrip()
    {
        QFETCH(int, variant);
        QFETCH(QByteArray, held);
        const Variant& v = variants[variant];
        ScriptedDialogs dialogs;
        MemProto mem;
        putSpan(mem, held);
        auto first = makeDevice(v);
        QCOMPARE(first->read_cfg_from_device(&mem), DevOperOk);
        const QStringList shown = snapshot(first.get());
        // Every editor stands on an entry: nothing was out of reach.
        for (QComboBox* c : first->face->findChildren<QComboBox*>())
            QVERIFY2(c->currentIndex() >= 0, qPrintable(c->objectName()));
        QCOMPARE(first->write_cfg_to_device(&mem), DevOperOk);
        const QByteArray written = mem.memory.mid(spanStart, spanSize);
        auto second = makeDevice(v);
        QCOMPARE(second->read_cfg_from_device(&mem), DevOperOk);
        QCOMPARE(snapshot(second.get()), shown);
        QCOMPARE(second->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(mem.memory.mid(spanStart, spanSize).toHex(' '), written.toHex(' '));
        // What was held goes back whole; the coding of a direction that is
        // off stays as it was held.
        QCOMPARE(written.toHex(' '), held.toHex(' '));
        QCOMPARE(dialogs.messages.size(), 0);
    }

    // Two codings in the image: each direction keeps its own, and a write
    // sends them back as they were.
    void readCodings()
    {
        auto d = makeDevice(variants[0]);
        MemProto mem;
        QByteArray held = heldSpan(2, 1, 1);
        held[15 - spanStart] = 5; // receiver: 7 bit with majority
        putSpan(mem, held);
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        Ui_KVRT820* ui = d->form();
        QCOMPARE(ui->optical_rx_coding_combo->currentText(), KVRT820::optical_modes.at(4));
        QCOMPARE(ui->optical_tx_coding_combo->currentText(), KVRT820::optical_modes.at(0));
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(mem.memory.mid(14, 2).toHex(' '), QByteArray("01 05"));
    }

    // A pair the page cannot show: the transmitter sends both ports, so the
    // receiver may only be off. The row is marked, the read succeeds. (A
    // baud rate outside its list, with the UART in use.)
    void impossibleImage_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<QString>("marked");
        QTest::newRow("two ports and uart") << heldSpan(3, 4, 4) << "optical_rx_comm_combo";
        QTest::newRow("commutation 7") << heldSpan(7, 0, 3) << "optical_tx_comm_combo";
        QTest::newRow("coding 0") << heldSpan(2, 1, 0) << "optical_rx_coding_combo";
        QTest::newRow("baud 11") << [] {
            QByteArray s = heldSpan(4, 1, 3);
            s[34 - spanStart] = 11;
            return s;
        }() << "baud_rate_combo";
    }
    void impossibleImage()
    {
        QFETCH(QByteArray, held);
        QFETCH(QString, marked);
        auto d = makeDevice(variants[0]);
        MemProto mem;
        putSpan(mem, held);
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        auto* combo = d->face->findChild<QComboBox*>(marked);
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(kunheld::isMarked(combo));
        QCOMPARE(combo->styleSheet(), QString(outOfRangeStyle));
    }

    // A failed read, or a failed read for a comparison, changes nothing.
    void failedRead_data()
    {
        QTest::addColumn<bool>("compare");
        QTest::newRow("read") << false;
        QTest::newRow("compare") << true;
    }
    void failedRead()
    {
        QFETCH(bool, compare);
        auto d = makeDevice(variants[4]);
        d->form()->optical_tx_comm_combo->setCurrentText(KVRT820::optical_commutations.at(commUart));
        d->safeBits(1)->setBit(3);
        const QStringList before = snapshot(d.get());
        const QStringList compared = shownCompare(d.get());
        MemProto mem;
        putSpan(mem, heldSpan(0, 3, 7));
        mem.failReads = true;
        if (compare)
            QCOMPARE(d->compare_to_device(&mem), DevOperReadFailed);
        else
            QCOMPARE(d->read_cfg_from_device(&mem), DevOperReadFailed);
        QCOMPARE(snapshot(d.get()), before);
        QCOMPARE(shownCompare(d.get()), compared);
        QVERIFY(d->form()->cmp_dest->isHidden());
        QCOMPARE(d->read_cfg_from_device(nullptr), DevOperReadFailed);
    }

    // ---- comparing

    // The device holds what the page's combos do not offer now: the
    // compare column names it all the same, from the full lists.
    void compareWithDevice()
    {
        auto d = makeDevice(variants[0]);
        Ui_KVRT820* ui = d->form();
        MemProto mem;
        putSpan(mem, heldSpan(0, 3, 4)); // off, both ports, 16 bit with recovery
        QCOMPARE(d->compare_to_device(&mem), DevOperOk);
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(ui->cmp_dest->text(), d->title);
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(ui->squirrel->isHidden());
#endif
        QCOMPARE(ui->config_lay->columnMinimumWidth(3), 5);
        QCOMPARE(ui->config_lay->columnMinimumWidth(4), 20);
        QCOMPARE(ui->config_lay->columnMinimumWidth(5), 10);
        const QString sixteen = KVRT820::optical_modes.at(3);
        QCOMPARE(ui->optical_rx_comm_combo->findText(KVRT820::optical_commutations.at(commBoth)), -1);
        QCOMPARE(ui->optical_rx_coding_combo->findText(sixteen), -1);
        // The UART rows stay hidden (no UART on the page), and so do the
        // safe-state masks (the safe state is not used on the page).
        const QStringList expected{
            "optical_rx_coding_cmp=" + sixteen,
            "optical_rx_coding_h",
            "optical_rx_comm_cmp=" + KVRT820::optical_commutations.at(commBoth),
            "optical_rx_comm_h",
            "optical_tx_coding_cmp=" + sixteen,
            "optical_tx_coding_h",
            "optical_tx_comm_cmp=" + KVRT820::optical_commutations.at(commOff),
            "optical_tx_comm_h",
            "port1_cmp=" + d->portCombo(1)->itemText(1),
            "port2_cmp=" + d->portCombo(2)->itemText(1),
            "port2_h",
            "safe_used_cmp=" + ui->safe_used_combo->itemText(1),
            "safe_used_h",
        };
        QCOMPARE(shownCompare(d.get()), expected);
        QCOMPARE(bits(d->safeCmpBits(1)), 0x81);
        QCOMPARE(bits(d->safeCmpBits(2)), 0x3C);

        // Not confirmed: the comparison stays.
        d->leave(false);
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(shownCompare(d.get()), expected);
        d->leave(true);
        QVERIFY(ui->cmp_dest->isHidden());
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(!ui->squirrel->isHidden());
#endif
        for (int column = 3; column <= 5; ++column)
            QCOMPARE(ui->config_lay->columnMinimumWidth(column), 0);
        QCOMPARE(shownCompare(d.get()), QStringList());
    }

    // The same device read: nothing differs.
    void compareEqual()
    {
        for (const Variant& v : variants) {
            auto d = makeDevice(v);
            MemProto mem;
            QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
            QCOMPARE(d->compare_to_device(&mem), DevOperOk);
            for (const QString& s : shownCompare(d.get()))
                QVERIFY2(!s.endsWith("_h"), qPrintable(QString(v.name) + " " + s));
        }
    }

    void compareWithFile()
    {
        auto d = makeDevice(variants[0]);
        Ui_KVRT820* ui = d->form();
        // A file of the same model that holds a pair the page does not offer.
        QByteArray text = fileText(d.get());
        text.replace("[Fiber TX]\r\nCommutation = 2", "[Fiber TX]\r\nCommutation = 0");
        text.replace("[Fiber RX]\r\nCommutation = 1\r\nLine coding = 3",
                     "[Fiber RX]\r\nCommutation = 3\r\nLine coding = 7");
        QFile file(folder.filePath("other.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(d->compare_to_file(file), DevOperOk);
        QCOMPARE(ui->cmp_dest->text(), QString("other.cfg"));
        QVERIFY(!ui->cmp_dest->isHidden());
        const QStringList shown = shownCompare(d.get());
        QVERIFY(shown.contains("optical_rx_comm_cmp=" + KVRT820::optical_commutations.at(commBoth)));
        QVERIFY(shown.contains("optical_rx_coding_cmp=" + KVRT820::optical_modes.at(6)));
        QVERIFY(shown.contains("optical_tx_comm_cmp=" + KVRT820::optical_commutations.at(commOff)));
        QVERIFY(shown.contains("optical_rx_comm_h"));
        QVERIFY(shown.contains("optical_tx_comm_h"));
        QVERIFY(!shown.contains("baud_rate_h"));
        d->leave(true);

        // Another model's file is refused with nothing shown.
        auto other = makeDevice(variants[3]);
        file.seek(0);
        QCOMPARE(other->compare_to_file(file), DevOperIncompatibleConfig);
        QVERIFY(other->form()->cmp_dest->isHidden());
        QCOMPARE(shownCompare(other.get()), QStringList());
    }

    // ---- files

    // Whatever a file leaves out, the directions, diagram, UART and safe
    // rows follow the commutations it loaded.
    void fileRulesFollow()
    {
        auto d = makeDevice(variants[0]);
        MemProto mem;
        putSpan(mem, heldSpan(4, 2, 3)); // uart -> fibre -> port 2
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        const QStringList shown = snapshot(d.get());
        QByteArray text = fileText(d.get());
        QVERIFY(text.contains("Direction = 0\r\n"));
        text.replace("Direction = 0\r\n", "").replace("Direction = 1\r\n", "");
        auto loaded = makeDevice(variants[0]);
        QCOMPARE(loaded->read_config(text, false), DevOperOk);
        QCOMPARE(snapshot(loaded.get()), shown);
        QCOMPARE(loaded->portCombo(1)->currentIndex(), int(dirOff));
        QCOMPARE(loaded->portCombo(2)->currentIndex(), int(dirOutputs));
        QCOMPARE(loaded->diagram().loaded(KVRT820Layers::Comm1), QString("comm_uart_o"));
        QCOMPARE(loaded->diagram().loaded(KVRT820Layers::Comm2), QString("comm_in2"));
    }

    // ---- firmware

    void firmware()
    {
        auto d = makeDevice(variants[0]);
        MemProto mem;
        QByteArray body;
        for (int i = 0; i < 60; ++i)
            body += char(i * 3 + 1);
        body += QByteArray(60, char(0xFF)) + QByteArray(10, char(0xFF));
        QByteArray image = enciphered(QByteArray("\x10\x3c", 2) + body);
        QCOMPARE(d->update_fw(&mem, &image), DevOperOk);
        QCOMPARE(mem.firmwareBlocks.size(), 2);
        QCOMPARE(mem.firmwareBlocks[0], QByteArray("\x00\x00\x3c", 3) + body.left(60));
        QCOMPARE(mem.firmwareBlocks[1], QByteArray("\x00\x78\x0a", 3) + QByteArray(10, char(0xFF)));

        // For another device, or not a firmware: nothing is sent.
        for (const QByteArray& head : {QByteArray("\x10\x3d", 2), QByteArray("\x11\x3c", 2)}) {
            MemProto other;
            QByteArray foreign = enciphered(head + body);
            QCOMPARE(d->update_fw(&other, &foreign), DevOperForeignFirmware);
            QVERIFY(other.firmwareBlocks.isEmpty());
        }

        // A refused block ends the transfer.
        MemProto refusing;
        refusing.failFrom(MemProto::Firmware);
        QByteArray again = enciphered(QByteArray("\x10\x3c", 2) + body);
        QCOMPARE(d->update_fw(&refusing, &again), DevOperWriteFailed);
        QVERIFY(refusing.firmwareBlocks.isEmpty());
    }
};

QTEST_MAIN(TestVrt820Ops)
#include "test_vrt_820_ops.moc"
