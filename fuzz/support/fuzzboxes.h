#pragma once

// The message boxes of the code under test, answered at once and counted:
// Yes to a question when `yes` is set, else the default button (No where a
// question has none, Ok elsewhere). A save or write refused for marked rows
// says so in one box.

#include "kdialogs.h"

class FuzzBoxes : public KDialogSeam
{
public:
    int shown = 0;
    bool yes = false;

    // Installed once for the whole run.
    static FuzzBoxes* install()
    {
        static FuzzBoxes* boxes = [] {
            auto* b = new FuzzBoxes;
            kdialogs::installSeam(b);
            return b;
        }();
        return boxes;
    }

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        ++shown;
        if (yes && (buttons & QMessageBox::Yes))
            return QMessageBox::Yes;
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return (buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    int execDialog(QDialog*) override { return 0; }
};
