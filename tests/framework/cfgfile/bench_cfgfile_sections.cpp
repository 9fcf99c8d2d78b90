// A configuration file that holds, besides a page's own sections, 100,000
// sections nobody reads: the reader, the lookups of a file check, and a
// VRT-670 page opening the file and comparing with it. Where the build runs
// benchmarks once, 1,000 sections and one page.
#include "benchonce.h"
#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const int extraSections = benchOnce() ? 1000 : 100000;

// A section line per number, the program's own sections behind them.
QByteArray withExtraSections(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + extraSections * 12);
    for (int i = 0; i < extraSections; ++i)
        out += "[x" + QByteArray::number(i) + "]\r\n";
    return out + text;
}

double ms(QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Counts the boxes an operation shows (there should be none).
class NoBoxes : public KDialogSeam
{
public:
    int shown = 0;
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        ++shown;
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    int execDialog(QDialog*) override { return 0; }
};

} // namespace

class BenchCfgSections : public QObject
{
    Q_OBJECT
private slots:
    void readerAndLookups()
    {
        const QString name = QString::fromUtf8(attr670[0].name);
        std::unique_ptr<KVRT670Device> dev(createVrt670Device(0, &name));
        QByteArray saved;
        QCOMPARE(dev->write_config(&saved), DevOperOk);
        const QByteArray text = withExtraSections(saved);
        QVERIFY(text.size() <= (1 << 20)); // a file the program opens

        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<KConfigTreeItem> tree(dev->config_to_tree(text));
        const double parsed = ms(clock);
        QVERIFY(tree);
        const int own = tree->children.size() - extraSections;
        QVERIFY(own >= 2);
        QCOMPARE(tree->children.at(extraSections - 1)->name, QString("[x%1]").arg(extraSections - 1));

        clock.restart();
        QVERIFY(dev->check_config_compatibility(tree.get()));
        int found = 0;
        for (int i = 0; i < extraSections; ++i)
            found += tree->find_name(QString("[x%1]").arg(i)) == tree->children.at(i);
        // The last section of the file, then names that are nowhere.
        QCOMPARE(tree->find_name(tree->children.last()->name), tree->children.last());
        for (int i = 0; i < 1000; ++i)
            QVERIFY(!tree->find_name(QString("[ x%1 ]").arg(i)));
        const double looked = ms(clock);
        QCOMPARE(found, extraSections);
        qInfo("%d bytes, %d sections: parsed in %.1f ms, %d lookups in %.1f ms", int(text.size()),
              int(tree->children.size()), parsed, extraSections + 1001, looked);
    }

    void pageOpensAndCompares()
    {
        NoBoxes boxes;
        kdialogs::installSeam(&boxes);
        QTemporaryDir dir;
        const QVector<int> rows = benchOnce() ? QVector<int>{0} : QVector<int>{0, attr670Qnty - 1};
        for (int row : rows) {
            const QString name = QString::fromUtf8(attr670[row].name);
            std::unique_ptr<KVRT670Device> source(createVrt670Device(row, &name));
            std::unique_ptr<KVRT670Device> page(createVrt670Device(row, &name));
            QByteArray saved;
            QCOMPARE(source->write_config(&saved), DevOperOk);
            // A value the fresh page does not show (and that leaves the
            // thresholds inside the range, which the page would mark).
            QByteArray edited = saved;
            edited.replace("Temperature max = 150\r\n", "Temperature max = 160\r\n");
            QVERIFY(edited != saved);
            const QByteArray text = withExtraSections(edited);

            QElapsedTimer clock;
            clock.start();
            QCOMPARE(page->read_config(text, false), DevOperOk);
            const double opened = ms(clock);
            QByteArray again;
            QCOMPARE(page->write_config(&again), DevOperOk);
            QVERIFY(again.contains("\r\nTemperature max = 160\r\n"));
            QVERIFY(!again.contains("\r\nTemperature max = 150\r\n"));

            QFile file(dir.filePath("many.cfg"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            file.close();
            QVERIFY(file.open(QIODevice::ReadOnly));
            clock.restart();
            QCOMPARE(source->compare_to_file(file), DevOperOk);
            const double compared = ms(clock);
            source->leave(true);
            QCOMPARE(boxes.shown, 0);
            qInfo("%s: %d bytes opened in %.1f ms, compared in %.1f ms", qPrintable(name), int(text.size()), opened,
                  compared);
        }
        kdialogs::installSeam(nullptr);
    }
};

QTEST_MAIN(BenchCfgSections)
#include "bench_cfgfile_sections.moc"
