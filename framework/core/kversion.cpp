/*
 * Provides validity, text form and ordering for three-byte versions. is_valid treats the all-zero
 * and all-0xFF triples as unknown, and the three comparisons share compare.
 */
#include "kversion.h"

#include <QCoreApplication>

bool version::is_valid() const
{
    const bool allZero = m_major == 0 && m_minor == 0 && m_patch == 0;
    const bool allFF = m_major == 0xFF && m_minor == 0xFF && m_patch == 0xFF;
    return !allZero && !allFF;
}

QString version::toQString() const
{
    if (!is_valid())
        return QCoreApplication::translate("QObject", "NA");
    QString text;
    // Single 0xFF bytes are omitted from a valid version: (1, 2, 255) prints "1.2" and (1, 255,
    // 255) prints "1".
    if (m_major != 0xFF)
        text += QString::number(m_major);
    if (m_minor != 0xFF)
        text += "." + QString::number(m_minor);
    if (m_patch != 0xFF)
        text += "." + QString::number(m_patch);
    return text;
}

// Major, then minor, then patch decide the order: 1.10.0 is newer than 1.9.5 because 10 > 9.
int version::compare(const version& other) const
{
    if (m_major != other.m_major)
        return m_major < other.m_major ? -1 : 1;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor ? -1 : 1;
    if (m_patch != other.m_patch)
        return m_patch < other.m_patch ? -1 : 1;
    return 0;
}

bool version::is_equal(const version& other) const { return compare(other) == 0; }
bool version::is_older_than(const version& other) const { return compare(other) < 0; }
bool version::is_newer_than(const version& other) const { return compare(other) > 0; }
