// The VRT-820 pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways while editing and while compared with a file, the
// longest line codings chosen; and the diagram beside or below the settings,
// drawn to scale with every text readable.
#include "kvrt820_form.h"
#include "pagefit.h"
#include "vrt_820_testing.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace vrt820test;

namespace {

// A page in the language installed now: the series translates its full
// lists once, with the first page it makes, as the program does in the one
// language it runs in; a test that changes the language makes them anew.
std::unique_ptr<KVRT820> pageIn(int model)
{
    KVRT820::is_translated = false;
    return std::unique_ptr<KVRT820>(createVrt820Device(modelNames[model]));
}

} // namespace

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
        std::unique_ptr<KVRT820> dev = pageIn(model);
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
#ifdef TESSALINE_DIAGRAMS
    // Every text of the diagram is drawn at 9 px or more, the drawing to
    // scale, in both languages on both screens: with the longest line
    // codings chosen, and with the UART rows shown besides.
    void diagramTextsReadable_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<bool>("uart");
        for (bool ru : {false, true})
            for (int model = 0; model < vrt820ModelQnty; ++model)
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    for (bool uart : {false, true})
                        QTest::addRow("%s %s %dx%d%s", ru ? "ru" : "en", modelNames[model], room.width(),
                                      room.height(), uart ? " UART" : "")
                            << ru << model << room << uart;
    }
    void diagramTextsReadable()
    {
        QFETCH(bool, inRussian);
        QFETCH(int, model);
        QFETCH(QSize, room);
        QFETCH(bool, uart);
        // The smallest text of the drawings, in canvas units.
        int smallest = 1000;
        const QRegularExpression fontSize(QStringLiteral("font-size=\"(\\d+(\\.\\d+)?)\""));
        for (const QString& name : QDir(":/vrt820/modes").entryList(QDir::Files)) {
            QFile f(":/vrt820/modes/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto sizes = fontSize.globalMatch(QString::fromUtf8(f.readAll()));
            while (sizes.hasNext())
                smallest = qMin(smallest, int(sizes.next().captured(1).toDouble()));
        }
        QVERIFY(smallest < 1000);

        const auto russian = inRussian ? pagefit::russian({"vrt-820_ru"}) : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        std::unique_ptr<KVRT820> dev = pageIn(model);
        pagefit::PageHost page(dev.get(), room);
        Ui_KVRT820* ui = dev->form();
        QComboBox* commutation = dev->hasTransmitter() ? ui->optical_tx_comm_combo : ui->optical_rx_comm_combo;
        if (uart)
            QVERIFY(choose(commutation, commutation->itemText(commutation->count() - 1)));
        for (QComboBox* coding : {ui->optical_tx_coding_combo, ui->optical_rx_coding_combo})
            if (coding->isVisibleTo(ui->scrollAreaWidgetContents) && coding->count() > 0)
                QVERIFY(choose(coding, coding->itemText(coding->count() - 1)));
        QCOMPARE(ui->baud_rate_combo->isVisibleTo(ui->scrollAreaWidgetContents), uart);
        pagefit::PageHost::settle();
        const QSize drawn = ui->picture->size();
        QVERIFY2(qAbs(drawn.height() - drawn.width() * 0.7) <= 1, qPrintable(QString("drawn at %1 x %2")
                                                                                  .arg(drawn.width())
                                                                                  .arg(drawn.height())));
        const double pixels = smallest * drawn.width() / 1000.0;
        QVERIFY2(pixels >= 9, qPrintable(QString("the smallest text, %1 units, is %2 px at %3 x %4")
                                             .arg(smallest)
                                             .arg(pixels)
                                             .arg(drawn.width())
                                             .arg(drawn.height())));
        const QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
#endif
};

QTEST_MAIN(TestVrt820Fit)
#include "test_vrt_820_fit.moc"
