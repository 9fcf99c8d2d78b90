#pragma once

#include "kdevice.h"
#include "plugindevice.h"
#include "readwriteproperty.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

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

// Pages left showing other sensors than a fresh one.
inline QList<QPair<QString, std::function<void(KDevice*)>>> classStates(bool trOnly)
{
    // Type 1 is the resistance input on a thermoresistance-only model.
    return {{trOnly ? "a page showing resistances" : "a page showing thermocouples", sensor(1, trOnly ? nullptr : "J")},
            {"a page showing Cu 0.00426", sensor(0, "Cu α=0.00426")}};
}

} // namespace x7xedits
