#pragma once

#include <QObject>

// Keeps the mouse wheel from changing the page's combo boxes while the user
// scrolls the page: the wheel event is swallowed and the pointer is moved
// just above the box, so that the next turn scrolls the page.
class KWheelFilter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class KSvgWidget;

// Gives the place picture the free space of its column: the picture is made
// the largest it can be at its own proportions within the column, so that
// its labels are as large as the page allows. A child of the column.
class KPictureFit : public QObject
{
    Q_OBJECT
public:
    // column: the widget whose space the picture takes; picture: the widget
    // that holds the drawing; drawing: the SVG whose proportions count.
    KPictureFit(QWidget* column, QWidget* picture, const KSvgWidget* drawing);

    // Sizes the picture to the column now.
    void fit();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* column;
    QWidget* picture;
    const KSvgWidget* drawing;
};

class QScrollArea;

// Keeps the settings area exactly as wide as its settings need under the
// fonts and style sheets the page is shown with (and no wider, so that the
// picture beside it gets the rest), while the picture column is shown.
class KSettingsWidth : public QObject
{
    Q_OBJECT
public:
    KSettingsWidth(QScrollArea* area, QWidget* picture);

    void sync();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* area;
    QWidget* settings; // the area's widget
    QWidget* picture;
};

// Qt's combo box paints its placeholder text only with some styles: this one
// paints it on a box that shows no item, so a place whose module id names no
// module says what it holds.
class KPlaceholderPainter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
