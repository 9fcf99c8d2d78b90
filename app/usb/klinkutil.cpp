/*
 * Helpers shared by the USB protocols: spacing a hex text into byte pairs, and reading the
 * identification string.
 */
#include "klinkutil.h"

#include "kproto.h"

#include <QTextCodec>

QByteArray insertSpacesToHex(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + text.size() / 2);
    for (int i = 0; i < text.size(); ++i) {
        result += text.at(i);
        // A space follows each odd index except the last, so "0A1" gives "0A 1".
        if (i % 2 == 1 && i + 1 < text.size())
            result += ' ';
    }
    return result;
}

bool readIdString(KProto* proto, QString& text)
{
    QByteArray raw(32, '\0');
    if (!proto->read_cfg_data(0xAF, &raw))
        return false;
    QTextCodec* codec = QTextCodec::codecForName("Windows-1251");
    if (!codec)
        return false;
    // Without a zero byte, all 32 bytes are decoded.
    const int end = raw.indexOf('\0');
    text = codec->toUnicode(end < 0 ? raw : raw.left(end));
    return true;
}
