#include "kvrt820device.h"

#include "kbitwidget.h"
#include "kcombobox.h"
#include "kconfigtreeitem.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kvrt820_form.h"
#include "kvrtdevplug.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sources of the two full lists, for their one translation.
const char* const commutationTexts[commQnty] = {
    QT_TRANSLATE_NOOP("KVRT820", "Off"),       QT_TRANSLATE_NOOP("KVRT820", "Port 1"),
    QT_TRANSLATE_NOOP("KVRT820", "Port 2"),    QT_TRANSLATE_NOOP("KVRT820", "Two ports"),
    QT_TRANSLATE_NOOP("KVRT820", "UART"),
};
constexpr int modeQnty = 7;
const char* const modeTexts[modeQnty] = {
    QT_TRANSLATE_NOOP("KVRT820", "No delimiter"),
    QT_TRANSLATE_NOOP("KVRT820", "7 bit with delimiter"),
    QT_TRANSLATE_NOOP("KVRT820", "8 bit with delimiter with recovery"),
    QT_TRANSLATE_NOOP("KVRT820", "16 bit with delimiter with recovery"),
    QT_TRANSLATE_NOOP("KVRT820", "7 bit with delimiter with majority"),
    QT_TRANSLATE_NOOP("KVRT820", "8 bit with delimiter with recovery with majority"),
    QT_TRANSLATE_NOOP("KVRT820", "16 bit with delimiter with recovery with majority"),
};

QStringList sourceList(const char* const* texts, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromUtf8(texts[i]);
    return list;
}

QStringList translatedList(const char* const* texts, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QCoreApplication::translate("KVRT820", texts[i]);
    return list;
}

// Whether a stored number names entry n of a list of `count`: 0 <= value < count.
bool inList(float value, int count)
{
    return value >= 0 && value < float(count);
}

} // namespace

// Built when the library loads, before any translator is in place.
QStringList KVRT820::optical_commutations = sourceList(commutationTexts, commQnty);
QStringList KVRT820::optical_modes = sourceList(modeTexts, modeQnty);
bool KVRT820::is_translated = false;

KVRT820::KVRT820(QString name, int port1, int port2, int opticsKind)
    : KCfgDevice(EVRTDevId(60)), devName(std::move(name)), port1Galv(port1), port2Galv(port2), optics(opticsKind),
      ui(new Ui_KVRT820), port1Combo(new KComboBox), port2Combo(new KComboBox),
      safe1Bits(new KBitWidget(8, false, tr("Safe state"))), safe2Bits(new KBitWidget(8, false, tr("Safe state"))),
      safe1CmpBits(new KBitWidget(8, false, QString())), safe2CmpBits(new KBitWidget(8, false, QString())),
      safe1CmpText(new QLabel), safe2CmpText(new QLabel),
      directionNote(new QLabel(tr("The marked port directions are not what the commutations give. Choose a "
                                  "commutation above: the port directions follow it."))),
      english(KVRTDevPlug::isEnglish())
{
    caps = KDeviceCaps::configurable();
    caps.upgrade = true;
    caps.writeMfgNumber = true;
    directions << tr("Off") << tr("Outputs") << tr("Inputs");
    port1Combo->setObjectName(QStringLiteral("port1_combo"));
    port2Combo->setObjectName(QStringLiteral("port2_combo"));
    safe1Bits->setObjectName(QStringLiteral("safe1_bits"));
    safe2Bits->setObjectName(QStringLiteral("safe2_bits"));
    safe1CmpBits->setObjectName(QStringLiteral("safe1_cmp"));
    safe2CmpBits->setObjectName(QStringLiteral("safe2_cmp"));
    safe1CmpBits->setEnabled(false);
    safe2CmpBits->setEnabled(false);
    safe1CmpText->setObjectName(QStringLiteral("safe1_cmp_text"));
    safe2CmpText->setObjectName(QStringLiteral("safe2_cmp_text"));

    delete face;
    face = new QWidget(pageHost());
    addTab(tr("Device settings"));
    ui->setupUi(face);

    add_ports();

    if (!is_translated) {
        optical_commutations = translatedList(commutationTexts, commQnty);
        optical_modes = translatedList(modeTexts, modeQnty);
        is_translated = true;
    }

    port1Combo->addItems(directions);
    port2Combo->addItems(directions);
    ui->optical_tx_comm_combo->addItems(optical_commutations);
    ui->optical_rx_comm_combo->addItems(optical_commutations);
    ui->optical_tx_coding_combo->addItems(optical_modes);
    ui->optical_rx_coding_combo->addItems(optical_modes);
    QWidget::setTabOrder(ui->optical_rx_coding_combo, port1Combo);
    QWidget::setTabOrder(port1Combo, port2Combo);

    prepare_diagram();
    set_initial_state();

    build_trees();
    ui->optical_tx_caption->setVisible(hasTransmitter());
    ui->optical_rx_caption->setVisible(hasReceiver());
    // How the refusal of marked rows names them: under their sections; a
    // port's direction, which the user cannot choose, by what sets it.
    for (QLabel* caption : {ui->optical_tx_caption, ui->optical_rx_caption, ui->port_caption, ui->uart_caption,
                            ui->safe_caption})
        kunheld::setHeading(caption);
    for (QComboBox* port : {static_cast<QComboBox*>(port1Combo), static_cast<QComboBox*>(port2Combo)})
        kunheld::setReach(port, tr("the direction follows the commutation: choose a commutation"));
    // A port's safe state names its way as the lists stand: update_safe_reach.

    // The defaults go in as a load does, and the rules run on them once.
    doResetDefaults();
    ui->cmp_dest->hide();

    const auto indexSignal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // The text form of the signal, without its deprecated overload.
    QComboBox* txComm = ui->optical_tx_comm_combo;
    QComboBox* rxComm = ui->optical_rx_comm_combo;
    connect(txComm, indexSignal, this, [this, txComm](int i) { optical_tx_comm_changed(txComm->itemText(i)); });
    connect(rxComm, indexSignal, this, [this, rxComm](int i) { optical_rx_comm_changed(rxComm->itemText(i)); });
    // Choosing a commutation, even the one shown, is the user's word on the
    // port directions that follow from it.
    for (QComboBox* comm : {txComm, rxComm})
        connect(comm, QOverload<int>::of(&QComboBox::activated), this, [this, txComm, rxComm] {
            if (directionUnheld[0] || directionUnheld[1]) {
                directionUnheld[0] = directionUnheld[1] = false;
                // The one shown chosen again changes no commutation: the
                // ports take the directions it gives here.
                const int tx = qMax(commPosition(txComm), 0);
                const int rx = qMax(commPosition(rxComm), 0);
                {
                    const QSignalBlocker quiet1(port1Combo);
                    const QSignalBlocker quiet2(port2Combo);
                    port1Combo->setCurrentIndex(port_directions[tx][rx][0]);
                    port2Combo->setCurrentIndex(port_directions[tx][rx][1]);
                }
                cfgChanged(-1);
            }
        });
    connect(ui->optical_tx_coding_combo, indexSignal, this, &KVRT820::codingComboChanged);
    connect(ui->optical_rx_coding_combo, indexSignal, this, &KVRT820::codingComboChanged);
    for (QComboBox* combo : std::initializer_list<QComboBox*>{port1Combo, port2Combo, ui->baud_rate_combo,
                                                              ui->parity_combo, ui->stop_bits_combo,
                                                              ui->uart_proto_combo})
        connect(combo, indexSignal, this, &KVRT820::comboChanged);
    connect(ui->safe_used_combo, indexSignal, this, &KVRT820::safe_used_combo_changed);
    connect(safe1Bits, &KBitWidget::bit_clicked, this, &KVRT820::safeChanged);
    connect(safe2Bits, &KBitWidget::bit_clicked, this, &KVRT820::safeChanged);

    root->set_compare_mode(false);
    safeRoot->set_compare_mode(false);
    uartRoot->set_compare_mode(false);
    update_widget_trees();
}

KVRT820::~KVRT820()
{
    // The direction combos and bit widgets sit in the page's layout: they
    // go with the face.
    delete face;
    face = nullptr;
    delete uartRoot;
    delete safeRoot;
    delete ui;
}

void KVRT820::add_ports()
{
    ui->config_lay->addWidget(port1Combo, 8, 2);
    ui->config_lay->addWidget(port2Combo, 9, 2);
    for (KBitWidget* bits : {safe1Bits, safe2Bits, safe1CmpBits, safe2CmpBits})
        for (int bit = 0; bit < 8; ++bit)
            bits->setText(bit, QString::number(bit + 1));
    ui->config_lay->addWidget(safe1Bits, 21, 2);
    ui->config_lay->addWidget(safe2Bits, 22, 2);
    ui->config_lay->addWidget(safe1CmpBits, 21, 6);
    ui->config_lay->addWidget(safe2CmpBits, 22, 6);
    // One of the two shows in a compare cell: the bits, or the text.
    for (QLabel* text : {safe1CmpText, safe2CmpText}) {
        text->setWordWrap(true);
        text->hide();
    }
    ui->config_lay->addWidget(safe1CmpText, 21, 6);
    ui->config_lay->addWidget(safe2CmpText, 22, 6);
    // The note goes under the ports' caption, right above the two rows.
    directionNote->setObjectName(QStringLiteral("port_note"));
    directionNote->setWordWrap(true);
    directionNote->hide();
    int row = 0, column = 0, rows = 0, columns = 0;
    ui->config_lay->getItemPosition(ui->config_lay->indexOf(ui->port_caption), &row, &column, &rows, &columns);
    ui->config_lay->removeWidget(ui->port_caption);
    auto* caption = new QVBoxLayout;
    caption->setSpacing(4);
    caption->addWidget(ui->port_caption);
    caption->addWidget(directionNote);
    ui->config_lay->addLayout(caption, row, column, rows, columns);
}

void KVRT820::build_trees()
{
    // The main tree's root has one variant: the base's two views mean nothing here.
    delete root;
    root = new KWidgetTreeItem(-1, 1, nullptr, nullptr, nullptr, nullptr, false, true);
    txCommItem = new KWidgetTreeItem(vrt820RowTxComm, 5, ui->optical_tx_comm_label, ui->optical_tx_comm_combo,
                                     ui->optical_tx_comm_h, ui->optical_tx_comm_cmp, false, true);
    root->addChild(hasTransmitter() ? "1" : "0", txCommItem);
    txCommItem->addChild("01111", new KWidgetTreeItem(vrt820RowTxCoding, 0, ui->optical_tx_coding_label,
                                                  ui->optical_tx_coding_combo, ui->optical_tx_coding_h,
                                                  ui->optical_tx_coding_cmp, false, true));
    rxCommItem = new KWidgetTreeItem(vrt820RowRxComm, 5, ui->optical_rx_comm_label, ui->optical_rx_comm_combo,
                                     ui->optical_rx_comm_h, ui->optical_rx_comm_cmp, false, true);
    root->addChild(hasReceiver() ? "1" : "0", rxCommItem);
    rxCommItem->addChild("01111", new KWidgetTreeItem(vrt820RowRxCoding, 0, ui->optical_rx_coding_label,
                                                      ui->optical_rx_coding_combo, ui->optical_rx_coding_h,
                                                      ui->optical_rx_coding_cmp, false, true));
    root->addChild("1", new KWidgetTreeItem(vrt820RowPort1Dir, 3, ui->port1_label, port1Combo, ui->port1_h,
                                            ui->port1_cmp, false, true));
    root->addChild("1", new KWidgetTreeItem(vrt820RowPort2Dir, 3, ui->port2_label, port2Combo, ui->port2_h,
                                            ui->port2_cmp, false, true));

    safeRoot = new KWidgetTreeItem(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    safeRoot->addChild("01", new KWidgetTreeItem(-1, 0, ui->safe_caption, nullptr, nullptr, nullptr, false, true));
    safeRoot->addChild("01", new KWidgetTreeItem(vrt820RowSafeUsed, 0, ui->safe_used_label, ui->safe_used_combo,
                                                 ui->safe_used_h, ui->safe_used_cmp, false, true));
    safeRoot->addChild("00", new KWidgetTreeItem(vrt820RowSafe1, 0, ui->safe1_label, safe1Bits, ui->safe1_h,
                                                 safe1CmpBits, false, true));
    safeRoot->addChild("00", new KWidgetTreeItem(vrt820RowSafe2, 0, ui->safe2_label, safe2Bits, ui->safe2_h,
                                                 safe2CmpBits, false, true));

    uartRoot = new KWidgetTreeItem(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    uartRoot->addChild("01", new KWidgetTreeItem(-1, 0, ui->uart_caption, nullptr, nullptr, nullptr, false, true));
    uartRoot->addChild("01", new KWidgetTreeItem(vrt820RowBaudRate, 0, ui->baud_rate_label, ui->baud_rate_combo,
                                                 ui->baud_rate_h, ui->baud_rate_cmp, false, true));
    uartRoot->addChild("01", new KWidgetTreeItem(vrt820RowParity, 0, ui->parity_label, ui->parity_combo,
                                                 ui->parity_h, ui->parity_cmp, false, true));
    uartRoot->addChild("01", new KWidgetTreeItem(vrt820RowStopBits, 0, ui->stop_bits_label, ui->stop_bits_combo,
                                                 ui->stop_bits_h, ui->stop_bits_cmp, false, true));
    uartRoot->addChild("00", new KWidgetTreeItem(vrt820RowUartProto, 0, ui->uart_proto_label, ui->uart_proto_combo,
                                                 ui->uart_proto_h, ui->uart_proto_cmp, false, true));
}

QString KVRT820::dev_name() const
{
    return devName;
}

QString KVRT820::vis_name() const
{
    return dev_name();
}

QString KVRT820::description() const
{
    QString text;
    if (port1Galv == galvInputs)
        text = tr("Port 1 is galvanically isolated and can only work as an input.");
    else if (port1Galv == galvOutputs)
        text = tr("Port 1 is galvanically isolated and can only work as an output.");
    else
        text = tr("Port 1 has no galvanic isolation.");
    if (port2Galv == galvInputs)
        text += tr(" Port 2 is galvanically isolated and can only work as an input.");
    else if (port2Galv == galvOutputs)
        text += tr(" Port 2 is galvanically isolated and can only work as an output.");
    else
        text += tr(" Port 2 has no galvanic isolation.");
    if (optics == opticsTx)
        text += tr(" The device contains only an optical transmitter.");
    else if (optics == opticsRx)
        text += tr(" The device contains only an optical receiver.");
    else
        text += tr(" The device contains both an optical receiver and an optical transmitter.");
    return text;
}

QString KVRT820::picture() const
{
    if (optics == opticsRx && port1Galv == galvOutputs && port2Galv == galvOutputs)
        return QStringLiteral(":/vrt820/vrt-820-111");
    if (optics == opticsTx && port1Galv == galvInputs && port2Galv == galvInputs)
        return QStringLiteral(":/vrt820/vrt-820-222");
    if (optics == opticsBoth) {
        if (port1Galv == galvNone && port2Galv == galvNone)
            return QStringLiteral(":/vrt820/vrt-820-003");
        if (port1Galv == galvNone && port2Galv == galvInputs)
            return QStringLiteral(":/vrt820/vrt-820-023");
        if (port1Galv == galvOutputs && port2Galv == galvNone)
            return QStringLiteral(":/vrt820/vrt-820-103");
        if (port1Galv == galvOutputs && port2Galv == galvInputs)
            return QStringLiteral(":/vrt820/vrt-820-123");
    }
    return QStringLiteral(":/vrt820/group");
}

QString KVRT820::map_to_name(int port1, int port2, int opticsKind)
{
    return QStringLiteral("%1%2%3").arg(port1).arg(port2).arg(opticsKind + 1);
}

void KVRT820::map_from_name(const QString& code, int& port1, int& port2, int& opticsKind)
{
    if (code.size() != 3)
        return;
    bool ok = false;
    const int n = code.toInt(&ok, 10);
    if (!ok || n < 0)
        return;
    const int last = n % 10 - 1;
    if (last < 0 || last > 2)
        return;
    opticsKind = last;
    const int middle = n / 10 % 10;
    if (middle > 2)
        return;
    port2 = middle;
    if (n > 299)
        return;
    port1 = n / 100;
}

KVRT820* createVrt820Device(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('-'));
    if (parts.size() < 3)
        return nullptr;
    int port1 = -1;
    int port2 = -1;
    int opticsKind = -1;
    KVRT820::map_from_name(parts.at(2), port1, port2, opticsKind);
    // A variant left undecided has no page.
    if (port1 < 0 || port2 < 0 || opticsKind < 0)
        return nullptr;
    return new KVRT820(name, port1, port2, opticsKind);
}

namespace {

// Whether a stored value is a whole number n with lo <= n < hi.
bool wholeIn(const KVRT820::Stored& value, int lo, int hi, int* n)
{
    if (!value.number || !std::isfinite(value.code) || value.code != std::floor(value.code) || value.code < float(lo)
        || value.code >= float(hi))
        return false;
    *n = int(value.code);
    return true;
}

// The stored code of the entry at position p of a row's list is p + shift.
int codeShift(int row)
{
    switch (row) {
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
    case vrt820RowBaudRate:
    case vrt820RowStopBits:
        return 1;
    case vrt820RowParity:
        return 7;
    default:
        return 0;
    }
}

// The positions in the full coding list that a direction offers, by its
// own and the other direction's commutation.
QList<int> modeOffer(int own, int other)
{
    if ((own == commPort1 || own == commPort2) && other != commUart)
        return {0, 1, 2, 4, 5};
    if (own == commBoth)
        return {3, 6};
    if (own == commUart || other == commUart)
        return {2, 5};
    return {0, 1, 2, 3, 4, 5, 6};
}

// A list of choices as the user reads it: "A", "A or B", "A, B or C".
QString orList(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    if (items.size() == 2)
        return KVRT820::tr("%1 or %2").arg(items.at(0), items.at(1));
    return KVRT820::tr("%1, %2 or %3")
        .arg(items.mid(0, items.size() - 2).join(QStringLiteral(", ")), items.at(items.size() - 2), items.last());
}

// Whether a kept value is one a device byte can hold.
bool isByte(float value)
{
    return std::isfinite(value) && value == std::floor(value) && value >= 0 && value <= 255;
}

} // namespace

QWidget* KVRT820::editorOf(int row) const
{
    switch (row) {
    case vrt820RowTxComm: return ui->optical_tx_comm_combo;
    case vrt820RowRxComm: return ui->optical_rx_comm_combo;
    case vrt820RowTxCoding: return ui->optical_tx_coding_combo;
    case vrt820RowRxCoding: return ui->optical_rx_coding_combo;
    case vrt820RowPort1Dir: return port1Combo;
    case vrt820RowPort2Dir: return port2Combo;
    case vrt820RowSafeUsed: return ui->safe_used_combo;
    case vrt820RowSafe1: return safe1Bits;
    case vrt820RowSafe2: return safe2Bits;
    case vrt820RowUartProto: return ui->uart_proto_combo;
    case vrt820RowBaudRate: return ui->baud_rate_combo;
    case vrt820RowStopBits: return ui->stop_bits_combo;
    case vrt820RowParity: return ui->parity_combo;
    default: return nullptr;
    }
}

bool KVRT820::keeps(int row) const
{
    if (row < 0 || row >= vrt820ParamsQnty || !kept[row])
        return false;
    // A combo box on an entry shows a value of its own; a mask keeps what
    // was loaded until the user clicks a bit.
    const auto* combo = qobject_cast<const QComboBox*>(editorOf(row));
    return !combo || combo->currentIndex() < 0;
}

bool KVRT820::correctExtractingValue(const QWidget* editor, int row, float& value) const
{
    if (editor && editor == editorOf(row) && keeps(row)) {
        // What the editor could not show goes back as it came.
        value = *kept[row];
        return std::isfinite(value);
    }
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    switch (row) {
    case vrt820RowTxComm:
    case vrt820RowRxComm:
        if (combo)
            value = float(optical_commutations.indexOf(combo->currentText()));
        break;
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
        if (combo) {
            const int pos = optical_modes.indexOf(combo->currentText());
            value = pos < 0 ? -1.0f : float(pos + 1);
        }
        break;
    case vrt820RowBaudRate:
    case vrt820RowStopBits:
        value += 1;
        break;
    case vrt820RowParity:
        value += 7;
        break;
    default:
        break;
    }
    return true;
}

bool KVRT820::correctImplantingValue(const QWidget* editor, int row, float& value, bool) const
{
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    switch (row) {
    case vrt820RowPort1Dir:
    case vrt820RowPort2Dir:
        // The directions follow from the commutations.
        return false;
    case vrt820RowTxComm:
    case vrt820RowRxComm:
        // A direction the variant lacks stays "Off", whatever the device or
        // file holds: hidden, a stored entry would stop the rules for good.
        if (row == vrt820RowTxComm ? !hasTransmitter() : !hasReceiver())
            return false;
        if (combo && inList(value, commQnty))
            value = float(combo->findText(optical_commutations.at(int(value))));
        return true;
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
        value -= 1;
        if (combo && inList(value, modeQnty))
            value = float(combo->findText(optical_modes.at(int(value))));
        return true;
    case vrt820RowBaudRate:
    case vrt820RowStopBits:
        value -= 1;
        return true;
    case vrt820RowParity:
        value -= 7;
        return true;
    default:
        return true;
    }
}

void KVRT820::cfgChanged(int code)
{
    update_widget_trees();
    KCfgDevice::cfgChanged(code);
}

void KVRT820::settle_marks()
{
    const auto visit = [&](const KWidgetTreeItem* item) {
        const int row = item->param;
        if (row >= 0 && row < vrt820ParamsQnty && item->editor) {
            const auto* combo = qobject_cast<const QComboBox*>(item->editor);
            if (combo && combo->currentIndex() >= 0)
                kept[row].reset();
            const bool none = combo ? combo->currentIndex() < 0 : kept[row].has_value();
            // A row in use must show its value. One out of use (a coding of a
            // direction that is off, the UART while no direction uses it, a
            // direction the variant lacks) gives back what it was loaded
            // with, if a device can hold that.
            const std::optional<float>& value = kept[row];
            const bool direction = row == vrt820RowPort1Dir || row == vrt820RowPort2Dir;
            if (direction && directionUnheld[row - vrt820RowPort1Dir])
                // The list has the entry; the commutations decide it.
                kunheld::mark(item->editor, held[row],
                              tr("From the device or the file: %1\nThe direction follows the commutations.")
                                  .arg(held[row]));
            else if (none && (item->shown || !value || !isByte(*value)))
                kunheld::mark(item->editor, held[row]);
            else
                kunheld::clear(item->editor);
        }
    };
    for (const KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            tree->walk(visit);
}

void KVRT820::show_direction_marks()
{
    bool marked = false;
    for (QComboBox* combo : {port1Combo, port2Combo}) {
        if (!kunheld::isMarked(combo)) {
            // The grey of a combo no one edits.
            combo->setPalette(QPalette());
            continue;
        }
        marked = true;
        QPalette readable = combo->palette();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
        combo->setPalette(readable);
    }
    directionNote->setVisible(marked);
}

QList<KWidgetTreeItem*> KVRT820::widgetRoots() const
{
    return {root, uartRoot, safeRoot};
}

QString KVRT820::viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                           QStringList* needs) const
{
    if (!variants.contains(1))
        return KCfgDevice::viewReach(node, variants, editor, needs);
    const QString comm = captionOf(ui->optical_rx_comm_label);
    if (node == uartRoot) {
        const QString uart = optical_commutations.at(commUart);
        if (hasTransmitter() && hasReceiver())
            return tr("shown when the transmitter's or the receiver's %1 is %2").arg(comm, uart);
        return tr("shown when %1 is %2").arg(comm, uart);
    }
    if (node == safeRoot && hasReceiver()) {
        QString transmitter;
        const QString ports = receiverWay({commPort1, commPort2, commBoth}, &transmitter);
        if (ports.isEmpty())
            return KCfgDevice::viewReach(node, variants, editor, needs);
        if (!transmitter.isEmpty())
            return tr("shown when the transmitter's %1 is %2 and the receiver's %1 is %3")
                .arg(comm, transmitter, ports);
        return hasTransmitter() ? tr("shown when the receiver's %1 is %2").arg(comm, ports)
                                : tr("shown when %1 is %2").arg(comm, ports);
    }
    return KCfgDevice::viewReach(node, variants, editor, needs);
}

QString KVRT820::receiverWay(const QList<int>& wanted, QString* transmitter) const
{
    transmitter->clear();
    // What the receiver of this model delivers to at all: its offer while
    // the transmitter is off.
    const QList<int> offer = hasReceiver() ? commOffer(commOff, galvInputs) : QList<int>();
    QList<int> reachable;
    QStringList offered;
    for (int code : wanted) {
        if (!offer.contains(code))
            continue;
        reachable << code;
        if (ui->optical_rx_comm_combo->findText(optical_commutations.at(code)) >= 0)
            offered << optical_commutations.at(code);
    }
    if (!offered.isEmpty())
        return orList(offered);
    if (reachable.isEmpty())
        return QString();
    // The transmitter's commutation leaves the receiver none of them now:
    // the transmitter's entries that leave it all of them come first ("Off"
    // always does).
    QStringList first;
    for (int code : commOffer(commOff, galvOutputs)) {
        const QList<int> freed = commOffer(code, galvInputs);
        const bool all = std::all_of(reachable.cbegin(), reachable.cend(),
                                     [&freed](int r) { return freed.contains(r); });
        if (all && ui->optical_tx_comm_combo->findText(optical_commutations.at(code)) >= 0)
            first << optical_commutations.at(code);
    }
    *transmitter = orList(first);
    QStringList names;
    for (int code : reachable)
        names << optical_commutations.at(code);
    return orList(names);
}

void KVRT820::update_safe_reach()
{
    // A port's safe state shows while the receiver delivers to the port and
    // the safe state is used. Where the receiver of this model never
    // delivers to the port, no choice shows the row: it names no way.
    const QString comm = captionOf(ui->optical_rx_comm_label);
    const QString used = captionOf(ui->safe_used_label);
    const QString yes = ui->safe_used_combo->itemText(1);
    for (int port = 1; port <= 2; ++port) {
        QString transmitter;
        const QString entries = receiverWay({port, commBoth}, &transmitter);
        // None: the framework's words for a row no choice shows.
        QString how;
        if (!entries.isEmpty() && transmitter.isEmpty())
            how = tr("shown when the receiver's %1 is %2 and %3 is %4").arg(comm, entries, used, yes);
        else if (!entries.isEmpty())
            how = tr("shown when the transmitter's %1 is %2, the receiver's %1 is %3 and %4 is %5")
                      .arg(comm, transmitter, entries, used, yes);
        kunheld::setReach(safeBits(port), how);
    }
}

QString KVRT820::heldText(int row, const Stored& value) const
{
    const QString stored = value.number ? keditortext::numberText(double(value.code)) : value.text;
    int n = 0;
    switch (row) {
    case vrt820RowTxComm:
    case vrt820RowRxComm:
        if (wholeIn(value, 0, commQnty, &n))
            return optical_commutations.at(n);
        break;
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
        if (wholeIn(value, 1, modeQnty + 1, &n))
            return optical_modes.at(n - 1);
        break;
    case vrt820RowPort1Dir:
    case vrt820RowPort2Dir:
        if (wholeIn(value, 0, int(directions.size()), &n))
            return directions.at(n);
        break;
    case vrt820RowSafe1:
    case vrt820RowSafe2:
        break;
    default:
        if (const auto* combo = qobject_cast<const QComboBox*>(editorOf(row))) {
            const int shift = codeShift(row);
            if (wholeIn(value, shift, shift + combo->count(), &n))
                return combo->itemText(n - shift);
        }
        break;
    }
    return unknownCompareText(stored);
}

void KVRT820::update_widget_trees()
{
    // A commutation on no entry counts as "Off": its coding row goes.
    if (ui->optical_tx_comm_combo->currentIndex() < 0)
        txCommItem->setVisValue(0);
    if (ui->optical_rx_comm_combo->currentIndex() < 0)
        rxCommItem->setVisValue(0);
    root->update(1);
    uartRoot->update(1);
    safeRoot->update(1);
    // Which rows are in use decides which are marked.
    settle_marks();
    show_direction_marks();
    update_safe_reach();
    // A mask the page keeps but cannot show (a file's 300) equals no
    // compared one, though its bits may.
    for (KBitWidget* bits : {safe1Bits, safe2Bits})
        if (KWidgetTreeItem* item = safeRoot->find(bits);
            item && item->compare_mode && item->shown && item->mark && keeps(item->param))
            item->mark->show();
}

void KVRT820::set_widget_trees_compare(bool on)
{
    root->set_compare_mode(on);
    safeRoot->set_compare_mode(on);
    uartRoot->set_compare_mode(on);
    update_widget_trees();
}

void KVRT820::set_initial_state()
{
    port1Combo->setEnabled(false);
    port2Combo->setEnabled(false);
    port1Combo->setCurrentIndex(port1Galv == galvInputs ? dirInputs : dirOutputs);
    port2Combo->setCurrentIndex(port2Galv == galvOutputs ? dirOutputs : dirInputs);
    show_variant_layers();
}

void KVRT820::display_connections(int tx, int rx)
{
    if (uartRoot)
        uartRoot->setVisValue(tx == commUart || rx == commUart ? 1 : 0);
    draw_connections(tx, rx);
}

int KVRT820::commPosition(const QComboBox* combo) const
{
    return optical_commutations.indexOf(combo->currentText());
}

QList<int> KVRT820::commOffer(int other, int excluded) const
{
    QList<int> offer{commOff};
    const bool port1 = port1Galv != excluded;
    const bool port2 = port2Galv != excluded;
    switch (other) {
    case commPort1:
        if (port2)
            offer << commPort2;
        offer << commUart;
        break;
    case commPort2:
        if (port1)
            offer << commPort1;
        offer << commUart;
        break;
    case commBoth:
        break;
    default:
        if (port1)
            offer << commPort1;
        if (port2)
            offer << commPort2;
        if (port1 && port2)
            offer << commBoth;
        offer << commUart;
        break;
    }
    return offer;
}

void KVRT820::refillComm(QComboBox* combo, int current, int other, int excluded)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int code : commOffer(other, excluded))
        combo->addItem(optical_commutations.at(code));
    // None stays none: what no one chose is not made up here.
    if (current < 0) {
        combo->setCurrentIndex(-1);
        return;
    }
    const int pos = current < commQnty ? combo->findText(optical_commutations.at(current)) : -1;
    combo->setCurrentIndex(pos < 0 ? 0 : pos);
}

void KVRT820::refill_optical_modes(QComboBox* combo, int own, int other)
{
    const QString remembered = combo->currentText();
    const bool none = combo->currentIndex() < 0;
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int mode : modeOffer(own, other))
            combo->addItem(optical_modes.at(mode));
        // A coding on none stays on none until someone chooses it.
        if (none) {
            combo->setCurrentIndex(-1);
            return;
        }
    }
    const int pos = combo->findText(remembered);
    combo->setCurrentIndex(pos < 0 ? 0 : pos);
}

bool KVRT820::opticalCommChanged(bool txChanged)
{
    if (loading)
        return false;
    QComboBox* txCombo = ui->optical_tx_comm_combo;
    QComboBox* rxCombo = ui->optical_rx_comm_combo;
    // The directions follow from what the user chose.
    directionUnheld[0] = directionUnheld[1] = false;
    const int oldTx = lastTx;
    const int oldRx = lastRx;
    // A commutation on no entry counts as "Off" for the rules, and stays on
    // none until the user chooses it: the ports, the codings and the diagram
    // follow the one that is chosen.
    if (txChanged)
        refillComm(rxCombo, commPosition(rxCombo), qMax(commPosition(txCombo), 0), galvInputs);
    else
        refillComm(txCombo, commPosition(txCombo), qMax(commPosition(rxCombo), 0), galvOutputs);
    const int tx = qMax(commPosition(txCombo), 0);
    const int rx = qMax(commPosition(rxCombo), 0);

    port1Combo->setCurrentIndex(port_directions[tx][rx][0]);
    port2Combo->setCurrentIndex(port_directions[tx][rx][1]);
    display_connections(tx, rx);
    {
        // A refill must not pair the codings: the second combo's refill would
        // put the first on a position of the second's list, which the first
        // may not have, and the direction that changed would lose its coding.
        const QScopedValueRollback<bool> quiet(pairing, false);
        refill_optical_modes(ui->optical_tx_coding_combo, tx, rx);
        refill_optical_modes(ui->optical_rx_coding_combo, rx, tx);
    }
    pairCodings(txChanged, oldTx, oldRx, tx, rx);
    tweak_safe_widgets(rx);
    lastTx = tx;
    lastRx = rx;
    cfgChanged(-1);
    return true;
}

void KVRT820::pairCodings(bool txChanged, int oldTx, int oldRx, int tx, int rx)
{
    QComboBox* coding[2] = {txChanged ? ui->optical_tx_coding_combo : ui->optical_rx_coding_combo,
                            txChanged ? ui->optical_rx_coding_combo : ui->optical_tx_coding_combo};
    bool used[2] = {(txChanged ? tx : rx) != commOff, (txChanged ? rx : tx) != commOff};
    const bool wasUsed = (txChanged ? oldTx : oldRx) != commOff;
    // The direction that changed decides, as long as it was in use and is;
    // one that comes into use, or goes out of it, takes the coding of the
    // one in use.
    if (used[1] && !(used[0] && wasUsed)) {
        std::swap(coding[0], coding[1]);
        std::swap(used[0], used[1]);
    }
    for (int i = 0; i < 2; ++i) {
        QComboBox* from = coding[i];
        QComboBox* to = coding[1 - i];
        // A coding on none hands nothing on, and a direction out of use
        // never decides for one in use.
        if (from->currentIndex() < 0 || (!used[i] && used[1 - i]))
            continue;
        // Nor is one on none given a coding no one chose: it waits, marked,
        // for the user.
        if (to->currentIndex() < 0)
            return;
        const int pos = from->currentIndex();
        if (pos < to->count()) {
            const QSignalBlocker quiet(to);
            to->setCurrentIndex(pos);
        }
        return;
    }
}

void KVRT820::optical_tx_comm_changed(const QString&)
{
    opticalCommChanged(true);
}

void KVRT820::optical_rx_comm_changed(const QString&)
{
    opticalCommChanged(false);
}

void KVRT820::codingComboChanged(int pos)
{
    auto* from = qobject_cast<QComboBox*>(sender());
    if (!from || !pairing || loading)
        return;
    QComboBox* other =
        from == ui->optical_tx_coding_combo ? ui->optical_rx_coding_combo : ui->optical_tx_coding_combo;
    // A position the other list lacks would leave that direction without a
    // coding: it keeps its own. One on none waits for the user's choice.
    if (pos >= 0 && pos < other->count() && other->currentIndex() >= 0) {
        const QSignalBlocker quiet(from);
        other->setCurrentIndex(pos);
    }
    cfgChanged(-1);
}

void KVRT820::tweak_safe_widgets(int rx)
{
    const bool port1 = rx == commPort1 || rx == commBoth;
    const bool port2 = rx == commPort2 || rx == commBoth;
    const bool used = ui->safe_used_combo->currentIndex() == 1;
    safeRoot->setVisValue(port1 || port2 ? 1 : 0);
    safeRoot->changeMapping(1, 2, port1 && used);
    safeRoot->changeMapping(1, 3, port2 && used);
}

void KVRT820::safe_used_combo_changed(int)
{
    if (loading)
        return;
    const int rx = commPosition(ui->optical_rx_comm_combo);
    tweak_safe_widgets(rx < 0 ? 0xFF : rx);
    cfgChanged(-1);
}

void KVRT820::comboChanged(int)
{
    if (!loading)
        cfgChanged(-1);
}

void KVRT820::safeChanged(int, bool)
{
    if (loading)
        return;
    // A bit clicked: the mask is the user's from now on.
    if (sender() == safe1Bits)
        kept[vrt820RowSafe1].reset();
    else if (sender() == safe2Bits)
        kept[vrt820RowSafe2].reset();
    cfgChanged(-1);
}

KVRT820::StoredRows KVRT820::defaultStored() const
{
    StoredRows rows;
    auto set = [&rows](int row, float code) { rows[row].code = code; };
    // The table's defaults are positions in the full lists.
    for (int row = 0; row < vrt820ParamsQnty; ++row)
        set(row, params[row].defaultValue() + float(codeShift(row)));
    // A device with one direction uses it on both ports with a 16-bit
    // coding; the direction it lacks is off, on the first coding.
    const float twoPorts = commBoth;
    const float sixteenBit = 3 + 1;
    if (optics == opticsTx) {
        set(vrt820RowTxComm, twoPorts);
        set(vrt820RowTxCoding, sixteenBit);
        set(vrt820RowRxComm, commOff);
        set(vrt820RowRxCoding, 1);
    } else if (optics == opticsRx) {
        set(vrt820RowRxComm, twoPorts);
        set(vrt820RowRxCoding, sixteenBit);
        set(vrt820RowTxComm, commOff);
        set(vrt820RowTxCoding, 1);
    }
    const int tx = int(rows[vrt820RowTxComm].code);
    const int rx = int(rows[vrt820RowRxComm].code);
    set(vrt820RowPort1Dir, port_directions[tx][rx][0]);
    set(vrt820RowPort2Dir, port_directions[tx][rx][1]);
    return rows;
}

KVRT820::StoredRows KVRT820::storedFromImage(const QByteArray& image) const
{
    StoredRows rows;
    for (int row = 0; row < vrt820ParamsQnty; ++row) {
        const KParamDescr& descr = params[row];
        const QByteArray slice = image.mid(descr.address, descr.width());
        float value = 0;
        if (slice.size() == descr.width() && descr.value_from_ee(slice, &value))
            rows[row].code = value;
        else
            rows[row].number = false;
    }
    return rows;
}

KVRT820::StoredRows KVRT820::storedFromFile(const KConfigTreeItem* tree) const
{
    StoredRows rows = defaultStored();
    bool present[vrt820ParamsQnty] = {};
    for (int row = 0; row < vrt820ParamsQnty && tree; ++row) {
        const KParamDescr& descr = params[row];
        const KConfigTreeItem* section = tree->find_name(descr.fullSectionName(true));
        if (!section)
            section = tree->find_name(descr.fullSectionName(false));
        const KConfigTreeItem* key = section && !descr.name.isEmpty() ? section->find_name(descr.name) : nullptr;
        if (!key)
            continue; // the default, as opening the file gives it
        present[row] = true;
        bool ok = false;
        const float number = key->value.toFloat(&ok);
        if (ok && std::isfinite(number))
            rows[row] = Stored{true, descr.fromRaw(number), QString()};
        else
            rows[row] = Stored{false, 0, key->value.toString()};
    }
    // A direction the file lacks is what its commutations give.
    int tx = -1;
    int rx = -1;
    shownComms(rows, &tx, &rx);
    for (int port = 0; port < 2; ++port)
        if (!present[vrt820RowPort1Dir + port])
            rows[vrt820RowPort1Dir + port] = Stored{true, float(port_directions[qMax(tx, 0)][qMax(rx, 0)][port]), {}};
    return rows;
}

void KVRT820::shownComms(const StoredRows& rows, int* tx, int* rx) const
{
    int code = 0;
    *tx = -1;
    *rx = -1;
    // A direction the variant lacks can only be off; the transmitter is
    // sought among all the variant offers, the receiver among what that
    // leaves.
    if (wholeIn(rows[vrt820RowTxComm], 0, commQnty, &code)
        && (hasTransmitter() ? commOffer(commOff, galvOutputs).contains(code) : code == commOff))
        *tx = code;
    if (wholeIn(rows[vrt820RowRxComm], 0, commQnty, &code)
        && (hasReceiver() ? commOffer(qMax(*tx, 0), galvInputs).contains(code) : code == commOff))
        *rx = code;
    // The offers are not alike both ways: the UART leaves the receiver both
    // ports, both ports leave the transmitter nothing but "Off". The page
    // cannot show that pair; the transmitter, put in first, is the one lost.
    if (*tx >= 0 && !commOffer(qMax(*rx, 0), galvOutputs).contains(*tx))
        *tx = -1;
}

void KVRT820::loadStored(const StoredRows& rows)
{
    const QScopedValueRollback<bool> quiet(loading, true);
    // The marks are settled once every row is in.
    const kunheld::LoadScope load;
    kept = {};
    for (int row = 0; row < vrt820ParamsQnty; ++row)
        held[row] = heldText(row, rows[row]);
    auto keep = [this, &rows](int row) {
        kept[row] = rows[row].number ? rows[row].code : std::numeric_limits<float>::quiet_NaN();
    };

    // The commutations; then the transmitter's offer follows the receiver.
    int tx = -1;
    int rx = -1;
    shownComms(rows, &tx, &rx);
    refillComm(ui->optical_tx_comm_combo, tx, commOff, galvOutputs);
    refillComm(ui->optical_rx_comm_combo, rx, qMax(tx, 0), galvInputs);
    refillComm(ui->optical_tx_comm_combo, tx, qMax(rx, 0), galvOutputs);
    if (tx < 0)
        keep(vrt820RowTxComm);
    if (rx < 0)
        keep(vrt820RowRxComm);
    tx = qMax(tx, 0);
    rx = qMax(rx, 0);
    // The page shows the directions the commutations give. One held
    // otherwise cannot go back as it was: marked, its box shows what the
    // source holds (no entry for a code none names) until a commutation is
    // chosen.
    for (int port = 0; port < 2; ++port) {
        const Stored& stored = rows[vrt820RowPort1Dir + port];
        directionUnheld[port] = !stored.number || stored.code != float(port_directions[tx][rx][port]);
        int shown = port_directions[tx][rx][port];
        if (directionUnheld[port] && !wholeIn(stored, 0, int(directions.size()), &shown))
            shown = -1;
        QComboBox* combo = port == 0 ? port1Combo : port2Combo;
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(shown);
    }
    display_connections(tx, rx);

    // Each coding as it is held: the two directions keep their own.
    auto loadCoding = [&rows, &keep](QComboBox* combo, int row, int own, int other) {
        const QList<int> offer = modeOffer(own, other);
        const QSignalBlocker quietCoding(combo);
        combo->clear();
        for (int mode : offer)
            combo->addItem(optical_modes.at(mode));
        int code = 0;
        const int pos = wholeIn(rows[row], 1, modeQnty + 1, &code) ? offer.indexOf(code - 1) : -1;
        combo->setCurrentIndex(pos);
        if (pos < 0)
            keep(row);
    };
    loadCoding(ui->optical_tx_coding_combo, vrt820RowTxCoding, tx, rx);
    loadCoding(ui->optical_rx_coding_combo, vrt820RowRxCoding, rx, tx);

    // The rest by the positions of their lists.
    for (int row : {vrt820RowSafeUsed, vrt820RowUartProto, vrt820RowBaudRate, vrt820RowStopBits, vrt820RowParity}) {
        auto* combo = static_cast<QComboBox*>(editorOf(row));
        const int shift = codeShift(row);
        int code = 0;
        const int pos = wholeIn(rows[row], shift, shift + combo->count(), &code) ? code - shift : -1;
        const QSignalBlocker quietRow(combo);
        combo->setCurrentIndex(pos);
        if (pos < 0)
            keep(row);
    }
    for (int row : {vrt820RowSafe1, vrt820RowSafe2}) {
        int mask = 0;
        if (!wholeIn(rows[row], 0, 256, &mask))
            keep(row);
        implant_value(editorOf(row), float(mask), true);
    }

    tweak_safe_widgets(rx);
    lastTx = tx;
    lastRx = rx;
    update_widget_trees();
}

void KVRT820::showCompared(KWidgetTreeItem* item, int row, const Stored& value) const
{
    // What the device or the file holds, said plainly where no entry names it.
    const QString held = value.number ? keditortext::numberText(double(value.code)) : value.text;
    int n = 0;
    QString text;
    switch (row) {
    case vrt820RowTxComm:
    case vrt820RowRxComm:
        // By the full lists: also what the page's combo does not offer now.
        if (wholeIn(value, 0, commQnty, &n))
            text = optical_commutations.at(n);
        break;
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
        if (wholeIn(value, 1, modeQnty + 1, &n))
            text = optical_modes.at(n - 1);
        break;
    case vrt820RowSafe1:
    case vrt820RowSafe2: {
        // A mask shows as bits; what is none (300, a text) is said plainly,
        // and its cell never equals the editor's.
        const bool mask = wholeIn(value, 0, 256, &n);
        QWidget* cell = mask ? static_cast<QWidget*>(safeCmpBits(row == vrt820RowSafe1 ? 1 : 2))
                             : safeCmpText(row == vrt820RowSafe1 ? 1 : 2);
        if (item->cmp != cell) {
            item->cmp->hide();
            item->cmp = cell;
        }
        if (mask)
            implant_cmp_value(item->editor, cell, float(n));
        else
            keditortext::setCompareText(safeCmpText(row == vrt820RowSafe1 ? 1 : 2), unknownCompareText(held));
        return;
    }
    default: {
        // The other lists are whole on the page: the editor names the entry.
        const int shift = codeShift(row);
        const float position =
            wholeIn(value, shift, 256, &n) ? float(n - shift) : std::numeric_limits<float>::quiet_NaN();
        implant_cmp_stored(item->editor, item->cmp, position, held);
        return;
    }
    }
    if (auto* label = qobject_cast<QLabel*>(item->cmp))
        keditortext::setCompareText(label, text.isNull() ? unknownCompareText(held) : text);
}

void KVRT820::doResetDefaults()
{
    loadStored(defaultStored());
}

bool KVRT820::set_fixed_config(int variant)
{
    if (variant != 0)
        return false;
    doResetDefaults();
    cfgChanged(-1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Every editor holds its default now, also one that showed it already.
    clearMarks();
    return true;
}

void KVRT820::imageToPage(const QByteArray& image, bool processEvents)
{
    loadStored(storedFromImage(image));
    if (processEvents)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void KVRT820::useReadCfgData(ctw_t& load)
{
    loadStored(storedFromFile(load.context()));
}

