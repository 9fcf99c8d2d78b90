// Links the ADC tables of one series (X7X_SERIES, 670 or 271) into a test
// program.
#include "vrt_x7x_fixtures.h"
#include "kx7xtables.h"

#if X7X_SERIES == 670
const uint16_t r_levels[3][4] = {{265, 130, 65, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
#elif X7X_SERIES == 271
const uint16_t r_levels[3][4] = {{240, 120, 60, 0}, {480, 240, 120, 0}, {240, 120, 60, 0}};
#else
#error "X7X_SERIES must be 670 or 271"
#endif
const uint16_t u_levels[5] = {146, 73, 36, 18, 9};

int x7xtest::linkedSeries() { return X7X_SERIES; }
const KDevDescr& x7xtest::linkedDescr() { return X7X_SERIES == 670 ? vrt670Descr : vrt271Descr; }
