// Device description queries, ADC gain choice and linearization, for the
// series whose ADC tables this program links (see CMakeLists.txt).
#include "kadcgain.h"
#include "klinearizer.h"
#include "ksensor.h"
#include "kx7xtables.h"
#include "linreference.h"
#include "vrt_x7x_fixtures.h"

#include <QtTest>
#include <cmath>
#include <cstring>

using namespace x7xtest;

namespace {

// Decided by which support file the build links, so every test below runs against one series and
// skips the rows or checks meant for the other.
bool is670() { return linkedSeries() == 670; }

// The line a linearization must fit, given as the output at the range's two ends, plus the span
// that linearizeTolerances scales its steps by.
struct Target {
    double outLow, outHigh;
    float span;
};

// What each series linearizes to: the VRT-670 the input itself, the VRT-271
// the output current.
Target target(double inLow, double inHigh, bool falling = false)
{
    // Identity on the 670, so -50..20 fits outputs -50..20 with span 70. The 271 always fits 4..20
    // (20..4 when falling) with span 16, whatever the input range.
    if (is670())
        return {inLow, inHigh, float(std::fabs(inHigh - inLow))};
    return falling ? Target{20, 4, 16} : Target{4, 20, 16};
}

} // namespace

// Data rows carry a series column wherever the expected value differs between the series, and each
// test skips the rows for the series that is not linked.
class TestSeries : public QObject
{
    Q_OBJECT

    KSensor sensor(ESensorId id, float r0 = 0)
    {
        // Starts from the fixture record for id; r0 replaces the record's value only when it is
        // positive, so the default 0 keeps the record's value.
        KSensor s;
        s.load_data(record(id));
        if (r0 > 0)
            s.r0 = r0;
        return s;
    }

private slots:
    // Runs before each test function and resets the shared devDescr to the linked series'
    // description.
    void init() { devDescr = &linkedDescr(); }

    void limits_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("conn");
        QTest::addColumn<float>("limit");
        // An unknown id gives 0 for either limit. The 670 row marked unlisted expects its 2-wire
        // connection to get the same 260 as 3-wire.
        QTest::newRow("670 R lin high 3-wire") << 670 << int(sidRLin) << true << int(rc3Wire) << 260.0f;
        QTest::newRow("670 R lin high 2-wire unlisted") << 670 << int(sidRLin) << true << int(rc2Wire) << 260.0f;
        QTest::newRow("670 R lin low none") << 670 << int(sidRLin) << false << int(rcNone) << 5.0f;
        QTest::newRow("670 K high") << 670 << int(sidK) << true << int(rc3Wire) << 1370.0f;
        QTest::newRow("670 B low") << 670 << int(sidB) << false << int(rcNone) << 300.0f;
        QTest::newRow("670 unknown id high") << 670 << 21 << true << int(rc3Wire) << 0.0f;
        QTest::newRow("670 unknown id low") << 670 << 0 << false << int(rc3Wire) << 0.0f;
        QTest::newRow("271 R lin high 4-wire") << 271 << int(sidRLin) << true << int(rc4Wire) << 235.0f;
        QTest::newRow("271 R lin low 3-wire") << 271 << int(sidRLin) << false << int(rc3Wire) << 5.0f;
        QTest::newRow("271 Pt385 high") << 271 << int(sidPt385) << true << int(rcNone) << 350.0f;
        QTest::newRow("271 B low") << 271 << int(sidB) << false << int(rcNone) << 200.0f;
        QTest::newRow("271 unknown id") << 271 << 22 << true << int(rc2Wire) << 0.0f;
    }
    void limits()
    {
        QFETCH(int, series);
        QFETCH(int, id);
        QFETCH(bool, high);
        QFETCH(int, conn);
        QFETCH(float, limit);
        if (series != linkedSeries())
            QSKIP("other series");
        QCOMPARE(devDescr->getLimit(ESensorId(id), high, EResistanceConn(conn)), limit);
    }

    void rLimitHeldByTheRange()
    {
        // A description whose R lin row is wider than the ADC range.
        KSensorDescr rows[1] = {{sidRLin, -10, 1000, 15, 1, {0, {}}}};
        KDevDescr d = linkedDescr();
        d.sensorDescr = {1, rows};
        // Takes the first connection the linked description lists, so the check holds on either
        // series.
        const EResistanceConn conn = d.resistanceConns.conn[0];
        // With a connection, the high limit is cut to the top resistance level (265 on the 670,
        // 240 on the 271) and the low limit to 0. With rcNone the row's own -10 and 1000 come
        // back.
        QCOMPARE(d.getLimit(sidRLin, true, conn), float(r_levels[0][0]));
        QCOMPARE(d.getLimit(sidRLin, false, conn), 0.0f);
        QCOMPARE(d.getLimit(sidRLin, true, rcNone), 1000.0f);
        QCOMPARE(d.getLimit(sidRLin, false, rcNone), -10.0f);
    }

    void rLevels_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("conn");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("level");
        // range picks one of the four stored levels, 130 being the 670's second. A range of 4 is
        // past the four and gives -1, as does any connection with no levels on that series.
        QTest::newRow("670 3-wire 1") << 670 << int(rc3Wire) << 1 << 130;
        QTest::newRow("670 3-wire 3") << 670 << int(rc3Wire) << 3 << 0;
        QTest::newRow("670 2-wire 0") << 670 << int(rc2Wire) << 0 << -1;
        QTest::newRow("670 none 0") << 670 << int(rcNone) << 0 << -1;
        QTest::newRow("670 range 4") << 670 << int(rc3Wire) << 4 << -1;
        QTest::newRow("271 3-wire 1") << 271 << int(rc3Wire) << 1 << 240;
        QTest::newRow("271 2-wire 0") << 271 << int(rc2Wire) << 0 << 240;
        QTest::newRow("271 4-wire 2") << 271 << int(rc4Wire) << 2 << 60;
        QTest::newRow("271 range 4") << 271 << int(rc4Wire) << 4 << -1;
    }
    void rLevels()
    {
        QFETCH(int, series);
        QFETCH(int, conn);
        QFETCH(int, range);
        QFETCH(int, level);
        if (series != linkedSeries())
            QSKIP("other series");
        QCOMPARE(devDescr->getRLevel(EResistanceConn(conn), uint8_t(range)), level);
    }

    void minSpan()
    {
        // An id with no row, 21 here, falls back to a span of 1.
        QCOMPARE(devDescr->getMinSpan(sidRLin), 15.0f);
        QCOMPARE(devDescr->getMinSpan(sidM), 300.0f);
        QCOMPARE(devDescr->getMinSpan(ESensorId(21)), 1.0f);
    }

    void gain_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("r0");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<int>("conn");
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        // A narrower input gets a higher code: on the 670, K 0..100 gets 7 where K 0..1000 gets 4.
        // A top above the first level gives result 3 and code -1: 147 passes u_levels[0] of 146,
        // and 266 passes the 670's 265. R lin up to exactly 65, the 670's third level, still gets
        // code 2.
        QTest::newRow("670 K 0..1000") << 670 << int(sidK) << 0.0f << 0.0f << 1000.0f << int(rcNone) << true << 0 << 4;
        QTest::newRow("271 K 0..1000") << 271 << int(sidK) << 0.0f << 0.0f << 1000.0f << int(rcNone) << true << 0 << 1;
        QTest::newRow("670 K 0..100") << 670 << int(sidK) << 0.0f << 0.0f << 100.0f << int(rcNone) << true << 0 << 7;
        QTest::newRow("670 Pt385 100 Ohm to 150") << 670 << int(sidPt385) << 100.0f << 0.0f << 150.0f << int(rc3Wire) << true << 0 << 0;
        QTest::newRow("670 Pt385 50 Ohm to 150") << 670 << int(sidPt385) << 50.0f << 0.0f << 150.0f << int(rc3Wire) << true << 0 << 1;
        QTest::newRow("271 Pt385 4-wire to 350") << 271 << int(sidPt385) << 100.0f << 0.0f << 350.0f << int(rc4Wire) << true << 0 << 0;
        QTest::newRow("271 Pt385 3-wire to 350") << 271 << int(sidPt385) << 100.0f << 0.0f << 350.0f << int(rc3Wire) << true << 0 << 1;
        QTest::newRow("670 U -50..20") << 670 << int(sidULin) << 0.0f << -50.0f << 20.0f << int(rcNone) << true << 0 << 4;
        QTest::newRow("271 U -50..20") << 271 << int(sidULin) << 0.0f << -50.0f << 20.0f << int(rcNone) << true << 0 << 1;
        QTest::newRow("670 U -9..9") << 670 << int(sidULin) << 0.0f << -9.0f << 9.0f << int(rcNone) << true << 0 << 7;
        QTest::newRow("670 U above 146") << 670 << int(sidULin) << 0.0f << -10.0f << 147.0f << int(rcNone) << true << 3 << -1;
        QTest::newRow("670 R lin above 265") << 670 << int(sidRLin) << 0.0f << 5.0f << 266.0f << int(rc3Wire) << true << 3 << -1;
        QTest::newRow("670 R lin to 65") << 670 << int(sidRLin) << 0.0f << 5.0f << 65.0f << int(rc3Wire) << true << 0 << 2;
        // Without a connection a resistance sensor gives result 2; with input false the result is
        // 0 and the code -1.
        QTest::newRow("670 Pt385 no connection") << 670 << int(sidPt385) << 100.0f << 0.0f << 150.0f << int(rcNone) << true << 2 << -1;
        QTest::newRow("670 Pt385 no input") << 670 << int(sidPt385) << 100.0f << 0.0f << 150.0f << int(rcNone) << false << 0 << -1;
        QTest::newRow("271 R lin 2-wire to 235") << 271 << int(sidRLin) << 0.0f << 5.0f << 235.0f << int(rc2Wire) << true << 0 << 0;
        QTest::newRow("271 R lin 3-wire to 235") << 271 << int(sidRLin) << 0.0f << 5.0f << 235.0f << int(rc3Wire) << true << 0 << 1;
    }
    void gain()
    {
        QFETCH(int, series);
        QFETCH(int, id);
        QFETCH(float, r0);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(int, conn);
        QFETCH(bool, input);
        QFETCH(int, result);
        QFETCH(int, code);
        if (series != linkedSeries())
            QSKIP("other series");
        const KSensor s = sensor(ESensorId(id), r0);
        // Starts at -2, a value no row expects, so each row proves that chooseGainCode wrote the
        // code, including the -1 of refused cases.
        int got = -2;
        QCOMPARE(int(chooseGainCode(*devDescr, s, low, high, EResistanceConn(conn), input, &got)), result);
        QCOMPARE(got, code);
    }

    void gainOfAnUnknownKind()
    {
        // A default KSensor has kind 0, which chooseGainCode refuses with GainBadKind and code -1.
        KSensor s; // kind 0
        int code = 0;
        QCOMPARE(chooseGainCode(*devDescr, s, 0, 100, rcNone, true, &code), GainBadKind);
        QCOMPARE(code, -1);
        // A code that no signed byte holds.
        KDevDescr wide = linkedDescr();
        // With this offset, the K 0..1000 case, which gets code 4 or 1 in the gain rows, is
        // reported as GainAboveRange instead.
        wide.gainOffset = 127;
        const KSensor k = sensor(sidK);
        QCOMPARE(chooseGainCode(wide, k, 0, 1000, rcNone, true, &code), GainAboveRange);
    }

    void tolerances()
    {
        const QVector<double> t = linearizeTolerances(0.1f, 100);
        // For 0.1 percent over 100 units, maxErr is 0.1 / 3 ≈ 0.0333, taken in steps of a sixth,
        // about 0.00556.
        const double maxErr = double(0.1f * 100.0f) / 100 / 3;
        // Five or six steps are accepted, since the sixth running sum can round past maxErr.
        QVERIFY(t.size() >= 5 && t.size() <= 6);
        QCOMPARE(t.first(), maxErr / 6);
        // The expected steps are built by the same repeated addition, not by multiplying, so both
        // sides round alike.
        double acc = maxErr / 6;
        for (int i = 1; i < t.size(); ++i) {
            acc = acc + maxErr / 6;
            QCOMPARE(t[i], acc);
        }
        QVERIFY(t.last() <= maxErr);
        // Zero, negative, NaN and infinite spans give no tolerances at all.
        QVERIFY(linearizeTolerances(0.1f, 0).isEmpty());
        QVERIFY(linearizeTolerances(0.1f, -5).isEmpty());
        QVERIFY(linearizeTolerances(0.1f, NAN).isEmpty());
        QVERIFY(linearizeTolerances(0.1f, INFINITY).isEmpty());
    }

    void linearCharacteristics_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("falling");
        // Linear sensors must fit in one segment even at the tightest tolerance, for rising and
        // falling outputs and for ranges narrower than the sensor's.
        QTest::newRow("R lin 5..235") << int(sidRLin) << 5.0 << 235.0 << false;
        QTest::newRow("R lin 5..235 falling") << int(sidRLin) << 5.0 << 235.0 << true;
        QTest::newRow("R lin 20..100") << int(sidRLin) << 20.0 << 100.0 << false;
        QTest::newRow("U lin -140..140") << int(sidULin) << -140.0 << 140.0 << false;
        QTest::newRow("U lin -50..20") << int(sidULin) << -50.0 << 20.0 << false;
    }
    void linearCharacteristics()
    {
        QFETCH(int, id);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(bool, falling);
        // target ignores falling on the 670, so this row would only repeat the rising one.
        if (falling && is670())
            QSKIP("the VRT-670 has no falling output");
        const KSensor s = sensor(ESensorId(id));
        const Target tg = target(low, high, falling);
        const QVector<double> tol = linearizeTolerances(devDescr->accuracyPercent, tg.span);
        QVector<KLinSegment> seg;
        QVERIFY(linearizeSegments(s, low, high, tg.outLow, tg.outHigh, tol.first(), devDescr->maxSegments, &seg));
        QCOMPARE(seg.size(), 1);
        // For these linear sensors the breakpoint comes out equal to the input top, 235 for R lin
        // 5..235.
        QCOMPARE(seg[0].breakpoint, float(high));
        const double slope = (tg.outHigh - tg.outLow) / (high - low);
        QCOMPARE(float(seg[0].slope), float(slope));
        QCOMPARE(float(seg[0].intercept), float(tg.outLow - slope * low));
        // On the 670 the fit must be the identity.
        if (is670()) {
            QCOMPARE(float(seg[0].slope), 1.0f);
            QCOMPARE(float(seg[0].intercept), 0.0f);
        }
    }

    void vrt271RLinExample()
    {
        if (is670())
            QSKIP("VRT-271 example");
        const KSensor s = sensor(sidRLin);
        QVector<KLinSegment> seg;
        // The tolerance is 0.1 * 16 / 100 / 3 / 6 ≈ 0.00089. The slope is 16 / 230 ≈ 0.0695652 and
        // the intercept 4 - 0.0695652 * 5 ≈ 3.652174.
        QVERIFY(linearizeSegments(s, 5, 235, 4, 20, linearizeTolerances(0.1f, 16).first(), 27, &seg));
        QCOMPARE(seg.size(), 1);
        QCOMPARE(float(seg[0].slope), 0.06956521f);
        QCOMPARE(float(seg[0].intercept), 3.652174f);
        // Swapping the outputs gives a slope of -16 / 230, so the intercept becomes 20 + 16 * 5 /
        // 230 ≈ 20.3478.
        QVERIFY(linearizeSegments(s, 5, 235, 20, 4, linearizeTolerances(0.1f, 16).first(), 27, &seg));
        QCOMPARE(float(seg[0].intercept), float(20 + 16.0 * 5 / 230));
    }

    void curvedCharacteristics_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("r0");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Non-integer bounds such as 0.5..350.5 and -100..300.25 check that segment ends stay
        // whole units from the top, not from the bottom.
        QTest::newRow("Pt385 -50..150") << int(sidPt385) << 100.0f << -50.0 << 150.0;
        QTest::newRow("Pt385 50 Ohm 0.5..350.5") << int(sidPt385) << 50.0f << 0.5 << 350.5;
        QTest::newRow("Pt385 -200..350") << int(sidPt385) << 100.0f << -200.0 << 350.0;
        QTest::newRow("K 0..400") << int(sidK) << 0.0f << 0.0 << 400.0;
        QTest::newRow("K -100..300.25") << int(sidK) << 0.0f << -100.0 << 300.25;
        QTest::newRow("B 600..1200") << int(sidB) << 0.0f << 600.0 << 1200.0;
        QTest::newRow("Cu426 -50..200") << int(sidCu426) << 53.0f << -50.0 << 200.0;
    }
    void curvedCharacteristics()
    {
        QFETCH(int, id);
        QFETCH(float, r0);
        QFETCH(double, low);
        QFETCH(double, high);
        const KSensor s = sensor(ESensorId(id), r0);
        const Target tg = target(low, high);
        const unsigned maxSeg = devDescr->maxSegments;
        bool done = false;
        // Tolerances rise from the tightest; only the first one that fits is checked, and done
        // stays false if none does.
        for (double tol : linearizeTolerances(devDescr->accuracyPercent, tg.span)) {
            QVector<KLinSegment> fast, slow;
            const bool okFast = linearizeSegments(s, low, high, tg.outLow, tg.outHigh, tol, maxSeg, &fast);
            const bool okSlow = referenceLinearize(s, low, high, tg.outLow, tg.outHigh, tol, maxSeg, &slow);
            // Both searches must also agree on failing.
            QCOMPARE(okFast, okSlow);
            if (!okFast)
                continue;
            // Bit for bit the numbers of the full refit.
            QCOMPARE(fast.size(), slow.size());
            for (int j = 0; j < fast.size(); ++j) {
                // memcmp compares bit patterns, which is stricter than QCOMPARE's fuzzy comparison
                // of floating values.
                QVERIFY(std::memcmp(&fast[j].slope, &slow[j].slope, sizeof(double)) == 0);
                QVERIFY(std::memcmp(&fast[j].intercept, &slow[j].intercept, sizeof(double)) == 0);
                QVERIFY(std::memcmp(&fast[j].breakpoint, &slow[j].breakpoint, sizeof(float)) == 0);
            }
            QVERIFY(unsigned(fast.size()) <= maxSeg);
            QCOMPARE(fast.last().end, high);
            double start = low;
            const double k = (tg.outHigh - tg.outLow) / (high - low);
            for (int j = 0; j < fast.size(); ++j) {
                const KLinSegment& g = fast[j];
                // Whole units below the top, at least one unit long.
                QCOMPARE(high - g.end, std::round(high - g.end));
                QVERIFY(g.end - start >= 1);
                // Every point of the segment within the tolerance.
                for (double t = start; t <= g.end; t += 1) {
                    const double e = s.elAtPhys(float(t));
                    // The same deviation the reference checks: the target line at t against the
                    // segment applied to the electrical value.
                    const double dev = std::fabs((t - low) * k + tg.outLow - (g.slope * e + g.intercept));
                    QVERIFY2(dev <= tol, qPrintable(QString("segment %1 at %2: %3 > %4").arg(j).arg(t).arg(dev).arg(tol)));
                }
                // Continuous: the next segment starts where this one ends.
                if (j + 1 < fast.size()) {
                    const double x = g.breakpoint;
                    // This holds because the next fit is pinned through this segment's value at
                    // the breakpoint; 1e-9 allows only for rounding.
                    QVERIFY(std::fabs((g.slope * x + g.intercept) - (fast[j + 1].slope * x + fast[j + 1].intercept)) < 1e-9);
                }
                start = g.end;
            }
            done = true;
            break;
        }
        QVERIFY(done);
    }

    void tooManySegments()
    {
        KSensor saw;
        saw.load_data(sawRecord());
        saw.descr = nullptr;
        const Target tg = target(0, 1000);
        // At every tolerance the saw characteristic needs more segments than the description's
        // table allows.
        for (double tol : linearizeTolerances(devDescr->accuracyPercent, tg.span)) {
            QVector<KLinSegment> seg;
            QVERIFY(!linearizeSegments(saw, 0, 1000, tg.outLow, tg.outHigh, tol, devDescr->maxSegments, &seg));
        }
        // The same characteristic fits when the table is long enough.
        QVector<KLinSegment> seg;
        const double loosest = linearizeTolerances(devDescr->accuracyPercent, tg.span).last();
        // With room for 5000 segments the loosest tolerance succeeds and uses more than
        // maxSegments, so the failures above came from the segment count alone.
        QVERIFY(linearizeSegments(saw, 0, 1000, tg.outLow, tg.outHigh, loosest, 5000, &seg));
        QVERIFY(unsigned(seg.size()) > devDescr->maxSegments);
    }

    void wholeSearch_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("fits670");
        QTest::addColumn<bool>("fits271");
        // The expected outcome differs by series: B 300..700 fits the 670's table but not the
        // 271's.
        QTest::newRow("A-1 0..2500") << int(sidA1) << 0.0 << 2500.0 << true << true;
        QTest::newRow("K -270..1370") << int(sidK) << -270.0 << 1370.0 << true << true;
        QTest::newRow("B 300..700") << int(sidB) << 300.0 << 700.0 << true << false;
        QTest::newRow("Pt385 -200..350") << int(sidPt385) << -200.0 << 350.0 << true << true;
    }
    void wholeSearch()
    {
        // Every tolerance in turn until the segments fit the table.
        QFETCH(int, id);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(bool, fits670);
        QFETCH(bool, fits271);
        const KSensor s = sensor(ESensorId(id));
        const Target tg = target(low, high);
        const QVector<double> tols = linearizeTolerances(devDescr->accuracyPercent, tg.span);
        int attempts = 0;
        QVector<KLinSegment> seg;
        // linearizeWithin calls the callback once for each tolerance it tries, and the test counts
        // those calls.
        const bool ok = linearizeWithin(s, float(low), float(high), float(tg.outLow), float(tg.outHigh), tg.span,
                                        *devDescr, &seg, [&] { ++attempts; });
        QCOMPARE(ok, is670() ? fits670 : fits271);
        // On failure every tolerance has been tried and the output left empty.
        if (!ok) {
            QCOMPARE(attempts, tols.size());
            QVERIFY(seg.isEmpty());
            return;
        }
        QVERIFY(unsigned(seg.size()) <= devDescr->maxSegments);
        // The tolerance that succeeded is the first one that fits.
        for (int i = 0; i < attempts - 1; ++i) {
            // Each tolerance tighter than the one that succeeded must fail on its own.
            QVector<KLinSegment> tight;
            QVERIFY(!linearizeSegments(s, low, high, tg.outLow, tg.outHigh, tols[i], devDescr->maxSegments, &tight));
        }
        QVector<KLinSegment> same;
        QVERIFY(linearizeSegments(s, low, high, tg.outLow, tg.outHigh, tols[attempts - 1], devDescr->maxSegments, &same));
        QCOMPARE(same.size(), seg.size());
    }

    void unusableRanges_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Spans under one unit, empty, reversed, NaN or infinite must all be refused, with the
        // output left empty.
        QTest::newRow("under one unit") << 100.0 << 100.5;
        QTest::newRow("empty") << 100.0 << 100.0;
        QTest::newRow("reversed") << 200.0 << 100.0;
        QTest::newRow("NaN") << double(NAN) << 100.0;
        QTest::newRow("infinite") << 0.0 << double(INFINITY);
    }
    void unusableRanges()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        const KSensor s = sensor(sidPt385);
        QVector<KLinSegment> seg;
        QVERIFY(!linearizeSegments(s, low, high, 4, 20, 0.01, 61, &seg));
        QVERIFY(seg.isEmpty());
    }

    void flatCharacteristicIsNotAccepted()
    {
        // A characteristic that does not move gives no slope: refused rather
        // than stored as NaN.
        static ksensor_data flat;
        // memset zeroes every field, and then only kind, x0, step and count are set, so whatever
        // else the record holds stays zero.
        std::memset(&flat, 0, sizeof flat);
        flat.kind = 2;
        flat.x0 = 0;
        flat.step = 1;
        flat.count = 100;
        KSensor s;
        s.load_data(flat);
        QVector<KLinSegment> seg;
        QVERIFY(!linearizeSegments(s, 0, 50, 0, 50, 1.0, 61, &seg));
    }
};

// Builds main with a QCoreApplication, since these tests need no GUI.
QTEST_GUILESS_MAIN(TestSeries)
#include "test_vrt_x7x_series.moc"
