// Reading and writing a VRT-670 configuration image through the main window,
// against the USB simulator behind the real transport, with the protocol's
// real 100 ms wait before every answer. Each figure is set against the waits
// the exchanges themselves require (exchanges x 100 ms); the same operations
// with every wait at zero give the program's own share directly.
//
// A benchmark: it checks what the device and the page hold after each
// operation, never the time. Run build/tests/bin/bench_vrt670_transfer for
// the figures (TESS_BENCH_RUNS sets the number of rounds, 3 by default, one
// where the build runs benchmarks once).
#include "benchonce.h"
#include "core.h"
#include "kdevice.h"
#include "kfileproto.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kwait.h"
#include "kzemtak.h"
#include "scripteddialogs.h"
#include "simanalog.h"
#include "ui_core.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

const int imageBase = 2000;
const int imageSize = 1631;
// The two-channel model with both outputs: the largest page of the series.
const char* const modelName = "ВРТ-670-220";
const int modelId = 80;

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

struct Figures
{
    QVector<double> ms;      // each operation, from the click to its return
    QVector<double> waited;  // of which spent in the protocol's waits
    int exchanges = 0;
};

// The protocol's wait as the program spins it, timed: a wait that ends late
// (the machine gave the thread away) shows as waited beyond the requirement.
double spunMs = 0;
void timedSpin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    spinWait(ms);
    spunMs += clock.nsecsElapsed() / 1e6;
}

} // namespace

class BenchVrt670Transfer : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<core> win;
    std::unique_ptr<ScriptedDialogs> dialogs;
    KDevice* model = nullptr;
    SimAnalog sim;
    QByteArray defaults;  // the page's defaults as written
    QByteArray changed;   // a configuration that differs on both channels

    // What the page writes, through a file standing in for the device.
    QByteArray pageImage()
    {
        const QString file = folder.filePath("page.bin");
        QFile::remove(file);
        {
            KFileProto image(file);
            if (model->write_cfg_to_device(&image) != DevOperOk)
                return QByteArray();
        }
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().mid(imageBase, imageSize) : QByteArray();
    }

    template <class W> W* inChannel(int channel, const char* name) const
    {
        int seen = 0;
        for (QWidget* w : model->face->findChildren<QWidget*>("KVRTx7x"))
            if (seen++ == channel)
                return w->findChild<W*>(name);
        return nullptr;
    }

    // Changes on both channels that the diagram shows: another sensor, other
    // output kinds, a threshold mode.
    void changePage()
    {
        auto* type2 = inChannel<QComboBox>(1, "sensorTypeCombo");
        auto* char2 = inChannel<QComboBox>(1, "sensorCharCombo");
        auto* out1 = inChannel<QComboBox>(0, "out_combo");
        auto* out2 = inChannel<QComboBox>(1, "out_combo");
        auto* threshold = inChannel<QComboBox>(0, "threshold_combo");
        auto* tMax = inChannel<QDoubleSpinBox>(0, "t_max_spin");
        QVERIFY(type2 && char2 && out1 && out2 && threshold && tMax);
        type2->setCurrentIndex(1);
        const int k = char2->findText("K");
        QVERIFY(k >= 0);
        char2->setCurrentIndex(k);
        out1->setCurrentIndex(3);
        out2->setCurrentIndex(0);
        threshold->setCurrentIndex(1);
        tMax->setValue(300);
    }

    // One operation by its button; how long it took and how many exchanges.
    void timed(QPushButton* button, Figures& f)
    {
        // The window has drawn what came before, as it has when a user clicks.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const int before = sim.receivedCount();
        spunMs = 0;
        QElapsedTimer clock;
        clock.start();
        button->click();
        f.ms << clock.nsecsElapsed() / 1e6;
        f.waited << spunMs;
        f.exchanges = sim.receivedCount() - before;
    }

    // Reads `image` from the device, then writes the page's defaults back.
    void round(Figures& read, Figures& write)
    {
        Ui_core* ui = win->form();
        sim.setMemory(imageBase, changed);
        dialogs->messages.clear();
        timed(ui->read_eeprom_btn, read);
        QCOMPARE(dialogs->messages.size(), 0);
        QCOMPARE(ui->pbar->format(), QString("Done"));
        QCOMPARE(pageImage().toHex(), changed.toHex());

        ui->reset_defaults_btn->click();
        QCOMPARE(pageImage().toHex(), defaults.toHex());
        timed(ui->write_eeprom_btn, write);
        QCOMPARE(dialogs->messages.size(), 0);
        QCOMPARE(ui->pbar->format(), QString("Done"));
        QVERIFY(sim.sync());
        QCOMPARE(sim.memory(imageBase, imageSize).toHex(), defaults.toHex());
    }

    static void report(const char* what, const Figures& real, const Figures& none)
    {
        const double required = real.exchanges * double(KZemtak::answerWait);
        const double m = median(real.ms);
        QVector<double> outside;
        for (int i = 0; i < real.ms.size(); ++i)
            outside << real.ms.at(i) - real.waited.at(i);
        qInfo("%s: %.0f ms with the real waits (median of %d) for %d exchanges, which require %.0f ms: %.1f ms "
              "beyond them, ratio %.4f; %.1f ms of it outside the waits (the rest: waits that ended late); with "
              "the waits at zero %.1f ms",
              what, m, int(real.ms.size()), real.exchanges, required, m - required, m / required, median(outside),
              median(none.ms));
    }

private slots:
    void initTestCase()
    {
        initShellResources();
        QVERIFY(folder.isValid());
        // A fresh program folder (settings at their defaults) with the
        // build's plug-ins.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/plugins", folder.filePath("plugins")));
        core::setProgramFolder(folder.path());
        dialogs.reset(new ScriptedDialogs);

        win.reset(new core(QRect(10, 10, 1200, 700)));
        win->setProgressHideDelay(20);
        win->show();
        win->loadDevicePlugins();
        for (KDevice* d : win->deviceModels())
            if (d->dev_name() == QString::fromUtf8(modelName))
                model = d;
        QVERIFY2(model, "no VRT-670-220 model: is the plug-in built?");
        QVERIFY2(inChannel<QComboBox>(0, "sensorTypeCombo")->count() >= 2, "sensor libraries missing");

        defaults = pageImage();
        QCOMPARE(defaults.size(), imageSize);
        changePage();
        changed = pageImage();
        QCOMPARE(changed.size(), imageSize);
        QVERIFY(changed != defaults);
        model->set_fixed_config(0);
        QCOMPARE(pageImage().toHex(), defaults.toHex());

        sim.setDeviceId(quint8(modelId));
        sim.setIdString(QString::fromUtf8(modelName));
        sim.setMfgDigits(QByteArray("\0\0\0\0\1\2\3\4", 8));
        sim.setMemory(imageBase, defaults);
        // A simulator late on a busy machine is waited for, not taken for silent.
        win->usbTransport()->setServedCheck(SimHidDevice::allServed);
        QVERIFY(win->usbTransport()->adopt(sim.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(win->device(), model);
        QVERIFY(win->link());
    }

    void readAndWrite()
    {
        win->vrtProto()->setWait(timedSpin);
        const int rounds = benchRuns(3);
        Figures read, write, readNone, writeNone;
        for (int i = 0; i < rounds; ++i) {
            round(read, write);
            if (QTest::currentTestFailed())
                return;
        }
        const KWait none = [](int) {};
        win->vrtProto()->setWait(none);
        for (int i = 0; i < rounds; ++i) {
            round(readNone, writeNone);
            if (QTest::currentTestFailed())
                return;
        }
        win->vrtProto()->setWait(KWait());
        // The image in 64-byte blocks, one exchange each.
        const int blocks = (imageSize + 63) / 64;
        QCOMPARE(read.exchanges, blocks);
        QCOMPARE(write.exchanges, blocks);
        report("read through the main window", read, readNone);
        report("write through the main window", write, writeNone);
    }

    void cleanupTestCase()
    {
        win.reset();
        dialogs.reset();
    }
};

QTEST_MAIN(BenchVrt670Transfer)
#include "bench_vrt_670_transfer.moc"
