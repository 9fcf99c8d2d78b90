#pragma once

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QWheelEvent>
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

// One notch of the wheel over a widget, as the mouse sends it: whether the
// widget took it.
inline bool turnWheel(QWidget* widget, int delta)
{
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    QWheelEvent wheel(QPointF(inside), QPointF(widget->mapToGlobal(inside)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

// Counts the wheel turns a widget is given.
class WheelCount : public QObject
{
public:
    int turns = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++turns;
        return false;
    }
};
