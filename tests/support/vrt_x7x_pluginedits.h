#pragma once

#include "kdevice.h"
#include "plugindevice.h"
#include "readwriteproperty.h"
#include "vrt_x7x_image.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtTest>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

// Edits of an analog model's channel pages as a user makes them, through
// the page's widgets only (for the plug-in tests, which know the model only
// as a KDevice): the editors a channel page shows, by object name. What
// reaches into the model is unchecked as plugindevice.h tells; the lambdas
// only hand the model on.
namespace x7xedits {

// The channel page an editor sits on (the calculator's page is not one).
inline QWidget* channelPage(QWidget* editor)
{
    for (QWidget* w = editor ? editor->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("KVRTx7x"))
            return w;
    return nullptr;
}

// The editors of that name that the channel pages show, channel 1 first.
template <class Editor> PLUGIN_CALLS QList<Editor*> shown(KDevice* dev, const char* name)
{
    QList<Editor*> editors;
    for (Editor* e : dev->face->findChildren<Editor*>(QLatin1String(name)))
        if (QWidget* page = channelPage(e))
            if (e->isVisibleTo(page))
                editors << e;
    return editors;
}

// Chooses a sensor on every input a user can set: its type's position,
// then its characteristic by name (UTF-8), and the temperature range when
// given (low below high).
PLUGIN_CALLS inline void chooseSensor(KDevice* dev, int type, const char* characteristic = nullptr, int low = 0, int high = 0)
{
    for (QComboBox* combo : shown<QComboBox>(dev, "sensorTypeCombo")) {
        combo->setCurrentIndex(type);
        QWidget* page = channelPage(combo);
        if (characteristic) {
            auto* chars = page->findChild<QComboBox*>(QStringLiteral("sensorCharCombo"));
            chars->setCurrentIndex(chars->findText(QString::fromUtf8(characteristic)));
        }
        if (low < high) {
            page->findChild<QDoubleSpinBox*>(QStringLiteral("t_max_spin"))->setValue(high);
            page->findChild<QDoubleSpinBox*>(QStringLiteral("t_min_spin"))->setValue(low);
        }
    }
}

// The same as an edit to hand around.
inline std::function<void(KDevice*)> sensor(int type, const char* characteristic = nullptr, int low = 0,
                                             int high = 0)
{
    return [=](KDevice* dev) { chooseSensor(dev, type, characteristic, low, high); };
}

// One edit after another.
inline std::function<void(KDevice*)> then(std::function<void(KDevice*)> first, std::function<void(KDevice*)> second)
{
    return [=](KDevice* dev) {
        first(dev);
        second(dev);
    };
}

// The sources of every sensor class a model offers (a thermoresistance-only
// one: the resistance input), and sensors switched after another one left
// its values in the rows the new one hides; each with the bytes and keys
// its cases change.
inline QList<ReadWriteProperty::Source> classSources(bool trOnly, const QList<int>& stored,
                                                     const QList<uint8_t>& codes,
                                                     const QList<QPair<QString, QStringList>>& keys)
{
    if (trOnly)
        return {
            {"resistance", sensor(1), stored, codes, keys},
            {"resistance after Cu 0.00426", then(sensor(0, "Cu α=0.00426"), sensor(1)), stored, codes, keys},
        };
    return {
        {"thermocouple", sensor(1, "J", 0, 500), stored, codes, keys},
        {"voltage", sensor(2), stored, codes, keys},
        {"resistance", sensor(3), stored, codes, keys},
        {"voltage after a thermocouple", then(sensor(1, "J"), sensor(2)), stored, codes, keys},
        {"thermocouple after Cu 0.00426", then(sensor(0, "Cu α=0.00426"), sensor(1, "J", 0, 500)), stored, codes,
         keys},
    };
}

// The first channel page's editor of that name, where the page shows it.
template <class Editor> PLUGIN_CALLS Editor* first(KDevice* dev, const char* name)
{
    const QList<Editor*> editors = shown<Editor>(dev, name);
    return editors.isEmpty() ? nullptr : editors.first();
}

// One step of a box or a list with the arrow keys, as a user takes it;
// whether the value moved.
inline bool stepKey(QWidget* editor, Qt::Key key)
{
    float before = 0, after = 0;
    auto value = [editor](float* v) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            *v = float(combo->currentIndex());
        else if (auto* box = qobject_cast<QDoubleSpinBox*>(editor))
            *v = float(box->value());
    };
    value(&before);
    editor->setFocus();
    QTest::keyClick(editor, key);
    value(&after);
    return after != before;
}

// Round trips a user makes on channel 1 after a load, each put back as it
// was: another sensor class and back; another characteristic and back,
// with the base resistance and the temperature range chosen again; the
// range's lower end a step down and back. Each remembers what it changed
// for its way back.
inline QList<ReadWriteProperty::RoundTrip> classRoundTrips()
{
    using Trip = ReadWriteProperty::RoundTrip;
    QList<Trip> trips;

    auto type = std::make_shared<int>(-1);
    trips << Trip{"another sensor class and back",
                  [type](KDevice* dev) {
                      *type = -1;
                      auto* combo = first<QComboBox>(dev, "sensorTypeCombo");
                      if (!combo || combo->currentIndex() < 0 || combo->count() < 2)
                          return;
                      *type = combo->currentIndex();
                      stepKey(combo, *type + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
                  },
                  [type](KDevice* dev) {
                      auto* combo = first<QComboBox>(dev, "sensorTypeCombo");
                      if (!combo || *type < 0)
                          return;
                      stepKey(combo, combo->currentIndex() < *type ? Qt::Key_Down : Qt::Key_Up);
                  },
                  {"sensorTypeCombo", "sensorCharCombo"}};

    // Every input through another class, one after the other, and back in
    // the same order: each channel's way crosses the other's.
    auto types = std::make_shared<QList<int>>();
    trips << Trip{"every input's sensor class and back, crossing",
                  [types](KDevice* dev) {
                      types->clear();
                      for (QComboBox* combo : shown<QComboBox>(dev, "sensorTypeCombo")) {
                          const int was = combo->currentIndex();
                          *types << was;
                          if (was >= 0 && combo->count() > 1)
                              stepKey(combo, was + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
                      }
                  },
                  [types](KDevice* dev) {
                      const QList<QComboBox*> combos = shown<QComboBox>(dev, "sensorTypeCombo");
                      for (int i = 0; i < combos.size() && i < types->size(); ++i)
                          if (types->at(i) >= 0)
                              stepKey(combos.at(i), combos.at(i)->currentIndex() < types->at(i) ? Qt::Key_Down : Qt::Key_Up);
                  },
                  {"sensorTypeCombo", "sensorCharCombo"}};

    struct Characteristic
    {
        int index = -1;
        int base = -1;
        double high = 0, low = 0;
        bool range = false;
    };
    auto chosen = std::make_shared<Characteristic>();
    trips << Trip{"another characteristic and back",
                  [chosen](KDevice* dev) {
                      *chosen = Characteristic();
                      auto* combo = first<QComboBox>(dev, "sensorCharCombo");
                      if (!combo || combo->currentIndex() < 0 || combo->count() < 2)
                          return;
                      chosen->index = combo->currentIndex();
                      if (auto* base = first<QComboBox>(dev, "sensor_base_combo"))
                          if (!kunheld::isMarked(base))
                              chosen->base = base->currentIndex();
                      auto* high = first<QDoubleSpinBox>(dev, "t_max_spin");
                      auto* low = first<QDoubleSpinBox>(dev, "t_min_spin");
                      chosen->range = high && low && !kunheld::keepsSource(high) && !kunheld::keepsSource(low);
                      if (chosen->range) {
                          chosen->high = high->value();
                          chosen->low = low->value();
                      }
                      stepKey(combo, chosen->index + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
                  },
                  [chosen](KDevice* dev) {
                      auto* combo = first<QComboBox>(dev, "sensorCharCombo");
                      if (!combo || chosen->index < 0)
                          return;
                      stepKey(combo, combo->currentIndex() < chosen->index ? Qt::Key_Down : Qt::Key_Up);
                      auto* base = first<QComboBox>(dev, "sensor_base_combo");
                      while (base && chosen->base >= 0 && base->currentIndex() != chosen->base
                             && stepKey(base, base->currentIndex() < chosen->base ? Qt::Key_Down : Qt::Key_Up)) {
                      }
                      if (!chosen->range)
                          return;
                      // The range as it was, in one go each (typed digit by
                      // digit it would pass through narrower ranges): the
                      // end that keeps the range wide first.
                      auto* high = first<QDoubleSpinBox>(dev, "t_max_spin");
                      auto* low = first<QDoubleSpinBox>(dev, "t_min_spin");
                      if (!high || !low)
                          return;
                      if (chosen->high >= low->value()) {
                          high->setValue(chosen->high);
                          low->setValue(chosen->low);
                      } else {
                          low->setValue(chosen->low);
                          high->setValue(chosen->high);
                      }
                  },
                  {"sensorCharCombo", "sensorTypeCombo", "sensor_base_combo", "t_max_spin", "t_min_spin"}};

    auto lowered = std::make_shared<QString>();
    trips << Trip{"the range's lower end a step down and back",
                  [lowered](KDevice* dev) {
                      lowered->clear();
                      for (const char* name : {"t_min_spin", "v_min_spin", "r_min_spin"}) {
                          auto* box = first<QDoubleSpinBox>(dev, name);
                          if (!box || kunheld::keepsSource(box))
                              continue;
                          if (stepKey(box, Qt::Key_Down))
                              *lowered = QString::fromLatin1(name);
                          return;
                      }
                  },
                  [lowered](KDevice* dev) {
                      if (lowered->isEmpty())
                          return;
                      if (auto* box = first<QDoubleSpinBox>(dev, lowered->toLatin1().constData()))
                          stepKey(box, Qt::Key_Up);
                  },
                  {"t_min_spin", "v_min_spin", "r_min_spin"}};
    return trips;
}

// The editors of that name on the channel pages, shown or not.
template <class Editor> PLUGIN_CALLS QList<Editor*> onChannels(KDevice* dev, const char* name)
{
    QList<Editor*> editors;
    for (Editor* e : dev->face->findChildren<Editor*>(QLatin1String(name)))
        if (channelPage(e))
            editors << e;
    return editors;
}

// A page a user changed in many rows: Ni 0.00617 over 20..120 °C, the last
// connection, output kind and filter, both thresholds on at 30 and 100.
PLUGIN_CALLS inline void changeManyRows(KDevice* dev)
{
    chooseSensor(dev, 0, "Ni α=0.00617", 20, 120);
    for (const char* name : {"conn_combo", "out_combo", "filter_combo", "threshold_combo"})
        for (QComboBox* combo : onChannels<QComboBox>(dev, name))
            if (combo->isEnabled() && combo->count() > 1)
                combo->setCurrentIndex(combo->count() - 1);
    for (QSpinBox* box : onChannels<QSpinBox>(dev, "high_threshold_spin"))
        box->setValue(100);
    for (QSpinBox* box : onChannels<QSpinBox>(dev, "low_threshold_spin"))
        box->setValue(30);
    for (QDoubleSpinBox* box : onChannels<QDoubleSpinBox>(dev, "wire_res_spin"))
        box->setValue(2.5);
}

// A page that held another file: a voltage input (a thermoresistance-only
// model: a resistance) with its range narrowed, saved, then the page reset
// and the file opened again.
PLUGIN_CALLS inline void holdAnotherFile(KDevice* dev, bool trOnly)
{
    chooseSensor(dev, trOnly ? 1 : 2);
    for (const char* name : {"v_min_spin", "r_min_spin"})
        for (QDoubleSpinBox* box : shown<QDoubleSpinBox>(dev, name))
            box->setValue(box->value() + 20);
    reopenOwnSave(dev);
}

// Pages left in other states than a fresh one: showing other sensors, changed
// by a user in many rows, holding another file.
inline QList<QPair<QString, std::function<void(KDevice*)>>> classStates(bool trOnly)
{
    // Type 1 is the resistance input on a thermoresistance-only model.
    return {{trOnly ? "a page showing resistances" : "a page showing thermocouples", sensor(1, trOnly ? nullptr : "J")},
            {"a page showing Cu 0.00426", sensor(0, "Cu α=0.00426")},
            {"a page a user changed", [](KDevice* dev) { changeManyRows(dev); }},
            {"a page that held another file", [trOnly](KDevice* dev) { holdAnotherFile(dev, trOnly); }}};
}

// The rows outside the channel forms, given what the page cannot hold (no
// finite number, a text, a code no entry has, a number out of range): the
// serial page's where the series has one, and the calculator's stored rows.
inline QList<QPair<QString, QStringList>> outsideChannelKeys(bool serial)
{
    QList<QPair<QString, QStringList>> keys{
        {"Channel 1/Ref point count", {"nan", "inf", "-inf", "abc", "300"}},
        {"Channel 1/Ref table offset", {"nan", "inf", "abc"}},
    };
    if (serial)
        keys << qMakePair(QString("Serial/Modbus address"), QStringList{"nan", "inf", "-inf", "abc", "200"})
             << qMakePair(QString("Serial/Interframe interval"), QStringList{"nan", "inf", "1"})
             << qMakePair(QString("Serial/Link check"), QStringList{"1.5", "nan", "inf", "abc", "7"})
             << qMakePair(QString("Serial/Link break timeout"), QStringList{"nan", "inf", "-inf", "abc"})
             << qMakePair(QString("Serial/Parity index"), QStringList{"nan", "1.5"});
    return keys;
}

// Pages whose rows outside the channel forms a user changed, or a file gave
// other numbers (link checking on with its timeout, or off).
inline QList<QPair<QString, std::function<void(KDevice*)>>> outsideChannelStates(bool serial)
{
    PageEntries entries{{"ref_point_spin", 36}, {"ref_offset_spin", 3}};
    FileKeys keys{{"Channel 1/Ref point count", "12"}, {"Channel 1/Ref table offset", "20"}};
    if (serial) {
        entries << qMakePair(QString("mb_address_spin"), 2) << qMakePair(QString("mb_interval_spin"), 9)
                << qMakePair(QString("mb_link_check_combo"), 1) << qMakePair(QString("mb_break_spin"), 2500)
                << qMakePair(QString("parity_combo"), 2);
        keys << qMakePair(QString("Serial/Modbus address"), QString("2"))
             << qMakePair(QString("Serial/Link check"), QString("1"))
             << qMakePair(QString("Serial/Link break timeout"), QString("1500"));
    }
    auto states = pagesLeftWith(entries);
    states << qMakePair(QString("a file of other numbers there"), heldFile(keys));
    return states;
}

// One model of a plug-in as the property tests take it: a memory of
// `memorySize` bytes, whose image of `length` bytes at `start` a changed
// image needs the CRC of to be read.
template <class Interface>
ReadWriteProperty modelProperty(Interface* plug, const QString& name, int memorySize, int start, int length)
{
    ReadWriteProperty p;
    p.make = [plug, name] { return makePluginModel(plug, name); };
    p.oneModel = true;
    p.memorySize = memorySize;
    p.fixChecksum = [start, length](QByteArray& m) { mendImageCrc(m, start, length); };
    return p;
}

} // namespace x7xedits
