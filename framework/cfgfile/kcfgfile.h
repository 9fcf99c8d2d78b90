#pragma once

#include <QByteArray>
#include <QString>

class KConfigTreeItem;
class QVariant;

// The configuration-file words shared by the whole system. The channel
// word (channelText) lives with the parameter rows.
extern const char* const deviceSectText;      // "Device"
extern const char* const reqsSectText;        // "Reqs": ends what the models read
extern const char* const deviceIdFieldText;   // "id"
extern const char* const deviceNameFieldText; // "name"
extern const char* const sensorIdFieldText;
extern const char* const sensorTypeFieldText;
extern const char* const sensorRFieldText;
extern const char* const tMaxFieldText;
extern const char* const tMinFieldText;
extern const char* const vMaxFieldText;
extern const char* const vMinFieldText;
extern const char* const rMaxFieldText;
extern const char* const rMinFieldText;
extern const char* const inputConnFieldText;
extern const char* const cjCompFieldText;
extern const char* const cjTempFieldText;
extern const char* const output271FieldText;
extern const char* const output670FieldText;
extern const char* const inputModeFieldText;
extern const char* const splittingFieldText;

// A number as configuration files hold it: 6 significant digits, trailing
// zeros dropped, exponent form outside 1e-4 .. 1e6, '.' whatever the locale.
QString cfgNumberText(double value);

// A file's bytes as the models read them: a UTF-8 byte-order mark skipped,
// the text ending at a NUL.
QByteArray cfgTextBytes(const QByteArray& raw);

// A configuration tree as file text: each child of root is a section line,
// its children "key = value" lines, an empty line after each section, CR LF
// line ends. Numbers in the form above, texts in the local 8-bit encoding.
QByteArray cfgTreeToText(const KConfigTreeItem* root);
