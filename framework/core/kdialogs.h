#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

// Every modal box and file dialog of the program and the plug-ins goes
// through here, so that tests can answer them. The installed seam is kept on
// the application object: each plug-in carries its own copy of this code and
// still finds the one seam of the process.
class KDialogSeam
{
public:
    virtual ~KDialogSeam() = default;
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;
    // Runs a dialog of the program's own (settings, serial number, ...).
    virtual int execDialog(QDialog* dialog) = 0;
};

namespace kdialogs {

// Null restores the real dialogs. The caller keeps ownership.
void installSeam(KDialogSeam* seam);
KDialogSeam* seam();

QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter = nullptr);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter = nullptr);
int exec(QDialog* dialog);

// How many boxes and dialogs the process has put before the user so far,
// scripted or not: an operation that finds its unit changed tells whether
// it asked anything meanwhile.
quint64 shownCount();

// A box whose lines are read whole (paths to rows of a page): the real box
// as wide as its longest line, up to about two thirds of the screen, where
// Qt's own box wraps at half as much. The seam sees a box like any other.
QMessageBox::StandardButton wideMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// The box wideMessage shows, made and fitted to its lines (the caller owns
// it): as wide as its longest line, up to about two thirds of the screen,
// at any screen size.
QMessageBox* wideBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// A new text for a box wideBox made, the box fitted to its lines again.
void setWideText(QMessageBox* box, const QString& text);

} // namespace kdialogs

// The critical box of the system: no parent, the message followed by "!", Ok.
void showErrorMsg(QString message, QString title);
// The same box as wide as its lines (kdialogs::wideMessage).
void showWideErrorMsg(QString message, QString title);
