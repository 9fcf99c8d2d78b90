// The ZKV-3xx pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways, while editing and while compared with a file whose
// long name heads the compare columns; and its lists written alike.
#include "pagefit.h"
#include "tzkv3xx.h"

#include <QComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestZkv3xxFit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("room");
        for (bool ru : {false, true})
            for (const char* model : {"ZKV-314-100-420-222-211", "ZKV-314-110-420-111-111", "ZKV-325"})
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    QTest::addRow("%s %s %dx%d", ru ? "ru" : "en", model, room.width(), room.height())
                        << ru << QString(model) << room;
    }
    void fits()
    {
        QFETCH(bool, inRussian);
        QFETCH(QString, model);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"zkv-3xx_ru", "vrt-x7x_ru"})
                                       : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        TZKV3xx dev(model);
        if (inRussian)
            QVERIFY(dev.tabs->tabText(0) != "Input/Output settings");
        pagefit::PageHost page(&dev, room);
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTemporaryDir folder;
        QCOMPARE(pagefit::compareWithOwnFile(&dev, folder.path()), 0);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("compared: " + faults.join('\n')));
        dev.leave(true);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("back: " + faults.join('\n')));
    }
    // Every list of the page writes its items with one capitalisation, as
    // its other lists do: a capital first letter.
    void oneCapitalisationPerList_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::newRow("en") << false;
        QTest::newRow("ru") << true;
    }
    void oneCapitalisationPerList()
    {
        QFETCH(bool, inRussian);
        const auto russian = inRussian ? pagefit::russian({"zkv-3xx_ru", "vrt-x7x_ru"})
                                       : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        TZKV3xx dev("ZKV-314-100-420-222-211");
        QStringList lower;
        for (const QComboBox* combo : dev.face->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i).left(1) != combo->itemText(i).left(1).toUpper())
                    lower << combo->objectName() + ": " + combo->itemText(i);
        QVERIFY2(lower.isEmpty(), qPrintable(lower.join('\n')));
    }
};

QTEST_MAIN(TestZkv3xxFit)
#include "test_zkv_3xx_fit.moc"
