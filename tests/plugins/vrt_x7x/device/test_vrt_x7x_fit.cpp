// The VRT-670 and VRT-271 pages (X7X_SERIES 670 or 271) in both languages at
// the room the main window gives a page on a 1366 x 768 and a 1920 x 1080
// screen: no text cut and nothing scrolling sideways while editing and
// while compared with a file whose long name heads the compare columns.
#include "pagefit.h"

#if X7X_SERIES == 670
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"
#define ATTR attr670
#define ATTR_QNTY attr670Qnty
#define CREATE createVrt670Device
#else
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271tables.h"
#define ATTR attr271
#define ATTR_QNTY attr271Qnty
#define CREATE createVrt271Device
#endif

#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {

// The model names, kept for the devices' lifetime as the plug-in keeps them.
const QStringList& modelNames()
{
    static QStringList names;
    if (names.isEmpty())
        for (const devattr_t& a : ATTR)
            names << QString::fromUtf8(a.name);
    return names;
}

} // namespace

class TestX7xFit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<int>("row");
        QTest::addColumn<QSize>("room");
        for (bool ru : {false, true})
            for (int row = 0; row < ATTR_QNTY; ++row)
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    QTest::addRow("%s %s %dx%d", ru ? "ru" : "en", ATTR[row].name, room.width(), room.height())
                        << ru << row << room;
    }
    void fits()
    {
        QFETCH(bool, inRussian);
        QFETCH(int, row);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"vrt-x7x_ru"}) : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        std::unique_ptr<KDevice> dev(CREATE(row, &modelNames().at(row)));
        pagefit::PageHost page(dev.get(), room);
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTemporaryDir folder;
        QCOMPARE(pagefit::compareWithOwnFile(dev.get(), folder.path()), 0);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("compared: " + faults.join('\n')));
        dev->leave(true);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("back: " + faults.join('\n')));
    }
};

QTEST_MAIN(TestX7xFit)
#include "test_vrt_x7x_fit.moc"
