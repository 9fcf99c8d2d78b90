// Links the VRT-271's ADC tables into a test program.
#include "x7xfixtures.h"
#include "kx7xtables.h"

const uint16_t r_levels[3][4] = {{240, 120, 60, 0}, {480, 240, 120, 0}, {240, 120, 60, 0}};
const uint16_t u_levels[5] = {146, 73, 36, 18, 9};

int x7xtest::linkedSeries() { return 271; }
const KDevDescr& x7xtest::linkedDescr() { return vrt271Descr; }
