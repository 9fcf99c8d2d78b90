/*
 * Switches a box layout between left-to-right and top-to-bottom by comparing the width its parts
 * need side by side with the width the scroll area offers. A resize of the area and a layout
 * request on its widget both re-run the comparison. Nothing changes while the answer stays the
 * same.
 */
#include "krowfolder.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

KRowFolder::KRowFolder(QScrollArea* area, QBoxLayout* row) : QObject(area), area(area), page(area->widget()), row(row)
{
    area->installEventFilter(this);
    if (page)
        page->installEventFilter(this);
    update();
}

bool KRowFolder::folded() const
{
    return row->direction() == QBoxLayout::TopToBottom;
}

int KRowFolder::sideBySideWidth() const
{
    const QMargins m = row->contentsMargins();
    int width = m.left() + m.right();
    int parts = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        // Hidden parts add nothing, but spacers always count.
        if (item->isEmpty() && !item->spacerItem())
            continue;
        width += item->minimumSize().width();
        ++parts;
    }
    // For example, margins 10 and 10, parts 200 and 300, and spacing 6 give 20+500+6 = 526.
    return width + qMax(0, parts - 1) * qMax(0, row->spacing());
}

int KRowFolder::room() const
{
    const int bar = area->verticalScrollBar()->sizeHint().width();
    return area->width() - 2 * area->frameWidth() - bar;
}

void KRowFolder::update()
{
    const bool fold = sideBySideWidth() > room();
    if (fold == folded())
        return;
    row->setDirection(fold ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // One above the other, each part keeps its own width, to the left.
    for (int i = 0; i < row->count(); ++i)
        if (QLayout* part = row->itemAt(i)->layout())
            row->setAlignment(part, fold ? Qt::AlignLeft : Qt::Alignment());
}

bool KRowFolder::eventFilter(QObject* watched, QEvent* event)
{
    // Only the pointers are compared: the area may be coming apart.
    if ((watched == area && event->type() == QEvent::Resize)
        || (watched == page && event->type() == QEvent::LayoutRequest))
        update();
    // The event is never consumed.
    return QObject::eventFilter(watched, event);
}
