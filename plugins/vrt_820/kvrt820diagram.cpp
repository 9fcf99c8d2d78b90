// The VRT-820's diagram: the layers stacked in the page's picture frame.
// The edition without diagrams has none of it. Not drawn yet: the frame
// stays empty.
#include "kvrt820device.h"

void KVRT820::prepare_diagram() {}

void KVRT820::show_variant_layers() {}

void KVRT820::draw_connections(int, int) {}
