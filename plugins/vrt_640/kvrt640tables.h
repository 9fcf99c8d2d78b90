#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The module id stored for a place in the configuration image.
enum EVRT640ModuleId : uint8_t {
    moduleNone = 0, // an empty place; belongs to no table row
    moduleUnmonitored = 1,
    moduleMonitored1 = 2,
    moduleMonitored2 = 3,
    moduleVrt670_10X = 4,
    moduleVrt670_11X = 5,
    moduleVrt670_12X = 6,
    moduleVrt670_20X = 7,
    moduleVrt670_22X = 8,
    moduleVrt5XX = 9,
    moduleVrt735 = 10,
};

// One kind of module a place can hold.
struct KVRT640ModuleDescr
{
    // The place picture colours the module's tag by it.
    enum class_t : uint8_t {
        classGeneric = 10,
        classVrt670 = 11,
        classVrt735 = 12,
        classVrt5XX = 13,
    };

    uint8_t channels; // monitored channels: 0, 1 or 2
    class_t moduleClass;
    EVRT640ModuleId id;
    QByteArray name; // untranslated

    QString getName() const;
};

// The module table in the item order of every module combo box: row k is
// item k + 1, behind the leading "None".
constexpr int moduleDescrQnty = 10;
extern const KVRT640ModuleDescr moduleDescr[moduleDescrQnty];

// The row that carries module id `id`, or -1 (also for moduleNone).
int moduleRowForId(int id);
// Monitored channels of combo item `item` (0 for "None" and unknown items).
int moduleChannelsForItem(int item);
// One character per module combo item: '1' when its module has a channel
// to check, else '0'.
QByteArray moduleChannelString();
