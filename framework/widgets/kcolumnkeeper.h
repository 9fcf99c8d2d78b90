#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QWidget;

// Keeps the chosen columns of a form's grid as wide as the widest widget that
// can appear in them, shown or hidden, so that showing or hiding rows, or
// refilling a combo box, neither cuts a text nor moves the columns. A combo
// box counts with all its items and with the further texts it may be given.
// The widths are measured again whenever the form is shown or restyled, so
// that they follow the fonts and style sheets the form lives under.
class KColumnKeeper : public QObject
{
public:
    // `form` is the widget that carries `grid`; the keeper is its child.
    KColumnKeeper(QWidget* form, QGridLayout* grid, const QList<int>& columns);

    // Texts `combo` may show later besides its present items.
    void addTexts(QComboBox* combo, const QStringList& texts);
    // Measures now and widens the columns where needed.
    void update();

    // The width a combo box needs to show each of `texts` uncut.
    static int comboWidth(const QComboBox* combo, const QStringList& texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int needed(QWidget* w) const;
    int fixedWidth(int column) const;

    QWidget* form;
    QGridLayout* grid;
    QList<int> columns;
    QHash<const QComboBox*, QStringList> extra;
};
