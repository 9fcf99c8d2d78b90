/*
 * Reports whether this build has diagram support and what version text its framework copy makes
 * from 1, 2, 3.
 */
#include "probeplugin.h"

#include "kversion.h"
#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

bool ProbePlugin::hasDiagrams() const
{
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget w;
    return w.getAspect() == -1;
#else
    return false;
#endif
}

QString ProbePlugin::versionText() const
{
    return version(1, 2, 3).toQString();
}
