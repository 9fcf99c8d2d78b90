/*
 * Owns eight KMultidev objects, one per bus address 8..15, all bound to the same serial transport.
 * tick() walks them in turn with a device-id read. It keeps a present flag for each and emits
 * attached or detached only when that flag flips, so a whole sweep takes eight fresh beats.
 * Separately, set_active picks one address whose carrier receives every forwarded protocol call;
 * with none active, each forwarded call returns false.
 */
#include "kmultidevmanager.h"

#include "kserial.h"

KMultidevManager::KMultidevManager(KSerial* serial)
{
    for (int i = 0; i < busSize; ++i) {
        // Carrier i gets address 8 + i, so address 11 lives at devices[3].
        devices[i] = new KMultidev(static_cast<unsigned char>(firstAddress + i));
        devices[i]->KProto::set_backend(serial);
    }
}

KMultidevManager::~KMultidevManager()
{
    for (KMultidev* device : devices)
        delete device;
}

void KMultidevManager::set_backend(KSerial* serial)
{
    // Cleared before the detached signals go out, so a handler that calls through the manager
    // finds no active carrier.
    activePos = noneActive;
    for (int i = 0; i < busSize; ++i) {
        pollIndex = 0;
        // Sent for every carrier, whether or not it was present.
        emit detached(devices[i]);
        devices[i]->KProto::set_backend(serial);
        present[i] = false;
    }
}

KMultidev* KMultidevManager::proto(unsigned char address) const
{
    if (!isBusAddress(address))
        return nullptr;
    return devices[address - firstAddress];
}

unsigned char KMultidevManager::active() const
{
    // noneActive (0xFE) lies outside 8..15, so it cannot be taken for a bus address.
    return activePos == noneActive ? noneActive : static_cast<unsigned char>(firstAddress + activePos);
}

void KMultidevManager::set_active(unsigned char address)
{
    // An address off the bus clears the active choice rather than keeping the old one.
    activePos = proto(address) ? static_cast<uint8_t>(address - firstAddress) : noneActive;
}

KMultidev* KMultidevManager::current() const
{
    return activePos == noneActive ? nullptr : devices[activePos];
}

void KMultidevManager::tick()
{
    // Beats arrive queued; those that piled up while the last poll held the
    // GUI thread are skipped, the next fresh beat polls the next address.
    if (beatsHeld)
        return;

    const int i = pollIndex;
    EVRTDevId id;
    const bool answered = devices[i]->read_dev_id(&id);
    if (answered && !present[i]) {
        present[i] = true;
        emit attached(devices[i]);
    } else if (!answered && present[i]) {
        present[i] = false;
        emit detached(devices[i]);
    }
    pollIndex = static_cast<uint8_t>((pollIndex + 1) % busSize);

    beatsHeld = true;
    // Queued behind the beats already waiting, this clears the flag only after they have run and
    // returned.
    QMetaObject::invokeMethod(this, [this] { beatsHeld = false; }, Qt::QueuedConnection);
}

bool KMultidevManager::write_cfg_data(unsigned addr, const QByteArray& data)
{
    KMultidev* d = current();
    return d && d->write_cfg_data(addr, data);
}

bool KMultidevManager::write_cfg_data(unsigned addr, char c)
{
    KMultidev* d = current();
    return d && d->write_cfg_data(addr, c);
}

bool KMultidevManager::read_cfg_data(unsigned addr, QByteArray* buf)
{
    KMultidev* d = current();
    return d && d->read_cfg_data(addr, buf);
}

bool KMultidevManager::read_cfg_data(unsigned addr, char* c)
{
    KMultidev* d = current();
    return d && d->read_cfg_data(addr, c);
}

bool KMultidevManager::write_firmware(const QByteArray* block)
{
    KMultidev* d = current();
    return d && d->write_firmware(block);
}

bool KMultidevManager::read_dev_id(EVRTDevId* id)
{
    KMultidev* d = current();
    return d && d->read_dev_id(id);
}

bool KMultidevManager::read_dev_string(QString& s)
{
    KMultidev* d = current();
    return d && d->read_dev_string(s);
}

bool KMultidevManager::read_fw_version(version* v)
{
    KMultidev* d = current();
    return d && d->read_fw_version(v);
}

bool KMultidevManager::read_bl_version(version* v)
{
    KMultidev* d = current();
    return d && d->read_bl_version(v);
}

bool KMultidevManager::read_mfg_number(unsigned* n)
{
    KMultidev* d = current();
    return d && d->read_mfg_number(n);
}
