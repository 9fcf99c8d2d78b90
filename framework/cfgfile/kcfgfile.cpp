/*
 * Reads and writes the plain-text configuration format. cfgTextBytes strips a leading byte-order
 * mark and everything from the first NUL. config_to_tree turns those bytes into a two-level tree
 * of sections holding key/value items, and cfgTreeToText writes such a tree back as CR LF text.
 * check_config_compatibility accepts a parsed tree only when its device section's id equals id and
 * its name matches dev_name() past the family word. The field-name constants are the keys other
 * code looks up in these trees.
 */
#include "kcfgfile.h"

#include "kconfigtreeitem.h"
#include "kdevice.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariant>

const char* const deviceSectText = "Device";
const char* const reqsSectText = "Reqs";
const char* const deviceIdFieldText = "id";
const char* const deviceNameFieldText = "name";
const char* const sensorIdFieldText = "Sensor id";
const char* const sensorTypeFieldText = "Sensor type";
const char* const sensorRFieldText = "Sensor R";
const char* const tMaxFieldText = "Temperature max";
const char* const tMinFieldText = "Temperature min";
const char* const vMaxFieldText = "Voltage max";
const char* const vMinFieldText = "Voltage min";
const char* const rMaxFieldText = "Resistance max";
const char* const rMinFieldText = "Resistance min";
const char* const inputConnFieldText = "Input connection";
const char* const cjCompFieldText = "Cold junction comp";
const char* const cjTempFieldText = "Cold junction temp";
const char* const output271FieldText = "Output direction";
const char* const output670FieldText = "Output mode";
const char* const inputModeFieldText = "Input mode";
const char* const splittingFieldText = "Splitting";

namespace {

const QByteArray Eol("\r\n");

// Decides how cfgTreeToText writes a value. Numeric Qt types go out through cfgNumberText. Strings
// and byte arrays are written as text. Any other type counts as a number only when QVariant
// converts it to float; for example, a QString "42" returns false and is written unchanged.
bool isNumber(const QVariant& value, double* number)
{
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        // Floats are widened as they are: the file shows the float's digits.
        *number = value.toDouble();
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Text items (the model name) stay text, whatever they look like.
        return false;
    default: {
        bool ok = false;
        *number = double(value.toFloat(&ok));
        return ok;
    }
    }
}

} // namespace

QString cfgNumberText(double value)
{
    // Qt's own formatting, independent of the C locale, gives "1.5e+06".
    return QString::number(value, 'g', 6);
}

// Sections follow root's child order, and items follow their section's order; a null root yields
// empty text. Section names and numeric lines are UTF-8, while other values are local 8-bit, which
// matches the fromLocal8Bit read in config_to_tree.
QByteArray cfgTreeToText(const KConfigTreeItem* root)
{
    QByteArray text;
    if (!root)
        return text;
    for (const KConfigTreeItem* section : root->children) {
        text += section->name.toUtf8() + Eol;
        for (const KConfigTreeItem* item : section->children) {
            double number = 0;
            if (isNumber(item->value, &number))
                text += (item->name + " = " + cfgNumberText(number)).toUtf8() + Eol;
            else
                text += (item->name + " = " + item->value.toString()).toLocal8Bit() + Eol;
        }
        // The blank line closes every section, so when root has a child the text ends with two CR
        // LF pairs.
        text += Eol;
    }
    return text;
}

QByteArray cfgTextBytes(const QByteArray& raw)
{
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Anything after a NUL is dropped, so "a\0b" reads as "a".
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

// Returns null only for empty input; otherwise it returns a new root the caller owns, possibly
// with no children. Lines split on any CR or LF, so CR LF, LF and CR files parse alike.
KConfigTreeItem* KDevice::config_to_tree(const QByteArray& raw) const
{
    if (raw.isEmpty())
        return nullptr;
    const QString text = QString::fromLocal8Bit(cfgTextBytes(raw));
    static const QRegularExpression lineEnds("[\r\n]");
    const QString reqsLine = QString("[%1]").arg(QLatin1String(reqsSectText));

    auto* root = new KConfigTreeItem;
    KConfigTreeItem* section = nullptr;
    QHash<QString, KConfigTreeItem*> sections;
    for (QString line : text.split(lineEnds, Qt::SkipEmptyParts)) {
        // Everything from the first ';' is a comment, inside values too: "x = 1;2" keeps "x = 1".
        const int comment = line.indexOf(';');
        if (comment >= 0)
            line.truncate(comment);
        // Blanks around a line are no part of it, a section line's no more
        // than a key line's.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Lines from the Reqs header onward are never read, including any later sections.
        if (line == reqsLine)
            break;
        // Any line holding both brackets is a section, keyed by its whole trimmed text, so
        // "[Device]" and "[ Device ]" become two separate sections.
        if (line.contains('[') && line.contains(']')) {
            // Repeated sections merge; a file of many sections must not
            // scan all earlier ones for each.
            KConfigTreeItem*& known = sections[line];
            if (!known) {
                known = new KConfigTreeItem(line, 0);
                root->children.append(known);
            }
            section = known;
            continue;
        }
        // Empty parts are dropped. So "a == b" yields key "a" and value "b", "= b" has one piece
        // and is skipped, and "a = b = c" loses "c".
        const QStringList pieces = line.split('=', Qt::SkipEmptyParts);
        // A line without a key and a value is ignored, as is one before any section.
        if (pieces.size() < 2 || !section)
            continue;
        // simplified trims and collapses inner blanks, so a key written "Sensor  id" matches
        // sensorIdFieldText.
        section->children.append(new KConfigTreeItem(pieces[0].simplified(), pieces[1].simplified()));
    }
    return root;
}

// tight gives "[Device]", otherwise "[ Device ]". config_to_tree keeps inner blanks, so callers
// look up both spellings.
QString KDevice::getDeviceSectionName(bool tight) const
{
    return QString(tight ? "[%1]" : "[ %1 ]").arg(QLatin1String(deviceSectText));
}

bool KDevice::check_config_compatibility(const KConfigTreeItem* tree) const
{
    if (!tree)
        return false;
    const KConfigTreeItem* section = tree->find_name(getDeviceSectionName(true));
    if (!section)
        section = tree->find_name(getDeviceSectionName(false));
    if (!section)
        return false;
    const KConfigTreeItem* idItem = section->find_name(deviceIdFieldText);
    if (!idItem)
        return false;
    bool ok = false;
    // An id that is not a 16-bit integer, such as "abc" or "70000", reads as 0 and then matches
    // only when id is 0.
    int fileId = idItem->value.toString().toShort(&ok);
    if (!ok)
        fileId = 0;
    if (fileId != id)
        return false;
    // A missing name fails the check just as a missing id does.
    const KConfigTreeItem* nameItem = section->find_name(deviceNameFieldText);
    if (!nameItem)
        return false;
    // The first three characters are the family word, which may be written
    // in either alphabet.
    return dev_name().mid(3) == nameItem->value.toString().mid(3);
}
