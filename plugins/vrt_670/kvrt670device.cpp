#include "kvrt670device.h"

#include "kcommon.h"
#include "kconfigtreeitem.h"
#include "kdevdescr.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kvrtdevplug.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QStackedLayout>
#include <cmath>
#include <utility>

namespace {

// Rows of the parameter table that this class handles itself.
enum : int {
    rowInputConn = 8,
    rowOutputMode = 48,
    rowModbusAddress = 60,
    rowBaudRate = 61,
    rowParity = 62,
    rowStopBits = 63,
    rowInterval = 64,
    rowLinkCheck = 65,
    rowLinkBreak = 66,
    rowIndependent = 67,
    rowSensorType = 68,
    rowModbusErrors = 70,
};

// The model ids whose one input feeds both outputs.
bool isOneInputTwoOutputs(EVRTDevId id)
{
    return int(id) == 84 || int(id) == 85;
}

float rowDefault(int row)
{
    return params[row].defaultValue();
}

} // namespace

KVRT670Device::KVRT670Device(EVRTDevId id, int modelCount, const devattr_t* models, int row, KVRTx7xProxy* proxy,
                             const QString* modelName, const QString* visibleName, bool isolated)
    : KVRTx7xDevice(id, modelCount, models, row, true, true, true, proxy, modelName, visibleName),
      KSerialDataFace(isolated)
{
    addTab(KSerialDataFace::title);
    static_cast<QStackedLayout*>(face->layout())->addWidget(createSerialFace(face));

    for (int c = 0; c < faces.size(); ++c) {
        Ui::KVRTx7x* f = faces.at(c);
        f->out_combo->insertItem(0, getCT(ctOff));
        // The splitting rule disables the row; the refusal says what frees it.
        if (outputCount == 2)
            kunheld::setReach(f->splitting_combo,
                              tr("offered while no output is off and the other channel does not split"));
#ifdef TESSALINE_DIAGRAMS
        if (channelCount == 2)
            f->pic_selection_label->load(c == 0 ? QStringLiteral(":/vrt-x7x/sel/s1")
                                                : QStringLiteral(":/vrt-x7x/sel/s2"),
                                         KVRTDevPlug::isEnglish());
#endif
    }

    appendSerialWidgetsToCfgTree();
    root->addChild("00", new KWidgetTreeItem(rowIndependent, 0, nullptr, nullptr, nullptr, nullptr, false, false));
    appendSensorTypeChildsToCfgTree();

    // The family applied the defaults before this class's overrides were in
    // effect; this pass selects the default output kinds.
    setDefaultsFromConstructor();
    setSerialFixedConfig(0);

    const auto comboSignal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto spinSignal = QOverload<int>::of(&QSpinBox::valueChanged);
    for (QComboBox* combo : {ui->baud_rate_combo, ui->parity_combo, ui->stop_bits_combo, ui->line_term_combo,
                             ui->mb_crc_errors_reaction_combo, ui->mb_link_check_combo, ui->mb_fault_status_combo})
        connect(combo, comboSignal, this, &KVRT670Device::serialParamChanged);
    for (QSpinBox* spin : {ui->mb_address_spin, ui->mb_interval_spin, ui->mb_break_spin})
        connect(spin, spinSignal, this, &KVRT670Device::serialParamChanged);

    const KVRTx7xProxy::RedrawHold hold(proxy);
    setSplittingFor12X();
    for (int c = 0; c < channelCount; ++c)
        proxy->uiEvent(c);
    root->set_compare_mode(false);
    root->update(1);
}

KVRT670Device::~KVRT670Device() = default;

void KVRT670Device::appendSerialWidgetsToCfgTree()
{
    // The fault status row is not this series'.
    ui->mb_fault_status_label->hide();
    ui->mb_fault_status_combo->hide();
    ui->mb_fault_status_h->hide();
    ui->mb_fault_status_cmp->hide();
    KSerialDataFace::appendSerialWidgetsToCfgTree(root, rowModbusAddress, rowBaudRate, rowParity, rowStopBits,
                                                  rowInterval, -1, -1);
    root->addChild("11", new KWidgetTreeItem(rowModbusErrors, -1, ui->mb_crc_errors_reaction_label,
                                             ui->mb_crc_errors_reaction_combo, ui->mb_crc_errors_reaction_h,
                                             ui->mb_crc_errors_reaction_cmp, false, true));
    auto* linkCheck = new KWidgetTreeItem(rowLinkCheck, -1, ui->mb_link_check_label, ui->mb_link_check_combo,
                                          ui->mb_link_check_h, ui->mb_link_check_cmp, false, true);
    root->addChild("11", linkCheck);
    // The timeout shows only while link checking is on.
    linkCheck->addChild("01", new KWidgetTreeItem(rowLinkBreak, 0, ui->mb_break_label, ui->mb_break_spin,
                                                  ui->mb_break_h, ui->mb_break_cmp, false, true));
}

void KVRT670Device::appendSensorTypeChildsToCfgTree()
{
    for (int c = 0; c < channelCount; ++c)
        root->addChild("00",
                       new KWidgetTreeItem(rowSensorType + c, 0, nullptr, nullptr, nullptr, nullptr, false, false));
}

QString KVRT670Device::description() const
{
    QString text = commonDescription();
    if (outputCount > 0)
        text += getCT(ct670OutputNote);
    text += getCT(ct670ModbusNote);
    if (vis_name().endsWith(QLatin1Char('1')))
        text += getCT(ct670IsolationNote);
    return text;
}

QString KVRT670Device::picture() const
{
    if (inputCount == 2)
        return outputCount > 0 ? QStringLiteral(":/vrt670/vrt-670-2o") : QStringLiteral(":/vrt670/vrt-670-2");
    if (outputCount == 2)
        return QStringLiteral(":/vrt670/vrt-670-12o");
    return outputCount == 1 ? QStringLiteral(":/vrt670/vrt-670-1o") : QStringLiteral(":/vrt670/vrt-670-1");
}

int KVRT670Device::getComboId(const QWidget* widget) const
{
    for (int c = 0; widget && c < faces.size(); ++c)
        if (faces.at(c)->out_combo == widget)
            return c;
    return -1;
}

bool KVRT670Device::correctExtractingValue(const QWidget* editor, int row, float& value) const
{
    if (row == rowInputConn || row == rowInputConn + 1) {
        const int c = row - rowInputConn;
        if (c >= channelCount || c >= faces.size())
            return false;
        static const int codes[] = {1, 2, 3, 5};
        const int position = faces.at(c)->sensorTypeCombo->currentIndex();
        if (position >= 0 && position < 4)
            value = float(codes[position]);
        return true;
    }
    if (row == rowSensorType || row == rowSensorType + 1) {
        const int c = row - rowSensorType;
        if (c >= channelCount)
            return false;
        value = float(channelSensor[c].data.kind);
        return true;
    }
    if (row == rowIndependent) {
        value = 1;
        for (int c = 0; c < faces.size(); ++c) {
            const Ui::KVRTx7x* f = faces.at(c);
            const bool other = otherChannelIndex[c] >= 0 && f->tc_comp_combo->currentIndex() == otherChannelIndex[c];
            if (f->splitting_combo->currentIndex() > 0 || other)
                value = 0;
        }
        return true;
    }
    if (getComboId(editor) >= 0)
        value = value < 1 ? float(otOff) : value - 1;
    if (editor == ui->mb_break_spin && ui->mb_link_check_combo->currentIndex() == 0)
        value = 0;
    return true;
}

void KVRT670Device::addRelayItems(QComboBox* out)
{
    out->addItem(getOutputTypeName(otVRT930));
    out->addItem(getOutputTypeName(otVRT930eco));
}

bool KVRT670Device::correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const
{
    if (row == rowSensorType || row == rowSensorType + 1) {
        if (!forCompare)
            judgeSensorClass(row, value, kindTextOfClass(value));
        return true;
    }
    if (row == rowIndependent)
        return true;
    if (row == rowInputConn || row == rowInputConn + 1) {
        // The row holds the input code of the channel's sensor (see
        // correctExtractingValue), and the combo offers the one connection
        // there is: the code a write gives back puts the combo on it. Any
        // other code belongs to no sensor of the page: the sensor type is
        // marked (the connection row is never shown) and the row is left.
        // An image's code is judged as the device stores it, not as the
        // page's coding turned it.
        const uchar channel = uchar(row - rowInputConn);
        const std::optional<float> stored = imageInTransfer() ? loadedInputCode(channel) : value;
        float code = 0;
        if (stored && correctExtractingValue(editor, row, code) && *stored == code) {
            value = 0;
            return true;
        }
        if (forCompare)
            return true;
        // The code of a sensor in no registry cannot be judged: the one
        // connection there is stays.
        if (sensorUnknown(channel) || !stored)
            return false;
        markTypeConflict(channel, {kindTextOfCode(*stored)});
        return false;
    }
    const int channel = getComboId(editor);
    if (channel >= 0) {
        // A hand-edited file may hold any number here, or none at all (nan):
        // only the kinds' codes and "Off" name something the combo offers.
        const bool kindCode = value >= 0 && value <= float(otVRT930eco) && value == std::trunc(value);
        if (!kindCode && value != float(otOff)) {
            if (forCompare)
                return true;
            // The combo shows no kind, marked: a write or a save refuses.
            markNoItem(editor, unknownCompareText(keditortext::numberText(double(value))));
            return false;
        }
        value = kindCode ? value + 1 : 0;
        // A relay kind arrives before the threshold and splitting rows that
        // offer it may have: offer it now, the item rule takes it back when
        // the configuration leaves no threshold on.
        QComboBox* out = faces.at(channel)->out_combo;
        const int extra = out->count() - int(devDescr->outputKinds.count) - 1;
        const int kind = int(value) - 1;
        if (!forCompare && extra <= 0 && (kind == otVRT930 || kind == otVRT930eco))
            addRelayItems(out);
        return true;
    }
    // A file's timeout that is no number says nothing of link checking:
    // the list keeps what it holds (the file's own, or the default a load
    // begins from), and the box is marked for the number.
    if (editor == ui->mb_break_spin && !std::isnan(value)) {
        const bool on = value != 0;
        if (!forCompare && isLoading() && !imageInTransfer())
            fileBreak = value;
        float check = 0;
        if (forCompare)
            showLinkCheckCompared(value);
        else if (!(isLoading() && loadedValue(rowLinkCheck, &check)))
            ui->mb_link_check_combo->setCurrentIndex(on ? 1 : 0);
        // A file's own link checking stays as it came: one that the timeout
        // contradicts is settled once the file is in (endLoad).
        if (!on)
            value = rowDefault(rowLinkBreak);
    }
    return KVRTx7xDevice::correctImplantingValue(editor, row, value, forCompare);
}

void KVRT670Device::correctImplantingText(int row, const QString& text) const
{
    if (row == rowSensorType || row == rowSensorType + 1)
        judgeSensorClass(row, std::nullopt, unknownCompareText(text));
}

void KVRT670Device::judgeSensorClass(int row, std::optional<float> stored, const QString& given) const
{
    // The class follows the channel's sensor: a stored class of another
    // sensor cannot stay, and the sensor is what the user chooses.
    const int c = row - rowSensorType;
    float kind = 0;
    // The class of a sensor in no registry cannot be judged.
    if (c < faces.size() && !sensorUnknown(uchar(c)) && correctExtractingValue(nullptr, row, kind)
        && (!stored || *stored != kind))
        markTypeConflict(uchar(c), {given});
}

void KVRT670Device::showLinkCheckCompared(float timeout) const
{
    const bool on = timeout != 0;
    QString text = ui->mb_link_check_combo->itemText(on ? 1 : 0);
    // The device keeps only the timeout; a file keeps link checking too,
    // and a file whose two keys disagree opens marked.
    if (!imageInTransfer()) {
        float check = 0;
        QString stored;
        bool missing = false;
        if (!comparedValue(rowLinkCheck, &check, &stored, &missing))
            return; // no number: the cell names the file's text
        if (!missing) {
            if (check != 0 && check != 1)
                return; // no item: the cell names the file's number
            text = (check != 0) != on ? linkCheckAndTimeout(int(check), timeout)
                                      : ui->mb_link_check_combo->itemText(int(check));
        }
    }
    keditortext::setCompareText(ui->mb_link_check_cmp, text);
}

QStringList KVRT670Device::sourceKindConflicts(uchar channel, int kind, std::optional<float> storedCode,
                                               const QByteArray* image, const KConfigTreeItem* section) const
{
    std::optional<float> storedClass;
    const KParamDescr& codeRow = params[rowInputConn + channel];
    const KParamDescr& classRow = params[rowSensorType + channel];
    // A file's key whose text is no number, which opening marks: as the
    // file holds it.
    QString codeText, classText;
    if (image) {
        const QByteArray bytes = image->mid(classRow.address, classRow.width());
        float stored = 0;
        if (classRow.value_from_ee(bytes, &stored))
            storedClass = stored;
    } else if (section) {
        // A file holds the device's code and class as its raw numbers; one
        // that is no number (nan too) is named by its text.
        auto number = [section](const KParamDescr& row, QString* text) -> std::optional<float> {
            const KConfigTreeItem* key = section->find_name(row.name);
            bool ok = false;
            const float value = key ? key->value.toFloat(&ok) : 0;
            if (key && (!ok || std::isnan(value)))
                *text = unknownCompareText(key->value.toString());
            if (!ok || std::isnan(value))
                return std::nullopt;
            return row.fromRaw(value);
        };
        storedCode = number(codeRow, &codeText);
        storedClass = number(classRow, &classText);
    }
    QStringList others = KVRTx7xDevice::sourceKindConflicts(channel, kind, storedCode, image, section);
    if (!codeText.isNull())
        others << codeText;
    if (storedClass && *storedClass != float(kind))
        others << kindTextOfClass(*storedClass);
    if (!classText.isNull())
        others << classText;
    return others;
}

void KVRT670Device::updateOutComboRelay()
{
    const int kinds = int(devDescr->outputKinds.count);
    for (int c = 0; c < faces.size(); ++c) {
        // The other channel governs this output while it feeds both.
        const QComboBox* threshold = faces.at(c)->threshold_combo;
        if (faces.size() == 2 && faces.at(1 - c)->splitting_combo->currentIndex() > 0)
            threshold = faces.at(1 - c)->threshold_combo;
        QComboBox* out = faces.at(c)->out_combo;
        int extra = out->count() - kinds - 1;
        if (threshold->currentIndex() <= 0) {
            if (isLoading())
                continue;
            for (; extra > 0; --extra)
                out->removeItem(out->count() - 1);
        } else if (extra <= 0) {
            addRelayItems(out);
        }
    }
}

void KVRT670Device::setChannelDefaults(uchar channel)
{
    if (channel < faces.size())
        faces.at(channel)->out_combo->setCurrentIndex(int(rowDefault(rowOutputMode + channel)));
    KVRTx7xDevice::setChannelDefaults(channel);
}

void KVRT670Device::setSplittingFor12X()
{
    if (isOneInputTwoOutputs(id) && !faces.isEmpty())
        faces.at(0)->splitting_combo->setCurrentIndex(1);
}

bool KVRT670Device::setSerialFixedConfig(int n)
{
    auto setCombo = [this](QComboBox* combo, int row) {
        float value = rowDefault(row);
        correctImplantingValue(combo, row, value, false);
        combo->setCurrentIndex(int(value));
    };
    setCombo(ui->parity_combo, rowParity);
    setCombo(ui->stop_bits_combo, rowStopBits);
    setCombo(ui->mb_crc_errors_reaction_combo, rowModbusErrors);
    setCombo(ui->mb_link_check_combo, rowLinkCheck);
    ui->mb_address_spin->setValue(int(rowDefault(rowModbusAddress)));
    ui->mb_interval_spin->setValue(int(rowDefault(rowInterval)));
    ui->mb_break_spin->setValue(int(rowDefault(rowLinkBreak)));
    if (n == 0) {
        setCombo(ui->baud_rate_combo, rowBaudRate);
        return true;
    }
    if (n < 0 || ui->baud_rate_combo->count() < n)
        return false;
    ui->baud_rate_combo->setCurrentIndex(n - 1);
    return true;
}

void KVRT670Device::pageDefaults()
{
    KVRTx7xDevice::pageDefaults();
    setSerialFixedConfig(0);
    setSplittingFor12X();
}

bool KVRT670Device::set_fixed_config(int n)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    if (!isToolsSelected() && !setSerialFixedConfig(n))
        return false;
    // The serial page's editors hold their defaults now.
    if (!isToolsSelected())
        clearMarks(ui->scrollAreaWidgetContents);
    bool result = true;
    if (n == 0) {
        result = KVRTx7xDevice::set_fixed_config(0);
    } else {
        for (int c = 0; c < inputCount && c < faces.size(); ++c) {
            faces.at(c)->sensorTypeCombo->setCurrentIndex(kindGroup(trOnly, scThermocouple));
            faces.at(c)->sensorCharCombo->setCurrentIndex(0);
        }
    }
    setSplittingFor12X();
    QCoreApplication::processEvents();
    return result;
}

void KVRT670Device::threshold_mode_changed(int index)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    KVRTx7xDevice::threshold_mode_changed(index);
    updateOutComboRelay();
}

void KVRT670Device::splitting_changed(int index)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    KVRTx7xDevice::splitting_changed(index);
    updateOutComboRelay();
}

void KVRT670Device::serialParamChanged(int)
{
    serialDataChangingHandler();
    cfgChanged(-1);
}

void KVRT670Device::prepareCmpData(uchar channel, const KSensorMap* sensor, const QString& source)
{
    KVRTx7xDevice::prepareCmpData(channel, sensor, source);
    KSerialDataFace::prepareCmpData(source);
}

void KVRT670Device::leave(bool fromCompare)
{
    if (fromCompare)
        leaveCompare();
    KVRTx7xDevice::leave(fromCompare);
}

QString KVRT670Device::outputCodeName(float code) const
{
    if (code == float(otOff))
        return getCT(ctOff);
    for (uint32_t i = 0; i < devDescr->outputKinds.count; ++i)
        if (code == float(devDescr->outputKinds.kind[i]))
            return outputDescr[devDescr->outputKinds.kind[i]].text();
    if (code == float(otVRT930) || code == float(otVRT930eco))
        return getOutputTypeName(EOutputType(int(code)));
    return QString();
}

void KVRT670Device::showComparison()
{
    for (int c = 0; c < faces.size(); ++c) {
        float code = 0;
        QString stored;
        bool missing = false;
        // A key the file lacks goes in as the combo's position, as the
        // trees show it already.
        if (!comparedValue(rowOutputMode + c, &code, &stored, &missing) || missing)
            continue;
        const QString name = outputCodeName(code);
        keditortext::setCompareText(faces.at(c)->out_cmp, name.isNull() ? unknownCompareText(stored) : name);
    }
    KVRTx7xDevice::showComparison();
}

void KVRT670Device::endLoad()
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    KVRTx7xDevice::endLoad();
    updateOutComboRelay();
    // A file whose link checking and break timeout say two things (off with
    // a timeout, on with none): the device keeps one number for both, and
    // the page shows neither choice. The box names both.
    float check = 0;
    const std::optional<float> timeout = std::exchange(fileBreak, std::nullopt);
    if (!timeout || !loadedValue(rowLinkCheck, &check) || (check != 0 && check != 1)
        || (check != 0) == (*timeout != 0))
        return;
    markNoItem(ui->mb_link_check_combo, linkCheckAndTimeout(int(check), *timeout));
}

QString KVRT670Device::linkCheckAndTimeout(int check, float timeout) const
{
    // A number the box cannot show (an infinity) as the file holds it.
    const QString shown = std::isfinite(timeout) ? keditortext::forValue(ui->mb_break_spin, double(timeout))
                                                 : keditortext::numberText(double(timeout));
    return tr("%1, break timeout %2").arg(ui->mb_link_check_combo->itemText(check), shown);
}

bool KVRT670Device::getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow,
                                         float& outHigh, float& span) const
{
    if (!getUIDataForLinearization(channel, inLow, inHigh))
        return false;
    outLow = inLow;
    outHigh = inHigh;
    span = std::fabs(inHigh - inLow);
    return true;
}
