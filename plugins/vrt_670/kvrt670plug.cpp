#include "kvrt670plug.h"

#include "kcommon.h"
#include "kvrt670device.h"
#include "kvrt670diagram.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

KVRT670Plug::KVRT670Plug() : KVRTx7xPlug(attr670Qnty, attr670, "VRT-670")
{
    initVrt670Pictures();
    commonName = getCT(ctFamily) + "-670";
}

KVRT670Plug::~KVRT670Plug() = default;

QString KVRT670Plug::common_description() const
{
    return getCT(ct670Description);
}

QString KVRT670Plug::common_picture() const
{
    return QStringLiteral(":/vrt670/group");
}

KDevice* KVRT670Plug::createDevice(int row)
{
    if (row < 0 || row >= modelNames.size())
        return nullptr;
    // The device keeps a pointer into this list: read it without detaching,
    // so the pointer stays where the list's data lives.
    return createVrt670Device(row, &modelNames.at(row));
}
