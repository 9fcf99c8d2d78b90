/*
 * Maps configuration reads and writes to byte offsets in one file, kept open for reading and
 * writing. set_file closes the current file and opens the new name, and every read or write fails
 * while no file is open. All identification reads return false.
 */
#include "kfileproto.h"

KFileProto::KFileProto(QString name)
{
    set_file(name);
}

KFileProto::KFileProto(const QFile& other)
{
    set_file(other);
}

KFileProto::~KFileProto()
{
    file.close();
}

bool KFileProto::set_file(QString name)
{
    file.close();
    file.setFileName(name);
    return file.open(QIODevice::ReadWrite);
}

void KFileProto::set_file(const QFile& other)
{
    set_file(other.fileName());
}

bool KFileProto::writeAt(unsigned addr, const QByteArray& data)
{
    if (!file.isOpen())
        return false;
    file.seek(addr); // past the end is allowed: the gap reads back as zeros
    // Each write is flushed before it reports success. A short write or a failed flush returns
    // false.
    return file.write(data) == data.size() && file.flush();
}

bool KFileProto::write_cfg_data(unsigned addr, const QByteArray& data)
{
    return writeAt(addr, data);
}

bool KFileProto::write_cfg_data(unsigned addr, char c)
{
    return writeAt(addr, QByteArray(1, c));
}

bool KFileProto::read_cfg_data(unsigned addr, QByteArray* buf)
{
    if (!buf)
        return false;
    // The buffer's incoming size sets how many bytes are read. Clearing it first means a failure
    // leaves it empty. For example, asking for 16 bytes three bytes before the end returns 3 bytes
    // and false.
    const qint64 n = buf->size();
    buf->clear();
    if (!file.isOpen())
        return false;
    file.seek(addr);
    *buf = file.read(n);
    return buf->size() == n;
}

bool KFileProto::read_cfg_data(unsigned addr, char* c)
{
    if (!c || !file.isOpen())
        return false;
    file.seek(addr);
    // getChar fails at the end of the file, so reading past the end returns false.
    return file.getChar(c);
}

bool KFileProto::write_firmware(const QByteArray* block)
{
    // The image goes to offset 0 over the existing contents; a longer old file keeps its tail.
    return block && writeAt(0, *block);
}

bool KFileProto::read_dev_id(EVRTDevId*)
{
    return false;
}

bool KFileProto::read_dev_string(QString&)
{
    return false;
}

bool KFileProto::read_fw_version(version*)
{
    return false;
}

bool KFileProto::read_bl_version(version*)
{
    return false;
}

bool KFileProto::read_mfg_number(unsigned*)
{
    return false;
}
