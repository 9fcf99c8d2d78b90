#include "tzkv460.h"

#include "kboundunit.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kfilelimits.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"
#include "kzkv460tables.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

void initZkv460Pictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zkv_460);
        return true;
    }();
    (void)done;
}

using namespace zkv460;

namespace {

// The address list's section line and key in configuration files.
const QString sectName = QStringLiteral("[ZKV_Addr]");
const QString keyName = QStringLiteral("ZKV_Addr");
const QString parName = keyName + QStringLiteral(" =");
// The section line with a blank inside each bracket, read as every section is.
const QString spacedSectName = QStringLiteral("[ ZKV_Addr ]");

// A compared file's name of ordinary length, in characters of the heading.
constexpr int headingChars = 32;

// What the device and the file take for a slave: 1 to 247, plain digits.
bool isSlaveAddress(const QString& text)
{
    if (text.isEmpty() || text.size() > 3 || text.at(0) == QLatin1Char('0'))
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int n = text.toInt();
    return n >= 1 && n <= 247;
}

// The device keeps the three 16-bit rows high byte first.
void swapWord(float& value)
{
    const int n = int(value);
    value = float(((n & 0xFF) << 8) | ((n >> 8) & 0xFF));
}

void showRow(QWidget* label, QWidget* editor, QWidget* mark, QWidget* cmp, bool on)
{
    for (QWidget* w : {label, editor, mark, cmp})
        w->setVisible(on);
}

} // namespace

QString TZKV460::sectionLine()
{
    return sectName;
}

QString TZKV460::keyText()
{
    return parName;
}

TZKV460::TZKV460(QString name)
    : TZKVDevice(std::move(name), tr("Communication with ZKV"))
    , plcFace(new KSerialDataFace(tr("Communication with PLC"), false))
    , form(new Ui_zkv_460)
{
    initZkv460Pictures();
    QStackedLayout* pages = initMultitabFace();
    addTab(tr("Master settings"));
    auto* master = new QWidget;
    form->setupUi(master);
    pages->addWidget(master);
    addTab(KSerialDataFace::title);
    pages->addWidget(createSerialFace());
    addTab(plcFace->title);
    pages->addWidget(plcFace->createSerialFace());
    // initMultitabFace has tied the tab bar to the pages.

    // The link to the ZKV blocks: the block is the master there, so no
    // address of its own.
    ui->mb_interval_spin->setMinimum(10);
    ui->mb_break_spin->setRange(100, 10000);
    ui->mb_break_spin->setSingleStep(10);
    hideExtendedModbusWidgets();
    setSpeedMinimum();
    showRow(ui->line_term_label, ui->line_term_combo, ui->line_term_h, ui->line_term_cmp, true);
    showRow(ui->mb_break_label, ui->mb_break_spin, ui->mb_break_h, ui->mb_break_cmp, true);
    showRow(ui->mb_address_label, ui->mb_address_spin, ui->mb_address_h, ui->mb_address_cmp, false);

    // The link to the PLC.
    Ui_KSerial* plc = plcFace->ui;
    plc->mb_break_spin->setRange(410, 10000);
    plc->mb_break_spin->setSingleStep(1);
    plcFace->hideExtendedModbusWidgets();
    plcFace->setSpeedMinimum();
    showRow(plc->line_term_label, plc->line_term_combo, plc->line_term_h, plc->line_term_cmp, true);
    showRow(plc->mb_break_label, plc->mb_break_spin, plc->mb_break_h, plc->mb_break_cmp, true);

    // The tree's order is the file's section order, and puts each link's
    // baud rate before its interval, which the pause code conversion needs.
    root->addChild("1", new KWidgetTreeItem(PollingTime, 0, form->polling_time_label, form->polling_time_spin,
                                            form->polling_time_h, form->polling_time_cmp, false, true));
    root->addChild("1", new KWidgetTreeItem(SlavesQuantity, 0, form->slave_qnty_label, form->slave_qnty_spin,
                                            form->slave_qnty_h, form->slave_qnty_cmp, false, true));
    appendSerialWidgetsToCfgTree(root, -1, MasterBaudRateIndex, MasterParityIndex, MasterStopBitIndex,
                                 MasterInterframeInterval, MasterLineTerminator, MasterBreakTimeout);
    plcFace->appendSerialWidgetsToCfgTree(root, SlaveModbusAddress, SlaveBaudRateIndex, SlaveParityIndex,
                                          SlaveStopBitIndex, SlaveInterframeInterval, SlaveLineTerminator,
                                          SlaveBreakTimeout);

    // The cells filled while the model is built are no change.
    addrValidator.blockSignals(true);
    doResetDefaults();

    // Only now: the defaults are no change.
    connect(form->slave_qnty_spin, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::commonParamChanged);
    connect(form->slave_qnty_spin, qOverload<int>(&QSpinBox::valueChanged), this, &TZKV460::slavesQntyChanged);
    connect(form->polling_time_spin, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::commonParamChanged);
    connect(&addrValidator, &TAddrValidator::accepted, this, &TZKV460::slavesAddrChanged);
    for (Ui_KSerial* face : {ui, plc}) {
        for (QComboBox* c : {face->baud_rate_combo, face->parity_combo, face->stop_bits_combo, face->line_term_combo,
                             face->mb_crc_errors_reaction_combo, face->mb_link_check_combo,
                             face->mb_fault_status_combo})
            connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &TZKVDevice::serialParamChanged);
        for (QSpinBox* s : {face->mb_address_spin, face->mb_interval_spin, face->mb_break_spin})
            connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::serialParamChanged);
    }

    form->slave_addrs_h->setPixmap(QPixmap(QStringLiteral(":/shared/exclam")));
    form->slave_addrs_h->hide();
    form->cmp_dest->hide();
    set_widget_tree_compare(false);
    addrValidator.blockSignals(false);
}

TZKV460::~TZKV460()
{
    delete plcFace;
    delete form;
}

QString TZKV460::description() const
{
    QString text = tr("The device is a block for communication with a PLC and ZKV-3XX blocks.");
    if (id == idZkv460Rs485)
        text += tr(" The RS-485 bus is galvanically isolated.");
    else if (id == idZkv460Both)
        text += tr(" The RS-485 bus and T-BUS are galvanically isolated.");
    else if (id == idZkv460TBus)
        text += tr(" T-BUS is galvanically isolated.");
    return text;
}

QString TZKV460::picture() const
{
    return QStringLiteral(":/zkv_460/zkv_460");
}

bool TZKV460::correctExtractingValue(const QWidget*, int row, float& value) const
{
    // Files hold the values as shown.
    if (fileMode)
        return true;
    switch (row) {
    case SlaveInterframeInterval:
    case MasterInterframeInterval: {
        const Ui_KSerial* face = row == SlaveInterframeInterval ? plcFace->ui : ui;
        // A baud rate that is no rate (no item after an erased image) gives
        // no pause code: the row is left erased rather than written as the
        // interval's bits.
        return getPauseCodeForExtracting(value, face->baud_rate_combo->currentText());
    }
    case SlaveBreakTimeout:
    case MasterBreakTimeout:
    case PollingTime:
        swapWord(value);
        return true;
    default:
        return true;
    }
}

bool TZKV460::correctImplantingValue(const QWidget*, int row, float& value, bool forCompare) const
{
    if (fileMode)
        return true;
    switch (row) {
    case SlaveInterframeInterval:
    case MasterInterframeInterval: {
        const Ui_KSerial* face = row == SlaveInterframeInterval ? plcFace->ui : ui;
        // A compared image is decoded at its own baud rate, which its row
        // has just put into the compare label.
        // A code the page cannot hold exactly is marked, never rounded.
        pauseIntervalForPage(value, forCompare ? face->baud_rate_cmp->text() : face->baud_rate_combo->currentText());
        return true;
    }
    case SlaveBreakTimeout:
    case MasterBreakTimeout:
    case PollingTime:
        swapWord(value);
        return true;
    default:
        return true;
    }
}

void TZKV460::doResetDefaults()
{
    auto value = [](int row) { return int(params[row].def / params[row].factor - params[row].offset); };
    Ui_KSerial* plc = plcFace->ui;
    plc->mb_address_spin->setValue(value(SlaveModbusAddress));
    plc->baud_rate_combo->setCurrentIndex(value(SlaveBaudRateIndex));
    plc->parity_combo->setCurrentIndex(value(SlaveParityIndex));
    plc->stop_bits_combo->setCurrentIndex(value(SlaveStopBitIndex));
    plc->mb_interval_spin->setValue(value(SlaveInterframeInterval));
    plc->line_term_combo->setCurrentIndex(value(SlaveLineTerminator));
    plc->mb_break_spin->setValue(value(SlaveBreakTimeout));
    ui->baud_rate_combo->setCurrentIndex(value(MasterBaudRateIndex));
    ui->parity_combo->setCurrentIndex(value(MasterParityIndex));
    ui->stop_bits_combo->setCurrentIndex(value(MasterStopBitIndex));
    ui->mb_interval_spin->setValue(value(MasterInterframeInterval));
    ui->line_term_combo->setCurrentIndex(value(MasterLineTerminator));
    ui->mb_break_spin->setValue(value(MasterBreakTimeout));
    form->polling_time_spin->setValue(value(PollingTime));
    form->slave_addrs_table->setCellCount(form->slave_addrs_table->rowCount(), 0);
    form->slave_qnty_spin->setValue(value(SlavesQuantity));
    slavesQntyChangedHandler(form->slave_qnty_spin->value(), nullptr);
}

// ---- the slave address list

void TZKV460::slavesQntyChanged(int count)
{
    slavesQntyChangedHandler(count, nullptr);
}

void TZKV460::slavesAddrChanged()
{
    const QStringList now = addrTexts();
    if (now == knownAddrs)
        return;
    knownAddrs = now;
    commonParamChanged(-1);
}

QLineEdit* TZKV460::newCell(const QString& text)
{
    auto* cell = new QLineEdit;
    // The list's own check names its cells (refusedBesideRows).
    kunheld::setNamedBySeries(cell);
    cell->setAlignment(Qt::AlignHCenter);
    cell->setValidator(&addrValidator);
    cell->setText(text);
    // A comparison on screen follows the cells: its marks always name a
    // difference that is there; so do the cells' own marks.
    connect(cell, &QLineEdit::textChanged, this, [this] {
        judgeAddrList();
        if (addrCmpShown)
            showAddrCompare();
    });
    // Whatever the user does to a cell's text is a change, an emptied or
    // half-typed cell too: the validator accepts only whole addresses.
    connect(cell, &QLineEdit::textEdited, this, &TZKV460::slavesAddrChanged);
    return cell;
}

void TZKV460::fitAddrTable() const
{
    form->slave_addrs_table->refit();
}

int TZKV460::pageColumns() const
{
    // The page's cells stand in the first columns, one in each; a
    // comparison adds columns without one.
    const QTableWidget* table = form->slave_addrs_table;
    int count = 0;
    while (count < table->columnCount() && qobject_cast<const QLineEdit*>(table->cellWidget(0, count)))
        ++count;
    return count;
}

QStringList TZKV460::addrTexts() const
{
    QStringList texts;
    const QTableWidget* table = form->slave_addrs_table;
    for (int c = 0; c < pageColumns(); ++c)
        texts << qobject_cast<const QLineEdit*>(table->cellWidget(0, c))->text();
    return texts;
}

void TZKV460::slavesQntyChangedHandler(int count, const QStringList* list)
{
    TAddrTable* table = form->slave_addrs_table;
    count = qBound(0, count, maxSlaves);
    if (list)
        count = qMin(count, list->size());
    // One report for the whole table, not one per cell.
    const bool wasBlocked = addrValidator.blockSignals(true);
    // Cells the page holds keep their texts; a comparison's wider table
    // holds no cell beyond them.
    const int first = list ? 0 : qMin(pageColumns(), count);
    table->setCellCount(table->rowCount(), count);
    for (int c = first; c < count; ++c)
        table->setCell(0, c, newCell(list ? list->at(c) : QString::number(c + 1)));
    addrValidator.blockSignals(wasBlocked);
    judgeAddrList();
    if (addrCmpShown)
        showAddrCompare();
    fitAddrTable();
    if (wasBlocked)
        knownAddrs = addrTexts();
    else
        slavesAddrChanged();
}

bool TZKV460::convertTextToAddrList(const QByteArray& text, QStringList& list) const
{
    const std::unique_ptr<KConfigTreeItem> tree(config_to_tree(text));
    return addrListOf(tree.get(), list);
}

bool TZKV460::addrListOf(const KConfigTreeItem* tree, QStringList& list)
{
    list.clear();
    const KConfigTreeItem* section = tree ? tree->find_name(sectName) : nullptr;
    if (!section && tree)
        section = tree->find_name(spacedSectName);
    if (!section)
        return false;
    // The addresses stand apart by blanks, as the writer's " %3d" puts them.
    if (const KConfigTreeItem* key = section->find_name(keyName))
        list = key->value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return true;
}

QStringList TZKV460::forQuantity(QStringList list, int quantity)
{
    if (quantity >= 1 && quantity <= maxSlaves)
        while (list.size() < quantity)
            list << QString();
    return list;
}

int TZKV460::quantityOf(const KConfigTreeItem* tree)
{
    const KParamDescr& row = params[SlavesQuantity];
    const KConfigTreeItem* key = tree ? ktransfers::findKey(tree, row) : nullptr;
    if (!key)
        return int(row.defaultValue());
    bool ok = false;
    const float number = key->value.toFloat(&ok);
    const float value = ok ? row.fromRaw(number) : 0;
    return ok && value >= 1 && value <= maxSlaves && std::floor(value) == value ? int(value) : 0;
}

QStringList TZKV460::addrListOfFile(const QByteArray& text, int* listSize) const
{
    const std::unique_ptr<KConfigTreeItem> tree(config_to_tree(text));
    QStringList list;
    const bool hasList = addrListOf(tree.get(), list);
    *listSize = list.size();
    const int quantity = quantityOf(tree.get());
    if (hasList)
        return forQuantity(list, quantity);
    // A file without the list gives the list's default, as a missing key
    // gives its row's: the slaves numbered up to the file's quantity, or up
    // to the quantity's default, which its box holds beneath its mark, when
    // the page cannot hold the file's. Never the page's before.
    const int count = quantity > 0 ? quantity : int(params[SlavesQuantity].defaultValue());
    for (int i = 1; i <= count; ++i)
        list << QString::number(i);
    return list;
}

QList<int> TZKV460::badAddrCells() const
{
    const QStringList texts = addrTexts();
    QList<int> bad;
    for (int c = 0; c < texts.size(); ++c) {
        const QString& text = texts.at(c);
        if (!isSlaveAddress(text) || texts.count(text) > 1)
            bad << c;
    }
    return bad;
}

void TZKV460::judgeAddrList()
{
    const QList<int> bad = badAddrCells();
    const QTableWidget* table = form->slave_addrs_table;
    for (int c = 0; c < pageColumns(); ++c) {
        auto* cell = qobject_cast<QLineEdit*>(table->cellWidget(0, c));
        if (bad.contains(c))
            kunheld::mark(cell);
        else
            kunheld::clear(cell);
    }
}

QString TZKV460::cellNumbers(const QList<int>& numbers)
{
    // Runs of three or more as "No. 7–12".
    QStringList parts;
    for (int i = 0; i < numbers.size();) {
        int j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        if (j - i >= 2) {
            parts << tr("No. %1–%2").arg(numbers.at(i)).arg(numbers.at(j));
        } else {
            for (int k = i; k <= j; ++k)
                parts << tr("No. %1").arg(numbers.at(k));
        }
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString TZKV460::addrListPlace() const
{
    // As the refusal names every row: the tab, then the list's caption.
    QString place = form->slave_addrs_label->text();
    QString tab;
    if (tabPageOf(form->slave_addrs_table, &tab) && !tab.isEmpty() && tabs && tabs->count() > 1)
        place = tr("%1 › %2").arg(tab, place);
    return place;
}

QStringList TZKV460::addrListFaults(int* first) const
{
    const QStringList texts = addrTexts();
    const QList<int> bad = badAddrCells();
    // Each cell by its number in the list (from 1) and, where it holds one,
    // its text: cells without an address, cells holding no address from 1
    // to 247, and each address more than one cell holds.
    QList<int> empty;
    QStringList noAddress;
    int noAddressFirst = -1;
    QStringList repeated; // each repeated address once, in the order first met
    // The user is brought to the first cell that holds no address, else to
    // the first that repeats an earlier one.
    int shown = -1, repeating = -1;
    for (int c : bad) {
        const QString& text = texts.at(c);
        if (text.isEmpty()) {
            empty << c + 1;
        } else if (!isSlaveAddress(text)) {
            if (noAddressFirst < 0)
                noAddressFirst = c;
            noAddress << tr("No. %1: %2").arg(c + 1).arg(text);
        } else if (!repeated.contains(text)) {
            repeated << text;
        }
        if (shown < 0 && !isSlaveAddress(text))
            shown = c;
        if (repeating < 0 && isSlaveAddress(text) && texts.indexOf(text) < c)
            repeating = c;
    }
    if (shown < 0)
        shown = repeating;
    if (first)
        *first = shown;
    // One line each, in the order of the list's cells, named where the user
    // finds them.
    QList<QPair<int, QString>> lines;
    if (!noAddress.isEmpty())
        lines << qMakePair(noAddressFirst,
                           tr("%1 — an address is 1 to 247").arg(noAddress.join(QStringLiteral(", "))));
    for (const QString& address : repeated) {
        QList<int> holders;
        for (int c = 0; c < texts.size(); ++c)
            if (texts.at(c) == address)
                holders << c + 1;
        QStringList named;
        for (int n : holders)
            named << tr("No. %1").arg(n);
        const QString last = named.takeLast();
        lines << qMakePair(holders.first() - 1, tr("%1 and %2 hold the same address %3")
                                                    .arg(named.join(QStringLiteral(", ")), last, address));
    }
    if (!empty.isEmpty())
        lines << qMakePair(empty.first() - 1, tr("%1: no address").arg(cellNumbers(empty)));
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a.first < b.first; });
    const QString place = addrListPlace();
    QStringList reasons;
    for (const auto& line : lines)
        reasons << tr("%1 › %2").arg(place, line.second);
    return reasons;
}

QStringList TZKV460::refusedBesideRows() const
{
    return addrListFaults(nullptr);
}

const QWidget* TZKV460::refusedBesideAt() const
{
    return form->slave_addrs_table;
}

bool TZKV460::fillAddrListForWriting(QStringList& list, MarkedRowsTarget target) const
{
    list.clear();
    int shown = -1;
    const QStringList reasons = addrListFaults(&shown);
    if (reasons.isEmpty()) {
        list = addrTexts();
        return true;
    }
    const QString tail = target == SaveToFile ? tr(" Saving that data is not possible")
                                              : tr(" Writing that data is not possible");
    // The user sees the cell, ready to be mended.
    showAddrCell(shown);
    showErrorMsg(reasons.join(QLatin1Char('\n')) + QLatin1Char('\n') + tail.trimmed(), tr("Data is incorrect"));
    showAddrCell(shown);
    return false;
}

void TZKV460::showAddrCell(int column) const
{
    auto* cell = qobject_cast<QLineEdit*>(form->slave_addrs_table->cellWidget(0, column));
    if (!cell)
        return;
    if (tabs)
        tabs->setCurrentIndex(0);
    // The tab's page lays itself out now, so the cell stands where it will be seen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : {form->scrollArea->parentWidget(), form->scrollAreaWidgetContents})
        if (w && w->layout())
            w->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form->scrollArea->ensureWidgetVisible(cell);
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
}

void TZKV460::useAddrListForCmp(const QStringList& given)
{
    // The list never reaches past the bytes the device keeps for it.
    cmpAddrs = given.mid(0, maxSlaves);
    addrCmpShown = true;
    showAddrCompare();
}

void TZKV460::showAddrCompare()
{
    const QStringList& other = cmpAddrs;
    TAddrTable* table = form->slave_addrs_table;
    // Compared with the page's own cells, whatever an earlier showing
    // widened the table to.
    const int count = pageColumns();
    const int n = other.size();
    const int wide = qMax(count, n);
    QVector<bool> differs(wide, true);
    bool equal = n == count;
    for (int i = 0; i < qMin(count, n); ++i) {
        const auto* cell = qobject_cast<const QLineEdit*>(table->cellWidget(0, i));
        if (cell->text() == other.at(i))
            differs[i] = false;
        else
            equal = false;
    }
    form->slave_addrs_h->setVisible(!equal);
    table->setCellCount(2, wide);
    for (int i = 0; i < wide; ++i) {
        if (i >= n) {
            table->setCell(1, i, nullptr);
            continue;
        }
        auto* label = qobject_cast<QLabel*>(table->cellWidget(1, i));
        if (!label) {
            label = new QLabel;
            label->setAlignment(Qt::AlignCenter);
            table->setCell(1, i, label);
        }
        // A slave the source gives no address reads as a dash. The text
        // comes from a file or a device: never markup of its own.
        const QString shown = other.at(i).isEmpty() ? QStringLiteral("\u2013") : other.at(i);
        if (differs.at(i)) {
            label->setTextFormat(Qt::RichText);
            label->setText(QStringLiteral("<html><body><p><span style=\" font-weight:600; color:red\">%1</span>"
                                          "</p></body></html>")
                               .arg(shown.toHtmlEscaped()));
        } else {
            label->setTextFormat(Qt::PlainText);
            label->setText(shown);
        }
    }
    fitAddrTable();
}

bool TZKV460::readAddrList(KProto* link, QStringList& list, int count, int* ended) const
{
    list.clear();
    if (ended)
        *ended = -1;
    // Never more than the list's own bytes.
    count = qBound(0, count, maxSlaves);
    if (count == 0)
        return true;
    QByteArray bytes(count, char(0xFF));
    // A read that fails partway or comes back short is no list: it would
    // show the slaves it missed as erased.
    const bool read = link && link->read_cfg_data(listAddress, &bytes);
    // Memory that ends (a file) fails the read and gives back what it
    // holds, fewer bytes.
    if (ended)
        *ended = !read && bytes.size() < count ? bytes.size() : -1;
    if (!read || bytes.size() != count)
        return false;
    // Every byte as the device holds it: an erased one is a slave without
    // an address (an empty cell, marked), and the slaves after it keep
    // theirs.
    for (int i = 0; i < count; ++i) {
        const uchar b = uchar(bytes.at(i));
        list << (b == 0xFF ? QString() : QString::number(b));
    }
    return true;
}

// ---- operations

int TZKV460::quantityInImage(const QByteArray& image)
{
    const unsigned at = params[SlavesQuantity].address;
    return at < unsigned(image.size()) ? uchar(image.at(int(at))) : 0;
}

QList<QPair<unsigned, int>> TZKV460::settingsBesideSpan(const QByteArray& image) const
{
    return {{listAddress, qBound(0, quantityInImage(image), maxSlaves)}};
}

EDevOperResult TZKV460::readImage(KProto* link, QByteArray& image)
{
    linkAddrs.clear();
    const EDevOperResult read = TZKVDevice::readImage(link, image);
    if (read != DevOperOk)
        return read;
    const int quantity = quantityInImage(image);
    QStringList list;
    int ended = -1;
    if (!readAddrList(link, list, quantity, &ended)) {
        if (ended < 0)
            return DevOperReadFailed;
        // Only a file ends: one that holds the span without the list
        // behind it (a device's memory goes on).
        const int count = qMin(quantity, maxSlaves);
        showErrorMsg((ended == 0 ? tr("The file holds no slave address list: it ends before byte %1, where the list "
                                      "of its %2 slaves starts.")
                                       .arg(listAddress)
                                       .arg(count)
                                 : tr("The file holds only %1 of its %2 slave addresses: it ends at byte %3.")
                                       .arg(ended)
                                       .arg(count)
                                       .arg(listAddress + unsigned(ended))) +
                         tr(" Reading that data is not possible"),
                     tr("Data is incorrect"));
        return DevOperCancelled;
    }
    linkAddrs = forQuantity(list, quantity);
    return DevOperOk;
}

void TZKV460::endImageLoad(const QByteArray& image)
{
    TZKVDevice::endImageLoad(image);
    const QStringList list = std::exchange(linkAddrs, QStringList());
    slavesQntyChangedHandler(list.size(), &list);
}

EDevOperResult TZKV460::write_cfg_to_device(KProto* link)
{
    if (refuseMarkedRows(WriteToDevice))
        return DevOperCancelled;
    QStringList list;
    if (!fillAddrListForWriting(list, WriteToDevice))
        return DevOperCancelled;
    const KBoundUnit unit(link);
    const EDevOperResult result = TZKVDevice::write_cfg_to_device(link);
    if (result != DevOperOk)
        return result;
    if (list.isEmpty())
        return DevOperOk;
    QByteArray bytes;
    for (const QString& text : list)
        bytes.append(char(text.toInt()));
    if (link->write_cfg_data(listAddress, bytes))
        return DevOperOk;
    // The settings went in; gone under the list, it holds part of the page.
    return unit.held() ? DevOperWriteFailed : unitStopped(DevOperWriteFailed, KBoundUnit::WritePart);
}

EDevOperResult TZKV460::read_config(QByteArray text, bool checkOnly)
{
    int held = 0;
    const QStringList list = addrListOfFile(text, &held);
    if (held > maxSlaves) {
        // Another model's file is refused as such first.
        const EDevOperResult fits = TZKVDevice::read_config(text, true);
        if (fits != DevOperOk || checkOnly)
            return fits != DevOperOk ? fits : DevOperIncompatibleConfig;
        showErrorMsg(tr("The file holds %1 slave addresses, no more than %2 are possible.")
                             .arg(held)
                             .arg(maxSlaves) +
                         tr(" Reading that data is not possible"),
                     tr("Data is incorrect"));
        return DevOperCancelled;
    }
    const EDevOperResult result = TZKVDevice::read_config(std::move(text), checkOnly);
    if (result != DevOperOk || checkOnly)
        return result;
    // What the page held before never stays behind.
    slavesQntyChangedHandler(list.size(), &list);
    return result;
}

EDevOperResult TZKV460::write_config(QByteArray* text)
{
    if (refuseMarkedRows(SaveToFile))
        return DevOperCancelled;
    QStringList list;
    if (!fillAddrListForWriting(list, SaveToFile))
        return DevOperCancelled;
    const EDevOperResult result = TZKVDevice::write_config(text);
    if (result != DevOperOk)
        return result;
    text->append(sectName.toUtf8() + "\r\n");
    QByteArray line = parName.toUtf8();
    for (const QString& address : list)
        line += ' ' + QByteArray::number(address.toInt()).rightJustified(3, ' '); // " %3d"
    text->append(line + "\r\n");
    return result;
}

void TZKV460::undoCompare()
{
    leave(true);
}

EDevOperResult TZKV460::compare_to_file(QFile& file)
{
    const EDevOperResult result = TZKVDevice::compare_to_file(file);
    if (result != DevOperOk)
        return result;
    // The list from the very file the comparison read, not another one that
    // took its name since. The window shows no comparison unless it
    // succeeds: neither does the page.
    if (!file.seek(0)) {
        undoCompare();
        return DevOperFileOpenFailed;
    }
    const QByteArray text = file.read(kfilelimits::configFileMax + 1);
    if (text.size() > kfilelimits::configFileMax) {
        undoCompare();
        return DevOperFileOpenFailed;
    }
    int held = 0;
    const QStringList list = addrListOfFile(text, &held);
    if (held > maxSlaves) {
        undoCompare();
        showErrorMsg(tr("The file holds %1 slave addresses, no more than %2 are possible.")
                             .arg(held)
                             .arg(maxSlaves) +
                         tr(" Comparing with that data is not possible"),
                     tr("Data is incorrect"));
        return DevOperCancelled;
    }
    // The list opening the file would put on the page.
    useAddrListForCmp(list);
    return DevOperOk;
}

EDevOperResult TZKV460::compare_to_device(KProto* link)
{
    const EDevOperResult result = TZKVDevice::compare_to_device(link);
    if (result != DevOperOk)
        return result;
    useAddrListForCmp(std::exchange(linkAddrs, QStringList()));
    return DevOperOk;
}

// ---- compare mode

void TZKV460::prepareUiForCmp(QString caption)
{
    ui->config_lay->setColumnMinimumWidth(3, 10);
    plcFace->ui->config_lay->setColumnMinimumWidth(3, 10);
    form->cmp_dest->setText(caption);
    form->cmp_dest->show();
    form->config_lay->setColumnMinimumWidth(3, 5);
    form->config_lay->setColumnMinimumWidth(4, 20);
    form->config_lay->setColumnMinimumWidth(5, 10);
    // The address table would take every pixel it can: the heading keeps
    // room for a file name of ordinary length, and only a longer one is
    // shortened (its whole name in the tool tip).
    form->cmp_dest->ensurePolished();
    const int ordinary = form->cmp_dest->fontMetrics().averageCharWidth() * headingChars;
    form->config_lay->setColumnMinimumWidth(6, qMin(form->cmp_dest->sizeHint().width(), ordinary));
    prepareCmpData(caption);
    plcFace->prepareCmpData(caption);
}

void TZKV460::leave(bool inCompare)
{
    if (!inCompare) {
        form->slave_qnty_spin->setFocus(Qt::OtherFocusReason);
        return;
    }
    leaveCompare();
    plcFace->leaveCompare();
    form->cmp_dest->hide();
    for (int column : {3, 4, 5, 6})
        form->config_lay->setColumnMinimumWidth(column, 0);
    form->slave_addrs_h->hide();
    set_widget_tree_compare(false);
    // The page gets back exactly the cells it had: the comparison only
    // added its row and columns beside them.
    addrCmpShown = false;
    cmpAddrs.clear();
    form->slave_addrs_table->setCellCount(1, pageColumns());
    fitAddrTable();
}
