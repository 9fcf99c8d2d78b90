#pragma once

#include <QByteArray>
#include <QString>

class KProto;

// Returns after ms milliseconds, processing the application's events
// meanwhile, at most 100 ms per processing step.
void delayQt(int ms);

// "0A1B2C" -> "0A 1B 2C".
QByteArray insertSpacesToHex(const QByteArray& text);

// Least-squares line y = a*x + b through n points; false (a and b untouched)
// without points.
bool lineMNKCalc(unsigned n, const double* x, const double* y, double& a, double& b);

// The identification string both USB protocols keep in configuration memory:
// 32 bytes at 0xAF, Windows-1251, ending at the first zero byte.
bool readIdString(KProto* proto, QString& text);
