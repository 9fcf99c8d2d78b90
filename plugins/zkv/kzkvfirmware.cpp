/*
 * Checks and decodes ZKV firmware text in a fixed order: empty, too short for the tag, a non-hex
 * character, an odd digit count, then a cut block. Positions are reported as 1-based text
 * characters. The tag lookup and the tag-hiding test let the caller tell a damaged file from
 * another model's.
 */
#include "kzkvfirmware.h"

namespace {

// The value 0..15 of one hex digit of either case, or -1; both the decoder and the damage scan use
// it.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray zkvFirmwareTag(int deviceId)
{
    if (deviceId >= 9 && deviceId <= 12)
        return QByteArrayLiteral("E8F2"); // ZKV-314
    if (deviceId >= 34 && deviceId <= 37)
        return QByteArrayLiteral("29EE"); // ZKV-460
    if (deviceId == 17)
        return QByteArrayLiteral("3A8B"); // ZKV-325
    return QByteArray();
}

bool zkvDecodeHex(const QByteArray& text, QByteArray* image)
{
    // Strict: a blank, a sign or a line break inside the text would
    // otherwise decode into bytes the device takes as firmware.
    if (text.size() % 2 != 0)
        return false;
    QByteArray out(text.size() / 2, '\0');
    for (int i = 0; i < out.size(); ++i) {
        const int high = hexDigit(text.at(2 * i));
        const int low = hexDigit(text.at(2 * i + 1));
        if (high < 0 || low < 0)
            return false;
        // For example, "A5" gives high 10 and low 5, so the byte is 0xA5.
        out[i] = char(high << 4 | low);
    }
    *image = out;
    return true;
}

int zkvBlockSize(const QByteArray& image, int pos)
{
    if (pos < 0 || pos + 2 > image.size())
        return 0;
    // Big-endian: bytes 0x01 0x02 give length 258, so the block is 260 bytes.
    const int length = int(uchar(image.at(pos))) << 8 | int(uchar(image.at(pos + 1)));
    if (length + 2 > image.size() - pos)
        return 0;
    return length + 2;
}

int zkvCutBlock(const QByteArray& image, int* start)
{
    int block = 1;
    // Each block is at least 2 bytes, so pos always advances and the loop ends.
    for (int pos = 0; pos < image.size(); ++block) {
        const int size = zkvBlockSize(image, pos);
        if (size == 0) {
            if (start)
                *start = pos;
            return block;
        }
        pos += size;
    }
    // pos landed exactly on the end: no block is cut.
    return 0;
}

bool zkvBlockChainValid(const QByteArray& image)
{
    return zkvCutBlock(image) == 0;
}

ZkvFileDamage zkvFileDamage(const QByteArray& text, QByteArray* image)
{
    ZkvFileDamage damage;
    if (text.isEmpty()) {
        damage.kind = ZkvFileDamage::Empty;
        return damage;
    }
    // This comes before the hex scan, so a short text is reported as Short even if it also holds a
    // non-hex character.
    if (text.size() < zkvTagPosition + zkvTagLength) {
        damage.kind = ZkvFileDamage::Short;
        damage.at = text.size();
        return damage;
    }
    // The text is scanned before decoding, so `at` names the first bad character.
    for (int i = 0; i < text.size(); ++i)
        if (hexDigit(text.at(i)) < 0) {
            damage.kind = ZkvFileDamage::NotHex;
            damage.at = i + 1;
            return damage;
        }
    QByteArray decoded;
    if (!zkvDecodeHex(text, &decoded)) {
        // Every character a digit: only the last pair can be short of one.
        damage.kind = ZkvFileDamage::HalfByte;
        damage.at = text.size();
        return damage;
    }
    int start = 0;
    damage.block = zkvCutBlock(decoded, &start);
    if (damage.block > 0) {
        damage.kind = ZkvFileDamage::CutBlock;
        // Byte start begins at character 2*start, plus 1 for counting from 1; for example, start 3
        // gives character 7.
        damage.at = 2 * start + 1;
        return damage;
    }
    if (image)
        *image = decoded;
    return damage;
}

bool zkvDamageHidesTag(const ZkvFileDamage& damage)
{
    switch (damage.kind) {
    case ZkvFileDamage::Empty:
    case ZkvFileDamage::Short:
        return true;
    case ZkvFileDamage::NotHex:
        // With `at` counted from 1, any bad character up to the tag's last one (136) leaves the
        // tag unreadable.
        return damage.at <= zkvTagPosition + zkvTagLength;
    default:
        return false;
    }
}
