// The ZKV-3xx pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways, while editing and while compared with a file whose
// long name heads the compare columns; and its lists written alike.
#include "kunheld.h"
#include "pagefit.h"
#include "shownnumber.h"
#include "tzkv3xx.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QSpinBox>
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
    // A file's numbers the boxes cannot hold: each box shows the file's
    // number whole, not the value the load left in it, until the user types
    // there; nothing on the page is cut meanwhile.
    void markedBoxesShowTheFile_data()
    {
        pagefit::addLanguageRoomRows();
    }
    void markedBoxesShowTheFile()
    {
        QFETCH(bool, inRussian);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"zkv-3xx_ru", "vrt-x7x_ru"})
                                       : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        TZKV3xx dev("ZKV-314-100-420-222-211");
        pagefit::PageHost page(&dev, room);
        QByteArray text;
        QCOMPARE(dev.write_config(&text), DevOperOk);
        const QList<QPair<QString, QString>> keys{
            {"Modbus address", "200"}, {"Safe state timeout", "100"}, {"Out2 CC timeout", "250"}};
        for (const auto& key : keys) {
            const QRegularExpression line(QString("\\b%1 = [^\r]*").arg(key.first));
            QVERIFY(line.match(QString::fromUtf8(text)).hasMatch());
            text = QString::fromUtf8(text).replace(line, QString("%1 = %2").arg(key.first, key.second)).toUtf8();
        }
        QCOMPARE(dev.read_config(text, false), DevOperOk);
        auto* address = dev.face->findChild<QSpinBox*>("mb_address_spin");
        auto* safeState = dev.face->findChild<QSpinBox*>("ss_time_spin");
        auto* activation = dev.face->findChild<QDoubleSpinBox*>("o2_cc_time_spin");
        QVERIFY(address && safeState && activation);
        const QList<QPair<QAbstractSpinBox*, QString>> boxes{
            {address, "200"},
            {safeState, "100" + safeState->suffix()},
            {activation, activation->locale().toString(0.25) + activation->suffix()}};
        for (const auto& b : boxes) {
            QVERIFY2(kunheld::isMarked(b.first), qPrintable(b.first->objectName()));
            QVERIFY(shownnumber::showTabOf(dev.tabs, b.first));
            QCOMPARE(shownnumber::text(b.first), b.second);
        }
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

        // The user's own number.
        QVERIFY(shownnumber::showTabOf(dev.tabs, activation));
        activation->setFocus();
        activation->selectAll();
        QTest::keyClicks(activation, activation->locale().toString(1.5));
        QTest::keyClick(activation, Qt::Key_Enter);
        QVERIFY(!kunheld::isMarked(activation));
        QCOMPARE(shownnumber::text(activation), activation->text());
        QCOMPARE(activation->value(), 1.5);
        QCOMPARE(shownnumber::text(safeState), "100" + safeState->suffix());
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
