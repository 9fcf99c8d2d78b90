#pragma once

#include <QObject>

class QBoxLayout;
class QScrollArea;
class QWidget;

// Stands the parts of a page's row (the layouts of a horizontal box on a
// scroll area's widget) one above the other when side by side they need more
// width than the scroll area has, and side by side again when they fit: on
// a narrow window, or once a compare column widens them, the page scrolls
// down instead of sideways. The folder is a child of the scroll area.
class KRowFolder : public QObject
{
public:
    KRowFolder(QScrollArea* area, QBoxLayout* row);

    bool folded() const;
    // The width the row needs with its parts side by side.
    int sideBySideWidth() const;
    // The width the scroll area gives its widget, a vertical scroll bar
    // counted whether it shows or not (so that folding does not undo itself).
    int room() const;
    // Folds or unfolds the row as the widths say.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* area;
    QWidget* page; // the area's widget
    QBoxLayout* row;
};
