#pragma once

// Firmware files for the end-to-end tests whose program folder holds the
// test's firmware key (tess_e2e_key_folder): enciphered as the maker
// enciphers them, written independently of the framework's cipher.

#include "unitstop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdint>

#ifndef E2E_FIRMWARE_KEY
#error "E2E_FIRMWARE_KEY: the program's folder holds no firmware key (tess_e2e_key_folder)"
#endif

// The data enciphered in 8-byte blocks with the test's key; a partial
// block at the end stays as it is.
inline QByteArray e2eEnciphered(QByteArray data)
{
    const QByteArray k = QByteArray::fromHex(E2E_FIRMWARE_KEY);
    uint32_t key[4];
    for (int i = 0; i < 4; ++i)
        key[i] = uint32_t(uchar(k[4 * i])) | uint32_t(uchar(k[4 * i + 1])) << 8 | uint32_t(uchar(k[4 * i + 2])) << 16
                 | uint32_t(uchar(k[4 * i + 3])) << 24;
    auto word = [&](int at) {
        return uint32_t(uchar(data[at])) | uint32_t(uchar(data[at + 1])) << 8 | uint32_t(uchar(data[at + 2])) << 16
               | uint32_t(uchar(data[at + 3])) << 24;
    };
    for (int at = 0; at + 8 <= data.size(); at += 8) {
        uint32_t l = word(at), r = word(at + 4), s = 0;
        for (int round = 0; round < 32; ++round) {
            l += ((r << 4) ^ (r >> 5)) + (s ^ r) + key[s & 3];
            s += 0x9E3779B9u;
            r += ((l << 4) ^ (l >> 5)) + (s ^ l) + key[(s >> 11) & 3];
        }
        for (int i = 0; i < 4; ++i) {
            data[at + i] = char(l >> (8 * i));
            data[at + 4 + i] = char(r >> (8 * i));
        }
    }
    return data;
}

// A firmware file at `path` for the device id `id`: the marker, the id and
// the body, enciphered. False when it cannot be written.
inline bool e2eFirmwareFile(const QString& path, quint8 id, const QByteArray& body)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(e2eEnciphered(QByteArray(1, '\x10') + char(id) + body)) == body.size() + 2;
}

// The box of a VRT firmware upgrade whose unit went or changed midway.
inline QString e2eUpgradeUnitGoneText()
{
    return unitstop::upgradePart();
}
