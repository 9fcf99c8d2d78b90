// Start-up and idle memory of the program with every plug-in of its folder.
//
// Each figure comes from a fresh process: this program runs itself as the
// tessaline program (runProgram, as main does, from the folder whose
// plugins/ and translations/ are the build's own) or as an empty main window
// of the same size, and reads what the child reports on one line.
//
// - startUp: from exec to all tiles shown, against the start-up's own waits
//   (the 500 ms before the final initialisation and its 500 ms of drawing);
//   also the child's processor time, which a busy machine disturbs less.
// - idleMemory: resident and peak memory and the heap in use after a while
//   at idle, against the empty window's.
//
// The benchmarks check what the window shows (a group tile per plug-in, a
// tile and a page per model), never the time or the size. TESS_BENCH_RUNS
// sets the number of children (5 and 3 by default, one where the build runs
// benchmarks once).
#include "benchonce.h"
#include "core.h"
#include "kdevice.h"
#include "kprogram.h"
#include "kshell.h"
#include "ktile.h"
#include "ui_core.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {

const char* const roleVariable = "TESS_BENCH_ROLE";
// The start-up's own waits: the timer before the final initialisation and
// the drawing time it gives the window before loading.
const int startupWaitsMs = 1000;
// How long both children stay idle before their memory is read.
const int idleMs = 1500;
// How long a child may take to report, and to end after it.
const int childWaitMs = 600000;

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Resident and peak resident memory in KiB, from the kernel's account.
void residentKiB(qint64& rss, qint64& hwm)
{
    rss = hwm = -1;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.at(0) == "VmRSS:")
            rss = parts.at(1).toLongLong();
        else if (parts.at(0) == "VmHWM:")
            hwm = parts.at(1).toLongLong();
    }
}

QString memoryFields()
{
    qint64 rss = 0, hwm = 0;
    residentKiB(rss, hwm);
    const struct mallinfo2 m = mallinfo2();
    return QStringLiteral("rss=%1 hwm=%2 heap=%3").arg(rss).arg(hwm).arg(qint64((m.uordblks + m.hblkhd) / 1024));
}

void report(const QString& fields)
{
    std::printf("BENCH %s\n", qPrintable(fields));
    std::fflush(stdout);
}

// What the window shows once it has started, or what is wrong with it.
QString shownFields(core* w)
{
    QStringList problems;
    int shownGroups = 0;
    for (KAbstractDeviceTile* g : w->groupTiles())
        if (g->isVisible())
            ++shownGroups;
    const QList<KDevice*> models = w->deviceModels();
    int tiled = 0;
    for (KDevice* d : models) {
        bool found = false;
        for (KAbstractDeviceTile* g : w->groupTiles())
            for (KAbstractDeviceTile* t : g->children())
                found = found || t->devName == d->dev_name();
        tiled += found ? 1 : 0;
        if (!d->face || w->form()->workspace->indexOf(d->face) < 1)
            problems << QStringLiteral("no page for ") + d->vis_name();
    }
    if (w->form()->pbar->isVisible())
        problems << QStringLiteral("progress still shown");
    // Polished widgets carry the style sheet's caches; a page nobody opened
    // need not.
    int polished = 0;
    for (QWidget* widget : QApplication::allWidgets())
        polished += widget->testAttribute(Qt::WA_WState_Polished) ? 1 : 0;
    return QStringLiteral("groups=%1 shown=%2 models=%3 tiled=%4 pages=%5 widgets=%6 polished=%8 problems=%7")
        .arg(w->groupTiles().size())
        .arg(shownGroups)
        .arg(models.size())
        .arg(tiled)
        .arg(w->form()->workspace->count() - 1)
        .arg(QApplication::allWidgets().size())
        .arg(problems.isEmpty() ? QStringLiteral("none") : problems.join(QLatin1Char(',')).replace(' ', '_'))
        .arg(polished);
}

// The program as it starts. With `idle` it stays a while before it reports
// its memory; either way it ends after the report.
int runAsProgram(int argc, char* argv[], bool idle)
{
    return runProgram(argc, argv, [idle](core* w) {
        // The tiles are drawn when the loop next runs; draw them now.
        QCoreApplication::processEvents();
        const QString shown = shownFields(w);
        const double cpu = cpuMs();
        if (!idle) {
            report(shown + QStringLiteral(" cpu=%1").arg(cpu, 0, 'f', 1));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        QTimer::singleShot(idleMs, qApp, [shown] {
            report(shown + QLatin1Char(' ') + memoryFields());
            QCoreApplication::quit();
        });
    });
}

// An empty main window of the program's first size, idle as long.
int runAsEmptyWindow(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect rect = startGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800));
    QMainWindow window;
    window.setGeometry(rect);
    window.show();
    QTimer::singleShot(idleMs + 500, &app, [] {
        report(memoryFields());
        QCoreApplication::quit();
    });
    return app.exec();
}

QMap<QString, QString> parse(const QByteArray& line)
{
    QMap<QString, QString> fields;
    for (const QByteArray& part : line.trimmed().split(' ')) {
        const int eq = part.indexOf('=');
        if (eq > 0)
            fields.insert(QString::fromLatin1(part.left(eq)), QString::fromLatin1(part.mid(eq + 1)));
    }
    return fields;
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

} // namespace

class BenchStartup : public QObject
{
    Q_OBJECT

    // One child in `role`; its report, and how long from exec to the report.
    QMap<QString, QString> child(const char* role, double* wallMs = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(roleVariable), QString::fromLatin1(role));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        p.start(QCoreApplication::applicationFilePath(), QStringList());
        // A sanitizer build on a loaded machine may take minutes to start.
        QDeadlineTimer deadline(childWaitMs);
        QByteArray line;
        while (!line.startsWith("BENCH ") && !deadline.hasExpired()) {
            if (p.canReadLine())
                line = p.readLine();
            else if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning)
                break;
        }
        const double wall = clock.nsecsElapsed() / 1e6;
        if (wallMs)
            *wallMs = wall;
        if (!p.waitForFinished(childWaitMs)) {
            p.kill();
            p.waitForFinished();
        }
        return line.startsWith("BENCH ") ? parse(line.mid(6)) : QMap<QString, QString>();
    }

    // The device plug-ins the folder holds, by the loader's file names.
    static int pluginsPresent()
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/lib");
        int n = 0;
        for (const QString& key : core::pluginKeys())
            if (QFile::exists(folder + key + ".so") || QFile::exists(folder + key + "_r.so"))
                ++n;
        return n;
    }

    // Every plug-in has its group tile shown, every model its tile and page.
    static void checkShown(const QMap<QString, QString>& f)
    {
        QVERIFY2(!f.isEmpty(), "the program did not report");
        QCOMPARE(f.value("problems"), QString("none"));
        QCOMPARE(f.value("groups").toInt(), pluginsPresent());
        QCOMPARE(f.value("shown").toInt(), pluginsPresent());
        QVERIFY(f.value("models").toInt() >= pluginsPresent());
        QCOMPARE(f.value("tiled"), f.value("models"));
        QCOMPARE(f.value("pages"), f.value("models"));
    }

private slots:
    void startUp()
    {
        QVERIFY2(pluginsPresent() > 0, "no device plug-in in the program folder");
        QVector<double> wall, cpu;
        QMap<QString, QString> last;
        for (int i = 0; i < benchRuns(5); ++i) {
            double ms = 0;
            last = child("startup", &ms);
            checkShown(last);
            if (QTest::currentTestFailed())
                return;
            wall << ms;
            cpu << last.value("cpu").toDouble();
        }
        const double w = median(wall);
        qInfo("start-up, exec to all tiles shown: %.0f ms (median of %d, %.0f..%.0f); the start-up's own waits "
              "%d ms, %.0f ms beyond them, ratio %.2f; processor time %.0f ms (median); %d plug-in(s), %d models, "
              "%d widgets (%d polished)",
              w, int(wall.size()), *std::min_element(wall.begin(), wall.end()),
              *std::max_element(wall.begin(), wall.end()), startupWaitsMs, w - startupWaitsMs,
              w / startupWaitsMs, median(cpu), pluginsPresent(), last.value("models").toInt(),
              last.value("widgets").toInt(), last.value("polished").toInt());
    }

    void idleMemory()
    {
        QVector<double> rss[2], hwm[2], heap[2];
        QMap<QString, QString> program;
        for (int i = 0; i < benchRuns(3); ++i) {
            program = child("idle");
            checkShown(program);
            if (QTest::currentTestFailed())
                return;
            const QMap<QString, QString> empty = child("empty");
            QVERIFY2(empty.value("rss").toInt() > 0, "the empty window did not report");
            const QMap<QString, QString>* both[2] = {&program, &empty};
            for (int k = 0; k < 2; ++k) {
                rss[k] << both[k]->value("rss").toDouble() / 1024;
                hwm[k] << both[k]->value("hwm").toDouble() / 1024;
                heap[k] << both[k]->value("heap").toDouble() / 1024;
            }
        }
        const double r[2] = {median(rss[0]), median(rss[1])};
        const double h[2] = {median(hwm[0]), median(hwm[1])};
        const double p[2] = {median(heap[0]), median(heap[1])};
        qInfo("idle memory on platform \"%s\", %d models (medians of %d): resident %.1f MiB against the empty "
              "window's %.1f MiB, %.1f MiB more, ratio %.2f; peak %.1f against %.1f MiB, %.1f MiB more, ratio %.2f; "
              "heap in use %.1f against %.1f MiB, %.1f MiB more",
              qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", "default")), program.value("models").toInt(),
              int(rss[0].size()), r[0], r[1], r[0] - r[1], r[0] / r[1], h[0], h[1], h[0] - h[1], h[0] / h[1],
              p[0], p[1], p[0] - p[1]);
    }
};

int main(int argc, char* argv[])
{
    const QByteArray role = qgetenv(roleVariable);
    if (role == "startup" || role == "idle")
        return runAsProgram(argc, argv, role == "idle");
    if (role == "empty")
        return runAsEmptyWindow(argc, argv);
    QCoreApplication app(argc, argv);
    BenchStartup bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_startup.moc"
