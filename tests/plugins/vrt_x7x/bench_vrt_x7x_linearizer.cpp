// Benchmark of the linearization search over the widest thermocouple
// ranges of both series. The digests are those of the full refit at every
// candidate (linreference.h), so a faster search must keep them. Where the
// build runs benchmarks once, each range is searched once, untimed.
#include "benchonce.h"
#include "klinearizer.h"
#include "ksensor.h"
#include "vrt_x7x_fixtures.h"

#include <QtTest>

using namespace x7xtest;

namespace {

// One FNV-1a step per byte: XOR the byte into the hash, then multiply by the 64-bit FNV prime with
// wraparound. Passing the previous hash back in chains several fields into one value, and since
// raw bytes are hashed, floats must match bit for bit.
uint64_t fnv(uint64_t h, const void* p, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t digest(const QVector<KLinSegment>& seg)
{
    // Starts from the 64-bit FNV offset basis, so an empty segment list digests to exactly this
    // value. Each segment is folded field by field in the order breakpoint, slope, intercept, so
    // padding inside KLinSegment never enters the hash, and changing that order changes every
    // expected digest.
    uint64_t h = 1469598103934665603ull;
    for (const KLinSegment& g : seg) {
        h = fnv(h, &g.breakpoint, sizeof g.breakpoint);
        h = fnv(h, &g.slope, sizeof g.slope);
        h = fnv(h, &g.intercept, sizeof g.intercept);
    }
    return h;
}

} // namespace

class BenchLinearize : public QObject
{
    Q_OBJECT
private slots:
    void linearize_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<int>("segments");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("VRT-670 A-1 0..2500") << 670 << int(sidA1) << 0.0f << 2500.0f << 39 << Q_UINT64_C(0x8789c05db20e0701);
        QTest::newRow("VRT-670 K -270..1370") << 670 << int(sidK) << -270.0f << 1370.0f << 55 << Q_UINT64_C(0x00e690dd3b544b1b);
        QTest::newRow("VRT-271 A-1 0..2500") << 271 << int(sidA1) << 0.0f << 2500.0f << 24 << Q_UINT64_C(0x10937871fe2990ac);
        QTest::newRow("VRT-271 K -270..1370") << 271 << int(sidK) << -270.0f << 1370.0f << 26 << Q_UINT64_C(0x92d6488db58c5c78);
    }
    void linearize()
    {
        QFETCH(int, series);
        QFETCH(int, id);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(int, segments);
        QFETCH(quint64, expected);
        const KDevDescr& d = series == 670 ? vrt670Descr : vrt271Descr;
        devDescr = &d;
        KSensor s;
        s.load_data(record(ESensorId(id)));
        // The first series maps the input range onto an output of the same width (K: -270..1370
        // gives span 1640); the second always maps onto 4..20 with span 16.
        const float outLow = series == 670 ? low : 4;
        const float outHigh = series == 670 ? high : 20;
        const float span = series == 670 ? high - low : 16;
        QVector<KLinSegment> seg;
        bool ok = false;
        // With benchOnce the search runs once, untimed; otherwise QBENCHMARK may repeat the block,
        // and ok and seg hold the result of its last run.
        if (benchOnce()) {
            ok = linearizeWithin(s, low, high, outLow, outHigh, span, d, &seg);
        } else {
            QBENCHMARK {
                ok = linearizeWithin(s, low, high, outLow, outHigh, span, d, &seg);
            }
        }
        QVERIFY(ok);
        QCOMPARE(seg.size(), segments);
        QCOMPARE(quint64(digest(seg)), expected);
    }
};

QTEST_GUILESS_MAIN(BenchLinearize)
#include "bench_vrt_x7x_linearizer.moc"
