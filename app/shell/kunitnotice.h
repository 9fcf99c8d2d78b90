#pragma once

#include "kdevtypes.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

// One non-modal box about the units that came but got no page (one that did
// not say what it is, one no installed series knows, one whose node cannot
// be opened): a paragraph for each unit, however many there are, until that
// unit goes, is identified or opened, or the user closes the box. A unit is
// known by its address, or by its device node before it has one. The box never waits for an answer,
// so it is shown with or without the test seam; the seam still hears of
// each unit told, so that what the user was told is on its record.
class KUnitNotice : public QObject
{
    Q_OBJECT
public:
    KUnitNotice(QWidget* parent, QMessageBox::Icon icon);
    ~KUnitNotice() override;

    // The unit at address has no page, for the reason text gives; an
    // earlier word about that address is replaced.
    void tell(ECfgAddr address, const QString& title, const QString& text);
    void tell(const QString& node, const QString& title, const QString& text);
    // The unit at address went or was identified: its paragraph goes, and
    // with the last one the box.
    void drop(ECfgAddr address);
    void drop(const QString& node);
    // The box shown, or null.
    QMessageBox* box() const { return shown; }

private:
    static QString keyOf(ECfgAddr address);
    // What was told of the unit goes; whether there was any.
    bool forget(const QString& unit);
    void update();
    // The box moved, if need be, to lie whole on its screen, as far as it
    // can: many units make it tall.
    void keepOnScreen();

    QWidget* parent;
    QMessageBox::Icon icon;
    QString title;
    struct Told
    {
        QString unit; // keyOf an address, or a node
        QString text;
    };
    QList<Told> told;
    QPointer<QMessageBox> shown;
};
