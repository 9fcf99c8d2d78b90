#pragma once

#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"
#include "vrt_x7x_models.h"

// The VRT-670's own models for the series' tests, made as its plug-in makes
// them. Header only: a test links the series' device library.
namespace vrt670test {

using Models = x7xtest::Models<KVRT670Device, attr670, attr670Qnty, createVrt670Device, 4096>;
using x7xtest::form;

inline const QStringList& modelNames() { return Models::names(); }
// The row of the model with this suffix ("-670-220"), or -1.
inline int rowOf(const char* suffix) { return Models::rowOf(suffix); }
inline std::unique_ptr<KVRT670Device> make(int row) { return Models::make(row); }
inline std::unique_ptr<KVRT670Device> make(const char* suffix) { return Models::make(suffix); }

// A channel's thresholds, both limits on.
inline void setThresholds(KVRT670Device& dev, int channel, int low, int high)
{
    Ui::KVRTx7x* f = form(dev, channel);
    f->threshold_combo->setCurrentIndex(3);
    f->high_threshold_spin->setValue(high);
    f->low_threshold_spin->setValue(low);
}

} // namespace vrt670test
