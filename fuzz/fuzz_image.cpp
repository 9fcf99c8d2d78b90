// Configuration images as a device or an image file hands them over: the
// decoding of every value kind into its editor (the transfer a series' read
// runs once the image has passed its checks), the comparison with an image,
// and what the page then writes back.
//
// The input is the image, indexed by configuration address (the table spans
// addresses 10 to 31; a shorter image leaves the rows it lacks alone).
// Promise checked beyond "no crash": what a page decoded from an image
// writes decodes again to the same image (the write is a fixed point after
// one round).

#include "fuzzsupport.h"

#include "fuzzdevice.h"

namespace {

FuzzDevice* device;
FuzzDevice* other;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    device = new FuzzDevice;
    other = new FuzzDevice;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray image(reinterpret_cast<const char*>(data), int(size));

    device->set_fixed_config(0);
    device->loadImage(image);
    device->compareImage(image);
    const QByteArray written = device->encodeImage();
    FUZZ_CHECK(written.size() == device->spanStart() + device->spanSize());

    other->set_fixed_config(0);
    other->loadImage(written);
    const QByteArray again = other->encodeImage();
    if (again != written) {
        fprintf(stderr, "image:   %s\nwritten: %s\nagain:   %s\n", fuzzHex(image).constData(),
                fuzzHex(written).constData(), fuzzHex(again).constData());
        FUZZ_CHECK(again == written);
    }
    // The marks this input set go with it, and what the loads posted (style
    // and layout changes of marked editors) goes now: an input leaves
    // nothing behind for the next to free, so the leak check can stay on for
    // every input.
    device->set_fixed_config(0);
    other->set_fixed_config(0);
    fuzzDeliverPosted();
    return 0;
}
