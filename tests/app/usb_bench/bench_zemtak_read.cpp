// The time a 1631-byte image read through KZemtak takes beyond the 100 ms
// wait before each answer that the protocol itself requires: framing, the
// transport's report round trips and the simulator's turn-around.
#include "kusbhid.h"
#include "kzemtak.h"
#include "simanalog.h"

#include <QElapsedTimer>
#include <QtTest>

// Each run times the whole read and, separately, every wait the protocol asks for, so the printed
// excess is the total minus what was waited.
class BenchZemtakRead : public QObject
{
    Q_OBJECT
private slots:
    void readImage()
    {
        const int imageSize = 1631;
        const int block = 64;
        QByteArray image(imageSize, '\0');
        // Byte i holds i * 31 + 7 cut to a char, e.g. 7, 38, 69 for i = 0, 1, 2, so a block read
        // from the wrong address or out of order fails the final comparison.
        for (int i = 0; i < imageSize; ++i)
            image[i] = char(i * 31 + 7);

        SimAnalog sim;
        sim.setMemory(0x40, image);
        KUsbHid usb;
        KZemtak zemtak;
        zemtak.set_backend(&usb);
        QVERIFY(usb.adopt(sim.plug()));
        QVERIFY(zemtak.isAttached());

        qint64 waited = 0;
        int waits = 0;
        // The hook stands in for the protocol's pause before each answer: it spins for the asked
        // time, adds what really elapsed to waited and counts the call.
        zemtak.setWait([&](int ms) {
            QElapsedTimer t;
            t.start();
            spinWait(ms);
            waited += t.nsecsElapsed();
            ++waits;
        });

        QByteArray back;
        QElapsedTimer clock;
        qint64 total;
        clock.start();
        // 1631 bytes in 64-byte blocks give 25 full reads and a last one of 31 bytes, each from
        // 0x40 plus its offset.
        for (int at = 0; at < imageSize; at += block) {
            QByteArray part(qMin(block, imageSize - at), '\0');
            QVERIFY(zemtak.read_cfg_data(0x40 + at, &part));
            back += part;
        }
        total = clock.nsecsElapsed();
        QCOMPARE(back, image);
        // Rounded-up division, (1631 + 63) / 64 = 26, and one wait is expected per exchange.
        const int exchanges = (imageSize + block - 1) / block;
        QCOMPARE(waits, exchanges);
        // Nanoseconds become ms by 1e6 and µs by 1e3; the last figure spreads the excess over the
        // 26 exchanges.
        qInfo("%d exchanges, %.1f ms in all, %.1f ms required waits (%d x %d ms), %.3f ms beyond them "
              "(%.1f us per exchange)",
              exchanges, total / 1e6, waited / 1e6, exchanges, KZemtak::answerWait, (total - waited) / 1e6,
              (total - waited) / 1e3 / exchanges);
    }
};

QTEST_GUILESS_MAIN(BenchZemtakRead)
#include "bench_zemtak_read.moc"
