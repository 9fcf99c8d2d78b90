#pragma once

#include "kproto.h"

#include <QFile>

// A protocol object whose device memory is a file: configuration address n
// is byte n of the file. Used for raw configuration images; a file has no
// device identity, so the identification reads fail.
class KFileProto : public KProto
{
    Q_OBJECT
public:
    // Opens the file for reading and writing (created when missing, never
    // truncated). A file that does not open makes every access fail.
    explicit KFileProto(QString name);
    explicit KFileProto(const QFile& file);
    ~KFileProto() override;

    bool set_file(QString name);
    void set_file(const QFile& file);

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
    bool writeAt(unsigned addr, const QByteArray& data);

    QFile file;
};
