#pragma once

#include <QComboBox>
#include <QString>
#include <QtTest>

// A list stepped to an entry with the arrow keys, as a user does from the
// keyboard: it stops where a step moves it no further.
inline void choose(QComboBox* combo, int index)
{
    combo->setFocus();
    while (combo->currentIndex() != index) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < index ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return;
    }
}

// The entry of that text (UTF-8), stepped to as above.
inline void chooseText(QComboBox* combo, const char* text)
{
    choose(combo, combo->findText(QString::fromUtf8(text)));
}
