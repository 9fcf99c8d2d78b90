#pragma once

#include "kcfgdevice.h"
#include "kcommon.h"
#include "kpluginloader.h"
#include "ksensor.h"
#include "kunheld.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QList>
#include <QStringList>
#include <initializer_list>
#include <optional>

class KProto;
class KWidgetTreeItem;

namespace Ui {
class KTOOLS;
}

// One sensor characteristic in a device's registry, with its place in the
// page's sensor type combo (group) and characteristic combo (index).
struct KSensorMap
{
    KSensor* sensor = nullptr; // owned
    int8_t group = -1;
    int8_t index = -1;
};

enum ESensorLookupResult {
    SensorFound = 0,
    SensorIdAbsent = 1,
    SensorGroupAbsent = 2,
    SensorIndexAbsent = 3,
};

// The base of every analog transducer device model: its inputs and outputs,
// one characteristic per channel and one for the calculator, the registry of
// the characteristics that the sensor libraries offer and the device
// description accepts, and the configuration image with its linearization
// tables, ADC gain codes and CRC.
class KAnIODevice : public KCfgDevice, private KPluginLoader
{
    Q_OBJECT
public:
    KAnIODevice(EVRTDevId id, uint8_t inputs, uint8_t outputs, bool trOnly);
    ~KAnIODevice() override;

    // Registration of one sensor library's characteristics.
    void usePlugin(QObject* instance) override;
    // The CRC of an image: appended (check false) or checked.
    virtual bool use_crc(QByteArray* image, bool check) const;
    // The derived device appends a sensor type name to every channel page.
    virtual void addSensorTypeNameToCombo(QString name) = 0;
    // The channel's input range, the outputs its ends map to and the output
    // span that sets the linearization tolerance; false when the page has none.
    virtual bool getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                                      float& span) const = 0;
    // The resistance connection in effect on a channel (rcNone when none).
    virtual EResistanceConn getRConn(uint8_t channel) const = 0;

    // The sensor type combo's position of a sensor class, -1 when not
    // offered: the four classes in order, or on a thermoresistance-only
    // device the thermoresistances and the resistances.
    static int kindGroup(bool trOnly, int kind);
    // The widget-tree mask of a row under a sensor type combo that shows
    // for the given sensor classes.
    QByteArray kindMask(std::initializer_list<ESensorClass> kinds) const;

    bool addSensorMap(KSensorMap* entry);
    const KSensorMap* lookupSensor(int group, int index, ESensorLookupResult* result = nullptr) const;
    const KSensorMap* lookupSensor(uint16_t id, ESensorLookupResult* result = nullptr) const;
    // The registry's entry of a channel's sensor; null where it has none.
    const KSensorMap* channelSensorMap(int channel) const
    {
        return channel >= 0 && channel < 2 ? lookupSensor(uint16_t(channelSensor[channel].data.id)) : nullptr;
    }
    bool updateSensor(KSensor* target, int group, int index);
    void initSensorTypeCombo();
    void setSpinData(uint8_t channel, ESensorId id, QDoubleSpinBox* lowSpin, QDoubleSpinBox* highSpin, bool force);
    void update_TR_bases_combo(const KSensor* sensor, QComboBox* combo);
    void comboPosTo_TR_base(int position, KSensor* sensor);

    template <class Form>
    void updateUI_for_sensor(uint8_t channel, Form* form, const KSensor* sensor, int group, int index,
                             QDoubleSpinBox* inputSpin);
    template <class Form>
    bool updateTLimitsFor(Form* form, const KSensor* sensor, float* minSpanTarget);

    // Configuration image: read in blocks with its CRC checked; written
    // as the page's rows, then the sensors, connections, ADC gains and
    // linearization tables of the channels and the CRC, in blocks.
    EDevOperResult readImage(KProto* proto, QByteArray& image) override;
    EDevOperResult beginImageWrite(QByteArray& image) override;
    EDevOperResult endImageWrite(QByteArray& image) override;
    bool sendImage(KProto* proto, const QByteArray& image) override;
    QByteArray* readCfgDataBufFromDevice(KProto* proto, EDevOperResult& result) const;
    const KSensorMap* preprocessNoWidgetRdData(uint8_t channel, QByteArray* image, const char* tag) const;
    void correctIC(bool toDevice, uint8_t channel, const KSensor* sensor, QByteArray* image) const;
    // The bytes of a parameter row in the image; false when it has no
    // address or the image does not reach it.
    static bool rowBytes(const QByteArray* image, const KParamDescr& row, QByteArray* bytes);
    // The input code an image stores for a channel, as the device keeps it
    // (before correctIC turns it into the page's coding); none when the
    // image holds none.
    std::optional<float> storedInputCode(uint8_t channel, const QByteArray& image) const;
    // Whether a stored input code is one that a channel whose sensor is of
    // `kind` writes: the thermocouple's or the voltage input's code, a
    // listed connection of a thermoresistance, a listed connection plus the
    // base of a resistance input.
    bool inputCodeFits(int kind, float code) const;
    // What this model lacks (the second channel of a one-channel model, the
    // input of an output-only channel): no editor of the page holds it, so
    // a write gives back the bytes the device that was read holds there.
    // A device read keeps its image for that (image indexed by
    // configuration address); any other source (a file, the defaults)
    // drops it (null), and those bytes are written erased.
    void holdAbsentBytes(const QByteArray* image);
    // A read whose unit went or changed while its image went on the page:
    // those bytes were that unit's, and no other unit gets them.
    void readUnitLeft() override { holdAbsentBytes(nullptr); }
    void prepareWriteCfgData(wtc_t& save) override;
    void prepareUiForCmp(QString source) override;

    // Linearization tables of a channel: the whole search, or one attempt.
    bool linearize(uint8_t channel, QByteArray* image) const;
    bool linearize_to(uint8_t channel, double inLow, double inHigh, double outLow, double outHigh, double tolerance,
                      QByteArray* image) const;
    // ADC gain code of a channel; 0 stored, else the reason (see kadcgain.h).
    int operating_range_to_ee(uint8_t channel, QByteArray* image) const;

    // Calculator tab: its page, hookups and widget tree.
    void createToolsFace(QString title);
    void connectToolsFace();
    void buildToolsTree();
    // 0 (the first tab) for a model with outputs, -1 without the tab.
    int tools_tab_index() const;
    // The output kind the calculator's output combo selects (its first kind
    // when it selects none); null when the device offers none.
    const KOutputDescr* getToolsOutputDescr() const;
    // Output for input x over the range of two boxes, and the inverse.
    double getToolsOutES(double x, const QDoubleSpinBox* loSpin, const QDoubleSpinBox* hiSpin) const;
    double getToolsInES(double y, const QDoubleSpinBox* loSpin, const QDoubleSpinBox* hiSpin) const;
    // Shows an output value with its accuracy band.
    void useToolsOutES(double y);
    void updateTLimits(Ui::KTOOLS* form, const KSensor* sensor);
    // Keeps each of the calculator's three limit pairs at least its minimal
    // span apart, whatever set their ranges.
    void keepToolsLimitsApart();
    void addToolsTableItem(double value, int row, int column, int decimals, bool italic);
    void updateToolsTable();

    // The sensor type names in combo order, as initSensorTypeCombo found them.
    QStringList sensorTypeNames() const { return typeNames; }
    // A base resistance as the base resistance combos name it.
    static QString baseResistanceText(float r0);
    // Every text the characteristic and base resistance combos can be filled
    // with, so that their columns are made wide enough once.
    QStringList characteristicNames() const;
    QStringList baseResistanceTexts() const;
    // The test point table's possible column headers: input columns, then
    // the three output columns of every output kind the device offers.
    QStringList toolsHeaderTexts() const;

    uint8_t inputCount;
    uint8_t outputCount;
    uint8_t channelCount;
    bool trOnly;
    KSensor channelSensor[2];
    KSensor toolsSensor;
    KWidgetTreeItem* toolsRoot = nullptr;
    QList<KSensorMap*>* sensorMaps;
    float toolsMinSpan = 1;
    Ui::KTOOLS* tools = nullptr; // the calculator's form, set up by createToolsFace

public slots:
    // Calculator events.
    void toolsSensorChanged(int group, int index);
    void calc_sensorTypeChanged(int position);
    void calc_sensorCharChanged(int position);
    void calc_sensor_base_changed(int position);
    void calc_out_changed(int);
    void calc_temp_changed(double t);
    void calc_input_changed(double x);
    void calc_output_changed(double y);
    void calc_tc_temp_changed(double);
    void calc_t_max_changed(double v);
    void calc_t_min_changed(double v);
    void calc_v_max_changed(double v);
    void calc_v_min_changed(double v);
    void calc_r_max_changed(double v);
    void calc_r_min_changed(double v);
    void calc_ref_point_count_changed(int);
    void calc_ref_offset_changed(double);
    void calc_temp_radio_clicked(bool checked);
    void calc_input_radio_clicked(bool checked);
    void calc_output_radio_clicked(bool checked);

private:
    // The addresses of what this model lacks (holdAbsentBytes), true by
    // configuration address: the rows of such a channel no node of the page
    // carries, its gain code, segment count and tables; never a byte a row
    // of the page writes.
    QVector<bool> absentAddresses() const;
    // The image of the device read last, while the page holds it.
    QByteArray absentSource;

    // The registry entry the calculator's two sensor combos select.
    const KSensorMap* toolsEntry() const;
    // Whether a signal comes from a widget of the calculator page.
    bool fromToolsPage() const;

    QStringList typeNames;
};

template <class Form>
void KAnIODevice::updateUI_for_sensor(uint8_t channel, Form* form, const KSensor* sensor, int group, int index,
                                      QDoubleSpinBox* inputSpin)
{
    form->sensorTypeCombo->blockSignals(true);
    form->sensorCharCombo->blockSignals(true);
    int kind = sensor ? sensor->data.kind : 0;
    form->sensorCharCombo->clear();
    for (const KSensorMap* entry : *sensorMaps) {
        if (entry->group != group)
            continue;
        form->sensorCharCombo->insertItem(entry->index, entry->sensor ? entry->sensor->name : QString());
        kind = entry->sensor ? entry->sensor->data.kind : 0;
    }
    switch (kind) {
    case scThermoresistance:
        form->t_max_spin->setSingleStep(5);
        form->t_min_spin->setSingleStep(5);
        if (inputSpin) {
            inputSpin->setSuffix(KAnIODevice::tr(" Ohm"));
            inputSpin->setDecimals(2);
        }
        update_TR_bases_combo(sensor, form->sensor_base_combo);
        break;
    case scThermocouple:
        form->t_max_spin->setSingleStep(50);
        form->t_min_spin->setSingleStep(50);
        if (inputSpin) {
            inputSpin->setSuffix(KAnIODevice::tr(" mV"));
            inputSpin->setDecimals(3);
        }
        break;
    case scVoltage:
        setSpinData(channel, sidULin, form->v_min_spin, form->v_max_spin, false);
        if (inputSpin) {
            inputSpin->setSuffix(KAnIODevice::tr(" mV"));
            inputSpin->setDecimals(3);
        }
        break;
    case scResistance:
        setSpinData(channel, sidRLin, form->r_min_spin, form->r_max_spin, false);
        if (inputSpin) {
            inputSpin->setSuffix(KAnIODevice::tr(" Ohm"));
            inputSpin->setDecimals(2);
        }
        break;
    default:
        break;
    }
    form->sensorTypeCombo->setCurrentIndex(group);
    form->sensorCharCombo->setCurrentIndex(index);
    form->sensorTypeCombo->blockSignals(false);
    form->sensorCharCombo->blockSignals(false);
}

template <class Form>
bool KAnIODevice::updateTLimitsFor(Form* form, const KSensor* sensor, float* minSpanTarget)
{
    if (!sensor || !lookupSensor(uint16_t(sensor->data.id)))
        return false;
    form->sensor_base_combo->setEnabled(true);
    form->t_max_spin->setEnabled(true);
    form->t_min_spin->setEnabled(true);
    if (sensor->data.kind != scThermoresistance && sensor->data.kind != scThermocouple)
        return true;
    const KSensorDescr* d = sensor->descr;
    const float hi = d ? d->tHigh : 1;
    const float lo = d ? d->tLow : 0;
    if (minSpanTarget)
        *minSpanTarget = d ? d->minSpan : 1;
    form->t_max_spin->setRange(lo, hi);
    form->t_min_spin->setRange(lo, hi);
    // A box that keeps what its source gave takes no value of the rule's.
    if (!kunheld::keepsSource(form->t_max_spin))
        form->t_max_spin->setValue(hi);
    if (!kunheld::keepsSource(form->t_min_spin))
        form->t_min_spin->setValue(lo);
    return true;
}
