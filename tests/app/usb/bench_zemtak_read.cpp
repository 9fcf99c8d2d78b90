// The time a 1631-byte image read through KZemtak takes against the 100 ms
// wait before each answer that the protocol itself requires (26 x 100 ms):
// framing, the transport's report round trips, the simulator's turn-around
// and waits that end late because the machine gave the thread away. The
// waits are timed too, to tell the program's own share from the late ones.
#include "kusbhid.h"
#include "kzemtak.h"
#include "simanalog.h"

#include <QElapsedTimer>
#include <QtTest>

class BenchZemtakRead : public QObject
{
    Q_OBJECT
private slots:
    void readImage()
    {
        const int imageSize = 1631;
        const int block = 64;
        QByteArray image(imageSize, '\0');
        for (int i = 0; i < imageSize; ++i)
            image[i] = char(i * 31 + 7);

        SimAnalog sim;
        sim.setMemory(0x40, image);
        KUsbHid usb;
        // A simulator late on a busy machine is waited for, not taken for silent.
        usb.setServedCheck(SimHidDevice::allServed);
        KZemtak zemtak;
        zemtak.set_backend(&usb);
        QVERIFY(usb.adopt(sim.plug()));
        QVERIFY(zemtak.isAttached());

        qint64 waited = 0;
        int waits = 0;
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
        for (int at = 0; at < imageSize; at += block) {
            QByteArray part(qMin(block, imageSize - at), '\0');
            QVERIFY(zemtak.read_cfg_data(0x40 + at, &part));
            back += part;
        }
        total = clock.nsecsElapsed();
        QCOMPARE(back, image);
        const int exchanges = (imageSize + block - 1) / block;
        QCOMPARE(waits, exchanges);
        const double required = double(exchanges) * KZemtak::answerWait * 1e6;
        qInfo("%d exchanges, %.1f ms in all against the %.0f ms the protocol requires (%d x %d ms): %.3f ms "
              "beyond them (%.1f us per exchange), ratio %.4f; %.3f ms of it outside the waits, %.3f ms in waits "
              "that ended late",
              exchanges, total / 1e6, required / 1e6, exchanges, KZemtak::answerWait, (total - required) / 1e6,
              (total - required) / 1e3 / exchanges, total / required, (total - waited) / 1e6,
              (waited - required) / 1e6);
    }
};

QTEST_GUILESS_MAIN(BenchZemtakRead)
#include "bench_zemtak_read.moc"
