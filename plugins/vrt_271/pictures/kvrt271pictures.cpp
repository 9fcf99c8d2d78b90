/*
 * Registers the plug-in's picture resources once, however often it is called.
 */
#include "kvrt271pictures.h"

#include <QtGlobal>

void initVrt271Pictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vrt_271_pictures);
        return true;
    }();
    (void)done;
}
