#include "filters.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>

bool KWheelFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        const QPoint global = QCursor::pos();
        const QPoint local = combo->mapFromGlobal(global);
        QCursor::setPos(global.x(), global.y() - local.y() - 1);
    }
    return true;
}
