#pragma once

#include "kproto.h"
#include "kwait.h"

enum EQuorlCmd : quint8 {
    QuorlReadByte = 0x01,
    QuorlWriteByte = 0x02,
    QuorlFwBlock = 0x03,
    QuorlVersion = 0x05,
};

// The USB protocol of the devices that answer the ZKV probe (ZKV-3xx,
// ZKV-460, VRT-820): 65-byte reports that each read or write one
// configuration byte, carry 64 bytes of firmware or ask for one component of
// the firmware version.
class KQuorl : public KProto
{
    Q_OBJECT
public:
    static constexpr int reportSize = 65;
    static constexpr int writePause = 30;   // after a byte written and a firmware piece
    static constexpr int versionPause = 200;
    static constexpr int pieceSize = 64;
    static constexpr quint8 blockAccepted = 0x11;
    static constexpr unsigned mfgAddress820 = 0x58; // 8 digits
    static constexpr unsigned mfgAddress = 0x5A;    // 6 digits
    static constexpr unsigned blVersionAddress = 60000;
    static constexpr int vrt820Id = 60;
    static constexpr unsigned maxMfgNumber = 99999999;

    KQuorl();

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override;
    bool write_cfg_data(unsigned address, char byte) override;
    bool read_cfg_data(unsigned address, QByteArray* bytes) override;
    bool read_cfg_data(unsigned address, char* byte) override;
    bool write_firmware(const QByteArray* block) override;
    bool read_dev_string(QString& text) override;
    bool read_fw_version(version* v) override;
    bool read_bl_version(version* v) override;
    bool read_mfg_number(unsigned* n) override;
    bool write_mfg_number(unsigned n) override;
    QString mfg_number_refusal(unsigned n) override;
    // Whether a device of this id keeps n whole: a VRT-820 keeps eight
    // digits, every other device six, the third and fourth of the eight
    // always reading 0.
    static bool keepsMfgNumber(EVRTDevId id, unsigned n);
    // The ids of ZKV models no longer made (0..8, 13..16, 30..33), which
    // identify as "deprecated". Compared unsigned, as read_dev_string does.
    static bool isDeprecatedId(EVRTDevId id);

    bool isAttached() const { return is_attached; }
    // Seam for tests: the pauses the devices need after a report.
    void setWait(KWait w);

public slots:
    void backend_connected() override;

private:
    bool send(const QByteArray& report);

    KWait wait;
};
