// VRT-670 configuration images as a device or an image file hands them over,
// through the series' own device model: the read (block reads, CRC check,
// sensors, image to widgets), the comparison with the device, the write
// (widgets to image, gain codes, linearization) and the configuration file a
// user saves from the page.
//
// Input: the model's row (1 byte), a mode byte (bit 0: mend the image's CRC
// so that the checks pass and the decoding runs; bit 1: also compare; bit
// 2: also write and save; bit 3: answer Yes to the questions), then the
// image from its first address; what the input lacks stays erased (0xFF).
// Promises checked beyond "no crash": a read succeeds exactly when the image's
// CRC holds, and a failed one leaves the page alone; what a page decoded
// from an image writes reads back into a page that writes it again byte for
// byte (bytes left erased aside); a saved file loads back to the same text;
// a reset page saves as a new one.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's default image there as a seed (how corpus/fuzz_vrt_670 was
// made) and leaves.

#include "fuzzsupport.h"

#include "kcrc.h"
#include "kproto.h"
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The series the shared body runs.
using SeriesDevice = KVRT670Device;
inline SeriesDevice* createSeriesDevice(int row, const QString* name) { return createVrt670Device(row, name); }
constexpr const devattr_t (&seriesModels)[attr670Qnty] = attr670;
constexpr int seriesModelQnty = attr670Qnty;
constexpr int imageBase = 2000; // the series' first configuration address
#define FUZZ_NAME "fuzz_vrt_670"

} // namespace

#include "analogfuzz.inc"
