#pragma once

#include "kvrtx7xplug.h"

// The VRT-670 plug-in's root object: the ten models and, per model, a device
// model with the variant policy its device id selects.
class KVRT670Plug : public KVRTx7xPlug
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt_670_plug" FILE "vrt_670_plug.json")

public:
    KVRT670Plug();
    ~KVRT670Plug() override;

    QString common_description() const override;
    QString common_picture() const override;
    KDevice* createDevice(int row) override;
};
