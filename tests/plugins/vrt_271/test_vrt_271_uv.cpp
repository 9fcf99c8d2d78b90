// The "-uV" switch: only as the first argument after the program path (Qt's
// own options taken out first) it gives the voltage limits three decimals
// and lets "U lin" take a span of 1 mV. One run per command line; ctest
// passes the expected answer in TESS_EXPECT_UV.
#include "kdevdescr.h"
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271tables.h"

#include <QApplication>
#include <QtTest>
#include <memory>

class TestVrt271Microvolts : public QObject
{
    Q_OBJECT
private slots:
    void switchRule_data();
    void switchRule();
    void devices();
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

// QtTest would take the program's own arguments for its options: it gets
// only the program path.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestVrt271Microvolts test;
    return QTest::qExec(&test, QStringList{QCoreApplication::arguments().value(0)});
}

#include "test_vrt_271_uv.moc"
