#include "kvrt271plug.h"

#include "kcommon.h"
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271pictures.h"
#include "kvrt271tables.h"

KVRT271Plug::KVRT271Plug() : KVRTx7xPlug(attr271Qnty, attr271, "VRT-271")
{
    initVrt271Pictures();
    commonName = getCT(ctFamily) + "-271";
}

KVRT271Plug::~KVRT271Plug() = default;

QString KVRT271Plug::common_description() const
{
    return getCT(ct271Description);
}

QString KVRT271Plug::common_picture() const
{
    return QStringLiteral(":/vrt271/group");
}

KDevice* KVRT271Plug::createDevice(int row)
{
    if (row < 0 || row >= modelNames.size())
        return nullptr;
    // The device keeps a pointer into this list: read it without detaching,
    // so the pointer stays where the list's data lives.
    return createVrt271Device(row, &modelNames.at(row));
}
