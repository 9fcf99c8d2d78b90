#include "khidmonitor.h"
#include "kserialmonitor.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// What a monitor reported, in order, as the GUI thread received it.
class Recorder : public QObject
{
public:
    explicit Recorder(KAbstractMonitor* m)
    {
        connect(m, &KAbstractMonitor::found, this, [this] { events << "found"; });
        connect(m, &KAbstractMonitor::lost, this, [this] { events << "lost"; });
        connect(m, &KAbstractMonitor::beat, this, [this] { events << "beat"; });
    }
    QStringList take()
    {
        QStringList r = events;
        events.clear();
        return r;
    }
    QStringList events;
};

// A list that the test changes while the monitor's thread reads it.
template<class T>
struct Shared
{
    QMutex lock;
    QList<T> items;
    void set(const QList<T>& l)
    {
        QMutexLocker locker(&lock);
        items = l;
    }
    QList<T> get()
    {
        QMutexLocker locker(&lock);
        return items;
    }
};

// A tick run in the monitor's thread, its signal delivered here.
QString step(KAbstractMonitor* m, Recorder& r)
{
    QMetaObject::invokeMethod(m, "tick", Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
    return r.take().join(',');
}

const int never = 24 * 3600 * 1000; // tests drive the ticks themselves

KHidEntry hid(const QString& node, const char* vendor = "03eb", const char* product = "ea60",
              const char* instance = "")
{
    KHidEntry e;
    e.node = node;
    e.usbParent = vendor != nullptr;
    e.idVendor = QString::fromLatin1(vendor);
    e.idProduct = QString::fromLatin1(product);
    e.instance = QString::fromLatin1(instance);
    return e;
}

KHidEntry ours(const QString& node, const char* instance)
{
    return hid(node, "03eb", "ea60", instance);
}

} // namespace

Q_DECLARE_METATYPE(QList<KHidEntry>)

class TestMonitors : public QObject
{
    Q_OBJECT
private slots:
    void hidFilter_data();
    void hidFilter();
    void hidFoundLostBeat();
    void hidPluggedAgainAtTheSameNode();
    void hidKeepsTheHeldOneBesideAnother();
    void hidForgetsWhatTheLinkLost();
    void hidPassesOverWhatTheLinkCannotOpen();
    void hidTriesEveryUnitBeforeTryingOneAgain();
    void hidTellsItsListWhenItChanges();
    void udevEnumerationRuns();
    void serialDisplayList();
    void serialFoundLostBeat();
    void timerTicksAndCleanStop();
    void destroyWhileTicking();
};

void TestMonitors::hidFilter_data()
{
    QTest::addColumn<QList<KHidEntry>>("entries");
    QTest::addColumn<QString>("node");
    QTest::newRow("none") << QList<KHidEntry>() << QString();
    QTest::newRow("no usb parent") << QList<KHidEntry>{hid("/dev/hidraw0", nullptr)} << QString();
    QTest::newRow("other vendor") << QList<KHidEntry>{hid("/dev/hidraw0", "046d", "ea60")} << QString();
    QTest::newRow("other product") << QList<KHidEntry>{hid("/dev/hidraw0", "03eb", "ea61")} << QString();
    QTest::newRow("match") << QList<KHidEntry>{hid("/dev/hidraw0", "046d", "c52b"), hid("/dev/hidraw3")}
                           << "/dev/hidraw3";
    QTest::newRow("upper case hex") << QList<KHidEntry>{hid("/dev/hidraw1", "03EB", "EA60")} << "/dev/hidraw1";
    QTest::newRow("first of two wins") << QList<KHidEntry>{hid("/dev/hidraw5"), hid("/dev/hidraw2")}
                                       << "/dev/hidraw5";
    QTest::newRow("no node") << QList<KHidEntry>{hid(QString()), hid("/dev/hidraw7")} << "/dev/hidraw7";
}

void TestMonitors::hidFilter()
{
    QFETCH(QList<KHidEntry>, entries);
    QTEST(matchHidNode(entries, 0x03EB, 0xEA60), "node");
}

void TestMonitors::hidFoundLostBeat()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);

    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), QString());

    devices->set({hid("/dev/hidraw0", "046d", "c52b")});
    QCOMPARE(step(&mon, r), QString("beat"));

    devices->set({hid("/dev/hidraw0", "046d", "c52b"), hid("/dev/hidraw4"), hid("/dev/hidraw6")});
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), QString("/dev/hidraw4"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // the first one goes: lost, then the other one is found
    devices->set({hid("/dev/hidraw6")});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), QString("/dev/hidraw6"));

    devices->set({});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), QString());
}

void TestMonitors::hidPluggedAgainAtTheSameNode()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    devices->set({ours("/dev/hidraw2", "0003:03EB:EA60.0004 usb 1-7 node 241:2")});
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.device().instance, QString("0003:03EB:EA60.0004 usb 1-7 node 241:2"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // Out and in between two polls: the node is the same, the device new.
    devices->set({ours("/dev/hidraw2", "0003:03EB:EA60.0005 usb 1-8 node 241:2")});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), QString("/dev/hidraw2"));
    QCOMPARE(mon.device().instance, QString("0003:03EB:EA60.0005 usb 1-8 node 241:2"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // Another device took the node: the same.
    devices->set({hid("/dev/hidraw2", "03eb", "ea60", "0003:03EB:EA60.0006 usb 2-3 node 241:2")});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
}

void TestMonitors::hidKeepsTheHeldOneBesideAnother()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    const KHidEntry first = ours("/dev/hidraw4", "a");
    const KHidEntry second = ours("/dev/hidraw1", "b");
    devices->set({first});
    QCOMPARE(step(&mon, r), QString("found"));

    // A second device of the same ids, listed before the held one: nothing
    // changes, however often it is polled.
    devices->set({second, first});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), QString("/dev/hidraw4"));
    devices->set({hid("/dev/hidraw0", "046d", "c52b"), second, hid("/dev/hidraw2", nullptr), first});
    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.device().instance, QString("a"));

    // The held one goes: lost, and only then the other is found.
    devices->set({second});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), QString("/dev/hidraw1"));
    // Back again, it waits in turn.
    devices->set({first, second});
    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), QString("/dev/hidraw1"));
}

void TestMonitors::hidForgetsWhatTheLinkLost()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    const KHidEntry first = ours("/dev/hidraw0", "a");
    const KHidEntry second = ours("/dev/hidraw0", "b");
    mon.forget(first); // nothing held yet
    QCOMPARE(step(&mon, r), QString("beat"));
    devices->set({first});
    QCOMPARE(step(&mon, r), QString("found"));

    // The link lost its node while udev still lists the device: reported
    // lost, then found again.
    mon.forget(first);
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // A loss of a device the monitor no longer holds changes nothing.
    devices->set({second});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    mon.forget(first);
    QCOMPARE(step(&mon, r), QString("beat"));
    mon.forget(ours("/dev/hidraw1", "b"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // Gone from udev as well: lost once, then nothing.
    mon.forget(second);
    devices->set({});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("beat"));
}

// A device whose node the link cannot open (another program holds it) is
// not held: the next one listed is found. The refused one is tried again
// once it has left the list and come back, and, while it stays listed and
// no other device is held, every retryTicks polls.
void TestMonitors::hidPassesOverWhatTheLinkCannotOpen()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    const KHidEntry busy = ours("/dev/hidraw1", "a");
    const KHidEntry free = ours("/dev/hidraw4", "b");
    devices->set({busy, free});
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), busy.node);

    mon.passOver(busy);
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), free.node);
    // Held while it is there, however long: the refused one waits.
    for (int i = 0; i < 2 * KHidMonitor::retryTicks; ++i)
        QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), free.node);

    // Gone from the list and back, it is tried again; refused, passed over.
    devices->set({});
    QCOMPARE(step(&mon, r), QString("lost"));
    devices->set({busy});
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.path(), busy.node);
    // Still listed, nothing else held: tried again at the retryTicks-th poll
    // after each refusal, never sooner.
    QStringList expected{"lost"};
    for (int i = 2; i < KHidMonitor::retryTicks; ++i)
        expected << "beat";
    expected << "found";
    for (int round = 0; round < 3; ++round) {
        mon.passOver(busy);
        QStringList ticks;
        for (int i = 0; i < KHidMonitor::retryTicks; ++i) {
            if (i == KHidMonitor::retryTicks - 1)
                QCOMPARE(mon.path(), QString());
            ticks << step(&mon, r);
        }
        QCOMPARE(ticks, expected);
        QCOMPARE(mon.path(), busy.node);
    }
    // Taken at the last try: held.
    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.path(), busy.node);

    // Plugged in anew (another instance at the node), it is tried at once.
    mon.passOver(busy);
    QCOMPARE(step(&mon, r), QString("lost"));
    const KHidEntry again = ours("/dev/hidraw1", "c");
    devices->set({again});
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.device().instance, QString("c"));
    // A refusal of a device the monitor does not hold changes nothing held.
    mon.passOver(free);
    QCOMPARE(step(&mon, r), QString("beat"));
}

// More units the link cannot open than a retry waits polls for: each unit
// listed is tried before a refused one is tried again, so a unit behind
// them that opens is found, and every refused one gets its turn (and its
// word); none is tried again sooner than retryTicks polls after its
// refusal, and they take their turns again in the order listed.
void TestMonitors::hidTriesEveryUnitBeforeTryingOneAgain()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    QList<KHidEntry> refused;
    QStringList nodes;
    for (int i = 1; i <= KHidMonitor::retryTicks; ++i) {
        refused << ours(QString("/dev/hidraw%1").arg(i), "r");
        nodes << refused.last().node;
    }
    const KHidEntry free = ours("/dev/hidraw20", "f");
    QList<KHidEntry> listed = refused;
    listed << free;
    devices->set(listed);

    // Polls, the link refusing every unit but `free`: the nodes tried, and
    // at which poll.
    QStringList tried;
    QList<int> at;
    auto poll = [&](int polls) {
        for (int i = 0; i < polls; ++i) {
            const QString said = step(&mon, r);
            if (said != "found")
                continue;
            tried << mon.path();
            at << i;
            if (mon.device() == free)
                return;
            mon.passOver(mon.device());
        }
    };
    poll(4 * KHidMonitor::retryTicks * listed.size());
    QCOMPARE(tried, nodes + QStringList{free.node});
    QCOMPARE(mon.path(), free.node);

    // Refused all: each in its turn, in the order listed, round after round.
    devices->set(refused);
    tried.clear();
    at.clear();
    poll(8 * KHidMonitor::retryTicks * refused.size());
    QVERIFY(tried.size() >= 3 * refused.size());
    for (int i = 0; i < tried.size(); ++i)
        QCOMPARE(tried[i], nodes[i % nodes.size()]);
    for (int i = nodes.size(); i < tried.size(); ++i)
        QVERIFY(at[i] - at[i - nodes.size()] >= KHidMonitor::retryTicks);
}

// The matching devices, told when they differ from the poll before (other
// ids do not count), ahead of what the same poll found or lost.
void TestMonitors::hidTellsItsListWhenItChanges()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, never);
    Recorder r(&mon);
    QObject::connect(&mon, &KHidMonitor::listChanged, &r, [&r](const QList<KHidEntry>& now) {
        QStringList nodes;
        for (const KHidEntry& e : now)
            nodes << e.node + "/" + e.instance;
        r.events << "listed " + nodes.join(' ');
    });
    const KHidEntry a = ours("/dev/hidraw1", "a");
    const KHidEntry b = ours("/dev/hidraw4", "b");
    const KHidEntry other = hid("/dev/hidraw2", "1234", "ea60", "x");
    devices->set({other});
    QCOMPARE(step(&mon, r), QString("beat"));
    devices->set({a, other, b});
    QCOMPARE(step(&mon, r), QString("listed /dev/hidraw1/a /dev/hidraw4/b,found"));
    QCOMPARE(step(&mon, r), QString("beat"));
    devices->set({b});
    QCOMPARE(step(&mon, r), QString("listed /dev/hidraw4/b,lost"));
    // Plugged in anew at the same node: another list.
    devices->set({ours("/dev/hidraw4", "c")});
    QCOMPARE(step(&mon, r), QString("listed /dev/hidraw4/c,found"));
    devices->set({});
    QCOMPARE(step(&mon, r), QString("listed ,lost"));
    QCOMPARE(step(&mon, r), QString("beat"));
}

void TestMonitors::udevEnumerationRuns()
{
    // no device of ours is attached here; the real path must still work
    const QList<KHidEntry> entries = udevHidrawEntries();
    for (const KHidEntry& e : entries) {
        QVERIFY(!e.usbParent || !e.idVendor.isEmpty());
        QVERIFY(!e.instance.isEmpty());
    }
    QCOMPARE(matchHidNode(entries, 0xFFFF, 0xFFFF), QString());
}

void TestMonitors::serialDisplayList()
{
    KSerialMonitor mon(
        [] {
            return QList<KPortInfo>{KPortInfo("ttyS0", QString()), KPortInfo(),
                                    KPortInfo("rfcomm0", "Bluetooth Serial Port"), KPortInfo("rfcomm1", "my BLUETOOTH link"),
                                    KPortInfo("ttyUSB0", "FT232R USB UART")};
        },
        never);
    QCOMPARE(mon.ports(), QStringList({"ttyS0", "ttyUSB0 (FT232R USB UART)"}));
    QCOMPARE(mon.port(0).portName(), QString("ttyS0"));
    QCOMPARE(mon.port(1).portName(), QString("ttyUSB0"));
    QVERIFY(!mon.port(1).isNull());
    QVERIFY(mon.port(2).isNull());
    QVERIFY(mon.port(-1).isNull());
}

void TestMonitors::serialFoundLostBeat()
{
    auto ports = std::make_shared<Shared<KPortInfo>>();
    KSerialMonitor mon([ports] { return ports->get(); }, never);
    Recorder r(&mon);

    QCOMPARE(step(&mon, r), QString("beat")); // no ports at all
    ports->set({KPortInfo("ttyS0", QString())});
    QCOMPARE(step(&mon, r), QString("beat")); // the change is taken in
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(step(&mon, r), QString("beat"));

    // a second adapter: lost, then found, no beat between
    ports->set({KPortInfo("ttyS0", QString()), KPortInfo("ttyUSB0", "adapter")});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.ports(), QStringList({"ttyS0", "ttyUSB0 (adapter)"}));

    // a new description at the same name and place is no change
    ports->set({KPortInfo("ttyS0", "renamed"), KPortInfo("ttyUSB0", "adapter")});
    QCOMPARE(step(&mon, r), QString("beat"));

    // same count, another name
    ports->set({KPortInfo("ttyS0", QString()), KPortInfo("ttyUSB1", "adapter")});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("found"));
    QCOMPARE(mon.port(1).portName(), QString("ttyUSB1"));

    ports->set({});
    QCOMPARE(step(&mon, r), QString("lost"));
    QCOMPARE(step(&mon, r), QString("beat"));
    QCOMPARE(mon.ports(), QStringList());
}

void TestMonitors::timerTicksAndCleanStop()
{
    auto devices = std::make_shared<Shared<KHidEntry>>();
    devices->set({hid("/dev/hidraw0")});
    KHidMonitor mon(0x03EB, 0xEA60, [devices] { return devices->get(); }, 5);
    QCOMPARE(mon.interval(), 5);
    Recorder r(&mon);
    QTRY_VERIFY_WITH_TIMEOUT(r.events.count("beat") >= 3, 30000);
    QCOMPARE(r.events.first(), QString("found"));
    QVERIFY(r.events.count("found") == 1 && !r.events.contains("lost"));

    mon.stop();
    QVERIFY(!mon.isRunning());
    QCoreApplication::processEvents(); // what was emitted before the stop
    r.take();
    // The thread has ended: nothing more can be on its way.
    QCoreApplication::processEvents();
    QCOMPARE(r.events, QStringList());
    mon.stop(); // twice is harmless
}

void TestMonitors::destroyWhileTicking()
{
    // the sources are busy in the monitors' threads when they are destroyed
    auto slow = [] {
        QThread::usleep(200);
        return QList<KPortInfo>{KPortInfo("ttyS0", QString())};
    };
    for (int i = 0; i < 20; ++i) {
        auto* s = new KSerialMonitor(slow, 1);
        auto* h = new KHidMonitor(0x03EB, 0xEA60, [] { return QList<KHidEntry>{hid("/dev/hidraw1")}; }, 1);
        QThread::msleep(3);
        delete s;
        delete h;
    }
    KSerialMonitor defaults;
    QCOMPARE(defaults.interval(), 500);
    QVERIFY(defaults.isRunning());
}

QTEST_GUILESS_MAIN(TestMonitors)
#include "test_monitors.moc"
