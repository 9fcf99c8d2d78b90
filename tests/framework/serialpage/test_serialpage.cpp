/*
 * Checks the serial settings page that KSerialDataFace builds. Each test constructs a face, calls
 * createSerialFace to get the page widget, holds that widget in a unique_ptr and reads its widgets
 * through face.ui. The FormRow helpers group each setting's caption, editor, difference mark and
 * compare label, so visibility and placement checks run per row. The params table gives each row
 * an image address and mask. appendSerialWidgetsToCfgTree links the page's editors to rows of that
 * table, so wte_t and etw_t walks move values between the editors and a byte image. The page is
 * declared after the face, so it is destroyed first.
 */
#include "kparamdescr.h"
#include "kserialdataface.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>
#include <memory>

// The serial settings of a series, as the page's rows carry them.
const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 1, "Serial", "Modbus address", 0, 0, 1),
    KParamDescr(ptUByte, 2, 3, "Serial", "Baud rate index", 0, 0, 1),
    KParamDescr(ptUByte, 3, 0, "Serial", "Parity index", 0x03, 0, 1),
    KParamDescr(ptUByte, 3, 0, "Serial", "Stop bit index", 0x04, 0, 1),
    KParamDescr(ptUByte, 4, 4, "Serial", "Interframe interval", 0, 0, 1),
    KParamDescr(ptBool, 5, 0, "Serial", "Line terminator", 0, 0, 1),
    KParamDescr(ptUInt, 6, 1000, "Serial", "Link break timeout", 0, 0, 1),
};
// Row indices passed to appendSerialWidgetsToCfgTree below pick entries of params, 0 to 6 here.
// Parity (mask 0x03) and stop bits (mask 0x04) share address 3. The ptUInt break timeout at
// address 6 takes bytes 6 and 7 of the eight-byte image used below.
const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

// One setting's four grid widgets: the caption label, the editor (a combo or spin box), the "!!!"
// difference mark and the compare widget.
struct FormRow
{
    QLabel* label;
    QWidget* editor;
    QLabel* mark;
    QLabel* cmp;
};

// Lists the thirteen rows in grid order, UART rows first and then Modbus rows. formLayout maps
// entry i to gridRows[i], and other tests pick rows by these indices, so the order must follow the
// grid.
QList<FormRow> allRows(Ui_KSerial* ui)
{
    return {
        {ui->baud_rate_label, ui->baud_rate_combo, ui->baud_rate_h, ui->baud_rate_cmp},
        {ui->uart_bit_count_label, ui->uart_bit_count_combo, ui->uart_bit_count_h, ui->uart_bit_count_cmp},
        {ui->parity_label, ui->parity_combo, ui->parity_h, ui->parity_cmp},
        {ui->stop_bits_label, ui->stop_bits_combo, ui->stop_bits_h, ui->stop_bits_cmp},
        {ui->uart_proto_label, ui->uart_proto_combo, ui->uart_proto_h, ui->uart_proto_cmp},
        {ui->uart_role_label, ui->uart_role_combo, ui->uart_role_h, ui->uart_role_cmp},
        {ui->line_term_label, ui->line_term_combo, ui->line_term_h, ui->line_term_cmp},
        {ui->mb_address_label, ui->mb_address_spin, ui->mb_address_h, ui->mb_address_cmp},
        {ui->mb_interval_label, ui->mb_interval_spin, ui->mb_interval_h, ui->mb_interval_cmp},
        {ui->mb_crc_errors_reaction_label, ui->mb_crc_errors_reaction_combo, ui->mb_crc_errors_reaction_h,
         ui->mb_crc_errors_reaction_cmp},
        {ui->mb_link_check_label, ui->mb_link_check_combo, ui->mb_link_check_h, ui->mb_link_check_cmp},
        {ui->mb_break_label, ui->mb_break_spin, ui->mb_break_h, ui->mb_break_cmp},
        {ui->mb_fault_status_label, ui->mb_fault_status_combo, ui->mb_fault_status_h, ui->mb_fault_status_cmp},
    };
}

// True only when all four widgets are hidden, so a row with one widget left visible fails both
// this and rowShown. isHidden reads each widget's own hidden flag, so both checks work although
// the page is never shown.
bool rowHidden(const FormRow& r)
{
    return r.label->isHidden() && r.editor->isHidden() && r.mark->isHidden() && r.cmp->isHidden();
}

bool rowShown(const FormRow& r)
{
    return !r.label->isHidden() && !r.editor->isHidden() && !r.mark->isHidden() && !r.cmp->isHidden();
}

// Collects a combo's item texts in index order, so a whole list compares in one QCOMPARE.
QStringList itemsOf(const QComboBox* c)
{
    QStringList list;
    for (int i = 0; i < c->count(); ++i)
        list << c->itemText(i);
    return list;
}

} // namespace

class TestSerialPage : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void formContents();
    void formLayout();
    void trimmedAfterCreate_data();
    void trimmedAfterCreate();
    void speedMinimumAndExtendedRows();
    void compareCaption();
    void treeRows();
    void imageRoundTripOverTheTree();
    void independentFaces();
    void russianTexts();
};

void TestSerialPage::construction()
{
    // The bool-only constructor gives the default title, and ui already exists before
    // createSerialFace is called.
    KSerialDataFace plain(false);
    QCOMPARE(plain.title, QString("Communication"));
    QVERIFY(!plain.dropTopBaudRate);
    QVERIFY(plain.ui);
    KSerialDataFace titled("PLC link", true);
    QCOMPARE(titled.title, QString("PLC link"));
    QVERIFY(titled.dropTopBaudRate);
    plain.serialDataChangingHandler(); // a hook that does nothing
}

void TestSerialPage::formContents()
{
    KSerialDataFace face(false);
    // The page has no parent, as checked below, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> page(face.createSerialFace());
    Ui_KSerial* ui = face.ui;
    QCOMPARE(page->objectName(), QString("KSerial"));
    QVERIFY(!page->parent());

    QCOMPARE(ui->baud_rate_label->text(), QString("Baud rate"));
    QCOMPARE(ui->baud_rate_combo->toolTip(), QString("Data baud rate"));
    // Eleven visible items match the full rate list that trimmedAfterCreate counts when no top
    // rate is dropped.
    QCOMPARE(ui->baud_rate_combo->maxVisibleItems(), 11);
    QCOMPARE(itemsOf(ui->uart_bit_count_combo), (QStringList{"7 bit", "8 bit", "9 bit"}));
    QCOMPARE(ui->uart_bit_count_combo->currentIndex(), 1);
    QCOMPARE(ui->uart_bit_count_combo->toolTip(), QString("Data word significant bits count"));
    QCOMPARE(itemsOf(ui->parity_combo), (QStringList{"No parity", "Odd", "Even"}));
    QCOMPARE(ui->parity_combo->currentIndex(), 0);
    QCOMPARE(ui->parity_combo->toolTip(), QString("Data word parity check"));
    QCOMPARE(itemsOf(ui->stop_bits_combo), (QStringList{"1", "2"}));
    QCOMPARE(ui->stop_bits_combo->toolTip(), QString("Data word stop bits count"));
    QCOMPARE(ui->uart_proto_label->text(), QString("Interface"));
    QCOMPARE(itemsOf(ui->uart_proto_combo), (QStringList{"RS-232", "RS-485"}));
    QCOMPARE(ui->uart_proto_combo->toolTip(), QString("Serial line interface"));
    QCOMPARE(ui->uart_role_label->text(), QString("Role"));
    QCOMPARE(itemsOf(ui->uart_role_combo), (QStringList{"Slave", "Master"}));
    QCOMPARE(ui->uart_role_combo->toolTip(), QString("Device role on the link"));
    QCOMPARE(ui->line_term_label->text(), QString("Line terminator"));
    QCOMPARE(itemsOf(ui->line_term_combo), (QStringList{"Not connected", "Connected"}));
    QCOMPARE(ui->line_term_combo->toolTip(), QString("Internal 120 Ohm resistance"));

    QCOMPARE(ui->mb_address_label->text(), QString("Address"));
    QCOMPARE(ui->mb_address_spin->minimum(), 1);
    QCOMPARE(ui->mb_address_spin->maximum(), 127);
    QCOMPARE(ui->mb_address_spin->singleStep(), 1);
    QCOMPARE(ui->mb_address_spin->value(), 1);
    QVERIFY(ui->mb_address_spin->suffix().isEmpty());
    QCOMPARE(ui->mb_address_spin->toolTip(), QString("Slave address"));
    QCOMPARE(ui->mb_interval_label->text(), QString("Interframe interval"));
    QCOMPARE(ui->mb_interval_spin->minimum(), 4);
    QCOMPARE(ui->mb_interval_spin->maximum(), 100);
    QCOMPARE(ui->mb_interval_spin->value(), 4);
    QCOMPARE(ui->mb_interval_spin->suffix(), QString(" bytes"));
    QCOMPARE(ui->mb_interval_spin->toolTip(), QString("Maximum value of pause between two bytes of the frame"));
    QCOMPARE(ui->mb_crc_errors_reaction_label->text(), QString("CRC errors reaction"));
    QCOMPARE(itemsOf(ui->mb_crc_errors_reaction_combo), (QStringList{"Off", "On"}));
    QCOMPARE(ui->mb_crc_errors_reaction_combo->toolTip(),
             QString("LED indication and top level transmission of Modbus master CRC errors"));
    QCOMPARE(ui->mb_link_check_label->text(), QString("Link checking"));
    QCOMPARE(itemsOf(ui->mb_link_check_combo), (QStringList{"Off", "On"}));
    QCOMPARE(ui->mb_link_check_combo->toolTip(), QString("Master activity checking"));
    QCOMPARE(ui->mb_break_label->text(), QString("Link break timeout"));
    QCOMPARE(ui->mb_break_spin->minimum(), 100);
    QCOMPARE(ui->mb_break_spin->maximum(), 32000);
    QCOMPARE(ui->mb_break_spin->singleStep(), 100);
    QCOMPARE(ui->mb_break_spin->value(), 100);
    QCOMPARE(ui->mb_break_spin->suffix(), QString(" ms"));
    QCOMPARE(ui->mb_break_spin->toolTip(), QString("Maximum waiting time for a packet to arrive"));
    QCOMPARE(ui->mb_fault_status_label->text(), QString("Fault status reset"));
    QCOMPARE(itemsOf(ui->mb_fault_status_combo), (QStringList{"Automatic", "By cell reading"}));
    QCOMPARE(ui->mb_fault_status_combo->toolTip(), QString("Reset mode of fault status in Modbus cell"));

    // The captions hold rich text, so only substrings are checked: the title and the bold weight
    // of its style.
    QVERIFY(ui->uart_caption->text().contains("UART settings"));
    QVERIFY(ui->uart_caption->text().contains("font-weight:600"));
    QVERIFY(ui->modbus_caption->text().contains("Modbus settings"));
    QCOMPARE(ui->cmp_dest->text(), QString("Compared"));
    QCOMPARE(ui->cmp_dest->styleSheet(), QString("font-size: 10pt;\nfont-weight: bold;"));
    for (const FormRow& r : allRows(ui)) {
        QCOMPARE(r.mark->text(), QString("!!!"));
        QCOMPARE(r.cmp->text(), QString("Compare 1"));
        // each row's members are named after its caption label
        const QString base = r.label->objectName().chopped(QString("label").size());
        // For "baud_rate_label", chopping five characters leaves "baud_rate_", which gives
        // "baud_rate_h" and "baud_rate_cmp".
        QCOMPARE(r.mark->objectName(), base + "h");
        QCOMPARE(r.cmp->objectName(), base + "cmp");
        // Combo editors are told apart by qobject_cast. Every other editor in allRows is a spin
        // box, which is checked by minimum width instead of font size.
        if (qobject_cast<QComboBox*>(r.editor))
            QCOMPARE(r.editor->font().pointSize(), 10);
        else
            QCOMPARE(r.editor->minimumWidth(), 120);
    }
}

void TestSerialPage::formLayout()
{
    KSerialDataFace face(false);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    Ui_KSerial* ui = face.ui;
    // Fixed form size and minimum width. The main layout holds a single item, the scroll area,
    // with no margins.
    QCOMPARE(page->size(), QSize(901, 919));
    QCOMPARE(page->minimumWidth(), 660);
    QCOMPARE(ui->mainLayout->spacing(), 5);
    QCOMPARE(ui->mainLayout->contentsMargins(), QMargins());
    QCOMPARE(ui->mainLayout->sizeConstraint(), QLayout::SetMinimumSize);
    QCOMPARE(ui->mainLayout->count(), 1);
    QCOMPARE(ui->scrollArea->frameShape(), QFrame::NoFrame);
    QVERIFY(ui->scrollArea->widgetResizable());
    QCOMPARE(ui->scrollArea->alignment(), Qt::AlignCenter);
    QCOMPARE(ui->scrollArea->widget(), ui->scrollAreaWidgetContents);
    QCOMPARE(ui->horizontalLayout->sizeConstraint(), QLayout::SetMaximumSize);
    // Of the three items only the middle one, index 1, is checked: it must be the settings grid.
    QCOMPARE(ui->horizontalLayout->count(), 3);
    QCOMPARE(ui->horizontalLayout->itemAt(1)->layout(), ui->config_lay);
    QCOMPARE(ui->config_lay->horizontalSpacing(), 0);
    QCOMPARE(ui->config_lay->verticalSpacing(), 10);
    QCOMPARE(ui->config_lay->contentsMargins().top(), 15);

    // Returns a widget's row, column, row span and column span in config_lay as one list, so a
    // whole position compares in one step.
    auto cell = [&](QWidget* w) {
        int row, col, rs, cs;
        ui->config_lay->getItemPosition(ui->config_lay->indexOf(w), &row, &col, &rs, &cs);
        return QList<int>{row, col, rs, cs};
    };
    // Captions span columns 0 to 2. The compare heading sits in row 0 above compare column 6.
    QCOMPARE(cell(ui->uart_caption), (QList<int>{0, 0, 1, 3}));
    QCOMPARE(cell(ui->cmp_dest), (QList<int>{0, 6, 1, 1}));
    QCOMPARE(cell(ui->modbus_caption), (QList<int>{9, 0, 1, 3}));
    // Grid row of each allRows entry: UART rows take rows 1 to 7, grid row 9 holds the Modbus
    // caption and Modbus rows take rows 10 to 15. No checked widget uses row 8.
    const QList<int> gridRows{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15};
    const QList<FormRow> rows = allRows(ui);
    for (int i = 0; i < rows.size(); ++i) {
        // Label, editor, mark and compare widget sit in columns 0, 2, 4 and 6 of the same grid
        // row.
        QCOMPARE(cell(rows[i].label), (QList<int>{gridRows[i], 0, 1, 1}));
        QCOMPARE(cell(rows[i].editor), (QList<int>{gridRows[i], 2, 1, 1}));
        QCOMPARE(cell(rows[i].mark), (QList<int>{gridRows[i], 4, 1, 1}));
        QCOMPARE(cell(rows[i].cmp), (QList<int>{gridRows[i], 6, 1, 1}));
    }

    // tab order: the scroll area, then the editors from top to bottom
    QList<QWidget*> editors;
    for (const FormRow& r : rows)
        editors << r.editor;
    QList<QWidget*> chain;
    // Starts at the scroll area and follows nextInFocusChain, keeping each editor only the first
    // time it is met, so labels and other widgets between editors are skipped.
    QWidget* w = ui->scrollArea;
    // The guard stops after 500 steps if the chain loops without reaching every editor. The chain
    // then comes out short and the comparison below fails.
    for (int guard = 0; guard < 500 && chain.size() < editors.size(); ++guard) {
        w = w->nextInFocusChain();
        if (editors.contains(w) && !chain.contains(w))
            chain << w;
    }
    // Equal lists mean the editors take focus in allRows order.
    QCOMPARE(chain, editors);
}

void TestSerialPage::trimmedAfterCreate_data()
{
    QTest::addColumn<bool>("dropTop");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    // Without dropping there are 11 rates ending at 921600. dropTopBaudRate removes only the last
    // rate, leaving 10 that end at 460800.
    QTest::newRow("all rates") << false << 11 << "921600";
    QTest::newRow("top rate dropped") << true << 10 << "460800";
}

void TestSerialPage::trimmedAfterCreate()
{
    QFETCH(bool, dropTop);
    QFETCH(int, count);
    QFETCH(QString, last);
    KSerialDataFace face(dropTop);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    Ui_KSerial* ui = face.ui;
    QCOMPARE(ui->baud_rate_combo->count(), count);
    QCOMPARE(ui->baud_rate_combo->itemText(count - 1), last);
    // Trimming removes rates only from the end: index 3 still holds 9600 and the current rate
    // stays 1200.
    QCOMPARE(ui->baud_rate_combo->itemText(3), QString("9600"));
    QCOMPARE(ui->baud_rate_combo->currentText(), QString("1200"));
    QVERIFY(!ui->baud_rate_combo->itemData(0).isValid());
    // The compare heading stays hidden until prepareCmpData shows it.
    QVERIFY(ui->cmp_dest->isHidden());

    const QList<FormRow> rows = allRows(ui);
    // After createSerialFace these four rows are hidden as whole rows, and every other row in
    // allRows must be fully shown.
    const QList<QWidget*> hiddenEditors{ui->line_term_combo, ui->uart_bit_count_combo, ui->uart_proto_combo,
                                        ui->uart_role_combo};
    for (const FormRow& r : rows) {
        if (hiddenEditors.contains(r.editor))
            QVERIFY2(rowHidden(r), qPrintable(r.label->objectName()));
        else
            QVERIFY2(rowShown(r), qPrintable(r.label->objectName()));
    }
    QVERIFY(!ui->uart_caption->isHidden());
    QVERIFY(!ui->modbus_caption->isHidden());
}

void TestSerialPage::speedMinimumAndExtendedRows()
{
    KSerialDataFace face(false);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    Ui_KSerial* ui = face.ui;
    // A non-zero index shows that after setSpeedMinimum the current index is 0, whatever was
    // chosen before.
    ui->baud_rate_combo->setCurrentIndex(7);
    face.setSpeedMinimum();
    QCOMPARE(itemsOf(ui->baud_rate_combo), (QStringList{"9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(ui->baud_rate_combo->currentIndex(), 0);

    // hideExtendedModbusWidgets hides allRows entries 9 to 12 (CRC reaction, link check, break
    // timeout and fault status). Baud rate, parity, stop bits, address and interval stay shown.
    face.hideExtendedModbusWidgets();
    const QList<FormRow> rows = allRows(ui);
    for (int i : {9, 10, 11, 12})
        QVERIFY(rowHidden(rows[i]));
    for (int i : {0, 2, 3, 7, 8})
        QVERIFY(rowShown(rows[i]));
}

void TestSerialPage::compareCaption()
{
    KSerialDataFace face(false);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    // prepareCmpData puts the compared source's name in cmp_dest and shows it. leaveCompare hides
    // it again.
    face.prepareCmpData("settings.cfg");
    QVERIFY(!face.ui->cmp_dest->isHidden());
    QCOMPARE(face.ui->cmp_dest->text(), QString("settings.cfg"));
    face.leaveCompare();
    QVERIFY(face.ui->cmp_dest->isHidden());
}

void TestSerialPage::treeRows()
{
    KSerialDataFace face(false);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    Ui_KSerial* ui = face.ui;

    // A root item has row -1 and two variants, which matches the two variants lists checked below.
    KWidgetTreeItem none(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    // With every row index negative, no child is added.
    face.appendSerialWidgetsToCfgTree(&none, -1, -1, -1, -1, -1, -1, -1);
    QVERIFY(none.children.isEmpty());

    KWidgetTreeItem root(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    // Negative indices skip their rows: -1 and -5 drop the line terminator and the break timeout.
    // The five remaining children come in the order address, baud, parity, stop bits, interval,
    // each with the index passed for it as param.
    face.appendSerialWidgetsToCfgTree(&root, 0, 1, 2, 3, 4, -1, -5);
    QCOMPARE(root.children.size(), 5);
    const QList<QWidget*> editors{ui->mb_address_spin, ui->baud_rate_combo, ui->parity_combo, ui->stop_bits_combo,
                                  ui->mb_interval_spin};
    const QList<QLabel*> marks{ui->mb_address_h, ui->baud_rate_h, ui->parity_h, ui->stop_bits_h, ui->mb_interval_h};
    const QList<QLabel*> cmps{ui->mb_address_cmp, ui->baud_rate_cmp, ui->parity_cmp, ui->stop_bits_cmp,
                              ui->mb_interval_cmp};
    for (int i = 0; i < 5; ++i) {
        KWidgetTreeItem* item = root.children[i];
        QCOMPARE(item->param, i);
        QCOMPARE(item->editor, editors[i]);
        QCOMPARE(item->mark, marks[i]);
        QCOMPARE(item->cmp, static_cast<QWidget*>(cmps[i]));
        // Leaf items get no variants of their own, and compare is enabled on them.
        QCOMPARE(item->variants.size(), 0);
        QVERIFY(!item->keep_children);
        QVERIFY(item->cmp_enabled);
    }
    QCOMPARE(root.children[0]->label, ui->mb_address_label);
    // shown in both views of the page
    QCOMPARE(root.variants[0], (QList<bool>{true, true, true, true, true}));
    QCOMPARE(root.variants[1], (QList<bool>{true, true, true, true, true}));

    KWidgetTreeItem all(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    // With all seven indices given, the line terminator and break timeout rows follow as children
    // 5 and 6.
    face.appendSerialWidgetsToCfgTree(&all, 0, 1, 2, 3, 4, 5, 6);
    QCOMPARE(all.children.size(), 7);
    QCOMPARE(all.children[4]->editor, static_cast<QWidget*>(ui->mb_interval_spin));
    QCOMPARE(all.children[5]->editor, static_cast<QWidget*>(ui->line_term_combo));
    QCOMPARE(all.children[6]->editor, static_cast<QWidget*>(ui->mb_break_spin));
    QCOMPARE(all.children[6]->param, 6);
}

void TestSerialPage::imageRoundTripOverTheTree()
{
    KSerialDataFace source(false), target(false);
    std::unique_ptr<QWidget> sourcePage(source.createSerialFace()), targetPage(target.createSerialFace());
    KWidgetTreeItem sourceRoot(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    KWidgetTreeItem targetRoot(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    source.appendSerialWidgetsToCfgTree(&sourceRoot, 0, 1, 2, 3, 4, 5, 6);
    target.appendSerialWidgetsToCfgTree(&targetRoot, 0, 1, 2, 3, 4, 5, 6);
    Ui_KSerial* s = source.ui;
    // These values differ from the editors' defaults, so the load visibly changes the target.
    s->mb_address_spin->setValue(97);
    s->baud_rate_combo->setCurrentIndex(10);
    s->parity_combo->setCurrentIndex(2);
    s->stop_bits_combo->setCurrentIndex(1);
    s->mb_interval_spin->setValue(33);
    s->line_term_combo->setCurrentIndex(1);
    s->mb_break_spin->setValue(31900);

    // Eight bytes cover addresses 1 to 7 used by params. The 0xFF fill makes untouched bytes
    // visible, here byte 0, which no row uses.
    QByteArray image(8, '\xFF');
    {
        wte_t write(&image, nullptr);
        // Traced bytes: byte 1 is address 97 = 0x61 and byte 2 is baud index 10 = 0x0a. Byte 3 is
        // parity 2 in mask 0x03 plus stop bits 1 in mask 0x04 = 0x06. Byte 4 is interval 33 = 0x21
        // and byte 5 is terminator 1. Bytes 6 and 7 are the timeout 31900 = 0x7c9c, low byte
        // first.
        sourceRoot.traverse_children(write);
    }
    // parity and stop bits share byte 3
    QCOMPARE(image.toHex(), QByteArray("ff610a0621019c7c"));

    {
        // The braces end each transfer before its result is checked. No hooks object is given, so
        // values pass unchanged.
        etw_t load(&image, nullptr);
        targetRoot.traverse_children(load);
    }
    Ui_KSerial* t = target.ui;
    QCOMPARE(t->mb_address_spin->value(), 97);
    // The target also keeps all 11 rates, so index 10 reads back as 921600.
    QCOMPARE(t->baud_rate_combo->currentText(), QString("921600"));
    QCOMPARE(t->parity_combo->currentIndex(), 2);
    QCOMPARE(t->stop_bits_combo->currentIndex(), 1);
    QCOMPARE(t->mb_interval_spin->value(), 33);
    QCOMPARE(t->line_term_combo->currentIndex(), 1);
    QCOMPARE(t->mb_break_spin->value(), 31900);
}

void TestSerialPage::independentFaces()
{
    // Each face builds its own ui, so a change on one page must not reach the other.
    KSerialDataFace plc("PLC", false), zkv("ZKV", true);
    std::unique_ptr<QWidget> a(plc.createSerialFace()), b(zkv.createSerialFace());
    QVERIFY(plc.ui->baud_rate_combo != zkv.ui->baud_rate_combo);
    plc.setSpeedMinimum();
    plc.ui->parity_combo->setCurrentIndex(1);
    plc.hideExtendedModbusWidgets();
    // zkv dropped its top rate at creation and keeps its 10 rates, untouched by plc's
    // setSpeedMinimum.
    QCOMPARE(zkv.ui->baud_rate_combo->count(), 10);
    QCOMPARE(zkv.ui->parity_combo->currentIndex(), 0);
    QVERIFY(!zkv.ui->mb_break_spin->isHidden());
    QVERIFY(plc.ui->mb_break_spin->isHidden());
}

// The plug-ins with a serial page load this translation.
void TestSerialPage::russianTexts()
{
    QTranslator translator;
    // The .qm file is looked up beside the test binary. When it cannot be loaded, the test is
    // skipped rather than failed.
    const QString qm = QCoreApplication::applicationDirPath() + "/translations/ru/vrt-x7x_ru.qm";
    if (!translator.load(qm))
        QSKIP("translation not built");
    // Installed before the face is built, because the title is set at construction and the form's
    // texts are set in createSerialFace.
    QCoreApplication::installTranslator(&translator);
    KSerialDataFace face(false);
    std::unique_ptr<QWidget> page(face.createSerialFace());
    // The interval's unit agrees with its number.
    QCOMPARE(face.ui->mb_interval_spin->suffix(), QString::fromUtf8(" байта"));
    const struct
    {
        int count;
        const char* unit;
    } units[] = {{5, " байт"}, {21, " байт"}, {22, " байта"}, {11, " байт"}, {4, " байта"}};
    for (const auto& u : units) {
        face.ui->mb_interval_spin->setValue(u.count);
        QCOMPARE(face.ui->mb_interval_spin->suffix(), QString::fromUtf8(u.unit));
    }
    // Removing the translator changes no text already set, so the checks below still see the
    // Russian strings.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(face.title, QString::fromUtf8("Связь"));
    QCOMPARE(face.ui->baud_rate_label->text(), QString::fromUtf8("Скорость обмена"));
    // In English both combos hold Off and On, so their translations must match as well.
    QCOMPARE(itemsOf(face.ui->mb_crc_errors_reaction_combo), itemsOf(face.ui->mb_link_check_combo));
    QVERIFY(face.ui->uart_caption->text().contains(QString::fromUtf8("Настройки UART")));
    // texts that are not translated
    QCOMPARE(face.ui->cmp_dest->text(), QString("Compared"));
    QCOMPARE(face.ui->stop_bits_combo->itemText(1), QString("2"));
}

QTEST_MAIN(TestSerialPage)
#include "test_serialpage.moc"
