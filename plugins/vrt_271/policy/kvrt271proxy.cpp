#include "kvrt271proxy.h"

KVRT271Proxy::KVRT271Proxy(bool trOnly, bool suppressSplitWarning)
    : KVRTx7xProxy(trOnly, suppressSplitWarning)
{
}

KVRT271Proxy::~KVRT271Proxy() = default;

bool KVRT271Proxy::uiEvent(int channel)
{
    if (!KVRTx7xProxy::uiEvent(channel))
        return false;
    if (channels() == 2) {
        splittingHandler();
        compensationHandler();
    }
    return true;
}
