// The device operations of the VRT-820. Until they are built each reports
// failure and sends nothing.
#include "kvrt820device.h"

EDevOperResult KVRT820::read_cfg_from_device(KProto*)
{
    return DevOperReadFailed;
}

EDevOperResult KVRT820::write_cfg_to_device(KProto*)
{
    return DevOperWriteFailed;
}

EDevOperResult KVRT820::compare_to_file(QFile&)
{
    return DevOperIncompatibleConfig;
}

EDevOperResult KVRT820::compare_to_device(KProto*)
{
    return DevOperReadFailed;
}

void KVRT820::leave(bool) {}

EDevOperResult KVRT820::update_fw(KProto*, QByteArray*)
{
    return DevOperWriteFailed;
}

void KVRT820::prepareUiForCmp(QString) {}
