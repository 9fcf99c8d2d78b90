#pragma once

#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271tables.h"
#include "vrt_x7x_models.h"

// The VRT-271's own models for the series' tests, made as its plug-in makes
// them. Header only: a test links the series' device library.
namespace vrt271test {

using Models = x7xtest::Models<KVRT271Device, attr271, attr271Qnty, createVrt271Device, 1024>;
using x7xtest::form;

// The row of the model with this suffix ("-271-201"), or -1.
inline int rowOf(const char* suffix) { return Models::rowOf(suffix); }
inline std::unique_ptr<KVRT271Device> make(int row) { return Models::make(row); }
inline std::unique_ptr<KVRT271Device> make(const char* suffix) { return Models::make(suffix); }

} // namespace vrt271test
