#pragma once

#include "editorvalue.h"

// What the ZKV series' device and end-to-end tests read off and do to a
// page, and the files they make: the same for every series of the family
// (zkvtestdevice.h adds what needs the device model itself).

#include <QAbstractSpinBox>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace zkvtest {

// Every named editor of the page (combo box, spin box, check box) with what
// it shows, one line each; the compare column's editors left out.
inline QStringList editors(const QWidget* page)
{
    QStringList lines;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || name.endsWith("_cmp"))
            continue;
        QString value;
        if (!editorValue(w, &value))
            continue;
        lines << name + " = " + value;
    }
    return lines;
}

// The difference marks a comparison shows, sorted.
inline QStringList shownMarks(const QWidget* page)
{
    QStringList names;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->objectName().endsWith("_h") && !l->isHidden())
            names << l->objectName();
    names.sort();
    return names;
}

// Types a number into a spin box as a user does.
inline void type(QAbstractSpinBox* spin, const QString& text)
{
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Enter);
}

// The value of a key of a configuration file text, in the named section or
// (section empty) in any; empty when absent.
inline QString keyValue(const QByteArray& text, const QString& section, const QString& key)
{
    bool inSection = section.isEmpty();
    for (const QByteArray& line : text.split('\n')) {
        const QString l = QString::fromUtf8(line).trimmed();
        if (!section.isEmpty() && l.startsWith('['))
            inSection = l == "[" + section + "]";
        else if (inSection && l.startsWith(key + " = "))
            return l.mid(key.size() + 3);
    }
    return QString();
}

// A firmware file's content: blocks of the given data lengths with the
// model's tag (hexadecimal) at the decoded bytes 66 and 67.
inline QByteArray firmwareImage(const QList<int>& lengths, const QByteArray& tag)
{
    QByteArray image;
    for (int b = 0; b < lengths.size(); ++b) {
        image += char(lengths[b] >> 8);
        image += char(lengths[b]);
        for (int i = 0; i < lengths[b]; ++i)
            image += char((b * 31 + i * 7 + 1) & 0xFF);
    }
    image.replace(66, 2, QByteArray::fromHex(tag));
    return image;
}

// A firmware image split into its blocks, each with its two length bytes.
inline QList<QByteArray> firmwareBlocks(const QByteArray& image)
{
    QList<QByteArray> out;
    for (int p = 0; p + 2 <= image.size();) {
        const int size = (uchar(image.at(p)) << 8 | uchar(image.at(p + 1))) + 2;
        out << image.mid(p, size);
        p += size;
    }
    return out;
}

} // namespace zkvtest
