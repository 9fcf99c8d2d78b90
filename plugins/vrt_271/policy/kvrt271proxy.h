#pragma once

#include "kvrtx7xproxy.h"

// The VRT-271 model policy: the family's splitting and compensation rules on
// the two-channel models. The model classes (one per model, chosen by device
// id in createVrt271Policy) add the diagram layers on top of it.
class KVRT271Proxy : public KVRTx7xProxy
{
public:
    KVRT271Proxy(bool trOnly, bool suppressSplitWarning);
    ~KVRT271Proxy() override;

    bool uiEvent(int channel) override;
};
