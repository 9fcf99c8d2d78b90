/*
 * Checks how the serial root tile keeps its port chooser, its bus status line and its wiring in
 * step with a port monitor, a serial transport and a device manager. Pseudo-terminals stand in for
 * real ports, and the port list that a monitor reads is test state behind a mutex, which the tests
 * replace while the monitor polls it. Each test gives the tile its serial, then its monitor, then
 * its manager. Each test checks the chooser's entries and selection, the open port and any dialogs
 * shown, and most stop their monitors at the end.
 */
#include "kmultidevmanager.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kserialroottile.h"
#include "kshell.h"
#include "scripteddialogs.h"
#include "ui_kanydevicetile.h"

#include <QComboBox>
#include <QLabel>
#include <QMutex>
#include <QSignalSpy>
#include <QtTest>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

// A pseudo-terminal whose slave side a serial transport can open as a port.
struct Pty
{
    int master = -1;
    int slave = -1;
    QString name; // as a port name: the path below /dev
    Pty()
    {
        // openpty writes the slave's path here, and mid(5) drops the leading "/dev/", so
        // "/dev/pts/3" becomes "pts/3". If openpty fails, name stays empty, which the tests check
        // before going on.
        char path[256] = {};
        if (openpty(&master, &slave, path, nullptr, nullptr) == 0)
            name = QString::fromLocal8Bit(path).mid(5);
    }
    ~Pty()
    {
        // Only descriptors that openpty actually filled are closed; -1 marks one that was never
        // opened.
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

class TestSerialTile : public QObject
{
    Q_OBJECT

    QMutex lock;
    // The list that source() hands out, read and replaced only while holding lock.
    QList<KPortInfo> ports;

    // Each call of the returned callable copies the list under the lock, so a later setPorts is
    // seen on the monitor's next read.
    KPortSource source()
    {
        return [this] {
            QMutexLocker hold(&lock);
            return ports;
        };
    }
    void setPorts(QList<KPortInfo> list)
    {
        QMutexLocker hold(&lock);
        ports = list;
    }
    // Item texts in combo order, so a whole chooser can be compared with one expected list.
    static QStringList entries(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }

private slots:
    void initTestCase() { initShellResources(); }

    void withoutMonitor()
    {
        // With no monitor set, only the chooser is visible, and it stays disabled even after a
        // refill that yields just the "do not use" entry.
        KSerialRootTile tile(DevIdNone);
        QComboBox* combo = tile.ui->serial_combo;
        QVERIFY(!tile.ui->usb_conn->isVisibleTo(&tile));
        QVERIFY(!tile.ui->device_addr_widget->isVisibleTo(&tile));
        QVERIFY(combo->isVisibleTo(&tile));
        QVERIFY(!combo->isEnabled());
        tile.set_serial_ports();
        QCOMPARE(entries(combo), QStringList{"Do not use the serial port"});
        QVERIFY(!combo->isEnabled());
    }

    void noUsablePorts()
    {
        // An rfcomm port alone leaves the chooser empty of ports and disabled.
        setPorts({KPortInfo("rfcomm0", "Bluetooth Serial Port")});
        KSerialMonitor monitor(source(), 20);
        KSerialRootTile tile(DevIdNone);
        tile.set_serial_monitor(&monitor);
        QCOMPARE(entries(tile.ui->serial_combo), QStringList{"Do not use the serial port"});
        QVERIFY(!tile.ui->serial_combo->isEnabled());
        monitor.stop();
    }

    void choosePortAndFollowChanges()
    {
        Pty a, b;
        QVERIFY(!a.name.isEmpty() && !b.name.isEmpty());
        setPorts({KPortInfo(a.name, ""), KPortInfo(b.name, "Adapter")});
        KSerialMonitor monitor(source(), 20);
        KSerial serial;
        serial.monitor = &monitor;
        KMultidevManager manager;
        KSerialRootTile tile(DevIdNone);
        tile.set_serial(&serial);
        tile.set_serial_monitor(&monitor);
        tile.set_manager(&manager);
        QComboBox* combo = tile.ui->serial_combo;
        // Index 0 is always the "do not use" entry. A port with an empty description shows as its
        // bare name, and any other port shows as "name (description)".
        QCOMPARE(entries(combo), (QStringList{"Do not use the serial port", a.name, b.name + " (Adapter)"}));
        QVERIFY(combo->isEnabled());

        // Selecting a port opens it, and selecting index 0 closes whatever is open.
        combo->setCurrentIndex(2);
        QVERIFY(serial.openPort());
        combo->setCurrentIndex(0);
        QVERIFY(!serial.openPort());
        combo->setCurrentIndex(1);
        QVERIFY(serial.openPort());

        // Kept so later checks can show the same port object survives refills without being
        // reopened.
        const TSerialPort* open = serial.openPort();
        QVERIFY(open);

        // Other ports come and go, one of them listed before the chosen one:
        // the chooser is refilled around it, and the port stays open.
        Pty c;
        // c sorts first, which moves a from index 1 to 2. The rfcomm entry is left out, giving 4
        // entries in all.
        setPorts({KPortInfo(c.name, "USB adapter"), KPortInfo(a.name, ""), KPortInfo(b.name, "Adapter"),
                  KPortInfo("rfcomm0", "Bluetooth Serial Port")});
        // Waits up to 30 s for the monitor's polling to pick up the new list.
        QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 4, 30000);
        QCOMPARE(entries(combo),
                 (QStringList{"Do not use the serial port", c.name + " (USB adapter)", a.name, b.name + " (Adapter)"}));
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(serial.openPort(), open);
        // Only a is left, so the chooser has 2 entries with a at index 1, and the port is still
        // the same.
        setPorts({KPortInfo(a.name, "")});
        QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 2, 30000);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(serial.openPort(), open);

        // The chosen port itself goes: it is dropped.
        setPorts({KPortInfo(b.name, "Adapter"), KPortInfo(c.name, "")});
        // Waiting on index 1 rather than on the count, because the count goes from 2 to 3 here; b
        // at index 1 marks the refill.
        QTRY_COMPARE_WITH_TIMEOUT(combo->itemText(1), b.name + " (Adapter)", 30000);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!serial.openPort());
        // It comes back: the user picks it again.
        setPorts({KPortInfo(a.name, ""), KPortInfo(b.name, "Adapter"), KPortInfo(c.name, "")});
        // a reappears at index 1, but the selection stays at 0 and nothing is opened by itself.
        QTRY_COMPARE_WITH_TIMEOUT(combo->itemText(1), a.name, 30000);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!serial.openPort());
        monitor.stop();
    }

    // The line beside the chooser: the port polled, how many devices
    // answer, or that none does once every address has been asked.
    void busStatusLine()
    {
        Pty a;
        QVERIFY(!a.name.isEmpty());
        setPorts({KPortInfo(a.name, "")});
        KSerialMonitor monitor(source(), 20, false);
        KSerial serial;
        serial.monitor = &monitor;
        // Without a line of its own every poll fails at once.
        KMultidevManager manager;
        KSerialRootTile tile(DevIdNone);
        tile.set_serial(&serial);
        tile.set_serial_monitor(&monitor);
        tile.set_manager(&manager);
        // Shown so that isVisible reflects the label's own state.
        tile.show();
        auto* line = tile.findChild<QLabel*>("bus_status");
        QVERIFY(line);
        QVERIFY(line->isHidden());
        QVERIFY(tile.busStatus().isEmpty());

        tile.ui->serial_combo->setCurrentIndex(1);
        QVERIFY(serial.openPort());
        QCOMPARE(tile.busStatus(), "Polling " + a.name + "...");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), tile.busStatus());

        // Nothing answers on the line: after two rounds of beats, it says so.
        for (int i = 0; i < 15; ++i)
            emit monitor.beat();
        QCOMPARE(tile.busStatus(), "Polling " + a.name + "...");
        emit monitor.beat();
        QCOMPARE(tile.busStatus(), "Polling " + a.name + ": no device answers");

        // What the manager reports counts, address by address.
        emit manager.attached(manager.proto(9));
        emit manager.attached(manager.proto(12));
        QCOMPARE(tile.busStatus(), "Polling " + a.name + ": answering devices: 2");
        emit manager.detached(manager.proto(9));
        QCOMPARE(tile.busStatus(), "Polling " + a.name + ": answering devices: 1");
        QCOMPARE(line->text(), tile.busStatus());

        // Choosing index 0 clears the status and hides the label.
        tile.ui->serial_combo->setCurrentIndex(0);
        QVERIFY(tile.busStatus().isEmpty());
        QVERIFY(line->isHidden());
    }

    // Both rows fail to open, but with different messages: a missing name and a port locked by
    // someone else.
    void portThatCannotOpen_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("text"); // %1: the port
        QTest::newRow("no such port") << false << "Unable to use port %1: it is probably used by another program.";
        QTest::newRow("used by another program") << true << "Unable to use port %1: it is used by another program.";
    }
    void portThatCannotOpen()
    {
        QFETCH(bool, exists);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        // The other program holds the port locked.
        Pty held;
        // LOCK_NB makes this check fail at once instead of blocking if the lock cannot be taken.
        QVERIFY(flock(held.slave, LOCK_EX | LOCK_NB) == 0);
        const QString name = exists ? held.name : QString("ttyNOSUCH7");
        setPorts({KPortInfo(name, "")});
        KSerialMonitor monitor(source(), 20);
        KSerial serial;
        serial.monitor = &monitor;
        KSerialRootTile tile(DevIdNone);
        tile.set_serial(&serial);
        tile.set_serial_monitor(&monitor);
        // The failed open shows one critical dialog, captured by ScriptedDialogs, and returns the
        // chooser to index 0.
        tile.ui->serial_combo->setCurrentIndex(1);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QString("Error"));
        QCOMPARE(dialogs.messages[0].text, text.arg(name));
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(tile.ui->serial_combo->currentIndex(), 0);
        QVERIFY(!serial.openPort());
        monitor.stop();
    }

    void beatDrivesTheManager()
    {
        setPorts({});
        KSerialMonitor first(source(), 10);
        KSerialMonitor second(source(), 10);
        KMultidevManager manager;
        KSerialRootTile tile(DevIdNone);
        tile.set_serial_monitor(&first);
        tile.set_manager(&manager);
        // disconnect returns true only if the connection existed, which proves the tile wired beat
        // to tick. Reconnecting puts it back so the next step has one to remove.
        QVERIFY(QObject::disconnect(&first, &KAbstractMonitor::beat, &manager, &KMultidevManager::tick));
        QVERIFY(QObject::connect(&first, &KAbstractMonitor::beat, &manager, &KMultidevManager::tick));
        // A new monitor takes the beat over.
        tile.set_serial_monitor(&second);
        // A failing disconnect shows the tile removed the old monitor's connection when the new
        // one was set.
        QVERIFY(!QObject::disconnect(&first, &KAbstractMonitor::beat, &manager, &KMultidevManager::tick));
        QVERIFY(QObject::disconnect(&second, &KAbstractMonitor::beat, &manager, &KMultidevManager::tick));
        first.stop();
        second.stop();
    }
};

// Runs each private slot as a test. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestSerialTile)
#include "test_serialtile.moc"
