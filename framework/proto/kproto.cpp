/*
 * Holds the protocol base's defaults: the device id read from configuration byte 104, stub answers
 * for optional queries, and the bound transport, whose disconnected signal ends an attachment.
 */
#include "kproto.h"

#include "kvrtbackend.h"

namespace {
const unsigned DevIdAddress = 104;
}

KProto::KProto() : QObject(nullptr) {}

bool KProto::read_dev_id(EVRTDevId* id)
{
    char byte = 0;
    // The byte goes through signed char, so an erased 0xFF gives -1.
    if (!id || !read_cfg_data(DevIdAddress, &byte))
        return false;
    *id = static_cast<EVRTDevId>(static_cast<signed char>(byte));
    return true;
}

uint8_t KProto::read_fw_kind()
{
    return 0;
}

bool KProto::write_mfg_number(unsigned)
{
    return false;
}

QString KProto::mfg_number_refusal(unsigned)
{
    return QString();
}

void KProto::set_backend(KVrtBackend* transport)
{
    // The old transport's signals are disconnected first, so after a rebind only the new one
    // drives attach state.
    if (backend) {
        disconnect(backend, &KVrtBackend::connected, this, &KProto::backend_connected);
        disconnect(backend, &KVrtBackend::disconnected, this, &KProto::backend_disconnected);
    }
    backend = transport;
    if (backend) {
        connect(backend, &KVrtBackend::connected, this, &KProto::backend_connected);
        connect(backend, &KVrtBackend::disconnected, this, &KProto::backend_disconnected);
    }
}

void KProto::backend_connected() {}

void KProto::backend_disconnected()
{
    // Only an attached link emits detached, so it is emitted once per attachment.
    if (!is_attached)
        return;
    is_attached = false;
    emit detached(this);
}
