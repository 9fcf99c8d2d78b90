#pragma once

#include <QComboBox>

// A combo box that makes its popup list when it is first needed. QComboBox
// makes it (a list view window with its scroll bars, about ten widgets) on
// the first change of style or font it sees, and a page that is built and
// then put into the main window, whose style sheet gives every widget its
// font, sees one on every combo box it holds: every page would carry popups
// nobody opened. A box that is not editable and keeps the default size
// policy measures itself as QComboBox does (the same sizes, dropped at the
// same moments), so such a change leaves it nothing else to update until it
// has a popup; the popup takes the style and font of its moment when it is
// made. Other boxes behave as QComboBox.
class KComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit KComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the popup list exists yet.
    bool hasPopup() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool measuresItself() const;
    QSize measure() const;

    mutable QSize hint;
    mutable QSize minimumHint;
    bool shownOnce = false;
};
