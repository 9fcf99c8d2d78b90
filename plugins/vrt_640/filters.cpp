/*
 * Event filters for the carrier page. The wheel filter and the placeholder painter are installed
 * by their users on the widgets they watch; KPictureFit and KSettingsWidth install themselves in
 * their constructors and become children of the widget they follow, so they go with it.
 * KPictureFit resizes the picture on every resize of its column, and KSettingsWidth widens the
 * scroll area when its settings widget relays out or changes style or font.
 */
#include "filters.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

// Every wheel event on a watched object is swallowed, not only those on combo boxes; only for a
// combo is the pointer moved.
bool KWheelFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        const QPoint global = QCursor::pos();
        const QPoint local = combo->mapFromGlobal(global);
        // One pixel above the box's top: at global y 407 with local y 7 the pointer goes to 399.
        QCursor::setPos(global.x(), global.y() - local.y() - 1);
    }
    return true;
}

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

// Sized once right away, so the picture fits before the first resize arrives.
KPictureFit::KPictureFit(QWidget* column, QWidget* picture, const KSvgWidget* drawing)
    : QObject(column), column(column), picture(picture), drawing(drawing)
{
    column->installEventFilter(this);
    fit();
}

void KPictureFit::fit()
{
#ifdef TESSALINE_DIAGRAMS
    const double aspect = drawing->getAspect();
    // Nothing to fit until the drawing reports a positive aspect.
    if (aspect <= 0)
        return;
    const QMargins m = column->contentsMargins();
    const int width = column->width() - m.left() - m.right();
    const int height = column->height() - m.top() - m.bottom();
    // The aspect is height over width: a 300 x 400 content area with aspect 2 gives min(300, 200)
    // = 200, so 200 x 400.
    const int w = qMax(0, qMin(width, int(height / aspect)));
    const QSize size(w, int(w * aspect));
    if (picture->maximumSize() != size)
        picture->setMaximumSize(size);
#endif
}

bool KPictureFit::eventFilter(QObject* watched, QEvent* event)
{
    // Only the column's own resizes refit the picture.
    if (watched == column && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

// The settings widget is taken once here; a widget set on the area later is not watched.
KSettingsWidth::KSettingsWidth(QScrollArea* area, QWidget* picture)
    : QObject(area), area(area), settings(area->widget()), picture(picture)
{
    if (settings)
        settings->installEventFilter(this);
    sync();
}

void KSettingsWidth::sync()
{
    // While comparing, the settings take the picture's room (KVRT640::doResize).
    if (!settings || (picture && picture->isHidden()))
        return;
    // Adds the scroll bar's extent so the settings still fit when the vertical bar shows: a hint
    // of 280 with an extent of 16 gives 296.
    const int width = settings->sizeHint().width() + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (area->minimumWidth() != width)
        area->setMinimumWidth(width);
}

bool KSettingsWidth::eventFilter(QObject* watched, QEvent* event)
{
    // Only the pointer is compared: the area may be coming apart.
    if (watched == settings
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange
            || event->type() == QEvent::FontChange))
        sync();
    return QObject::eventFilter(watched, event);
}

// Returns true after painting, so the style's own paint of the box does not run over the
// placeholder.
bool KPlaceholderPainter::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (event->type() != QEvent::Paint || !combo || combo->currentIndex() >= 0 || combo->placeholderText().isEmpty())
        return QObject::eventFilter(watched, event);
    QStylePainter painter(combo);
    painter.setPen(combo->palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    option.iconSize = combo->iconSize();
    // The frame and button are drawn first, then the label with the placeholder in place of the
    // empty current text.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = combo->placeholderText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    return true;
}
