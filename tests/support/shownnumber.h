#pragma once

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>

// What a number box shows to the eye where its text is, whatever lies over
// its line edit: the page tests read a box as the user does.
namespace shownnumber {

inline QLineEdit* lineOf(const QAbstractSpinBox* box)
{
    return box ? box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The topmost widget laid over the middle of the box's text, or none. A box
// hidden with its page reads as it will show.
inline QWidget* over(const QAbstractSpinBox* box)
{
    QLineEdit* line = lineOf(box);
    if (!line)
        return nullptr;
    const QPoint middle = line->rect().center();
    const QObjectList above = line->children();
    for (int i = above.size() - 1; i >= 0; --i) {
        auto* w = qobject_cast<QWidget*>(above.at(i));
        if (w && !w->isHidden() && w->geometry().contains(middle))
            return w;
    }
    return nullptr;
}

// The text meant to be read there: of a label over it, or the box's own.
inline QString fullText(const QAbstractSpinBox* box)
{
    QWidget* w = over(box);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (w)
        return QStringLiteral("(%1 over the text)").arg(QLatin1String(w->metaObject()->className()));
    QLineEdit* line = lineOf(box);
    return line ? line->displayText() : QString();
}

// The text read there; a label's too long for its room is no text read
// whole, and says so.
inline QString text(const QAbstractSpinBox* box)
{
    if (auto* label = qobject_cast<QLabel*>(over(box))) {
        const int room = label->contentsRect().width() - 2 * label->margin();
        const int need = label->fontMetrics().horizontalAdvance(label->text());
        if (need > room)
            return QStringLiteral("%1 (shortened: %2 px for %3)").arg(label->text()).arg(room).arg(need);
    }
    return fullText(box);
}

// The box's text area as painted, with whatever lies over it.
inline QImage image(const QAbstractSpinBox* box)
{
    QLineEdit* line = lineOf(box);
    return line ? line->grab().toImage() : QImage();
}

// Shows the tab whose page has the widget in sight; false when none has.
inline bool showTabOf(QTabBar* tabs, const QWidget* w)
{
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        if (w->isVisible())
            return true;
    }
    return false;
}

} // namespace shownnumber
