#pragma once

#include <QLabel>

// A label for a text of any length, such as the name of a compared file: it
// asks for the whole text's width but takes what the layout gives, showing
// the text shortened in the middle with an ellipsis and the whole of it as
// its tool tip, so that a long name never widens a page beyond the window.
class KElidingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Where a text too long is shortened: in the middle unless set.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return mode; }
    // Whether the text is shown shortened.
    bool isElided() const;
    // The text as it is shown.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool plain() const;

    Qt::TextElideMode mode = Qt::ElideMiddle;
};
