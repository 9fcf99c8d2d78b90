#pragma once

#include "kproto.h"

#include <QByteArray>
#include <utility>

// A link with no device behind it: every request fails. Targets override
// what their device answers.
class FuzzNoDevice : public KProto
{
public:
    bool write_cfg_data(unsigned, const QByteArray&) override { return false; }
    bool write_cfg_data(unsigned address, char c) override { return write_cfg_data(address, QByteArray(1, c)); }
    bool read_cfg_data(unsigned, QByteArray*) override { return false; }
    bool read_cfg_data(unsigned, char*) override { return false; }
    bool write_firmware(const QByteArray*) override { return false; }
    bool read_dev_string(QString&) override { return false; }
    bool read_fw_version(version*) override { return false; }
    bool read_bl_version(version*) override { return false; }
    bool read_mfg_number(unsigned*) override { return false; }
};

// A device's configuration memory as a byte array: reads within it answer;
// writes are counted and land, and one beyond its end fails, or grows it
// (filled with erased bytes) when the memory is made to grow.
class FuzzMemory : public FuzzNoDevice
{
public:
    explicit FuzzMemory(QByteArray initial = QByteArray(), bool grows = false)
        : bytes(std::move(initial)), grows(grows)
    {
    }

    QByteArray bytes;
    int writes = 0;

    using FuzzNoDevice::read_cfg_data;
    using FuzzNoDevice::write_cfg_data;

    bool write_cfg_data(unsigned address, const QByteArray& data) override
    {
        ++writes;
        if (address + unsigned(data.size()) > unsigned(bytes.size())) {
            if (!grows)
                return false;
            bytes.append(QByteArray(int(address) + data.size() - bytes.size(), char(0xFF)));
        }
        bytes.replace(int(address), data.size(), data);
        return true;
    }
    bool read_cfg_data(unsigned address, QByteArray* data) override
    {
        if (!data || address + unsigned(data->size()) > unsigned(bytes.size()))
            return false;
        *data = bytes.mid(int(address), data->size());
        return true;
    }
    bool read_cfg_data(unsigned address, char* c) override
    {
        QByteArray one(1, '\0');
        if (!c || !read_cfg_data(address, &one))
            return false;
        *c = one.at(0);
        return true;
    }

private:
    bool grows;
};
