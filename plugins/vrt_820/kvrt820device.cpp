#include "kvrt820device.h"

#include "kbitwidget.h"
#include "kcombobox.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kvrt820_form.h"
#include "kvrtdevplug.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSignalBlocker>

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
      english(KVRTDevPlug::isEnglish())
{
    directions << tr("Off") << tr("Outputs") << tr("Inputs");
    port1Combo->setObjectName(QStringLiteral("port1_combo"));
    port2Combo->setObjectName(QStringLiteral("port2_combo"));
    safe1Bits->setObjectName(QStringLiteral("safe1_bits"));
    safe2Bits->setObjectName(QStringLiteral("safe2_bits"));
    safe1CmpBits->setObjectName(QStringLiteral("safe1_cmp"));
    safe2CmpBits->setObjectName(QStringLiteral("safe2_cmp"));
    safe1CmpBits->setEnabled(false);
    safe2CmpBits->setEnabled(false);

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

    doResetDefaults();
    ui->cmp_dest->hide();

    opticalCommChanged(true);
    opticalCommChanged(false);

    const auto indexSignal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // The text form of the signal, without its deprecated overload.
    QComboBox* txComm = ui->optical_tx_comm_combo;
    QComboBox* rxComm = ui->optical_rx_comm_combo;
    connect(txComm, indexSignal, this, [this, txComm](int i) { optical_tx_comm_changed(txComm->itemText(i)); });
    connect(rxComm, indexSignal, this, [this, rxComm](int i) { optical_rx_comm_changed(rxComm->itemText(i)); });
    connect(ui->optical_tx_coding_combo, indexSignal, this, &KVRT820::codingComboChanged);
    connect(ui->optical_rx_coding_combo, indexSignal, this, &KVRT820::codingComboChanged);
    for (QComboBox* combo : {port1Combo, port2Combo, ui->baud_rate_combo, ui->parity_combo, ui->stop_bits_combo,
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
}

void KVRT820::build_trees()
{
    // The main tree's root has one variant: the base's two views mean nothing here.
    delete root;
    root = new KWidgetTreeItem(-1, 1, nullptr, nullptr, nullptr, nullptr, false, true);
    auto* txComm = new KWidgetTreeItem(vrt820RowTxComm, 5, ui->optical_tx_comm_label, ui->optical_tx_comm_combo,
                                       ui->optical_tx_comm_h, ui->optical_tx_comm_cmp, false, true);
    root->addChild(hasTransmitter() ? "1" : "0", txComm);
    txComm->addChild("01111", new KWidgetTreeItem(vrt820RowTxCoding, 0, ui->optical_tx_coding_label,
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

bool KVRT820::correctExtractingValue(const QWidget* editor, int row, float& value) const
{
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

void KVRT820::update_widget_trees()
{
    root->update(1);
    uartRoot->update(1);
    safeRoot->update(1);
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

void KVRT820::refillComm(QComboBox* combo, int current, int other, int excluded)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    QStringList offer{optical_commutations.at(commOff)};
    const bool port1 = port1Galv != excluded;
    const bool port2 = port2Galv != excluded;
    switch (other) {
    case commPort1:
        if (port2)
            offer << optical_commutations.at(commPort2);
        offer << optical_commutations.at(commUart);
        break;
    case commPort2:
        if (port1)
            offer << optical_commutations.at(commPort1);
        offer << optical_commutations.at(commUart);
        break;
    case commBoth:
        break;
    default:
        if (port1)
            offer << optical_commutations.at(commPort1);
        if (port2)
            offer << optical_commutations.at(commPort2);
        if (port1 && port2)
            offer << optical_commutations.at(commBoth);
        offer << optical_commutations.at(commUart);
        break;
    }
    combo->addItems(offer);
    const int pos = current >= 0 && current < commQnty ? combo->findText(optical_commutations.at(current)) : -1;
    combo->setCurrentIndex(pos < 0 ? 0 : pos);
}

void KVRT820::refill_optical_modes(QComboBox* combo, int own, int other)
{
    const QString remembered = combo->currentText();
    QList<int> offer;
    if ((own == commPort1 || own == commPort2) && other != commUart)
        offer = {0, 1, 2, 4, 5};
    else if (own == commBoth)
        offer = {3, 6};
    else if (own == commUart || other == commUart)
        offer = {2, 5};
    else
        offer = {0, 1, 2, 3, 4, 5, 6};
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int mode : offer)
            combo->addItem(optical_modes.at(mode));
    }
    const int pos = combo->findText(remembered);
    combo->setCurrentIndex(pos < 0 ? 0 : pos);
}

bool KVRT820::opticalCommChanged(bool txChanged)
{
    int tx = commPosition(ui->optical_tx_comm_combo);
    int rx = commPosition(ui->optical_rx_comm_combo);
    if (tx < 0 || rx < 0)
        return false;
    QComboBox* deciding;
    if (txChanged) {
        refillComm(ui->optical_rx_comm_combo, rx, tx, galvInputs);
        deciding = ui->optical_tx_coding_combo;
    } else {
        refillComm(ui->optical_tx_comm_combo, tx, rx, galvOutputs);
        deciding = ui->optical_rx_coding_combo;
    }
    // A coding that shows no entry (a stored code this direction does not
    // offer) does not stop the rules: the ports would keep directions the
    // commutations no longer give. The refill below puts it on an entry.
    if (txChanged)
        rx = commPosition(ui->optical_rx_comm_combo);
    else
        tx = commPosition(ui->optical_tx_comm_combo);
    if (tx < 0 || rx < 0)
        return false;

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
    // The direction that changed decides the coding of both.
    emit deciding->currentIndexChanged(deciding->currentIndex());
    tweak_safe_widgets(rx);
    cfgChanged(-1);
    return true;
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
    if (!from || !pairing)
        return;
    QComboBox* other =
        from == ui->optical_tx_coding_combo ? ui->optical_rx_coding_combo : ui->optical_tx_coding_combo;
    // A position the other list lacks would leave that direction without a
    // coding: it keeps its own.
    if (pos >= 0 && pos < other->count()) {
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
    const int rx = commPosition(ui->optical_rx_comm_combo);
    tweak_safe_widgets(rx < 0 ? 0xFF : rx);
    cfgChanged(-1);
}

void KVRT820::comboChanged(int)
{
    cfgChanged(-1);
}

void KVRT820::safeChanged(int, bool)
{
    cfgChanged(-1);
}

void KVRT820::doResetDefaults()
{
    ui->optical_tx_comm_combo->setCurrentIndex(0);
    ui->optical_rx_comm_combo->setCurrentIndex(0);
    auto select = [](QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); };
    const QString& twoPorts = optical_commutations.at(commBoth);
    const QString& sixteenBit = optical_modes.at(3);
    if (optics == opticsTx) {
        select(ui->optical_tx_comm_combo, twoPorts);
        select(ui->optical_tx_coding_combo, sixteenBit);
    } else if (optics == opticsRx) {
        select(ui->optical_rx_comm_combo, twoPorts);
        select(ui->optical_rx_coding_combo, sixteenBit);
    } else {
        select(ui->optical_tx_comm_combo, optical_commutations.at(int(params[vrt820RowTxComm].defaultValue())));
        select(ui->optical_rx_comm_combo, optical_commutations.at(int(params[vrt820RowRxComm].defaultValue())));
        select(ui->optical_tx_coding_combo, optical_modes.at(int(params[vrt820RowTxCoding].defaultValue())));
        select(ui->optical_rx_coding_combo, optical_modes.at(int(params[vrt820RowRxCoding].defaultValue())));
    }
    const int tx = commPosition(ui->optical_tx_comm_combo);
    const int rx = commPosition(ui->optical_rx_comm_combo);
    if (tx < 0 || rx < 0)
        return;
    display_connections(tx, rx);
    implant_value(ui->safe_used_combo, params[vrt820RowSafeUsed].defaultValue(), false);
    implant_value(safe1Bits, params[vrt820RowSafe1].defaultValue(), false);
    implant_value(safe2Bits, params[vrt820RowSafe2].defaultValue(), false);
    ui->baud_rate_combo->setCurrentIndex(int(params[vrt820RowBaudRate].defaultValue()));
    ui->parity_combo->setCurrentIndex(int(params[vrt820RowParity].defaultValue()));
    ui->stop_bits_combo->setCurrentIndex(int(params[vrt820RowStopBits].defaultValue()));
    ui->uart_proto_combo->setCurrentIndex(int(params[vrt820RowUartProto].defaultValue()));
}

bool KVRT820::set_fixed_config(int variant)
{
    if (variant != 0)
        return false;
    doResetDefaults();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Every editor holds its default now, also one that showed it already.
    clearMarks();
    return true;
}

QByteArray KVRT820::imageFromPage()
{
    QByteArray image(int(min_address) + cfg_size, char(0xFF));
    KTransferScope bound(widget_to_eeprom, &image, this);
    root->traverse_children(widget_to_eeprom);
    uartRoot->traverse_children(widget_to_eeprom);
    safeRoot->traverse_children(widget_to_eeprom);
    return image;
}

void KVRT820::imageToPage(const QByteArray& image, bool processEvents)
{
    // From "Off" both combos offer all the variant allows, so the stored
    // commutations are sought among everything the other leaves.
    ui->optical_tx_comm_combo->setCurrentIndex(0);
    if (processEvents)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ui->optical_rx_comm_combo->setCurrentIndex(0);
    if (processEvents)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        KTransferScope bound(eeprom_to_widget, &image, this);
        root->traverse_children(eeprom_to_widget);
        uartRoot->traverse_children(eeprom_to_widget);
        safeRoot->traverse_children(eeprom_to_widget);
    }
    pairCodingsAfterLoad();
    update_widget_trees();
}

void KVRT820::pairCodingsAfterLoad()
{
    // The receiver's coding, put in last, decides; the pairing its change
    // ran may have been undone by a later value (a key a file lacks gets its
    // default without the hooks), so it is made again.
    QComboBox* from = ui->optical_rx_coding_combo;
    QComboBox* to = ui->optical_tx_coding_combo;
    const int pos = from->currentIndex();
    if (pos >= 0 && pos < to->count()) {
        const QSignalBlocker quiet(to);
        to->setCurrentIndex(pos);
    }
}

void KVRT820::useReadCfgData()
{
    ui->optical_tx_comm_combo->setCurrentIndex(0);
    ui->optical_rx_comm_combo->setCurrentIndex(0);
    root->traverse_children(config_to_widget);
    uartRoot->traverse_children(config_to_widget);
    safeRoot->traverse_children(config_to_widget);
    // A key the file lacks had its row's default put in without the hooks:
    // a direction the variant lacks is "Off", and the ports, the diagram,
    // the UART and the safe rows follow the commutations all the same.
    if (!hasTransmitter())
        ui->optical_tx_comm_combo->setCurrentIndex(0);
    if (!hasReceiver())
        ui->optical_rx_comm_combo->setCurrentIndex(0);
    rerun_rules();
    pairCodingsAfterLoad();
    update_widget_trees();
}

void KVRT820::prepareWriteCfgData(KConfigTreeItem*)
{
    root->traverse_children(widget_to_config);
    uartRoot->traverse_children(widget_to_config);
    safeRoot->traverse_children(widget_to_config);
}
