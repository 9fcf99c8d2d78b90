/*
 * Tests the shell's startup helpers, each in isolation, all in one QApplication: command-line
 * scanning, the start and loading window sizes, the message handler's output, the common texts,
 * the resource pictures, loading a translation, the event-processing delay and the initial
 * globals. Data-driven slots take their cases from the matching _data slot. initTestCase registers
 * the shell's resources once, before any slot runs. Later slots such as pictures depend on that.
 */
#include "kshell.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTranslator>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Registers the shell's resources, so that the ":/..." picture paths used below can load.
    void initTestCase() { initShellResources(); }

    void options_data()
    {
        // A row lists the words after the program name and whether scanOptions should set service
        // (-s) and log (-l).
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("log");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("both") << QStringList{"-s", "-l"} << true << true;
        QTest::newRow("reversed") << QStringList{"-l", "-s"} << true << true;
        // A repeated option counts once, and the absent one stays false.
        QTest::newRow("twice") << QStringList{"-s", "-s"} << true << false;
        QTest::newRow("behind others") << QStringList{"x", "--foo", "-l"} << false << true;
        // Per these rows, only whole lower-case words count: "-sl" sets neither flag, and neither
        // do "-S" and "-L".
        QTest::newRow("joined") << QStringList{"-sl"} << false << false;
        QTest::newRow("upper case") << QStringList{"-S", "-L"} << false << false;
    }

    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, service);
        QFETCH(bool, log);
        // The first element stands in argv[0], so scanOptions sees the table's words from argv[1]
        // on, as a real command line would give them.
        QList<QByteArray> bytes{"tessaline"};
        for (const QString& a : args)
            bytes.append(a.toLocal8Bit());
        // argv is built only once bytes has stopped growing, and it points into those arrays,
        // which stay alive until scanOptions returns.
        QVector<char*> argv;
        for (QByteArray& b : bytes)
            argv.append(b.data());
        const KOptions o = scanOptions(argv.size(), argv.data());
        QCOMPARE(o.service, service);
        QCOMPARE(o.log, log);
    }

    void geometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("window");
        // 1366 x 768: 56 px each side, no vertical margin (768 - 128 < 701).
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QRect(56, 0, 1366 - 112, 768);
        // 1280 x 1040: no horizontal margin (1280 - 106 < 1201), 86 px top and bottom.
        QTest::newRow("1280x1040") << QRect(0, 0, 1280, 1040) << QRect(0, 86, 1280, 1040 - 172);
        // The window keeps the available area's offset and adds its own margins. With 1920 x 1050
        // at y 30 that is 80 px on each side and 87 px at top and bottom, giving a top of 117, a
        // width of 1760 and a height of 876.
        QTest::newRow("offset 1920x1050") << QRect(0, 30, 1920, 1050) << QRect(80, 30 + 87, 1920 - 160, 1050 - 174);
    }

    void geometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, window);
        QCOMPARE(startGeometry(available), window);
    }

    void loadingWindow()
    {
        // The loading window is centred across the screen: (1920 - 498) / 2 = 711. It is placed at
        // the vertical middle (1080 / 2 = 540) with zero height.
        const QRect r = loadingGeometry(QRect(0, 0, 1920, 1080));
        QCOMPARE(r.width(), 498);
        QCOMPARE(r.left(), 711);
        QCOMPARE(r.top(), 540);
        QCOMPARE(r.height(), 0);
    }

    void messageHandler_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        // The handler prints the type's name and the message and drops the context, so file, line,
        // function and category never appear.
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug: hello\n";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning: hello\n";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: hello\n";
        QTest::newRow("info") << int(QtInfoMsg) << "Info: hello\n";
        // A type value outside Qt's four message types prints nothing at all.
        QTest::newRow("unknown") << 17 << "";
    }

    void messageHandler()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QTemporaryFile out;
        QVERIFY(out.open());
        // Flushing first keeps output buffered earlier from landing in the temporary file.
        std::fflush(stdout);
        // Keeps a copy of the real stdout descriptor, so that it can be put back after the handler
        // has written to the file.
        const int saved = dup(STDOUT_FILENO);
        dup2(out.handle(), STDOUT_FILENO);
        msgHandler(QtMsgType(type), QMessageLogContext("file.cpp", 3, "f()", "cat"), "hello");
        // Flushes the handler's buffered output into the file while descriptor 1 still points at
        // it.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        ::close(saved);
        // The redirected writes moved the shared file offset to the end, so reading starts again
        // from the beginning.
        out.seek(0);
        QCOMPARE(QString::fromLocal8Bit(out.readAll()), line);
    }

    void commonTexts()
    {
        QCOMPARE(getCT(ctConfigureDevice), QString("configure this device"));
        QCOMPARE(getCT(ctConnectedSerial), QString("Connected to Serial"));
        QCOMPARE(getCT(ctConnectedUsb), QString("Connected to USB"));
        // Per this check, ECommonText(9) maps to an empty string rather than to a text.
        QCOMPARE(getCT(ECommonText(9)), QString());
    }

    void pictures()
    {
        QStringList names{":/icon", ":/exit", ":/back", ":/read_file", ":/save_to_file", ":/defaults",
                          ":/advanced", ":/compare", ":/read_device", ":/save_to_device", ":/fw_upgrade",
                          ":/usb", ":/modbus", ":/shared/exclam"};
        // Adds every switch picture in modbus_addr to the load check. Index 0 holds address 8 and
        // index 7 holds address 15.
        for (const char* a : modbus_addr)
            names.append(a);
        QCOMPARE(QString(modbus_addr[0]), QString(":/switches/addr8"));
        QCOMPARE(QString(modbus_addr[7]), QString(":/switches/addr15"));
        // The header and the tiles show a switch picture for bus addresses only.
        QCOMPARE(QString(busAddressPicture(8)), QString(":/switches/addr8"));
        QCOMPARE(QString(busAddressPicture(15)), QString(":/switches/addr15"));
        // Zero, addresses just outside 8 to 15, and the two special addresses all give a null
        // pointer instead of a path.
        for (unsigned other : {0u, 7u, 16u, unsigned(CfgAddrNone), unsigned(CfgAddrUsb)})
            QVERIFY(!busAddressPicture(other));
        for (const QString& n : names)
            QVERIFY2(!QPixmap(n).isNull(), qPrintable(n));
        // The main icon is read from beside the executable, not from the resources.
        QVERIFY(!QPixmap(QCoreApplication::applicationDirPath() + "/iconengines/main_icon.bmp").isNull());
    }

    // With the Russian catalogue in force the boxes made afterwards show
    // their numbers with the decimal comma; without it nothing changes.
    void numbersInTheLanguage()
    {
        const QLocale before;
        QTemporaryDir empty;
        {
            QTranslator core, qt;
            // A directory without catalogues fails to install and leaves the default locale as it
            // was.
            QVERIFY(!installProgramTranslations(empty.path() + "/", &core, &qt));
            QCOMPARE(QLocale(), before);
        }
        QTranslator core, qt;
        // The box is created after the Russian catalogue is installed, so it takes up the locale
        // then in force.
        QVERIFY(installProgramTranslations(QCoreApplication::applicationDirPath() + "/translations/ru/", &core, &qt));
        QDoubleSpinBox box;
        box.setDecimals(1);
        box.setSuffix(" s");
        box.setValue(0.5);
        // The default is restored before the check. The box still shows "0,5 s", so it keeps the
        // locale it was made with, and later tests see the original default.
        QLocale::setDefault(before);
        QCOMPARE(box.text(), QString("0,5 s"));
    }

    void delayProcessesEvents()
    {
        // A delay long past the timer's, so that a busy machine still lets the
        // loop run after the timer is due.
        bool fired = false;
        QTimer::singleShot(10, this, [&] { fired = true; });
        QElapsedTimer clock;
        clock.start();
        delayQt(1000);
        QVERIFY(clock.elapsed() >= 1000);
        QVERIFY(fired);
        // A zero delay must return without waiting.
        delayQt(0);
    }

    void globals()
    {
        // These values are checked before any other code in the test binary sets them: no service
        // mode and no start window.
        QCOMPARE(product_version, QString("4.0.2"));
        QCOMPARE(QString::fromStdWString(applicationName), QString("VRT_Config"));
        QVERIFY(!serviceMode);
        QVERIFY(startWin == nullptr);
    }
};

// A full QApplication is needed because the slots create widgets and pixmaps.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
