// Links the VRT-670's ADC tables into a test program.
#include "x7xfixtures.h"
#include "kx7xtables.h"

const uint16_t r_levels[3][4] = {{265, 130, 65, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
const uint16_t u_levels[5] = {146, 73, 36, 18, 9};

int x7xtest::linkedSeries() { return 670; }
const KDevDescr& x7xtest::linkedDescr() { return vrt670Descr; }
