/*
 * Tests the KDevice base behaviour through a stub device: default flags, filters and tab bar,
 * version and serial-number hooks, the serial-number write over MemProto, firmware id checks, and
 * progress handling. The progress tests use a real QProgressBar and QPropertyAnimation, so they
 * need the Qt event loop that QTEST_MAIN sets up.
 */
#include "kproto.h"
#include "memproto.h"
#include "stubdevice.h"

#include <QProgressBar>
#include <QPropertyAnimation>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

class TestDeviceBase : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void versionsAndNumber();
    void writeMfgNumber_data();
    void writeMfgNumber();
    void writeMfgNumberFailure();
    void firmwareId_data();
    void firmwareId();
    void progress();
    void incPbarProcessesEventsWithoutBar();
    void pretendWork();
};

void TestDeviceBase::defaults()
{
    StubDevice dev;
    QCOMPARE(int(dev.id), 80);
    QCOMPARE(dev.title, QString("Device settings"));
    QVERIFY(dev.can_defaults());
    QVERIFY(!dev.can_save_config() && !dev.can_load_config() && !dev.can_upgrade() && !dev.can_write_mfg_number());
    QCOMPARE(dev.firmware_name_filters(), QStringList{"VRT firmware (*.fw)"});
    QCOMPARE(dev.config_name_filters(), QStringList({"Configuration (*.cfg)", "All files (*.*)"}));
    QVERIFY(dev.tabs);
    QVERIFY(!dev.tabs->drawBase());
    QVERIFY(!dev.tabs->usesScrollButtons());
    QCOMPARE(dev.addTab("One"), 0);
    QCOMPARE(dev.addTab("Two"), 1);
    float v = 3;
    // The base correction hooks accept a value and leave it unchanged.
    QVERIFY(dev.correctExtractingValue(nullptr, 0, v) && v == 3);
    QVERIFY(dev.correctImplantingValue(nullptr, 0, v, true) && v == 3);
}

void TestDeviceBase::versionsAndNumber()
{
    StubDevice dev;
    QCOMPARE(dev.version(DevSoftBootLoader).toQString(), QString("NA"));
    dev.assign_version(version(1, 2, 3), DevSoftFirmware);
    // Only DevSoftFirmware selects the firmware slot; every other id, such as 7, stores the boot
    // loader version.
    dev.assign_version(version(4, 5, 6), EDevSoftId(7)); // any non-zero is the boot loader
    QCOMPARE(dev.version(DevSoftFirmware).toQString(), QString("1.2.3"));
    QCOMPARE(dev.version(DevSoftBootLoader).toQString(), QString("4.5.6"));
    // Each assign call reaches the device's hook once, so two assignments give two hook calls.
    QCOMPARE(dev.versionHooks, 2);
    dev.assign_mfg_number(1234);
    QCOMPARE(dev.mfg(), 1234u);
    QCOMPARE(dev.mfgHooks, 1);
}

void TestDeviceBase::writeMfgNumber_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<unsigned>("number");
    // The digits are read like a C string-to-number conversion: leading blanks and zeros are
    // skipped, reading stops at the first non-digit, and an empty string gives 0.
    QTest::newRow("leading zeros") << QByteArray("00000042") << 42u;
    QTest::newRow("stops at letter") << QByteArray("12a") << 12u;
    QTest::newRow("empty") << QByteArray("") << 0u;
    QTest::newRow("leading blanks") << QByteArray("  77") << 77u;
}

void TestDeviceBase::writeMfgNumber()
{
    QFETCH(QByteArray, digits);
    QFETCH(unsigned, number);
    StubDevice dev;
    MemProto link;
    // Preset to 999 so that an expected result of 0 proves a write really happened.
    link.mfgNumber = 999;
    QCOMPARE(dev.write_mfg_number(&link, digits.constData()), DevOperOk);
    QCOMPARE(link.mfgNumber, number);
}

void TestDeviceBase::writeMfgNumberFailure()
{
    StubDevice dev;
    MemProto link;
    link.failFrom(MemProto::MfgWrite);
    // A refused write and a missing link both report DevOperWriteFailed.
    QCOMPARE(dev.write_mfg_number(&link, "5"), DevOperWriteFailed);
    QCOMPARE(dev.write_mfg_number(nullptr, "5"), DevOperWriteFailed);
}

void TestDeviceBase::firmwareId_data()
{
    QTest::addColumn<int>("devId");
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("valid");
    QTest::newRow("own id") << 80 << 0x50 << true;
    // The byte is taken as a signed char, so 0xD0 becomes -48 and cannot match id 80.
    QTest::newRow("0xD0 is -48") << 80 << 0xD0 << false;
    QTest::newRow("other model") << 80 << 0x51 << false;
    QTest::newRow("VRT-820") << 60 << 60 << true;
}

void TestDeviceBase::firmwareId()
{
    QFETCH(int, devId);
    QFETCH(int, byte);
    QFETCH(bool, valid);
    StubDevice dev(devId);
    QCOMPARE(dev.isFirmwareIdValid(char(byte)), valid);
}

void TestDeviceBase::progress()
{
    StubDevice dev;
    // Before a bar is assigned these calls change nothing and must not crash.
    dev.set_pbar_max(10); // no bar: nothing happens
    dev.set_pbar_value(3);
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(0);
    bar.hide();
    dev.assign_pbar(&bar);
    dev.set_pbar_max(40);
    QCOMPARE(bar.maximum(), 40);
    // Setting the maximum also shows a bar that was hidden.
    QVERIFY(bar.isVisible());
    dev.set_pbar_value(5);
    dev.inc_pbar(7);
    // inc_pbar adds to the current value: 5 + 7 = 12.
    QCOMPARE(bar.value(), 12);
}

void TestDeviceBase::incPbarProcessesEventsWithoutBar()
{
    StubDevice dev;
    bool fired = false;
    // A zero-delay timer fires only when events are processed, so this proves inc_pbar runs the
    // event loop even with no bar.
    QTimer::singleShot(0, [&] { fired = true; });
    dev.inc_pbar(1);
    QVERIFY(fired);
}

void TestDeviceBase::pretendWork()
{
    StubDevice dev;
    dev.pretend_work(); // neither bar nor animation: returns at once

    QProgressBar bar;
    bar.setRange(0, 100);
    QPropertyAnimation anim;
    dev.assign_pbar(&bar);
    dev.pretend_work(); // bar without animation
    // With a bar but no animation, the bar is left at -1, the value QProgressBar uses for no
    // progress.
    QCOMPARE(bar.value(), -1);

    dev.assign_animation(&anim);
    dev.set_pretend_duration(150);
    // Runs for the 150 ms set above and returns only after the animation stops, leaving the bar
    // full at 100.
    dev.pretend_work();
    // Returned only once the animation had run to its end.
    QCOMPARE(anim.state(), QAbstractAnimation::Stopped);
    QCOMPARE(bar.value(), 100);
}

QTEST_MAIN(TestDeviceBase)
#include "test_device.moc"
