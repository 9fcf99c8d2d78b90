#include "taddrvalidator.h"

TAddrValidator::TAddrValidator(QObject* parent) : QIntValidator(1, 247, parent)
{
}

QValidator::State TAddrValidator::validate(QString& text, int& pos) const
{
    if (text.isEmpty())
        return Intermediate;
    const QChar first = text.at(0);
    if (first == QLatin1Char(' ') || first == QLatin1Char('+') || first == QLatin1Char('0'))
        return Invalid;
    // Digits only, whatever group separators the locale would allow: the
    // device and the file take the plain decimal number.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    const State state = QIntValidator::validate(text, pos);
    if (state == Acceptable)
        emit accepted();
    return state;
}
