#pragma once

#include "kvrtx7xplug.h"

// The VRT-271 plug-in's root object: the four models and, per model, a
// device model with the model policy its device id selects.
class KVRT271Plug : public KVRTx7xPlug
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt_271_plug" FILE "vrt_271_plug.json")

public:
    KVRT271Plug();
    ~KVRT271Plug() override;

    QString common_description() const override;
    QString common_picture() const override;
    KDevice* createDevice(int row) override;
};
