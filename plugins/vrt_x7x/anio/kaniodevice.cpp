/*
 * Keeps an analog device's registry of sensor characteristics and fills the channel and calculator
 * widgets from it. The constructor asks loadPlugins for two keyed sensor libraries, and usePlugin
 * registers each characteristic that initializes; addSensorMap places it by sensor class
 * (kindGroup) and by arrival within that class, so its group and index are its positions in the
 * type and characteristic combos. lookupSensor finds entries by that pair or by sensor id, and the
 * combo and spin helpers read the entries' descriptions for limits, base resistances and type
 * names.
 */
#include "kaniodevice.h"

#include "ksensorinterface.h"
#include "ktools_form.h"
#include "kwidgettreeitem.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLocale>

namespace {

// A characteristic's name with the number locale's decimal sign in its
// numbers, as the sample frequencies write theirs: "Pt α=0,00385" in
// Russian. Only the name shown changes; sources keep the sensor's id.
QString localName(QString name)
{
    const QChar sign = QLocale().decimalPoint();
    // Starting at 1 and stopping before the last character gives every dot checked a neighbour on
    // each side: "0.00385" becomes "0,00385" in Russian, while a dot after a letter stays.
    for (int i = 1; i + 1 < name.size(); ++i)
        if (name.at(i) == QLatin1Char('.') && name.at(i - 1).isDigit() && name.at(i + 1).isDigit())
            name[i] = sign;
    return name;
}

} // namespace

// channelCount is the larger count: 1 input and 2 outputs give 2.
KAnIODevice::KAnIODevice(EVRTDevId id, uint8_t inputs, uint8_t outputs, bool trOnly)
    : KCfgDevice(id)
    , inputCount(inputs)
    , outputCount(outputs)
    , channelCount(inputs > outputs ? inputs : outputs)
    , trOnly(trOnly)
    , sensorMaps(new QList<KSensorMap*>)
    , tools(new Ui::KTOOLS()) // value-initialised: no widgets until createToolsFace
{
    // A face already set is kept; only without one does a bare frame under the page host serve.
    if (!face)
        face = new QFrame(pageHost());
    const QStringList keys = {QStringLiteral("stock_probes_plug"), QStringLiteral("probe_set_1_plug")};
    loadPlugins(QCoreApplication::instance(), &keys);
}

KAnIODevice::~KAnIODevice()
{
    delete toolsRoot;
    delete tools;
    // The registry owns each entry and its sensor, so both go before the list itself.
    for (KSensorMap* entry : *sensorMaps) {
        delete entry->sensor;
        delete entry;
    }
    delete sensorMaps;
}

void KAnIODevice::usePlugin(QObject* instance)
{
    if (!instance)
        return;
    auto* lib = qobject_cast<KSensorInterface*>(instance);
    if (!lib)
        return;
    const QList<ESensorId> ids = lib->sensors();
    for (ESensorId sid : ids) {
        auto* entry = new KSensorMap;
        entry->sensor = lib->get_sensor(sid);
        if (!entry->sensor) {
            delete entry;
            continue;
        }
        // An entry whose sensor fails init or that addSensorMap refuses is deleted with its
        // sensor; only accepted entries stay.
        if (!entry->sensor->init() || !addSensorMap(entry)) {
            delete entry->sensor;
            delete entry;
        }
    }
}

int KAnIODevice::kindGroup(bool trOnly, int kind)
{
    if (kind < scThermoresistance || kind > scResistance)
        return -1;
    if (!trOnly)
        return kind - scThermoresistance;
    // Without trOnly, each class in the range maps to its offset from scThermoresistance; with it,
    // only thermoresistance (0) and resistance (1) get a group, the classes between give -1.
    return kind == scThermoresistance ? 0 : kind == scResistance ? 1 : -1;
}

QByteArray KAnIODevice::kindMask(std::initializer_list<ESensorClass> kinds) const
{
    // One '0' or '1' character per group: a thermoresistance-only device asked for {scResistance}
    // gives "01"; classes with no group are skipped.
    QByteArray mask(trOnly ? 2 : 4, '0');
    for (ESensorClass kind : kinds) {
        const int group = kindGroup(trOnly, kind);
        if (group >= 0)
            mask[group] = '1';
    }
    return mask;
}

bool KAnIODevice::addSensorMap(KSensorMap* entry)
{
    if (!entry || !entry->sensor)
        return false;
    const int kind = entry->sensor->data.kind;
    const int8_t group = int8_t(kindGroup(trOnly, kind));
    if (group < 0)
        return false;
    // A registered id already present refuses the entry; otherwise its index is the count already
    // in its group, so the first of a group gets 0, the next 1.
    int inGroup = 0;
    for (const KSensorMap* other : *sensorMaps) {
        if (other->sensor->data.id == entry->sensor->data.id)
            return false;
        if (other->group == group)
            ++inGroup;
    }
    entry->group = group;
    entry->index = int8_t(inGroup);
    entry->sensor->name = localName(entry->sensor->name);
    sensorMaps->append(entry);
    return true;
}

const KSensorMap* KAnIODevice::lookupSensor(int group, int index, ESensorLookupResult* result) const
{
    bool groupSeen = false;
    for (const KSensorMap* entry : *sensorMaps) {
        if (entry->group != group)
            continue;
        groupSeen = true;
        if (entry->index == index) {
            if (result)
                *result = SensorFound;
            return entry;
        }
    }
    // groupSeen tells a group with no such index from a group with no entries at all.
    if (result)
        *result = groupSeen ? SensorIndexAbsent : SensorGroupAbsent;
    return nullptr;
}

const KSensorMap* KAnIODevice::lookupSensor(uint16_t id, ESensorLookupResult* result) const
{
    const KSensorMap* found = nullptr;
    // The loop does not stop at a match, so the last entry with the id is returned.
    for (const KSensorMap* entry : *sensorMaps)
        if (entry->sensor && entry->sensor->data.id == id)
            found = entry;
    if (result)
        *result = found ? SensorFound : SensorIdAbsent;
    return found;
}

bool KAnIODevice::updateSensor(KSensor* target, int group, int index)
{
    const KSensorMap* entry = lookupSensor(group, index);
    if (!entry || !target)
        return false;
    target->copy(entry->sensor);
    return true;
}

void KAnIODevice::initSensorTypeCombo()
{
    typeNames.clear();
    // Names groups 0, 1, 2 in turn, each from the first entry of that group after the previous
    // group's named one: groups 0, 1, 0, 2 yield three names.
    int expected = 0;
    for (const KSensorMap* entry : *sensorMaps) {
        if (entry->group == expected) {
            typeNames.append(entry->sensor->typeName());
            ++expected;
        }
    }
    for (const QString& name : typeNames) {
        addSensorTypeNameToCombo(name);
        // The calculator's combo is null until createToolsFace builds the form, so it only gets
        // names once that has run.
        if (tools && tools->sensorTypeCombo)
            tools->sensorTypeCombo->addItem(name);
    }
}

void KAnIODevice::setSpinData(uint8_t channel, ESensorId id, QDoubleSpinBox* lowSpin, QDoubleSpinBox* highSpin,
                              bool force)
{
    if (!devDescr)
        return;
    const EResistanceConn conn = getRConn(channel);
    // Both boxes get the same range from the limits for this channel's connection; force also puts
    // the high box at hi and the low one at lo.
    const float hi = devDescr->getLimit(id, true, conn);
    const float lo = devDescr->getLimit(id, false, conn);
    highSpin->setMaximum(hi);
    highSpin->setMinimum(lo);
    // A box that keeps what its source gave takes no value of the rule's
    // (the defaults aside).
    if ((highSpin->value() > hi && !kunheld::keepsSource(highSpin)) || force)
        highSpin->setValue(hi);
    lowSpin->setMinimum(lo);
    lowSpin->setMaximum(hi);
    if ((lowSpin->value() < lo && !kunheld::keepsSource(lowSpin)) || force)
        lowSpin->setValue(lo);
}

void KAnIODevice::update_TR_bases_combo(const KSensor* sensor, QComboBox* combo)
{
    if (!sensor || sensor->data.kind != scThermoresistance || !combo)
        return;
    combo->clear();
    const KSensorDescr* d = sensor->descr;
    if (!d)
        return;
    // At most ten bases are listed; the one equal to defaultR0 is selected (the last such), or the
    // first when none equals it.
    const int n = d->r0List.count < 10 ? d->r0List.count : 10;
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        combo->addItem(baseResistanceText(d->r0List.value[i]));
        if (d->r0List.value[i] == d->defaultR0)
            selected = i;
    }
    if (n > 0)
        combo->setCurrentIndex(selected);
}

QStringList KAnIODevice::characteristicNames() const
{
    QStringList names;
    for (const KSensorMap* entry : *sensorMaps)
        if (entry->sensor)
            names << entry->sensor->name;
    return names;
}

QString KAnIODevice::baseResistanceText(float r0)
{
    // 'g' keeps whole numbers plain, so a base of 100 reads "100" plus the translated unit.
    return QString::number(double(r0), 'g') + tr(" Ohm");
}

QStringList KAnIODevice::baseResistanceTexts() const
{
    QStringList texts;
    for (const KSensorMap* entry : *sensorMaps) {
        const KSensorDescr* d = entry->sensor ? entry->sensor->descr : nullptr;
        if (!d || entry->sensor->data.kind != scThermoresistance)
            continue;
        const int n = d->r0List.count < 10 ? d->r0List.count : 10;
        for (int i = 0; i < n; ++i)
            texts << baseResistanceText(d->r0List.value[i]);
    }
    // A base that several characteristics list appears once.
    texts.removeDuplicates();
    return texts;
}

void KAnIODevice::comboPosTo_TR_base(int position, KSensor* sensor)
{
    if (!sensor || sensor->data.kind != scThermoresistance || !sensor->descr || position < 0)
        return;
    const KSensorDescr* d = sensor->descr;
    const int n = d->r0List.count < 10 ? d->r0List.count : 10;
    // A position past the listed bases falls back to defaultR0; a negative one (an emptied combo)
    // leaves r0 as it was.
    sensor->r0 = position < n ? d->r0List.value[position] : d->defaultR0;
}

// Kept with the class so that code using other parts of the family library
// does not pull in the device base.
#include "moc_kaniodevice.cpp"
