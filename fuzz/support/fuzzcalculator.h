#pragma once

// The analog series' calculator tab, for their fuzz targets: its values
// the page could not hold stay marked through a reset of the configuration
// pages, which leaves the calculator alone.

#include "fuzzsupport.h"

#include "kcfgdevice.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

// The page reset to its defaults, as the next input finds it: marked rows
// only on the calculator (each named by its way, "Test points › Test
// point count: …"), whose marks go with the input too.
inline void fuzzEndCalculatorMarks(KCfgDevice* dev)
{
    const QStringList calculator{QCoreApplication::translate("KTOOLS", "Test point count"),
                                 QCoreApplication::translate("KTOOLS", "Border offset")};
    for (const QString& row : dev->markedRows())
        FUZZ_CHECK(std::any_of(calculator.cbegin(), calculator.cend(), [&row](const QString& name) {
            return row.section(QStringLiteral(": "), 0, 0).endsWith(name);
        }));
    dev->clearMarks();
}
