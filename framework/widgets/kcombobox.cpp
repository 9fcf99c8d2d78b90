#include "kcombobox.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QtMath>

KComboBox::KComboBox(QWidget* parent) : QComboBox(parent) {}

bool KComboBox::measuresItself() const
{
    return !isEditable() && sizeAdjustPolicy() == AdjustToContentsOnFirstShow && minimumContentsLength() == 0;
}

// QComboBox's own measure for this size policy: the widest item text (with
// its icon), the placeholder text, the font's height, then the style.
QSize KComboBox::measure() const
{
    QSize size;
    bool hasIcon = false;
    const QSize icon = iconSize();
    const QFontMetrics fm = fontMetrics();
    if (count() == 0)
        size.setWidth(7 * fm.horizontalAdvance(QLatin1Char('x')));
    for (int i = 0; i < count(); ++i) {
        int width = fm.boundingRect(itemText(i)).width();
        if (!itemIcon(i).isNull()) {
            hasIcon = true;
            width += icon.width() + 4;
        }
        size.setWidth(qMax(size.width(), width));
    }
    if (!placeholderText().isEmpty())
        size.setWidth(qMax(size.width(), fm.boundingRect(placeholderText()).width()));
    size.setHeight(qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    if (hasIcon)
        size.setHeight(qMax(size.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize KComboBox::sizeHint() const
{
    if (!measuresItself())
        return QComboBox::sizeHint();
    if (!hint.isValid())
        hint = measure();
    return hint;
}

QSize KComboBox::minimumSizeHint() const
{
    if (!measuresItself())
        return QComboBox::minimumSizeHint();
    if (!minimumHint.isValid())
        minimumHint = measure();
    return minimumHint;
}

bool KComboBox::hasPopup() const
{
    // The popup is the box's only child window.
    for (const QObject* child : children())
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow())
            return true;
    return false;
}

void KComboBox::changeEvent(QEvent* event)
{
    const bool style = event->type() == QEvent::StyleChange;
    if (style || event->type() == QEvent::FontChange) {
        // Dropped as QComboBox drops its own: a new font keeps the minimum.
        hint = QSize();
        if (style)
            minimumHint = QSize();
        // Without a popup nothing else follows the style or font. (The
        // layout item margins would, but no style of this platform gives a
        // combo box any.)
        if (measuresItself() && !hasPopup()) {
            QWidget::changeEvent(event);
            return;
        }
    }
    QComboBox::changeEvent(event);
}

void KComboBox::showEvent(QShowEvent* event)
{
    // QComboBox measures itself anew when it is first shown.
    if (!shownOnce)
        hint = QSize();
    shownOnce = true;
    QComboBox::showEvent(event);
}
