/*
 * Checks the two sensor plugin libraries end to end. initTestCase loads them through the program's
 * own loader and keeps each root object and each file's JSON metadata, and every later test reads
 * those maps. libraryRoots checks each root's metadata, casts and sensor list. The other tests
 * fetch sensors by id through the sensor helper, which asks the libraries in libraryKeys order.
 * tables checks each sensor's header and all its points through checksums, referenceValues
 * compares single grid points with published and formula values, and the rest check that tables
 * rise, that sensors are independent copies and that the linear tables map values onto themselves.
 */
#include "kpluginloader.h"
#include "rootrecorder.h"
#include "ksensor.h"
#include "ksensorinterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

// Lets a QList<ESensorId> travel as a data column, which libraryRoots_data adds and libraryRoots
// fetches.
Q_DECLARE_METATYPE(QList<ESensorId>)

namespace {

// One expected table entry: the sensor id, a temperature that must fall exactly on the table's
// grid, and the float that must be stored at that grid point; referenceValues turns t into an
// index with x0 and step.
struct Point
{
    int id;
    int t;        // degC (mV, Ohm for the linear tables)
    float value;  // the printed decimal, as the nearest float
};

// Published reference values: the standards' printed tables and the sample
// values the libraries are defined with.
const Point publishedPoints[] = {
    {1, -200, 18.52f},
    {1, -100, 60.26f},
    {1, -1, 99.61f},
    {1, 0, 100.00f},
    {1, 1, 100.39f},
    {1, 100, 138.51f},
    {1, 200, 175.86f},
    {1, 400, 247.09f},
    {1, 600, 313.71f},
    {1, 850, 390.48f},
    {2, -200, 17.24f},
    {2, -100, 59.64f},
    {2, -1, 99.60f},
    {2, 1, 100.40f},
    {2, 100, 139.11f},
    {2, 200, 177.04f},
    {2, 400, 249.41f},
    {2, 600, 317.11f},
    {2, 850, 395.16f},
    {3, -180, 20.53f},
    {3, -50, 78.46f},
    {3, -1, 99.57f},
    {3, 1, 100.43f},
    {3, 50, 121.40f},
    {3, 100, 142.80f},
    {3, 150, 164.20f},
    {3, 200, 185.60f},
    {4, -50, 78.70f},
    {4, -1, 99.57f},
    {4, 1, 100.43f},
    {4, 200, 185.20f},
    {5, -60, 69.45f},
    {5, 60, 135.41f},
    {5, 99, 161.03f},
    {5, 100, 161.72f},
    {5, 101, 162.41f},
    {5, 120, 175.95f},
    {5, 180, 223.21f},
    {11, -210, -8.095f},
    {11, -60, -2.893f},
    {11, -50, -2.431f},
    {11, 100, 5.269f},
    {11, 200, 10.779f},
    {11, 240, 13.000f},
    {11, 400, 21.848f},
    {11, 540, 29.647f},
    {11, 760, 42.919f},
    {11, 840, 48.074f},
    {11, 1000, 57.953f},
    {11, 1140, 66.102f},
    {11, 1200, 69.553f},
    {12, -270, -6.458f},
    {12, -200, -5.891f},
    {12, -170, -5.354f},
    {12, -110, -3.852f},
    {12, 30, 1.203f},
    {12, 100, 4.096f},
    {12, 130, 5.328f},
    {12, 250, 10.153f},
    {12, 500, 20.644f},
    {12, 730, 30.382f},
    {12, 1030, 42.440f},
    {12, 1200, 48.838f},
    {12, 1330, 53.451f},
    {12, 1372, 54.886f},
    {13, -200, -9.488f},
    {13, -190, -9.203f},
    {13, -100, -5.641f},
    {13, 0, 0.000f},
    {13, 100, 6.862f},
    {13, 200, 14.560f},
    {13, 300, 22.843f},
    {13, 400, 31.492f},
    {13, 500, 40.299f},
    {13, 600, 49.108f},
    {13, 700, 57.859f},
    {13, 800, 66.466f},
    {17, -50, -0.236f},
    {17, 100, 0.646f},
    {17, 250, 1.874f},
    {17, 550, 4.732f},
    {17, 1000, 9.587f},
    {17, 1064, 10.332f},
    {17, 1150, 11.351f},
    {17, 1300, 13.159f},
    {17, 1600, 16.777f},
    {17, 1750, 18.503f},
    {9, 0, 0.000f},
    {9, 50, 0.002f},
    {9, 100, 0.033f},
    {9, 250, 0.291f},
    {9, 300, 0.431f},
    {9, 700, 2.431f},
    {9, 1000, 4.834f},
    {9, 1450, 9.524f},
    {9, 1600, 11.263f},
    {9, 1750, 13.014f},
    {9, 1820, 13.820f},
    {10, -200, -8.825f},
    {10, -100, -5.237f},
    {10, 100, 6.319f},
    {10, 200, 13.421f},
    {10, 300, 21.036f},
    {10, 500, 37.005f},
    {10, 700, 53.112f},
    {10, 900, 68.787f},
    {10, 1000, 76.373f},
    {14, -200, -6.154f},
    {14, -170, -5.573f},
    {14, -150, -5.111f},
    {14, -110, -4.021f},
    {14, -100, -3.715f},
    {14, -50, -2.000f},
    {14, 1, 0.043f},
    {14, 10, 0.431f},
    {14, 50, 2.252f},
    {14, 70, 3.216f},
    {14, 100, 4.722f},
    {15, -200, -3.990f},
    {15, -120, -2.808f},
    {15, -100, -2.407f},
    {15, 100, 2.774f},
    {15, 500, 16.748f},
    {15, 600, 20.613f},
    {15, 630, 21.784f},
    {15, 1000, 36.256f},
    {15, 1230, 44.958f},
    {15, 1300, 47.513f},
    {16, -50, -0.226f},
    {16, 100, 0.647f},
    {16, 250, 1.923f},
    {16, 500, 4.471f},
    {16, 1000, 10.506f},
    {16, 1064, 11.361f},
    {16, 1200, 13.228f},
    {16, 1450, 16.746f},
    {16, 1600, 18.849f},
    {16, 1750, 20.877f},
    {18, -270, -6.258f},
    {18, -250, -6.180f},
    {18, -200, -5.603f},
    {18, -195, -5.523f},
    {18, -100, -3.379f},
    {18, 100, 4.279f},
    {18, 105, 4.513f},
    {18, 200, 9.288f},
    {18, 300, 14.862f},
    {18, 330, 16.624f},
    {18, 400, 20.872f},
    {6, 1, 0.013f},
    {6, 100, 1.337f},
    {6, 200, 2.872f},
    {6, 500, 7.908f},
    {6, 600, 9.606f},
    {6, 1000, 16.128f},
    {6, 1400, 21.976f},
    {6, 1500, 23.311f},
    {6, 2000, 29.186f},
    {6, 2400, 32.856f},
    {6, 2500, 33.640f},
    {7, 2, 0.023f},
    {7, 100, 1.338f},
    {7, 180, 2.578f},
    {7, 300, 4.571f},
    {7, 540, 8.683f},
    {7, 600, 9.707f},
    {7, 900, 14.696f},
    {7, 1200, 19.330f},
    {7, 1260, 20.203f},
    {7, 1500, 23.515f},
    {7, 1620, 25.067f},
    {7, 1800, 27.232f},
    {8, 2, 0.023f},
    {8, 100, 1.319f},
    {8, 200, 2.842f},
    {8, 300, 4.470f},
    {8, 400, 6.143f},
    {8, 600, 9.506f},
    {8, 800, 12.805f},
    {8, 900, 14.411f},
    {8, 1000, 15.980f},
    {8, 1200, 18.981f},
    {8, 1400, 21.781f},
    {8, 1500, 23.106f},
    {8, 1600, 24.382f},
    {8, 1800, 26.773f},
};

// Points of the reference functions themselves: values to check the
// formulas with, the points closest to a rounding boundary (a generator
// working in single precision gets them wrong), and the special points.
const Point formulaPoints[] = {
    {1, -150, 39.72f}, {1, 500, 280.98f}, {2, -150, 38.79f}, {3, -100, 56.54f},
    {5, 150, 198.68f}, {12, 127, 5.206f}, {12, -100, -3.554f}, {12, 1000, 41.276f},
    {11, -100, -4.633f}, {10, -250, -9.718f}, {15, -250, -4.313f}, {18, 350, 17.819f},
    {16, 1700, 20.222f}, {17, 1100, 10.757f}, {9, 1500, 10.099f}, {13, -150, -7.831f},
    {14, -150, -5.111f}, {6, 1800, 26.998f}, {7, 1000, 16.289f}, {8, 1000, 15.980f},
    {9, 1752, 13.037f}, {14, -117, -4.227f}, {7, 480, 7.654f}, {18, 109, 4.702f},
    {13, 490, 39.417f}, {11, 345, 18.814f},
    // Zero EMF at the reference temperature (A-1's polynomial alone gives 0.001).
    {6, 0, 0.0f}, {7, 0, 0.0f}, {8, 0, 0.0f}, {12, 0, 0.0f}, {13, 0, 0.0f},
    {14, 0, 0.0f}, {10, 0, 0.0f}, {15, 0, 0.0f}, {18, 0, 0.0f},
    // Type B dips below 0 mV over its first degrees.
    {9, 1, 0.0f}, {9, 2, 0.0f}, {9, 3, -0.001f}, {9, 8, -0.002f}, {9, 18, -0.003f},
    {9, 24, -0.003f}, {9, 25, -0.002f}, {9, 35, -0.001f}, {9, 40, 0.0f}, {9, 42, 0.0f},
    {9, 43, 0.0f},
    // The flat low end of type N.
    {15, -270, -4.345f}, {15, -269, -4.345f},
    // Nickel below the standard's -60 degC continues the lower-range formula.
    {5, -69, 65.29f}, {5, -68, 65.75f}, {5, -67, 66.21f}, {5, -66, 66.67f},
    {5, -65, 67.13f}, {5, -64, 67.59f}, {5, -63, 68.05f}, {5, -62, 68.52f},
    {5, -61, 68.99f},
    // The linear tables map a value onto itself.
    {19, -140, -140.0f}, {19, 0, 0.0f}, {19, 140, 140.0f},
    {20, 5, 5.0f}, {20, 135, 135.0f}, {20, 265, 265.0f},
};

// This is both the list handed to the loader and the order everything else relies on: initTestCase
// pairs the i-th loaded root with the i-th key, and sensor() asks the libraries in this order.
const QStringList libraryKeys = {"stock_probes_plug", "probe_set_1_plug"};

} // namespace

// QtTest runs initTestCase first, then each test slot in declaration order, and runs a slot once
// per row of its same-named _data slot.
class TestSensorLibs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void libraryRoots_data();
    void libraryRoots();
    void unknownIdsGiveNull_data();
    void unknownIdsGiveNull();
    void tables_data();
    void tables();
    void referenceValues_data();
    void referenceValues();
    void tablesRise();
    void sensorsAreIndependentCopies();
    void linearCharacteristics();

private:
    // Null when the key was never loaded, since QMap::value then yields a null pointer and
    // qobject_cast passes it on, or when the root does not implement the interface.
    KSensorInterface* library(const QString& key) const;
    // The sensor of id from whichever library has it.
    std::unique_ptr<KSensor> sensor(int id) const;

    // Filled by initTestCase and keyed by library key; the tests only read it.
    QMap<QString, QObject*> roots;
    // The plugin file's own JSON metadata per key, which libraryRoots compares with the expected
    // IID, class name and keys.
    QMap<QString, QJsonObject> metaData;
};

// For key probe_set_1_plug this yields <application dir>/plugins/libprobe_set_1_plug.so, the file
// the program's loader is expected to have opened.
static QString pluginFile(const QString& key)
{
    return QCoreApplication::applicationDirPath() + "/plugins/lib" + key + ".so";
}

void TestSensorLibs::initTestCase()
{
    // Through the program's own loader, by key from plugins/ beside us.
    RootRecorder loader;
    loader.loadPlugins(QCoreApplication::instance(), &libraryKeys);
    // This must hold before the loop, which indexes loader.roots by key position.
    QCOMPARE(loader.roots.size(), libraryKeys.size());
    for (int i = 0; i < libraryKeys.size(); ++i) {
        const QString& key = libraryKeys[i];
        roots[key] = loader.roots[i];
        QPluginLoader file(pluginFile(key));
        // QPluginLoader gives back the same root object for a library already loaded in the
        // process, so equality shows the program's loader opened this very file.
        QCOMPARE(file.instance(), loader.roots[i]);
        metaData[key] = file.metaData();
    }
}

KSensorInterface* TestSensorLibs::library(const QString& key) const
{
    return qobject_cast<KSensorInterface*>(roots.value(key));
}

// The caller takes ownership of the sensor get_sensor returns. The result is null when no library
// knows the id, as for 0 or 21.
std::unique_ptr<KSensor> TestSensorLibs::sensor(int id) const
{
    for (const QString& key : libraryKeys) {
        if (KSensorInterface* lib = library(key)) {
            if (KSensor* s = lib->get_sensor(ESensorId(id)))
                return std::unique_ptr<KSensor>(s);
        }
    }
    return nullptr;
}

// One row per library: its expected IID (the key itself), class name, root object name, and the
// ids sensors() must list, in that order. The second library's root has an empty object name.
void TestSensorLibs::libraryRoots_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QList<ESensorId>>("ids");
    QTest::newRow("stock_probes") << "stock_probes_plug" << "stock_probes" << "Stock probes"
                                  << QList<ESensorId>{sidPt385, sidPt391, sidCu428, sidJ, sidK,
                                                      sidL, sidS, sidB, sidULin, sidRLin};
    QTest::newRow("probe_set_1") << "probe_set_1_plug" << "probe_set_1" << ""
                                 << QList<ESensorId>{sidCu426, sidNi617, sidA1, sidA2, sidA3,
                                                     sidE, sidM, sidN, sidR, sidT};
}

void TestSensorLibs::libraryRoots()
{
    QFETCH(QString, key);
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(QList<ESensorId>, ids);

    const QJsonObject meta = metaData.value(key);
    // The metadata's Keys array must hold the key alone.
    QCOMPARE(meta.value("IID").toString(), key);
    QCOMPARE(meta.value("className").toString(), className);
    QCOMPARE(meta.value("MetaData").toObject().value("Keys").toArray(), QJsonArray({key}));

    // The entry point hands out one root object per process.
    QPluginLoader again(pluginFile(key));
    QObject* root = roots.value(key);
    QCOMPARE(again.instance(), root);
    // The same name with an _r suffix must not load; instance() returns null when QPluginLoader
    // cannot load the file.
    QPluginLoader noEdition(QCoreApplication::applicationDirPath() + "/plugins/lib" + key + "_r.so");
    QVERIFY(!noEdition.instance());
    QVERIFY(root->parent() == nullptr);
    QCOMPARE(root->objectName(), objectName);
    QCOMPARE(QString(root->metaObject()->className()), className);
    // Equal counts to plain QObject mean the root class adds no signals, slots, invokables or
    // properties of its own.
    QCOMPARE(root->metaObject()->methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(root->metaObject()->propertyCount(), QObject::staticMetaObject.propertyCount());

    KSensorInterface* lib = qobject_cast<KSensorInterface*>(root);
    QVERIFY(lib);
    QCOMPARE(root->qt_metacast(className.toLatin1().constData()), static_cast<void*>(root));
    // The interface names resolve to the interface pointer, which may sit at another address than
    // root, so they are compared with lib rather than root.
    QCOMPARE(root->qt_metacast("KSensorLib"), static_cast<void*>(lib));
    QCOMPARE(root->qt_metacast(KSensorInterface_iid), static_cast<void*>(lib));
    QCOMPARE(root->qt_metacast("QObject"), static_cast<void*>(root));
    // Neither the bare interface class name, an unrelated interface IID nor a null name is
    // accepted.
    QCOMPARE(root->qt_metacast("KSensorInterface"), nullptr);
    QCOMPARE(root->qt_metacast("vrt.tessaline.device_interface/1.3"), nullptr);
    QCOMPARE(root->qt_metacast(nullptr), nullptr);

    // It is asked twice so that a second call must give the same list.
    QCOMPARE(lib->sensors(), ids);
    QCOMPARE(lib->sensors(), ids);
}

// Each library must return null for ids outside 1..20 and for ids that belong to the other
// library, e.g. stock_probes_plug for 4 (Cu α=0.00426) and probe_set_1_plug for 20 (R lin).
void TestSensorLibs::unknownIdsGiveNull_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("stock: 0") << "stock_probes_plug" << 0;
    QTest::newRow("stock: 21") << "stock_probes_plug" << 21;
    QTest::newRow("stock: -1") << "stock_probes_plug" << -1;
    QTest::newRow("stock: the other's 4") << "stock_probes_plug" << 4;
    QTest::newRow("stock: the other's 18") << "stock_probes_plug" << 18;
    QTest::newRow("set 1: 0") << "probe_set_1_plug" << 0;
    QTest::newRow("set 1: 21") << "probe_set_1_plug" << 21;
    QTest::newRow("set 1: the other's 1") << "probe_set_1_plug" << 1;
    QTest::newRow("set 1: the other's 20") << "probe_set_1_plug" << 20;
}

void TestSensorLibs::unknownIdsGiveNull()
{
    QFETCH(QString, key);
    QFETCH(int, id);
    KSensorInterface* lib = library(key);
    QVERIFY(lib);
    QCOMPARE(lib->get_sensor(ESensorId(id)), nullptr);
}

// Kind is 1 for ids 1..5, 2 for 6..18, and 3 and 4 for the two linear tables. Count follows from
// the grid: Pt α=0.00385 runs from -200 in steps of 1 to 850, which is 1051 points, and U lin runs
// from -140 in steps of 10 to 140, which is 29 points.
void TestSensorLibs::tables_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("last");
    QTest::addColumn<int>("scale"); // units per Ohm or mV
    // Sums of the values in units of the resolution, plain and weighted by
    // point number: any single wrong point changes them.
    QTest::addColumn<qint64>("s1");
    // For U lin the points are -140, -130, ..., 140, so s1 is 0 and s2 is the sum of (i + 1)(-140
    // + 10i) over i = 0..28, which is -60900 + 81200 = 20300.
    QTest::addColumn<qint64>("s2");

    // Streams the values in the column order above; name serves both as the row tag and as the
    // expected sensor name.
    auto row = [](int id, const char* name, int kind, float x0, float step, int count, float first,
                  float last, int scale, qint64 s1, qint64 s2) {
        QTest::newRow(name) << id << QString::fromUtf8(name) << kind << x0 << step << count << first
                            << last << scale << s1 << s2;
    };
    row(1, "Pt α=0.00385", 1, -200, 1, 1051, 18.52f, 390.48f, 100, 22655569, 15336894176);
    row(2, "Pt α=0.00391", 1, -200, 1, 1051, 17.24f, 395.16f, 100, 22849047, 15493316941);
    row(3, "Cu α=0.00428", 1, -180, 1, 381, 20.53f, 185.60f, 100, 3959320, 955516648);
    row(4, "Cu α=0.00426", 1, -50, 1, 251, 78.70f, 185.20f, 100, 3311945, 473441170);
    row(5, "Ni α=0.00617", 1, -69, 1, 250, 65.29f, 223.21f, 100, 3409745, 509985303);
    row(6, "A-1", 2, 0, 1, 2501, 0.0f, 33.640f, 1000, 46798762, 76721585952);
    row(7, "A-2", 2, 0, 1, 1801, 0.0f, 27.232f, 1000, 25649243, 30711035155);
    row(8, "A-3", 2, 0, 1, 1801, 0.0f, 26.773f, 1000, 25176555, 30158307407);
    row(9, "B", 2, 0, 1, 1821, 0.0f, 13.820f, 1000, 9151113, 12347154765);
    row(10, "E", 2, -270, 1, 1271, -9.835f, 76.373f, 1000, 35656599, 35146450843);
    row(11, "J", 2, -210, 1, 1411, -8.095f, 69.553f, 1000, 39838086, 41485609943);
    row(12, "K", 2, -270, 1, 1643, -6.458f, 54.886f, 1000, 37538565, 45653007964);
    row(13, "L", 2, -200, 1, 1001, -9.488f, 66.466f, 1000, 24568068, 18967803664);
    row(14, "M", 2, -200, 1, 301, -6.154f, 4.722f, 1000, -472385, 11972124);
    row(15, "N", 2, -270, 1, 1571, -4.345f, 47.513f, 1000, 29029723, 34259429438);
    row(16, "R", 2, -50, 1, 1819, -0.226f, 21.101f, 1000, 16856971, 21460127995);
    row(17, "S", 2, -50, 1, 1819, -0.236f, 18.693f, 1000, 15281019, 19320508672);
    row(18, "T", 2, -270, 1, 671, -6.258f, 20.872f, 1000, 2816047, 2003677073);
    row(19, "U lin", 3, -140, 10, 29, -140.0f, 140.0f, 1, 0, 20300);
    row(20, "R lin", 4, 5, 10, 27, 5.0f, 265.0f, 1, 3645, 67410);
}

void TestSensorLibs::tables()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(float, x0);
    QFETCH(float, step);
    QFETCH(int, count);
    QFETCH(float, first);
    QFETCH(float, last);
    QFETCH(int, scale);
    QFETCH(qint64, s1);
    QFETCH(qint64, s2);

    std::unique_ptr<KSensor> s = sensor(id);
    QVERIFY(s);
    const ksensor_data& d = s->data;
    QCOMPARE(int(d.id), id);
    QCOMPARE(s->name, name);
    QCOMPARE(QString::fromUtf8(d.name), name);
    QCOMPARE(int(d.kind), kind);
    QCOMPARE(d.x0, x0);
    QCOMPARE(d.step, step);
    QCOMPARE(int(d.count), count);
    QCOMPARE(d.y[0], first);
    QCOMPARE(d.y[count - 1], last);
    // Built inside the library, which has no device description.
    QVERIFY(s->descr == nullptr);
    QCOMPARE(s->r0, 100.0f);

    qint64 sum = 0, weighted = 0;
    for (int i = 0; i < count; ++i) {
        // The scaling is done in double so the product adds no float rounding of its own: 18.52f
        // times 100 rounds to 1852, and 1852 / 100.0 converted to float must give back exactly the
        // stored point.
        const qint64 u = std::llround(double(d.y[i]) * scale);
        // Every point is the float nearest to a decimal at the resolution,
        // and no -0 sneaks in.
        QVERIFY2(d.y[i] == float(double(u) / scale), qPrintable(QString("point %1: %2").arg(i).arg(d.y[i])));
        // A set sign bit on a value not below zero can only be -0, which compares equal to 0 and
        // would slip past the other checks.
        QVERIFY2(!std::signbit(d.y[i]) || d.y[i] < 0, qPrintable(QString("point %1 is -0").arg(i)));
        sum += u;
        // Weighting by point number makes two swapped or shifted points change s2 even when s1
        // stays the same.
        weighted += (i + 1) * u;
    }
    QCOMPARE(sum, s1);
    QCOMPARE(weighted, s2);
    // Every slot past count, up to ksensorMaxPoints, must hold +0.
    for (int i = count; i < ksensorMaxPoints; ++i)
        QVERIFY2(d.y[i] == 0 && !std::signbit(d.y[i]), qPrintable(QString("point %1 past count").arg(i)));
}

void TestSensorLibs::referenceValues_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("t");
    QTest::addColumn<float>("value");
    // Tags take a source prefix, so a point listed in both arrays, such as id 14 at -150, still
    // gets distinct rows.
    auto add = [](const Point& p, const char* source) {
        QTest::addRow("%s id %d at %d", source, p.id, p.t) << p.id << p.t << p.value;
    };
    for (const Point& p : publishedPoints)
        add(p, "published");
    for (const Point& p : formulaPoints)
        add(p, "formula");
}

void TestSensorLibs::referenceValues()
{
    QFETCH(int, id);
    QFETCH(int, t);
    QFETCH(float, value);
    std::unique_ptr<KSensor> s = sensor(id);
    QVERIFY(s);
    const ksensor_data& d = s->data;
    // The grid index of t: for id 19 at t 140 it is (140 - -140) / 10 = 28, within its 29 points.
    // A t off the grid gives a fractional pos and fails.
    const float pos = (t - d.x0) / d.step;
    const int i = int(pos);
    QVERIFY(pos == float(i) && i >= 0 && i < d.count);
    // Stored as the float nearest to the printed decimal, exactly.
    QCOMPARE(d.y[i], value);
    // 0.0f and -0.0f compare equal, so the sign is checked on its own; the zero points in
    // formulaPoints must be stored as +0.
    QVERIFY(std::signbit(d.y[i]) == std::signbit(value));
    // At a grid point the forward conversion must return the stored value unchanged.
    QCOMPARE(s->elAtPhys(float(t)), value);
}

void TestSensorLibs::tablesRise()
{
    // Inverse look-ups rely on rising tables; only type B dips below 0 mV
    // over its first degrees (lowest at 18 to 24 degC).
    for (int id = 1; id <= 20; ++id) {
        std::unique_ptr<KSensor> s = sensor(id);
        QVERIFY(s);
        const ksensor_data& d = s->data;
        // With x0 0 and step 1, points 0..24 of type B are 0..24 degC, the stretch where it may
        // fall; no other table may fall anywhere.
        const int from = id == sidB ? 24 : 0;
        for (int i = from + 1; i < d.count; ++i)
            QVERIFY2(d.y[i] >= d.y[i - 1], qPrintable(QString("id %1 falls at point %2").arg(id).arg(i)));
        // The end must be strictly higher than the start, so a flat table fails too.
        QVERIFY(d.y[d.count - 1] > d.y[0]);
        if (id == sidB) {
            for (int i = 1; i <= from; ++i)
                QVERIFY(d.y[i] <= d.y[i - 1]);
            // Although 0 mV recurs at 40 to 43 degC, the inverse look-up of 0 mV must give 0 degC.
            QCOMPARE(s->physAtEl(0.0f), 0.0f);
        }
    }
}

void TestSensorLibs::sensorsAreIndependentCopies()
{
    // Only K, id 12 in the stock library, is used here; -6.458 is its first point, the same value
    // as the K row in tables_data.
    KSensorInterface* lib = library("stock_probes_plug");
    QVERIFY(lib);
    std::unique_ptr<KSensor> a(lib->get_sensor(sidK));
    std::unique_ptr<KSensor> b(lib->get_sensor(sidK));
    QVERIFY(a && b);
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->name, b->name);
    // The whole ksensor_data, including the points past count, must match byte for byte.
    QCOMPARE(std::memcmp(&a->data, &b->data, sizeof(ksensor_data)), 0);
    // Changing one leaves the other and the library's table alone.
    a->data.y[0] = 1234;
    a->r0 = 50;
    // Deleting a after changing it must leave b, and a fresh sensor c, with the library's original
    // first point and r0.
    a.reset();
    QCOMPARE(b->data.y[0], -6.458f);
    QCOMPARE(b->r0, 100.0f);
    std::unique_ptr<KSensor> c(lib->get_sensor(sidK));
    QCOMPARE(c->data.y[0], -6.458f);
}

// Both linear tables must map values onto themselves in both directions, also between grid points:
// -135 and 72.5 lie off U lin's 10-step grid from -140, as do 10 and 100 off R lin's grid from 5.
void TestSensorLibs::linearCharacteristics()
{
    std::unique_ptr<KSensor> u = sensor(sidULin);
    std::unique_ptr<KSensor> r = sensor(sidRLin);
    QVERIFY(u && r);
    for (float x : {-140.0f, -135.0f, 0.0f, 72.5f, 140.0f}) {
        QCOMPARE(u->elAtPhys(x), x);
        QCOMPARE(u->physAtEl(x), x);
    }
    for (float x : {5.0f, 10.0f, 100.0f, 265.0f}) {
        QCOMPARE(r->elAtPhys(x), x);
        QCOMPARE(r->physAtEl(x), x);
    }
}

// Provides main, which creates the application object that initTestCase and pluginFile use.
QTEST_MAIN(TestSensorLibs)
#include "test_sensor_libs.moc"
