/*
 * Checks KSvgWidget's size ratio: svgOfSize builds a picture of a given width and height, and the
 * tests load it from bytes or a file, then read getAspect, heightForWidth and widthForHeight.
 */
#include "ksvgwidget.h"

#include <QTemporaryFile>
#include <QtTest>

static QByteArray svgOfSize(int w, int h, const QByteArray& body = QByteArray())
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(w) + "\" height=\""
           + QByteArray::number(h) + "\" viewBox=\"0 0 " + QByteArray::number(w) + " " + QByteArray::number(h)
           + "\">" + body + "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></svg>";
}

class TestSvgWidget : public QObject
{
    Q_OBJECT
private slots:
    void aspect();
    void noAspect();
    void englishLabels();
    void loadFromPath();
};

void TestSvgWidget::aspect()
{
    KSvgWidget w;
    w.load(svgOfSize(200, 100), false);
    QCOMPARE(w.getAspect(), 0.5);
    // The aspect is height over width, 100/200 = 0.5, so 300 wide gives 150 high and 40 high gives
    // 80 wide.
    QCOMPARE(w.heightForWidth(300), 150);
    QCOMPARE(w.widthForHeight(40), 80);
}

void TestSvgWidget::noAspect()
{
    KSvgWidget w;
    // With no picture, a zero height or text that is not SVG, both sizes return -1.
    QCOMPARE(w.heightForWidth(300), -1);
    QCOMPARE(w.widthForHeight(40), -1);
    w.load(svgOfSize(200, 0), false);
    QCOMPARE(w.heightForWidth(300), -1);
    QCOMPARE(w.widthForHeight(40), -1);
    w.load(QByteArray("this is not svg"), false);
    QCOMPARE(w.getAspect(), -1.0);
    QCOMPARE(w.heightForWidth(300), -1);
}

void TestSvgWidget::englishLabels()
{
    const QByteArray text = "<text>Канал 1, 4..20 мА; 1,3 мА; ТК ЦОС Порт ВОЛС, Каналы</text>";
    // Replacement works on substrings: in "Каналы" only "Канал" becomes "Channel".
    QCOMPARE(KSvgWidget::toEnglish(text),
             QByteArray("<text>Channel 1, 4..20 mA; 1.3 mA; CJ DSP Port Fiber-optic link, Channelы</text>"));
    const QByteArray original = svgOfSize(100, 50, "<text>Канал</text>");
    const QByteArray copy = original;
    KSvgWidget w;
    w.load(original, true);
    // Loading with translation leaves the caller's bytes as they were.
    QCOMPARE(original, copy);
    QCOMPARE(w.getAspect(), 0.5);
}

void TestSvgWidget::loadFromPath()
{
    KSvgWidget w;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(svgOfSize(100, 300));
    file.close();
    w.load(file.fileName(), false);
    QCOMPARE(w.getAspect(), 3.0);
    w.load(QString("/nonexistent/picture.svg"), false);
    // A path that fails to load keeps the previous aspect of 3.0.
    QCOMPARE(w.getAspect(), 3.0);
}

QTEST_MAIN(TestSvgWidget)
#include "test_svgwidget.moc"
