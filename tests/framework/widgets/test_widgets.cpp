#include "kbitwidget.h"
#include "kcombobox.h"
#include "kfixablecombobox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void bitWidgetConstruction();
    void bitWidgetClick();
    void bitWidgetVisibilityAndLabels();
    void bitWidgetProgrammaticChanges();
    void fixableComboBox();
    void comboBoxPopupWhenNeeded();
};

static QLabel* labelOf(KBitWidget& w, int bit)
{
    return qobject_cast<QLabel*>(w.itemAt(2 * bit + 1)->widget());
}

void TestWidgets::bitWidgetConstruction()
{
    KBitWidget w(2, true, "Channels");
    QCOMPARE(w.count(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(w.getCheckBox(i)->isChecked());
        QCOMPARE(w.getCheckBox(i)->toolTip(), QString("Channels: 1"));
        QCOMPARE(w.itemAt(2 * i)->widget(), w.getCheckBox(i));
    }
    QVERIFY(!w.getCheckBox(2));
    QVERIFY(!w.getCheckBox(-1));
    KBitWidget untitled(3, false, QString());
    QVERIFY(untitled.getCheckBox(0)->toolTip().isEmpty());
    QCOMPARE(untitled.count(false), 3);
    untitled.setText(1, "B1");
    QCOMPARE(untitled.getCheckBox(1)->text(), QString("B1"));
}

void TestWidgets::bitWidgetClick()
{
    KBitWidget w(8, false, "Mask");
    w.show();
    QSignalSpy spy(&w, &KBitWidget::bit_clicked);
    QTest::mouseClick(w.getCheckBox(3), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toInt(), 3);
    QCOMPARE(spy[0][1].toBool(), true);
    QVERIFY(w.testBit(3));
    QCOMPARE(w.count(true), 1);
    QCOMPARE(w.getCheckBox(3)->toolTip(), QString("Mask: 1"));
    QCOMPARE(labelOf(w, 3)->text(), QString("1"));
    // programmatic changes leave the tooltip alone
    w.clearBit(3);
    QCOMPARE(w.getCheckBox(3)->toolTip(), QString("Mask: 1"));
    QVERIFY(!w.getCheckBox(3)->isChecked());
}

void TestWidgets::bitWidgetVisibilityAndLabels()
{
    KBitWidget w(4, false, QString());
    w.show();
    w.set_visible(1, false);
    QVERIFY(!w.getCheckBox(1)->isVisible());
    QVERIFY(w.getCheckBox(0)->isVisible());
    w.setBit(1);
    QVERIFY(w.testBit(1));
    w.set_visible(9, false); // out of range: nothing
    for (int i = 0; i < 4; ++i)
        QVERIFY(!labelOf(w, i)->isVisible());
    QSignalSpy spy(&w, &KBitWidget::show_bits_changed);
    w.set_show_bits(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toBool(), true);
    QVERIFY(w.property("show_bits").toBool());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(labelOf(w, i)->isVisible());
        QCOMPARE(labelOf(w, i)->text(), QString(i == 1 ? "1" : "0"));
    }
    w.set_show_bits(true);
    QCOMPARE(spy.count(), 1);

    KBitWidget other(4, false, "x");
    other.setBit(1);
    QVERIFY(w == other); // visibility does not count
    other.setBit(2, true);
    QVERIFY(w != other);
    QBitArray plain(4);
    plain.setBit(1);
    QVERIFY(w == plain);
}

void TestWidgets::bitWidgetProgrammaticChanges()
{
    KBitWidget w(3, false, QString());
    QCOMPARE(w.toggleBit(0), false);
    QVERIFY(w.getCheckBox(0)->isChecked());
    QCOMPARE(w.toggleBit(0), true);
    w.setChecked(2, true);
    QVERIFY(w.getCheckBox(2)->isChecked());
    w.setBit(5); // beyond the count: nothing
    QCOMPARE(w.count(), 3);
    QBitArray inverted = ~w;
    QVERIFY(inverted.testBit(0) && inverted.testBit(1) && !inverted.testBit(2));
    w.truncate(2);
    QCOMPARE(w.size(), 2);
    QCOMPARE(w.getCheckBox(2) != nullptr, true); // the boxes stay
    w.clear();
    QVERIFY(w.isEmpty());
    w.setBit(0); // no bits left: nothing
    QVERIFY(w.isEmpty());
}

void TestWidgets::fixableComboBox()
{
    KFixableComboBox box;
    QSignalSpy indexSpy(&box, QOverload<int>::of(&KFixableComboBox::currentIndexChanged));
    box.addItems({"a", "b", "c"});
    box.setCurrentIndex(1);
    QCOMPARE(indexSpy.last()[0].toInt(), 1);
    QVERIFY(!box.fixed());
    box.setFixed(true);
    QVERIFY(box.fixed());
    QCOMPARE(box.text(), QString("b"));
    box.setCurrentIndex(2);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.currentText(), QString("c"));
    box.setFixed(true); // unchanged: the label keeps the text taken at fix()
    QCOMPARE(box.text(), QString("b"));
    box.fix();
    QCOMPARE(box.text(), QString("c"));
    box.setFixed(false);
    QVERIFY(!box.fixed());
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(0), QString("a"));
}

// A KComboBox built on a page that is then put into a window whose style
// sheet and font differ makes no popup on the way, and is measured, drawn
// and opened exactly as a plain QComboBox that went the same way, also when
// it was measured before the move; later changes of font and style sheet
// resize it as they resize a plain one.
void TestWidgets::comboBoxPopupWhenNeeded()
{
    struct Side {
        QWidget window;
        QList<QComboBox*> combos;
    };
    Side sides[2];
    for (int k = 0; k < 2; ++k) {
        Side& s = sides[k];
        s.window.setStyleSheet("QWidget { font: 14pt; } QComboBox { padding: 3px; }");
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        auto make = [&] {
            QComboBox* c = k == 0 ? new KComboBox(page) : new QComboBox(page);
            grid->addWidget(c, s.combos.size(), 0);
            s.combos << c;
            return c;
        };
        make()->addItems({"4..20 mA", "0..5 V", "Off"});
        // A font set on the box itself, as the form generator does.
        QComboBox* fonted = make();
        QFont big;
        big.setPointSize(17);
        fonted->setFont(big);
        fonted->addItems({"9600", "115200"});
        // Measured by its page's layout before the move.
        QComboBox* measured = make();
        measured->addItems({"Thermoresistance", "Thermocouple"});
        page->adjustSize();
        QVERIFY(measured->sizeHint().isValid());
        make();  // no items
        (new QGridLayout(&s.window))->addWidget(page, 0, 0);
    }
    for (QComboBox* c : sides[0].combos)
        QVERIFY(!static_cast<KComboBox*>(c)->hasPopup());
    QVERIFY(!sides[0].window.findChild<QAbstractItemView*>());
    // Polished before either window shows, so that both measure alike.
    QCoreApplication::processEvents();

    for (Side& s : sides) {
        s.window.resize(400, 300);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window, 30000));
    }
    for (int i = 0; i < sides[0].combos.size(); ++i) {
        QComboBox* mine = sides[0].combos.at(i);
        QComboBox* plain = sides[1].combos.at(i);
        QVERIFY(!static_cast<KComboBox*>(mine)->hasPopup());
        QCOMPARE(mine->sizeHint(), plain->sizeHint());
        QCOMPARE(mine->minimumSizeHint(), plain->minimumSizeHint());
        QCOMPARE(mine->geometry(), plain->geometry());
        QCOMPARE(mine->grab().toImage(), plain->grab().toImage());
    }
    for (int i = 0; i < 2; ++i) {
        QComboBox* mine = sides[0].combos.at(i);
        QComboBox* plain = sides[1].combos.at(i);
        // Opened by the user, the popup is made and lists the same items in
        // the same font.
        mine->setFocus();
        QTest::keyClick(mine, Qt::Key_Down);
        QCOMPARE(mine->currentIndex(), 1);
        mine->showPopup();
        plain->showPopup();
        QVERIFY(static_cast<KComboBox*>(mine)->hasPopup());
        QCOMPARE(mine->view()->font(), plain->view()->font());
        QCOMPARE(mine->view()->window()->size(), plain->view()->window()->size());
        QCOMPARE(mine->view()->model()->rowCount(), plain->count());
        mine->hidePopup();
        plain->hidePopup();
    }

    // Shown already: a new font, then a new style sheet, resize each box
    // as they resize a plain one (a font change keeps the minimum size).
    for (int i = 0; i < sides[0].combos.size(); ++i) {
        QComboBox* mine = sides[0].combos.at(i);
        QComboBox* plain = sides[1].combos.at(i);
        const QSize before = mine->sizeHint();
        QFont huge;
        huge.setPointSize(24);
        mine->setFont(huge);
        plain->setFont(huge);
        QCOMPARE(mine->sizeHint(), plain->sizeHint());
        QCOMPARE(mine->minimumSizeHint(), plain->minimumSizeHint());
        mine->setStyleSheet("QComboBox { font: 20pt; padding: 12px; }");
        plain->setStyleSheet("QComboBox { font: 20pt; padding: 12px; }");
        QVERIFY(mine->sizeHint().height() > before.height());
        QCOMPARE(mine->sizeHint(), plain->sizeHint());
        QCOMPARE(mine->minimumSizeHint(), plain->minimumSizeHint());
    }
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
