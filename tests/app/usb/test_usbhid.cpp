#include "klinkutil.h"
#include "kusbhid.h"
#include "simanalog.h"
#include "simusblink.h"
#include "simzkv.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Least-squares line y = a*x + b through n points; false (a and b untouched)
// without points. Nothing in the program fits a line: the helper lives with
// its one test.
bool lineMNKCalc(unsigned n, const double* x, const double* y, double& a, double& b)
{
    if (!x || !y || n == 0)
        return false;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (unsigned i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
    }
    a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    b = (sy - a * sx) / n;
    return true;
}

// A bare node: the transport gets one end, the test holds the other.
struct Node
{
    Node()
    {
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv);
    }
    ~Node()
    {
        if (sv[1] >= 0)
            ::close(sv[1]);
    }
    int host() { return sv[0]; } // handed over to the transport
    QByteArray take()
    {
        QByteArray buf(1024, '\0');
        const ssize_t n = ::recv(sv[1], buf.data(), size_t(buf.size()), MSG_DONTWAIT);
        return n < 0 ? QByteArray("<none>") : buf.left(int(n));
    }
    void give(const QByteArray& report) { ::send(sv[1], report.constData(), size_t(report.size()), MSG_NOSIGNAL); }
    void pull()
    {
        ::close(sv[1]);
        sv[1] = -1;
    }
    int sv[2] = {-1, -1};
};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The shared state of a fake udev enumeration and node opener.
struct FakeSystem
{
    QMutex lock;
    QList<KHidEntry> entries;
    QMap<QString, int> nodes; // path -> descriptor the opener hands out
    QStringList opened;

    void set(const QList<KHidEntry>& e)
    {
        QMutexLocker l(&lock);
        entries = e;
    }
};

KHidEntry ours(const QString& node, const QString& instance = QString())
{
    KHidEntry e;
    e.node = node;
    e.usbParent = true;
    e.idVendor = "03eb";
    e.idProduct = "ea60";
    e.instance = instance;
    return e;
}

const int never = 24 * 3600 * 1000;
const int deadline = 30000;

} // namespace

class TestUsbHid : public QObject
{
    Q_OBJECT
private slots:
    void writeIsOneZeroPaddedReport();
    void readIsOneZeroFilledReport();
    void readGivesUpAfterTimeout();
    void closedTransportRefuses();
    void zkvProbe_data();
    void zkvProbe();
    void waitingReportsAreDroppedBeforeARequest();
    void goneNodeIsReportedLost_data();
    void goneNodeIsReportedLost();
    void failuresThatAreNoLoss();
    void eachOpeningIsAConnectionOfItsOwn();
    void eachNodeTheMonitorOpensIsAConnectionOfItsOwn();
    void foundOpensAndLostCloses();
    void foundWhileOpenIsLostThenFound();
    void nodeThatCannotBeOpened();
    void startCreatesOneMonitor();
    void monitorThreadDrivesAttachAndDetach();
    void replugBetweenPollsIsANewDevice();
    void lostNodeIsFoundAgain();
    void hexSpaces_data();
    void hexSpaces();
    void leastSquaresLine();
};

void TestUsbHid::writeIsOneZeroPaddedReport()
{
    Node node;
    KUsbHid usb;
    QVERIFY(usb.adopt(node.host()));
    QVERIFY(usb.write(hex("01ea63"), 65));
    QCOMPARE(node.take(), hex("01ea63") + QByteArray(62, '\0'));
    QVERIFY(usb.write(hex("0102030405"), 3)); // cut to n
    QCOMPARE(node.take(), hex("010203"));
}

void TestUsbHid::readIsOneZeroFilledReport()
{
    Node node;
    KUsbHid usb;
    usb.adopt(node.host());
    node.give(QByteArray(20, '\x7A'));
    node.give(QByteArray(100, '\x33'));
    QByteArray buf("stale");
    QVERIFY(usb.read(&buf, 65));
    QCOMPARE(buf, QByteArray(20, '\x7A') + QByteArray(45, '\0'));
    // one report per read; a longer one is cut to n
    QVERIFY(usb.read(&buf, 10));
    QCOMPARE(buf, QByteArray(10, '\x33'));
    QCOMPARE(usb.readTimeout(), KUsbHid::defaultReadTimeout);
}

void TestUsbHid::readGivesUpAfterTimeout()
{
    Node node;
    KUsbHid usb;
    usb.adopt(node.host());
    usb.setReadTimeout(40);
    QElapsedTimer clock;
    clock.start();
    QByteArray buf;
    QVERIFY(!usb.read(&buf, 65));
    QVERIFY(clock.elapsed() >= 35);
    QCOMPARE(buf.size(), 65);
    // a device gone midway fails the read at once
    node.pull();
    QVERIFY(!usb.read(&buf, 65));
    QVERIFY(!usb.write(hex("01"), 65));
}

void TestUsbHid::closedTransportRefuses()
{
    KUsbHid usb;
    QByteArray buf("x");
    QVERIFY(!usb.isOpen());
    QVERIFY(!usb.write(hex("01"), 65));
    QVERIFY(!usb.read(&buf, 65));
    QVERIFY(!usb.is_ZKV_connected());
    QVERIFY(!usb.adopt(-1));
}

void TestUsbHid::zkvProbe_data()
{
    QTest::addColumn<QByteArray>("stale"); // waiting in the node before the probe
    QTest::addColumn<QByteArray>("reply"); // the device's answer to the probe
    QTest::addColumn<bool>("zkv");
    QTest::newRow("02 FE: an analog transducer") << QByteArray() << hex("02fe") << false;
    QTest::newRow("02 FF") << QByteArray() << hex("02ff") << true;
    QTest::newRow("00 00") << QByteArray() << hex("0000") << true;
    QTest::newRow("one byte 02") << QByteArray() << hex("02") << true;
    QTest::newRow("no reply") << QByteArray() << QByteArray() << false;
    // A report from before the probe is no answer to it.
    QTest::newRow("stale 00 00, no reply") << hex("0000") << QByteArray() << false;
    QTest::newRow("stale 00 00, then 02 FE") << hex("0000") << hex("02fe") << false;
    QTest::newRow("stale 02 FE, then 01 11") << hex("02fe") << hex("0111") << true;
}

void TestUsbHid::zkvProbe()
{
    QFETCH(QByteArray, stale);
    QFETCH(QByteArray, reply);
    Node node;
    KUsbHid usb;
    QList<int> waits;
    // The device answers while the probe waits for it.
    usb.setWait([&](int ms) {
        waits << ms;
        if (!reply.isEmpty())
            node.give(reply);
    });
    usb.setReadTimeout(30);
    usb.adopt(node.host());
    if (!stale.isEmpty())
        node.give(stale);
    QTEST(usb.is_ZKV_connected(), "zkv");
    QCOMPARE(node.take(), hex("01ea63") + QByteArray(62, '\0'));
    QCOMPARE(waits, QList<int>{100});
    QVERIFY(!usb.isLost());
    // a probe whose write fails
    node.pull();
    QVERIFY(!usb.is_ZKV_connected());
}

void TestUsbHid::waitingReportsAreDroppedBeforeARequest()
{
    Node node;
    KUsbHid usb;
    usb.setReadTimeout(40);
    QVERIFY(usb.adopt(node.host()));
    // Reports nobody asked for, and one that came after its read gave up.
    node.give(hex("aa"));
    node.give(hex("bb"));
    QByteArray buf;
    QVERIFY(usb.write(hex("01"), 8));
    QCOMPARE(node.take(), hex("0100000000000000"));
    QVERIFY(!usb.read(&buf, 8)); // both are gone
    node.give(hex("cc")); // the late answer to 01
    QVERIFY(usb.write(hex("02"), 8));
    node.give(hex("dd"));
    QVERIFY(usb.read(&buf, 8));
    QCOMPARE(buf, hex("dd00000000000000"));
    // Reads alone drop nothing: a device may answer one request with two
    // reports, and a slow answer is read again.
    node.give(hex("e1"));
    node.give(hex("e2"));
    QVERIFY(usb.read(&buf, 2));
    QCOMPARE(buf, hex("e100"));
    QVERIFY(usb.read(&buf, 2));
    QCOMPARE(buf, hex("e200"));
    QVERIFY(!usb.isLost());
}

void TestUsbHid::goneNodeIsReportedLost_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("noticedBy");
    for (const char* by : {"read", "write"}) {
        // A socket standing in for the node hangs up; a terminal's master
        // reads EIO once its other side is gone, as a removed hidraw node.
        QTest::addRow("hang-up, %s", by) << "hang-up" << by;
        QTest::addRow("EIO, %s", by) << "EIO" << by;
    }
}

void TestUsbHid::goneNodeIsReportedLost()
{
    QFETCH(QString, how);
    QFETCH(QString, noticedBy);
    Node node;
    int master = -1;
    int slave = -1;
    KUsbHid usb;
    usb.setReadTimeout(2000);
    if (how == "EIO") {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(slave >= 0);
        QVERIFY(usb.adopt(master));
    } else {
        QVERIFY(usb.adopt(node.host()));
    }
    QSignalSpy disconnected(&usb, &KVrtBackend::disconnected);
    if (how == "EIO")
        ::close(slave);
    else
        node.pull();

    QElapsedTimer clock;
    clock.start();
    QByteArray buf;
    if (noticedBy == "read")
        QVERIFY(!usb.read(&buf, 8));
    else
        QVERIFY(!usb.write(hex("01"), 8)); // noticed by the drain before it, or the write itself
    QVERIFY(clock.elapsed() < 1000); // not by a timeout
    QVERIFY(usb.isLost());
    // Every read and write fails at once from here on.
    QVERIFY(!usb.write(hex("01"), 8));
    QVERIFY(!usb.read(&buf, 8));
    QVERIFY(!usb.is_ZKV_connected());
    // The loss is told from the event loop, not from inside the operation.
    QCOMPARE(disconnected.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, deadline);
    QVERIFY(!usb.isOpen());
    QVERIFY(!usb.isLost());
}

void TestUsbHid::failuresThatAreNoLoss()
{
    Node node;
    KUsbHid usb;
    usb.setReadTimeout(30);
    QVERIFY(usb.adopt(node.host()));
    QSignalSpy disconnected(&usb, &KVrtBackend::disconnected);
    QByteArray buf;
    QVERIFY(!usb.read(&buf, 8)); // a timeout
    node.give(QByteArray()); // an empty report
    QVERIFY(!usb.read(&buf, 8));
    QVERIFY(!usb.isLost());
    QCoreApplication::processEvents();
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(usb.write(hex("01"), 8));
    node.give(hex("42"));
    QVERIFY(usb.read(&buf, 1));
    QCOMPARE(buf, hex("42"));
}

void TestUsbHid::eachOpeningIsAConnectionOfItsOwn()
{
    KUsbHid usb;
    usb.setReadTimeout(2000);
    QCOMPARE(usb.connection(), quint64(0));
    Node first;
    Node second;
    Node third;
    QVERIFY(usb.adopt(first.host()));
    const quint64 one = usb.connection();
    QVERIFY(one != 0);
    QVERIFY(usb.write(hex("01"), 8)); // exchanges leave it as it is
    QCOMPARE(usb.connection(), one);
    QVERIFY(usb.adopt(second.host()));
    const quint64 two = usb.connection();
    QVERIFY(two != 0 && two != one);
    // Lost: none at once, before the loss is told.
    second.pull();
    QByteArray buf;
    QVERIFY(!usb.read(&buf, 8));
    QCOMPARE(usb.connection(), quint64(0));
    QTRY_VERIFY_WITH_TIMEOUT(!usb.isOpen(), deadline);
    QCOMPARE(usb.connection(), quint64(0));
    QVERIFY(usb.adopt(third.host()));
    QVERIFY(usb.connection() != 0 && usb.connection() != one && usb.connection() != two);
    usb.mon_disconnected();
    QCOMPARE(usb.connection(), quint64(0));
}

// The nodes the monitor has the transport open are numbered as adopted
// ones are: found, found again at the same node, found while open.
void TestUsbHid::eachNodeTheMonitorOpensIsAConnectionOfItsOwn()
{
    auto sys = std::make_shared<FakeSystem>();
    std::vector<std::unique_ptr<Node>> nodes;
    KUsbHid usb;
    usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, never);
    usb.setNodeOpener([&](const QString&) {
        nodes.push_back(std::make_unique<Node>());
        return nodes.back()->host();
    });
    QSignalSpy connected(&usb, &KVrtBackend::connected);
    usb.start();
    auto tick = [&] { QMetaObject::invokeMethod(usb.monitor(), "tick", Qt::BlockingQueuedConnection); };
    QList<quint64> seen;
    auto fresh = [&] {
        const quint64 now = usb.connection();
        const bool isNew = now != 0 && !seen.contains(now);
        seen << now;
        return isNew;
    };

    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0001 usb 1-9 node 241:1")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, deadline);
    QVERIFY(fresh());
    // Lost: none.
    sys->set({});
    tick();
    QTRY_VERIFY_WITH_TIMEOUT(!usb.isOpen(), deadline);
    QCOMPARE(usb.connection(), quint64(0));
    // Back at the same node.
    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0002 usb 1-9 node 241:1")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, deadline);
    QVERIFY(fresh());
    // Another unit at that node between two polls: lost, then found.
    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0003 usb 1-10 node 241:1")});
    tick();
    QTRY_VERIFY_WITH_TIMEOUT(!usb.isOpen(), deadline);
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 3, deadline);
    QVERIFY(fresh());
    // Found while open: the node is opened anew.
    usb.mon_connected();
    QCOMPARE(connected.count(), 4);
    QVERIFY(fresh());
    QCOMPARE(nodes.size(), size_t(4));
    usb.stop();
}

void TestUsbHid::foundOpensAndLostCloses()
{
    auto sys = std::make_shared<FakeSystem>();
    Node node;
    KUsbHid usb;
    usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, never);
    usb.setNodeOpener([&](const QString& path) {
        sys->opened << path;
        return path == "/dev/hidraw3" ? node.host() : -1;
    });
    usb.start();
    sys->set({ours("/dev/hidraw3")});
    QMetaObject::invokeMethod(usb.monitor(), "tick", Qt::BlockingQueuedConnection);
    QSignalSpy connected(&usb, &KVrtBackend::connected);
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 30000);
    QCOMPARE(sys->opened, QStringList{"/dev/hidraw3"});
    QVERIFY(usb.isOpen());

    // disconnected() comes while the node is still open
    bool openWhenTold = false;
    connect(&usb, &KVrtBackend::disconnected, this, [&] { openWhenTold = usb.isOpen(); });
    sys->set({});
    QMetaObject::invokeMethod(usb.monitor(), "tick", Qt::BlockingQueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(!usb.isOpen(), 30000);
    QVERIFY(openWhenTold);
    QVERIFY(!usb.write(hex("01"), 65));
}

void TestUsbHid::foundWhileOpenIsLostThenFound()
{
    SimAnalog analog;
    SimUsbLink link;
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QSignalSpy detached(&link.zemtak, &KProto::detached);
    QVERIFY(link.plug(analog));
    QCOMPARE(attached.count(), 1);
    // the monitor reports the device again: the protocols detach first
    QVERIFY(link.plug(analog));
    QCOMPARE(detached.count(), 1);
    QCOMPARE(attached.count(), 2);
    QVERIFY(link.zemtak.isAttached());
    char c;
    QVERIFY(link.zemtak.read_cfg_data(0x68, &c));
}

void TestUsbHid::nodeThatCannotBeOpened()
{
    auto sys = std::make_shared<FakeSystem>();
    sys->set({ours("/dev/hidraw0")});
    KUsbHid usb;
    usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, never);
    int tries = 0;
    int error = EACCES;
    Node node;
    usb.setNodeOpener([&](const QString&) {
        ++tries;
        if (error == 0)
            return node.host();
        errno = error;
        return -1;
    });
    QSignalSpy connected(&usb, &KVrtBackend::connected);
    QSignalSpy failed(&usb, &KUsbHid::openFailed);
    QSignalSpy cleared(&usb, &KUsbHid::openCleared);
    usb.start();
    auto tick = [&] {
        QMetaObject::invokeMethod(usb.monitor(), "tick", Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    };
    // What was told: "node: message" each.
    auto told = [&] {
        QStringList texts;
        for (const QList<QVariant>& f : failed)
            texts << f.at(0).toString() + ": " + f.at(1).toString();
        return texts;
    };
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(tries, 1, 30000);
    QCOMPARE(connected.count(), 0);
    QVERIFY(!usb.isOpen());
    // Permission denied: the user is told what to install, once.
    const QString denied = "/dev/hidraw0: The USB device /dev/hidraw0 cannot be opened: permission denied. Install "
                           "the udev rule 70-tessaline-hid.rules in /etc/udev/rules.d/ (see the README), run "
                           "\"udevadm control --reload && udevadm trigger\" and plug the device in again";
    const QString busy = "/dev/hidraw0: The USB device /dev/hidraw0 cannot be opened: it is used by another "
                         "program. Close that program: the device is opened within a few seconds after it lets go";
    QCOMPARE(told(), QStringList{denied});
    // Still listed, tried again and again: not told again.
    for (int i = 0; i < 3 * KHidMonitor::retryTicks; ++i)
        tick();
    QCOMPARE(tries, 4);
    QCOMPARE(told(), QStringList{denied});
    QCOMPARE(cleared.count(), 0);
    // Another reason is told.
    error = EBUSY;
    for (int i = 0; i < KHidMonitor::retryTicks; ++i)
        tick();
    QCOMPARE(tries, 5);
    QCOMPARE(told(), QStringList({denied, busy}));
    // Unplugged: what was told of it no longer holds. Plugged in again and
    // still refused: told again.
    sys->set({});
    tick();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(cleared.at(0).at(0).toString(), QString("/dev/hidraw0"));
    sys->set({ours("/dev/hidraw0")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(tries, 6, 30000);
    QCOMPARE(told(), QStringList({denied, busy, busy}));
    // Once it opens, that word goes too, before it is connected.
    error = 0;
    bool clearedFirst = false;
    QObject::connect(&usb, &KVrtBackend::connected, &usb, [&] { clearedFirst = cleared.count() == 2; });
    for (int i = 0; i < KHidMonitor::retryTicks && !connected.count(); ++i)
        tick();
    QCOMPARE(connected.count(), 1);
    QVERIFY(clearedFirst);
    QCOMPARE(told().size(), 3);
    QCOMPARE(KUsbHid::openFailureText("/dev/hidraw5", ENOENT),
             QString("The USB device /dev/hidraw5 cannot be opened: No such file or directory"));
    // the real opener fails the same way on a path that is no node
    KUsbHid real;
    real.setMonitorSource([] { return QList<KHidEntry>{ours("/nonexistent/hidraw9")}; }, never);
    QSignalSpy realConnected(&real, &KVrtBackend::connected);
    real.start();
    QMetaObject::invokeMethod(real.monitor(), "tick", Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
    QCOMPARE(realConnected.count(), 0);
}

void TestUsbHid::startCreatesOneMonitor()
{
    KUsbHid usb;
    QVERIFY(!usb.monitor());
    usb.setMonitorSource([] { return QList<KHidEntry>(); }, never);
    usb.start();
    KHidMonitor* first = usb.monitor();
    QVERIFY(first && first->isRunning());
    usb.start();
    QCOMPARE(usb.monitor(), first);
    usb.stop();
    QVERIFY(!first->isRunning());
}

void TestUsbHid::monitorThreadDrivesAttachAndDetach()
{
    // the whole road: udev (faked) -> monitor thread -> transport -> protocols
    auto sys = std::make_shared<FakeSystem>();
    SimAnalog analog;
    analog.setDeviceId(80);
    SimUsbLink link;
    link.usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, 5);
    link.usb.setNodeOpener([&](const QString& path) { return path == "/dev/hidraw1" ? analog.plug() : -1; });
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QSignalSpy detached(&link.zemtak, &KProto::detached);
    QSignalSpy zkvAttached(&link.quorl, &KProto::attached);
    link.usb.start();
    sys->set({ours("/dev/hidraw1")});
    QTRY_COMPARE_WITH_TIMEOUT(attached.count(), 1, 30000);
    EVRTDevId id;
    QVERIFY(link.zemtak.read_dev_id(&id));
    QCOMPARE(int(id), 80);

    analog.unplug();
    sys->set({});
    QTRY_COMPARE_WITH_TIMEOUT(detached.count(), 1, 30000);
    QVERIFY(!link.usb.isOpen());
    QCOMPARE(zkvAttached.count(), 0);

    link.usb.stop();
    QVERIFY(!link.usb.monitor()->isRunning());
    sys->set({ours("/dev/hidraw1")});
    // The thread has ended: what it sent before is delivered, nothing after.
    QCoreApplication::processEvents();
    QCOMPARE(attached.count(), 1); // nothing after the stop
}

// A device pulled out and plugged back between two polls comes back at the
// same node; udev lists it as a new device all the same.
void TestUsbHid::replugBetweenPollsIsANewDevice()
{
    auto sys = std::make_shared<FakeSystem>();
    SimAnalog analog;
    analog.setDeviceId(80);
    SimUsbLink link;
    link.usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, never);
    link.usb.setNodeOpener([&](const QString& path) { return path == "/dev/hidraw1" ? analog.plug() : -1; });
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QSignalSpy detached(&link.zemtak, &KProto::detached);
    link.usb.start();
    auto tick = [&] { QMetaObject::invokeMethod(link.usb.monitor(), "tick", Qt::BlockingQueuedConnection); };
    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0007 usb 1-9 node 241:1")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(attached.count(), 1, deadline);

    // Out and in again (a loose connector, a reset after an upgrade).
    analog.unplug();
    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0008 usb 1-10 node 241:1")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(detached.count(), 1, deadline);
    QVERIFY(!link.usb.isOpen());
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(attached.count(), 2, deadline);
    EVRTDevId id;
    QVERIFY(link.zemtak.read_dev_id(&id));
    QCOMPARE(int(id), 80);
    // Polls that find it as it is change nothing.
    tick();
    tick();
    QCoreApplication::processEvents();
    QCOMPARE(attached.count(), 2);
    QCOMPARE(detached.count(), 1);
    link.usb.stop();
}

// The node fails as a removed device's does while udev still lists the
// device as before: reported lost at once, and found again at the polls.
void TestUsbHid::lostNodeIsFoundAgain()
{
    auto sys = std::make_shared<FakeSystem>();
    SimAnalog analog;
    analog.setDeviceId(80);
    SimUsbLink link;
    link.usb.setMonitorSource([sys] { QMutexLocker l(&sys->lock); return sys->entries; }, never);
    link.usb.setNodeOpener([&](const QString& path) { return path == "/dev/hidraw1" ? analog.plug() : -1; });
    QSignalSpy attached(&link.zemtak, &KProto::attached);
    QSignalSpy detached(&link.zemtak, &KProto::detached);
    link.usb.start();
    auto tick = [&] { QMetaObject::invokeMethod(link.usb.monitor(), "tick", Qt::BlockingQueuedConnection); };
    sys->set({ours("/dev/hidraw1", "0003:03EB:EA60.0002 usb 3-4 node 241:0")});
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(attached.count(), 1, deadline);

    analog.unplug();
    EVRTDevId id;
    QVERIFY(!link.zemtak.read_dev_id(&id));
    QVERIFY(link.usb.isLost());
    QTRY_COMPARE_WITH_TIMEOUT(detached.count(), 1, deadline);
    QVERIFY(!link.usb.isOpen());
    // The monitor reports it lost, then finds it.
    QSignalSpy lost(link.usb.monitor(), &KAbstractMonitor::lost);
    QSignalSpy found(link.usb.monitor(), &KAbstractMonitor::found);
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, deadline);
    tick();
    QTRY_COMPARE_WITH_TIMEOUT(found.count(), 1, deadline);
    QTRY_COMPARE_WITH_TIMEOUT(attached.count(), 2, deadline);
    QCOMPARE(detached.count(), 1);
    QVERIFY(link.zemtak.read_dev_id(&id));
    QCOMPARE(int(id), 80);
    link.usb.stop();
}

void TestUsbHid::hexSpaces_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("three pairs") << QByteArray("0A1B2C") << QByteArray("0A 1B 2C");
    QTest::newRow("odd") << QByteArray("0A1") << QByteArray("0A 1");
    QTest::newRow("one pair") << QByteArray("FF") << QByteArray("FF");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestUsbHid::hexSpaces()
{
    QFETCH(QByteArray, in);
    QTEST(insertSpacesToHex(in), "out");
}

void TestUsbHid::leastSquaresLine()
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {1, 3, 5, 7.5};
    double a = -1, b = -1;
    QVERIFY(lineMNKCalc(4, x, y, a, b));
    QCOMPARE(a, 2.15);
    QCOMPARE(b, 0.9);
    a = b = 42;
    QVERIFY(!lineMNKCalc(0, x, y, a, b));
    QVERIFY(!lineMNKCalc(4, nullptr, y, a, b));
    QVERIFY(!lineMNKCalc(4, x, nullptr, a, b));
    QCOMPARE(a, 42.0);
    QCOMPARE(b, 42.0);
}

QTEST_GUILESS_MAIN(TestUsbHid)
#include "test_usbhid.moc"
