#pragma once

#include "kdevtypes.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

// One non-modal box about the units that came but got no page (one that did
// not say what it is, one no installed series knows): a paragraph for each
// unit's address, however many there are, until that unit goes, is
// identified or the user closes the box. The box never waits for an answer,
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
    // The unit at address went or was identified: its paragraph goes, and
    // with the last one the box.
    void drop(ECfgAddr address);
    // The box shown, or null.
    QMessageBox* box() const { return shown; }

private:
    // What was told of address goes; whether there was any.
    bool forget(ECfgAddr address);
    void update();

    QWidget* parent;
    QMessageBox::Icon icon;
    QString title;
    struct Told
    {
        ECfgAddr address;
        QString text;
    };
    QList<Told> told;
    QPointer<QMessageBox> shown;
};
