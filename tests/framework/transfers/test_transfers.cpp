#include "flushmode.h"
#include "kbitwidget.h"
#include "kconfigtreeitem.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QtTest>
#include <cmath>
#include <memory>

// The test page's table: every kind, masks sharing a byte, scaled and
// inverted rows, a u24 code, a row kept out of files and one kept out of
// the image.
enum Row {
    rFlag,      // bool, whole byte
    rBit0,      // bool, mask 0x01 of byte 1
    rField,     // ubyte, mask 0x06 of byte 1 (combo)
    rNibble,    // ubyte, mask 0xF0 of byte 1 (spin)
    rSigned,    // byte
    rInverted,  // ubyte stored as 1 - value
    rInt,       // int
    rTimeout,   // uint, factor 1000 (seconds shown, ms stored)
    rTemp,      // float, offset 273.15 (kelvin stored)
    rInterval,  // u24 code computed by the device hook
    rBits,      // ubyte shown as bits
    rFileOnly,  // no address
    rImageOnly, // empty name
    rChannel,   // ubyte in "Channel 1"
    rFixable,   // ubyte in a fixable combo
    rHidden,    // no editor
    rowCount
};

const KParamDescr params[] = {
    KParamDescr(ptBool, 0, 1, "Common", "Flag", 0, 0, 1),
    KParamDescr(ptBool, 1, 0, "Common", "Bit0", 0x01, 0, 1),
    KParamDescr(ptUByte, 1, 2, "Common", "Field", 0x06, 0, 1),
    KParamDescr(ptUByte, 1, 3, "Common", "Nibble", 0xF0, 0, 1),
    KParamDescr(ptByte, 2, -5, "Common", "Signed", 0, 0, 1),
    KParamDescr(ptUByte, 3, 1, "Serial", "Inverted", 0, -1, -1),
    KParamDescr(ptInt, 4, -300, "Serial", "Int", 0, 0, 1),
    KParamDescr(ptUInt, 6, 500, "Serial", "Timeout", 0, 0, 1000),
    KParamDescr(ptFloat, 8, 293.15f, "Serial", "Temperature", 0, 273.15f, 1),
    KParamDescr(ptU24, 12, 4, "Serial", "Interframe interval", 0, 0, 1),
    KParamDescr(ptUByte, 15, 0, "Common", "Bits", 0, 0, 1),
    KParamDescr(ptUInt, noAddress, 7, "Common", "File only", 0, 0, 1),
    KParamDescr(ptUByte, 16, 9, "Common", "", 0, 0, 1),
    KParamDescr(ptUByte, 17, 1, 1, "Mode", 0, 0, 1),
    KParamDescr(ptUByte, 18, 0, "Common", "Fixable", 0, 0, 1),
    KParamDescr(ptUByte, 19, 0, "Common", "Hidden", 0, 0, 1),
};
const int paramsQnty = sizeof(params) / sizeof(params[0]);
static_assert(sizeof(params) / sizeof(params[0]) == rowCount, "one row per enumerator");

namespace {

const int imageSize = 20;

QByteArray fresh()
{
    return QByteArray(imageSize, '\xFF');
}

// A page as a series would build it, with the device's value hooks: the
// interval editor shows a number, the image holds it as a u24 code.
class TestPage : public KValueHooks
{
public:
    TestPage()
    {
        flag = new QCheckBox(&page);
        bit0 = new QCheckBox(&page);
        field = new QComboBox(&page);
        field->addItems({"A", "B", "C", "D"});
        nibble = spin(0, 15);
        sgn = spin(-128, 127);
        inverted = new QCheckBox(&page);
        intSpin = spin(-40000, 40000);
        timeout = new QDoubleSpinBox(&page);
        timeout->setDecimals(3);
        timeout->setRange(0, 65.535);
        temp = new QDoubleSpinBox(&page);
        temp->setDecimals(2);
        temp->setRange(-273.15, 1000);
        interval = spin(0, 0x1FFFFFF);
        bits = new KBitWidget(8, false, QString());
        bits->setParent(&page);
        fileOnly = spin(0, 65535);
        imageOnly = spin(0, 255);
        channel = new QComboBox(&page);
        channel->addItems({"Off", "On", "Auto"});
        fixable = new KFixableComboBox(&page);
        fixable->addItems({"x", "y", "z"});

        root.reset(new KWidgetTreeItem(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true));
        add(root.get(), "11", rFlag, flag);
        add(root.get(), "11", rBit0, bit0);
        // the field's combo governs the nibble's visibility; hidden rows
        // are transferred all the same
        KWidgetTreeItem* fieldNode = add(root.get(), "11", rField, field, -1);
        add(fieldNode, "0110", rNibble, nibble);
        add(root.get(), "11", rSigned, sgn);
        add(root.get(), "11", rInverted, inverted);
        add(root.get(), "11", rInt, intSpin);
        add(root.get(), "11", rTimeout, timeout);
        add(root.get(), "11", rTemp, temp);
        add(root.get(), "11", rInterval, interval);
        add(root.get(), "11", rBits, bits);
        add(root.get(), "11", rFileOnly, fileOnly);
        add(root.get(), "11", rImageOnly, imageOnly);
        add(root.get(), "11", rChannel, channel);
        add(root.get(), "11", rFixable, fixable);
        auto* hidden = new KWidgetTreeItem(rHidden, 0, nullptr, nullptr, nullptr, nullptr, false, true);
        root->addChild("11", hidden);
        nodes[rHidden] = hidden;
        root->update(1);
    }

    QSpinBox* spin(int lo, int hi)
    {
        auto* s = new QSpinBox(&page);
        s->setRange(lo, hi);
        return s;
    }

    KWidgetTreeItem* add(KWidgetTreeItem* parent, const char* mask, int row, QWidget* editor, int variants = 0)
    {
        auto* label = new QLabel(params[row].name, &page);
        auto* mark = new QLabel("!!!", &page);
        QWidget* cmp;
        if (qobject_cast<QCheckBox*>(editor))
            cmp = new QCheckBox(&page);
        else if (qobject_cast<KBitWidget*>(editor))
            cmp = new KBitWidget(8, false, QString());
        else
            cmp = new QLabel("Compare 1", &page);
        cmp->setParent(&page);
        auto* node = new KWidgetTreeItem(row, variants, label, editor, mark, cmp, false, true);
        parent->addChild(mask, node);
        nodes[row] = node;
        return node;
    }

    // Values in row order; rows without an editor are skipped.
    void set(const QList<double>& v)
    {
        flag->setChecked(v[rFlag] != 0);
        bit0->setChecked(v[rBit0] != 0);
        field->setCurrentIndex(int(v[rField]));
        nibble->setValue(int(v[rNibble]));
        sgn->setValue(int(v[rSigned]));
        inverted->setChecked(v[rInverted] != 0);
        intSpin->setValue(int(v[rInt]));
        timeout->setValue(v[rTimeout]);
        temp->setValue(v[rTemp]);
        interval->setValue(int(v[rInterval]));
        for (int i = 0; i < 8; ++i)
            bits->setBit(i, (int(v[rBits]) >> i) & 1);
        fileOnly->setValue(int(v[rFileOnly]));
        imageOnly->setValue(int(v[rImageOnly]));
        channel->setCurrentIndex(int(v[rChannel]));
        fixable->setCurrentIndex(int(v[rFixable]));
    }

    QList<double> get() const
    {
        float b = 0;
        extract_value(bits, &b);
        QList<double> v;
        v << flag->isChecked() << bit0->isChecked() << field->currentIndex() << nibble->value() << sgn->value()
          << inverted->isChecked() << intSpin->value() << timeout->value() << temp->value() << interval->value()
          << b << fileOnly->value() << imageOnly->value() << channel->currentIndex() << fixable->currentIndex()
          << 0;
        return v;
    }

    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override
    {
        extracting << row;
        if (refused.contains(row))
            return false;
        if (row == rInterval && editor == interval)
            value = u24_code_to_float(uint32_t(value));
        return true;
    }

    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override
    {
        (forCompare ? implantingCmp : implanting) << row;
        if (refused.contains(row))
            return false;
        if (row == rInterval && editor == interval)
            value = float(u24_float_to_code(value));
        return true;
    }

    void correctImplantingText(int row, const QString& text) const override { texts << qMakePair(row, text); }

    template <class Transfer>
    void walk(typename Transfer::context_type* data)
    {
        Transfer transfer(data, this);
        root->traverse_children(transfer);
    }

    void enterCompare()
    {
        root->set_compare_mode(true);
        root->update(1);
    }

    QSet<int> marked() const
    {
        QSet<int> rows;
        for (int r = 0; r < rowCount; ++r)
            if (nodes[r]->mark && !nodes[r]->mark->isHidden())
                rows << r;
        return rows;
    }

    QWidget page;
    QCheckBox* flag;
    QCheckBox* bit0;
    QComboBox* field;
    QSpinBox* nibble;
    QSpinBox* sgn;
    QCheckBox* inverted;
    QSpinBox* intSpin;
    QDoubleSpinBox* timeout;
    QDoubleSpinBox* temp;
    QSpinBox* interval;
    KBitWidget* bits;
    QSpinBox* fileOnly;
    QSpinBox* imageOnly;
    QComboBox* channel;
    KFixableComboBox* fixable;
    std::unique_ptr<KWidgetTreeItem> root;
    KWidgetTreeItem* nodes[rowCount] = {};

    QSet<int> refused;
    mutable QList<int> extracting, implanting, implantingCmp;
    mutable QList<QPair<int, QString>> texts;
};

// Values for every row, in row order.
QList<double> typical()
{
    return {1, 1, 2, 9, -5, 1, -300, 0.5, 20.5, 12, 0xA5, 7, 9, 2, 1, 0};
}

QList<double> extremes(uint32_t code)
{
    return {0, 1, 3, 15, -128, 0, -32768, 65.535, -273.15, double(code), 0xFF, 65535, 255, 0, 2, 0};
}

QList<double> zeros()
{
    return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void compareValues(const QList<double>& got, const QList<double>& want)
{
    for (int r = 0; r < rowCount; ++r)
        QVERIFY2(qAbs(got[r] - want[r]) < 1e-4,
                 qPrintable(QString("row %1: got %2, expected %3").arg(r).arg(got[r], 0, 'g', 10).arg(want[r], 0, 'g', 10)));
}

const KConfigTreeItem* section(const KConfigTreeItem& root, const QString& name)
{
    for (auto* s : root.children)
        if (s->name == name)
            return s;
    return nullptr;
}

// Records the nodes a walk visits.
class Recorder : public KFunctor
{
public:
    explicit Recorder(bool unaddressed) : KFunctor(unaddressed) {}
    int action(KWidgetTreeItem* node) const override
    {
        visited << (node ? node->param : -2);
        const int r = KFunctor::action(node);
        if (r >= 0)
            handled << r;
        return r;
    }
    mutable QList<int> visited, handled;
};

} // namespace

class TestTransfers : public QObject
{
    Q_OBJECT
private slots:
    void walkOrderAndBaseAction();
    void widgetsToImageBytes();
    void imageRoundTrip_data();
    void imageRoundTrip();
    void fileTreeContents();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void fileMissingAndBadValues();
    void refusedRows();
    void outOfRangeLeavesImage();
    void loadEmitsChangeSignals();
    void compareWithImage();
    void compareWithFile();
    void noDataOrShortImage();
    void transferCarriesItsContext();
    void transferEndsOnEveryExit();
    void compareJudgesAsTheLoad_data();
    void compareJudgesAsTheLoad();
};

void TestTransfers::walkOrderAndBaseAction()
{
    TestPage page;
    Recorder withFiles(true), imageOnly(false);
    page.root->traverse_children(withFiles);
    page.root->traverse_children(imageOnly);
    QList<int> preorder{-1, rFlag, rBit0, rField, rNibble, rSigned, rInverted, rInt, rTimeout, rTemp,
                        rInterval, rBits, rFileOnly, rImageOnly, rChannel, rFixable, rHidden};
    QCOMPARE(withFiles.visited, preorder);
    preorder.removeFirst();
    QCOMPARE(withFiles.handled, preorder);
    preorder.removeAll(rFileOnly);
    QCOMPARE(imageOnly.handled, preorder);

    // a row index beyond the table is no row
    KWidgetTreeItem stray(paramsQnty, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    QCOMPARE(withFiles.action(&stray), -1);
    QCOMPARE(withFiles.action(nullptr), -1);
}

void TestTransfers::widgetsToImageBytes()
{
    TestPage page;
    page.set(typical());
    QByteArray image = fresh();
    page.walk<wte_t>(&image);
    const QByteArray expected = QByteArray::fromHex("01"       // 0 flag
                                                    "95"       // 1 bit0 | field 2 << 1 | nibble 9 << 4
                                                    "fb"       // 2 -5
                                                    "00"       // 3 inverted: 1 - 1
                                                    "d4fe"     // 4 -300
                                                    "f401"     // 6 500 ms
                                                    "33d39243" // 8 293.65 K
                                                    "0c0000"   // 12 u24 code 12
                                                    "a5"       // 15 bits
                                                    "09"       // 16 empty name, still in the image
                                                    "02"       // 17 channel row
                                                    "01"       // 18 fixable combo
                                                    "00");     // 19 no editor: the device's value (0)
    QCOMPARE(image.toHex(), expected.toHex());
    QVERIFY(!page.extracting.contains(rFileOnly));
}

void TestTransfers::imageRoundTrip_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("flush");
    QTest::newRow("typical") << typical() << false;
    QTest::newRow("zeros") << zeros() << false;
    QTest::newRow("extremes, code 1") << extremes(1) << false;
    QTest::newRow("extremes, code 0x7fffff") << extremes(0x7FFFFF) << false;
    QTest::newRow("extremes, code 0xffffff") << extremes(0xFFFFFF) << false;
    QTest::newRow("code 1, flush to zero") << extremes(1) << true;
    QTest::newRow("code 0x7fffff, flush to zero") << extremes(0x7FFFFF) << true;
}

void TestTransfers::imageRoundTrip()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, flush);
    FlushMode mode(flush);
    TestPage source;
    source.set(values);
    QByteArray image = fresh();
    source.walk<wte_t>(&image);

    TestPage target;
    target.set(typical() == values ? zeros() : typical());
    target.fileOnly->setValue(4321);
    target.walk<etw_t>(&image);
    QList<double> want = values;
    want[rFileOnly] = 4321; // never in the image
    compareValues(target.get(), want);
    QVERIFY(target.implanting.contains(rHidden)); // decoded, hook called, nothing shown
    QVERIFY(!target.implanting.contains(rFileOnly));

    // and back again: the same bytes
    QByteArray again = fresh();
    target.walk<wte_t>(&again);
    QCOMPARE(again.toHex(), image.toHex());
}

void TestTransfers::fileTreeContents()
{
    TestPage page;
    page.set(typical());
    KConfigTreeItem root;
    auto* device = new KConfigTreeItem("[Device]", 0);
    device->children << new KConfigTreeItem("id", 80);
    root.children << device;
    page.walk<wtc_t>(&root);

    // sections in the order the walk first meets them, after "Device"
    QStringList sections;
    for (auto* s : root.children)
        sections << s->name;
    QCOMPARE(sections, (QStringList{"[Device]", "[Common]", "[Serial]", "[Channel 1]"}));
    QStringList common;
    for (auto* k : section(root, "[Common]")->children)
        common << k->name;
    // the empty-named row stays out of files; the unaddressed one is in
    QCOMPARE(common, (QStringList{"Flag", "Bit0", "Field", "Nibble", "Signed", "Bits", "File only", "Fixable",
                                  "Hidden"}));
    // raw numbers, as the image holds them
    const KConfigTreeItem* serial = section(root, "[Serial]");
    QCOMPARE(serial->find_name("Timeout")->value.toFloat(), 500.f);
    QCOMPARE(serial->find_name("Inverted")->value.toFloat(), 0.f);
    QCOMPARE(serial->find_name("Temperature")->value.toFloat(), (20.5f + 273.15f) * 1.f);
    QCOMPARE(u24_float_to_code(serial->find_name("Interframe interval")->value.toFloat()), 12u);
    QCOMPARE(root.find_name("[Channel 1]")->find_name("Mode")->value.toFloat(), 2.f);
    // a node without editor has nothing to extract, but the device may
    // still supply the value: without a hook correction it is written as 0
    QCOMPARE(section(root, "[Common]")->find_name("Hidden")->value.toFloat(), 0.f);
}

void TestTransfers::fileRoundTrip_data()
{
    imageRoundTrip_data();
}

void TestTransfers::fileRoundTrip()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, flush);
    FlushMode mode(flush);
    TestPage source;
    source.set(values);
    KConfigTreeItem root;
    source.walk<wtc_t>(&root);

    TestPage target;
    target.set(typical() == values ? zeros() : typical());
    target.imageOnly->setValue(77);
    target.walk<ctw_t>(&root);
    QList<double> want = values;
    want[rImageOnly] = params[rImageOnly].def; // not in files: the default
    compareValues(target.get(), want);
}

void TestTransfers::fileMissingAndBadValues()
{
    TestPage page;
    page.set(typical());
    KConfigTreeItem root;
    auto* common = new KConfigTreeItem("[Common]", 0);
    common->children << new KConfigTreeItem("Signed", "not a number") << new KConfigTreeItem("Nibble", "  6 ");
    auto* serial = new KConfigTreeItem("[ Serial ]", 0); // blanks inside the brackets are read
    serial->children << new KConfigTreeItem("Timeout", "1500");
    auto* channel = new KConfigTreeItem("[Channel 1 ]", 0); // any other spacing is not
    channel->children << new KConfigTreeItem("Mode", "0");
    root.children << common << serial << channel;
    page.walk<ctw_t>(&root);

    QCOMPARE(page.sgn->value(), -5);     // not a number: unchanged
    QCOMPARE(page.nibble->value(), 6);   // numbers with blanks read
    QCOMPARE(page.timeout->value(), 1.5); // raw / factor
    QCOMPARE(page.channel->currentIndex(), 1); // section not found: the default, as a missing key
    // missing keys of a found section show the row's default
    QCOMPARE(page.flag->isChecked(), true);
    QCOMPARE(page.field->currentIndex(), 2);
    QCOMPARE(page.inverted->isChecked(), false); // raw 1 is the value 0
    QCOMPARE(page.intSpin->value(), -300);
    QCOMPARE(page.temp->value(), 20.0);
    QCOMPARE(page.interval->value(), 4); // the default is a plain number
    QCOMPARE(page.imageOnly->value(), 9); // empty name: never found
    QCOMPARE(page.fixable->currentIndex(), 0);
    // the device corrects only values read from the file
    QVERIFY(page.implanting.contains(rNibble));
    QVERIFY(page.implanting.contains(rTimeout));
    QVERIFY(!page.implanting.contains(rFlag));
    // a row with an editor is the load's to mark: the device sees no text
    QVERIFY(page.texts.isEmpty());

    // A row without an editor that the file gives text that is no number
    // reaches the device as the file's text, never as a number made of it;
    // a file's "nan" is a number, and reaches it as one.
    const struct
    {
        const char* given;
        bool number;
    } hidden[] = {{"abc", false}, {"1,5", false}, {"nan", true}, {"7", true}};
    for (const auto& h : hidden) {
        TestPage target;
        KConfigTreeItem file;
        auto* section = new KConfigTreeItem("[Common]", 0);
        section->children << new KConfigTreeItem("Hidden", h.given);
        file.children << section;
        target.walk<ctw_t>(&file);
        QVERIFY2(target.implanting.contains(rHidden) == h.number, h.given);
        const QList<QPair<int, QString>> texts =
            h.number ? QList<QPair<int, QString>>() : QList<QPair<int, QString>>{{rHidden, h.given}};
        QVERIFY2(target.texts == texts, h.given);
    }
}

void TestTransfers::refusedRows()
{
    TestPage page;
    page.set(typical());
    page.refused = {rSigned, rChannel};
    QByteArray image = fresh();
    page.walk<wte_t>(&image);
    QCOMPARE(uint8_t(image[2]), uint8_t(0xFF));
    QCOMPARE(uint8_t(image[17]), uint8_t(0xFF));
    QCOMPARE(uint8_t(image[0]), uint8_t(0x01));

    KConfigTreeItem root;
    page.walk<wtc_t>(&root);
    QVERIFY(!root.find_name("Signed"));
    QVERIFY(!root.find_name("[Channel 1]")); // its only row was refused

    // the device may also accept a value the editor could not give
    page.refused.clear();
    KConfigTreeItem full;
    page.walk<wtc_t>(&full);
    TestPage target;
    target.set(zeros());
    target.refused = {rSigned};
    target.walk<ctw_t>(&full);
    QCOMPARE(target.sgn->value(), 0);
    target.walk<etw_t>(&image);
    QCOMPARE(target.sgn->value(), 0);
    QCOMPARE(target.flag->isChecked(), true);
}

void TestTransfers::outOfRangeLeavesImage()
{
    TestPage page;
    page.set(typical());
    page.intSpin->setValue(40000);   // beyond int16
    page.interval->setValue(0x1000000); // beyond 24 bits
    QByteArray image = fresh();
    page.walk<wte_t>(&image);
    QCOMPARE(image.mid(4, 2).toHex(), QByteArray("ffff"));
    QCOMPARE(image.mid(12, 3).toHex(), QByteArray("ffffff"));
    QCOMPARE(image.mid(6, 2).toHex(), QByteArray("f401")); // the rest is written
}

void TestTransfers::loadEmitsChangeSignals()
{
    TestPage page;
    page.set(zeros());
    QSignalSpy combo(page.field, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy spin(page.nibble, QOverload<int>::of(&QSpinBox::valueChanged));
    TestPage source;
    source.set(typical());
    QByteArray image = fresh();
    source.walk<wte_t>(&image);
    page.walk<etw_t>(&image);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(spin.count(), 1);
}

void TestTransfers::compareWithImage()
{
    TestPage device;
    QList<double> other = typical();
    other[rNibble] = 3;
    other[rInterval] = 0xFFFFFF;
    other[rBits] = 0x5A;
    other[rTemp] = 21.25;
    other[rFixable] = 2;
    device.set(other);
    QByteArray image = fresh();
    device.walk<wte_t>(&image);

    TestPage page;
    page.set(typical());
    page.walk<ecw_t>(&image);
    page.enterCompare();
    // the row without address is not compared: its label keeps its text,
    // which differs from the editor, so the series decide about such rows
    QCOMPARE(page.marked(), (QSet<int>{rNibble, rInterval, rBits, rTemp, rFixable, rFileOnly}));
    // the compare widgets show the device's values in the editors' manner
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rInterval]->cmp)->text(), QString("16777215"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rTemp]->cmp)->text(), QString("21.25"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rField]->cmp)->text(), QString("C"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rFixable]->cmp)->text(), QString("z"));
    QVERIFY(qobject_cast<QCheckBox*>(page.nodes[rFlag]->cmp)->isChecked());
    // editors keep their values
    compareValues(page.get(), typical());
    QVERIFY(page.implantingCmp.contains(rInterval));
    QVERIFY(page.implanting.isEmpty());

    // a refusal does not stop a compared value
    page.refused = {rNibble};
    page.walk<ecw_t>(&image);
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rNibble]->cmp)->text(), QString("3"));

    page.root->set_compare_mode(false);
    QVERIFY(page.marked().isEmpty());
}

void TestTransfers::compareWithFile()
{
    TestPage other;
    QList<double> values = typical();
    values[rSigned] = 17;
    values[rTimeout] = 1.25;
    values[rFileOnly] = 8;
    other.set(values);
    KConfigTreeItem root;
    other.walk<wtc_t>(&root);
    // a key that is not a number is named as the file holds it
    root.find_name("[Common]")->find_name("Nibble")->value = "junk";
    // a missing key shows what opening the file would put on the page: the
    // row's default, never what the widget showed before
    auto* common = root.find_name("[Common]");
    delete common->children.takeAt(common->children.indexOf(common->find_name("Field")));
    delete common->children.takeAt(common->children.indexOf(common->find_name("Fixable")));
    // a missing section: opening gives its rows their defaults, as missing keys
    delete root.children.takeAt(root.children.indexOf(root.find_name("[Channel 1]")));

    TestPage page;
    page.set(typical());
    page.fixable->setCurrentIndex(2); // the default is 0: differs
    qobject_cast<QLabel*>(page.nodes[rField]->cmp)->setText("stale");
    page.walk<ccw_t>(&root);
    page.enterCompare();
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rNibble]->cmp)->text(), QString("unknown (junk)"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rField]->cmp)->text(), QString("C"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rFixable]->cmp)->text(), QString("x"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rChannel]->cmp)->text(), QString("On"));
    QCOMPARE(qobject_cast<QLabel*>(page.nodes[rTimeout]->cmp)->text(), QString("1.250"));
    QCOMPARE(page.marked(), (QSet<int>{rSigned, rTimeout, rFileOnly, rNibble, rFixable, rChannel}));
    QList<double> want = typical();
    want[rFixable] = 2;
    compareValues(page.get(), want);
}

void TestTransfers::noDataOrShortImage()
{
    TestPage page;
    page.set(typical());
    // a transfer given nothing to work on moves nothing
    {
        const wtc_t toFile(nullptr, &page);
        const ctw_t fromFile(nullptr, &page);
        const ccw_t cmpFile(nullptr, &page);
        const wte_t toImage(nullptr, &page);
        const etw_t fromImage(nullptr, &page);
        const ecw_t cmpImage(nullptr, &page);
        for (const KFunctor* f :
             std::initializer_list<const KFunctor*>{&toFile, &fromFile, &cmpFile, &toImage, &fromImage, &cmpImage})
            QCOMPARE(f->action(page.nodes[rSigned]), -1);
    }
    // an image that does not reach a row leaves both alone
    QByteArray shortImage(5, '\xFF');
    {
        const wte_t write(&shortImage, nullptr);
        QCOMPARE(write.action(page.nodes[rInt]), -1);
        QCOMPARE(write.action(page.nodes[rSigned]), int(rSigned));
    }
    QCOMPARE(shortImage.toHex(), QByteArray("fffffb" "ffff"));
    {
        const etw_t load(&shortImage, nullptr);
        QCOMPARE(load.action(page.nodes[rInt]), -1);
    }
    QCOMPARE(page.intSpin->value(), -300);
    // without a device no hook runs and values pass unchanged
    QByteArray image = fresh();
    {
        wte_t write(&image, nullptr);
        page.root->traverse_children(write);
    }
    QCOMPARE(image.mid(12, 3).toHex(), QByteArray("ffffff")); // 12 as a float is no u24 code
    QVERIFY(page.extracting.isEmpty());
}

namespace {

// Makes a transfer for one walk of the page and checks that it carries what
// it was given through the walk.
template <class Transfer>
void makeAndWalk(typename Transfer::context_type* context, TestPage& page)
{
    Transfer transfer(context, &page);
    QVERIFY(transfer.context() == context);
    QVERIFY(transfer.hooks() == &page);
    page.root->traverse_children(transfer);
    QVERIFY(transfer.context() == context); // the walk itself leaves it alone
    QVERIFY(transfer.hooks() == &page);
}

} // namespace

void TestTransfers::transferCarriesItsContext()
{
    TestPage page;
    page.set(typical());
    KConfigTreeItem tree;
    QByteArray image = fresh();
    makeAndWalk<wtc_t>(&tree, page);
    makeAndWalk<ctw_t>(&tree, page);
    makeAndWalk<ccw_t>(&tree, page);
    makeAndWalk<wte_t>(&image, page);
    makeAndWalk<etw_t>(&image, page);
    makeAndWalk<ecw_t>(&image, page);
    QVERIFY(!tree.children.isEmpty());
    QVERIFY(page.implantingCmp.contains(rSigned));
}

void TestTransfers::transferEndsOnEveryExit()
{
    TestPage page;
    page.set(typical());
    // A hook that throws out of the walk.
    struct Throwing : KValueHooks
    {
        bool correctImplantingValue(const QWidget*, int, float&, bool) const override { throw 1; }
    } throwing;
    // A load ends its load and a comparison its comparison, however the
    // walk is left: the page's editors clear their marks again and the
    // page counts as edited again.
    bool thrown = false;
    try {
        const QByteArray image = fresh();
        etw_t load(&image, &throwing);
        QVERIFY(kunheld::loading());
        page.root->traverse_children(load);
    } catch (int) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!kunheld::loading());
    thrown = false;
    try {
        const QByteArray image = fresh();
        ecw_t compare(&image, &throwing);
        QVERIFY(ktransfers::comparing());
        page.root->traverse_children(compare);
    } catch (int) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!ktransfers::comparing());
    // Left early, before any walk.
    {
        KConfigTreeItem tree;
        const ccw_t compare(&tree, &page);
        const ctw_t load(&tree, &page);
        QVERIFY(ktransfers::comparing() && kunheld::loading());
    }
    QVERIFY(!ktransfers::comparing() && !kunheld::loading());
}

// A compared number reads as the box shows it exactly when a load would
// leave the box holding it, so the row is marked as different exactly when
// the box cannot hold the source's number: the box's own value compares
// equal, whatever float crumbs its decimal text leaves (99.99 is
// 99.98999786 as a float), and a finer number never does.
void TestTransfers::compareJudgesAsTheLoad_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("step"); // between the values tried, in the box's last digit
    QTest::newRow("four decimals, 0..99.99") << 4 << 0.0 << 99.99 << 97;
    QTest::newRow("three decimals, 0..99.99") << 3 << 0.0 << 99.99 << 23;
    QTest::newRow("three decimals, -140..140") << 3 << -140.0 << 140.0 << 61;
}

void TestTransfers::compareJudgesAsTheLoad()
{
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, step);
    QWidget page;
    auto* box = new QDoubleSpinBox(&page);
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    auto* cell = new QLabel(&page);
    KWidgetTreeItem node(0, 0, nullptr, box, nullptr, cell, false, true);
    // Numbers of the box's decimals, then one digit finer; each as a file
    // gives it: its text read as a float.
    int failures = 0;
    for (int digits : {decimals, decimals + 1}) {
        const double unit = std::pow(10.0, -digits);
        const int stride = digits == decimals ? step : step * 10 + 3;
        const qint64 first = qint64(std::ceil(minimum / unit));
        const qint64 last = qint64(std::floor(maximum / unit));
        for (qint64 i = first; i <= last + stride; i += stride) {
            const qint64 n = qMin(i, last);
            const float value = QByteArray::number(double(n) * unit, 'f', digits).toFloat();
            QVERIFY(implant_value(box, value, false));
            const bool held = !kunheld::isMarked(box);
            QVERIFY(implant_cmp_value(box, cell, value));
            if (node.is_equal() != held || (held && cell->text() != box->text())) {
                if (++failures <= 5)
                    qWarning("%s: held %d, cell \"%s\", box \"%s\"", qPrintable(QString::number(value, 'g', 9)),
                             int(held), qPrintable(cell->text()), qPrintable(box->text()));
            }
            // Every number of the box's own decimals is one it holds.
            if (digits == decimals)
                QVERIFY2(held, qPrintable(QString::number(value, 'g', 9)));
            if (n == last)
                break;
        }
    }
    QCOMPARE(failures, 0);
}

QTEST_MAIN(TestTransfers)
#include "test_transfers.moc"
