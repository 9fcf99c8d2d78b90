#pragma once

// The message boxes of the code under test, answered at once with their
// default button and counted, for targets that have no boxes of their own
// to script: a save refused for marked rows says so in one box.

#include "kdialogs.h"

class FuzzBoxes : public KDialogSeam
{
public:
    int shown = 0;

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
