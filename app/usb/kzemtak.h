#pragma once

#include "kproto.h"
#include "kwait.h"

// What an analog transducer's capability word says it supports.
enum EZemtakCaps : quint16 {
    ZemtakCapFw16 = 0x0002,      // firmware piece 0xCA, 2-byte address
    ZemtakCapRead = 0x0004,      // read 0xC9
    ZemtakCapWrite = 0x0008,     // write 0xC8
    ZemtakCapFwKind = 0x0010,    // query 0xFE
    ZemtakCapBlVersion = 0x0020, // query 0xFC
    ZemtakCapFwVersion = 0x0040, // query 0xFD
    ZemtakCapFw32 = 0x1000,      // firmware piece 0xCE, 4-byte address
};

enum EZemtakFunc : quint8 {
    ZemtakFnCaps = 0xFF,
    ZemtakFnFwKind = 0xFE,
    ZemtakFnFwVersion = 0xFD,
    ZemtakFnBlVersion = 0xFC,
};

enum EZemtakCmd : quint8 {
    ZemtakCmdWrite = 0xC8,
    ZemtakCmdRead = 0xC9,
    ZemtakCmdFw16 = 0xCA,
    ZemtakCmdFw32 = 0xCE,
};

// The analog transducers' USB protocol (VRT-670, VRT-271): frames of a
// length byte, a command, data and a checksum that brings the byte sum to
// zero, each in a 256-byte report. Attaches to a device that does not answer
// the ZKV probe but answers the capability query, and refuses what the
// capability word does not list.
class KZemtak : public KProto
{
    Q_OBJECT
public:
    static constexpr int reportSize = 256;
    static constexpr int answerWait = 100;   // before every answer but a firmware piece's
    static constexpr int pieceAnswerTime = 499;
    static constexpr int maxWrite = 200;
    static constexpr int pieceSize = 192;
    static constexpr unsigned mfgAddress = 0x58;
    static constexpr unsigned maxMfgNumber = 99999999; // eight digits

    KZemtak();

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override;
    bool write_cfg_data(unsigned address, char byte) override;
    bool read_cfg_data(unsigned address, QByteArray* bytes) override;
    bool read_cfg_data(unsigned address, char* byte) override;
    bool write_firmware(const QByteArray* block) override;
    bool read_dev_string(QString& text) override;
    bool read_fw_version(version* v) override;
    bool read_bl_version(version* v) override;
    uint8_t read_fw_kind() override;
    bool read_mfg_number(unsigned* n) override;
    bool write_mfg_number(unsigned n) override;

    quint16 capabilities() const { return caps; }
    bool isAttached() const { return is_attached; }
    // Seam for tests: the pause before an answer is read.
    void setWait(KWait w);

public slots:
    void backend_connected() override;

private:
    static void append_crc(QByteArray& frame);
    static bool check_crc(const QByteArray& frame);
    bool has(EZemtakCaps cap) const { return (caps & cap) != 0; }
    bool exchange(QByteArray& frame);
    bool read(EZemtakCaps cap, EZemtakFunc func, QByteArray& frame);
    bool readVersion(EZemtakCaps cap, EZemtakFunc func, version* v);

    quint16 caps = 0;
    KWait wait;
};
