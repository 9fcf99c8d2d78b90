// What loads, edits, comparisons and the firmware gate leave on a VRT-271
// page: a device image or a configuration file read into a page left in any
// state ends with the page equal to the source; a splitting the firmware
// does not offer is hidden, kept for a save and sent off; every stored
// editor marks the page modified; a
// comparison shows only what its source would put on the page, changes
// nothing and marks nothing modified.
#include "kcommon.h"
#include "kunheld.h"
#include "kvrt271proxy.h"
#include "kwidgettreeitem.h"
#include "scripteddialogs.h"
#include "vrt_271_models.h"
#include "vrt_x7x_image.h"

#include <QTemporaryDir>
#include <QtTest>
#include <iterator>
#include <memory>

using namespace vrt271test;
using x7xtest::fileText;
using x7xtest::setSensor;
using x7xtest::typeInto;

namespace {

constexpr int imageBase = 300;
constexpr int imageSize = 724;
constexpr int memorySize = Models::memorySize;

void mendCrc(QByteArray& mem)
{
    mendImageCrc(mem, imageBase, imageSize);
}

QByteArray written(KVRT271Device& dev)
{
    return x7xtest::written(dev, memorySize);
}

using Setting = x7xtest::Setting<KVRT271Device>;
using Family = x7xtest::Family<KVRT271Device>;

const Setting sources201[] = {
    {"channel 2 splits", [](KVRT271Device& d) { form(d, 1)->splitting_combo->setCurrentIndex(1); }},
    {"channel 1 splits 20..4 mA",
     [](KVRT271Device& d) {
         form(d, 0)->splitting_combo->setCurrentIndex(1);
         form(d, 0)->out_combo->setCurrentIndex(1);
     }},
    {"thermocouple compensated, discrete",
     [](KVRT271Device& d) {
         setSensor(d, 0, 1, "K");
         form(d, 0)->t_max_spin->setValue(800);
         form(d, 0)->t_min_spin->setValue(0);
         form(d, 0)->tc_comp_combo->setCurrentIndex(2);
         form(d, 1)->output_action_combo->setCurrentIndex(1);
     }},
    {"resistance 20..200",
     [](KVRT271Device& d) {
         setSensor(d, 0, 3);
         form(d, 0)->r_max_spin->setValue(200);
         form(d, 0)->r_min_spin->setValue(20);
     }},
    // Rows the sensor hides keep what an earlier sensor left in them.
    {"channel 1 voltage after a thermocouple",
     [](KVRT271Device& d) {
         setSensor(d, 0, 1, "J");
         setSensor(d, 0, 2);
     }},
    {"channel 2 thermocouple after Cu 0.00426",
     [](KVRT271Device& d) {
         setSensor(d, 1, 0, "Cu α=0.00426");
         setSensor(d, 1, 1, "J");
         form(d, 1)->t_max_spin->setValue(500);
         form(d, 1)->t_min_spin->setValue(0);
     }},
};
const Setting pages201[] = {
    {"fresh", [](KVRT271Device&) {}},
    {"channel 1 splits", [](KVRT271Device& d) { form(d, 0)->splitting_combo->setCurrentIndex(1); }},
    {"channel 2 compensated, idle",
     [](KVRT271Device& d) {
         setSensor(d, 1, 1, "J");
         form(d, 1)->tc_comp_combo->setCurrentIndex(2);
         form(d, 0)->output_action_combo->setCurrentIndex(2);
     }},
    {"narrow resistance",
     [](KVRT271Device& d) {
         setSensor(d, 0, 3);
         form(d, 0)->r_min_spin->setValue(100);
         form(d, 0)->r_max_spin->setValue(130);
     }},
    {"narrow voltage 20..4 mA",
     [](KVRT271Device& d) {
         setSensor(d, 1, 2);
         form(d, 1)->v_min_spin->setValue(-20);
         form(d, 1)->v_max_spin->setValue(20);
         form(d, 1)->out_combo->setCurrentIndex(1);
     }},
    {"thermocouples shown",
     [](KVRT271Device& d) {
         setSensor(d, 0, 1, "J");
         setSensor(d, 1, 1, "J");
     }},
    {"narrow resistance, then a thermocouple",
     [](KVRT271Device& d) {
         setSensor(d, 0, 3);
         form(d, 0)->r_min_spin->setValue(100);
         form(d, 0)->r_max_spin->setValue(130);
         setSensor(d, 0, 1, "J");
     }},
};

const Setting sources211[] = {
    {"channel 1 splits", [](KVRT271Device& d) { form(d, 0)->splitting_combo->setCurrentIndex(1); }},
    {"resistance 30..150 on channel 2",
     [](KVRT271Device& d) {
         setSensor(d, 1, 1);
         form(d, 1)->r_max_spin->setValue(150);
         form(d, 1)->r_min_spin->setValue(30);
     }},
    {"channel 1 resistance after Cu 0.00426",
     [](KVRT271Device& d) {
         setSensor(d, 0, 0, "Cu α=0.00426");
         setSensor(d, 0, 1);
     }},
};
const Setting pages211[] = {
    {"fresh", [](KVRT271Device&) {}},
    {"channel 2 splits", [](KVRT271Device& d) { form(d, 1)->splitting_combo->setCurrentIndex(1); }},
    {"narrow resistance on channel 2",
     [](KVRT271Device& d) {
         setSensor(d, 1, 1);
         form(d, 1)->r_min_spin->setValue(60);
         form(d, 1)->r_max_spin->setValue(90);
     }},
};

const Family families[] = {
    {"-271-201", sources201, int(std::size(sources201)), pages201, int(std::size(pages201))},
    {"-271-211", sources211, int(std::size(sources211)), pages211, int(std::size(pages211))},
};

} // namespace

class TestVrt271Keep : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup()
    {
        // Every load here is sound: no box was needed. The script goes
        // first, so that a failing row leaves no box to a real dialog.
        const QStringList texts = dialogs->messageTexts();
        dialogs.reset();
        QCOMPARE(texts, QStringList());
    }

    void loadEndsAtTheSource_data();
    void loadEndsAtTheSource();
    void splittingOfOlderFirmware_data();
    void splittingOfOlderFirmware();
    void compensationOfOlderFirmware_data();
    void compensationOfOlderFirmware();
    void ruleLeavesNoItem();
    void editsMarkModified_data();
    void editsMarkModified();
    void compareShowsTheSource();
    void unknownSensorIsMarked();
    void sameEndWhateverThePage_data();
    void sameEndWhateverThePage();
    void baseOfUnknownSensor_data() { x7xtest::addBaseOfUnknownSensorRows(); }
    void baseOfUnknownSensor();
};

void TestVrt271Keep::loadEndsAtTheSource_data()
{
    x7xtest::addLoadRows(families);
}

void TestVrt271Keep::loadEndsAtTheSource()
{
    QFETCH(int, family);
    QFETCH(int, source);
    QFETCH(int, page);
    QFETCH(bool, fromFile);
    std::unique_ptr<KVRT271Device> dev;
    QByteArray image, text;
    x7xtest::loadIntoPage<Models>(families[family], source, page, fromFile, dev, image, text);
    if (QTest::currentTestFailed())
        return;
    // The device keeps no resistance range: a file read back from the page
    // holds the one the stored linearization gives.
    if (fromFile) {
        QCOMPARE(fileText(*dev), text);
        return;
    }
    // The same image gives the same page whatever the page showed before,
    // the rows the device keeps nothing for included.
    const Family& fam = families[family];
    auto fresh = make(fam.suffix);
    MemProto mem(memorySize);
    mem.memory = image;
    QCOMPARE(fresh->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(fileText(*dev), fileText(*fresh));
}

void TestVrt271Keep::splittingOfOlderFirmware_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("channel");
    QTest::newRow("201, channel 2 splits") << "-271-201" << 1;
    QTest::newRow("201, channel 1 splits") << "-271-201" << 0;
    QTest::newRow("211, channel 2 splits") << "-271-211" << 1;
}

void TestVrt271Keep::splittingOfOlderFirmware()
{
    QFETCH(QString, suffix);
    QFETCH(int, channel);
    const QByteArray model = suffix.toUtf8();
    auto src = make(model.constData());
    form(*src, channel)->splitting_combo->setCurrentIndex(1);
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(uchar(mem.memory.at(340 + channel)) & 0x80, 0x80);
    const QByteArray text = fileText(*src);
    QVERIFY(text.contains("Splitting = 1"));

    // What a device with firmware that has no splitting works with: no
    // remark speaks of splitting, the diagram does not split, and a write
    // sends it off.
    auto worksUnsplit = [channel](KVRT271Device& d) {
        for (int c = 0; c < 2; ++c) {
            QVERIFY(form(d, c)->splitting_combo->isHidden());
            QVERIFY(form(d, c)->remark->isHidden());
        }
        QCOMPARE(static_cast<KVRT271Proxy*>(d.getProxy())->loaded(KVRT271Proxy::DspLayer),
                 QString(":/vrt271/modes/201-direct"));
        QCOMPARE(uchar(written(d).at(340 + channel)) & 0x80, 0);
    };

    // Read from such a device: the device keeps no splitting, the page none.
    auto dev = make(model.constData());
    dev->assign_version(KVersion(1, 4, 4), DevSoftFirmware);
    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    for (int c = 0; c < 2; ++c)
        QCOMPARE(form(*dev, c)->splitting_combo->currentIndex(), 0);
    worksUnsplit(*dev);

    // A page that split before the older device came keeps its splitting,
    // hidden and unchanged: a save gives it back.
    auto shown = make(model.constData());
    form(*shown, channel)->splitting_combo->setCurrentIndex(1);
    QSignalSpy modified(shown.get(), &KDevice::modified);
    shown->assign_version(KVersion(1, 4, 4), DevSoftFirmware);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(form(*shown, channel)->splitting_combo->currentIndex(), 1);
    worksUnsplit(*shown);
    QCOMPARE(fileText(*shown), text);

    // And a file that splits, opened while that device is attached: kept
    // as the file has it, unmarked, and saved back as it is.
    auto opened = make(model.constData());
    opened->assign_version(KVersion(1, 4, 4), DevSoftFirmware);
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    QCOMPARE(form(*opened, channel)->splitting_combo->currentIndex(), 1);
    QVERIFY(!kunheld::isMarked(form(*opened, channel)->splitting_combo));
    worksUnsplit(*opened);
    QCOMPARE(fileText(*opened), text);
    // Only a device read turns it off.
    QCOMPARE(opened->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(form(*opened, channel)->splitting_combo->currentIndex(), 0);

    // Newer firmware offers the row again, as the page has it.
    shown->assign_version(KVersion(1, 4, 5), DevSoftFirmware);
    QCOMPARE(form(*shown, channel)->splitting_combo->currentIndex(), 1);
    QVERIFY(!form(*shown, channel)->splitting_combo->isHidden());
    QCOMPARE(uchar(written(*shown).at(340 + channel)) & 0x80, 0x80);
}

void TestVrt271Keep::compensationOfOlderFirmware_data()
{
    QTest::addColumn<int>("patch");
    QTest::newRow("1.4.4") << 4;
    QTest::newRow("1.4.5") << 5;
}

// Firmware up to 1.4.5 offers no compensation by the other channel. What
// the page, a file or the device holds is kept all the same: an older
// device attaching changes nothing, a file opened then saved and a device
// read then written come back as they were. Only a new choice is withheld.
void TestVrt271Keep::compensationOfOlderFirmware()
{
    QFETCH(int, patch);
    const KVersion older(1, 4, uint8_t(patch));
    auto src = make("-271-201");
    sources201[2].apply(*src);
    QCOMPARE(form(*src, 0)->tc_comp_combo->currentIndex(), 2);
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    const QByteArray image = mem.memory;
    const QByteArray text = fileText(*src);
    QVERIFY(text.contains("Cold junction comp = 2"));

    auto keeps = [](KVRT271Device& d) {
        QComboBox* comp = form(d, 0)->tc_comp_combo;
        QCOMPARE(comp->currentIndex(), 2);
        QCOMPARE(comp->currentText(), d.tr("Other channel"));
        QVERIFY(!kunheld::isMarked(comp));
    };

    auto shown = make("-271-201");
    sources201[2].apply(*shown);
    QSignalSpy modified(shown.get(), &KDevice::modified);
    shown->assign_version(older, DevSoftFirmware);
    QCOMPARE(modified.count(), 0);
    keeps(*shown);
    QCOMPARE(fileText(*shown), text);

    auto opened = make("-271-201");
    opened->assign_version(older, DevSoftFirmware);
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    keeps(*opened);
    QCOMPARE(fileText(*opened), text);

    auto read = make("-271-201");
    read->assign_version(older, DevSoftFirmware);
    QCOMPARE(read->read_cfg_from_device(&mem), DevOperOk);
    keeps(*read);
    QCOMPARE(written(*read), image);

    // Once the user leaves it, the firmware's own choices only.
    QComboBox* comp = form(*read, 0)->tc_comp_combo;
    comp->setFocus();
    QTest::keyClick(comp, Qt::Key_Home);
    QCOMPARE(comp->currentIndex(), 0);
    QCOMPARE(comp->findText(read->tr("Other channel")), -1);
    QCOMPARE(comp->count(), 2);
    // A newer device offers it again.
    read->assign_version(KVersion(1, 4, 6), DevSoftFirmware);
    QCOMPARE(comp->count(), 3);
}

// The output action a file gives no item for stays on none, marked, while
// the compensation rule disables the row, until the user chooses.
void TestVrt271Keep::ruleLeavesNoItem()
{
    auto src = make("-271-201");
    sources201[2].apply(*src);
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, "Channel 2", "Output action", "3"));
    auto dev = make("-271-201");
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    QComboBox* action = form(*dev, 1)->output_action_combo;
    QCOMPARE(action->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(action));
    // Channel 1 no longer compensated by channel 2: the rule disables the row.
    QComboBox* comp = form(*dev, 0)->tc_comp_combo;
    comp->setFocus();
    QTest::keyClick(comp, Qt::Key_Home);
    QCOMPARE(comp->currentIndex(), 0);
    QVERIFY(!action->isEnabled());
    QCOMPARE(action->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(action));
    QVERIFY(fileText(*dev).isEmpty());
    QCOMPARE(dialogs->messages.size(), 1);
    // Where the row is, and what shows it.
    const QString box = dialogs->messages.last().text;
    QVERIFY2(box.contains(form(*dev, 1)->output_action_label->text()), qPrintable(box));
    QVERIFY2(box.contains("compensated by this channel"), qPrintable(box));
    dialogs->messages.clear();
    // Compensated again: the user chooses.
    QTest::keyClick(comp, Qt::Key_End);
    QCOMPARE(comp->currentIndex(), 2);
    QVERIFY(action->isEnabled());
    QCOMPARE(action->currentIndex(), -1);
    action->setFocus();
    QTest::keyClick(action, Qt::Key_Down);
    QVERIFY(action->currentIndex() >= 0);
    QVERIFY(!kunheld::isMarked(action));
    QVERIFY(!fileText(*dev).isEmpty());
}

void TestVrt271Keep::editsMarkModified_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("text");
    QTest::newRow("ref point count") << "ref_point_spin" << "9";
    QTest::newRow("ref table offset") << "ref_offset_spin" << "2.5";
}

void TestVrt271Keep::editsMarkModified()
{
    QFETCH(QString, widget);
    QFETCH(QString, text);
    auto dev = make("-271-201");
    dev->face->resize(1200, 900);
    dev->face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev->face, 30000));
    const QByteArray before = written(*dev);
    dev->tabs->setCurrentIndex(0);
    QWidget* editor = dev->face->findChild<QWidget*>(widget);
    QVERIFY(editor);
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 30000);
    QSignalSpy modified(dev.get(), &KDevice::modified);
    typeInto(editor, text.toLatin1().constData());
    QVERIFY(modified.count() >= 1);
    dev->tabs->setCurrentIndex(1);
    QVERIFY(written(*dev) != before);
}

void TestVrt271Keep::compareShowsTheSource()
{
    // A device compare first, then a file that names no sensor and no output
    // direction: the file's cells show what opening it would put on the page.
    auto dev = make("-271-101");
    setSensor(*dev, 0, 3);
    form(*dev, 0)->r_max_spin->setValue(200);
    form(*dev, 0)->r_min_spin->setValue(30);
    const QByteArray pageImage = written(*dev);
    const QByteArray pageText = fileText(*dev);

    auto other = make("-271-101");
    setSensor(*other, 0, 1, "K");
    form(*other, 0)->out_combo->setCurrentIndex(1);
    MemProto mem(memorySize);
    QCOMPARE(other->write_cfg_to_device(&mem), DevOperOk);

    QSignalSpy modified(dev.get(), &KDevice::modified);
    Ui::KVRTx7x* f = form(*dev, 0);
    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    QCOMPARE(f->sensorTypeCmp->text(), f->sensorTypeCombo->itemText(1));
    QCOMPARE(f->sensorCharCmp->text(), QString("K"));
    QCOMPARE(f->out_cmp->text(), f->out_combo->itemText(1));
    QVERIFY(!f->out_h->isHidden());
    dev->leave(true);

    // The device's image without a usable linearization: reading it puts
    // the resistance defaults on the page, and so the comparison shows them.
    auto rlin = make("-271-101");
    setSensor(*rlin, 0, 3);
    MemProto flat(memorySize);
    QCOMPARE(rlin->write_cfg_to_device(&flat), DevOperOk);
    flat.memory[368] = char(0xFF);
    mendCrc(flat.memory);
    QCOMPARE(dev->compare_to_device(&flat), DevOperOk);
    // As the boxes show them, unit included.
    QCOMPARE(f->r_max_cmp->text(), QString("235") + f->r_max_spin->suffix());
    QCOMPARE(f->r_min_cmp->text(), QString("5") + f->r_min_spin->suffix());
    QVERIFY(!f->r_max_spin->suffix().isEmpty());
    QVERIFY(!f->r_max_h->isHidden());
    QVERIFY(!f->r_min_h->isHidden());
    dev->leave(true);

    QTemporaryDir dir;
    QByteArray text = x7xtest::withoutKey(pageText, "Channel 1", "Sensor id");
    text = x7xtest::withoutKey(text, "Channel 1", "Output direction");
    QVERIFY(text != pageText);
    QFile file(x7xtest::fileIn(dir, text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(dev->compare_to_file(file), DevOperOk);
    // No sensor named: opening gives the channel its default sensor, not
    // the page's own (a resistance input here).
    QCOMPARE(f->sensorTypeCmp->text(), f->sensorTypeCombo->itemText(0));
    QCOMPARE(f->sensorCharCmp->text(), QString::fromUtf8("Pt α=0.00385"));
    QVERIFY(!f->sensorTypeH->isHidden());
    // No output direction: opening puts the row's default, not what the
    // device compared before showed.
    QCOMPARE(f->out_cmp->text(), f->out_combo->itemText(0));
    QVERIFY(f->out_h->isHidden());
    dev->leave(true);

    // Nothing of it touched the page.
    QCOMPARE(modified.count(), 0);
    QCOMPARE(written(*dev), pageImage);
    QCOMPARE(fileText(*dev), pageText);
}

void TestVrt271Keep::unknownSensorIsMarked()
{
    // A device whose channel 1 sensor id is in no registry.
    auto src = make("-271-101");
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    mem.memory[300] = char(0x7F);
    mem.memory[301] = char(0x7F);
    mendCrc(mem.memory);
    const QByteArray held = mem.memory;

    auto dev = make("-271-101");
    Ui::KVRTx7x* f = form(*dev, 0);
    QSignalSpy modified(dev.get(), &KDevice::modified);
    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    QCOMPARE(f->sensorTypeCmp->text(), QString("unknown sensor (32639)"));
    QVERIFY(!f->sensorTypeH->isHidden());
    dev->leave(true);
    QCOMPARE(modified.count(), 0);

    // Read: the page shows its defaults and says so; a write would replace
    // the device's sensor, so it is refused and nothing is sent.
    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(dialogs->messages.size(), 1);
    dialogs->messages.clear();
    MemProto out(memorySize);
    out.memory = held;
    QCOMPARE(dev->write_cfg_to_device(&out), DevOperCancelled);
    QCOMPARE(out.count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].title, QString("Data is incorrect"));
    // The characteristic names the id; the type shows none.
    QVERIFY2(dialogs->messages[0].text.contains(f->sensorCharLabel->text() + ": unknown sensor (32639)"),
             qPrintable(dialogs->messages[0].text));
    QCOMPARE(f->sensorTypeCombo->currentIndex(), -1);
    QCOMPARE(f->sensorCharCombo->currentIndex(), -1);
    QByteArray text("nothing");
    QCOMPARE(dev->write_config(&text), DevOperCancelled);
    QCOMPARE(text, QByteArray("nothing"));
    dialogs->messages.clear();

    // A type is no sensor: the user steps down to the thermocouples, and
    // the characteristic still shows none, marked; nothing goes out.
    f->sensorTypeCombo->setFocus();
    for (int i = 0; i < 3 && f->sensorTypeCombo->currentIndex() < 1; ++i)
        QTest::keyClick(f->sensorTypeCombo, Qt::Key_Down);
    QCOMPARE(f->sensorTypeCombo->currentIndex(), 1);
    QCOMPARE(f->sensorCharCombo->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(f->sensorCharCombo));
    QCOMPARE(dev->write_cfg_to_device(&out), DevOperCancelled);
    QCOMPARE(out.count(MemProto::WriteCfg), 0);
    dialogs->messages.clear();
    // Once the user chooses a sensor, the write goes.
    f->sensorCharCombo->setFocus();
    QTest::keyClick(f->sensorCharCombo, Qt::Key_Down);
    QTest::keyClick(f->sensorCharCombo, Qt::Key_Down);
    QCOMPARE(f->sensorCharCombo->currentText(), QString("K"));
    QVERIFY(!kunheld::isMarked(f->sensorCharCombo));
    QCOMPARE(dev->write_cfg_to_device(&out), DevOperOk);
    QCOMPARE(int(uchar(out.memory.at(300))), 12);
}

// A source the page cannot take as it is (an input code of no sensor, a
// sensor id in no registry) read or opened into a fresh page and into
// pages left showing other sensors, connections and files: each ends with
// the same marks, save and write, before and after the same choices.
void TestVrt271Keep::sameEndWhateverThePage_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("steps");
    const QStringList thermocoupleThenResistance{"1:type:1", "1:type:3"};
    QTest::newRow("J, input code 7") << "-271-101" << "code 7" << false << QStringList();
    QTest::newRow("J, input code 7, thermocouple then resistance")
        << "-271-101" << "code 7" << false << thermocoupleThenResistance;
    QTest::newRow("channel 2 J, input code 7, resistance")
        << "-271-201" << "code 7 on 2" << false << QStringList{"2:type:1", "2:type:3"};
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s, sensor id 77", way) << "-271-201" << "id 77" << file << QStringList();
        QTest::addRow("%s, sensor id 77, a type chosen", way) << "-271-201" << "id 77" << file << QStringList{"1:type:0"};
        QTest::addRow("%s, sensor id 77, a characteristic chosen", way)
            << "-271-201" << "id 77" << file << QStringList{"1:type:0", QString::fromUtf8("1:char:Cu α=0.00428")};
    }
    QTest::newRow("file, sensor id 65536, resistance chosen")
        << "-271-101" << "id 65536" << true << QStringList{"1:type:3"};
}

void TestVrt271Keep::sameEndWhateverThePage()
{
    QFETCH(QString, suffix);
    QFETCH(QString, source);
    QFETCH(bool, fromFile);
    QFETCH(QStringList, steps);
    const QByteArray model = suffix.toLatin1();
    auto src = make(model.constData());
    if (source.startsWith("code 7"))
        setSensor(*src, source.endsWith("on 2") ? 1 : 0, 1, "J");
    x7xtest::Source s{written(*src), fileText(*src)};
    if (source.startsWith("code 7")) {
        s.memory[source.endsWith("on 2") ? 317 : 316] = char(7);
    } else {
        QVERIFY(x7xtest::setSensorId(s, source.section(' ', 1).toInt()));
    }
    mendCrc(s.memory);

    using Page = QPair<QString, std::function<void(KVRT271Device&)>>;
    const QList<Page> pages{
        {"Ni 0.00617 on 4 wires, 20..4 mA",
         [](KVRT271Device& d) {
             for (int c = 0; c < d.channelCount; ++c) {
                 setSensor(d, c, 0, "Ni α=0.00617");
                 form(d, c)->conn_combo->setCurrentIndex(2);
                 form(d, c)->out_combo->setCurrentIndex(1);
                 form(d, c)->t_max_spin->setValue(120);
             }
         }},
        {"a narrow resistance, then a thermocouple",
         [](KVRT271Device& d) {
             setSensor(d, 0, 3);
             form(d, 0)->r_min_spin->setValue(100);
             form(d, 0)->r_max_spin->setValue(130);
             setSensor(d, 0, 1, "K");
         }},
        {"another file opened",
         [model](KVRT271Device& d) {
             auto other = make(model.constData());
             setSensor(*other, 0, 2);
             form(*other, 0)->v_max_spin->setValue(50);
             form(*other, 0)->conn_combo->setCurrentIndex(0);
             QCOMPARE(d.read_config(fileText(*other), false), DevOperOk);
         }},
    };
    x7xtest::sameEndWhateverThePage<Models>(model.constData(), s, fromFile, pages, steps);
    // The sensor in no registry says so at each load.
    dialogs->messages.clear();
}

// The base resistance of a sensor in no registry shows no entry until the
// user's sensor shows one; what the user does not choose goes back as the
// source held it, whatever the page showed before.
void TestVrt271Keep::baseOfUnknownSensor()
{
    x7xtest::baseOfUnknownSensor<Models>("-271-201", mendCrc);
    // The sensor in no registry says so at each load; the refusals name it.
    dialogs->messages.clear();
}

QTEST_MAIN(TestVrt271Keep)
#include "test_vrt_271_keep.moc"
