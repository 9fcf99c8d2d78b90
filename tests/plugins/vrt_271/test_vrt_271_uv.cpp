// The "-uV" switch: only as the first argument after the program path (Qt's
// own options taken out first) it gives the voltage limits three decimals
// and lets "U lin" take a span of 1 mV. One run per command line; ctest
// passes the expected answer in TESS_EXPECT_UV.
#include "kdevdescr.h"
#include "keditortext.h"
#include "kunheld.h"
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271tables.h"
#include "scripteddialogs.h"
#include "vrt_271_models.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

constexpr int memorySize = vrt271test::Models::memorySize;

bool switchOn()
{
    return qgetenv("TESS_EXPECT_UV") == "1";
}

} // namespace

class TestVrt271Microvolts : public QObject
{
    Q_OBJECT
private slots:
    void switchRule_data();
    void switchRule();
    void devices();
    void finerLimitsComeBack_data();
    void finerLimitsComeBack();
};

void TestVrt271Microvolts::switchRule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("on");
    QTest::newRow("only") << QStringList{"prog", "-uV"} << true;
    QTest::newRow("first of two") << QStringList{"prog", "-uV", "-l"} << true;
    QTest::newRow("second") << QStringList{"prog", "-s", "-uV"} << false;
    QTest::newRow("lower case") << QStringList{"prog", "-uv"} << false;
    QTest::newRow("no arguments") << QStringList{"prog"} << false;
    QTest::newRow("empty") << QStringList{} << false;
    QTest::newRow("as the program") << QStringList{"-uV"} << false;
}

void TestVrt271Microvolts::switchRule()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, on);
    QCOMPARE(KVRT271Device::microvoltSwitch(arguments), on);
}

void TestVrt271Microvolts::devices()
{
    const bool expect = qgetenv("TESS_EXPECT_UV") == "1";
    QCOMPARE(KVRT271Device::microvoltSwitch(QCoreApplication::arguments()), expect);
    QCOMPARE(devDescrData.getMinSpan(sidULin), 15.0f);
    const QString names[] = {QString::fromUtf8(attr271[0].name), QString::fromUtf8(attr271[2].name)};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<KVRT271Device> dev(createVrt271Device(i * 2, &names[i]));
        QVERIFY(dev);
        QCOMPARE(devDescrData.getMinSpan(sidULin), expect ? 1.0f : 15.0f);
        for (const Ui::KVRTx7x* f : dev->getFaces()) {
            QCOMPARE(f->v_max_spin->decimals(), expect ? 3 : 0);
            QCOMPARE(f->v_min_spin->decimals(), expect ? 3 : 0);
        }
    }
    // Other characteristics keep their spans.
    QCOMPARE(devDescrData.getMinSpan(sidRLin), 15.0f);
}

// Voltage limits finer than the whole millivolts their rows keep: the
// linearization is made for them, and a read takes them back from it, so a
// read-then-write gives the device every byte back. A page without the
// switch cannot show them: its boxes are marked and a write refuses,
// sending nothing.
void TestVrt271Microvolts::finerLimitsComeBack_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("storedLow");
    QTest::addColumn<int>("storedHigh");
    QTest::addColumn<bool>("narrow");   // a span only the switch allows
    QTest::addColumn<bool>("reversed"); // the output 20..4 mA
    QTest::newRow("a narrow range") << "0.5" << "2.25" << 0 << 2 << true << false;
    QTest::newRow("across zero, 20..4 mA") << "-0.75" << "17.125" << 0 << 17 << false << true;
    QTest::newRow("negative") << "-40.004" << "-20.5" << -40 << -20 << false << false;
    QTest::newRow("whole millivolts") << "-30" << "45" << -30 << 45 << false << true;
}

void TestVrt271Microvolts::finerLimitsComeBack()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, storedLow);
    QFETCH(int, storedHigh);
    QFETCH(bool, narrow);
    QFETCH(bool, reversed);
    if (narrow && !switchOn())
        QSKIP("only the switch allows a span of less than 15 mV");
    ScriptedDialogs dialogs;
    // The writer: a page with the switch (emulated without it).
    auto src = vrt271test::make("-271-201");
    Ui::KVRTx7x* f = vrt271test::form(*src, 1);
    f->sensorTypeCombo->setCurrentIndex(2);
    QCOMPARE(f->sensorCharCombo->currentText(), QString("U lin"));
    f->v_min_spin->setDecimals(3);
    f->v_max_spin->setDecimals(3);
    f->out_combo->setCurrentIndex(reversed ? 1 : 0);
    x7xtest::typeInto(f->v_max_spin, high.toLatin1().constData());
    x7xtest::typeInto(f->v_min_spin, low.toLatin1().constData());
    QCOMPARE(f->v_min_spin->value(), low.toDouble());
    QCOMPARE(f->v_max_spin->value(), high.toDouble());
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    const QByteArray image = mem.memory;
    // Channel 2's rows: "Voltage min" at 1020, "Voltage max" at 320.
    QCOMPARE(int(int16_t(uchar(image.at(1020)) | uchar(image.at(1021)) << 8)), storedLow);
    QCOMPARE(int(int16_t(uchar(image.at(320)) | uchar(image.at(321)) << 8)), storedHigh);

    auto dev = vrt271test::make("-271-201");
    Ui::KVRTx7x* g = vrt271test::form(*dev, 1);
    const bool whole = low.toDouble() == storedLow && high.toDouble() == storedHigh;
    const bool held = switchOn() || whole;

    // A comparison with the device shows the range it works with.
    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    QCOMPARE(g->v_min_cmp->text(), keditortext::forValue(g->v_min_spin, low.toDouble()));
    QCOMPARE(g->v_max_cmp->text(), keditortext::forValue(g->v_max_spin, high.toDouble()));
    dev->leave(true);

    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(kunheld::isMarked(g->v_min_spin), !held);
    QCOMPARE(kunheld::isMarked(g->v_max_spin), !held);
    MemProto again(memorySize);
    if (held) {
        QCOMPARE(g->v_min_spin->value(), low.toDouble());
        QCOMPARE(g->v_max_spin->value(), high.toDouble());
        QCOMPARE(dev->write_cfg_to_device(&again), DevOperOk);
        QCOMPARE(again.memory, image);
        QCOMPARE(dialogs.messages.size(), 0);
    } else {
        QCOMPARE(dev->write_cfg_to_device(&again), DevOperCancelled);
        QCOMPARE(again.count(MemProto::WriteCfg), 0);
        QCOMPARE(dialogs.messages.size(), 1);
    }
}

// QtTest would take the program's own arguments for its options: it gets
// only the program path.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestVrt271Microvolts test;
    return QTest::qExec(&test, QStringList{QCoreApplication::arguments().value(0)});
}

#include "test_vrt_271_uv.moc"
