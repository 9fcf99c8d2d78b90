#pragma once

#include "core.h"
#include "e2efolder.h"
#include "e2ewindow.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "scripteddialogs.h"
#include "simhiddevice.h"
#include "tdialog.h"
#include "unitstop.h"
#include "ui_core.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <initializer_list>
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
    struct UsbList
    {
        QMutex lock;
        QList<KHidEntry> entries;
        QMap<QString, SimHidDevice*> units;
    };
    std::shared_ptr<UsbList> usbList;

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

    // The series' models under one group tile, in the order of their tiles:
    // `models` is the test's table, each row with the `name` (UTF-8) the
    // plug-in gives.
    template <class Models> void expectModels(const Models& models) const
    {
        QCOMPARE(win->groupTiles().size(), 1);
        QStringList names;
        for (const auto& m : models)
            names << QString::fromUtf8(m.name);
        QStringList shown;
        for (const KDevice* d : win->deviceModels())
            shown << d->dev_name();
        QCOMPARE(shown, names);
    }

    // Opens the one connected device's tile as the user does: the model's
    // page, connected, spoken to over `link`.
    void openConnected(const QString& name, const KProto* link)
    {
        QCOMPARE(win->connectedTiles().size(), 1);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(win->device());
        QCOMPARE(win->device()->dev_name(), name);
        QCOMPARE(win->link(), link);
    }

    // The operation just ended went through: no box, "Done", and the page
    // holds nothing unsaved.
    void expectCleanDone() const
    {
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
    }

    // The page compared through the Compare button with the device, or with
    // the file `name` in the folder: no box, "Done".
    void compareWithDevice() const
    {
        ui()->compare_btn->click();
        QVERIFY(!ui()->compare_to_device_btn->isHidden());
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }
    void compareWithFile(const QString& name) const
    {
        ui()->compare_btn->click();
        dialogs->files = {path(name)};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }

    // The word about a unit plugged in over USB that no series of the
    // folder knows (it gets no page).
    static QString unknownUnitText(const QString& name, int id)
    {
        return QString("The device %1 (device id %2) was connected over USB; no installed device series knows it.")
            .arg(name)
            .arg(id);
    }

    // The bar goes away and the cursor comes back.
    void expectBarGone() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(ui()->pbar->isHidden(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 30000);
    }

    // A USB device pulled out, and the monitor's report of it.
    void unplug(SimHidDevice& dev) const
    {
        dev.unplug();
        win->usbTransport()->mon_disconnected();
    }

    // Units on USB as udev lists them, in its order: each at its node, with
    // the instance that tells one plugging-in from the next.
    struct UsbUnit
    {
        QString node;
        SimHidDevice* unit;
        QString instance;
    };
    // The window's USB monitor over the units listUsb gives; the test runs
    // its polls (pollUsb). The window opens a unit's node as it opens a
    // found device's.
    void watchUsb()
    {
        usbList = std::make_shared<UsbList>();
        auto list = usbList;
        KUsbHid* usb = win->usbTransport();
        usb->setMonitorSource(
            [list] {
                QMutexLocker l(&list->lock);
                return list->entries;
            },
            24 * 3600 * 1000);
        usb->setNodeOpener([list](const QString& node) {
            QMutexLocker l(&list->lock);
            SimHidDevice* unit = list->units.value(node);
            return unit ? unit->plug() : -1;
        });
        usb->start();
    }
    void listUsb(const QList<UsbUnit>& units)
    {
        QMutexLocker l(&usbList->lock);
        usbList->entries.clear();
        usbList->units.clear();
        for (const UsbUnit& u : units) {
            KHidEntry e;
            e.node = u.node;
            e.usbParent = true;
            e.idVendor = "03eb";
            e.idProduct = "ea60";
            e.instance = u.instance;
            usbList->entries << e;
            usbList->units.insert(u.node, u.unit);
        }
    }
    // One poll of the monitor, and what it found or lost handled.
    void pollUsb()
    {
        QMetaObject::invokeMethod(win->usbTransport()->monitor(), "tick", Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
    // The data rows of a test that changes its unit at each of `whens`:
    // columns "when" and "meanwhile" (changeUsb's words), the unit gone,
    // another in its place, itself anew.
    static void unitChangeRows(std::initializer_list<const char*> whens)
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("meanwhile");
        for (const char* when : whens)
            for (const char* meanwhile : {"unplugged", "another", "itself"})
                QTest::addRow("%s, %s", when, meanwhile) << when << meanwhile;
    }
    // While an operation runs, as `meanwhile` says: `unit`, found at
    // /dev/hidraw4, pulled out and `other` found in its place (any word but
    // the three below), or itself plugged in anew ("itself"), or `other`
    // plugged in beside it ("beside"), or pulled out with nothing in its
    // place ("unplugged"); the monitor's polls handled.
    void changeUsb(SimHidDevice& unit, SimHidDevice& other, const QString& meanwhile)
    {
        if (meanwhile == "beside") {
            listUsb({{"/dev/hidraw1", &other, "other"}, {"/dev/hidraw4", &unit, "first"}});
        } else if (meanwhile == "unplugged") {
            unit.unplug();
            listUsb({});
        } else {
            unit.unplug();
            listUsb({meanwhile == "itself" ? UsbUnit{"/dev/hidraw4", &unit, "again"}
                                           : UsbUnit{"/dev/hidraw5", &other, "other"}});
        }
        pollUsb();
        pollUsb();
    }
    // changeUsb, then the units' logs of reports cleared, so that they hold
    // what came after the change.
    void changeUsbAfresh(SimHidDevice& unit, SimHidDevice& other, const QString& meanwhile)
    {
        changeUsb(unit, other, meanwhile);
        QVERIFY(unit.sync() && other.sync());
        unit.clearReceived();
        other.clearReceived();
    }
    // Read, `unit` changed as `meanwhile` says at the first event pass at
    // which `ready` holds: the read fails saying so, with no "Done", and
    // the page counts as unsaved.
    void readWhileUnitChanges(SimHidDevice& unit, SimHidDevice& other, const QString& meanwhile,
                              const std::function<bool()>& ready)
    {
        bool done = false;
        std::unique_ptr<QTimer> pass = onEventPass(done, ready, [&] {
            changeUsb(unit, other, meanwhile);
            QVERIFY(unit.sync() && other.sync());
        });
        ui()->read_eeprom_btn->click();
        pass.reset();
        QVERIFY(done);
        QCOMPARE(messageTexts(), QStringList{unitstop::readShown()});
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(ui()->pbar->isHidden());
        QVERIFY(win->isConfigModified());
    }
    // changeUsb at the first step of the progress bar, where an operation
    // lets events through, at which `ready` holds (any step without it), as
    // changeUsbAfresh. `done` tells whether it happened.
    void changeUsbOnProgress(SimHidDevice& unit, SimHidDevice& other, const QString& meanwhile, bool& done,
                             const std::function<bool()>& ready = {})
    {
        done = false;
        QObject::connect(ui()->pbar, &QProgressBar::valueChanged, win.get(),
                         [this, &unit, &other, meanwhile, &done, ready](int value) {
                             if (done || value <= 0 || !unit.sync() || (ready && !ready()))
                                 return;
                             done = true;
                             changeUsbAfresh(unit, other, meanwhile);
                         });
    }
    // `act` at the first pass of the event loop, while an operation runs,
    // at which `ready` holds (once), as long as the timer returned lives:
    // where an operation lets events through without a progress step.
    // `done` tells whether it happened.
    std::unique_ptr<QTimer> onEventPass(bool& done, const std::function<bool()>& ready,
                                        const std::function<void()>& act) const
    {
        done = false;
        auto pass = std::make_unique<QTimer>();
        pass->setInterval(0);
        QObject::connect(pass.get(), &QTimer::timeout, win.get(), [this, &done, ready, act] {
            if (done || !win->isOperationRunning() || !ready())
                return;
            done = true;
            act();
        });
        pass->start();
        return pass;
    }

    // The rows of a test of an upgrade whose unit changes, the column
    // "meanwhile" as changeUsb reads it: another unit of the model or one
    // of `otherSeries` in its place, itself plugged in anew, another beside.
    static void upgradeMeanwhileRows(const char* otherSeries)
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("another of its model in its place") << "another";
        QTest::addRow("a %s in its place", otherSeries) << otherSeries;
        QTest::newRow("itself plugged in anew") << "itself";
        QTest::newRow("another of its model beside it") << "beside";
    }

    // The difference marks a comparison shows (labels named "..._h"), sorted.
    QStringList shownMarks() const
    {
        QStringList names;
        for (QLabel* l : page()->findChildren<QLabel*>())
            if (l->objectName().endsWith("_h") && !l->isHidden())
                names << l->objectName();
        names.sort();
        return names;
    }

    // Types a new value into a spin box as a user does.
    static void typeInto(QAbstractSpinBox* spin, const QString& text)
    {
        QVERIFY(spin);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Enter);
    }

    // The serial-number dialog as a user fills it in: the digits typed over
    // the number it starts with (kept in *started), the password; OK is the
    // test's. Null for any other dialog.
    static TNumberDialog* fillNumberDialog(QDialog* d, const QString& digits, const QString& password,
                                           QString* started)
    {
        auto* dialog = qobject_cast<TNumberDialog*>(d);
        if (!dialog)
            return nullptr;
        *started = dialog->numberEdit->text();
        dialog->numberEdit->selectAll();
        QTest::keyClicks(dialog->numberEdit, digits);
        dialog->passwordEdit->setText(password);
        return dialog;
    }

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
