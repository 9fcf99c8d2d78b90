/*
 * Paints plain single-line text elided to the label's contents width, and leaves rich or
 * word-wrapped text to QLabel. shownText is the one measure of what fits. isElided compares it
 * with the full text, and that decides both the painting path and whether the full text appears as
 * a tool tip.
 */
#include "kelidinglabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

KElidingLabel::KElidingLabel(QWidget* parent) : QLabel(parent) {}

bool KElidingLabel::plain() const
{
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

QSize KElidingLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (!plain() || wordWrap())
        return size;
    // Room for a few characters on either side of the ellipsis.
    const QMargins m = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + m.left() + m.right()
                      + 2 * margin();
    // Takes the smaller width, so the label may shrink to about eight wide characters plus its
    // margins but never asks for more than QLabel would.
    size.setWidth(qMin(size.width(), least));
    return size;
}

QString KElidingLabel::shownText() const
{
    if (!plain() || wordWrap())
        return text();
    // margin() applies on both sides, and a negative room is clamped to zero.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), mode, qMax(0, room));
}

void KElidingLabel::setElideMode(Qt::TextElideMode elide)
{
    if (mode == elide)
        return;
    mode = elide;
    updateGeometry();
    update();
}

bool KElidingLabel::isElided() const
{
    return shownText() != text();
}

bool KElidingLabel::event(QEvent* event)
{
    // A tool tip set explicitly takes precedence; the full text is offered only when it is cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void KElidingLabel::paintEvent(QPaintEvent* event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
