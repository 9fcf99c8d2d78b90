// The VRT-820 pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways while editing and while compared with a file, the
// longest line codings chosen.
#include "kvrt820_form.h"
#include "pagefit.h"
#include "vrt_820_testing.h"

#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace vrt820test;

class TestVrt820Fit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("room");
        for (bool ru : {false, true})
            for (int model = 0; model < vrt820ModelQnty; ++model)
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    QTest::addRow("%s %s %dx%d", ru ? "ru" : "en", modelNames[model], room.width(), room.height())
                        << ru << model << room;
    }
    void fits()
    {
        QFETCH(bool, inRussian);
        QFETCH(int, model);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"vrt-820_ru"}) : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        std::unique_ptr<KVRT820> dev(createVrt820Device(modelNames[model]));
        pagefit::PageHost page(dev.get(), room);
        // The longest texts the codings offer, where the variant shows them.
        Ui_KVRT820* ui = dev->form();
        for (QComboBox* coding : {ui->optical_tx_coding_combo, ui->optical_rx_coding_combo})
            if (coding->isVisibleTo(ui->scrollAreaWidgetContents) && coding->count() > 0)
                QVERIFY(choose(coding, coding->itemText(coding->count() - 1)));
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTemporaryDir folder;
        QCOMPARE(pagefit::compareWithOwnFile(dev.get(), folder.path()), 0);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("compared: " + faults.join('\n')));
        dev->leave(true);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("back: " + faults.join('\n')));
        // A port direction read other than the commutations give: the note
        // under the ports' caption.
        QByteArray image = dev->imageFromPage();
        image[16] = char((image.at(16) + 1) % 3);
        dev->imageToPage(image, true);
        QVERIFY(dev->directionsNote()->isVisibleTo(ui->scrollAreaWidgetContents));
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("directions marked: " + faults.join('\n')));
    }
};

QTEST_MAIN(TestVrt820Fit)
#include "test_vrt_820_fit.moc"
