/*
 * Checks KSensor, which converts between a physical value (temperature) and an electrical value
 * through a tabulated characteristic. load_data copies a ksensor_data record. When the global
 * devDescr is set, load_data also binds the matching description row and takes r0 from it.
 * elAtPhys and physAtEl interpolate linearly and extend the outer segments past the table's ends.
 * Above 1, r0 scales values against a base of 100.
 */
#include "ksensor.h"
#include "vrt_x7x_fixtures.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

using namespace x7xtest;

class TestSensor : public QObject
{
    Q_OBJECT
private slots:
    // devDescr is global and read by load_data and init; resetting it keeps one test's description
    // out of the next.
    void cleanup() { devDescr = nullptr; }

    void defaultSensor()
    {
        KSensor s;
        QCOMPARE(s.r0, 100.0f);
        QCOMPARE(s.name, QString("Unknown characteristic"));
        QVERIFY(!s.descr);
        QCOMPARE(int(s.data.id), 0);
        QCOMPARE(s.data.count, uint16_t(1));
        // With no table, elAtPhys gives 1 and physAtEl gives -200 for any input.
        for (float x : {-1000.0f, -200.0f, 0.0f, 5000.0f}) {
            QCOMPARE(s.elAtPhys(x), 1.0f);
            QCOMPARE(s.physAtEl(x), -200.0f);
        }
    }

    void loadWithoutDescription()
    {
        KSensor s;
        s.r0 = 42;
        // With no current description, load_data copies the record and its name but leaves r0 and
        // descr alone.
        s.load_data(record(sidPt385));
        QCOMPARE(s.name, QString::fromUtf8("Pt α=0.00385"));
        QVERIFY(!s.descr);
        QCOMPARE(s.r0, 42.0f);
        QCOMPARE(std::memcmp(&s.data, &record(sidPt385), sizeof(ksensor_data)), 0);

        ksensor_data unnamed = record(sidRLin);
        unnamed.name = nullptr;
        s.load_data(unnamed);
        // A null name in the record gives a null QString, not an empty one.
        QVERIFY(s.name.isNull());
    }

    void bindsTheDescriptionRow_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("r0");
        QTest::newRow("Pt385") << int(sidPt385) << 100.0f;
        QTest::newRow("K") << int(sidK) << 1.0f;
        QTest::newRow("R lin") << int(sidRLin) << 1.0f;
    }
    void bindsTheDescriptionRow()
    {
        QFETCH(int, id);
        QFETCH(float, r0);
        devDescr = &vrt670Descr;
        KSensor s;
        // r0 starts at 7 to show load_data replaced it with the row's value: 100 for Pt385 but 1
        // for K and R lin.
        s.r0 = 7;
        s.load_data(record(ESensorId(id)));
        QVERIFY(s.descr);
        QCOMPARE(int(s.descr->id), id);
        QCOMPARE(s.r0, r0);
        s.descr = nullptr;
        // init alone finds the row again from data.id.
        QVERIFY(s.init());
        QCOMPARE(int(s.descr->id), id);
    }

    void initFailures()
    {
        KSensor s;
        s.load_data(record(sidCu426));
        s.r0 = 53;
        QVERIFY(!s.init()); // no description current
        QCOMPARE(s.r0, 53.0f);
        QVERIFY(!s.descr);

        KDevDescr partial = vrt670Descr;
        partial.sensorDescr.count = 4; // R lin, Pt385, Pt391, B only
        devDescr = &partial;
        QVERIFY(!s.init());
        // A failed lookup sets r0 back to 100 even though it was 53.
        QCOMPARE(s.r0, 100.0f);
        QVERIFY(!s.descr);
        // B is within the four rows, so loading it binds the row and its r0 of 1.
        s.load_data(record(sidB));
        QVERIFY(s.descr);
        QCOMPARE(s.r0, 1.0f);
    }

    void thermoresistanceScaling()
    {
        devDescr = &vrt670Descr;
        KSensor s100, s50;
        s100.load_data(record(sidPt385));
        s50.load_data(record(sidPt385));
        s50.r0 = 50;
        QCOMPARE(s100.elAtPhys(0), 100.0f);
        QCOMPARE(s100.elAtPhys(850), 390.48f);
        QCOMPARE(s100.elAtPhys(-200), 18.52f);
        for (float t : {-200.0f, -123.25f, 0.0f, 150.0f, 449.5f, 850.0f}) {
            const float full = s100.elAtPhys(t);
            // Halving r0 halves every electrical value, and the inverse of half a value gives the
            // same temperature: scaling is a plain ratio of r0 to 100.
            QCOMPARE(s50.elAtPhys(t), full / 2);
            QCOMPARE(s50.physAtEl(full / 2), s100.physAtEl(full));
        }
        QCOMPARE(s100.physAtEl(100), 0.0f);
        QCOMPARE(s50.physAtEl(50), 0.0f);
    }

    void noScalingWithoutBase()
    {
        // r0 of 1 or less: the table's own base; without a row it counts as 100.
        KSensor s;
        s.load_data(record(sidPt385));
        s.r0 = 1;
        QCOMPARE(s.elAtPhys(0), 100.0f);
        s.r0 = 0;
        // r0 of 0 leaves the table unscaled; 100 degrees is index 300, since the table starts at
        // -200 with a step of 1 (850 maps to index 1050).
        QCOMPARE(s.elAtPhys(100), record(sidPt385).y[300]);
        s.r0 = 50;
        QCOMPARE(s.elAtPhys(0), 50.0f);
    }

    void interpolation()
    {
        KSensor s;
        s.load_data(record(sidK));
        const ksensor_data& k = record(sidK);
        // 100.25 degC lies a quarter of the way from point 370 to 371.
        const float expected = ((k.y[371] - k.y[370]) * 0.25f / 1.0f + k.y[370]) * 100.0f / 100.0f;
        QCOMPARE(s.elAtPhys(100.25f), expected);
        QCOMPARE(s.elAtPhys(100), 4.096f);
        QCOMPARE(s.elAtPhys(1000), 41.276f);
        // The inverse lands back on the same temperature within float noise.
        QVERIFY(std::fabs(s.physAtEl(expected) - 100.25f) < 1e-3f);
        // At a table point the inverse is exact.
        QCOMPARE(s.physAtEl(4.096f), 100.0f);
    }

    void ends()
    {
        // Above the last point and below the first both conversions run on
        // along the outermost segment; at the last point the last value.
        KSensor lin;
        lin.load_data(record(sidRLin));
        // R lin maps each value to itself, so values past either end must still come back
        // unchanged.
        QCOMPARE(lin.elAtPhys(265), 265.0f);
        QCOMPARE(lin.elAtPhys(5), 5.0f);
        QCOMPARE(lin.elAtPhys(300), 300.0f);
        QCOMPARE(lin.elAtPhys(-15), -15.0f);
        QCOMPARE(lin.physAtEl(300), 300.0f);
        QCOMPARE(lin.physAtEl(-15), -15.0f);
        QCOMPARE(lin.physAtEl(137.5f), 137.5f);

        KSensor pt;
        pt.load_data(record(sidPt385));
        const ksensor_data& r = record(sidPt385);
        QCOMPARE(pt.elAtPhys(850), r.y[1050]);
        // One step past the last point adds the last segment's rise once.
        QCOMPARE(pt.elAtPhys(851), r.y[1050] + (r.y[1050] - r.y[1049]));
        QCOMPARE(pt.elAtPhys(-201), r.y[0] - (r.y[1] - r.y[0]));
    }

    void lastPointOfAFullTable()
    {
        // A table of 3000 points: a value just below the last point must not
        // look at a point past the table.
        auto rec = std::make_unique<ksensor_data>();
        // Zeroed so fields not set below, the name among them, hold zeros.
        std::memset(rec.get(), 0, sizeof *rec);
        rec->kind = 2;
        rec->x0 = 0;
        rec->step = 0.1f;
        rec->count = ksensorMaxPoints;
        for (int i = 0; i < ksensorMaxPoints; ++i)
            rec->y[i] = float(i);
        auto s = std::make_unique<KSensor>();
        s->load_data(*rec);
        const float xLast = 0 + float(ksensorMaxPoints - 1) * 0.1f;
        // xLast is 2999 steps of 0.1, about 299.9, and maps to the last value, 2999.
        QCOMPARE(s->elAtPhys(xLast), float(ksensorMaxPoints - 1));
        for (float x = xLast; x > xLast - 0.001f; x = std::nextafter(x, 0.0f)) {
            const float v = s->elAtPhys(x);
            // Each float just below xLast must give a value between 2998.9 and 2999.01.
            QVERIFY2(v > ksensorMaxPoints - 1.1f && v <= float(ksensorMaxPoints - 1) + 0.01f, qPrintable(QString::number(v)));
        }
    }

    void dippingTable()
    {
        // B dips below 0 mV over its first points: 0 mV is the first point.
        KSensor b;
        b.load_data(record(sidB));
        QCOMPARE(b.physAtEl(0), 0.0f);
        QCOMPARE(b.elAtPhys(100), 0.033f);
        QVERIFY(std::fabs(b.physAtEl(0.033f) - 100) < 1e-3f);
        // The lowest matching segment wins: -0.002 mV is reached going down.
        QVERIFY(b.physAtEl(-0.002f) < 10);
    }

    void copy()
    {
        devDescr = &vrt670Descr;
        KSensor a, b;
        a.load_data(record(sidCu426));
        a.r0 = 53;
        // copy takes the name, r0, descr and the whole data record from a.
        b.copy(&a);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.r0, 53.0f);
        QCOMPARE(b.descr, a.descr);
        QCOMPARE(std::memcmp(&b.data, &a.data, sizeof(ksensor_data)), 0);
    }

    void typeName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "Thermoresistance";
        QTest::newRow("2") << 2 << "Thermocouple";
        QTest::newRow("3") << 3 << "Voltage";
        QTest::newRow("4") << 4 << "Resistance";
        // Kinds outside 1 to 4 give "Unknown sensor".
        QTest::newRow("0") << 0 << "Unknown sensor";
        QTest::newRow("5") << 5 << "Unknown sensor";
    }
    void typeName()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        KSensor s;
        // kind is set directly, so only typeName is tested, with no table loaded.
        s.data.kind = sensor_classes_t(kind);
        QCOMPARE(s.typeName(), name);
    }
};

QTEST_GUILESS_MAIN(TestSensor)
#include "test_sensor.moc"
