// The place picture: the carrier's places as the page sets them.
#include "kvrt640device.h"

// Not drawn yet: the picture column shows the backplane alone.
void KVRT640::paint_slots() {}
