/*
 * Registers the VRT-670 series: it names the family, gives its description and picture, and builds
 * one device page per attribute-table row, with a proxy class picked from that row's device id.
 */
#include "kvrt670plug.h"

#include "kcommon.h"
#include "kvrt670device.h"
#include "kvrt670proxy.h"
#include "kvrt670tables.h"

KVRT670Plug::KVRT670Plug() : KVRTx7xPlug(attr670Qnty, attr670, "VRT-670")
{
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
    // A row outside the table yields no device, so callers must handle null.
    if (row < 0 || row >= attr670Qnty)
        return nullptr;
    const devattr_t& attr = attr670[row];
    // The policy follows the device id, not the row.
    KVRT670Proxy* proxy;
    // Two ids share each proxy class; any id not listed here, including unknown ones, gets
    // KVRT670_10x.
    switch (int(attr.id)) {
    case 80:
    case 81:
        proxy = new KVRT670_22x(false, true);
        break;
    case 82:
    case 83:
        proxy = new KVRT670_20x(false, true);
        break;
    case 84:
    case 85:
        proxy = new KVRT670_12x(false, true);
        break;
    case 86:
    case 87:
        proxy = new KVRT670_11x(false, true);
        break;
    default:
        proxy = new KVRT670_10x(false, true);
        break;
    }
    // The displayed name is the family text followed by the row's suffix.
    const QString shown = getCT(ctFamily) + QString::fromUtf8(attr.suffix);
    return new KVRT670Device(attr.id, attr670Qnty, attr670, row, proxy, &modelNames[row], &shown,
                             attr.isolated != 0);
}
