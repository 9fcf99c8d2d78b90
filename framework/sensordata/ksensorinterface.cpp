/*
 * Gives the interface's virtual destructor its one defaulted, out-of-line definition.
 */
#include "ksensorinterface.h"

KSensorInterface::~KSensorInterface() = default;
