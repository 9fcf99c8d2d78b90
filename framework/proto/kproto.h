#pragma once

#include "kdevtypes.h"
#include "kversion.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class KVrtBackend;

// One protocol link to one device. The concrete protocols live in the main
// program; device models see only this base. A transport's connected() and
// disconnected() drive the attach state.
class KProto : public QObject
{
    Q_OBJECT
public:
    KProto();
    ~KProto() override = default;

    // Writes bytes to configuration memory from address on.
    virtual bool write_cfg_data(unsigned address, const QByteArray& bytes) = 0;
    virtual bool write_cfg_data(unsigned address, char byte) = 0;
    // Reads as many bytes as *bytes holds, from address on.
    virtual bool read_cfg_data(unsigned address, QByteArray* bytes) = 0;
    virtual bool read_cfg_data(unsigned address, char* byte) = 0;
    // Sends one prepared firmware block.
    virtual bool write_firmware(const QByteArray* block) = 0;
    // The device id is configuration byte 104, as a signed number.
    virtual bool read_dev_id(EVRTDevId* id);
    virtual bool read_dev_string(QString& text) = 0;
    virtual bool read_fw_version(version* v) = 0;
    virtual bool read_bl_version(version* v) = 0;
    virtual uint8_t read_fw_kind();
    // An erased number field (every byte 0xFF) reads as mfgNumberErased, so
    // that it is shown as not set rather than as a number the device never held.
    static constexpr unsigned mfgNumberErased = 0xFFFFFFFFu;
    // A field that holds something other than a number (a byte erased, a
    // letter) reads as mfgNumberNotNumber: never taken for 0, nor for any
    // number that could be written.
    static constexpr unsigned mfgNumberNotNumber = 0xFFFFFFFEu;
    virtual bool read_mfg_number(unsigned* n) = 0;
    virtual bool write_mfg_number(unsigned n);
    // Why the device cannot keep n as its number (it would read back as
    // another), for the user; empty when it keeps it or the link cannot tell.
    virtual QString mfg_number_refusal(unsigned n);

    // Binds the transport (not owned); null unbinds.
    void set_backend(KVrtBackend* transport);
    KVrtBackend* get_backend() const { return backend; }

public slots:
    // A protocol that can recognise its device attaches here.
    virtual void backend_connected();
    virtual void backend_disconnected();

signals:
    void attached(KProto* proto);
    void detached(KProto* proto);

protected:
    KVrtBackend* backend = nullptr;
    bool is_attached = false;
};
