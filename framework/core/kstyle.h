#pragma once

#include <QString>
#include <QWidget>

// Qt re-polishes a widget and all its children on every style sheet
// assignment, even an unchanged one; pages redraw often, so skip the no-ops.
inline void setStyleSheetIfChanged(QWidget* w, const QString& style)
{
    if (w->styleSheet() != style)
        w->setStyleSheet(style);
}
