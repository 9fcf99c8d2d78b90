#pragma once

#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

#include <QStringList>
#include <cstring>
#include <memory>

// The VRT-670's own models for the series' tests, made as its plug-in makes
// them. Header only: a test links the series' device library.
namespace vrt670test {

// The model names, kept for the devices' lifetime as the plug-in keeps them.
inline const QStringList& modelNames()
{
    static QStringList names;
    if (names.isEmpty())
        for (const devattr_t& a : attr670)
            names << QString::fromUtf8(a.name);
    return names;
}

// The row of the model with this suffix ("-670-220"), or -1.
inline int rowOf(const char* suffix)
{
    for (int row = 0; row < attr670Qnty; ++row)
        if (std::strcmp(attr670[row].suffix, suffix) == 0)
            return row;
    return -1;
}

inline std::unique_ptr<KVRT670Device> make(int row)
{
    return std::unique_ptr<KVRT670Device>(createVrt670Device(row, &modelNames().at(row)));
}

inline std::unique_ptr<KVRT670Device> make(const char* suffix)
{
    return make(rowOf(suffix));
}

inline Ui::KVRTx7x* form(const KVRT670Device& dev, int channel)
{
    return dev.getFaces().at(channel);
}

} // namespace vrt670test
