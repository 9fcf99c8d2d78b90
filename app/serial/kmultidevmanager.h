#pragma once

#include "kmultidev.h"

class KSerial;

// The whole serial bus: eight carriers at bus addresses 8..15 on one serial
// transport. Each beat polls one address for its device id and reports a
// carrier that starts or stops answering with attached()/detached(), passing
// that address's KMultidev. As a protocol object it forwards every operation
// to the carrier of the active address.
class KMultidevManager : public KProto
{
    Q_OBJECT
public:
    static constexpr unsigned char firstAddress = 8;
    static constexpr int busSize = 8;
    static constexpr unsigned char noneActive = 0xFE;
    // One of the bus addresses firstAddress .. firstAddress + busSize - 1.
    static constexpr bool isBusAddress(unsigned address)
    {
        return address >= firstAddress && address < firstAddress + busSize;
    }

    explicit KMultidevManager(KSerial* serial = nullptr);
    ~KMultidevManager() override;

    // Rebinds all eight carriers; every one is reported detached, none stays
    // active and polling starts again at address 8.
    void set_backend(KSerial* serial);

    KMultidev* proto(unsigned char address) const;
    unsigned char active() const;
    void set_active(unsigned char address);

    bool write_cfg_data(unsigned addr, const QByteArray& data) override;
    bool write_cfg_data(unsigned addr, char c) override;
    bool read_cfg_data(unsigned addr, QByteArray* buf) override;
    bool read_cfg_data(unsigned addr, char* c) override;
    bool write_firmware(const QByteArray* block) override;
    bool read_dev_id(EVRTDevId* id) override;
    bool read_dev_string(QString& s) override;
    bool read_fw_version(version* v) override;
    bool read_bl_version(version* v) override;
    bool read_mfg_number(unsigned* n) override;

public slots:
    // One poll step; connected to the serial monitor's beat.
    void tick();

private:
    KMultidev* current() const;

    uint8_t pollIndex = 0;
    uint8_t activePos = noneActive;
    KMultidev* devices[busSize];
    bool present[busSize] = {};
    // Set from the end of a poll until the beats queued meanwhile are
    // through, so that they are dropped instead of polling back to back.
    bool beatsHeld = false;
};
