#pragma once

#include <QObject>

// Keeps the mouse wheel from changing the page's combo boxes while the user
// scrolls the page: the wheel event is swallowed and the pointer is moved
// just above the box, so that the next turn scrolls the page.
class KWheelFilter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
