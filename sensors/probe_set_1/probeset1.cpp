/*
 * Builds the library root over its table of ten sensor descriptions.
 */
#include "probeset1.h"

probe_set_1::probe_set_1()
    : QObject(nullptr)
    , KSensorLib(sDescrQnty, sDescr)
{
}
