#pragma once

#include "kproto.h"

// Commands of the serial bus. Note: here 0xC8 reads and 0xC9 writes.
enum EMultidevCmd : uint8_t {
    MdReadCfg = 0xC8,
    MdWriteCfg = 0xC9,
    MdDevId = 0xCA,
    MdDevString = 0xCB,
    MdFwVersion = 0xCC,
    MdBlVersion = 0xCD,
    MdMfgNumber = 0xCE,
};

// One carrier on the serial bus, at bus address 8..15. Each operation is one
// frame [bus address, command, data, CRC-16 low byte first] and one answer,
// taken only when its CRC holds, it names this bus address and the command
// sent, and (for a read) carries the count asked. An adapter's echo of the
// request is no answer. Whether the carrier is present is the bus manager's
// business: this object never attaches.
class KMultidev : public KProto
{
    Q_OBJECT
public:
    // Most data bytes one request carries.
    static constexpr int maxData = 200;

    explicit KMultidev(unsigned char address);

    const unsigned char address;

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

private:
    bool exchange(EMultidevCmd cmd, unsigned addr, QByteArray* data) const;
    bool readVersion(EMultidevCmd cmd, version* v) const;
    bool readCounted(EMultidevCmd cmd, QByteArray* data) const;
};
