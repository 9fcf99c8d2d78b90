#pragma once

#include "kproto.h"
#include "kvrtbackend.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// A device behind a protocol object: configuration memory as a byte array
// (the device id at byte 104, where devices keep it) and an identity, with
// faults a test switches on. It records every request it gets.
class MemProto : public KProto
{
public:
    // The kinds of request, the identification reads first, in the order
    // the program makes them.
    enum Call { DevId, DevString, FwVersion, BlVersion, MfgRead, ReadCfg, WriteCfg, Firmware, MfgWrite, Connected };
    struct Request
    {
        Call call;
        unsigned address; // memory requests
        int size;         // bytes asked for or sent
        bool ok;
    };
    // What the device says it is.
    struct Identity
    {
        int devId;
        QString name;
        version fw;
        version bl;
        unsigned number;
    };

    explicit MemProto(int size = 256) : memory(size, char(0xFF)) { fails.fill(-1, Connected + 1); }
    explicit MemProto(const Identity& who, int size = 256) : MemProto(size)
    {
        setDevId(who.devId);
        devString = who.name;
        fw = who.fw;
        bl = who.bl;
        mfgNumber = who.number;
    }

    // The device.
    QByteArray memory;
    QString devString = "MEM";
    version fw = version(1, 0, 0);
    version bl = version(1, 0, 0);
    unsigned mfgNumber = 0;
    QList<QByteArray> firmwareBlocks; // the blocks it took
    QList<unsigned> numbers;          // the serial numbers it took
    void setDevId(int id) { memory[104] = char(id); }

    // Faults. A request outside the memory fails as well.
    bool failReads = false;  // every read, of memory and of the identity
    bool failWrites = false; // every write of memory and of the number
    int shortReadAt = -1;    // the memory read of this index answers a byte short
    int longReadAt = -1;     // the memory read of this index answers 16 bytes more
    // The request of a kind with this index and every later one fail (0: all,
    // -1: none again).
    void failFrom(Call kind, int index = 0) { fails[kind] = index; }
    // Attaches whenever its transport connects, as a protocol that knows its
    // device at once.
    bool attachOnConnect = false;

    // The record.
    QList<Request> requests;
    QList<Request> of(Call kind) const
    {
        QList<Request> found;
        for (const Request& r : requests)
            if (r.call == kind)
                found << r;
        return found;
    }
    int count(Call kind) const { return of(kind).size(); }
    // The address and size of each request of a kind.
    QList<QPair<unsigned, int>> spans(Call kind) const
    {
        QList<QPair<unsigned, int>> found;
        for (const Request& r : of(kind))
            found << qMakePair(r.address, r.size);
        return found;
    }

    // The transport's word, given by hand.
    void attach()
    {
        is_attached = true;
        emit attached(this);
    }
    void detach()
    {
        is_attached = false;
        emit detached(this);
    }
    bool isAttached() const { return is_attached; }

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        const bool ok = passes(WriteCfg) && address + unsigned(bytes.size()) <= unsigned(memory.size());
        if (ok)
            memory.replace(int(address), bytes.size(), bytes);
        return note(WriteCfg, ok, address, bytes.size());
    }
    bool write_cfg_data(unsigned address, char byte) override { return write_cfg_data(address, QByteArray(1, byte)); }
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        const int index = count(ReadCfg);
        const int size = bytes ? bytes->size() : 0;
        const bool ok = bytes && passes(ReadCfg) && address + unsigned(size) <= unsigned(memory.size());
        if (ok)
            *bytes = memory.mid(int(address), size - (index == shortReadAt) + 16 * (index == longReadAt));
        return note(ReadCfg, ok, address, size);
    }
    bool read_cfg_data(unsigned address, char* byte) override
    {
        QByteArray one(1, 0);
        if (!byte || !read_cfg_data(address, &one))
            return false;
        *byte = one[0];
        return true;
    }
    bool write_firmware(const QByteArray* block) override
    {
        const bool ok = block && passes(Firmware);
        if (ok)
            firmwareBlocks << *block;
        return note(Firmware, ok, 0, block ? block->size() : 0);
    }
    bool read_dev_id(EVRTDevId* id) override { return note(DevId, passes(DevId) && KProto::read_dev_id(id)); }
    bool read_dev_string(QString& text) override { return answer(DevString, &text, devString); }
    bool read_fw_version(version* v) override { return answer(FwVersion, v, fw); }
    bool read_bl_version(version* v) override { return answer(BlVersion, v, bl); }
    bool read_mfg_number(unsigned* n) override { return answer(MfgRead, n, mfgNumber); }
    bool write_mfg_number(unsigned n) override
    {
        const bool ok = passes(MfgWrite);
        if (ok)
            numbers << (mfgNumber = n);
        return note(MfgWrite, ok);
    }
    void backend_connected() override
    {
        KProto::backend_connected();
        note(Connected, true);
        if (attachOnConnect)
            attach();
    }

private:
    bool passes(Call kind) const
    {
        if (fails[kind] >= 0 && count(kind) >= fails[kind])
            return false;
        const bool write = kind == WriteCfg || kind == MfgWrite;
        return !(write ? failWrites : failReads && kind != Firmware && kind != Connected);
    }
    bool note(Call kind, bool ok, unsigned address = 0, int size = 0)
    {
        requests.append({kind, address, size, ok});
        return ok;
    }
    template <class T> bool answer(Call kind, T* out, const T& value)
    {
        const bool ok = out && passes(kind);
        if (ok)
            *out = value;
        return note(kind, ok);
    }

    QVector<int> fails;
};

// A transport whose signals a test fires by hand.
class FakeBackend : public KVrtBackend
{
public:
    bool write(const QByteArray&, ushort) const override { return false; }
    bool read(QByteArray*, ushort) const override { return false; }
    void fireConnected() { emit connected(); }
    void fireDisconnected() { emit disconnected(); }
};

// A link's transport whose connection a test changes: 0 once the unit is
// pulled out, another number once another unit takes its place.
class UnitTransport : public KVrtBackend
{
public:
    bool write(const QByteArray&, ushort) const override { return true; }
    bool read(QByteArray*, ushort) const override { return false; }
    quint64 connection() const override { return unit; }
    quint64 unit = 1;
};
