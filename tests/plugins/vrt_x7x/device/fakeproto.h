/*
 * Keeps a device's configuration memory in 4096 bytes that start as 0xFF: writes copy into it,
 * reads copy out of it, and every request is logged with its address and length. The fault fields
 * pick a request by its zero-based position in the writes or reads log and make it fail, or answer
 * one byte short or 16 bytes long. The single-byte overloads go through the array overloads, so
 * they share the same logs and positions. Firmware, device string, versions and manufacturing
 * number always report failure.
 */
#pragma once

#include "kproto.h"

#include <QList>
#include <QPair>

// Configuration memory behind a protocol object, with answers that can go
// wrong at a chosen request.
class FakeProto : public KProto
{
public:
    QByteArray memory = QByteArray(4096, char(0xFF));
    QList<QPair<unsigned, int>> writes; // address, length
    QList<QPair<unsigned, int>> reads;
    int failWriteAt = -1; // index of the write request that fails
    int failReadAt = -1;
    int shortReadAt = -1; // answers one byte less
    int longReadAt = -1;  // answers 16 bytes more

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        // The position is checked before the entry is appended, so failWriteAt counts earlier
        // writes from zero; the failed write is logged with length -1 and leaves memory unchanged.
        if (writes.size() == failWriteAt) {
            writes.append({address, -1});
            return false;
        }
        writes.append({address, bytes.size()});
        memory.replace(int(address), bytes.size(), bytes);
        return true;
    }
    bool write_cfg_data(unsigned address, char byte) override { return write_cfg_data(address, QByteArray(1, byte)); }
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        // The read is logged with its requested size before any fault is applied, so failed reads
        // take a position too. A 4-byte read at longReadAt answers 20 bytes, or fewer near the
        // end, since mid stops at the end of memory.
        const int index = reads.size();
        reads.append({address, bytes->size()});
        if (index == failReadAt)
            return false;
        int n = bytes->size();
        if (index == shortReadAt)
            n -= 1;
        if (index == longReadAt)
            n += 16;
        *bytes = memory.mid(int(address), n);
        return true;
    }
    bool read_cfg_data(unsigned address, char* byte) override
    {
        QByteArray b(1, 0);
        if (!read_cfg_data(address, &b))
            return false;
        *byte = b[0];
        return true;
    }
    bool write_firmware(const QByteArray*) override { return false; }
    bool read_dev_string(QString&) override { return false; }
    bool read_fw_version(version*) override { return false; }
    bool read_bl_version(version*) override { return false; }
    bool read_mfg_number(unsigned*) override { return false; }
};
