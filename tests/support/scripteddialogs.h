#pragma once

#include "kdialogs.h"

#include <QList>
#include <QStringList>
#include <QMessageBox>
#include <QString>
#include <functional>

// Answers the program's modal boxes and file dialogs from a script and records
// what was asked. Installed for its lifetime.
class ScriptedDialogs : public KDialogSeam
{
public:
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    struct FileAsk
    {
        bool save;
        QString caption;
        QString dir;
        QString filter;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queued answers, used in order. An unscripted box is answered with its
    // default button (or Ok/the first button); an unscripted file dialog is
    // cancelled; an unscripted dialog is rejected.
    QList<QMessageBox::StandardButton> answers;
    QList<QString> files;        // empty string = cancel
    QList<QString> fileFilters;  // selected filter to report, parallel to files (optional)
    std::function<int(QDialog*)> onDialog;
    // Runs while a file dialog is open, before it is answered: what the
    // user's world does meanwhile.
    std::function<void()> onFile;

    QList<Message> messages;
    QStringList messageTexts() const; // the boxes' texts, in order
    // Runs while a box is open, before it is answered (and is recorded by
    // then): what the user's world does meanwhile.
    std::function<void(const Message&)> onMessage;
    QList<FileAsk> fileAsks;
    int dialogs = 0;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    int execDialog(QDialog* dialog) override;

private:
    QMessageBox::StandardButton answerOf(QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton);
    QString nextFile(bool save, const QString& caption, const QString& dir, const QString& filter,
                     QString* selectedFilter);
    KDialogSeam* previous;
};
