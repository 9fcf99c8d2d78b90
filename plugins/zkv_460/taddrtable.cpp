/*
 * Lays a QTableWidget's columns out in wrapped bands instead of one grid. Painting, hit testing
 * and selection regions all go through visualRect, indexAt and numberRect, which are derived from
 * cellWidth, numberHeight and the row heights. Height-for-width sizing lets the page's layout fit
 * the bands to the width it grants. Scroll ranges stay at zero and the headers are hidden. Cell
 * widgets change only through setCell and setCellCount.
 */
#include "taddrtable.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace {

// Room between two bands.
constexpr int bandGap = 6;

} // namespace

TAddrTable::TAddrTable(QWidget* parent) : QTableWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a fixed vertical policy and height-for-width, the layout asks heightForWidth for the
    // height that matches the width it grants.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TAddrTable::cellWidth() const
{
    // At least 1, so the divisions in slavesPerBand and indexAt never divide by zero.
    return qMax(1, horizontalHeader()->defaultSectionSize());
}

int TAddrTable::numberHeight() const
{
    // The numbers are drawn as the header's sections, under its style sheet.
    QHeaderView* header = horizontalHeader();
    // Polished first, so the style sheet's font and padding apply before measuring.
    header->ensurePolished();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = Qt::Horizontal;
    opt.text = QStringLiteral("60");
    QFont bold = header->font();
    bold.setBold(true);
    opt.fontMetrics = QFontMetrics(bold);
    const QSize size = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
    // The +4 keeps some room around the text when the style reports a smaller section.
    return qMax(size.height(), opt.fontMetrics.height() + 4);
}

int TAddrTable::bandHeight() const
{
    // For example, a number row of 20 and rows of 24 and 22 give a band height of 66.
    int height = numberHeight();
    for (int r = 0; r < rowCount(); ++r)
        height += rowHeight(r);
    return height;
}

int TAddrTable::slavesPerBand(int width) const
{
    // Inner width divided by cell width, rounded down. For example, width 404, frame 2 and cell 40
    // give (404 - 4) / 40 = 10.
    return qMax(1, (width - 2 * frameWidth()) / cellWidth());
}

int TAddrTable::bands(int perBand) const
{
    // Ceiling division: 25 columns at 10 per band give 3 bands. No columns still gives 1 band.
    return qMax(1, (columnCount() + perBand - 1) / perBand);
}

int TAddrTable::heightForWidth(int width) const
{
    const int n = bands(slavesPerBand(width));
    // For example, 3 bands of 66 with frame 2 give 4 + 198 + 2 * 6 = 214.
    return 2 * frameWidth() + n * bandHeight() + (n - 1) * bandGap;
}

QSize TAddrTable::sizeHint() const
{
    // All slaves in one band when the page has the room.
    const int width = 2 * frameWidth() + cellWidth() * qMax(1, columnCount());
    return QSize(width, heightForWidth(width));
}

QSize TAddrTable::minimumSizeHint() const
{
    // Minimum room is for up to ten cells per band. For example, 25 columns give a ten-cell-wide
    // minimum.
    const int width = 2 * frameWidth() + cellWidth() * qBound(1, columnCount(), 10);
    return QSize(width, heightForWidth(width));
}

QRect TAddrTable::numberRect(int column, int perBand) const
{
    // For column 12 at 10 per band: band 1, x at 2 cell widths, y at one band height plus one gap.
    const int band = column / perBand;
    return QRect((column % perBand) * cellWidth(), band * (bandHeight() + bandGap), cellWidth(), numberHeight());
}

QRect TAddrTable::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QRect();
    const QRect number = numberRect(index.column(), slavesPerBand());
    // The cell's rows start just under its number, and each earlier row adds its own height.
    int y = number.bottom() + 1;
    for (int r = 0; r < index.row(); ++r)
        y += rowHeight(r);
    return QRect(number.left(), y, cellWidth(), rowHeight(index.row()));
}

QModelIndex TAddrTable::indexAt(const QPoint& point) const
{
    const int perBand = slavesPerBand();
    // Points right of the last whole cell hit nothing.
    if (point.x() < 0 || point.y() < 0 || point.x() >= perBand * cellWidth())
        return QModelIndex();
    const int band = point.y() / (bandHeight() + bandGap);
    // A point in the number row gives y < 0. A point in the gap runs past every row and falls to
    // the final invalid index.
    int y = point.y() - band * (bandHeight() + bandGap) - numberHeight();
    const int column = band * perBand + point.x() / cellWidth();
    // Catches points in the unfilled part of the last band.
    if (y < 0 || column >= columnCount())
        return QModelIndex();
    for (int r = 0; r < rowCount(); ++r) {
        if (y < rowHeight(r))
            return model()->index(r, column, rootIndex());
        y -= rowHeight(r);
    }
    return QModelIndex();
}

void TAddrTable::scrollTo(const QModelIndex&, ScrollHint)
{
    // Every cell is in sight of the table; the page scrolls to it.
}

void TAddrTable::scrollContentsBy(int, int)
{
    // Both offsets are always 0, so a scroll only needs a repaint.
    viewport()->update();
}

QRegion TAddrTable::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    // The union of each cell's band-placed rect, not QTableView's grid area.
    for (const QModelIndex& index : selection.indexes())
        region += visualRect(index);
    return region;
}

void TAddrTable::updateGeometries()
{
    // No scrolling inside and no header in sight: the cells stand where
    // visualRect puts them.
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Calls QAbstractItemView's version directly, bypassing QTableView's, which would lay out the
    // hidden headers.
    QAbstractItemView::updateGeometries();
}

void TAddrTable::refit()
{
    // updateGeometry makes the parent layout ask heightForWidth again.
    updateGeometry();
    updateGeometries();
    viewport()->update();
}

void TAddrTable::dropCellWidget(int row, int column)
{
    const QModelIndex index = model()->index(row, column, rootIndex());
    // A cell widget is a persistent editor of the view: closing it is the
    // one way that also takes it out of the view's set of them.
    if (indexWidget(index))
        QAbstractItemView::closePersistentEditor(index);
}

void TAddrTable::setCell(int row, int column, QWidget* widget)
{
    // The old widget is dropped first, so a null widget just empties the cell.
    dropCellWidget(row, column);
    if (widget)
        setCellWidget(row, column, widget);
}

void TAddrTable::setCellCount(int rows, int columns)
{
    // Widgets outside the new size are dropped before the table shrinks.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (r >= rows || c >= columns)
                dropCellWidget(r, c);
    setRowCount(rows);
    setColumnCount(columns);
}

void TAddrTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    const int perBand = slavesPerBand(event->size().width());
    // lastWidth holds a slave count, not pixels, so resizes that keep the same count per band skip
    // the relayout.
    if (perBand != lastWidth) {
        lastWidth = perBand;
        updateGeometry();
        updateGeometries();
    }
}

void TAddrTable::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    const int perBand = slavesPerBand();
    QHeaderView* header = horizontalHeader();
    QStyleOptionViewItem item = viewOptions();
    const QColor grid = QColor(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &item, this)));
    // Only the numbers and grid are painted here; cell widgets draw themselves.
    for (int c = 0; c < columnCount(); ++c) {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = numberRect(c, perBand);
        opt.section = c;
        opt.orientation = Qt::Horizontal;
        opt.text = QString::number(c + 1);
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Enabled;
        header->style()->drawControl(QStyle::CE_Header, &opt, &painter, header);
        painter.setPen(grid);
        // Shrinking the rectangle by one pixel keeps its right and bottom edges inside the cell.
        for (int r = 0; r < rowCount(); ++r)
            painter.drawRect(visualRect(model()->index(r, c, rootIndex())).adjusted(0, 0, -1, -1));
    }
}
