// The device operations of a VRT-640 carrier over the serial bus.
#include "kvrt640device.h"

#include <QFile>

// Reading, writing and comparing over the bus are not offered yet: each
// reports its failure without touching the link or the page.
EDevOperResult KVRT640::read_cfg_from_device(KProto*)
{
    return DevOperReadFailed;
}

EDevOperResult KVRT640::write_cfg_to_device(KProto*)
{
    return DevOperWriteFailed;
}

EDevOperResult KVRT640::compare_to_file(QFile&)
{
    return DevOperIncompatibleConfig;
}

EDevOperResult KVRT640::compare_to_device(KProto*)
{
    return DevOperReadFailed;
}

void KVRT640::prepareUiForCmp(QString) {}

void KVRT640::leave(bool) {}

// The series has no firmware upgrade.
EDevOperResult KVRT640::update_fw(KProto*, QByteArray*)
{
    return DevOperWriteFailed;
}
