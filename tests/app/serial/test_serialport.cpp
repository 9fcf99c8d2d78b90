// The serial transport over a pseudo-terminal: terminal mode, the waits it
// computes from the speed, bounded answers, and the bus simulator behind it.
#include "kbussim.h"
#include "kmultidev.h"
#include "kmultidevmanager.h"
#include "kptybus.h"
#include "kserial.h"
#include "kserialmonitor.h"

#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void terminalMode_data();
    void terminalMode();
    void terminalSetUp();
    void terminalSetUpOfNonTerminal();
    void selectPathAndDrop();
    void portIsOpenedExclusively();
    void openFailureTexts();
    void selectPortFromMonitor();
    void writeWaitsAndBytes();
    void readWaits_data();
    void readWaits();
    void readIsBounded_data();
    void readIsBounded();
    void staleInputIsDropped();
    void busOverPseudoTerminal();
    void busOverPseudoTerminalThread();
    void managerOverPseudoTerminal();
    void echoingAdapterOverPseudoTerminal();
};

void TestSerialPort::terminalMode_data()
{
    QTest::addColumn<unsigned>("dataBits");
    QTest::addColumn<unsigned>("stopBits");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<bool>("twoStops");
    QTest::newRow("8N1") << 8u << 1u << unsigned(CS8) << false;
    QTest::newRow("7N2") << 7u << 2u << unsigned(CS7) << true;
    QTest::newRow("9 bits is 8") << 9u << 1u << unsigned(CS8) << false;
    QTest::newRow("5N1") << 5u << 1u << unsigned(CS5) << false;
    QTest::newRow("6N1") << 6u << 1u << unsigned(CS6) << false;
}

void TestSerialPort::terminalMode()
{
    QFETCH(unsigned, dataBits);
    QFETCH(unsigned, stopBits);
    QFETCH(unsigned, size);
    QFETCH(bool, twoStops);

    // The mode starts with parity, hardware and software flow control, input translation and
    // canonical echo all set, so each check below shows applySerialMode clearing or forcing a
    // flag.
    termios tio {};
    tio.c_cflag = CS8 | CSTOPB | PARENB | CRTSCTS | CREAD;
    tio.c_iflag = IXON | IXOFF | IXANY | INPCK | PARMRK | ICRNL;
    tio.c_lflag = ICANON | ECHO;
    tio.c_cc[VMIN] = 1;
    // The rows map 5 to 8 data bits onto CS5 to CS8, clamp 9 to CS8, and set CSTOPB only for two
    // stop bits.
    applySerialMode(tio, dataBits, stopBits);
    QCOMPARE(unsigned(tio.c_cflag & CSIZE), size);
    QCOMPARE(bool(tio.c_cflag & CSTOPB), twoStops);
    QVERIFY(tio.c_cflag & CLOCAL);
    QVERIFY(!(tio.c_cflag & (PARENB | CRTSCTS)));
    QVERIFY(!(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | PARMRK | ICRNL)));
    QVERIFY(tio.c_iflag & IGNPAR);
    QVERIFY(!(tio.c_lflag & (ICANON | ECHO)));
    // VMIN and VTIME of 0 make a read return at once with whatever is waiting, and the transport
    // does the waiting itself.
    QCOMPARE(int(tio.c_cc[VMIN]), 0);
    QCOMPARE(int(tio.c_cc[VTIME]), 0);
}

void TestSerialPort::terminalSetUp()
{
    // The whole set-up on a real terminal. The custom-speed requests fail on
    // a pseudo-terminal; that is ignored. (A pseudo-terminal always keeps 8
    // data bits, so the size is checked above.)
    KBusSim sim;
    KPtyBus bus(sim);
    QVERIFY(bus.isOpen());
    const int fd = ::open(bus.slavePath().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios tio {};
    QVERIFY(tcgetattr(fd, &tio) == 0);
    // Parity, flow control and 115200 baud are set first, so the checks show serialPortInit
    // replacing them.
    tio.c_cflag |= PARENB;
    tio.c_iflag |= IXON | INPCK;
    cfsetspeed(&tio, B115200);
    QVERIFY(tcsetattr(fd, TCSANOW, &tio) == 0);

    // serialPortInit returns 0 even though the pseudo-terminal rejects the custom-speed requests,
    // and both directions end at 9600.
    QCOMPARE(serialPortInit(fd, 9600, 8, 2), 0);
    QVERIFY(tcgetattr(fd, &tio) == 0);
    QVERIFY(tio.c_cflag & CSTOPB);
    QVERIFY(!(tio.c_cflag & PARENB));
    QVERIFY(!(tio.c_iflag & (IXON | INPCK)));
    QVERIFY(!(tio.c_lflag & (ICANON | ECHO)));
    QCOMPARE(cfgetispeed(&tio), speed_t(B9600));
    QCOMPARE(cfgetospeed(&tio), speed_t(B9600));

    // A second set-up with one stop bit clears CSTOPB again, so the call does more than add flags.
    QCOMPARE(serialPortInit(fd, 9600, 8, 1), 0);
    QVERIFY(tcgetattr(fd, &tio) == 0);
    QVERIFY(!(tio.c_cflag & CSTOPB));
    ::close(fd);
}

void TestSerialPort::terminalSetUpOfNonTerminal()
{
    const int fd = ::open("/dev/null", O_RDWR);
    QVERIFY(fd >= 0);
    // /dev/null is not a terminal, so both set-up calls report -1.
    QCOMPARE(serialPortInit(fd, 9600, 8, 1), -1);
    QCOMPARE(setBaudRate(fd, 9600), -1);
    ::close(fd);
}

void TestSerialPort::selectPathAndDrop()
{
    KBusSim sim;
    KPtyBus bus(sim);
    KSerial serial;
    QByteArray answer;
    // With no path selected there is no port, so write and read both fail.
    QVERIFY(!serial.write("x", 1));
    QVERIFY(!serial.read(&answer, 0));

    QVERIFY(serial.selectPath(bus.slavePath()));
    QVERIFY(serial.openPort());
    const int fd = serial.openPort()->handle();
    // The port is opened non-blocking, so a read never stalls the caller.
    QVERIFY(fcntl(fd, F_GETFL) & O_NONBLOCK);

    // A failing choice drops the open port first.
    QVERIFY(!serial.selectPath("/nonexistent/tty"));
    QVERIFY(!serial.openPort());
    // F_GETFD failing shows that the earlier descriptor was closed, not just forgotten.
    QVERIFY(fcntl(fd, F_GETFD) == -1);
    QVERIFY(!serial.write("x", 1));

    QVERIFY(serial.selectPath(bus.slavePath()));
    serial.deselectPort();
    QVERIFY(!serial.openPort());
    // A second deselect with nothing open is harmless.
    serial.deselectPort();
}

void TestSerialPort::portIsOpenedExclusively()
{
    KBusSim sim;
    KPtyBus bus(sim);
    KSerial first;
    QVERIFY(first.selectPath(bus.slavePath()));
    int exclusive = 0;
    // TIOCGEXCL reads the terminal's exclusive flag; selectPath has set it, so other opens of the
    // line are refused.
    QCOMPARE(ioctl(first.openPort()->handle(), TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 1);

    // A second user of the line is refused and told why.
    KSerial second;
    QVERIFY(!second.selectPath(bus.slavePath()));
    QVERIFY(!second.openPort());
    // openFailureText takes the port name to show and explains why the last open failed.
    QCOMPARE(second.openFailureText("pts/x"), QString("Unable to use port pts/x: it is used by another program."));

    // Dropped, the line is free again and keeps no exclusive mode behind.
    first.deselectPort();
    const int probe = ::open(bus.slavePath().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(probe >= 0);
    // After deselectPort the flag reads 0 again, so closing clears the exclusive mode that the
    // open set.
    QCOMPARE(ioctl(probe, TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 0);
    ::close(probe);
    QVERIFY(second.selectPath(bus.slavePath()));
    QVERIFY(second.openFailureText("pts/x").isEmpty());

    // Another program that locks the port the same way holds it.
    second.deselectPort();
    const int other = ::open(bus.slavePath().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(other >= 0);
    // An exclusive flock held on another descriptor also makes selectPath fail, with the same
    // text; closing that descriptor releases the lock.
    QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
    QVERIFY(!first.selectPath(bus.slavePath()));
    QCOMPARE(first.openFailureText("ttyUSB0"), QString("Unable to use port ttyUSB0: it is used by another program."));
    ::close(other);
    QVERIFY(first.selectPath(bus.slavePath()));
}

void TestSerialPort::openFailureTexts()
{
    KSerial serial;
    // No such port: no particular reason to name.
    QVERIFY(!serial.selectPath("/nonexistent/tty"));
    // A path that does not exist gives an empty text rather than a reason.
    QVERIFY(serial.openFailureText("tty9").isEmpty());

    // Permission denied names the group that may use the port. Root opens
    // anything but some files of /proc/sys; others cannot open a file of mode 0.
    QTemporaryDir dir;
    const QByteArray locked = QFile::encodeName(dir.filePath("locked"));
    QFile(dir.filePath("locked")).open(QIODevice::WriteOnly);
    ::chmod(locked.constData(), 0);
    QByteArray path;
    // A file of mode 0 refuses ordinary users; for root the /proc/sys entry is tried, and the test
    // is skipped if neither gives EACCES.
    for (const QByteArray& candidate : {locked, QByteArray("/proc/sys/kernel/osrelease")}) {
        const int fd = ::open(candidate.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        else if (errno == EACCES) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        QSKIP("no file here refuses this user with EACCES");
    QVERIFY(!serial.selectPath(path));
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    // The expected text names the file's owning group, looked up from its gid.
    const QString group = QString::fromLocal8Bit(getgrgid(info.st_gid)->gr_name);
    QCOMPARE(serial.openFailureText("ttyS0"),
             QString("Unable to use port ttyS0: permission denied. Members of the group %1 may use it: ask the "
                     "administrator to add you to it, then log in again.")
                 .arg(group));
}

void TestSerialPort::selectPortFromMonitor()
{
    KBusSim sim;
    sim.addCarrier(11);
    KPtyBus bus(sim);
    QVERIFY(bus.slavePath().startsWith("/dev/"));
    // Drops the leading /dev/ so the name matches what the port lister returns.
    const QString simName = QString::fromLatin1(bus.slavePath().mid(5)); // e.g. pts/3
    KSerialMonitor monitor(
        [&] {
            return QList<KPortInfo>({ KPortInfo("ttyNOSUCH0", ""), KPortInfo("rfcomm0", "Bluetooth link"),
                                      KPortInfo(simName, "Simulated bus") });
        },
        60000);
    // The Bluetooth entry is left out and the description is shown in brackets, so index 1 is the
    // simulated line.
    QCOMPARE(monitor.ports(), QStringList({ "ttyNOSUCH0", simName + " (Simulated bus)" }));

    KSerial serial;
    // Selecting by index needs a monitor to list the ports.
    QVERIFY(!serial.selectPort(1)); // no monitor
    serial.monitor = &monitor;
    // The bus's sleeper replaces the transport's waits, so the simulator answers during them.
    serial.setSleep(bus.sleeper());

    QVERIFY(serial.selectPort(1));
    QVERIFY(serial.openPort());
    QCOMPARE(serial.openPort()->path(), bus.slavePath());
    KMultidev dev(11);
    dev.set_backend(&serial);
    EVRTDevId id {};
    QVERIFY(dev.read_dev_id(&id));

    // Every failing choice drops the open port first.
    const int fd = serial.openPort()->handle();
    // The failure at index 0 still closes the port that was open, as F_GETFD shows.
    QVERIFY(!serial.selectPort(0)); // cannot be opened
    QVERIFY(!serial.openPort());
    QVERIFY(fcntl(fd, F_GETFD) == -1);
    QVERIFY(serial.selectPort(1));
    // Two is one past the two shown entries, and -1 below them; each is refused and leaves no port
    // open.
    QVERIFY(!serial.selectPort(2)); // one past the shown entries
    QVERIFY(!serial.openPort());
    QVERIFY(serial.selectPort(1));
    QVERIFY(!serial.selectPort(-1));
    QVERIFY(!serial.openPort());
    // With no port left, the device cannot reach the line.
    QVERIFY(!dev.read_dev_id(&id));
}

void TestSerialPort::writeWaitsAndBytes()
{
    KBusSim sim;
    KPtyBus bus(sim);
    KSerial serial;
    QList<int> waits;
    serial.setSleep([&](int ms) { waits << ms; });
    QVERIFY(serial.selectPath(bus.slavePath()));

    const QByteArray frame = QByteArray::fromHex("0bc80100000808a1b2c3");
    QVERIFY(frame.size() == 10);
    // The length argument 65 is ignored, and all 11 bytes of the array are sent.
    QVERIFY(serial.write(frame + "!", 65)); // n is not used
    // 11 characters at 9600 baud: 11 ms on the line, then 4 character times.
    QCOMPARE(waits, QList<int>({ 11, 4 }));

    QByteArray got;
    char chunk[64];
    // Reads the master side for up to 30 seconds, until all 11 bytes have crossed the
    // pseudo-terminal.
    QTRY_VERIFY_WITH_TIMEOUT((got += QByteArray(chunk, qMax<ssize_t>(0, ::read(bus.masterFd(), chunk, sizeof chunk)))).size() >= 11, 30000);
    QCOMPARE(got, frame + "!");

    waits.clear();
    // An empty write fails at once and does not wait.
    QVERIFY(!serial.write(QByteArray(), 0));
    QVERIFY(waits.isEmpty());
}

void TestSerialPort::readWaits_data()
{
    QTest::addColumn<QByteArray>("first");  // there when the read starts
    QTest::addColumn<QByteArray>("later");  // arrives during the first quiet check
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("waits");
    // In the "silence" row, one 312 ms wait ends in failure. An answer that arrives whole takes
    // three waits, and one split into two parts takes four.
    QTest::newRow("silence") << QByteArray() << QByteArray() << false << QList<int>({ 312 });
    QTest::newRow("answer at once") << QByteArray("\x09\xca\x46", 3) << QByteArray() << true << QList<int>({ 312, 312, 312 });
    QTest::newRow("answer in two parts") << QByteArray("\x09\xca", 2) << QByteArray("\x46\x00", 2) << true
                                         << QList<int>({ 312, 312, 312, 312 });
}

void TestSerialPort::readWaits()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, later);
    QFETCH(bool, ok);
    QFETCH(QList<int>, waits);

    KBusSim sim;
    KPtyBus bus(sim);
    KSerial serial;
    QList<int> asked;
    // The stub sleep delivers the first part during the first wait and the rest during the second,
    // so each entry in asked marks one wait.
    serial.setSleep([&](int ms) {
        asked << ms;
        if (asked.size() == 1 && !first.isEmpty())
            bus.sendRaw(first);
        if (asked.size() == 2 && !later.isEmpty())
            bus.sendRaw(later);
    });
    QVERIFY(serial.selectPath(bus.slavePath()));

    // The buffer starts non-empty; the comparison shows that read replaces its contents and leaves
    // it empty on silence.
    QByteArray answer("old");
    QCOMPARE(serial.read(&answer, 256), ok);
    QCOMPARE(answer, first + later);
    QCOMPARE(asked, waits);
}

void TestSerialPort::readIsBounded_data()
{
    QTest::addColumn<int>("perWait"); // bytes the line brings during every wait
    QTest::newRow("fast babble") << 400;
    QTest::newRow("slow babble") << 1;
}

void TestSerialPort::readIsBounded()
{
    QFETCH(int, perWait);
    KBusSim sim;
    KPtyBus bus(sim);
    KSerial serial;
    int waits = 0;
    // Every wait brings more bytes, so the read never sees a quiet line and only its limits end
    // it.
    serial.setSleep([&](int) {
        ++waits;
        bus.sendRaw(QByteArray(perWait, '\x55'));
    });
    QVERIFY(serial.selectPath(bus.slavePath()));

    QByteArray answer;
    // The read still succeeds. At 400 bytes a wait it stops at maxAnswerBytes; at one byte a wait
    // it stops after maxAnswerWaits waits.
    QVERIFY(serial.read(&answer, 0));
    QVERIFY(answer.size() <= TSerialPort::maxAnswerBytes);
    QVERIFY(waits <= TSerialPort::maxAnswerWaits);
    if (perWait == 1)
        QCOMPARE(waits, TSerialPort::maxAnswerWaits);
    else
        QCOMPARE(answer.size(), TSerialPort::maxAnswerBytes);
}

void TestSerialPort::staleInputIsDropped()
{
    // A late answer to an earlier request must not become part of the next.
    KBusSim sim;
    sim.addCarrier(9, 70);
    KPtyBus bus(sim);
    KSerial serial;
    QVERIFY(serial.selectPath(bus.slavePath()));
    serial.setSleep(bus.sleeper());
    // Four bytes sit in the input before the request, yet the id 70 still decodes, so they are
    // dropped rather than read as part of the answer.
    bus.sendRaw("late");

    KMultidev dev(9);
    dev.set_backend(&serial);
    EVRTDevId id {};
    QVERIFY(dev.read_dev_id(&id));
    QCOMPARE(int(id), 70);
}

void TestSerialPort::busOverPseudoTerminal()
{
    KBusSim sim;
    sim.addCarrier(9, 70);
    sim.addCarrier(14, 71);
    // The device string ends in a NUL, which read_dev_string leaves off the returned text.
    sim.edit(14, [](KSimCarrier& c) { c.devString = QByteArray("VRT-640-16\0", 11); });
    KPtyBus bus(sim);
    KSerial serial;
    QVERIFY(serial.selectPath(bus.slavePath()));
    serial.setSleep(bus.sleeper());

    KMultidev nine(9), fourteen(14), ten(10);
    for (KMultidev* d : { &nine, &fourteen, &ten })
        d->set_backend(&serial);

    EVRTDevId id {};
    QVERIFY(fourteen.read_dev_id(&id));
    QCOMPARE(int(id), 71);
    QString text;
    QVERIFY(fourteen.read_dev_string(text));
    QCOMPARE(text, QString("VRT-640-16"));
    version fw;
    QVERIFY(nine.read_fw_version(&fw));
    QCOMPARE(fw.toQString(), QString("1.2.3"));
    unsigned number = 0;
    QVERIFY(nine.read_mfg_number(&number));
    QCOMPARE(number, 100000u);

    // A full-size block there and back, byte for byte over the line.
    QByteArray block(KMultidev::maxData, '\0');
    // Each byte holds 255 minus its index, so a shifted or lost byte shows in the comparison.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(255 - i);
    QVERIFY(nine.write_cfg_data(0x0100, block));
    QCOMPARE(sim.carrier(9).memory.mid(0x0100, block.size()), block);
    QByteArray back(block.size(), '\0');
    QVERIFY(nine.read_cfg_data(0x0100, &back));
    QCOMPARE(back, block);
    // The last request on the bus is the block read, compared byte for byte with the expected
    // frame.
    QCOMPARE(sim.requests().last(), QByteArray::fromHex("09c8010000c8c8f9de"));

    // Nobody at 10; a corrupt answer from 9.
    QVERIFY(!ten.read_dev_id(&id));
    // The fault spoils one answer only: the first read fails and the second succeeds.
    sim.setFault(9, KSimFault::BadCrc, 1);
    QVERIFY(!nine.read_cfg_data(0x0100, &back));
    QVERIFY(nine.read_cfg_data(0x0100, &back));
}

void TestSerialPort::busOverPseudoTerminalThread()
{
    // The simulator on its own thread, the transport waiting for real: the
    // line's own quiet time, a third of a second at 9600 baud, is what the
    // thread has to answer in.
    KBusSim sim;
    sim.addCarrier(12, 70);
    KPtyBus bus(sim);
    // The simulator answers from its own thread and no sleeper is set, so the transport's real
    // waits decide the exchange.
    bus.start();
    KSerial serial;
    QVERIFY(serial.selectPath(bus.slavePath()));
    KMultidev dev(12);
    dev.set_backend(&serial);
    version bl;
    QVERIFY(dev.read_bl_version(&bl));
    QCOMPARE(bl.toQString(), QString("1.0.5"));
    bus.stop();
}

void TestSerialPort::managerOverPseudoTerminal()
{
    // The manager's polls and an operation on the active carrier share the
    // one line.
    KBusSim sim;
    sim.addCarrier(9, 70);
    sim.addCarrier(15, 71);
    KPtyBus bus(sim);
    KSerial serial;
    serial.setSleep(bus.sleeper());
    QVERIFY(serial.selectPath(bus.slavePath()));
    KMultidevManager mgr;
    mgr.set_backend(&serial);
    QList<int> seen;
    connect(&mgr, &KProto::attached, this, [&](KProto* p) { seen << qobject_cast<KMultidev*>(p)->address; });

    // Eight ticks poll each address from 8 to 15 once, attaching 9 and 15 in address order.
    for (int i = 0; i < 8; ++i) {
        mgr.tick();
        QCoreApplication::processEvents();
    }
    QCOMPARE(seen, QList<int>({ 9, 15 }));

    mgr.set_active(15);
    QByteArray block(KMultidev::maxData, '\x3c');
    QVERIFY(mgr.write_cfg_data(0x0400, block));
    QByteArray back(block.size(), '\0');
    QVERIFY(mgr.read_cfg_data(0x0400, &back));
    QCOMPARE(back, block);
    // The memory at 9 is untouched, so the operation reached only the active carrier.
    QCOMPARE(sim.carrier(9).memory.mid(0x0400, 4), QByteArray(4, '\0'));
}

void TestSerialPort::echoingAdapterOverPseudoTerminal()
{
    // The line hands every byte sent back at once; the carrier's answer
    // follows it within the same read.
    KBusSim sim;
    sim.setEcho(true);
    sim.addCarrier(9, 70);
    KPtyBus bus(sim);
    KSerial serial;
    QVERIFY(serial.selectPath(bus.slavePath()));
    serial.setSleep(bus.sleeper());
    KMultidev nine(9), ten(10);
    nine.set_backend(&serial);
    ten.set_backend(&serial);

    EVRTDevId id {};
    // The echoed request comes back ahead of the answer in the same read and does not hide it.
    QVERIFY(nine.read_dev_id(&id));
    QCOMPARE(int(id), 70);
    QByteArray block(KMultidev::maxData, '\x5b');
    QVERIFY(nine.write_cfg_data(0x0100, block));
    QCOMPARE(sim.carrier(9).memory.mid(0x0100, block.size()), block);
    QByteArray back(block.size(), '\0');
    QVERIFY(nine.read_cfg_data(0x0100, &back));
    QCOMPARE(back, block);

    // Nobody at 10: the echo alone is no answer.
    QVERIFY(!ten.read_dev_id(&id));
    QVERIFY(!ten.write_cfg_data(0x0100, block));
    QByteArray four(4, 'k');
    QVERIFY(!ten.read_cfg_data(0x0410, &four));
    // A failed read leaves the caller's buffer as it was.
    QCOMPARE(four, QByteArray(4, 'k'));
    // Six requests reached the bus, three for 9 and three for 10, one for each operation.
    QCOMPARE(sim.requests().size(), 6);
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "test_serialport.moc"
