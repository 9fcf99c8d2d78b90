// The VRT-640 device model as its page shows it: construction, the image and
// the file it makes, the module hooks, the place and group rules driven
// through the widgets, the group question, reset and the wheel filter.
#include "filters.h"
#include "kbitwidget.h"
#include "kparamdescr.h"
#include "kvrt640device.h"
#include "kvrt640_form.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "kunheld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#ifdef TESSALINE_DIAGRAMS
#include <QSvgRenderer>
#endif
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Combo indices of the module lists: 0 is "None" and each later index is one row of moduleDescr;
// indices 5, 7 and 8 are used as bare numbers where needed.
enum Items { itemNone = 0, itemUnmonitored = 1, item1Channel = 2, item2Channels = 3, itemVrt10X = 4,
             itemVrt12X = 6, itemVrt5XX = 9, itemVrt735 = 10 };

// Builds the 16-place model for id 71 and the 8-place one otherwise, showing the page at 1366x768
// so visibility checks hold.
std::unique_ptr<KVRT640> makeDevice(int id)
{
    auto device = std::make_unique<KVRT640>(EVRTDevId(id), id == 71 ? "VRT-640-202" : "VRT-640-102");
    device->face->resize(1366, 768);
    device->face->show();
    return device;
}

// Moves a combo box towards `index` with the arrow keys, one step at a
// time, as a user does (a handler may still set it elsewhere).
void press(QComboBox* combo, int index)
{
    // The step count is fixed at the start, so if a handler moves the index on the way, the
    // remaining keys still go in the first direction.
    const int steps = index - combo->currentIndex();
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

void choose(QComboBox* combo, int index)
{
    // Fails where a handler moved the index elsewhere; press alone is for moves that may be turned
    // back, such as the group question answered No.
    press(combo, index);
    QCOMPARE(combo->currentIndex(), index);
}

// Toggles one check of a bit widget with the space bar.
void toggle(KBitWidget* checks, int bit)
{
    QCheckBox* box = checks->getCheckBox(bit);
    // A user cannot press a hidden check, so a test that toggles one fails here rather than
    // changing hidden state.
    QVERIFY(box->isVisible());
    // The space bar toggles through the check box's own key handling, so the page gets the same
    // signals as from a user.
    QTest::keyClick(box, Qt::Key_Space);
}

int bits(const KBitWidget* checks)
{
    // Packs the first two checks into one number: channel 1 counts 1 and channel 2 counts 2, so 3
    // is both checked.
    return (checks->testBit(0) ? 1 : 0) | (checks->testBit(1) ? 2 : 0);
}

bool bitShown(const KBitWidget* checks, int bit)
{
    // Judged by isHidden, so it holds while the place row itself is hidden.
    return !checks->getCheckBox(bit)->isHidden();
}

// The defaults: bytes 5 to 8 hold the masks, all counted on the 16-place model, 0xffff in bytes 7
// and 8 on the 8-place one; sixteen place bytes of 3; a last byte of 0.
QByteArray expectedImage(int places)
{
    QByteArray image = QByteArray::fromHex("0101010104");
    image += places == 16 ? QByteArray::fromHex("00000000") : QByteArray::fromHex("0000ffff");
    image += QByteArray(16, char(3));
    image += char(0);
    return image;
}

QByteArray expectedFile(int id)
{
    // The file a fresh device saves: the device section, the communication section with its
    // defaults, and a section for each of the 16 places with Barrier 3 and mask 3, CRLF line ends
    // and a blank line after each section.
    QByteArray text = "[Device]\r\nid = " + QByteArray::number(id) + "\r\nname = "
                      + (id == 71 ? "VRT-640-202" : "VRT-640-102") + "\r\n\r\n";
    text += "[Comm]\r\nModbus address = 1\r\nBaud rate = 1\r\nParity = 1\r\nStop bits = 1\r\n"
            "Interframe interval = 4\r\nFault status reset mode = 0\r\n\r\n";
    for (int m = 1; m <= 16; ++m)
        text += "[Slot M" + QByteArray::number(m) + "]\r\nBarrier = 3\r\nCh1 mask = 3\r\n\r\n";
    return text;
}

// A file of the model with the given slot sections (Comm left out).
QByteArray fileWith(int id, const QByteArray& sections)
{
    // Only the device header and the given sections, so every section the caller leaves out is
    // left to read_config.
    return "[Device]\r\nid = " + QByteArray::number(id) + "\r\nname = "
           + (id == 71 ? "VRT-640-202" : "VRT-640-102") + "\r\n\r\n" + sections;
}

void setIndividual(KVRT640* device, int group)
{
    // Group 0 is the first group's type combo, any other number the second's; index 1 is
    // "Individual".
    QComboBox* type = group ? device->form()->conf_type2_combo : device->form()->conf_type_combo;
    // Going to "Individual" asks no question, so choose can assert the index right away.
    choose(type, 1);
}

} // namespace

class TestVrt640Device : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction_data();
    void construction();
    void defaultImage_data();
    void defaultImage();
    void defaultFile_data();
    void defaultFile();
    void moduleHooks_data();
    void moduleHooks();
    void placeModuleChange_data();
    void placeModuleChange();
    void placeChecksInImage();
    void groupQuestion();
    void groupedOverAgreeingPlaces();
    void groupModuleAndChecks();
    void groupChecksReachHiddenPlaces();
    void resetNeverAsks();
    void eightPlaceGroup2();
    void fileMasks_data();
    void fileMasks();
    void masksOfNoNumber_data();
    void masksOfNoNumber();
    void fileUnknownModule();
    void fileGroups();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void wheelOverCombo();
    void wheelElsewhere();
    void textsFit_data();
    void textsFit();

private:
    std::unique_ptr<ScriptedDialogs> dialogs;
};

void TestVrt640Device::init()
{
    dialogs = std::make_unique<ScriptedDialogs>();
}

void TestVrt640Device::cleanup()
{
    dialogs.reset();
}

void TestVrt640Device::construction_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("8 places") << 70;
    QTest::newRow("16 places") << 71;
}

void TestVrt640Device::construction()
{
    QFETCH(int, id);
    auto device = makeDevice(id);
    const bool sixteen = id == 71;
    Ui_KVRT640* ui = device->form();
    // The page reports the id it was built with and names places, description and picture after
    // the model.
    QCOMPARE(int(device->id), id);
    QCOMPARE(device->places(), sixteen ? 16 : 8);
    QCOMPARE(device->dev_name(), QString(sixteen ? "VRT-640-202" : "VRT-640-102"));
    QCOMPARE(device->vis_name(), device->dev_name());
    QCOMPARE(device->description(), QString(sixteen ? "Module with 16 places." : "Module with 8 places."));
    QCOMPARE(device->picture(), QString(sixteen ? ":/vrt640/vrt-640-202" : ":/vrt640/vrt-640-102"));
    QVERIFY(!QPixmap(device->picture()).isNull());
    QVERIFY(device->can_save_config() && device->can_load_config() && device->can_compare_config()
            && device->can_compare_to_device() && device->can_read_cfg_from_device()
            && device->can_write_cfg_to_device() && device->can_save_device_data()
            && device->can_load_device_data() && device->can_defaults());
    // This model has no firmware update, advanced settings or manufacturing number.
    QVERIFY(!device->can_upgrade() && !device->can_advanced_settings() && !device->can_write_mfg_number());
    // Only reset 0 exists; any other fixed configuration is refused.
    QVERIFY(!device->set_fixed_config(1));

    QCOMPARE(device->tabs->count(), 2);
    QCOMPARE(device->tabs->tabText(0), QString("Slots"));
    QCOMPARE(device->tabs->tabText(1), QString("Communication"));
    QComboBox* baud = device->serialForm()->baud_rate_combo;
    QStringList rates;
    for (int i = 0; i < baud->count(); ++i)
        rates << baud->itemText(i);
    QCOMPARE(rates, QStringList({"9600", "19200", "38400", "57600", "115200"}));
    // Serial fields this model does not use are hidden.
    QVERIFY(device->serialForm()->mb_fault_status_combo->isHidden());
    QVERIFY(device->serialForm()->mb_break_spin->isHidden());

    QCOMPARE(ui->fault_status_combo->itemText(0), QString("Automatic"));
    QCOMPARE(ui->fault_status_combo->itemText(1), QString("By Modbus cell reading"));
    // Every place combo and both group combos list "None" then each moduleDescr row by its name:
    // 11 entries.
    for (QComboBox* combo : ui->placeCombos() + QVector<QComboBox*>{ui->grp_barrier_combo, ui->grp2_barrier_combo}) {
        QCOMPARE(combo->count(), 11);
        QCOMPARE(combo->itemText(0), QString("None"));
        for (int row = 0; row < moduleDescrQnty; ++row)
            QCOMPARE(combo->itemText(row + 1), moduleDescr[row].getName());
    }
    QCOMPARE(ui->placeLabels().at(15)->text(), QString("M16"));
    QVERIFY(ui->cmp_dest->isHidden());

    // Both groups "Grouped" with the defaults: the group rows show, the places do not.
    QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
    QCOMPARE(ui->conf_type2_combo->currentIndex(), 0);
    QVERIFY(ui->conf_type_combo->isVisible());
    QVERIFY(ui->grp_barrier_combo->isVisible());
    QVERIFY(device->groupChecks(0)->isVisible());
    QCOMPARE(ui->grp_barrier_combo->currentIndex(), int(item2Channels));
    QCOMPARE(bits(device->groupChecks(0)), 3);
    for (int p = 0; p < 16; ++p) {
        // Places of a grouped group are hidden yet hold the group's module.
        QVERIFY(device->place(p).combo->isHidden());
        // The compare checks only display; they are never enabled for input.
        QVERIFY(!device->place(p).cmpChecks->isEnabled());
        QCOMPARE(device->place(p).combo->currentIndex(), int(item2Channels));
    }
    // Group 2's widgets show only on the 16-place model.
    QCOMPARE(ui->conf_type2_combo->isVisible(), sixteen);
    QCOMPARE(ui->conf_type2_label->isVisible(), sixteen);
    QCOMPARE(ui->grp2_barrier_combo->isVisible(), sixteen);
    QCOMPARE(ui->grp2_barrier_label->isVisible(), sixteen);
    QCOMPARE(device->groupChecks(1)->isVisible(), sixteen);
    // The group's spacers are collapsed; the one after the group keeps its size.
    QCOMPARE(ui->grpSpacer->sizeHint().height(), 0);
    QCOMPARE(ui->placeSpacers().at(0)->sizeHint().height(), 0);
    QCOMPARE(ui->placeSpacers().at(7)->sizeHint().height(), 20);

#ifdef TESSALINE_DIAGRAMS
    QVERIFY(ui->background_label->renderer()->isValid());
    QCOMPARE(ui->background_label->renderer()->defaultSize(), QSize(sixteen ? 1000 : 600, 700));
    QVERIFY(ui->background_label->sizePolicy().hasHeightForWidth());
    QVERIFY(ui->slots_label->sizePolicy().hasHeightForWidth());
    QVERIFY(ui->squirrel->isVisible());
#else
    QCOMPARE(ui->mainLayout->count(), 3);
#endif

    // MemProto counts calls, so the refused update is seen to write nothing, neither a
    // configuration nor a firmware block.
    MemProto link;
    QByteArray firmware("\x10\x46", 2);
    QCOMPARE(device->update_fw(&link, &firmware), DevOperWriteFailed);
    QCOMPARE(link.count(MemProto::WriteCfg), 0);
    QVERIFY(link.firmwareBlocks.isEmpty());
    QVERIFY(dialogs->messages.isEmpty());
}

void TestVrt640Device::defaultImage_data()
{
    // Same id column as construction: one row per model.
    construction_data();
}

void TestVrt640Device::defaultImage()
{
    QFETCH(int, id);
    auto device = makeDevice(id);
    const QByteArray expected = expectedImage(device->places());
    QCOMPARE(device->imageFromPage().toHex(' '), expected.toHex(' '));

    // Changed everywhere, then reset: the defaults again, byte for byte.
    Ui_KVRT640* ui = device->form();
    // Changes the fault mode, address, baud rate, group type, a place's module and one of its
    // checks, so the reset has to undo each.
    choose(ui->fault_status_combo, 1);
    device->serialForm()->mb_address_spin->setValue(17);
    choose(device->serialForm()->baud_rate_combo, 4);
    setIndividual(device.get(), 0);
    choose(device->place(2).combo, itemVrt10X);
    toggle(device->place(2).checks, 0);
    QVERIFY(device->imageFromPage() != expected);
    // Reset 0 must restore the image exactly, not only the visible fields.
    QVERIFY(device->set_fixed_config(0));
    QCOMPARE(device->imageFromPage().toHex(' '), expected.toHex(' '));
    // Reset also returns group 1 to "Grouped".
    QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
}

void TestVrt640Device::defaultFile_data()
{
    construction_data();
}

void TestVrt640Device::defaultFile()
{
    QFETCH(int, id);
    auto device = makeDevice(id);
    QByteArray text;
    // write_config fills the buffer and returns DevOperOk on success.
    QCOMPARE(device->write_config(&text), DevOperOk);
    // All sixteen places, also on the 8-place model.
    QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(expectedFile(id)));
}

void TestVrt640Device::moduleHooks_data()
{
    // Each row gives the direction (extracting or implanting), the row number, the value passed
    // in, whether the hook accepts it, and the value it leaves.
    QTest::addColumn<bool>("extracting");
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("result");

    // Extracting turns a module's combo index into the value the transfer writes; 0 stays 0, and
    // items 4 and 10 give their ids.
    QTest::newRow("item 0 stays 0") << true << 6 << 0.0f << true << 0.0f;
    QTest::newRow("item 4 is its id") << true << 6 + 3 * 5 << 4.0f << true << 4.0f;
    QTest::newRow("item 10 is VRT-735") << true << 53 - 2 << 10.0f << true << 10.0f;
    // Indices outside 0 to 10 are refused and the value is left as it was.
    QTest::newRow("item 11 refused") << true << 6 << 11.0f << false << 11.0f;
    QTest::newRow("negative item refused") << true << 6 << -1.0f << false << -1.0f;
    // Rows that are not module rows go through untouched.
    QTest::newRow("other rows pass") << true << 1 << 3.0f << true << 3.0f;
    QTest::newRow("mask rows pass out") << true << 7 << 3.0f << true << 3.0f;
    // Implanting turns a module id back into its combo index; ids 0, 4 and 10 map straight across.
    QTest::newRow("id 0 is None") << false << 6 << 0.0f << true << 0.0f;
    QTest::newRow("id 10 is item 10") << false << 9 << 10.0f << true << 10.0f;
    QTest::newRow("id 4 is item 4") << false << 51 << 4.0f << true << 4.0f;
    // An id of no module: no item; the hook blanks the place and marks it
    // itself, so the row is its own (refused to the transfer).
    QTest::newRow("id 11 is no item") << false << 6 << 11.0f << false << 11.0f;
    QTest::newRow("id 255 is no item") << false << 6 << 255.0f << false << 255.0f;
    QTest::newRow("id 3.5 is no item") << false << 6 << 3.5f << false << 3.5f;
    // The fault row and in-range masks pass in unchanged.
    QTest::newRow("fault row passes in") << false << 5 << 7.0f << true << 7.0f;
    QTest::newRow("mask 3 stays") << false << 7 << 3.0f << true << 3.0f;
    QTest::newRow("mask 0 stays") << false << 7 << 0.0f << true << 0.0f;
    // Outside 0 to 3: the hook sets the checks from the two low bits and
    // marks them itself.
    QTest::newRow("mask 6 keeps its two bits") << false << 10 << 6.0f << false << 2.0f;
    // Worked bits: 6 is binary 110, low two bits 10, so 2; 7 gives 11, so 3; 2.7 loses its
    // fraction to 2; -1 has both low bits set, so 3; 1e20 equals 2^20 * 5^20, a multiple of 4, so
    // 0.
    QTest::newRow("mask 7 keeps its two bits") << false << 52 << 7.0f << false << 3.0f;
    QTest::newRow("mask 2.7 is 2") << false << 7 << 2.7f << false << 2.0f;
    QTest::newRow("mask -1 is 3") << false << 7 << -1.0f << false << 3.0f;
    QTest::newRow("mask 1e20 is 0") << false << 7 << 1e20f << false << 0.0f;
    // No number the two bits hold: the checks show the channels of the
    // place's module (two for the default module), kept as it came.
    QTest::newRow("mask infinite is the module's") << false << 7 << INFINITY << false << 3.0f;
    QTest::newRow("mask -infinite is the module's") << false << 7 << -INFINITY << false << 3.0f;
    QTest::newRow("mask not a number is the module's") << false << 7 << float(NAN) << false << 3.0f;
}

void TestVrt640Device::moduleHooks()
{
    QFETCH(bool, extracting);
    QFETCH(int, row);
    QFETCH(float, value);
    QFETCH(bool, accepted);
    QFETCH(float, result);
    // The 16-place model, whose hooks are called directly with no transfer behind them.
    auto device = makeDevice(71);
    float v = value;
    const bool ok = extracting ? device->correctExtractingValue(nullptr, row, v)
                               : device->correctImplantingValue(nullptr, row, v, false);
    QCOMPARE(ok, accepted);
    // NaN never equals itself, so a NaN result needs isnan instead of QCOMPARE.
    if (std::isnan(result))
        QVERIFY(std::isnan(v));
    else
        QCOMPARE(v, result);
}

void TestVrt640Device::placeModuleChange_data()
{
    QTest::addColumn<int>("item");
    // Bit 1 is the first check, bit 2 the second; 3 is both.
    QTest::addColumn<int>("shown");   // bit per check box
    QTest::addColumn<int>("checked"); // bit per channel
    QTest::newRow("None") << int(itemNone) << 0 << 0;
    QTest::newRow("Unmonitored") << int(itemUnmonitored) << 0 << 0;
    QTest::newRow("1 channel monitored") << int(item1Channel) << 1 << 1;
    QTest::newRow("2 channels monitored") << int(item2Channels) << 3 << 3;
    QTest::newRow("VRT-670-10X") << int(itemVrt10X) << 1 << 1;
    // Items 5, 7 and 8 have no name in the enum and are given as numbers.
    QTest::newRow("VRT-670-11X") << 5 << 1 << 1;
    QTest::newRow("VRT-670-12X") << int(itemVrt12X) << 3 << 3;
    QTest::newRow("VRT-670-20X") << 7 << 3 << 3;
    QTest::newRow("VRT-670-22X") << 8 << 3 << 3;
    QTest::newRow("VRT-5XX") << int(itemVrt5XX) << 0 << 0;
    QTest::newRow("VRT-735") << int(itemVrt735) << 0 << 0;
}

void TestVrt640Device::placeModuleChange()
{
    QFETCH(int, item);
    QFETCH(int, shown);
    QFETCH(int, checked);
    auto device = makeDevice(71);
    // Group 2 "Individual", so place 13 shows its own combo and checks.
    setIndividual(device.get(), 1);
    const KVRT640::slot_t& s = device->place(12);
    QVERIFY(s.combo->isVisible());
    // Both checks cleared first: whatever module comes, its channels count.
    toggle(s.checks, 0);
    toggle(s.checks, 1);
    QCOMPARE(bits(s.checks), 0);
    // Watches for modified, which a module change must emit.
    QSignalSpy modified(device.get(), &KDevice::modified);
    // Starting one step away ensures choose really moves: VRT-735 (the last index,
    // moduleDescrQnty) from 0, every other item from the last index.
    const int start = item == itemVrt735 ? 0 : moduleDescrQnty;
    s.combo->setCurrentIndex(start);
    choose(s.combo, item);
    QVERIFY(!modified.isEmpty());
    // A new module resets the checks to all of its channels, whatever they were.
    QCOMPARE(bits(s.checks), checked);
    QCOMPARE((bitShown(s.checks, 0) ? 1 : 0) | (bitShown(s.checks, 1) ? 2 : 0), shown);
    // The whole check widget hides when its module has no channels.
    QCOMPARE(s.checks->isVisible(), shown != 0);
    // Place 13's byte (9 + 12) is the module's id from moduleDescr, 0 for "None"; qMax keeps the
    // row index in range when the item is 0.
    QCOMPARE(device->imageFromPage().at(9 + 12), char(moduleDescr[qMax(item, 1) - 1].id * (item > 0)));
}

void TestVrt640Device::placeChecksInImage()
{
    auto device = makeDevice(71);
    setIndividual(device.get(), 0);
    setIndividual(device.get(), 1);
    toggle(device->place(0).checks, 1);
    toggle(device->place(15).checks, 1);
    QByteArray image = device->imageFromPage();
    // Place 1 channel 2 is bit 1 of byte 8 (0x02) and place 16 channel 2 is bit 7 of byte 5
    // (0x80): bytes 8, 7, 6 and 5 hold places 1 to 4, 5 to 8, 9 to 12 and 13 to 16, two bits each
    // from the low end.
    QCOMPARE(image.mid(5, 4).toHex(), QByteArray("80000002"));

    auto eight = makeDevice(70);
    setIndividual(eight.get(), 0);
    toggle(eight->place(0).checks, 1);
    toggle(eight->place(7).checks, 1);
    // The 8-place model uses byte 6 for places 1 to 4 and byte 5 for places 5 to 8, and writes
    // 0xffff into bytes 7 and 8.
    QCOMPARE(eight->imageFromPage().mid(5, 4).toHex(), QByteArray("8002ffff"));

    // Unpacking gives the places their checks back.
    image[8] = char(0x0C); // place 2: both channels not accounted
    // False fills the page's own checks: place 2 loses both channels, and place 1's bits, now 0,
    // check both.
    QVERIFY(device->masksToPage(image, false));
    QCOMPARE(bits(device->place(1).checks), 0);
    QCOMPARE(bits(device->place(0).checks), 3);
    QCOMPARE(bits(device->place(15).checks), 1);
    // True fills the compare checks instead; every bit set means every channel uncounted, so all
    // read 0.
    QVERIFY(device->masksToPage(QByteArray::fromHex("0000000000ffffffff"), true));
    for (int p = 0; p < 16; ++p)
        QCOMPARE(bits(device->place(p).cmpChecks), 0);
    // Eight bytes cannot reach byte 8, so the call is refused and the checks keep what they had.
    QVERIFY(!device->masksToPage(QByteArray(8, 0), false));
    QCOMPARE(bits(device->place(1).checks), 0);
}

void TestVrt640Device::groupQuestion()
{
    auto device = makeDevice(71);
    Ui_KVRT640* ui = device->form();
    // Turning "Individual" asks nothing and shows each place.
    setIndividual(device.get(), 0);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(ui->grpSpacer->sizeHint().height(), 20);
    QVERIFY(!ui->grp_barrier_combo->isVisible());
    // Places that differ from the group give the question something to warn about.
    choose(device->place(1).combo, itemVrt10X);
    toggle(device->place(4).checks, 1);

    // No: the group stays "Individual", nothing changes.
    dialogs->answers << QMessageBox::No;
    const QByteArray before = device->imageFromPage();
    // press, not choose, because answering No sets the combo back to "Individual".
    press(ui->conf_type_combo, 0);
    QCOMPARE(dialogs->messages.size(), 1);
    const ScriptedDialogs::Message asked = dialogs->messages.at(0);
    QCOMPARE(asked.icon, QMessageBox::Warning);
    QCOMPARE(asked.title, QString("Individual configuration may be lost"));
    QCOMPARE(asked.text, QString("Do you want to set all slots in the group to the same settings?"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    // No keeps the group "Individual" and the image unchanged.
    QCOMPARE(ui->conf_type_combo->currentIndex(), 1);
    QCOMPARE(device->imageFromPage(), before);
    QVERIFY(device->place(1).combo->isVisible());

    // Yes: every place takes the group module and the group checks.
    dialogs->answers << QMessageBox::Yes;
    // Yes goes through, copying the group's module and checks to places 1 to 8.
    choose(ui->conf_type_combo, 0);
    QCOMPARE(dialogs->messages.size(), 2);
    QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
    for (int p = 0; p < 8; ++p) {
        QCOMPARE(device->place(p).combo->currentIndex(), ui->grp_barrier_combo->currentIndex());
        QCOMPARE(bits(device->place(p).checks), bits(device->groupChecks(0)));
        QVERIFY(!device->place(p).combo->isVisible());
    }
    // are_slots_same over places 1 to 8 is now true.
    QVERIFY(device->are_slots_same(0, 7));
    QVERIFY(ui->grp_barrier_combo->isVisible());
    QCOMPARE(ui->grpSpacer->sizeHint().height(), 0);
    for (int p = 0; p < 7; ++p)
        QCOMPARE(ui->placeSpacers().at(p)->sizeHint().height(), 0);
    QCOMPARE(ui->placeSpacers().at(7)->sizeHint().height(), 20);
    // Group 2 was never touched.
    QCOMPARE(ui->placeSpacers().at(8)->sizeHint().height(), 0);
}

void TestVrt640Device::groupedOverAgreeingPlaces()
{
    auto device = makeDevice(71);
    Ui_KVRT640* ui = device->form();
    setIndividual(device.get(), 0);
    for (int p = 0; p < 8; ++p) {
        // All eight places take VRT-670-12X with channel 1 cleared, so they agree.
        choose(device->place(p).combo, itemVrt12X);
        toggle(device->place(p).checks, 0);
    }
    const QByteArray before = device->imageFromPage();
    // Agreeing places lose nothing, so "Grouped" comes without a question and the image stays as
    // it was.
    choose(ui->conf_type_combo, 0);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(device->imageFromPage(), before);
    // The group shows what its places hold.
    QCOMPARE(ui->grp_barrier_combo->currentIndex(), int(itemVrt12X));
    QCOMPARE(bits(device->groupChecks(0)), 2);
    QVERIFY(bitShown(device->groupChecks(0), 0) && bitShown(device->groupChecks(0), 1));
}

void TestVrt640Device::groupModuleAndChecks()
{
    auto device = makeDevice(71);
    Ui_KVRT640* ui = device->form();
    KBitWidget* group = device->groupChecks(0);
    QSignalSpy modified(device.get(), &KDevice::modified);
    // One group check toggle emits modified once and reaches places 1 to 8 only; place 9 keeps
    // both channels.
    toggle(group, 0);
    QCOMPARE(modified.size(), 1);
    for (int p = 0; p < 8; ++p)
        QCOMPARE(bits(device->place(p).checks), 2);
    QCOMPARE(bits(device->place(8).checks), 3);

    // A one-channel module: the places reset their checks, and the group shows it.
    choose(ui->grp_barrier_combo, itemVrt10X);
    for (int p = 0; p < 8; ++p) {
        QCOMPARE(device->place(p).combo->currentIndex(), int(itemVrt10X));
        QCOMPARE(bits(device->place(p).checks), 1);
    }
    QCOMPARE(bits(group), 1);
    QVERIFY(bitShown(group, 0));
    QVERIFY(!bitShown(group, 1));
    // Back to two channels: both accounted on every place and on the group.
    choose(ui->grp_barrier_combo, itemVrt12X);
    QCOMPARE(bits(group), 3);
    QVERIFY(bitShown(group, 1));
    // VRT-670-12X with both channels writes id 6 for each place and mask bits 0.
    QCOMPARE(device->imageFromPage().mid(5, 4).toHex(), QByteArray("00000000"));
    for (int p = 0; p < 8; ++p)
        QCOMPARE(device->imageFromPage().at(9 + p), char(6));
    // Modules without channels hide the group checks.
    choose(ui->grp_barrier_combo, itemVrt5XX);
    QVERIFY(!bitShown(group, 0) && !bitShown(group, 1));
    QVERIFY(!group->isVisible());
    // A module without channels writes both bits of its places set: 0xffff across bytes 7 and 8
    // for places 1 to 8.
    QCOMPARE(device->imageFromPage().mid(5, 4).toHex(), QByteArray("0000ffff"));
    // Group 2 is its own.
    for (int p = 8; p < 16; ++p)
        QCOMPARE(device->place(p).combo->currentIndex(), int(item2Channels));
}

void TestVrt640Device::groupChecksReachHiddenPlaces()
{
    auto device = makeDevice(71);
    KBitWidget* group = device->groupChecks(1);
    // Clearing group 2's second check reaches places 9 to 16 although their rows are hidden.
    toggle(group, 1);
    for (int p = 8; p < 16; ++p) {
        QVERIFY(device->place(p).checks->isHidden());
        QCOMPARE(bits(device->place(p).checks), 1);
    }
    // 0xaa sets bits 1, 3, 5 and 7, the channel-2 bit of each place in bytes 6 and 5.
    QCOMPARE(device->imageFromPage().mid(5, 4).toHex(), QByteArray("aaaa0000"));
}

void TestVrt640Device::resetNeverAsks()
{
    auto device = makeDevice(71);
    setIndividual(device.get(), 0);
    setIndividual(device.get(), 1);
    // Places that differ would make a group change ask; the reset must still ask nothing.
    choose(device->place(3).combo, itemVrt735);
    choose(device->place(12).combo, itemNone);
    // No answer is queued, so a question here would show in the messages.
    QVERIFY(device->set_fixed_config(0));
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(device->imageFromPage(), expectedImage(16));
    QCOMPARE(device->form()->conf_type_combo->currentIndex(), 0);
    QCOMPARE(device->form()->conf_type2_combo->currentIndex(), 0);
    QVERIFY(!device->place(3).combo->isVisible());
    // Place 13, which held "None", shows both checks again with the default module.
    QVERIFY(bitShown(device->place(12).checks, 0) && bitShown(device->place(12).checks, 1));
}

void TestVrt640Device::eightPlaceGroup2()
{
    auto device = makeDevice(70);
    Ui_KVRT640* ui = device->form();
    // The hidden group 2 widgets are tied to nothing.
    ui->grp2_barrier_combo->setCurrentIndex(itemVrt735);
    ui->conf_type2_combo->setCurrentIndex(1);
    device->groupChecks(1)->getCheckBox(0)->click();
    for (int p = 8; p < 16; ++p) {
        QCOMPARE(device->place(p).combo->currentIndex(), int(item2Channels));
        QCOMPARE(bits(device->place(p).checks), 3);
        QVERIFY(!device->place(p).combo->isVisible());
    }
    QVERIFY(dialogs->messages.isEmpty());
    // A file with other settings for places 9 to 16: kept, never shown, and
    // written to the image as the hidden places' ids.
    QByteArray sections;
    for (int m = 9; m <= 16; ++m)
        sections += "[Slot M" + QByteArray::number(m) + "]\r\nBarrier = " + QByteArray::number(m - 8) + "\r\n\r\n";
    // Reading the file leaves group 2 "Individual" because its places differ.
    QCOMPARE(device->read_config(fileWith(70, sections), false), DevOperOk);
    QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
    for (int p = 8; p < 16; ++p) {
        QCOMPARE(device->place(p).combo->currentIndex(), p - 7);
        QVERIFY(!device->place(p).combo->isVisible());
        QCOMPARE(device->imageFromPage().at(9 + p), char(p - 7));
    }
    QVERIFY(!ui->conf_type2_combo->isVisible());
    // The 8-place image has no masks for places 9 to 16, so bytes 7 and 8 stay 0xffff.
    QCOMPARE(device->imageFromPage().mid(7, 2).toHex(), QByteArray("ffff"));
}

void TestVrt640Device::fileMasks_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("checks");
    QTest::addColumn<QByteArray>("byte8"); // places 1 to 4 of the 16-place image
    // Place 3 is bits 4 and 5 of byte 8: mask 2 leaves channel 1 uncounted (0x10), mask 1 channel
    // 2 (0x20), mask 0 both (0x30).
    QTest::newRow("2: channel 2 only") << QByteArray("2") << 2 << QByteArray("10");
    QTest::newRow("1: channel 1 only") << QByteArray("1") << 1 << QByteArray("20");
    QTest::newRow("0: neither") << QByteArray("0") << 0 << QByteArray("30");
    // Outside the row: the two low bits show, marked, and a save is refused.
    QTest::newRow("6: two bits of it") << QByteArray("6") << 2 << QByteArray("10");
    QTest::newRow("7: two bits of it") << QByteArray("7") << 3 << QByteArray("00");
    // -2 in binary ends in 10, so it keeps channel 2 only, as 2 does.
    QTest::newRow("-2: two bits of it") << QByteArray("-2") << 2 << QByteArray("10");
}

void TestVrt640Device::fileMasks()
{
    QFETCH(QByteArray, mask);
    QFETCH(int, checks);
    QFETCH(QByteArray, byte8);
    auto device = makeDevice(71);
    QSignalSpy modified(device.get(), &KDevice::modified);
    // The file the model saves, place 3's mask changed (a section a file
    // lacks would give its place the table's defaults).
    QByteArray text = expectedFile(71);
    // Changes only place 3's mask in the file the model itself saves.
    text.replace("[Slot M3]\r\nBarrier = 3\r\nCh1 mask = 3\r\n",
                 "[Slot M3]\r\nBarrier = 3\r\nCh1 mask = " + mask + "\r\n");
    QCOMPARE(device->read_config(text, false), DevOperOk);
    QVERIFY(!modified.isEmpty());
    QCOMPARE(bits(device->place(2).checks), checks);
    QCOMPARE(device->imageFromPage().mid(8, 1).toHex(), byte8);
    const bool inRow = mask.toInt() >= 0 && mask.toInt() <= 3;
    // A mask outside 0 to 3 marks the checks as not held as they came.
    QCOMPARE(kunheld::isMarked(device->place(2).checks), !inRow);
    // Place 3 differs unless it holds the defaults; marked, it is never
    // grouped out of sight.
    QCOMPARE(device->form()->conf_type_combo->currentIndex(), checks == 3 && inRow ? 0 : 1);
    QCOMPARE(device->form()->conf_type2_combo->currentIndex(), 0);
    QVERIFY(dialogs->messages.isEmpty());
    QByteArray saved("nothing");
    // A marked place refuses the save with DevOperCancelled and leaves the buffer untouched.
    QCOMPARE(device->write_config(&saved), inRow ? DevOperOk : DevOperCancelled);
    if (inRow) {
        QVERIFY(saved.contains("[Slot M3]\r\nBarrier = 3\r\nCh1 mask = " + mask + "\r\n"));
        return;
    }
    QCOMPARE(saved, QByteArray("nothing"));
    QCOMPARE(dialogs->messages.size(), 1);
    // Named with what the file holds.
    QVERIFY2(dialogs->messages.at(0).text.contains("\nSlots › M3 › Channels: unknown (" + mask + ")\n"),
             qPrintable(dialogs->messages.at(0).text));
    // A click on a check is the user's word: the place saves again.
    device->place(2).checks->getCheckBox(0)->click();
    QVERIFY(!kunheld::isMarked(device->place(2).checks));
    // With the mark gone the save succeeds.
    QCOMPARE(device->write_config(&saved), DevOperOk);
}

// A file's channel mask that is no number (nan, an infinity, a text): the
// checks show the channels of the place's module, whatever the page showed
// before. Where the user sees them they are marked (the refusal names what
// the file held); where not (a module without a channel, a place this model
// never shows) they are not, and a save gives the mask back as it came.
void TestVrt640Device::masksOfNoNumber_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("barrier");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("checks");
    QTest::addColumn<QString>("row"); // empty: not marked
    QTest::newRow("nan, two channels") << 71 << 2 << QByteArray("3") << QByteArray("nan") << 3
                                       << "Slots › M3 › Channels: unknown (nan)";
    QTest::newRow("inf, one channel") << 71 << 2 << QByteArray("2") << QByteArray("inf") << 1
                                      << "Slots › M3 › Channels: unknown (inf)";
    QTest::newRow("-inf, two channels") << 71 << 5 << QByteArray("6") << QByteArray("-inf") << 3
                                        << "Slots › M6 › Channels: unknown (-inf)";
    QTest::newRow("a text, two channels") << 71 << 2 << QByteArray("3") << QByteArray("abc") << 3
                                          << "Slots › M3 › Channels: \"abc\"";
    QTest::newRow("a text, one channel") << 71 << 2 << QByteArray("2") << QByteArray("abc") << 1
                                         << "Slots › M3 › Channels: \"abc\"";
    QTest::newRow("nan, unmonitored") << 71 << 2 << QByteArray("1") << QByteArray("nan") << 0 << QString();
    QTest::newRow("-inf, no module") << 71 << 2 << QByteArray("0") << QByteArray("-inf") << 0 << QString();
    QTest::newRow("inf, a place the carrier never shows") << 70 << 11 << QByteArray("3") << QByteArray("inf") << 3
                                                          << QString();
}

void TestVrt640Device::masksOfNoNumber()
{
    QFETCH(int, id);
    QFETCH(int, place);
    QFETCH(QByteArray, barrier);
    QFETCH(QByteArray, mask);
    QFETCH(int, checks);
    QFETCH(QString, row);
    // Place index 2 becomes the header "[Slot M3]"; the section is found by this prefix.
    const QByteArray section = "[Slot M" + QByteArray::number(place + 1) + "]\r\nBarrier = ";
    QByteArray text = expectedFile(id);
    text.replace(section + "3\r\nCh1 mask = 3\r\n", section + barrier + "\r\nCh1 mask = " + mask + "\r\n");
    // Same file with mask 2, read first in the third state to give the page other checks
    // beforehand.
    QByteArray other = text;
    other.replace("Ch1 mask = " + mask + "\r\n", "Ch1 mask = 2\r\n");

    QStringList ends;
    // Three starting states: a fresh page, the user's own click, another file read. The final
    // image and saved file must agree across them.
    for (int state = 0; state < 3; ++state) {
        auto device = makeDevice(id);
        // On the 8-place model place 11 has no row to click, so state 1 is a fresh page there.
        if (state == 1 && place < device->places()) {
            // The user's own checks on the place.
            setIndividual(device.get(), place / 8);
            toggle(device->place(place).checks, 0);
        } else if (state == 2) {
            QCOMPARE(device->read_config(other, false), DevOperOk);
        }
        QCOMPARE(device->read_config(text, false), DevOperOk);
        QCOMPARE(bits(device->place(place).checks), checks);
        QCOMPARE(kunheld::isMarked(device->place(place).checks), !row.isEmpty());
        // Marked, never grouped out of sight.
        if (!row.isEmpty())
            QCOMPARE((place < 8 ? device->form()->conf_type_combo : device->form()->conf_type2_combo)->currentIndex(),
                     1);
        const QByteArray image = device->imageFromPage();
        // Clears messages from earlier steps, so the count below is this save's alone.
        dialogs->messages.clear();
        QByteArray saved("nothing");
        if (row.isEmpty()) {
            QCOMPARE(device->write_config(&saved), DevOperOk);
            QCOMPARE(saved, text);
        } else {
            QCOMPARE(device->write_config(&saved), DevOperCancelled);
            QCOMPARE(saved, QByteArray("nothing"));
            QCOMPARE(dialogs->messages.size(), 1);
            QVERIFY2(dialogs->messages.first().text.contains("\n" + row + "\n"),
                     qPrintable(dialogs->messages.first().text));
        }
        ends << image.toHex(' ') + " / " + QString::fromUtf8(saved);
        // The file compared with the page it gave: the same.
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(text);
        file.seek(0);
        // Comparing with the same file must find the page equal to it.
        QCOMPARE(device->compare_to_file(file), DevOperOk);
        // The channel mark must stay hidden, except for marked text masks, which this check passes
        // over.
        if (row.isEmpty() || !mask.startsWith("abc"))
            QVERIFY2(device->place(place).chMark->isHidden(), qPrintable(QString::number(state)));
        device->leave(true);
        if (row.isEmpty())
            continue;
        // The user's clicks, off and on again, on the first check: the
        // save gives the channels the checks show, and no other.
        QCheckBox* first = device->place(place).checks->getCheckBox(0);
        first->click();
        // Two clicks leave the value as it was but make it the user's, which clears the mark.
        first->click();
        QVERIFY(!kunheld::isMarked(device->place(place).checks));
        QCOMPARE(bits(device->place(place).checks), checks);
        QCOMPARE(device->write_config(&saved), DevOperOk);
        QVERIFY2(saved.contains(section + barrier + "\r\nCh1 mask = " + QByteArray::number(checks) + "\r\n"),
                 saved.constData());
    }
    // Every state ended with the same image and saved text.
    QCOMPARE(ends.count(ends.first()), ends.size());
}

void TestVrt640Device::fileUnknownModule()
{
    auto device = makeDevice(71);
    // M4 has id 11, no module; M5 "None" with no mask key; M6 VRT-735.
    const QByteArray text = fileWith(71, "[Slot M4]\r\nBarrier = 11\r\nCh1 mask = 3\r\n\r\n"
                                         "[Slot M5]\r\nBarrier = 0\r\n\r\n"
                                         "[Slot M6]\r\nBarrier = 10\r\n\r\n");
    QCOMPARE(device->read_config(text, false), DevOperOk);
    // An id of no module: the place shows no module, says so, and keeps
    // the file's id.
    QCOMPARE(device->place(3).combo->currentIndex(), -1);
    // No combo row fits, so the index is -1 and the placeholder names the file's id.
    QCOMPARE(device->place(3).combo->placeholderText(), QString("unknown (11)"));
    QVERIFY(device->unknownModule(3));
    QCOMPARE(device->place(4).combo->currentIndex(), int(itemNone));
    // A section without its mask key takes the mask row's default.
    QCOMPARE(bits(device->place(4).checks), 1);
    QCOMPARE(device->place(5).combo->currentIndex(), int(itemVrt735));
    const QByteArray image = device->imageFromPage();
    // The image keeps the file's ids: 0x0b (11) for place 4, 0 for place 5, 0x0a (10) for place 6.
    QCOMPARE(image.mid(9 + 3, 3).toHex(), QByteArray("0b000a"));
}

void TestVrt640Device::fileGroups()
{
    auto device = makeDevice(71);
    Ui_KVRT640* ui = device->form();
    setIndividual(device.get(), 0);
    QByteArray sections;
    for (int m = 1; m <= 16; ++m)
        sections += "[Slot M" + QByteArray::number(m) + "]\r\nBarrier = 6\r\nCh1 mask = " + (m == 16 ? "1" : "2")
                 + "\r\n\r\n";
    QCOMPARE(device->read_config(fileWith(71, sections), false), DevOperOk);
    // Group 1 agrees and turns "Grouped", while place 16 makes group 2 "Individual".
    QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
    QCOMPARE(ui->grp_barrier_combo->currentIndex(), int(itemVrt12X));
    QCOMPARE(bits(device->groupChecks(0)), 2);
    QVERIFY(ui->grp_barrier_combo->isVisible());
    QVERIFY(!device->place(0).combo->isVisible());
    QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
    QVERIFY(device->place(15).combo->isVisible());
    QCOMPARE(bits(device->place(15).checks), 1);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestVrt640Device::fileRoundTrip_data()
{
    construction_data();
}

void TestVrt640Device::fileRoundTrip()
{
    QFETCH(int, id);
    auto device = makeDevice(id);
    setIndividual(device.get(), 0);
    choose(device->place(0).combo, itemVrt10X);
    choose(device->place(6).combo, itemNone);
    toggle(device->place(7).checks, 0);
    choose(device->form()->fault_status_combo, 1);
    // Parity index 2 is saved as 3.
    choose(device->serialForm()->parity_combo, 2);
    QByteArray text;
    QCOMPARE(device->write_config(&text), DevOperOk);
    QVERIFY(text.contains("[Slot M1]\r\nBarrier = 4\r\nCh1 mask = 1\r\n"));
    QVERIFY(text.contains("[Slot M7]\r\nBarrier = 0\r\nCh1 mask = 0\r\n"));
    QVERIFY(text.contains("[Slot M8]\r\nBarrier = 3\r\nCh1 mask = 2\r\n"));
    QVERIFY(text.contains("Fault status reset mode = 1\r\n"));
    QVERIFY(text.contains("Parity = 3\r\n"));
    // One mask key per place.
    QVERIFY(!text.contains("Ch2 mask"));

    auto other = makeDevice(id);
    // A second device reading the file gets the same image.
    QCOMPARE(other->read_config(text, false), DevOperOk);
    QCOMPARE(other->imageFromPage().toHex(' '), device->imageFromPage().toHex(' '));
    QByteArray again;
    QCOMPARE(other->write_config(&again), DevOperOk);
    // Saving again gives the file byte for byte.
    QCOMPARE(again, text);
    // Places that differ keep group 1 "Individual".
    QCOMPARE(other->form()->conf_type_combo->currentIndex(), 1);
    // A file of the other model does not fit.
    auto foreign = makeDevice(id == 70 ? 71 : 70);
    // The other model refuses the file with DevOperIncompatibleConfig.
    QCOMPARE(foreign->read_config(text, false), DevOperIncompatibleConfig);
}

void TestVrt640Device::wheelOverCombo()
{
    auto device = makeDevice(71);
    setIndividual(device.get(), 0);
    // The window must be exposed before mapToGlobal and the real cursor position can be relied on.
    QVERIFY(QTest::qWaitForWindowExposed(device->face, 30000));
    QList<QComboBox*> combos{device->form()->fault_status_combo, device->form()->conf_type_combo,
                             device->place(2).combo};
    for (QComboBox* combo : combos) {
        const int index = combo->currentIndex();
        const QPoint inside = combo->mapToGlobal(QPoint(combo->width() / 3, combo->height() / 2));
        // The cursor really sits over the combo, as it would for a user turning the wheel.
        QCursor::setPos(inside);
        QCOMPARE(QCursor::pos(), inside);
        QWheelEvent wheel(QPointF(combo->width() / 3, combo->height() / 2), QPointF(inside), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The wheel is eaten: the index stays, and the cursor is moved off the box.
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentIndex(), index);
        // One pixel above the box's top edge, in the same column.
        const QPoint top = combo->mapToGlobal(QPoint(0, 0));
        QCOMPARE(QCursor::pos(), QPoint(inside.x(), top.y() - 1));
    }
}

void TestVrt640Device::wheelElsewhere()
{
    KWheelFilter filter;
    QLabel label;
    label.installEventFilter(&filter);
    const QPoint start(300, 200);
    QCursor::setPos(start);
    QWheelEvent wheel(QPointF(1, 1), QPointF(start), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // On a widget that is no combo the wheel is still eaten, but the cursor does not move.
    QVERIFY(filter.eventFilter(&label, &wheel));
    QCOMPARE(QCursor::pos(), start);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Keys and mouse presses pass through the filter.
    QVERIFY(!filter.eventFilter(&label, &key));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QComboBox combo;
    QVERIFY(!filter.eventFilter(&combo, &press));
    QCOMPARE(QCursor::pos(), start);
}

void TestVrt640Device::textsFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    for (const char* language : {"en", "ru"}) {
        for (int id : {70, 71}) {
            // Two sizes of the page for each language and model.
            QTest::addRow("%s %d 1366x768", language, id) << QString(language) << id << QSize(1146, 608);
            QTest::addRow("%s %d 1920x1080", language, id) << QString(language) << id << QSize(1700, 920);
        }
    }
}

void TestVrt640Device::textsFit()
{
    QFETCH(QString, language);
    QFETCH(int, id);
    QFETCH(QSize, size);
    QTranslator russian;
    if (language == "ru") {
        // The Russian translation is loaded from beside the test binary and must load.
        QVERIFY(russian.load(QCoreApplication::applicationDirPath() + "/translations/ru/vrt-640_ru"));
        QCoreApplication::installTranslator(&russian);
    }
    auto device = makeDevice(id);
    if (language == "ru")
        QCOMPARE(device->tabs->tabText(0), QString::fromUtf8("Места"));
    device->face->resize(size);
    QWidget* page = device->form()->scrollAreaWidgetContents;
    int pictureLeft = -1;
    // Pass 0 with the groups grouped, pass 1 with every place row shown.
    for (int pass = 0; pass < 2; ++pass) {
        // Grouped, then every place shown with the longest module name.
        if (pass == 1) {
            setIndividual(device.get(), 0);
            if (id == 71)
                setIndividual(device.get(), 1);
            choose(device->place(0).combo, item2Channels);
        }
        // Lets the layout settle before sizes are measured.
        QApplication::processEvents();
        for (QComboBox* combo : page->findChildren<QComboBox*>()) {
            if (!combo->isVisible())
                continue;
            for (int i = 0; i < combo->count(); ++i) {
                const int text = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                // Every item of a visible combo must fit in its width with 20 pixels to spare.
                QVERIFY2(combo->width() >= text + 20, qPrintable(combo->objectName() + ": " + combo->itemText(i)));
            }
        }
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
#ifdef TESSALINE_DIAGRAMS
        // The picture column holds still when the groups change.
        const int left = device->form()->squirrel->mapTo(device->face, QPoint(0, 0)).x();
        if (pass == 0)
            pictureLeft = left;
        QCOMPARE(left, pictureLeft);
#else
        Q_UNUSED(pictureLeft);
#endif
    }
    // Removes the translator before it goes out of scope at the end of the test.
    QCoreApplication::removeTranslator(&russian);
}

QTEST_MAIN(TestVrt640Device)
#include "test_vrt_640_device.moc"
