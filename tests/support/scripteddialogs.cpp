/*
 * Installs itself as the dialog seam for its lifetime, putting back the seam it found when
 * destroyed, so instances must be destroyed in reverse order of creation. Each message box is
 * recorded and then answered from the queued answers or a default. Each file dialog records its
 * request, runs onFile, then takes the next queued filter and file name. Other dialogs are counted
 * and passed to onDialog.
 */
#include "scripteddialogs.h"

#include <QDialog>

// The seam in place is read before this one is installed, so the destructor can restore it.
ScriptedDialogs::ScriptedDialogs() : previous(kdialogs::seam())
{
    kdialogs::installSeam(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    kdialogs::installSeam(previous);
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                                     const QString& text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    messages.append({icon, title, text, buttons});
    // Its answer is taken first: boxes shown meanwhile take theirs after it.
    const QMessageBox::StandardButton answer = answerOf(buttons, defaultButton);
    if (onMessage) {
        // A copy: what runs meanwhile may record boxes of its own.
        const Message shown = messages.last();
        onMessage(shown);
    }
    return answer;
}

// Answers in this order: a queued answer, the default button, Ok, then the lowest button bit
// present. Example: Yes|No with no default gives Yes (0x4000 < 0x10000). With no buttons it gives
// NoButton.
QMessageBox::StandardButton ScriptedDialogs::answerOf(QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    if (buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    for (unsigned b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons & b)
            return static_cast<QMessageBox::StandardButton>(b);
    return QMessageBox::NoButton;
}

QString ScriptedDialogs::nextFile(bool save, const QString& caption, const QString& dir, const QString& filter,
                                  QString* selectedFilter)
{
    fileAsks.append({save, caption, dir, filter});
    // onFile runs before anything is taken from the queues, so it can still add the answer this
    // dialog gets.
    if (onFile)
        onFile();
    // Without a selectedFilter pointer, the queued filter is left for the next file dialog.
    if (!fileFilters.isEmpty() && selectedFilter)
        *selectedFilter = fileFilters.takeFirst();
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                      QString* selectedFilter)
{
    return nextFile(false, caption, dir, filter, selectedFilter);
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                      QString* selectedFilter)
{
    return nextFile(true, caption, dir, filter, selectedFilter);
}

int ScriptedDialogs::execDialog(QDialog* dialog)
{
    // Counted even when unscripted, in which case the dialog is rejected.
    ++dialogs;
    return onDialog ? onDialog(dialog) : QDialog::Rejected;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Message& m : messages)
        texts << m.text;
    return texts;
}
