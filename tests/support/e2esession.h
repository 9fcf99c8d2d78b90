#pragma once

#include "core.h"
#include "e2efolder.h"
#include "e2ewindow.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kshell.h"
#include "scripteddialogs.h"
#include "ui_core.h"

#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

// What an end-to-end test holds beside its slots: the program folder with
// the plug-in file under test (E2E_PLUGIN_FILE), the main window, the
// scripted boxes and file names, and the steps every series' test takes
// with them. A test class derives from QObject first, then from this, and
// calls startSession, startTest and endTest from its initTestCase, init and
// cleanup. The test's own source includes "ui_core.h" as well: the form is
// generated for the target whose sources ask for it.
class E2eSession
{
protected:
    E2eFolder folder;
    std::unique_ptr<core> win;
    std::unique_ptr<ScriptedDialogs> dialogs;

    Ui_core* ui() const { return win->form(); }
    QString stateName() const { return win->state()->metaObject()->className(); }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList messageTexts() const { return dialogs->messageTexts(); }

    // The window, started as the program starts it or shown with the
    // plug-ins of the folder loaded (see makeE2eWindow).
    void make(bool asProgram = false) { win.reset(makeE2eWindow(asProgram)); }

    // The open device's page, and an editor on it by object name.
    QWidget* page() const { return win->device()->face; }
    template <class W> W* onPage(const char* name) const { return page()->findChild<W*>(name); }

    // Saves the page into the folder through the Save button and its dialog.
    void saveFile(const QString& name)
    {
        dialogs->files = {path(name)};
        dialogs->fileFilters = {"Configuration (*.cfg)"};
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
    }

    void startSession()
    {
        initShellResources();
        QVERIFY(folder.addPlugin(E2E_PLUGIN_FILE));
        core::setProgramFolder(folder.path());
        serviceMode = false;
    }
    void startTest()
    {
        folder.readFromConnected();
        dialogs.reset(new ScriptedDialogs);
    }
    void endTest()
    {
        win.reset();
        dialogs.reset();
        restoreCursors();
    }
};
