#pragma once

#include <QTableWidget>

// The slave address table laid out in bands, so that the whole list uses
// the width the page gives it: each band holds as many slaves as fit, each
// slave a column of its number, its cell and, while comparing, the compared
// address under it. The table model is untouched: row 0 holds the
// cells, row 1 the compared addresses, column c is slave c + 1. The table
// never scrolls itself; the page around it does.
class TAddrTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit TAddrTable(QWidget* parent = nullptr);

    // How many slaves one band holds when the table is width pixels wide
    // (at least 1).
    int slavesPerBand(int width) const;
    int slavesPerBand() const { return slavesPerBand(width()); }
    // Where column c stands: its band and its place in the band.
    int bandOf(int column) const { return column / slavesPerBand(); }

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // After rows or columns came or went: the page sizes the table anew.
    void refit();

    // The cells' widgets change only through these two. The widget a cell
    // gives up goes (deleted at the next turn of the event loop) and the
    // view forgets it: QTableWidget::setCellWidget, removeCellWidget and a
    // table made smaller leave the view a note of every widget a cell ever
    // held, which grows with every list the page shows.
    void setCell(int row, int column, QWidget* widget);
    void setCellCount(int rows, int columns);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    int cellWidth() const;
    int numberHeight() const;
    int bandHeight() const;
    int bands(int perBand) const;
    // The number row of a band and a column's place in it, in viewport
    // coordinates.
    QRect numberRect(int column, int perBand) const;
    void dropCellWidget(int row, int column);
    int lastWidth = -1;
};
