#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;

// Kind in the high byte, width in bytes in the low byte.
enum EParType : int {
    ptBool = 0x101,
    ptByte = 0x201,
    ptUByte = 0x301,
    ptInt = 0x402,
    ptUInt = 0x502,
    ptFloat = 0x604,
    ptU24 = 0x703, // a 24-bit code carried in a float's bit pattern
};

// Rows without a place in the device's configuration memory.
constexpr uint16_t noAddress = 0xFFFF;

// The word of numbered channel sections ("Channel 1").
extern const char* const channelText;

// One setting: where it lives in the configuration image, how it is coded
// there and where it goes in a configuration file.
// raw = (value + offset) * factor, value = raw / factor - offset, in float.
class KParamDescr
{
public:
    KParamDescr(EParType type, uint16_t address, float def, QString section, QString name, uint8_t mask,
                float offset, float factor);
    // A row of a numbered channel: the section is "Channel <n>".
    KParamDescr(EParType type, uint16_t address, float def, int channel, QString name, uint8_t mask,
                float offset, float factor);

    EParType type;
    uint16_t address;
    float def; // default, as a raw number
    QString section;
    QString name; // empty: the row is kept out of configuration files
    uint8_t mask; // 0: the whole width belongs to the row
    float offset;
    float factor;

    int width() const { return type & 0xFF; }
    // raw = (value + offset) * factor and back. A u24 code (offset 0,
    // factor 1) is passed through untouched, so that no floating-point
    // mode can flush the small codes, which are subnormal floats.
    float toRaw(float value) const;
    float fromRaw(float raw) const;
    // The value the default raw number stands for.
    float defaultValue() const { return def / factor - offset; }

    // "[name]" when tight, "[ name ]" otherwise.
    QString fullSectionName(bool tight) const;

    // bytes should hold the row's current image bytes: masked rows keep
    // their neighbours' bits. Resized to the row's width.
    bool value_to_ee(float value, QByteArray* bytes) const;
    // bytes must hold exactly the row's width.
    bool value_from_ee(const QByteArray& bytes, float* value) const;
    // The stored number itself, before factor and offset.
    bool raw_from_ee(const QByteArray& bytes, float* raw) const;

    // Checks `params`; reports the first inconsistency in a critical box
    // titled title. True when it reported one.
    static bool verifyParams(QString title);

private:
    bool isPlainCode() const;
};

// Each plug-in defines its one table under these names.
extern const KParamDescr params[];
extern const int paramsQnty;

// Coders of raw numbers (no offset or factor). Encoders fail, leaving the
// bytes alone, when the number does not fit; decoders fail when the array
// is not exactly the kind's width. Integer conversions truncate toward zero.
bool bool_to_ee(float raw, QByteArray* bytes, uint8_t mask = 0);
bool bool_from_ee(const QByteArray& bytes, float* raw, uint8_t mask = 0);
bool byte_to_ee(float raw, QByteArray* bytes);
bool byte_from_ee(const QByteArray& bytes, float* raw);
bool ubyte_to_ee(float raw, QByteArray* bytes, uint8_t mask = 0);
bool ubyte_from_ee(const QByteArray& bytes, float* raw, uint8_t mask = 0);
bool int_to_ee(float raw, QByteArray* bytes);
bool int_from_ee(const QByteArray& bytes, float* raw);
bool uint_to_ee(float raw, QByteArray* bytes);
bool uint_from_ee(const QByteArray& bytes, float* raw);
bool float_to_ee(float raw, QByteArray* bytes);
bool float_from_ee(const QByteArray& bytes, float* raw);
bool u24_to_ee(float raw, QByteArray* bytes);
bool u24_from_ee(const QByteArray& bytes, float* raw);

// Bit casts between a u24 code and the float that carries it.
float u24_code_to_float(uint32_t code);
uint32_t u24_float_to_code(float value);

// Moving values between numbers and editor widgets (combo boxes, spin
// boxes, double spin boxes, fixable combo boxes, bit widgets, buttons).
bool extract_value(const QWidget* editor, float* value);
bool extract_text(const QWidget* editor, QString* text);
// Shows a value in an editor. With blockSignals the editor is silent while
// it changes; its earlier blocking state is kept either way. A value the
// editor cannot hold (a position outside a combo box's list or no whole
// number, a number outside a spin box's range, a fraction in a whole-number
// box, a number finer than a double spin box's decimals, not a number at
// all or an infinity, which leaves any editor but a list as it is) marks
// the editor (kunheld.h); a value it holds clears its mark.
bool implant_value(QWidget* editor, float value, bool blockSignals);
// Whether an editor holds value as it is: a combo box on that item, a spin
// box on that number (a double spin box to its decimals), a check box or
// bit widget showing exactly it. False for a value that is not a number
// and for editors of other kinds.
bool editor_holds(const QWidget* editor, float value);
// What a number box that cannot hold value names of it on its mark
// (kunheld.h): the number in full with the box's unit, "5000 °C". Empty
// for other editors and for a value the box shows and holds.
QString given_text(const QWidget* editor, float value);
// The same for any editor, with what the source stores for the row (its
// raw number, as the compare column names it): a number box's number as
// given_text; a list's entry by its text, or "unknown (stored)" where no
// entry names value; "unknown (stored)" for other editors. Empty when
// stored is empty and the editor names nothing of value.
QString given_stored_text(const QWidget* editor, float value, const QString& stored);
// Shows a compared value in the compare widget beside an editor, as the
// editor shows it: a combo box's item text, a spin box's number with its
// prefix and suffix, a double spin box's number with its decimals. A value
// the editor cannot show is named plainly from what the source holds
// (stored; implant_cmp_value takes the value itself): a code outside a
// combo box's list reads "unknown (255)", a number outside a box's range or
// finer than it shows is written in full. Such a text never equals the
// editor's, so the row is marked as different.
bool implant_cmp_value(const QWidget* editor, QWidget* cmp, float value);
bool implant_cmp_stored(const QWidget* editor, QWidget* cmp, float value, const QString& stored);
// The compare widget shows what the editor itself holds (a row a file
// leaves as the page has it).
bool implant_cmp_current(const QWidget* editor, QWidget* cmp);
// "unknown (%1)", translated: what the compare column says of a value the
// editor cannot show.
QString unknownCompareText(const QString& stored);

// The style sheet of an editor that does not hold its stored value
// (kunheld.h).
extern const char* const outOfRangeStyle;
