#pragma once

#include <QByteArray>

// ZKV firmware files: text of hexadecimal digit pairs, one pair per byte,
// that carries the model's tag at characters 132..135 and decodes into a
// chain of blocks, each led by its data length (16 bits, big-endian).

// Where the model tag stands in the file's text, and its length.
constexpr int zkvTagPosition = 132;
constexpr int zkvTagLength = 4;

// The tag of the firmware files for a device id; empty for an id that
// takes no ZKV firmware.
QByteArray zkvFirmwareTag(int deviceId);

// Decodes the text, two hexadecimal digits per byte. Any other character,
// or a digit without its pair at the end, makes the text invalid: false,
// image untouched.
bool zkvDecodeHex(const QByteArray& text, QByteArray* image);

// The size of the block at pos, its two length bytes included; 0 when no
// whole block starts there (past the end, a lone length byte, or a length
// that runs past the end of the image).
int zkvBlockSize(const QByteArray& image, int pos);

// The first block of the image that runs past its end: its number (from
// 1), and in start where it begins; 0 when the blocks follow each other
// from the start and end exactly at the end of the image.
int zkvCutBlock(const QByteArray& image, int* start = nullptr);
// True when zkvCutBlock finds no cut block (an empty image holds no block
// and is valid).
bool zkvBlockChainValid(const QByteArray& image);

// Where a firmware file meant for a model (its tag in place) is damaged:
// what is wrong and at which character of the text (from 1) or which block
// (from 1). None for a text of whole hexadecimal pairs that decodes into a
// chain of whole blocks, and then image (when given) holds the blocks.
struct ZkvFileDamage
{
    enum Kind {
        None,
        Empty,     // no character at all
        Short,     // it ends (after `at` characters) before the model tag
        NotHex,    // character `at` is no hexadecimal digit
        HalfByte,  // the last byte has one digit of its two (character `at`)
        CutBlock,  // block `block`, from character `at`, runs past the end
    };
    Kind kind = None;
    int at = 0;
    int block = 0;
};
ZkvFileDamage zkvFileDamage(const QByteArray& text, QByteArray* image = nullptr);
// True for damage that leaves the model tag unreadable: the text ends
// before the tag's end, or a character up to it is no hexadecimal digit (a
// line break, a byte-order mark, a blank). Such a file is judged damaged
// before its tag is compared; any other damage after the tag.
bool zkvDamageHidesTag(const ZkvFileDamage& damage);
