// The ZKV-460 device model on its own: the image and the file it makes with
// its defaults, its value hooks (pause codes at each link's own baud rate,
// byte-swapped words), the slave address list (validator, resizing, file
// line, device bytes, compare row, the check before every write) and the
// operations that carry the list beside the configuration span.
#include "kparamdescr.h"
#include "kunheld.h"
#include "kzkv460tables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "tzkv460.h"
#include "unitstop.h"
#include "zkvtestdevice.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <memory>

namespace {

// Four model names, which identity_data gives the device ids 34 to 37. Each test builds its
// TZKV460 from one of them, most from Zkv460.
const char* const Zkv460 = "ZKV-460-100-000-100";
const char* const Zkv460Rs485 = "ZKV-460-100-000-110";
const char* const Zkv460Both = "ZKV-460-110-000-110";
const char* const Zkv460TBus = "ZKV-460-110-000-100";

// The image of the defaults from address 1 (73 bytes).
QByteArray defaultImage()
{
    // Built from hex text, so QByteArray(52, 'f') adds 26 bytes of 0xFF and QByteArray(32, 'f')
    // adds 16. Tests index the result from 0, so address a of the span is image[a - 1];
    // defaultImage_ checks that a new model writes exactly these bytes.
    return QByteArray::fromHex("01010001" + QByteArray(52, 'f') + "820001" "ff" "01" + QByteArray(32, 'f') +
                               "040001" "ff" "0050" "ff" "10" "01" "0bb8" "0bb8" + QByteArray(12, 'f') + "360005");
}

// Bytes 1, 2, ..., count: the list a new model writes, since its cells are 1 to 16.
QByteArray numbered(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += char(i);
    return bytes;
}

// A memory with the span and the list, marked elsewhere.
std::unique_ptr<MemProto> memory(const QByteArray& span = QByteArray(), const QByteArray& list = QByteArray())
{
    // 256 bytes hold the span at addresses 1..73 and the list from 111, up to 60 bytes. Against
    // the 0xAA fill, every byte the model writes can be told apart from every byte it leaves.
    auto mem = std::make_unique<MemProto>(256);
    mem->memory.fill(char(0xAA));
    if (!span.isEmpty())
        mem->memory.replace(1, span.size(), span);
    if (!list.isEmpty())
        mem->memory.replace(111, list.size(), list);
    return mem;
}

// Device memory whose write number `failAt` fails, its unit then at the
// connection `unitThen`.
class FailingLink : public MemProto
{
public:
    // The link sends through its own UnitTransport, so the override can change the unit that
    // answers just before it makes the write fail.
    FailingLink() : MemProto(256) { set_backend(&transport); }
    using MemProto::write_cfg_data;
    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        // Checked before the base write, so the call numbered failAt, counted from 0, is itself
        // the first that fails. With failAt 1 the span's write passes and the list's fails, as
        // listWriteFails expects. At the default -1 no count matches, so nothing fails.
        if (count(WriteCfg) == failAt) {
            transport.unit = unitThen;
            failFrom(WriteCfg, failAt);
        }
        return MemProto::write_cfg_data(address, bytes);
    }
    UnitTransport transport;
    int failAt = -1;
    // Put on the transport only when the failing write comes; listWriteFails sets 0 for a unit
    // pulled out and 1 for a unit still at the link.
    quint64 unitThen = 1;
};

using zkvtest::keyValue;
using zkvtest::saved;
using zkvtest::type;

// The master tab's address table: row 0 holds one line edit per slave, and a second row appears
// only while a comparison is shown.
QTableWidget* table(const TZKV460& dev)
{
    return dev.masterForm()->slave_addrs_table;
}

// Null where the column has no line edit, as in the columns a comparison adds past the page's
// quantity.
QLineEdit* cell(const TZKV460& dev, int column)
{
    return qobject_cast<QLineEdit*>(table(dev)->cellWidget(0, column));
}

// The texts of the table's cells; "-" for a column without one.
QStringList cells(const TZKV460& dev)
{
    QStringList texts;
    for (int c = 0; c < table(dev)->columnCount(); ++c)
        texts << (cell(dev, c) ? cell(dev, c)->text() : QString("-"));
    return texts;
}

// Decimal texts from..to inclusive, empty when from > to; range(1, 16) is a new model's list.
QStringList range(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QString::number(i);
    return texts;
}

void setCells(TZKV460& dev, const QStringList& texts)
{
    // The quantity is set first because it sets the column count; only then does every cell exist
    // to be written.
    dev.masterForm()->slave_qnty_spin->setValue(texts.size());
    for (int c = 0; c < texts.size(); ++c)
        cell(dev, c)->setText(texts.at(c));
}

// Searches the whole face, so marks on all three tabs are counted.
QStringList shownMarks(const TZKV460& dev)
{
    return zkvtest::shownMarks(dev.face);
}

// The cells marked as holding what cannot be written, from 0.
QList<int> markedCells(const TZKV460& dev)
{
    // Columns without a line edit are skipped, not counted as unmarked.
    QList<int> marked;
    for (int c = 0; c < table(dev)->columnCount(); ++c)
        if (cell(dev, c) && kunheld::isMarked(cell(dev, c)))
            marked << c;
    return marked;
}

// Where the refusal names the list's cells: the tab and the caption.
const QString place = "Master settings › Slave addresses › ";

// A write and a save of a page whose list cannot go out: each refused in
// one box that gives the reasons (where given) and says what it refuses;
// nothing sent, nothing written.
void expectListRefused(TZKV460& dev, const QString& reasons = QString())
{
    // A fresh memory on each call; the copy taken before lets the test prove that a refused write
    // left every byte as it was.
    auto mem = memory();
    const QByteArray before = mem->memory;
    // Preset text, so a refused save is seen to leave the caller's buffer alone.
    QByteArray text("untouched");
    {
        // The scripted dialogs live only for the two operations; the checks after the block are on
        // the memory and the text.
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperCancelled);
        QCOMPARE(dev.write_config(&text), DevOperCancelled);
        QCOMPARE(dialogs.messages.size(), 2);
        for (const auto& m : dialogs.messages) {
            QCOMPARE(m.icon, QMessageBox::Critical);
            QCOMPARE(m.title, QString("Data is incorrect"));
        }
        // The reasons, a line each, above what is refused.
        if (!reasons.isNull()) {
            // The default null reasons skip these exact texts, while an empty non-null string
            // would still compare them. The reasons carry no trailing newline; one is added before
            // the closing sentence.
            QCOMPARE(dialogs.messages.at(0).text, reasons + "\nWriting that data is not possible!");
            QCOMPARE(dialogs.messages.at(1).text, reasons + "\nSaving that data is not possible!");
        }
    }
    // No request at all reached the link, not merely no changed byte.
    QCOMPARE(mem->count(MemProto::WriteCfg), 0);
    QCOMPARE(mem->memory, before);
    QCOMPARE(text, QByteArray("untouched"));
}

} // namespace

// Tests of TZKV460 on its own. folder holds the files the compare_to_file tests open, and it lives
// as long as the test object.
class TestZkv460Device : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        // Returns an empty path on failure; the caller's later QFile open then fails its QVERIFY.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(text);
        return path;
    }

private slots:
    // Each _data slot fills the rows for the slot of the same name after it, as QtTest runs them.
    void identity_data();
    void identity();
    void newModelIsUnmodified();
    void defaultImage_();
    void listWriteFails_data();
    void listWriteFails();
    void defaultFileText();
    void pauseCodesPerFace_data();
    void pauseCodesPerFace();
    void compareDecodesAtTheDevicesRate();
    void byteSwappedWords();
    void erasedDeviceLeavesTheIntervals();
    void roundTrips();
    void resetToDefaults();
    void validator_data();
    void validator();
    void typingIntoCells();
    void listResize();
    void fileLine();
    void parseFileLine_data();
    void parseFileLine();
    void deviceListRead_data();
    void deviceListRead();
    void badCellsMarkedAndNamedAtOnce_data();
    void badCellsMarkedAndNamedAtOnce();
    void oneRefusalForRowsAndCells();
    void compareRowMarks();
    void compareWithDeviceAndFile();
    void fileAddressLines_data();
    void fileAddressLines();
    void preWriteCheck_data();
    void preWriteCheck();
    void writeFailures();
    void noMoreThanSixty();
    void shortListUpToTheTopQuantity_data();
    void shortListUpToTheTopQuantity();
    void leaveMovesTheFocus();
    void comparisonsGiveThePageBack_data();
    void comparisonsGiveThePageBack();
    void aNewComparisonComparesThePage();
    void loadsEndEqualToTheSource_data();
    void loadsEndEqualToTheSource();
    void pauseCodesBetweenIntervalsAreMarked_data();
    void pauseCodesBetweenIntervalsAreMarked();
    void rowsThePageCannotHoldAreNotWritten_data();
    void rowsThePageCannotHoldAreNotWritten();
    void compareSaysWhatTheSourceHolds_data();
    void compareSaysWhatTheSourceHolds();
};

void TestZkv460Device::identity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tail");
    QTest::newRow("100") << Zkv460 << 34 << "";
    QTest::newRow("RS-485") << Zkv460Rs485 << 35 << " The RS-485 bus is galvanically isolated.";
    QTest::newRow("both") << Zkv460Both << 36 << " The RS-485 bus and T-BUS are galvanically isolated.";
    QTest::newRow("T-BUS") << Zkv460TBus << 37 << " T-BUS is galvanically isolated.";
    // A name outside the four gets id 0 and no description tail, yet every other check of the page
    // still holds for it.
    QTest::newRow("not in the table") << "ZKV-461" << 0 << "";
}

void TestZkv460Device::identity()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QString, tail);
    TZKV460 dev(name);
    QCOMPARE(int(dev.id), id);
    QCOMPARE(dev.dev_name(), name);
    QCOMPARE(dev.vis_name(), name);
    QCOMPARE(dev.description(), "The device is a block for communication with a PLC and ZKV-3XX blocks." + tail);
    QCOMPARE(dev.picture(), QString(":/zkv_460/zkv_460"));
    // The picture and the group image must exist in the built-in resources, not just be named.
    QVERIFY(QFile::exists(dev.picture()));
    QVERIFY(QFile::exists(":/zkv_460/group"));
    QVERIFY(dev.can_upgrade() && dev.can_compare_config() && dev.can_save_config());

    QCOMPARE(dev.tabs->count(), 3);
    QCOMPARE(dev.tabs->tabText(0), QString("Master settings"));
    QCOMPARE(dev.tabs->tabText(1), QString("Communication with ZKV"));
    QCOMPARE(dev.tabs->tabText(2), QString("Communication with PLC"));

    // Both links use the same Ui_KSerial face with the same five rates, so combo index 0 is 9600,
    // 1 is 19200 and 4 is 115200 on either link; the pause code rows rely on this.
    for (Ui_KSerial* face : {dev.zkvForm(), dev.plcForm()}) {
        QStringList bauds;
        for (int i = 0; i < face->baud_rate_combo->count(); ++i)
            bauds << face->baud_rate_combo->itemText(i);
        QCOMPARE(bauds, QStringList({"9600", "19200", "38400", "57600", "115200"}));
        QVERIFY(!face->line_term_combo->isHidden() && !face->line_term_label->isHidden());
        QVERIFY(!face->mb_break_spin->isHidden() && !face->mb_break_label->isHidden());
        QVERIFY(face->mb_link_check_combo->isHidden() && face->mb_crc_errors_reaction_combo->isHidden());
        QVERIFY(face->line_term_cmp->isHidden() && face->mb_break_h->isHidden());
    }
    // The block is the master on the ZKV link: no address of its own there.
    QVERIFY(dev.zkvForm()->mb_address_spin->isHidden() && dev.zkvForm()->mb_address_label->isHidden());
    QVERIFY(!dev.plcForm()->mb_address_spin->isHidden());
    // The interval minimums match the defaults in the file: 10 in [Master], the ZKV link's
    // section, and 4 in [Slave], the PLC link's.
    QCOMPARE(dev.zkvForm()->mb_interval_spin->minimum(), 10);
    QCOMPARE(dev.plcForm()->mb_interval_spin->minimum(), 4);
    // Break timeouts also differ per link: the ZKV link's starts at 100 in steps of 10, the PLC
    // link's runs from 410 to 10000.
    QCOMPARE(dev.zkvForm()->mb_break_spin->minimum(), 100);
    QCOMPARE(dev.zkvForm()->mb_break_spin->singleStep(), 10);
    QCOMPARE(dev.plcForm()->mb_break_spin->minimum(), 410);
    QCOMPARE(dev.plcForm()->mb_break_spin->maximum(), 10000);

    // A new model has 16 slaves, numbered 1 to 16, in one row of cells that share the model's
    // single address validator.
    Ui_zkv_460* f = dev.masterForm();
    QCOMPARE(f->slave_qnty_spin->value(), 16);
    QCOMPARE(f->slave_qnty_spin->maximum(), 60);
    QCOMPARE(f->polling_time_spin->value(), 80);
    QCOMPARE(cells(dev), range(1, 16));
    QCOMPARE(table(dev)->rowCount(), 1);
    QVERIFY(table(dev)->verticalHeader()->isHidden());
    QCOMPARE(cell(dev, 3)->validator(), static_cast<const QValidator*>(dev.validator()));
    QVERIFY(cell(dev, 0)->alignment() & Qt::AlignHCenter);
    // The compare widgets stay hidden until a comparison shows them.
    QVERIFY(f->cmp_dest->isHidden() && f->slave_addrs_h->isHidden() && f->slave_qnty_cmp->isHidden());
}

void TestZkv460Device::newModelIsUnmodified()
{
    TZKV460 dev(Zkv460);
    QSignalSpy modified(&dev, &KDevice::modified);
    // Lets any signal queued during construction arrive, so a late modified signal would be
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(modified.count(), 0);
    // A reset of a new model changes nothing, so reports nothing.
    QVERIFY(dev.set_fixed_config(0));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(cells(dev), range(1, 16));
}

void TestZkv460Device::defaultImage_()
{
    TZKV460 dev(Zkv460);
    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // The span in one request, the list in another.
    QCOMPARE(mem->count(MemProto::WriteCfg), 2);
    // 73 bytes make the span addresses 1 to 73.
    QCOMPARE(defaultImage().size(), 73);
    QCOMPARE(mem->memory.mid(1, 73).toHex(), defaultImage().toHex());
    // The 16 list bytes start at address 111, apart from the span.
    QCOMPARE(mem->memory.mid(111, 16).toHex(), numbered(16).toHex());
    // Nothing between or beyond.
    QCOMPARE(mem->memory.at(0), char(0xAA));
    // Addresses 74 to 110: the 37 bytes between the span and the list stay 0xAA.
    QCOMPARE(mem->memory.mid(74, 37), QByteArray(37, char(0xAA)));
    // Address 127 is the first byte after the list, 111 + 16.
    QCOMPARE(mem->memory.at(127), char(0xAA));
}

// The list goes after the span, in a request of its own: a unit pulled out
// under it holds the span without the list, and the write says it went in
// part; a unit still there that refuses it gives the plain failure.
void TestZkv460Device::listWriteFails_data()
{
    QTest::addColumn<quint64>("unitThen");
    QTest::addColumn<QString>("words");
    // The first row expects the words for a write that went in part; the second expects no words,
    // the plain failure.
    QTest::newRow("pulled out under the list") << quint64(0) << unitstop::words(unitstop::writePart());
    QTest::newRow("refused by the unit at the link") << quint64(1) << QString();
}

void TestZkv460Device::listWriteFails()
{
    QFETCH(quint64, unitThen);
    QFETCH(QString, words);
    TZKV460 dev(Zkv460);
    FailingLink link;
    link.memory.fill(char(0xAA));
    // The second write, the list's, is the one that fails.
    link.failAt = 1;
    link.unitThen = unitThen;
    QCOMPARE(dev.write_cfg_to_device(&link), DevOperWriteFailed);
    // The words the failed write left behind must be the row's: empty for the plain failure.
    QCOMPARE(dev.takeFailureWords(), words);
    // The span went out in full before the list failed, and the list's bytes are still 0xAA.
    QCOMPARE(link.memory.mid(1, 73).toHex(), defaultImage().toHex());
    QCOMPARE(link.memory.mid(111, 16), QByteArray(16, char(0xAA)));
}

void TestZkv460Device::defaultFileText()
{
    // The exact file a new model saves: CRLF lines and a blank line between sections, with
    // [Master] for the ZKV link (no Modbus address) and [Slave] for the PLC link. Each address is
    // written as a blank followed by the number right-justified to three places, so 1 becomes "
    // 1" and 200 becomes " 200".
    TZKV460 dev(Zkv460);
    QCOMPARE(QString::fromUtf8(saved(dev)),
             QString("[Device]\r\n"
                     "id = 34\r\n"
                     "name = ZKV-460-100-000-100\r\n"
                     "\r\n"
                     "[ZKV]\r\n"
                     "Polling time = 80\r\n"
                     "Slaves quantity = 16\r\n"
                     "\r\n"
                     "[Master]\r\n"
                     "Baud rate index = 4\r\n"
                     "Parity index = 0\r\n"
                     "Stop bit index = 1\r\n"
                     "Interframe interval = 10\r\n"
                     "Line terminator = 1\r\n"
                     "Break timeout = 3000\r\n"
                     "\r\n"
                     "[Slave]\r\n"
                     "Modbus address = 1\r\n"
                     "Baud rate index = 1\r\n"
                     "Parity index = 0\r\n"
                     "Stop bit index = 1\r\n"
                     "Interframe interval = 4\r\n"
                     "Line terminator = 1\r\n"
                     "Break timeout = 3000\r\n"
                     "\r\n"
                     "[ZKV_Addr]\r\n"
                     "ZKV_Addr =   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16\r\n"));
    // The section and key texts of the list line, as static members.
    QCOMPARE(TZKV460::sectionLine(), QString("[ZKV_Addr]"));
    QCOMPARE(TZKV460::keyText(), QString("ZKV_Addr ="));
}

void TestZkv460Device::pauseCodesPerFace_data()
{
    // baud is the combo index; code is, in hex, the three bytes the write puts at the link's
    // interval address.
    QTest::addColumn<bool>("plc");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("PLC, 4 at 19200") << true << 1 << 4 << QByteArray("820001");
    QTest::newRow("PLC, 4 at 115200") << true << 4 << 4 << QByteArray("1600fb");
    QTest::newRow("PLC, 100 at 9600") << true << 0 << 100 << QByteArray("6e1901");
    QTest::newRow("ZKV, 10 at 115200") << false << 4 << 10 << QByteArray("360005");
    QTest::newRow("ZKV, 10 at 38400") << false << 2 << 10 << QByteArray("a300ff");
    // The same 100 byte times at 9600 give the same code on either link, so the code depends only
    // on the rate and the interval.
    QTest::newRow("ZKV, 100 at 9600") << false << 0 << 100 << QByteArray("6e1901");
}

void TestZkv460Device::pauseCodesPerFace()
{
    // Each interval row is coded at its own link's baud rate, whatever the
    // other link runs at.
    QFETCH(bool, plc);
    QFETCH(int, baud);
    QFETCH(int, interval);
    QFETCH(QByteArray, code);
    TZKV460 dev(Zkv460);
    Ui_KSerial* own = plc ? dev.plcForm() : dev.zkvForm();
    Ui_KSerial* other = plc ? dev.zkvForm() : dev.plcForm();
    own->baud_rate_combo->setCurrentIndex(baud);
    // The other link runs at a rate different from this one (3, or 2 when this one uses 3), so a
    // code computed at the wrong link's rate would differ.
    other->baud_rate_combo->setCurrentIndex(baud == 3 ? 2 : 3);
    type(own->mb_interval_spin, QString::number(interval));
    QCOMPARE(own->mb_interval_spin->value(), interval);
    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // The PLC interval's code sits at addresses 31..33, the ZKV interval's at 71..73.
    const int at = plc ? 31 : 71;
    QCOMPARE(mem->memory.mid(at, 3).toHex(), code);
    // The other link's interval keeps its default, coded at its own rate.
    const int otherAt = plc ? 71 : 31;
    QVERIFY(mem->memory.mid(otherAt, 3) != QByteArray(3, char(0xFF)));

    // The file holds the interval in byte times.
    QCOMPARE(keyValue(saved(dev), plc ? "Slave" : "Master", "Interframe interval"), QString::number(interval));

    // Read back: the same interval, decoded at the image's rate.
    TZKV460 back(Zkv460);
    QCOMPARE(back.read_cfg_from_device(mem.get()), DevOperOk);
    Ui_KSerial* backOwn = plc ? back.plcForm() : back.zkvForm();
    // The rate read back is the one written, so the interval was decoded at the image's own rate.
    QCOMPARE(backOwn->baud_rate_combo->currentIndex(), baud);
    QCOMPARE(backOwn->mb_interval_spin->value(), interval);
    // The other face's interval reads back as the page held it, although its code was made at a
    // different rate.
    QCOMPARE((plc ? back.zkvForm() : back.plcForm())->mb_interval_spin->value(),
             other->mb_interval_spin->value());
}

void TestZkv460Device::compareDecodesAtTheDevicesRate()
{
    // The device's ZKV link runs at 9600 with 100 byte times; the page shows
    // 115200. The compare column converts the device's code at 9600.
    QByteArray image = defaultImage();
    // Address 52 holds the ZKV link's baud index; 0 is 9600.
    image[52 - 1] = char(0);
    // Addresses 71..73 get the code for 100 byte times at 9600, taken from pauseCodesPerFace's
    // rows.
    image.replace(71 - 1, 3, QByteArray::fromHex("6e1901"));
    auto mem = memory(image, numbered(16));
    TZKV460 dev(Zkv460);
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(dev.zkvForm()->baud_rate_cmp->text(), QString("9600"));
    QCOMPARE(dev.zkvForm()->mb_interval_cmp->text(), QString("100 bytes"));
    QCOMPARE(dev.plcForm()->mb_interval_cmp->text(), QString("4 bytes"));
    // Only the ZKV face differs. The PLC face's 4 bytes match the page, so there are two marks in
    // all.
    QCOMPARE(shownMarks(dev), QStringList({"baud_rate_h", "mb_interval_h"}));
    // The page keeps its own values.
    QCOMPARE(dev.zkvForm()->baud_rate_combo->currentText(), QString("115200"));
    QCOMPARE(dev.zkvForm()->mb_interval_spin->value(), 10);
}

void TestZkv460Device::byteSwappedWords()
{
    TZKV460 dev(Zkv460);
    // Each value has two distinct bytes, so a swapped byte order would show: 4660 is 0x1234.
    type(dev.plcForm()->mb_break_spin, "4660");  // 0x1234
    type(dev.zkvForm()->mb_break_spin, "300");   // 0x012C
    type(dev.masterForm()->polling_time_spin, "10000"); // 0x2710
    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // High byte first at each word's lower address: the PLC break at 61, the ZKV break at 63, the
    // polling time at 56.
    QCOMPARE(mem->memory.mid(61, 2).toHex(), QByteArray("1234"));
    QCOMPARE(mem->memory.mid(63, 2).toHex(), QByteArray("012c"));
    QCOMPARE(mem->memory.mid(56, 2).toHex(), QByteArray("2710"));
    // Files hold the numbers.
    const QByteArray text = saved(dev);
    QCOMPARE(keyValue(text, "Slave", "Break timeout"), QString("4660"));
    QCOMPARE(keyValue(text, "Master", "Break timeout"), QString("300"));
    QCOMPARE(keyValue(text, "ZKV", "Polling time"), QString("10000"));

    TZKV460 back(Zkv460);
    QCOMPARE(back.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(back.plcForm()->mb_break_spin->value(), 4660);
    QCOMPARE(back.zkvForm()->mb_break_spin->value(), 300);
    QCOMPARE(back.masterForm()->polling_time_spin->value(), 10000);
    TZKV460 fromFile(Zkv460);
    // Read from the file text, the numbers come back as the decimals that were saved.
    QCOMPARE(fromFile.read_config(text, false), DevOperOk);
    QCOMPARE(fromFile.plcForm()->mb_break_spin->value(), 4660);
    QCOMPARE(fromFile.masterForm()->polling_time_spin->value(), 10000);
}

void TestZkv460Device::erasedDeviceLeavesTheIntervals()
{
    // A device that holds no configuration: no baud rate to decode a pause
    // with, so the intervals hold their defaults (as on a fresh page, never
    // what the page held before), and none is sent as the bits of a number.
    TZKV460 dev(Zkv460);
    type(dev.plcForm()->mb_interval_spin, "7");
    type(dev.zkvForm()->mb_interval_spin, "12");
    // Every span byte and all 60 list bytes are erased, as on a device that was never configured.
    auto mem = memory(QByteArray(73, char(0xFF)), QByteArray(60, char(0xFF)));
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    // An erased baud index matches no combo item, so the combo shows none.
    QCOMPARE(dev.plcForm()->baud_rate_combo->currentIndex(), -1);
    // The intervals show their link defaults, 4 and 10, not the 7 and 12 typed before the read.
    QCOMPARE(dev.plcForm()->mb_interval_spin->value(), 4);
    QCOMPARE(dev.zkvForm()->mb_interval_spin->value(), 10);
    // The quantity byte is erased too: the list is read up to the most
    // slaves a block keeps, every cell empty.
    QCOMPARE(cells(dev), QStringList(QVector<QString>(60).toList()));
    // Nothing goes out: the rows the page cannot show are named instead.
    ScriptedDialogs dialogs;
    auto out = memory();
    // Only a write is tried here, so there is one box. It names each row with its raw value: 65535
    // is the erased polling word and 255 an erased byte.
    QCOMPARE(dev.write_cfg_to_device(out.get()), DevOperCancelled);
    QCOMPARE(out->count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs.messages.size(), 1);
    for (const QString row : {"Master settings › Polling time: 65535 ms", "Master settings › Number of slaves: 255",
                              "Communication with ZKV › UART settings › Baud rate: unknown (255)",
                              "Communication with PLC › UART settings › Baud rate: unknown (255)",
                              "Communication with PLC › Modbus settings › Address: 255"})
        QVERIFY2(dialogs.messages.at(0).text.contains("\n" + row + "\n"), qPrintable(dialogs.messages.at(0).text));
}

void TestZkv460Device::roundTrips()
{
    // The model with both links isolated. Every kind of row on both faces gets a value other than
    // its default.
    TZKV460 dev(Zkv460Both);
    Ui_KSerial* plc = dev.plcForm();
    Ui_KSerial* zkv = dev.zkvForm();
    type(plc->mb_address_spin, "99");
    plc->baud_rate_combo->setCurrentIndex(3);
    plc->parity_combo->setCurrentIndex(1);
    plc->stop_bits_combo->setCurrentIndex(1);
    plc->line_term_combo->setCurrentIndex(0);
    type(plc->mb_interval_spin, "37");
    zkv->baud_rate_combo->setCurrentIndex(1);
    zkv->parity_combo->setCurrentIndex(2);
    zkv->line_term_combo->setCurrentIndex(0);
    type(zkv->mb_interval_spin, "55");
    type(dev.masterForm()->slave_qnty_spin, "5");
    setCells(dev, {"200", "3", "17", "247", "1"});

    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // Five list bytes: 200 is c8, 17 is 11 and 247 is f7. The sixth byte stays aa because only as
    // many bytes as the quantity are written.
    QCOMPARE(mem->memory.mid(111, 6).toHex(), QByteArray("c80311f701aa"));
    const QByteArray text = saved(dev);
    // The file line uses the same right-justified layout.
    QVERIFY(text.endsWith("[ZKV_Addr]\r\nZKV_Addr = 200   3  17 247   1\r\n"));

    // Read back from the device and from the file, each page must show the same values, save the
    // same text and write the same 256 bytes.
    for (const bool viaFile : {false, true}) {
        TZKV460 back(Zkv460Both);
        if (viaFile)
            QCOMPARE(back.read_config(text, false), DevOperOk);
        else
            QCOMPARE(back.read_cfg_from_device(mem.get()), DevOperOk);
        QCOMPARE(cells(back), QStringList({"200", "3", "17", "247", "1"}));
        QCOMPARE(back.masterForm()->slave_qnty_spin->value(), 5);
        QCOMPARE(back.plcForm()->mb_address_spin->value(), 99);
        QCOMPARE(back.plcForm()->baud_rate_combo->currentText(), QString("57600"));
        QCOMPARE(back.plcForm()->mb_interval_spin->value(), 37);
        QCOMPARE(back.plcForm()->line_term_combo->currentIndex(), 0);
        QCOMPARE(back.zkvForm()->parity_combo->currentIndex(), 2);
        QCOMPARE(back.zkvForm()->mb_interval_spin->value(), 55);
        QCOMPARE(saved(back), text);
        auto again = memory();
        QCOMPARE(back.write_cfg_to_device(again.get()), DevOperOk);
        QCOMPARE(again->memory.toHex(), mem->memory.toHex());
    }

    // A file of another model is refused and changes nothing.
    QByteArray foreign = text;
    // With another model's id the file is refused before any of it reaches the page.
    foreign.replace("id = 36", "id = 9");
    TZKV460 other(Zkv460Both);
    QCOMPARE(other.read_config(foreign, false), DevOperIncompatibleConfig);
    QCOMPARE(cells(other), range(1, 16));
    // A file without the list leaves the table as its quantity made it.
    QByteArray noList = text.left(text.indexOf("[ZKV_Addr]"));
    TZKV460 plain(Zkv460Both);
    QCOMPARE(plain.read_config(noList, false), DevOperOk);
    QCOMPARE(plain.masterForm()->slave_qnty_spin->value(), 5);
    QCOMPARE(cells(plain), range(1, 5));
}

void TestZkv460Device::resetToDefaults()
{
    TZKV460 dev(Zkv460);
    const QByteArray fresh = saved(dev);
    type(dev.plcForm()->mb_break_spin, "500");
    dev.zkvForm()->line_term_combo->setCurrentIndex(0);
    setCells(dev, {"9", "8", "7"});
    QSignalSpy modified(&dev, &KDevice::modified);
    // set_fixed_config(1) returns false, leaves the cells and emits nothing.
    QVERIFY(!dev.set_fixed_config(1));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(cells(dev), QStringList({"9", "8", "7"}));
    QVERIFY(dev.set_fixed_config(0));
    // A reset that changes the page emits modified and then saves the same text as a new model.
    QVERIFY(modified.count() > 0);
    QCOMPARE(cells(dev), range(1, 16));
    QCOMPARE(saved(dev), fresh);
}

void TestZkv460Device::validator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // accepted says whether the validator emits its accepted signal; only the acceptable rows do.
    QTest::addColumn<bool>("accepted");
    const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
              acceptable = QValidator::Acceptable;
    QTest::newRow("empty") << "" << intermediate << false;
    QTest::newRow("1") << "1" << acceptable << true;
    QTest::newRow("247") << "247" << acceptable << true;
    QTest::newRow("5") << "5" << acceptable << true;
    // A number from 1 to 247 without a leading zero, sign or blank is acceptable. Empty is
    // intermediate, so a cell may be cleared while editing.
    QTest::newRow("leading zero") << "05" << invalid << false;
    QTest::newRow("zero") << "0" << invalid << false;
    QTest::newRow("plus") << "+5" << invalid << false;
    QTest::newRow("minus") << "-5" << invalid << false;
    QTest::newRow("leading blank") << " 5" << invalid << false;
    QTest::newRow("blank inside") << "2 4" << invalid << false;
    QTest::newRow("letter") << "1a" << invalid << false;
    // Up to three digits above 247 are intermediate, and a fourth digit is invalid, so a cell
    // never holds more than three.
    QTest::newRow("248 is typed on its way") << "248" << intermediate << false;
    QTest::newRow("999") << "999" << intermediate << false;
    QTest::newRow("four digits") << "1000" << invalid << false;
}

void TestZkv460Device::validator()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(bool, accepted);
    TAddrValidator v;
    QCOMPARE(v.bottom(), 1);
    QCOMPARE(v.top(), 247);
    QSignalSpy spy(&v, &TAddrValidator::accepted);
    // The cursor at the end, as after typing the text.
    int pos = text.size();
    QCOMPARE(int(v.validate(text, pos)), state);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
}

void TestZkv460Device::typingIntoCells()
{
    TZKV460 dev(Zkv460);
    // Shown, so that focus changes and key clicks reach the cells.
    dev.face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev.face, 30000));
    QSignalSpy modified(&dev, &KDevice::modified);
    QLineEdit* c = cell(dev, 1);

    // Visiting a cell without changing it is no change.
    c->setFocus();
    cell(dev, 2)->setFocus();
    dev.masterForm()->polling_time_spin->setFocus();
    // Moving the focus into and out of two cells emits no modified.
    QCOMPARE(modified.count(), 0);

    // The first character may be no zero, sign or blank.
    c->selectAll();
    // One backspace after selecting all empties the cell.
    QTest::keyClick(c, Qt::Key_Backspace);
    QCOMPARE(c->text(), QString());
    // An emptied cell is allowed while editing, and is a change.
    QCOMPARE(modified.count(), 1);
    // Each refused first character leaves the cell empty and emits nothing.
    for (const char* refused : {"0", "+", " ", "-"}) {
        QTest::keyClicks(c, refused);
        QCOMPARE(c->text(), QString());
    }
    QCOMPARE(modified.count(), 1);
    QTest::keyClicks(c, "5");
    QCOMPARE(c->text(), QString("5"));
    // Each accepted keystroke is one change.
    QCOMPARE(modified.count(), 2);
    QTest::keyClicks(c, "0");
    QCOMPARE(c->text(), QString("50"));
    QCOMPARE(modified.count(), 3);
    // 500 stands as input on its way, is a change as well, and is refused
    // when written.
    QTest::keyClicks(c, "0");
    QCOMPARE(c->text(), QString("500"));
    // "500" stays in the cell as intermediate input after the focus leaves it.
    dev.masterForm()->polling_time_spin->setFocus();
    QCOMPARE(modified.count(), 4);
    {
        ScriptedDialogs dialogs;
        auto mem = memory();
        QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperCancelled);
        QCOMPARE(mem->count(MemProto::WriteCfg), 0);
        QCOMPARE(dialogs.messages.size(), 1);
        // The box numbers cells from 1, so column 1 is No. 2.
        QCOMPARE(dialogs.messages.at(0).text,
                 place + "No. 2: 500 — an address is 1 to 247\nWriting that data is not possible!");
    }
    // Back to what it was, as a user types it.
    c->selectAll();
    // Typing over the selection replaces it: the fifth change.
    QTest::keyClicks(c, "2");
    QCOMPARE(cells(dev).at(1), QString("2"));
    QCOMPARE(modified.count(), 5);
}

void TestZkv460Device::listResize()
{
    TZKV460 dev(Zkv460);
    // Edited before the spy starts: cells 0 and 15 hold 100 and 99.
    cell(dev, 0)->setText("100");
    cell(dev, 15)->setText("99");
    QSignalSpy modified(&dev, &KDevice::modified);
    type(dev.masterForm()->slave_qnty_spin, "18");
    // Growing to 18 keeps every cell and numbers the new ones by position, 17 and 18.
    const QStringList grown = QStringList("100") + range(2, 15) + QStringList({"99", "17", "18"});
    QCOMPARE(cells(dev), grown);
    QVERIFY(modified.count() > 0);
    type(dev.masterForm()->slave_qnty_spin, "4");
    // Shrinking to 4 drops the columns past the quantity.
    QCOMPARE(cells(dev), QStringList({"100", "2", "3", "4"}));
    // Quantity and table are what a write sends.
    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // Address 59 holds the quantity.
    QCOMPARE(int(uchar(mem->memory.at(59))), 4);
    // 100 is 0x64. The fifth byte stays aa because it is not written.
    QCOMPARE(mem->memory.mid(111, 5).toHex(), QByteArray("64020304aa"));
    type(dev.masterForm()->slave_qnty_spin, "60");
    QCOMPARE(table(dev)->columnCount(), 60);
    // Grown again to 60, the new cells are numbered by position, so column 59 holds 60.
    QCOMPARE(cell(dev, 59)->text(), QString("60"));
    // The box holds no more than 60: a 1 after the 6 is refused.
    type(dev.masterForm()->slave_qnty_spin, "61");
    QCOMPARE(dev.masterForm()->slave_qnty_spin->value(), 6);
    // The table follows the quantity the box ends with: six columns.
    QCOMPARE(table(dev)->columnCount(), 6);
}

void TestZkv460Device::fileLine()
{
    TZKV460 dev(Zkv460);
    setCells(dev, {"1", "2", "3"});
    const QByteArray text = saved(dev);
    QVERIFY(text.endsWith("Break timeout = 3000\r\n\r\n[ZKV_Addr]\r\nZKV_Addr =   1   2   3\r\n"));
    TZKV460 back(Zkv460);
    // The quantity is 7 before reading; the file's quantity line sets it to 3.
    back.masterForm()->slave_qnty_spin->setValue(7);
    QCOMPARE(back.read_config(text, false), DevOperOk);
    QCOMPARE(cells(back), QStringList({"1", "2", "3"}));
    QCOMPARE(back.masterForm()->slave_qnty_spin->value(), 3);
}

void TestZkv460Device::parseFileLine_data()
{
    // The address line is read as every key is: its section, any line end,
    // blanks around "=" optional, addresses apart by any blanks.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("written") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =   1  22 247\r\n") << true
                             << QStringList({"1", "22", "247"});
    QTest::newRow("LF line ends") << QByteArray("[ZKV_Addr]\nZKV_Addr =   1   2\n") << true
                                  << QStringList({"1", "2"});
    QTest::newRow("no line end after the last line") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =   1   2") << true
                                                     << QStringList({"1", "2"});
    QTest::newRow("no blanks around =") << QByteArray("[ZKV_Addr]\r\nZKV_Addr=1 2 3\r\n") << true
                                        << QStringList({"1", "2", "3"});
    QTest::newRow("one blank apart") << QByteArray("[ZKV_Addr]\r\nZKV_Addr = 1 2 3 4\r\n") << true
                                     << QStringList({"1", "2", "3", "4"});
    QTest::newRow("tabs and runs of blanks") << QByteArray("[ZKV_Addr]\r\n  ZKV_Addr =\t5 \t 9     12  \r\n")
                                             << true << QStringList({"5", "9", "12"});
    QTest::newRow("comments") << QByteArray("[ZKV_Addr] ; slaves\r\nZKV_Addr = 3 4 ; two\r\n") << true
                              << QStringList({"3", "4"});
    QTest::newRow("spaced section") << QByteArray("[ ZKV_Addr ]\r\nZKV_Addr = 7\r\n") << true
                                    << QStringList{"7"};
    // Text that is no address is still read into the list; the page's marks deal with it
    // afterwards.
    QTest::newRow("four digits") << QByteArray("[ZKV_Addr]\r\nZKV_Addr = 1234 5\r\n") << true
                                 << QStringList({"1234", "5"});
    QTest::newRow("no numbers") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =  ab<b> x\r\n") << true
                                << QStringList({"ab<b>", "x"});
    // Only the first line with the key counts.
    QTest::newRow("first key counts") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =   4\r\nZKV_Addr =   5\r\n") << true
                                      << QStringList{"4"};
    // The explicit size 33 keeps the zero byte inside the QByteArray: 12 bytes of section line and
    // 14 of key and first address come before it. Reading stops at it.
    QTest::newRow("zero byte ends it") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =   1\0   2\r\n", 33) << true
                                       << QStringList{"1"};
    // A list section whose line cannot be read holds no address.
    QTest::newRow("empty line") << QByteArray("[ZKV_Addr]\r\nZKV_Addr =\r\n") << true << QStringList();
    // found stays true because the section exists, but its line gives no address.
    QTest::newRow("another key") << QByteArray("[ZKV_Addr]\r\nZKV_Adr =   1\r\n") << true << QStringList();
    QTest::newRow("no equals sign") << QByteArray("[ZKV_Addr]\r\nZKV_Addr 1 2\r\n") << true << QStringList();
    // No list section: no list.
    QTest::newRow("no section") << QByteArray("ZKV_Addr =   1   2\r\n") << false << QStringList();
    // The key outside its own section does not count.
    QTest::newRow("key of another section") << QByteArray("[Slave]\r\nZKV_Addr =   1   2\r\n") << false
                                            << QStringList();
}

void TestZkv460Device::parseFileLine()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QStringList, list);
    TZKV460 dev(Zkv460);
    // Starts non-empty, so every row shows that the list is replaced, even when nothing is found.
    QStringList got{"old"};
    QCOMPARE(dev.convertTextToAddrList(text, got), found);
    QCOMPARE(got, list);
}

void TestZkv460Device::deviceListRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("quantity");
    // failing: "" reads everything, "failed" fails the list's read, "short" returns the list one
    // byte short.
    QTest::addColumn<QString>("failing");
    // The read's result, as an int.
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("marked"); // cells, from 0
    // Every byte up to the count as the device holds it: an erased one is
    // a slave without an address (an empty cell, marked), and the slaves
    // after it keep theirs.
    QTest::newRow("an erased byte inside") << QByteArray::fromHex("0509ff07") << 4 << "" << 0
                                           << QStringList({"5", "9", "", "7"}) << QList<int>{2};
    // Bytes past the count are never read.
    QTest::newRow("stops at the count") << QByteArray::fromHex("01020304") << 3 << "" << 0
                                        << QStringList({"1", "2", "3"}) << QList<int>();
    QTest::newRow("first byte erased") << QByteArray::fromHex("ff0102") << 3 << "" << 0
                                       << QStringList({"", "1", "2"}) << QList<int>{0};
    QTest::newRow("erased bytes at the end") << QByteArray::fromHex("0102ffff") << 4 << "" << 0
                                             << QStringList({"1", "2", "", ""}) << QList<int>{2, 3};
    // Bytes 0 and 248 are shown as numbers, and both are marked.
    QTest::newRow("zero and 248 are no addresses") << QByteArray::fromHex("00f8") << 2 << "" << 0
                                                   << QStringList({"0", "248"}) << QList<int>{0, 1};
    // Both cells of a repeat are marked, not only the second.
    QTest::newRow("a repeat marks both") << QByteArray::fromHex("070807") << 3 << "" << 0
                                         << QStringList({"7", "8", "7"}) << QList<int>{0, 2};
    // A list that cannot be read fails the read: the page stays as it was.
    QTest::newRow("failed read") << QByteArray::fromHex("01020304") << 4 << "failed" << 3
                                 << range(1, 16) << QList<int>();
    // A short list read fails just as a failed one does.
    QTest::newRow("short read") << QByteArray::fromHex("01020304") << 4 << "short" << 3 << range(1, 16)
                                << QList<int>();
}

void TestZkv460Device::deviceListRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, quantity);
    QFETCH(QString, failing);
    QFETCH(int, result);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, marked);
    QByteArray image = defaultImage();
    // Address 59: the quantity.
    image[59 - 1] = char(quantity);
    // With the default low byte the polling time becomes 0x0150, 336. A failed read leaves 80,
    // showing that no part of the span was applied.
    image[56 - 1] = char(0x01); // a polling time the page does not show yet
    auto mem = memory(image, bytes);
    TZKV460 dev(Zkv460);
    QSignalSpy modified(&dev, &KDevice::modified);
    // The span reads; the list does not, or a byte short.
    if (failing == "failed")
        mem->failFrom(MemProto::ReadCfg, 1);
    else if (failing == "short")
        mem->shortReadAt = 1;
    // failFrom(ReadCfg, 1) and shortReadAt 1 both aim at the second read, the list's, which comes
    // after the span's.
    QCOMPARE(int(dev.read_cfg_from_device(mem.get())), result);
    // One request for the quantity's bytes from 111.
    QCOMPARE(mem->spans(MemProto::ReadCfg).last(), qMakePair(111u, quantity));
    QCOMPARE(cells(dev), list);
    QCOMPARE(markedCells(dev), marked);
    if (result == DevOperOk) {
        QCOMPARE(dev.masterForm()->slave_qnty_spin->value(), quantity);
        QCOMPARE(dev.masterForm()->polling_time_spin->value(), 336);
    } else {
        QCOMPARE(dev.masterForm()->slave_qnty_spin->value(), 16);
        QCOMPARE(dev.masterForm()->polling_time_spin->value(), 80);
        // A failed read emits no modified.
        QCOMPARE(modified.count(), 0);
        // A comparison fails alike and shows nothing.
        mem->shortReadAt = mem->count(MemProto::ReadCfg) + 1;
        if (failing == "failed")
            mem->failFrom(MemProto::ReadCfg, mem->count(MemProto::ReadCfg) + 1);
        QCOMPARE(dev.compare_to_device(mem.get()), DevOperReadFailed);
        // A failed comparison shows no compare column and no second row.
        QVERIFY(dev.masterForm()->cmp_dest->isHidden());
        QCOMPARE(table(dev)->rowCount(), 1);
        QCOMPARE(cells(dev), list);
        QCOMPARE(modified.count(), 0);
    }
}

void TestZkv460Device::badCellsMarkedAndNamedAtOnce_data()
{
    QTest::addColumn<QString>("source"); // "device" (bytes, FF erased), "file" (the address line), "typing"
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QStringList>("given"); // typing: "cell=text"
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QString>("reasons");
    QList<int> everyCell;
    // Every column of a 16-slave list; the row whose address line cannot be read marks all of
    // them.
    for (int c = 0; c < 16; ++c)
        everyCell << c;
    // Each cell by its number in the list and what it holds.
    QTest::newRow("device: 0, 248 and a repeat")
        << "device" << 4 << QStringList({"00", "f8", "05", "05"}) << QStringList({"0", "248", "5", "5"})
        << QList<int>{0, 1, 2, 3}
        << place + "No. 1: 0, No. 2: 248 — an address is 1 to 247\n" + place + "No. 3 and No. 4 hold the same "
                                                                                 "address 5";
    // An erased byte is a slave without an address; those after it keep
    // theirs.
    QTest::newRow("device: an erased byte inside the list")
        << "device" << 5 << QStringList({"0a", "0b", "ff", "0d", "0e"}) << QStringList({"10", "11", "", "13", "14"})
        << QList<int>{2} << place + "No. 3: no address";
    // Out-of-range cells share one line ("No. 1: 0, No. 2: 248"), repeats of one address share one
    // ("No. 3, No. 4 and No. 5"), and empty cells share one, where three or more in a row become a
    // span ("No. 1–16"). The lines go in the order of each one's first cell.
    QTest::newRow("device: the last two bytes erased")
        << "device" << 5 << QStringList({"01", "02", "03", "ff", "ff"}) << QStringList({"1", "2", "3", "", ""})
        << QList<int>{3, 4} << place + "No. 4, No. 5: no address";
    QTest::newRow("file: 0, 300 and three equal")
        << "file" << 6 << QStringList{"ZKV_Addr = 0 300 7 7 7 9"} << QStringList({"0", "300", "7", "7", "7", "9"})
        << QList<int>{0, 1, 2, 3, 4}
        << place + "No. 1: 0, No. 2: 300 — an address is 1 to 247\n" + place
               + "No. 3, No. 4 and No. 5 hold the same address 7";
    QTest::newRow("file: every kind, in the order of the cells")
        << "file" << 16 << QStringList{"ZKV_Addr = 0 248 3 4 5 6 7 8 9 10 11 12 13 3 15"}
        << QStringList({"0", "248", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "3", "15", ""})
        << QList<int>{0, 1, 2, 13, 15}
        << place + "No. 1: 0, No. 2: 248 — an address is 1 to 247\n" + place
               + "No. 3 and No. 14 hold the same address 3\n" + place + "No. 16: no address";
    QTest::newRow("file: the list ends before the quantity")
        << "file" << 5 << QStringList{"ZKV_Addr = 1 2 3"} << QStringList({"1", "2", "3", "", ""})
        << QList<int>{3, 4} << place + "No. 4, No. 5: no address";
    // The key is followed by a colon rather than "=", so the line is not read and all 16 cells
    // stay empty.
    QTest::newRow("file: an address line that cannot be read")
        << "file" << 16 << QStringList{"ZKV_Addr: 1 2 3"} << QStringList(QVector<QString>(16).toList()) << everyCell
        << place + "No. 1–16: no address";
    QTest::newRow("typing: empty, 300 and a repeat")
        << "typing" << 8 << QStringList({"1=", "4=300", "6=3"}) << QStringList({"1", "", "3", "4", "300", "6", "3", "8"})
        << QList<int>{1, 2, 4, 6}
        << place + "No. 2: no address\n" + place + "No. 3 and No. 7 hold the same address 3\n" + place
               + "No. 5: 300 — an address is 1 to 247";
    QTest::newRow("typing: one empty cell") << "typing" << 3 << QStringList{"2="} << QStringList({"1", "2", ""})
                                            << QList<int>{2} << place + "No. 3: no address";
}

void TestZkv460Device::badCellsMarkedAndNamedAtOnce()
{
    // Every cell that cannot be written is marked as it arrives; one
    // refusal names them all, in the words of what it refuses.
    QFETCH(QString, source);
    QFETCH(int, quantity);
    QFETCH(QStringList, given);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, marked);
    QFETCH(QString, reasons);
    TZKV460 dev(Zkv460);
    // Shown and active, so the check of which cell holds the focus means something.
    dev.face->show();
    dev.face->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dev.face, 30000));
    if (source == "device") {
        QByteArray image = defaultImage();
        image[59 - 1] = char(quantity);
        // The given hex strings, joined, are the list bytes from 111.
        auto mem = memory(image, QByteArray::fromHex(given.join("").toLatin1()));
        QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    } else if (source == "file") {
        TZKV460 fresh(Zkv460);
        QByteArray text = saved(fresh);
        // The quantity line and the address line of a new model's saved text are replaced.
        text.replace("Slaves quantity = 16", "Slaves quantity = " + QByteArray::number(quantity));
        text.truncate(text.indexOf("ZKV_Addr ="));
        text += given.first().toUtf8() + "\r\n";
        QCOMPARE(dev.read_config(text, false), DevOperOk);
    } else {
        type(dev.masterForm()->slave_qnty_spin, QString::number(quantity));
        for (const QString& typing : given) {
            // "cell=text": the column comes before "=" and the typed text after it. An empty text
            // leaves the cell as the backspace emptied it.
            QLineEdit* c = cell(dev, typing.section('=', 0, 0).toInt());
            c->setFocus();
            c->selectAll();
            QTest::keyClick(c, Qt::Key_Backspace);
            QTest::keyClicks(c, typing.section('=', 1));
        }
    }
    // ::cells names the file's helper, which the QFETCH local of the same name hides here.
    QCOMPARE(::cells(dev), cells);
    QCOMPARE(markedCells(dev), marked);
    // The mark is the outOfRangeStyle style sheet.
    QCOMPARE(cell(dev, marked.first())->styleSheet(), QString(outOfRangeStyle));

    expectListRefused(dev, reasons);
    if (QTest::currentTestFailed())
        return;
    // The first cell named is the one the user is brought to.
    QVERIFY(cell(dev, marked.first())->hasFocus());

    // Mended cell by cell, as a user types: each mark goes as its cell
    // holds an address no other cell holds.
    for (int c : marked) {
        QLineEdit* e = cell(dev, c);
        e->setFocus();
        e->selectAll();
        // 100 + c lies in 1..247 and no other cell in these rows holds it, so each typed value
        // clears its own cell's mark.
        QTest::keyClicks(e, QString::number(100 + c));
        QVERIFY(!kunheld::isMarked(e));
    }
    QCOMPARE(markedCells(dev), QList<int>());
    auto mem = memory();
    // With every mark gone, both the write and the save go out.
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    QVERIFY(!saved(dev).isEmpty());
}

void TestZkv460Device::oneRefusalForRowsAndCells()
{
    // A row the page cannot hold (a polling time of 0xFFFF) and cells that
    // cannot go out (a repeat): one box names both in the page's order (the
    // list above the polling time), for a write as for a save, and nothing
    // goes out.
    TZKV460 dev(Zkv460);
    QByteArray image = defaultImage();
    // Quantity 4, polling time 0xFFFF at addresses 56..57, list 1 2 3 3.
    image[59 - 1] = char(4);
    image[56 - 1] = char(0xFF);
    image[57 - 1] = char(0xFF);
    auto source = memory(image, QByteArray::fromHex("01020303"));
    QCOMPARE(dev.read_cfg_from_device(source.get()), DevOperOk);
    // markedRows names the polling time alone; the list's faults are cells, not rows.
    const QStringList rows = dev.markedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(markedCells(dev), QList<int>({2, 3}));
    auto mem = memory();
    const QByteArray before = mem->memory;
    QByteArray text("untouched");
    ScriptedDialogs dialogs;
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperCancelled);
    QCOMPARE(dev.write_config(&text), DevOperCancelled);
    QCOMPARE(dialogs.messages.size(), 2);
    for (const auto& m : dialogs.messages)
        QVERIFY2(m.text.contains("\n" + place + "No. 3 and No. 4 hold the same address 3\n" + rows.first() + "\n"),
                 qPrintable(m.text));
    QVERIFY(dialogs.messages.at(0).text.endsWith("Nothing was written to the device!"));
    QVERIFY(dialogs.messages.at(1).text.endsWith("Nothing was saved!"));
    QCOMPARE(mem->count(MemProto::WriteCfg), 0);
    QCOMPARE(mem->memory, before);
    QCOMPARE(text, QByteArray("untouched"));
}

void TestZkv460Device::compareRowMarks()
{
    TZKV460 dev(Zkv460);
    setCells(dev, {"1", "2", "3"});
    // Compares the page's three cells with four given texts directly, with no device or file
    // involved.
    dev.useAddrListForCmp({"1", "4", "3", "8"});
    QTableWidget* t = table(dev);
    // A second row of labels appears, and the table widens to the longer list.
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->columnCount(), 4);
    QVERIFY(!dev.masterForm()->slave_addrs_h->isHidden());
    const char* const red = "<span style=\" font-weight:600; color:red\">";
    QStringList redOnes;
    for (int c = 0; c < 4; ++c) {
        auto* label = qobject_cast<QLabel*>(t->cellWidget(1, c));
        QVERIFY(label);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        if (label->text().contains(red)) {
            QCOMPARE(label->textFormat(), Qt::RichText);
            redOnes << QString::number(c);
        } else {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
    // Column 1 (2 against 4) and column 3 (no cell against 8) are red. Red labels are rich text
    // and the rest plain.
    QCOMPARE(redOnes, QStringList({"1", "3"}));
    QVERIFY(qobject_cast<QLabel*>(t->cellWidget(1, 1))->text().contains(">4</span>"));
    // Column 3 lies past the page's quantity and has no editor.
    QCOMPARE(cells(dev), QStringList({"1", "2", "3", "-"}));

    // Back: one row, the quantity's columns, every one with its cell.
    dev.leave(true);
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(cells(dev), QStringList({"1", "2", "3"}));
    QVERIFY(dev.masterForm()->slave_addrs_h->isHidden());

    // Equal lists show no mark and no red.
    dev.useAddrListForCmp({"1", "2", "3"});
    QVERIFY(dev.masterForm()->slave_addrs_h->isHidden());
    QVERIFY(!qobject_cast<QLabel*>(t->cellWidget(1, 2))->text().contains(red));
    dev.leave(true);

    // A shorter list: the missing positions count as different.
    dev.useAddrListForCmp({"1", "2"});
    QVERIFY(!dev.masterForm()->slave_addrs_h->isHidden());
    // Three columns for the page's three cells; position 2, missing from the list, gets no label.
    QCOMPARE(t->columnCount(), 3);
    QVERIFY(!t->cellWidget(1, 2));
    dev.leave(true);

    // Outside text never becomes markup.
    dev.useAddrListForCmp({"<b>x", "2", "3"});
    auto* hostile = qobject_cast<QLabel*>(t->cellWidget(1, 0));
    // Angle brackets arrive escaped.
    QVERIFY(hostile->text().contains("&lt;b&gt;x"));
    QVERIFY(!hostile->text().contains("<b>"));
    dev.leave(true);
}

void TestZkv460Device::compareWithDeviceAndFile()
{
    TZKV460 source(Zkv460);
    // The source writes four addresses to the device and saves a file with the same list.
    setCells(source, {"10", "20", "30", "40"});
    auto mem = memory();
    QCOMPARE(source.write_cfg_to_device(mem.get()), DevOperOk);
    const QString path = writeFile("compare.cfg", saved(source));

    TZKV460 dev(Zkv460);
    setCells(dev, {"10", "21", "30"});
    // The page holds three cells, one of them different.
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(dev.masterForm()->cmp_dest->text(), QString("Device settings"));
    QVERIFY(!dev.masterForm()->cmp_dest->isHidden());
    // The device's quantity, 4, in the compare column.
    QCOMPARE(dev.masterForm()->slave_qnty_cmp->text(), QString("4"));
    QCOMPARE(shownMarks(dev), QStringList({"slave_addrs_h", "slave_qnty_h"}));
    QCOMPARE(table(dev)->columnCount(), 4);
    QCOMPARE(qobject_cast<QLabel*>(table(dev)->cellWidget(1, 3))->text().contains(">40<"), true);
    // Layout columns widen while a comparison is shown and go back to 0 after leaving.
    QCOMPARE(dev.masterForm()->config_lay->columnMinimumWidth(4), 20);
    QCOMPARE(dev.plcForm()->config_lay->columnMinimumWidth(3), 10);
    QVERIFY(!dev.plcForm()->cmp_dest->isHidden() && !dev.zkvForm()->cmp_dest->isHidden());
    dev.leave(true);
    QCOMPARE(shownMarks(dev), QStringList());
    QVERIFY(dev.masterForm()->cmp_dest->isHidden());
    QCOMPARE(dev.masterForm()->config_lay->columnMinimumWidth(4), 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(dev.compare_to_file(file), DevOperOk);
    // The file's name stands as the destination.
    QCOMPARE(dev.masterForm()->cmp_dest->text(), QString("compare.cfg"));
    QCOMPARE(shownMarks(dev), QStringList({"slave_addrs_h", "slave_qnty_h"}));
    dev.leave(true);

    // Equal: no mark anywhere.
    setCells(dev, {"10", "20", "30", "40"});
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(shownMarks(dev), QStringList());
    dev.leave(true);

    // The device's list is read for the device's quantity, never past 60.
    QByteArray image = defaultImage();
    // An erased quantity byte: the read stops at 60 list bytes, although the memory holds 100
    // sevens.
    image[59 - 1] = char(0xFF);
    auto wide = memory(image, QByteArray(100, char(7)));
    QCOMPARE(dev.compare_to_device(wide.get()), DevOperOk);
    QCOMPARE(wide->spans(MemProto::ReadCfg).last(), qMakePair(111u, 60));
    QCOMPARE(table(dev)->columnCount(), 60);
    QVERIFY(table(dev)->cellWidget(1, 59));
    dev.leave(true);
    // After the comparison every column up to the quantity has its cell.
    QCOMPARE(cells(dev), QStringList({"10", "20", "30", "40"}));
}

void TestZkv460Device::fileAddressLines_data()
{
    QTest::addColumn<QByteArray>("eol");     // of every line of the file
    QTest::addColumn<bool>("lastEnds");      // a line end after the last line
    QTest::addColumn<QByteArray>("section"); // the list's section line; empty: none
    QTest::addColumn<QByteArray>("line");    // its address line; empty: none
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<int>>("marked");
    const QByteArray crlf("\r\n"), lf("\n"), cr("\r"), sect("[ZKV_Addr]");
    const QByteArray written("ZKV_Addr =   1  22 247");
    const QStringList three({"1", "22", "247"});
    QTest::newRow("as written") << crlf << true << sect << written << 3 << three << QList<int>();
    QTest::newRow("LF, no end after the last line") << lf << false << sect << written << 3 << three << QList<int>();
    QTest::newRow("CR") << cr << true << sect << written << 3 << three << QList<int>();
    QTest::newRow("no blanks around =, one blank apart")
        << crlf << false << sect << QByteArray("ZKV_Addr=1 2 3 4") << 4 << QStringList({"1", "2", "3", "4"})
        << QList<int>();
    QTest::newRow("section with a comment and a blank, tabs apart")
        << lf << true << QByteArray("[ZKV_Addr] ; the slaves ") << QByteArray("ZKV_Addr =\t5\t6 ; two") << 2
        << QStringList({"5", "6"}) << QList<int>();
    QTest::newRow("spaced section") << crlf << true << QByteArray("[ ZKV_Addr ]") << written << 3 << three
                                    << QList<int>();
    QTest::newRow("shorter than the quantity") << crlf << true << sect << QByteArray("ZKV_Addr = 1 2 3") << 5
                                               << QStringList({"1", "2", "3", "", ""}) << QList<int>{3, 4};
    // "x" is kept but marked, and so are both 5s, as a repeat.
    QTest::newRow("no addresses") << crlf << true << sect << QByteArray("ZKV_Addr = 5 x 5") << 3
                                  << QStringList({"5", "x", "5"}) << QList<int>{0, 1, 2};
    // Without "=" the line gives no address, so every cell is empty and marked.
    QTest::newRow("a line that cannot be read") << lf << true << sect << QByteArray("ZKV_Addr 1 2 3") << 3
                                                << QStringList({"", "", ""}) << QList<int>{0, 1, 2};
    // No list section at all: the quantity's cells, numbered by position, none marked.
    QTest::newRow("without the list") << crlf << true << QByteArray() << QByteArray() << 4
                                      << QStringList({"1", "2", "3", "4"}) << QList<int>();
}

void TestZkv460Device::fileAddressLines()
{
    // Opening a file puts its list on the page, marking what cannot be
    // written; comparing shows the very list opening gives.
    QFETCH(QByteArray, eol);
    QFETCH(bool, lastEnds);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, line);
    QFETCH(int, quantity);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, marked);
    QByteArray text;
    {
        TZKV460 fresh(Zkv460);
        // A new model with the quantity's cells, so the saved quantity matches the row's.
        setCells(fresh, range(1, quantity));
        text = saved(fresh);
        // Everything from the list section on is replaced by the row's section and line.
        text.truncate(text.indexOf("[ZKV_Addr]"));
        if (!section.isEmpty())
            text += section + "\r\n";
        if (!line.isEmpty())
            text += line + "\r\n";
        // Every CRLF becomes the row's line end; without lastEnds the final one is chopped.
        text.replace("\r\n", eol);
        if (!lastEnds)
            text.chop(eol.size());
    }
    TZKV460 opened(Zkv460);
    QCOMPARE(opened.read_config(text, false), DevOperOk);
    QCOMPARE(opened.masterForm()->slave_qnty_spin->value(), quantity);
    QCOMPARE(::cells(opened), cells);
    QCOMPARE(markedCells(opened), marked);

    const QString path = writeFile("lines.cfg", text);
    // A page of other cells is shown the file's list beside its own.
    TZKV460 other(Zkv460);
    // A page of one cell is compared with the file.
    setCells(other, {"9"});
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(other.compare_to_file(file), DevOperOk);
    }
    QStringList compared;
    for (int c = 0; c < table(other)->columnCount(); ++c) {
        auto* label = qobject_cast<QLabel*>(table(other)->cellWidget(1, c));
        QVERIFY(label);
        QTextDocument doc;
        // Read through QTextDocument, the labels lose their markup, so only the shown text is
        // compared.
        doc.setHtml(label->text());
        compared << doc.toPlainText();
    }
    QStringList expected;
    for (const QString& c : cells)
        expected << (c.isEmpty() ? QString("\u2013") : c);
    QCOMPARE(compared, expected);
    // The page that opened it shows no difference.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(opened.compare_to_file(file), DevOperOk);
    }
    // The page that opened the file compares equal to it, marks included.
    QVERIFY(opened.masterForm()->slave_addrs_h->isHidden());
}

void TestZkv460Device::preWriteCheck_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("reasons");
    // Every range fault ends with this text.
    const QString range = " — an address is 1 to 247";
    QTest::newRow("empty") << QStringList({"1", "", "3"}) << place + "No. 2: no address";
    QTest::newRow("equal") << QStringList({"5", "7", "5"}) << place + "No. 1 and No. 3 hold the same address 5";
    QTest::newRow("several faults, every one named")
        << QStringList({"4", "4", ""})
        << place + "No. 1 and No. 2 hold the same address 4\n" + place + "No. 3: no address";
    QTest::newRow("above 247") << QStringList({"1", "248"}) << place + "No. 2: 248" + range;
    QTest::newRow("zero") << QStringList({"0"}) << place + "No. 1: 0" + range;
    QTest::newRow("not a number") << QStringList({"3", "x1"}) << place + "No. 2: x1" + range;
    QTest::newRow("leading zero") << QStringList({"012"}) << place + "No. 1: 012" + range;
    // Three empty cells in a row are named as a span; two in a row are named one by one.
    QTest::newRow("runs of empty cells")
        << QStringList({"", "", "", "4", "", "", "7"}) << place + "No. 1–3, No. 5, No. 6: no address";
}

void TestZkv460Device::preWriteCheck()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, reasons);
    TZKV460 dev(Zkv460);
    setCells(dev, cells);
    expectListRefused(dev, reasons);
}

void TestZkv460Device::writeFailures()
{
    TZKV460 dev(Zkv460);
    // The configuration write fails: no address byte is written.
    auto mem = memory();
    // The first write fails, so the second, the list's, is never tried.
    mem->failWrites = true;
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperWriteFailed);
    QCOMPARE(mem->count(MemProto::WriteCfg), 1);
    QCOMPARE(mem->memory.mid(111, 16), QByteArray(16, char(0xAA)));
    // The span fits, the list does not: 2, the span already written.
    auto shortMem = std::make_unique<MemProto>(120);
    QCOMPARE(dev.write_cfg_to_device(shortMem.get()), DevOperWriteFailed);
    QCOMPARE(shortMem->count(MemProto::WriteCfg), 2);
    QCOMPARE(shortMem->memory.mid(1, 73).toHex(), defaultImage().toHex());
    // A failed read changes nothing.
    setCells(dev, {"3", "4"});
    auto unreadable = memory(defaultImage(), numbered(16));
    // Every read fails. Both the read and the comparison fail, and the page keeps its cells
    // without emitting modified.
    unreadable->failReads = true;
    QSignalSpy modified(&dev, &KDevice::modified);
    QCOMPARE(dev.read_cfg_from_device(unreadable.get()), DevOperReadFailed);
    QCOMPARE(dev.compare_to_device(unreadable.get()), DevOperReadFailed);
    QVERIFY(dev.masterForm()->cmp_dest->isHidden());
    QCOMPARE(cells(dev), QStringList({"3", "4"}));
    QCOMPARE(modified.count(), 0);
}

void TestZkv460Device::shortListUpToTheTopQuantity_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<int>("quantity");
    // 59 and 60 test up to the top quantity, each from a file and from a device.
    for (int quantity : {59, 60}) {
        QTest::addRow("file, quantity %d", quantity) << true << quantity;
        QTest::addRow("device, quantity %d", quantity) << false << quantity;
    }
}

void TestZkv460Device::shortListUpToTheTopQuantity()
{
    // Three addresses for a quantity up to the top: every slave without one
    // stands as an empty cell, marked, and neither a write nor a save goes
    // out.
    QFETCH(bool, file);
    QFETCH(int, quantity);
    TZKV460 dev(Zkv460);
    if (file) {
        TZKV460 fresh(Zkv460);
        setCells(fresh, range(1, quantity));
        QByteArray text = saved(fresh);
        text.truncate(text.indexOf("[ZKV_Addr]"));
        text += "[ZKV_Addr]\r\nZKV_Addr =   1   2   3\r\n";
        QCOMPARE(dev.read_config(text, false), DevOperOk);
    } else {
        QByteArray image = defaultImage();
        image[59 - 1] = char(quantity);
        // Three addresses, then erased bytes up to the most slaves a block keeps.
        auto mem = memory(image, numbered(3) + QByteArray(zkv460::maxSlaves - 3, char(0xFF)));
        QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    }
    QCOMPARE(dev.masterForm()->slave_qnty_spin->value(), quantity);
    QStringList expected = range(1, 3);
    QList<int> empty;
    // Columns 3 to quantity - 1 are empty and marked.
    for (int c = 3; c < quantity; ++c) {
        expected << QString();
        empty << c;
    }
    QCOMPARE(cells(dev), expected);
    QCOMPARE(markedCells(dev), empty);
    // Null reasons: the boxes are counted and their titles and icons checked, but their texts are
    // not compared.
    expectListRefused(dev);
}

void TestZkv460Device::noMoreThanSixty()
{
    TZKV460 source(Zkv460);
    QByteArray text = saved(source);
    QByteArray line = "ZKV_Addr =";
    // 61 addresses in the layout the model writes: a blank and the number right-justified to three
    // places.
    for (int i = 1; i <= 61; ++i)
        line += ' ' + QByteArray::number(i).rightJustified(3, ' ');
    // Replaces everything from the key to the end of its line with the new line.
    text.replace(text.mid(text.indexOf("ZKV_Addr ="), text.indexOf("\r\n", text.indexOf("ZKV_Addr =")) -
                                                            text.indexOf("ZKV_Addr =")),
                 line);
    // A changed polling time shows whether any part of the file reached the page.
    text.replace("Polling time = 80", "Polling time = 81");

    TZKV460 dev(Zkv460);
    {
        ScriptedDialogs dialogs;
        // With true as the second argument the read returns DevOperIncompatibleConfig and shows
        // nothing; with false it shows one box and returns DevOperCancelled.
        QCOMPARE(dev.read_config(text, true), DevOperIncompatibleConfig);
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(dev.read_config(text, false), DevOperCancelled);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.at(0).title, QString("Data is incorrect"));
        QCOMPARE(dialogs.messages.at(0).text, QString("The file holds 61 slave addresses, no more than 60 are "
                                                      "possible. Reading that data is not possible!"));
    }
    // Nothing of the file reached the page.
    QCOMPARE(dev.masterForm()->polling_time_spin->value(), 80);
    QCOMPARE(cells(dev), range(1, 16));

    const QString path = writeFile("wide.cfg", text);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    {
        ScriptedDialogs dialogs;
        // A comparison with the same file is refused in one box and leaves the table as it was.
        QCOMPARE(dev.compare_to_file(file), DevOperCancelled);
        QCOMPARE(dialogs.messages.size(), 1);
    }
    QCOMPARE(table(dev)->columnCount(), 16);
    QCOMPARE(table(dev)->rowCount(), 1);
    QVERIFY(dev.masterForm()->cmp_dest->isHidden());

    // Exactly 60 is fine.
    text.replace("  61\r\n", "\r\n");
    QCOMPARE(dev.read_config(text, false), DevOperOk);
    QCOMPARE(cells(dev), range(1, 60));
}

void TestZkv460Device::leaveMovesTheFocus()
{
    TZKV460 dev(Zkv460);
    dev.face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev.face, 30000));
    dev.face->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dev.face, 30000));
    // A digit typed into column 4 while it holds the focus; leave(false) must move the focus away
    // from an edited cell.
    cell(dev, 4)->setFocus();
    QTest::keyClicks(cell(dev, 4), "1");
    QTRY_VERIFY_WITH_TIMEOUT(cell(dev, 4)->hasFocus(), 30000);
    // leave(false) moves the focus to the quantity box. The waits allow for focus events that
    // arrive later.
    dev.leave(false);
    QTRY_VERIFY_WITH_TIMEOUT(dev.masterForm()->slave_qnty_spin->hasFocus(), 30000);
}

void TestZkv460Device::comparisonsGiveThePageBack_data()
{
    QTest::addColumn<QString>("page");    // where the page's list comes from
    QTest::addColumn<QString>("compare"); // what it is compared with
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("marked"); // the address table's mark while shown
    // A list with an erased byte: quantity 4, bytes 05 09 FF 07: slave 3
    // has no address.
    const QStringList early{"5", "9", "", "7"};
    const QStringList longer{"11", "12", "13", "14"};
    // The page with the erased byte matches its own device, so no list mark; the file of 5, 9, 1
    // differs.
    QTest::newRow("an erased byte, device") << "early" << "device" << 0 << early << false;
    QTest::newRow("an erased byte, file") << "early" << "file" << 0 << early << true;
    QTest::newRow("an erased byte, file without list") << "early" << "nolist" << 0 << early << true;
    // A file with quantity 2 and four addresses.
    QTest::newRow("list longer than quantity, device") << "longer" << "device" << 0 << longer << true;
    // A file of quantity 2 with four addresses, compared with the very file it was read from,
    // shows no mark.
    QTest::newRow("list longer than quantity, same file") << "longer" << "same" << 0 << longer << false;
    QTest::newRow("list longer than quantity, file") << "longer" << "file" << 0 << longer << true;
    QTest::newRow("list longer than quantity, file without list") << "longer" << "nolist" << 0 << longer
                                                                   << true;
}

void TestZkv460Device::comparisonsGiveThePageBack()
{
    // A comparison shows beside the page and changes nothing of it: leaving
    // gives back exactly the cells it had, marks included, nothing counts
    // as modified, and the next save writes what the page held before (or,
    // for cells the page cannot write, the write still sends nothing).
    QFETCH(QString, page);
    QFETCH(QString, compare);
    QFETCH(int, result);
    QFETCH(QStringList, cells);
    QFETCH(bool, marked);

    QByteArray image = defaultImage();
    image[59 - 1] = char(4);
    // The device: quantity 4, list 05 09 FF 07.
    auto device = memory(image, QByteArray::fromHex("0509ff07"));
    TZKV460 dev(Zkv460);
    QByteArray longerText;
    if (page == "early") {
        QCOMPARE(dev.read_cfg_from_device(device.get()), DevOperOk);
    } else {
        TZKV460 source(Zkv460);
        setCells(source, {"11", "12", "13", "14"});
        longerText = saved(source);
        // Only the quantity line changes, so the file's list holds more addresses than its
        // quantity.
        longerText.replace("Slaves quantity = 4", "Slaves quantity = 2");
        QCOMPARE(dev.read_config(longerText, false), DevOperOk);
        QCOMPARE(dev.masterForm()->slave_qnty_spin->value(), 2);
    }
    QCOMPARE(::cells(dev), cells);
    const QList<int> marksBefore = markedCells(dev);
    const QByteArray before = device->memory;

    TZKV460 other(Zkv460);
    // The page the compared file is saved from: 5, 9, 1.
    setCells(other, {"5", "9", "1"});
    QByteArray fileText = saved(other);
    if (compare == "same")
        fileText = longerText;
    else if (compare == "nolist")
        fileText.truncate(fileText.indexOf("[ZKV_Addr]"));
    const QString path = writeFile("compared.cfg", fileText);
    auto fresh = memory(defaultImage(), numbered(16));

    QSignalSpy modified(&dev, &KDevice::modified);
    // Two rounds, so a comparison made after a Back must behave like the first.
    for (int round = 0; round < 2; ++round) {
        EDevOperResult got;
        if (compare == "device") {
            // The early page is compared with its own device, the longer one with a device holding
            // the defaults.
            got = dev.compare_to_device(page == "early" ? device.get() : fresh.get());
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            got = dev.compare_to_file(file);
        }
        QCOMPARE(int(got), result);
        if (result == 0)
            QCOMPARE(!dev.masterForm()->slave_addrs_h->isHidden(), marked);
        dev.leave(true);
        QCOMPARE(::cells(dev), cells);
        QCOMPARE(markedCells(dev), marksBefore);
        QCOMPARE(table(dev)->rowCount(), 1);
        QCOMPARE(table(dev)->columnCount(), cells.size());
        QVERIFY(dev.masterForm()->slave_addrs_h->isHidden());
    }
    QCOMPARE(modified.count(), 0);
    // A page holding more cells than its quantity saves exactly the text it was read from.
    if (page == "longer") {
        QCOMPARE(saved(dev), longerText);
    } else {
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(device.get()), DevOperCancelled);
        // The erased slave is still named, and the device keeps its bytes.
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{place + "No. 3: no address\nWriting that data is not possible!"});
        QCOMPARE(device->memory.toHex(), before.toHex());
    }
}

void TestZkv460Device::aNewComparisonComparesThePage()
{
    // The page has three cells, the device five: the first comparison
    // widens the table. A second one, with no Back between, still compares
    // the page's three: the difference stays marked, and one Back gives the
    // page back.
    QByteArray image = defaultImage();
    // The device: quantity 5, list 10 to 14 (0a..0e).
    image[59 - 1] = char(5);
    auto mem = memory(image, QByteArray::fromHex("0a0b0c0d0e"));
    TZKV460 dev(Zkv460);
    setCells(dev, {"10", "11", "12"});
    TZKV460 source(Zkv460);
    setCells(source, {"10", "11", "12", "13", "14"});
    const QString path = writeFile("five.cfg", saved(source));
    QSignalSpy modified(&dev, &KDevice::modified);
    // Rounds 0 and 2 compare with the device and round 1 with the file, never leaving in between.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(dev.compare_to_file(file), DevOperOk);
        } else {
            QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
        }
        QVERIFY(!dev.masterForm()->slave_addrs_h->isHidden());
        QCOMPARE(table(dev)->columnCount(), 5);
        QCOMPARE(::cells(dev), QStringList({"10", "11", "12", "-", "-"}));
    }
    // Cells typed while a comparison is shown refresh its marks.
    QVERIFY(dev.masterForm()->slave_qnty_h->isHidden() == false);
    // Quantity 3 against 5 stays marked until the quantity is typed. Then the two new cells are
    // filled to match, and the list's mark goes.
    type(dev.masterForm()->slave_qnty_spin, "5");
    cell(dev, 3)->setText("13");
    cell(dev, 4)->setText("14");
    QVERIFY(dev.masterForm()->slave_addrs_h->isHidden());
    // One leave gives the page back, now with five cells.
    dev.leave(true);
    QCOMPARE(::cells(dev), QStringList({"10", "11", "12", "13", "14"}));
    QCOMPARE(table(dev)->rowCount(), 1);
}

void TestZkv460Device::loadsEndEqualToTheSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("device") << "device";
    QTest::newRow("file") << "file";
    QTest::newRow("file without list") << "nolist";
}

void TestZkv460Device::loadsEndEqualToTheSource()
{
    // Whatever the page showed before, a load leaves it as the source
    // holds it: a fresh page, one with every setting changed, and one with
    // a comparison shown end the same.
    QFETCH(QString, source);
    // The source page: every kind of row changed on the RS-485 model, plus three addresses.
    TZKV460 from(Zkv460Rs485);
    type(from.plcForm()->mb_address_spin, "42");
    from.plcForm()->baud_rate_combo->setCurrentIndex(0);
    type(from.plcForm()->mb_interval_spin, "30");
    from.zkvForm()->parity_combo->setCurrentIndex(2);
    type(from.masterForm()->polling_time_spin, "500");
    setCells(from, {"7", "8", "9"});
    auto mem = memory();
    QCOMPARE(from.write_cfg_to_device(mem.get()), DevOperOk);
    QByteArray text = saved(from);
    // Without its list section, reading leaves cells numbered 1 to 3 by position, from the
    // quantity.
    if (source == "nolist")
        text.truncate(text.indexOf("[ZKV_Addr]"));
    auto load = [&](TZKV460& dev) {
        if (source == "device")
            QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
        else
            QCOMPARE(dev.read_config(text, false), DevOperOk);
    };
    // A page's state: every combo's text, every spin box's text with its style sheet (so marks
    // count), then the cells.
    auto state = [](const TZKV460& dev) {
        QStringList lines;
        for (QWidget* w : dev.face->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (auto* combo = qobject_cast<QComboBox*>(w))
                lines << name + " = " + combo->currentText();
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                lines << name + " = " + spin->text() + " " + spin->styleSheet();
        }
        return lines << "cells = " + ::cells(dev).join(' ');
    };

    TZKV460 fresh(Zkv460Rs485);
    load(fresh);
    const QStringList expected = state(fresh);
    if (source == "nolist")
        QCOMPARE(::cells(fresh), QStringList({"1", "2", "3"}));
    else
        QCOMPARE(::cells(fresh), QStringList({"7", "8", "9"}));

    TZKV460 changed(Zkv460Rs485);
    type(changed.plcForm()->mb_address_spin, "3");
    changed.plcForm()->baud_rate_combo->setCurrentIndex(4);
    type(changed.zkvForm()->mb_interval_spin, "99");
    // Six cells and other values that the load must overwrite.
    setCells(changed, {"40", "30", "20", "10", "50", "60"});
    load(changed);
    QCOMPARE(state(changed), expected);

    TZKV460 comparing(Zkv460Rs485);
    setCells(comparing, {"40", "30"});
    auto wide = memory(defaultImage(), numbered(16));
    // A comparison is shown and left before the load.
    QCOMPARE(comparing.compare_to_device(wide.get()), DevOperOk);
    comparing.leave(true);
    load(comparing);
    QCOMPARE(state(comparing), expected);

    // A page left marked by a source it could not hold.
    TZKV460 marked(Zkv460Rs485);
    QByteArray damaged = defaultImage();
    // Index 0 is address 1, the PLC address, set to 0; index 51 is address 52, the ZKV baud rate;
    // index 58 is address 59, the quantity, set to 61.
    damaged[0] = char(0);      // PLC address
    damaged[51] = char(0xFF);  // ZKV link baud rate
    damaged[58] = char(61);    // slave quantity
    auto bad = memory(damaged, numbered(16));
    QCOMPARE(marked.read_cfg_from_device(bad.get()), DevOperOk);
    QVERIFY(!marked.markedRows().isEmpty());
    load(marked);
    QCOMPARE(state(marked), expected);
    // The load clears every row mark the damaged read left.
    QCOMPARE(marked.markedRows(), QStringList());
}

void TestZkv460Device::pauseCodesBetweenIntervalsAreMarked_data()
{
    QTest::addColumn<bool>("plc");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("shown"); // -1: marked
    // The codes the page writes come back as their intervals.
    QTest::newRow("PLC, 4 at 19200") << true << QByteArray("820001") << 4;
    QTest::newRow("ZKV, 10 at 115200") << false << QByteArray("360005") << 10;
    // A residue off by one: 4.0136 byte times, which no interval writes.
    QTest::newRow("PLC, between 4 and 5") << true << QByteArray("820002") << -1;
    QTest::newRow("ZKV, one tick more") << false << QByteArray("370005") << -1;
    // An erased code is marked too.
    QTest::newRow("ZKV, erased") << false << QByteArray("ffffff") << -1;
}

void TestZkv460Device::pauseCodesBetweenIntervalsAreMarked()
{
    // A pause code the page cannot write back exactly is marked, never
    // rounded to the nearest interval.
    QFETCH(bool, plc);
    QFETCH(QByteArray, code);
    QFETCH(int, shown);
    QByteArray image = defaultImage();
    // The link's interval code in the image: PLC at 31, ZKV at 71, both taken from 0.
    image.replace((plc ? 31 : 71) - 1, 3, QByteArray::fromHex(code));
    auto mem = memory(image, numbered(16));
    TZKV460 dev(Zkv460);
    QSpinBox* interval = (plc ? dev.plcForm() : dev.zkvForm())->mb_interval_spin;
    // Typed first, so any value shown after the read comes from the read.
    type(interval, "50");
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    if (shown < 0) {
        // Marked: the style sheet says so, whatever value the spin box shows.
        QCOMPARE(interval->styleSheet(), QString(outOfRangeStyle));
    } else {
        QCOMPARE(interval->value(), shown);
        QVERIFY(interval->styleSheet().isEmpty());
        auto again = memory();
        QCOMPARE(dev.write_cfg_to_device(again.get()), DevOperOk);
        // Written back, the span matches the image byte for byte, so the interval returned its
        // exact code.
        QCOMPARE(again->memory.mid(1, 73).toHex(), image.toHex());
    }
}

void TestZkv460Device::rowsThePageCannotHoldAreNotWritten_data()
{
    QTest::addColumn<int>("at"); // in the span from address 1
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fileValue");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("row"); // as the refusal names it
    // at is an index into the image, one below the address: 55 is the polling time at 56..57, 58
    // the quantity at 59, 52 the ZKV parity at 53.
    QTest::newRow("PLC address 0") << 0 << QByteArray("00") << "Slave" << "Modbus address" << "0"
                                   << "plc mb_address_spin" << "Communication with PLC › Modbus settings › Address: 0";
    QTest::newRow("polling time 0") << 55 << QByteArray("0000") << "ZKV" << "Polling time" << "0"
                                    << "polling_time_spin" << "Master settings › Polling time: 0 ms";
    // 0x4e21 is 20001.
    QTest::newRow("polling time above its range") << 55 << QByteArray("4e21") << "ZKV" << "Polling time" << "20001"
                                                  << "polling_time_spin"
                                                  << "Master settings › Polling time: 20001 ms";
    QTest::newRow("61 slaves") << 58 << QByteArray("3d") << "ZKV" << "Slaves quantity" << "61"
                               << "slave_qnty_spin" << "Master settings › Number of slaves: 61";
    QTest::newRow("no parity of the list") << 52 << QByteArray("07") << "Master" << "Parity index" << "7"
                                           << "zkv parity_combo" << "Communication with ZKV › UART settings › Parity: unknown (7)";
}

void TestZkv460Device::rowsThePageCannotHoldAreNotWritten()
{
    // A value the page cannot hold, from a device or a file, is marked; a
    // write (neither the span nor the list) and a save are refused in one
    // box naming the row, until the user gives the row a value.
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, fileValue);
    QFETCH(QString, editor);
    QFETCH(QString, row);
    // Hex text, so bytes.size() / 2 bytes are replaced starting at index at.
    const QByteArray held = defaultImage().replace(at, bytes.size() / 2, QByteArray::fromHex(bytes));
    QByteArray file;
    {
        TZKV460 fresh(Zkv460);
        file = saved(fresh);
        // The key's line is looked up only after its own section, since a key such as "Parity
        // index" appears in more than one section.
        const int from = file.indexOf(QString("[" + section + "]").toUtf8());
        const QByteArray line = QString(key + " = %1\r\n").arg(keyValue(file, section, key)).toUtf8();
        const int pos = file.indexOf(line, from);
        QVERIFY(from >= 0 && pos > from);
        file.replace(pos, line.size(), QString(key + " = " + fileValue + "\r\n").toUtf8());
        // The replaced line must read back as the row's value.
        QCOMPARE(keyValue(file, section, key), fileValue);
    }
    // Once from the device's bytes and once from the file.
    for (const bool viaFile : {false, true}) {
        TZKV460 dev(Zkv460);
        // The serial faces' editors share their names: "plc" or "zkv" says whose.
        QWidget* e = editor == "plc mb_address_spin" ? static_cast<QWidget*>(dev.plcForm()->mb_address_spin)
                     : editor == "zkv parity_combo"  ? static_cast<QWidget*>(dev.zkvForm()->parity_combo)
                                                     : dev.face->findChild<QWidget*>(editor);
        QVERIFY(e);
        auto mem = memory(held, numbered(16));
        if (viaFile)
            QCOMPARE(dev.read_config(file, false), DevOperOk);
        else
            QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
        QVERIFY(kunheld::isMarked(e));
        // The device memory doubles as the link the write is refused on.
        zkvtest::checkMarkedRowRefused(dev, mem.get(), e, row);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestZkv460Device::compareSaysWhatTheSourceHolds_data()
{
    QTest::addColumn<QString>("source"); // "device": at and bytes; "file": section, key and value (empty: left out)
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cmp"); // "plc" or "zkv" and the label, or the label of the master tab
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    // An equal row shows the page's value, unmarked.
    QTest::newRow("device, equal") << "device" << 0 << QByteArray() << "" << "" << "" << "polling_time_cmp"
                                   << "80 ms" << false;
    // 0x00fa is 250 ms at addresses 56..57.
    QTest::newRow("device, polling time different") << "device" << 55 << QByteArray("00fa") << "" << "" << ""
                                                    << "polling_time_cmp" << "250 ms" << true;
    // Index 59 is address 60, the ZKV link's line terminator; 7 is no item of its list.
    QTest::newRow("device, a code outside the list") << "device" << 59 << QByteArray("07") << "" << "" << ""
                                                     << "zkv line_term_cmp" << "unknown (7)" << true;
    // An empty value removes the key's line from the file.
    QTest::newRow("file without the key") << "file" << 0 << QByteArray() << "ZKV" << "Polling time" << ""
                                          << "polling_time_cmp" << "80 ms" << false;
    QTest::newRow("file, a code outside the list") << "file" << 0 << QByteArray() << "Slave" << "Parity index"
                                                   << "7" << "plc parity_cmp" << "unknown (7)" << true;
}

void TestZkv460Device::compareSaysWhatTheSourceHolds()
{
    // After a device comparison that showed another polling time, a second
    // comparison says what its own source holds: a key the file lacks shows
    // what opening the file would put on the page, a code outside a list
    // says so and is marked. Leaving gives the page back unmodified.
    QFETCH(QString, source);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, cmp);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    TZKV460 dev(Zkv460);
    // The saved defaults: the file every variant is made from, and what the page must save at the
    // end.
    const QByteArray file = saved(dev);
    QSignalSpy modified(&dev, &KDevice::modified);

    // A first comparison shows 500 ms (0x01f4) as the device's polling time; the second one
    // follows without leaving.
    auto other = memory(QByteArray(defaultImage()).replace(55, 2, QByteArray::fromHex("01f4")), numbered(16));
    QCOMPARE(dev.compare_to_device(other.get()), DevOperOk);
    QCOMPARE(dev.masterForm()->polling_time_cmp->text(), QString("500 ms"));

    if (source == "device") {
        auto mem = memory(QByteArray(defaultImage()).replace(at, bytes.size() / 2, QByteArray::fromHex(bytes)),
                          numbered(16));
        QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    } else {
        QByteArray changed = file;
        const int from = changed.indexOf(QString("[" + section + "]").toUtf8());
        const QByteArray line = QString(key + " = %1\r\n").arg(keyValue(file, section, key)).toUtf8();
        const int pos = changed.indexOf(line, from);
        QVERIFY(from >= 0 && pos > from);
        // With an empty value the line is deleted, so the compare column shows what opening the
        // file gives, the default 80 ms, not the 500 of the earlier comparison.
        changed.replace(pos, line.size(),
                        value.isEmpty() ? QByteArray() : QString(key + " = " + value + "\r\n").toUtf8());
        QFile f(writeFile("compared.cfg", changed));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(dev.compare_to_file(f), DevOperOk);
    }
    QLabel* label = cmp == "zkv line_term_cmp" ? dev.zkvForm()->line_term_cmp
                    : cmp == "plc parity_cmp"  ? dev.plcForm()->parity_cmp
                                               : dev.face->findChild<QLabel*>(cmp);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // The mark's name is the label's with _cmp changed to _h, and the mark is looked up in the
    // label's own parent.
    const QString markName = label->objectName().replace("_cmp", "_h");
    QLabel* mark = label->parentWidget()->findChild<QLabel*>(markName);
    QVERIFY(mark);
    QCOMPARE(!mark->isHidden(), marked);

    dev.leave(true);
    QVERIFY(mark->isHidden());
    QCOMPARE(modified.count(), 0);
    // The page saves the same text as before both comparisons.
    QCOMPARE(saved(dev), file);
}

// QTEST_MAIN creates the test application and runs every private slot of the class.
QTEST_MAIN(TestZkv460Device)
#include "test_zkv_460_device.moc"
