#pragma once

#include <QByteArray>
#include <QString>

class KProto;

// "0A1B2C" -> "0A 1B 2C".
QByteArray insertSpacesToHex(const QByteArray& text);

// The identification string both USB protocols keep in configuration memory:
// 32 bytes at 0xAF, Windows-1251, ending at the first zero byte.
bool readIdString(KProto* proto, QString& text);
