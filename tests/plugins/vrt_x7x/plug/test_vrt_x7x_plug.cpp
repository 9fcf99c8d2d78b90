// The analog series plug-in base: model list, series name and the device
// factory by model name.
#include "kparamdescr.h"
#include "kvrtx7xplug.h"
#include "kx7xtables.h"

#include <QtTest>

// The plug-in base asks for a parameter table to check; an empty one is fine.
const KParamDescr params[] = {KParamDescr(ptUByte, 0, 0, QString("S"), QString("k"), 0, 0, 1)};
// Set by hand to match the single row above.
const int paramsQnty = 1;

namespace {

// Ten models in pairs that differ in the last digit, the fifth field (0 then 1) and the id. Their
// order fixes the row numbers that the name tests expect.
const devattr_t models[] = {
    {"ВРТ-670-220", "-670-220", 2, 2, 0, EVRTDevId(80)}, {"ВРТ-670-221", "-670-221", 2, 2, 1, EVRTDevId(81)},
    {"ВРТ-670-110", "-670-110", 1, 1, 0, EVRTDevId(86)}, {"ВРТ-670-111", "-670-111", 1, 1, 1, EVRTDevId(87)},
    {"ВРТ-670-200", "-670-200", 2, 0, 0, EVRTDevId(82)}, {"ВРТ-670-201", "-670-201", 2, 0, 1, EVRTDevId(83)},
    {"ВРТ-670-100", "-670-100", 1, 0, 0, EVRTDevId(88)}, {"ВРТ-670-101", "-670-101", 1, 0, 1, EVRTDevId(89)},
    {"ВРТ-670-120", "-670-120", 1, 2, 0, EVRTDevId(84)}, {"ВРТ-670-121", "-670-121", 1, 2, 1, EVRTDevId(85)},
};

class TestPlug : public KVRTx7xPlug
{
public:
    // The base receives count along with the model array; a count of 4 gives a devices() list of
    // only the first four names.
    TestPlug(int count, const char* name) : KVRTx7xPlug(count, models, name) {}
    QString common_description() const override { return QString(); }
    QString common_picture() const override { return QString(); }
    // Records every row the base asks for and returns nullptr, so get_device yields null and the
    // test reads the looked-up row from rows.
    KDevice* createDevice(int row) override
    {
        rows << row;
        return nullptr;
    }
    // Writes the base's commonName, which common_name() then returns.
    void setName(const QString& name) { commonName = name; }
    QList<int> rows;
};

} // namespace

class TestX7xPlug : public QObject
{
    Q_OBJECT
private slots:
    void modelList();
    void factoryByName_data();
    void factoryByName();
};

void TestX7xPlug::modelList()
{
    TestPlug plug(10, "VRT-670");
    QCOMPARE(plug.objectName(), QString("VRT-670"));
    const QStringList expected = QString::fromUtf8("ВРТ-670-220 ВРТ-670-221 ВРТ-670-110 ВРТ-670-111 ВРТ-670-200 "
                                                   "ВРТ-670-201 ВРТ-670-100 ВРТ-670-101 ВРТ-670-120 ВРТ-670-121")
                                     .split(' ');
    QCOMPARE(plug.devices(), expected);
    // A series name the derived class never set is empty.
    QCOMPARE(plug.common_name(), QString());
    plug.setName("VRT-670");
    QCOMPARE(plug.common_name(), QString("VRT-670"));
    // The interface is reached by its id, as the program does.
    QObject* root = &plug;
    // qobject_cast to an interface goes through the meta-object system, so this passes only when
    // the base declares KDeviceInterface to it, not by inheritance alone.
    QVERIFY(qobject_cast<KDeviceInterface*>(root) == static_cast<KDeviceInterface*>(&plug));

    // A null name leaves objectName empty.
    TestPlug shorter(4, nullptr);
    QCOMPARE(shorter.objectName(), QString());
    QCOMPARE(shorter.devices(), expected.mid(0, 4));
}

void TestX7xPlug::factoryByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");

    // Exact names map to their model index. Lower-case Cyrillic, the Latin spelling, the bare
    // suffix and an empty name all expect -1, meaning createDevice is never called.
    QTest::newRow("first") << QString::fromUtf8("ВРТ-670-220") << 0;
    QTest::newRow("fifth") << QString::fromUtf8("ВРТ-670-200") << 4;
    QTest::newRow("last") << QString::fromUtf8("ВРТ-670-121") << 9;
    QTest::newRow("other case") << QString::fromUtf8("врт-670-220") << -1;
    QTest::newRow("Latin family word") << QString("VRT-670-220") << -1;
    QTest::newRow("suffix only") << QString("-670-220") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestX7xPlug::factoryByName()
{
    QFETCH(QString, name);
    QFETCH(int, row);

    TestPlug plug(10, "VRT-670");
    QVERIFY(!plug.get_device(name));
    // At most one createDevice call, with the matched index, and none when nothing matches.
    QCOMPARE(plug.rows, row < 0 ? QList<int>() : QList<int>{row});
}

QTEST_MAIN(TestX7xPlug)
#include "test_vrt_x7x_plug.moc"
