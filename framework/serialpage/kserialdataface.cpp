/*
 * Builds the serial line and Modbus settings page from the Ui_KSerial form, hides the rows a
 * series has to ask for, and hands chosen rows to a configuration tree. The constructor only
 * allocates the form object; its widgets exist once createSerialFace has run setupUi, so every
 * other method that touches a widget needs that call first. The face owns only `ui`; the page and
 * its widgets belong to whatever parent or layout takes the returned page.
 */
#include "kserialdataface.h"

#include "kcommon.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"

#include <QCoreApplication>
#include <QObject>
#include <QSpinBox>

// `ui` is created here but holds no widgets until createSerialFace.
KSerialDataFace::KSerialDataFace(QString title_, bool dropTopBaudRate_)
    : dropTopBaudRate(dropTopBaudRate_), ui(new Ui_KSerial()), title(std::move(title_))
{
}

KSerialDataFace::KSerialDataFace(bool dropTopBaudRate_)
    : KSerialDataFace(QObject::tr("Communication"), dropTopBaudRate_)
{
}

KSerialDataFace::~KSerialDataFace()
{
    // Deletes the form object only; the widgets it points to stay with the page.
    delete ui;
}

namespace {

// A form row is four widgets: caption, editor, mark and compare label; all four go together.
void hideRow(QWidget* label, QWidget* editor, QWidget* mark, QWidget* cmp)
{
    label->hide();
    editor->hide();
    mark->hide();
    cmp->hide();
}

} // namespace

QWidget* KSerialDataFace::createSerialFace(QWidget* parent)
{
    auto* page = new QWidget(parent);
    ui->setupUi(page);
    // The compare label stays hidden until prepareCmpData shows it.
    ui->cmp_dest->hide();
    // The refusal of marked rows names a row under its section.
    kunheld::setHeading(ui->uart_caption);
    kunheld::setHeading(ui->modbus_caption);

    // stdBaudRate has 11 ascending rates; dropping the top one leaves 10 items, 1200 to 460800.
    // The combo index then equals the stdBaudRate index, so index 3 means 9600.
    const int rates = dropTopBaudRate ? 10 : 11;
    ui->baud_rate_combo->clear();
    for (int i = 0; i < rates; ++i)
        ui->baud_rate_combo->addItem(QString::number(stdBaudRate[i]));
    ui->baud_rate_combo->setCurrentIndex(0);

    // The unit agrees with the number where the language declines it
    // ("4 байта", "5 байт"); the English text stays " bytes".
    QSpinBox* interval = ui->mb_interval_spin;
    // The language's plural rules pick the form from the spin box value. The suffix is set only
    // when it differs, so a value change that keeps the same form changes nothing.
    auto agree = [interval] {
        const QString unit =
            QCoreApplication::translate("KSerial", " bytes", "unit after the interval", interval->value());
        if (interval->suffix() != unit)
            interval->setSuffix(unit);
    };
    // With the spin box as context, the connection ends when the spin box is destroyed.
    QObject::connect(interval, QOverload<int>::of(&QSpinBox::valueChanged), interval, agree);
    // Run once so the suffix matches the initial value before any change.
    agree();

    // Line terminator, bit count, protocol and role rows start hidden; a series shows the ones it
    // uses.
    hideRow(ui->line_term_label, ui->line_term_combo, ui->line_term_h, ui->line_term_cmp);
    hideRow(ui->uart_bit_count_label, ui->uart_bit_count_combo, ui->uart_bit_count_h, ui->uart_bit_count_cmp);
    hideRow(ui->uart_proto_label, ui->uart_proto_combo, ui->uart_proto_h, ui->uart_proto_cmp);
    hideRow(ui->uart_role_label, ui->uart_role_combo, ui->uart_role_h, ui->uart_role_cmp);
    return page;
}

// Hides the CRC error reaction, link check, break and fault status rows. A hidden row still joins
// the tree if appendSerialWidgetsToCfgTree gets an index >= 0 for it.
void KSerialDataFace::hideExtendedModbusWidgets() const
{
    hideRow(ui->mb_crc_errors_reaction_label, ui->mb_crc_errors_reaction_combo, ui->mb_crc_errors_reaction_h,
            ui->mb_crc_errors_reaction_cmp);
    hideRow(ui->mb_link_check_label, ui->mb_link_check_combo, ui->mb_link_check_h, ui->mb_link_check_cmp);
    hideRow(ui->mb_break_label, ui->mb_break_spin, ui->mb_break_h, ui->mb_break_cmp);
    hideRow(ui->mb_fault_status_label, ui->mb_fault_status_combo, ui->mb_fault_status_h, ui->mb_fault_status_cmp);
}

// The list no longer follows stdBaudRate: index 3 now means 57600, while after createSerialFace it
// meant 9600.
void KSerialDataFace::setSpeedMinimum()
{
    ui->baud_rate_combo->clear();
    ui->baud_rate_combo->addItems({"9600", "19200", "38400", "57600", "115200"});
    ui->baud_rate_combo->setCurrentIndex(0);
}

// Shows the text in the compare label until leaveCompare hides it.
void KSerialDataFace::prepareCmpData(const QString& text)
{
    ui->cmp_dest->setText(text);
    ui->cmp_dest->show();
}

void KSerialDataFace::leaveCompare()
{
    ui->cmp_dest->hide();
}

void KSerialDataFace::serialDataChangingHandler()
{
}

// Each int is the row's parameter index. With lineTerminator and breakTimeout at -1, only five
// children are added.
void KSerialDataFace::appendSerialWidgetsToCfgTree(KWidgetTreeItem* parent, int address, int baudRate, int parity,
                                                   int stopBits, int interval, int lineTerminator,
                                                   int breakTimeout) const
{
    struct Binding
    {
        int param;
        QLabel* label;
        QWidget* editor;
        QLabel* mark;
        QLabel* cmp;
    };
    const Binding rows[] = {
        {address, ui->mb_address_label, ui->mb_address_spin, ui->mb_address_h, ui->mb_address_cmp},
        {baudRate, ui->baud_rate_label, ui->baud_rate_combo, ui->baud_rate_h, ui->baud_rate_cmp},
        {parity, ui->parity_label, ui->parity_combo, ui->parity_h, ui->parity_cmp},
        {stopBits, ui->stop_bits_label, ui->stop_bits_combo, ui->stop_bits_h, ui->stop_bits_cmp},
        {interval, ui->mb_interval_label, ui->mb_interval_spin, ui->mb_interval_h, ui->mb_interval_cmp},
        {lineTerminator, ui->line_term_label, ui->line_term_combo, ui->line_term_h, ui->line_term_cmp},
        {breakTimeout, ui->mb_break_label, ui->mb_break_spin, ui->mb_break_h, ui->mb_break_cmp},
    };
    for (const Binding& b : rows) {
        if (b.param < 0)
            continue;
        parent->addChild("11", new KWidgetTreeItem(b.param, 0, b.label, b.editor, b.mark, b.cmp, false, true));
    }
}
