/*
 * Fake configuration link for device tests: MemProto keeps configuration memory in a byte array
 * that starts filled with 0xFF, serves reads and writes from it, and collects firmware blocks in a
 * list. Tests set the public flags before an operation to make reads, writes, firmware blocks or
 * serial-number writes fail, then check the counters and memory afterwards. FakeBackend lets a
 * test raise connect and disconnect signals by hand.
 */
#pragma once

#include "kproto.h"
#include "kvrtbackend.h"

#include <QByteArray>
#include <QList>

// A protocol over a byte array standing in for configuration memory, with
// failures that a test switches on. It records every request it gets.
class MemProto : public KProto
{
public:
    explicit MemProto(int size = 256) : memory(size, char(0xFF)) {}

    QByteArray memory;
    bool failReads = false;
    bool failWrites = false;
    // Compared with the number of blocks accepted so far; -1 never matches, so no block is
    // refused.
    int failFirmwareAt = -1; // index of the firmware block that is refused
    QList<QByteArray> firmwareBlocks;
    int readRequests = 0;
    int writeRequests = 0;
    unsigned mfgNumber = 0;
    bool mfgWritable = true;

    // Sets the attached state before emitting, so slots that query isAttached already see true.
    void attach()
    {
        is_attached = true;
        emit attached(this);
    }
    bool isAttached() const { return is_attached; }

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        ++writeRequests;
        // The request is counted even when it fails; an access whose end passes the end of memory
        // fails without changing anything.
        if (failWrites || address + unsigned(bytes.size()) > unsigned(memory.size()))
            return false;
        memory.replace(int(address), bytes.size(), bytes);
        return true;
    }
    bool write_cfg_data(unsigned address, char byte) override { return write_cfg_data(address, QByteArray(1, byte)); }
    // The length to read is taken from the size *bytes already has, so the caller sizes the array
    // first.
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        ++readRequests;
        if (failReads || !bytes || address + unsigned(bytes->size()) > unsigned(memory.size()))
            return false;
        *bytes = memory.mid(int(address), bytes->size());
        return true;
    }
    bool read_cfg_data(unsigned address, char* byte) override
    {
        QByteArray one(1, 0);
        // A single-byte read goes through the array overload, so it also counts as one read
        // request.
        if (!byte || !read_cfg_data(address, &one))
            return false;
        *byte = one[0];
        return true;
    }
    bool write_firmware(const QByteArray* block) override
    {
        // A refused block is not added to the list, so the count stays put and every later block
        // is refused too; failWrites plays no part here.
        if (failFirmwareAt == firmwareBlocks.size())
            return false;
        firmwareBlocks << *block;
        return true;
    }
    // The reply is filled in even when failReads is set; only the return value reports the
    // failure.
    bool read_dev_string(QString& text) override
    {
        text = "MEM";
        return !failReads;
    }
    bool read_fw_version(version* v) override
    {
        *v = version(1, 0, 0);
        return !failReads;
    }
    bool read_bl_version(version* v) override
    {
        *v = version(1, 0, 0);
        return !failReads;
    }
    bool read_mfg_number(unsigned* n) override
    {
        *n = mfgNumber;
        return !failReads;
    }
    bool write_mfg_number(unsigned n) override
    {
        if (!mfgWritable || failWrites)
            return false;
        mfgNumber = n;
        return true;
    }
};

// A transport whose signals a test fires by hand.
class FakeBackend : public KVrtBackend
{
public:
    // Both transfers always fail, so code that really sends data through this backend never
    // succeeds.
    bool write(const QByteArray&, ushort) const override { return false; }
    bool read(QByteArray*, ushort) const override { return false; }
    void fireConnected() { emit connected(); }
    void fireDisconnected() { emit disconnected(); }
};
