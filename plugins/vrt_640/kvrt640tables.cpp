/*
 * Holds the module kinds a VRT-640 place can take and maps combo items, module ids and channel
 * counts onto that table, translating a kind's name only when it is asked for.
 */
#include "kvrt640tables.h"

#include <QCoreApplication>

const KVRT640ModuleDescr moduleDescr[moduleDescrQnty] = {
    {0, KVRT640ModuleDescr::classGeneric, moduleUnmonitored, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "Unmonitored")},
    {1, KVRT640ModuleDescr::classGeneric, moduleMonitored1,
     QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "1 channel monitored")},
    {2, KVRT640ModuleDescr::classGeneric, moduleMonitored2,
     QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "2 channels monitored")},
    {1, KVRT640ModuleDescr::classVrt670, moduleVrt670_10X, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-670-10X")},
    {1, KVRT640ModuleDescr::classVrt670, moduleVrt670_11X, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-670-11X")},
    {2, KVRT640ModuleDescr::classVrt670, moduleVrt670_12X, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-670-12X")},
    {2, KVRT640ModuleDescr::classVrt670, moduleVrt670_20X, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-670-20X")},
    {2, KVRT640ModuleDescr::classVrt670, moduleVrt670_22X, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-670-22X")},
    {0, KVRT640ModuleDescr::classVrt5XX, moduleVrt5XX, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-5XX")},
    {0, KVRT640ModuleDescr::classVrt735, moduleVrt735, QT_TRANSLATE_NOOP("KVRT640ModuleDescr", "VRT-735")},
};

QString KVRT640ModuleDescr::getName() const
{
    // The name was marked under this same context, so the lookup finds its translation, or gives
    // back the untranslated text when there is none.
    return QCoreApplication::translate("KVRT640ModuleDescr", name.constData());
}

int moduleRowForId(int id)
{
    if (id == moduleNone)
        return -1;
    for (int row = 0; row < moduleDescrQnty; ++row)
        if (moduleDescr[row].id == id)
            return row;
    return -1;
}

int moduleChannelsForItem(int item)
{
    // Item 0 is "None"; e.g. item 3 reads row 2, which has two monitored channels.
    if (item < 1 || item > moduleDescrQnty)
        return 0;
    return moduleDescr[item - 1].channels;
}

QByteArray moduleChannelString()
{
    // The leading '0' stands for "None"; with the table as it is, the result is "00111111100", one
    // character per item.
    QByteArray text("0");
    for (int row = 0; row < moduleDescrQnty; ++row)
        text += moduleDescr[row].channels > 0 ? '1' : '0';
    return text;
}
