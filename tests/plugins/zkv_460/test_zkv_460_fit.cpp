// The ZKV-460 pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways while editing and while compared with a file; the
// slave address list in bands as wide as the page, every address in sight;
// a cell that a message names is brought into sight and focused.
#include "kelidinglabel.h"
#include "kunheld.h"
#include "pagefit.h"
#include "scripteddialogs.h"
#include "shownnumber.h"
#include "taddrtable.h"
#include "tzkv460.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

QLineEdit* cell(const TZKV460& dev, int column)
{
    return qobject_cast<QLineEdit*>(dev.masterForm()->slave_addrs_table->cellWidget(0, column));
}

// Sets the number of slaves as a user types it.
void typeSlaves(TZKV460& dev, int count)
{
    QSpinBox* spin = dev.masterForm()->slave_qnty_spin;
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(count));
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), count);
}

// Where a cell stands in the page's scroll area: inside its visible part.
bool inSight(const TZKV460& dev, QWidget* w)
{
    QScrollArea* area = dev.masterForm()->scrollArea;
    const QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
    if (!area->viewport()->rect().contains(r))
        qWarning() << "cell at" << r << "viewport" << area->viewport()->rect() << "scrolled" << area->verticalScrollBar()->value()
                   << "of" << area->verticalScrollBar()->maximum();
    return area->viewport()->rect().contains(r);
}

} // namespace

class TestZkv460Fit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<int>("slaves");
        QTest::addColumn<QSize>("room");
        for (bool ru : {false, true})
            for (int slaves : {16, 60})
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    QTest::addRow("%s %d slaves %dx%d", ru ? "ru" : "en", slaves, room.width(), room.height())
                        << ru << slaves << room;
    }
    void fits()
    {
        QFETCH(bool, inRussian);
        QFETCH(int, slaves);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"zkv-460_ru", "vrt-x7x_ru"})
                                       : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        TZKV460 dev("ZKV-460-110-000-110");
        if (inRussian)
            QVERIFY(dev.tabs->tabText(0) != "Master settings");
        pagefit::PageHost page(&dev, room);
        typeSlaves(dev, slaves);
        pagefit::PageHost::settle();
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTemporaryDir folder;
        QCOMPARE(pagefit::compareWithOwnFile(&dev, folder.path()), 0);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("compared: " + faults.join('\n')));
        dev.leave(true);
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("back: " + faults.join('\n')));

        // A file name of ordinary length is shown whole: the address table
        // leaves the compare column its room.
        QCOMPARE(pagefit::compareWithOwnFile(&dev, folder.path(), "z460-bad-a.cfg"), 0);
        pagefit::PageHost::settle();
        auto* heading = qobject_cast<KElidingLabel*>(dev.masterForm()->cmp_dest);
        QVERIFY(heading && heading->isVisible());
        QVERIFY2(!heading->isElided(), qPrintable(heading->shownText()));
        QCOMPARE(heading->shownText(), QString("z460-bad-a.cfg"));
        faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable("compared, short name: " + faults.join('\n')));
        dev.leave(true);
    }

    void addressListUsesTheWidth_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::newRow("1366x768") << pagefit::at1366x768;
        QTest::newRow("1920x1080") << pagefit::at1920x1080;
    }
    // Sixty slaves: the cells stand in bands as wide as the page allows,
    // every cell whole and in sight without scrolling sideways.
    void addressListUsesTheWidth()
    {
        QFETCH(QSize, room);
        TZKV460 dev("ZKV-460-100-000-100");
        pagefit::PageHost page(&dev, room);
        typeSlaves(dev, 60);
        pagefit::PageHost::settle();
        auto* table = qobject_cast<TAddrTable*>(dev.masterForm()->slave_addrs_table);
        QVERIFY(table);
        const int perBand = table->slavesPerBand();
        const int cellWidth = cell(dev, 0)->width();
        // No more room beside the last cell of a band than for one more cell
        // and the table's frame.
        QVERIFY2(table->width() - perBand * table->horizontalHeader()->defaultSectionSize() < 2 * cellWidth,
                 qPrintable(QString("%1 cells a band in %2").arg(perBand).arg(table->width())));
        QVERIFY(perBand >= 16);
        QList<int> rows;
        for (int c = 0; c < 60; ++c) {
            QLineEdit* edit = cell(dev, c);
            QVERIFY(edit && edit->isVisible());
            const QPoint at = edit->mapTo(table, QPoint());
            QVERIFY2(at.x() >= 0 && at.x() + edit->width() <= table->width(), qPrintable(QString::number(c + 1)));
            QCOMPARE(c / perBand, table->bandOf(c));
            if (!rows.contains(at.y()))
                rows << at.y();
        }
        QCOMPARE(rows.size(), (60 + perBand - 1) / perBand);
        const QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void namedCellIsShown_data()
    {
        QTest::addColumn<int>("slave");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString place = "Master settings › Slave addresses › ";
        const QString refused = "\nSaving that data is not possible!";
        QTest::newRow("repeated") << 53 << "3" << place + "No. 3 and No. 53 hold the same address 3" + refused;
        QTest::newRow("out of range") << 41 << "248" << place + "No. 41: 248 — an address is 1 to 247" + refused;
        QTest::newRow("empty") << 60 << "" << place + "No. 60: no address" + refused;
    }
    // A write refused for a cell brings the user to it: the first tab, the
    // page scrolled to the cell, the cell focused with its text selected.
    void namedCellIsShown()
    {
        QFETCH(int, slave);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TZKV460 dev("ZKV-460-100-000-100");
        // A low window, so that the cell lies below the fold.
        pagefit::PageHost page(&dev, QSize(pagefit::at1366x768.width(), 160));
        typeSlaves(dev, 60);
        QLineEdit* edit = cell(dev, slave - 1);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        dev.masterForm()->slave_qnty_spin->setFocus();
        dev.tabs->setCurrentIndex(2);
        pagefit::PageHost::settle();
        QByteArray text;
        QCOMPARE(dev.write_config(&text), DevOperCancelled);
        QCOMPARE(dialogs.messageTexts(), QStringList{message});
        pagefit::PageHost::settle();
        QCOMPARE(dev.tabs->currentIndex(), 0);
        QCOMPARE(page.host()->focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(edit->selectedText(), typed);
        QVERIFY(inSight(dev, edit));
    }

    // A file's polling time and Modbus address that the boxes cannot hold:
    // each box shows the file's number whole, not the value the load left
    // in it, until the user types there; nothing is cut meanwhile.
    void markedBoxesShowTheFile_data()
    {
        pagefit::addLanguageRoomRows();
    }
    void markedBoxesShowTheFile()
    {
        QFETCH(bool, inRussian);
        QFETCH(QSize, room);
        const auto russian = inRussian ? pagefit::russian({"zkv-460_ru", "vrt-x7x_ru"})
                                       : std::vector<std::unique_ptr<QTranslator>>();
        QVERIFY(!inRussian || !russian.empty());
        TZKV460 dev("ZKV-460-110-000-110");
        pagefit::PageHost page(&dev, room);
        QByteArray file;
        QCOMPARE(dev.write_config(&file), DevOperOk);
        for (const auto& key : QList<QPair<QByteArray, QByteArray>>{{"Modbus address", "0"},
                                                                    {"Polling time", "99999"}}) {
            const int at = file.indexOf("\n" + key.first + " = ");
            QVERIFY(at >= 0);
            file.replace(at + 1, file.indexOf("\r\n", at) - at - 1, key.first + " = " + key.second);
        }
        QCOMPARE(dev.read_config(file, false), DevOperOk);
        auto* address = dev.face->findChild<QSpinBox*>("mb_address_spin");
        auto* polling = dev.face->findChild<QSpinBox*>("polling_time_spin");
        QVERIFY(address && polling);
        QVERIFY(kunheld::isMarked(address) && kunheld::isMarked(polling));
        QVERIFY(shownnumber::showTabOf(dev.tabs, address));
        QCOMPARE(shownnumber::text(address), QString("0"));
        QVERIFY(shownnumber::showTabOf(dev.tabs, polling));
        QCOMPARE(shownnumber::text(polling), "99999" + polling->suffix());
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

        // The user's own number.
        polling->setFocus();
        polling->selectAll();
        QTest::keyClicks(polling, "500");
        QTest::keyClick(polling, Qt::Key_Enter);
        QVERIFY(!kunheld::isMarked(polling));
        QCOMPARE(shownnumber::text(polling), "500" + polling->suffix());
        QCOMPARE(shownnumber::text(address), QString("0"));
    }
};

QTEST_MAIN(TestZkv460Fit)
#include "test_zkv_460_fit.moc"
