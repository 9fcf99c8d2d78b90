// The main window over its real links and the device simulators, where a
// link must not report success for what the device did not send or did not
// take: a firmware piece the device refuses, a device lost in the middle of
// an operation or plugged back between two polls, and answers on the bus
// from a carrier that was not asked.
#include "core.h"
#include "kbussim.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kfirmware.h"
#include "kparamdescr.h"
#include "kmultidevmanager.h"
#include "kptybus.h"
#include "kquorl.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kserviceini.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "scripteddialogs.h"
#include "simanalog.h"
#include "simzkv.h"
#include "stubplugin.h"
#include "ui_core.h"
#include "unitstop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>

// The model's table: span 0..8 of configuration memory.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Mode", 0, 0, 1),
    KParamDescr(ptInt, 1, 0, "Main", "Offset", 0, 0, 10),
    KParamDescr(ptFloat, 3, 0, 1, "Gain", 0, 0, 1),
    KParamDescr(ptUInt, 7, 0, "Main", "Count", 0, 0, 1),
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

const int never = 24 * 3600 * 1000; // the tests run the monitor's polls
const int deadline = 30000;
const QString busyText = "The USB device %1 cannot be opened: it is used by another program. Close that program: "
                         "the device is opened within a few seconds after it lets go!";

// An analog model over the table; its firmware goes out as the analog
// models send it, in blocks led by a 4-byte offset.
KDevice* makeModel(const StubPlugin::Model& m)
{
    auto* d = new StubCfgDevice(m.id, m.name);
    d->caps = CapAll;
    d->otherwise = DevOperOk;
    d->upgrade = [d](KProto* link, QByteArray* image) { return d->updateFWBody(link, image, 64, 4); };
    d->addChoice({"Off", "Slow", "Fast"});
    d->addNumber(-100, 100, 1);
    d->addNumber(-1000, 1000, 3);
    d->addCount(65535);
    d->addTab("Main");
    return d;
}

// What udev lists: the node, and the numbers that tell one plug-in from
// the next.
struct FakeUdev
{
    QMutex lock;
    QList<KHidEntry> entries;

    static KHidEntry entry(const QString& node, const QString& instance)
    {
        KHidEntry e;
        e.node = node;
        e.usbParent = true;
        e.idVendor = "03eb";
        e.idProduct = "ea60";
        e.instance = instance;
        return e;
    }
    void set(const QString& instance) { set(QList<KHidEntry>{entry("/dev/hidraw4", instance)}); }
    void set(const QList<KHidEntry>& list)
    {
        QMutexLocker l(&lock);
        entries = list;
    }
    QList<KHidEntry> get()
    {
        QMutexLocker l(&lock);
        return entries;
    }
};

} // namespace

class TestLinkFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<core> win;
    std::unique_ptr<StubPlugin> plugin;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::shared_ptr<FakeUdev> udev;

    Ui_core* ui() const { return win->form(); }
    QString stateName() const { return win->state()->metaObject()->className(); }
    KDevice* model() const { return win->deviceModels().at(0); }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList messageTexts() const { return dialogs->messageTexts(); }

    void make(const QString& series, const QList<StubPlugin::Model>& models)
    {
        win.reset(new core(QRect(10, 10, 1000, 600)));
        win->setProgressHideDelay(20);
        win->show();
        plugin.reset(new StubPlugin(series, models));
        plugin->make = makeModel;
        win->usePlugin(plugin.get());
        ui()->pbar->hide();
        const KWait none = [](int) {};
        win->usbTransport()->setReadTimeout(300);
        win->usbTransport()->setServedCheck(SimHidDevice::allServed);
        win->usbTransport()->setWait(none);
        win->vrtProto()->setWait(none);
        win->zkvProto()->setWait(none);
    }

    // A VRT-670-211 the window knows, and the USB monitor listening to a
    // fake udev.
    KUsbHid* watchedUsb(SimAnalog& dev)
    {
        make("VRT-670", {{80, "VRT-670-211"}});
        dev.setDeviceId(80);
        dev.setIdString("VRT-670-211");
        KUsbHid* usb = win->usbTransport();
        udev = std::make_shared<FakeUdev>();
        auto source = udev;
        usb->setMonitorSource([source] { return source->get(); }, never);
        return usb;
    }

    // A VRT-670 found by the window's USB monitor (polls run by the test).
    void plugAnalog(SimAnalog& dev)
    {
        KUsbHid* usb = watchedUsb(dev);
        dev.setMfgDigits(QByteArray::fromHex("0000000000040302"));
        usb->setNodeOpener([&dev](const QString& node) { return node == "/dev/hidraw4" ? dev.plug() : -1; });
        udev->set("0003:03EB:EA60.0010 usb 1-4 node 241:4");
        usb->start();
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
    }

    void poll()
    {
        QMetaObject::invokeMethod(win->usbTransport()->monitor(), "tick", Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    void openConnected()
    {
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(win->vrtProto()));
    }

    // A firmware file for the model, 150 bytes in blocks of 64, 64 and 22,
    // and the key to it.
    void firmwareFile()
    {
        {
            QFile ini(path("service.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[Service]\nFirmwareKey = 000102030405060708090a0b0c0d0e0f\n");
        }
        kservice::setIniPath(path("service.ini"));
        QByteArray plain;
        plain.append(char(0x10));
        plain.append(char(80));
        for (int i = 0; i < 150; ++i)
            plain.append(char(i)); // whole cipher blocks
        const uint32_t key[4] = {0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c};
        xtea_crypt(true, plain.data(), plain.size(), key);
        QFile fw(path("new.fw"));
        QVERIFY(fw.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fw.write(plain);
    }

    // The boxes the window shows now, not waiting for an answer.
    QList<QMessageBox*> shownBoxes() const
    {
        QList<QMessageBox*> shown;
        for (QMessageBox* box : win->findChildren<QMessageBox*>())
            if (box->isVisible())
                shown << box;
        return shown;
    }

    // The serial line to the bus simulator behind a pseudo-terminal; the
    // test polls the bus (pollBus).
    void openBus(KBusSim& sim, KPtyBus& pty)
    {
        QVERIFY(pty.isOpen());
        win->serialPortMonitor()->stop();
        QCoreApplication::processEvents();
        win->serialTransport()->setSleep(pty.sleeper());
        QVERIFY(win->serialTransport()->selectPath(pty.slavePath()));
        Q_UNUSED(sim);
    }
    void pollBus()
    {
        win->busManager()->tick();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Polls the bus until `done` holds, or the deadline passes.
    template <class Done> void pollBusUntil(Done done)
    {
        QDeadlineTimer until(deadline);
        while (!done() && !until.hasExpired())
            pollBus();
    }
    // The text of the one box shown, or nothing.
    QString shownBoxText() const
    {
        const QList<QMessageBox*> shown = shownBoxes();
        return shown.size() == 1 ? shown[0]->text() : QString();
    }

    // The page of the model shown, whatever the link does.
    void expectPageKept()
    {
        QCOMPARE(win->device(), model());
        QCOMPARE(ui()->workspace->currentWidget(), model()->face);
        QVERIFY(!ui()->back_btn->isHidden());
    }

private slots:
    void initTestCase()
    {
        initShellResources();
        QVERIFY(folder.isValid());
        core::setProgramFolder(folder.path());
    }
    void init()
    {
        QFile::remove(path("vrtcfg.ini"));
        dialogs.reset(new ScriptedDialogs);
        serviceMode = false;
    }
    void cleanup()
    {
        if (win)
            win->usbTransport()->stop();
        win.reset();
        plugin.reset();
        dialogs.reset();
        kservice::setIniPath(QString());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // ---- firmware pieces

    void firmwarePieceAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer"); // to every piece; empty: the device's own
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("barText");
        QTest::newRow("taken") << QByteArray() << QString() << "Firmware upgraded successfully";
        // The answer of a device that lacks the piece commands.
        QTest::newRow("02 FE") << QByteArray::fromHex("02fe") << "Write device failed!" << "";
        QTest::newRow("refused") << SimAnalog::frame(QByteArray::fromHex("ce05")) << "Write device failed!" << "";
    }
    void firmwarePieceAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(QString, barText);
        SimAnalog dev;
        plugAnalog(dev);
        openConnected();
        if (!answer.isEmpty())
            dev.setHandler([answer](const QByteArray& r) -> std::optional<QList<QByteArray>> {
                if (r.at(1) == char(ZemtakCmdFw32) || r.at(1) == char(ZemtakCmdFw16))
                    return QList<QByteArray>{answer};
                return std::nullopt;
            });

        firmwareFile();
        dialogs->files = {path("new.fw")};
        dev.clearReceived();
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (barText.isEmpty())
            QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        else
            QCOMPARE(ui()->pbar->format(), barText);
        // Blocks of 64, 64 and 22 bytes, a piece each; nothing after a refusal.
        int pieces = 0;
        for (const QByteArray& r : dev.received())
            if (r.at(1) == char(ZemtakCmdFw32))
                ++pieces;
        QCOMPARE(pieces, answer.isEmpty() ? 3 : 1);
    }

    // ---- a device lost or plugged back

    // The node fails under a read: the read is no success, the window
    // loses the device and keeps the page, and the monitor finds it again.
    void lostMidOperation()
    {
        SimAnalog dev;
        plugAnalog(dev);
        openConnected();
        dev.setFault(SimHidDevice::Fault::Unplug, 0, 1);
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Read device failed!"});
        QVERIFY(ui()->pbar->format() != "Done");
        QTRY_COMPARE_WITH_TIMEOUT(stateName(), QString("KCoreStateConfN"), deadline);
        QVERIFY(win->connectedTiles().isEmpty());
        QVERIFY(!win->link());
        expectPageKept();

        // Found again at the next polls: the page is linked to it once more.
        dev.clearFault();
        poll();
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        expectPageKept();
        dialogs->messages.clear();
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }

    // Gone in the middle of a firmware upgrade (a device that resets before
    // the transfer ends): the upgrade failed, the box says the unit went
    // midway, the page stays, and the device is found again.
    void lostDuringUpgrade()
    {
        SimAnalog dev;
        plugAnalog(dev);
        openConnected();
        firmwareFile();
        dialogs->files = {path("new.fw")};
        dev.setFault(SimHidDevice::Fault::Unplug, 1, 1); // the second piece
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{unitstop::upgradePart()});
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QCOMPARE(dev.pieces().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(stateName(), QString("KCoreStateConfN"), deadline);
        expectPageKept();
        dev.clearFault();
        poll();
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(stateName(), QString("KCoreStateConfC"), deadline);
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    // Out and in between two polls, back at the same node.
    void pluggedBackBetweenPolls()
    {
        SimAnalog dev;
        plugAnalog(dev);
        openConnected();
        dev.unplug();
        udev->set("0003:03EB:EA60.0011 usb 1-5 node 241:4");
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(stateName(), QString("KCoreStateConfN"), deadline);
        expectPageKept();
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }

    // The unit listed first cannot be opened (another program holds its
    // node): the user is told, and the unit listed after it is opened and
    // gets its tile. The refused one is not tried again while that one is
    // held.
    void busyUnitPassedOver()
    {
        SimAnalog dev;
        KUsbHid* usb = watchedUsb(dev);
        int busyTries = 0;
        usb->setNodeOpener([&dev, &busyTries](const QString& node) {
            if (node == "/dev/hidraw4")
                return dev.plug();
            ++busyTries;
            errno = EBUSY;
            return -1;
        });
        udev->set({FakeUdev::entry("/dev/hidraw1", "busy"), FakeUdev::entry("/dev/hidraw4", "free")});
        usb->start();
        for (int i = 0; i < 3 && win->connectedTiles().isEmpty(); ++i)
            poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
        QCOMPARE(win->connectedTiles().first()->devName, QString("VRT-670-211"));
        QCOMPARE(messageTexts(), QStringList{busyText.arg("/dev/hidraw1")});
        QCOMPARE(busyTries, 1);
        for (int i = 0; i < 2 * KHidMonitor::retryTicks; ++i)
            poll();
        QCOMPARE(busyTries, 1);
        QCOMPARE(win->connectedTiles().size(), 1);
        openConnected();
        ui()->read_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(messageTexts().size(), 1);
    }

    // A unit another program holds, alone in its socket: the user is told
    // once what to do, the unit is tried again now and then while it stays
    // plugged in (no box again), and once the other program lets go it is
    // opened and gets its tile, without being plugged in anew.
    void busyUnitOpenedOnceLetGo()
    {
        SimAnalog dev;
        KUsbHid* usb = watchedUsb(dev);
        bool held = true;
        int tries = 0;
        usb->setNodeOpener([&](const QString&) {
            ++tries;
            if (!held)
                return dev.plug();
            errno = EBUSY;
            return -1;
        });
        udev->set({FakeUdev::entry("/dev/hidraw2", "held")});
        usb->start();
        poll();
        QTRY_COMPARE_WITH_TIMEOUT(messageTexts().size(), 1, deadline);
        QCOMPARE(tries, 1);
        QCOMPARE(messageTexts(), QStringList{busyText.arg("/dev/hidraw2")});
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        // Held on: tried again every retryTicks polls, never told again.
        for (int i = 0; i < 3 * KHidMonitor::retryTicks; ++i)
            poll();
        QCOMPARE(tries, 4);
        QCOMPARE(messageTexts().size(), 1);
        QCOMPARE(shownBoxText(), busyText.arg("/dev/hidraw2"));
        QVERIFY(win->connectedTiles().isEmpty());
        // Let go: opened at the next try, identified, its tile there.
        held = false;
        for (int i = 0; i < KHidMonitor::retryTicks && win->connectedTiles().isEmpty(); ++i)
            poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
        QCOMPARE(tries, 5);
        QCOMPARE(win->connectedTiles().first()->devName, QString("VRT-670-211"));
        QCOMPARE(messageTexts().size(), 1);
        // Its box went as it opened.
        QVERIFY(shownBoxes().isEmpty());
        openConnected();
        ui()->read_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(messageTexts().size(), 1);
    }

    // Two units the program cannot open, left plugged in for 30 polls (15
    // s): one box that never waits, a paragraph for each unit, each told
    // once however often it is tried. A unit's paragraph goes when it
    // opens (it gets its tile), the other's when it is unplugged.
    void twoRefusedUnits_data()
    {
        QTest::addColumn<int>("first");  // errno of /dev/hidraw1
        QTest::addColumn<int>("second"); // of /dev/hidraw2
        QTest::newRow("permission denied, both") << int(EACCES) << int(EACCES);
        QTest::newRow("busy, both") << int(EBUSY) << int(EBUSY);
        QTest::newRow("one of each") << int(EACCES) << int(EBUSY);
    }
    void twoRefusedUnits()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        SimAnalog dev;
        KUsbHid* usb = watchedUsb(dev);
        dev.setMfgDigits(QByteArray::fromHex("0000000000040302"));
        bool firstHeld = true;
        QMap<QString, int> tries;
        usb->setNodeOpener([&](const QString& node) {
            ++tries[node];
            if (node == "/dev/hidraw1" && !firstHeld)
                return dev.plug();
            errno = node == "/dev/hidraw1" ? first : second;
            return -1;
        });
        const KHidEntry one = FakeUdev::entry("/dev/hidraw1", "one");
        const KHidEntry two = FakeUdev::entry("/dev/hidraw2", "two");
        udev->set({one, two});
        usb->start();
        const QString text1 = KUsbHid::openFailureText("/dev/hidraw1", first) + "!";
        const QString text2 = KUsbHid::openFailureText("/dev/hidraw2", second) + "!";
        for (int i = 0; i < 30; ++i) {
            poll();
            QVERIFY(shownBoxes().size() <= 1);
            QVERIFY(!QApplication::activeModalWidget());
        }
        // Both tried again and again, each told once.
        QVERIFY(tries["/dev/hidraw1"] >= 2);
        QVERIFY(tries["/dev/hidraw2"] >= 2);
        QCOMPARE(messageTexts(), QStringList({text1, text2}));
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(shownBoxes().size(), 1);
        QMessageBox* box = shownBoxes()[0];
        QCOMPARE(box->text(), text1 + "\n\n" + text2);
        QCOMPARE(box->windowTitle(), QString("Error"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY(!box->isModal());
        QVERIFY(win->connectedTiles().isEmpty());

        // The first lets go: opened at its next try, its paragraph gone.
        firstHeld = false;
        for (int i = 0; i < 2 * KHidMonitor::retryTicks && win->connectedTiles().isEmpty(); ++i)
            poll();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, deadline);
        QCOMPARE(shownBoxText(), text2);
        // The other stays refused, untold, while the first is held.
        for (int i = 0; i < 2 * KHidMonitor::retryTicks; ++i)
            poll();
        QCOMPARE(shownBoxText(), text2);
        // Unplugged: its paragraph goes, and with it the box.
        udev->set({one});
        poll();
        QVERIFY(shownBoxes().isEmpty());
        QCOMPARE(messageTexts().size(), 2);
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    // Units refused one after another, the window reaching past the
    // screen: the one box, as wide as its lines allow, grows with each and
    // lies whole on the screen after each unit told.
    void manyRefusedUnitsFitTheScreen()
    {
        SimAnalog dev;
        KUsbHid* usb = watchedUsb(dev);
        usb->setNodeOpener([](const QString&) {
            errno = EACCES;
            return -1;
        });
        QList<KHidEntry> listed;
        QStringList texts;
        for (int i = 1; i <= 4; ++i) {
            const QString node = QString("/dev/hidraw%1").arg(i);
            listed << FakeUdev::entry(node, QString::number(i));
            texts << KUsbHid::openFailureText(node, EACCES) + "!";
        }
        udev->set(listed);
        usb->start();
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect room = screen->availableGeometry();
        for (int told = 1; told <= listed.size(); ++told) {
            QDeadlineTimer until(deadline);
            while (!shownBoxText().startsWith(QStringList(texts.mid(0, told)).join("\n\n")) && !until.hasExpired())
                poll();
            QCOMPARE(shownBoxText(), QStringList(texts.mid(0, told)).join("\n\n"));
            QMessageBox* box = shownBoxes()[0];
            QVERIFY2(room.contains(box->frameGeometry()),
                     qPrintable(QString("unit %1: the box at %2,%3 %4x%5 on a screen of %6x%7")
                                    .arg(told)
                                    .arg(box->frameGeometry().x())
                                    .arg(box->frameGeometry().y())
                                    .arg(box->frameGeometry().width())
                                    .arg(box->frameGeometry().height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
    }

    // ---- units that get no page

    // A unit that answers, but is nothing an installed series offers a page
    // for, is told of at once, naming it and why: the unit is asked no
    // second round of identification, and gets no tile.
    void unitWithoutPage_data()
    {
        QTest::addColumn<QString>("unit"); // zkv, analog (USB) or bus (address 9)
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QString unknown = "A device with id %1 was connected over USB; no installed device series knows it.";
        for (int id : {40, 127, 144})
            QTest::addRow("ZKV probe, id %d", id) << "zkv" << id << "" << unknown.arg(id);
        QTest::newRow("ZKV probe, deprecated id")
            << "zkv" << 15 << ""
            << "A ZKV device with the deprecated device id 15 was connected over USB; the program has no page for a "
               "device of a deprecated id.";
        QTest::newRow("analog, unknown id")
            << "analog" << 99 << "VRT-999"
            << "The device VRT-999 (device id 99) was connected over USB; no installed device series knows it.";
        // The name as the unit gives it, the id once.
        QTest::newRow("analog, name holding %1 and %2")
            << "analog" << 99 << "VRT-%1-%2"
            << "The device VRT-%1-%2 (device id 99) was connected over USB; no installed device series knows it.";
        QTest::newRow("analog, series not installed")
            << "analog" << 50 << "VRT-271-1"
            << "The device VRT-271-1 (device id 50) was connected over USB; no installed device series knows it.";
        QTest::newRow("bus carrier, unknown id")
            << "bus" << 72 << "VRT-640-302"
            << "The device VRT-640-302 (device id 72) answers at bus address 9; no installed device series knows "
               "it.";
    }
    void unitWithoutPage()
    {
        QFETCH(QString, unit);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, text);
        make("VRT-670", {{80, "VRT-670-211"}});
        SimZkv zkv;
        SimAnalog analog;
        KBusSim sim;
        KPtyBus pty(sim);
        int idReads = 0;
        if (unit == "zkv") {
            zkv.setDeviceId(quint8(id));
            zkv.setMfgText("123456");
            QVERIFY(win->usbTransport()->adopt(zkv.plug()));
            QVERIFY(zkv.sync());
            for (const QByteArray& r : zkv.received())
                idReads += r.startsWith(QByteArray::fromHex("010068"));
        } else if (unit == "analog") {
            analog.setDeviceId(quint8(id));
            analog.setIdString(name);
            QVERIFY(win->usbTransport()->adopt(analog.plug()));
        } else {
            openBus(sim, pty);
            sim.addCarrier(9, qint8(id));
            sim.edit(9, [&](KSimCarrier& c) { c.devString = name.toUtf8(); });
            pollBusUntil([&] { return !messageTexts().isEmpty(); });
        }
        QCOMPARE(messageTexts(), QStringList{text});
        QCOMPARE(dialogs->messages[0].title, QString("Device not supported"));
        QVERIFY(win->connectedTiles().isEmpty());
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        // The window's own box, left to the user.
        const QList<QMessageBox*> boxes = shownBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->text(), text);
        QCOMPARE(boxes[0]->windowTitle(), QString("Device not supported"));
        QVERIFY(!boxes[0]->isModal());
        // Its id read and checked once more, its name asked for: no more.
        if (unit == "zkv")
            QVERIFY2(idReads <= 3, qPrintable(QString::number(idReads)));
        // Gone, its box goes.
        if (unit == "bus") {
            sim.removeCarrier(9);
            pollBusUntil([&] { return shownBoxes().isEmpty(); });
        } else {
            (unit == "zkv" ? static_cast<SimHidDevice&>(zkv) : analog).unplug();
            win->usbTransport()->mon_disconnected();
        }
        QVERIFY(shownBoxes().isEmpty());
    }

    // Units that did not say what they are, one after another in the same
    // socket: one box at a time, about the unit there now; it goes when
    // that unit goes, when a unit there says what it is, or when the user
    // closes it.
    void notIdentifiedOneBoxAtATime()
    {
        make("ZKV-460", {{36, "ZKV-460-110-000-110"}});
        const QString notIdentified =
            "A device was connected over USB, but it did not say what it is. Unplug it and plug it in again.";
        auto plugSilent = [this](SimZkv& dev) {
            dev.setDeviceId(36);
            dev.setFault(SimHidDevice::Fault::Silence, 2); // the two probes answered
            QVERIFY(win->usbTransport()->adopt(dev.plug()));
        };
        SimZkv silent[4];
        for (int i = 0; i < 4; ++i) {
            plugSilent(silent[i]);
            QCOMPARE(dialogs->messages.size(), i + 1);
            QCOMPARE(dialogs->messages.last().title, QString("Device not identified"));
            const QList<QMessageBox*> boxes = shownBoxes();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0]->text(), notIdentified);
            QCOMPARE(boxes[0]->windowTitle(), QString("Device not identified"));
        }
        // A unit that says what it is: the box goes, the unit has its tile.
        SimZkv good;
        good.setDeviceId(36);
        good.setMfgText("123456");
        QVERIFY(win->usbTransport()->adopt(good.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        QVERIFY(shownBoxes().isEmpty());

        // Unplugged: its box goes.
        SimZkv again;
        plugSilent(again);
        QCOMPARE(shownBoxes().size(), 1);
        again.unplug();
        win->usbTransport()->mon_disconnected();
        QVERIFY(shownBoxes().isEmpty());

        // Closed by the user: the next unit gets a box of its own.
        SimZkv more;
        plugSilent(more);
        QCOMPARE(shownBoxes().size(), 1);
        shownBoxes()[0]->button(QMessageBox::Ok)->click();
        QVERIFY(shownBoxes().isEmpty());
        SimZkv last;
        plugSilent(last);
        QCOMPARE(shownBoxes().size(), 1);
        QCOMPARE(shownBoxes()[0]->text(), notIdentified);
    }

    // Bus units that did not say what they are: a paragraph each in one
    // box. Closed by the user, what it told is told: a unit that fails after
    // that gets a box about it alone, and one that goes takes its paragraph.
    void notIdentifiedBusUnits()
    {
        make("VRT-640", {{70, "VRT-640-102"}});
        KBusSim sim;
        KPtyBus pty(sim);
        openBus(sim, pty);
        auto addSilent = [&sim](uint8_t address) {
            sim.addCarrier(address, 70);
            // Polls answered, the serial number never: never identified.
            sim.edit(address, [](KSimCarrier& c) { c.silentTo = {0xCE}; });
        };
        auto told = [](int address) {
            return QString("The device at bus address %1 answers, but it did not say what it is. Disconnect it from "
                           "the line and connect it again.")
                .arg(address);
        };
        auto pollUntil = [this](const QString& text) { pollBusUntil([&] { return shownBoxText() == text; }); };
        addSilent(8);
        addSilent(9);
        pollUntil(told(8) + "\n\n" + told(9));
        QCOMPARE(shownBoxes().size(), 1);
        QCOMPARE(shownBoxText(), told(8) + "\n\n" + told(9));
        QCOMPARE(shownBoxes()[0]->windowTitle(), QString("Device not identified"));
        QVERIFY(win->connectedTiles().isEmpty());

        shownBoxes()[0]->button(QMessageBox::Ok)->click();
        QVERIFY(shownBoxes().isEmpty());
        addSilent(10);
        pollUntil(told(10));
        QCOMPARE(shownBoxText(), told(10));
        // Polled on, the units still there: nothing more is told.
        for (int i = 0; i < KMultidevManager::busSize; ++i)
            pollBus();
        QCOMPARE(shownBoxText(), told(10));
        addSilent(11);
        pollUntil(told(10) + "\n\n" + told(11));
        QCOMPARE(shownBoxText(), told(10) + "\n\n" + told(11));
        // The unit at 10 goes: its paragraph with it.
        sim.removeCarrier(10);
        pollUntil(told(11));
        QCOMPARE(shownBoxText(), told(11));
        QCOMPARE(dialogs->messages.size(), 4);
    }

    // Units of another model connected while a model's page is open: one
    // "Device connected" box, a paragraph for each unit there now (its name
    // as the unit gives it), each gone with its unit, the box with the last.
    void connectedNoticesOneBox()
    {
        make("VRT-670", {{80, "VRT-670-211"}, {81, "VRT-670-212"}});
        KBusSim sim;
        KPtyBus pty(sim);
        openBus(sim, pty);
        KAbstractDeviceTile* pageTile = nullptr;
        for (KAbstractDeviceTile* group : win->groupTiles())
            for (KAbstractDeviceTile* tile : group->children())
                if (tile->devName == "VRT-670-212")
                    pageTile = tile;
        QVERIFY(pageTile);
        win->tile_clicked(pageTile);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));

        const QString usbText = "The device VRT-%2-%1 with serial number 04030201 was connected.";
        SimAnalog dev;
        dev.setDeviceId(80);
        dev.setIdString("VRT-%2-%1");
        dev.setMfgDigits(QByteArray::fromHex("0004000300020001"));
        // Plugged in four times, the last time left in.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(win->usbTransport()->adopt(dev.plug()));
            QCOMPARE(dialogs->messages.size(), i + 1);
            QCOMPARE(dialogs->messages.last().title, QString("Device connected"));
            QCOMPARE(dialogs->messages.last().text, usbText);
            QCOMPARE(shownBoxes().size(), 1);
            QCOMPARE(shownBoxes()[0]->text(), usbText);
            QCOMPARE(shownBoxes()[0]->windowTitle(), QString("Device connected"));
            QVERIFY(!shownBoxes()[0]->isModal());
            if (i < 3) {
                dev.unplug();
                win->usbTransport()->mon_disconnected();
                QVERIFY(shownBoxes().isEmpty());
            }
        }
        QCOMPARE(stateName(), QString("KCoreStateConfN"));

        // Two carriers of that model on the bus: their paragraphs join it.
        const QString at8 = "The device VRT-670-211 with serial number 00100000 was connected.";
        const QString at9 = "The device VRT-670-211 with serial number 00100001 was connected.";
        for (uint8_t address : {8, 9}) {
            sim.addCarrier(address, 80);
            sim.edit(address, [address](KSimCarrier& c) {
                c.devString = "VRT-670-211";
                c.mfgNumber = QByteArray::fromHex(address == 8 ? "0186a0" : "0186a1");
            });
        }
        auto pollUntil = [this](const QStringList& paragraphs) {
            pollBusUntil([&] { return shownBoxText() == paragraphs.join("\n\n"); });
            QCOMPARE(shownBoxText(), paragraphs.join("\n\n"));
        };
        pollUntil({usbText, at8, at9});
        QCOMPARE(win->connectedTiles().size(), 3);
        // Gone one by one.
        sim.removeCarrier(8);
        pollUntil({usbText, at9});
        dev.unplug();
        win->usbTransport()->mon_disconnected();
        QCOMPARE(shownBoxText(), at9);
        sim.removeCarrier(9);
        pollBusUntil([&] { return shownBoxes().isEmpty(); });
        QVERIFY(shownBoxes().isEmpty());
        QVERIFY(win->connectedTiles().isEmpty());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
    }

    // ---- the bus

    // The bus carries neither a serial number write nor firmware: in service
    // mode a unit's page on the bus offers no button for either, the same
    // model's page on USB does.
    void noNumberOrFirmwareButtonOnTheBus()
    {
        serviceMode = true;
        make("VRT-670", {{80, "VRT-670-211"}});
        KBusSim sim;
        KPtyBus pty(sim);
        openBus(sim, pty);
        sim.addCarrier(9, 80);
        sim.edit(9, [](KSimCarrier& c) { c.devString = "VRT-670-211"; });
        pollBusUntil([&] { return !win->connectedTiles().isEmpty(); });
        QCOMPARE(win->connectedTiles().size(), 1);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(win->busManager()));
        QVERIFY(!ui()->read_eeprom_btn->isHidden());
        QVERIFY(!ui()->read_bin_file_btn->isHidden());
        QVERIFY(ui()->set_number_btn->isHidden());
        QVERIFY(ui()->upgrade_btn->isHidden());
        for (int tab = 0; tab < model()->tabs->count(); ++tab) {
            model()->tabs->setCurrentIndex(tab);
            QVERIFY(ui()->set_number_btn->isHidden());
            QVERIFY(ui()->upgrade_btn->isHidden());
        }
        ui()->back_btn->click();

        SimAnalog dev;
        dev.setDeviceId(80);
        dev.setIdString("VRT-670-211");
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 2);
        KConnDevInfoTile* usbTile = nullptr;
        for (KConnDevInfoTile* tile : win->connectedTiles())
            if (tile->deviceTile && tile->deviceTile->address() == CfgAddrUsb)
                usbTile = tile;
        QVERIFY(usbTile);
        QTest::mouseClick(usbTile, Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(win->vrtProto()));
        QVERIFY(!ui()->set_number_btn->isHidden());
        QVERIFY(!ui()->upgrade_btn->isHidden());
    }

    // A carrier that also answers the polls of another address: one device,
    // at its own address.
    void noGhostCarrier()
    {
        make("VRT-640", {{70, "VRT-640-102"}, {71, "VRT-640-202"}});
        KBusSim sim;
        KPtyBus pty(sim);
        openBus(sim, pty);
        sim.addCarrier(8, 70);
        sim.edit(8, [](KSimCarrier& c) {
            c.devString = "VRT-640-102";
            c.alsoAnswers = {9};
        });
        // Polled until the carrier is found however late it answers, then a
        // whole round more, which asks the address it also answers.
        pollBusUntil([&] { return !win->connectedTiles().isEmpty(); });
        QVERIFY(!win->connectedTiles().isEmpty());
        for (int i = 0; i < KMultidevManager::busSize; ++i)
            pollBus();
        QCOMPARE(win->connectedTiles().size(), 1);
        QCOMPARE(win->connectedTiles().first()->deviceTile->address(), ECfgAddr(8));
    }
};

QTEST_MAIN(TestLinkFaults)
#include "test_linkfaults.moc"
