// The VRT-640 pages in both languages at the room the main window gives a
// page on a 1366 x 768 and a 1920 x 1080 screen: no text cut and nothing
// scrolling sideways while editing and while compared with a file; and the
// place picture takes the free room of the page, the capitals and digits of
// its every text at least 9 pixels high and dark.
#include "kvrt640_form.h"
#include "kunheld.h"
#include "kvrt640device.h"
#include "pagefit.h"
#include "shownnumber.h"

#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>
#ifdef TESSALINE_DIAGRAMS
#include <QSvgRenderer>
#endif

namespace {

enum Items { itemNone = 0, item2Channels = 3, itemVrt10X = 4, itemVrt12X = 6, itemVrt5XX = 9, itemVrt735 = 10 };

// Steps a combo box to `index` with the arrow keys, as a user does.
void choose(QComboBox* combo, int index)
{
    while (combo->currentIndex() != index) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < index ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return;
    }
}

#ifdef TESSALINE_DIAGRAMS
struct Text
{
    QString text;
    double size = 0;
    QColor fill;
    QString family;
};

// How high a capital or a digit of a font stands, per unit of its size.
double capitals(const QString& family)
{
    QFont font(family);
    font.setPixelSize(100);
    return QFontMetricsF(font).capHeight() / 100;
}

// The texts of an SVG document with their font size and fill, as written on
// the element or inherited from a group around it.
QList<Text> svgTexts(const QByteArray& svg)
{
    QList<Text> texts;
    QXmlStreamReader xml(svg);
    struct Style
    {
        double size = 0;
        QColor fill;
        QString family;
    };
    QList<Style> stack{Style()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            auto inherited = stack.last();
            const auto a = xml.attributes();
            if (a.hasAttribute("font-size"))
                inherited.size = a.value("font-size").toDouble();
            if (a.hasAttribute("fill") && a.value("fill") != QLatin1String("none"))
                inherited.fill = QColor(a.value("fill").toString());
            if (a.hasAttribute("font-family"))
                inherited.family = a.value("font-family").toString().remove('\'').remove('"');
            stack << inherited;
            if (xml.name() == QLatin1String("text")) {
                const QString content = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                stack.removeLast();
                if (!content.isEmpty())
                    texts << Text{content, inherited.size, inherited.fill, inherited.family};
            }
        } else if (xml.isEndElement()) {
            stack.removeLast();
        }
    }
    return texts;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
#endif

std::vector<std::unique_ptr<QTranslator>> language(bool inRussian)
{
    return inRussian ? pagefit::russian({"vrt-640_ru", "vrt-x7x_ru"}) : std::vector<std::unique_ptr<QTranslator>>();
}

} // namespace

class TestVrt640Fit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<bool>("inRussian");
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("room");
        for (bool ru : {false, true})
            for (int id : {70, 71})
                for (QSize room : {pagefit::at1366x768, pagefit::at1920x1080})
                    QTest::addRow("%s %d %dx%d", ru ? "ru" : "en", id, room.width(), room.height()) << ru << id << room;
    }
    void fits()
    {
        QFETCH(bool, inRussian);
        QFETCH(int, id);
        QFETCH(QSize, room);
        const auto russian = language(inRussian);
        QVERIFY(!inRussian || !russian.empty());
        KVRT640 dev(EVRTDevId(id), id == 71 ? "VRT-640-202" : "VRT-640-102");
        pagefit::PageHost page(&dev, room);
        // Every place shown, each with its own module.
        choose(dev.form()->conf_type_combo, 1);
        for (int p = 0; p < dev.places(); ++p)
            choose(dev.place(p).combo, p % 2 ? itemVrt12X : item2Channels);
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

    void pictureReads_data() { fits_data(); }
    void pictureReads()
    {
#ifndef TESSALINE_DIAGRAMS
        QSKIP("the edition without pictures has none");
#else
        QFETCH(bool, inRussian);
        QFETCH(int, id);
        QFETCH(QSize, room);
        const auto russian = language(inRussian);
        QVERIFY(!inRussian || !russian.empty());
        KVRT640 dev(EVRTDevId(id), id == 71 ? "VRT-640-202" : "VRT-640-102");
        pagefit::PageHost page(&dev, room);
        // Modules with channels and with names.
        choose(dev.form()->conf_type_combo, 1);
        const int modules[] = {itemVrt10X, itemVrt12X, itemVrt5XX, itemVrt735, itemNone, item2Channels};
        for (int p = 0; p < dev.places(); ++p)
            choose(dev.place(p).combo, modules[p % 6]);
        // And a module of an id the program does not know, in place 2: the
        // page's own file with that place's module changed (a file without
        // the other places would give them their defaults).
        QByteArray file;
        QCOMPARE(dev.write_config(&file), DevOperOk);
        const int place2 = file.indexOf("[Slot M2]");
        const int barrier = file.indexOf("Barrier = ", place2);
        QVERIFY(place2 >= 0 && barrier > place2);
        const int end = file.indexOf("\r\n", barrier);
        file.replace(barrier, end - barrier, "Barrier = 42");
        QCOMPARE(dev.read_config(file, false), DevOperOk);
        pagefit::PageHost::settle();
        Ui_KVRT640* ui = dev.form();
        // The picture takes the room of its column, as wide or as high as it
        // is, at its own proportions.
        QVERIFY2(ui->picture->width() >= ui->squirrel->width() - 1 || ui->picture->height() >= ui->squirrel->height() - 1,
                 qPrintable(QString("picture %1x%2 in %3x%4")
                                .arg(ui->picture->width())
                                .arg(ui->picture->height())
                                .arg(ui->squirrel->width())
                                .arg(ui->squirrel->height())));
        const double scale = ui->slots_label->width() / ui->slots_label->renderer()->viewBoxF().width();
        QCOMPARE(ui->background_label->width(), ui->slots_label->width());
        const QList<Text> texts =
            svgTexts(dev.slotsSvg())
            + svgTexts(fileBytes(id == 71 ? ":/vrt640/modes/background16" : ":/vrt640/modes/background8"));
        QStringList names;
        for (const Text& t : texts) {
            const double px = t.size * scale * capitals(t.family);
            QVERIFY2(px >= 9, qPrintable(QString("\"%1\" stands %2 px high").arg(t.text).arg(px)));
            QVERIFY2(t.fill.isValid() && qGray(t.fill.rgb()) <= 0x60,
                     qPrintable(QString("\"%1\" in %2").arg(t.text, t.fill.name())));
            names << t.text;
        }
        // Place numbers, channel numbers and module names are all there.
        QVERIFY(names.contains(QString::number(dev.places())));
        QVERIFY(names.contains("1") && names.contains("2") && names.contains("M"));
        QVERIFY(std::any_of(names.begin(), names.end(), [](const QString& n) { return n.contains("670"); }));
        QVERIFY(names.contains("?"));
#endif
    }

    // A file's Modbus address and interframe interval that the boxes cannot
    // hold: each box shows the file's number whole, not the value the load
    // left in it, until the user types there; nothing is cut meanwhile.
    void markedBoxesShowTheFile_data()
    {
        pagefit::addLanguageRoomRows();
    }
    void markedBoxesShowTheFile()
    {
        QFETCH(bool, inRussian);
        QFETCH(QSize, room);
        const auto russian = language(inRussian);
        QVERIFY(!inRussian || !russian.empty());
        KVRT640 dev(EVRTDevId(71), "VRT-640-202");
        pagefit::PageHost page(&dev, room);
        QByteArray file;
        QCOMPARE(dev.write_config(&file), DevOperOk);
        for (const auto& key : QList<QPair<QByteArray, QByteArray>>{{"Modbus address", "300"},
                                                                    {"Interframe interval", "1000"}}) {
            const int at = file.indexOf("\n" + key.first + " = ");
            QVERIFY(at >= 0);
            file.replace(at + 1, file.indexOf("\r\n", at) - at - 1, key.first + " = " + key.second);
        }
        QCOMPARE(dev.read_config(file, false), DevOperOk);
        QSpinBox* address = dev.serialForm()->mb_address_spin;
        QSpinBox* interval = dev.serialForm()->mb_interval_spin;
        QVERIFY(kunheld::isMarked(address) && kunheld::isMarked(interval));
        QVERIFY(shownnumber::showTabOf(dev.tabs, address));
        QCOMPARE(shownnumber::text(address), QString("300"));
        QCOMPARE(shownnumber::text(interval), "1000" + interval->suffix());
        QStringList faults = page.faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

        // The user's own number.
        address->setFocus();
        address->selectAll();
        QTest::keyClicks(address, "42");
        QTest::keyClick(address, Qt::Key_Enter);
        QVERIFY(!kunheld::isMarked(address));
        QCOMPARE(shownnumber::text(address), QString("42"));
        QCOMPARE(shownnumber::text(interval), "1000" + interval->suffix());
    }
};

QTEST_MAIN(TestVrt640Fit)
#include "test_vrt_640_fit.moc"
