/*
 * Exercises KBitWidget, a row of check boxes with a value label after each, and KFixableComboBox,
 * whose text() keeps what was current when it was last fixed. Each slot builds its own widget. The
 * click and visibility tests show the widget first, so mouse clicks and isVisible() behave as on
 * screen. labelOf depends on the layout pairing a box and a label for each bit.
 */
#include "kbitwidget.h"
#include "kfixablecombobox.h"

#include <QCheckBox>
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
};

// Layout items alternate box and label, so bit 3's label is item 7; the cast gives null if that
// item is not a QLabel.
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
        // With a title, each box's tooltip is the title and the bit's value, 1 here because the
        // widget was built with every bit set.
        QCOMPARE(w.getCheckBox(i)->toolTip(), QString("Channels: 1"));
        QCOMPARE(w.itemAt(2 * i)->widget(), w.getCheckBox(i));
    }
    // Indexes outside 0..count-1 give a null box rather than failing.
    QVERIFY(!w.getCheckBox(2));
    QVERIFY(!w.getCheckBox(-1));
    KBitWidget untitled(3, false, QString());
    QVERIFY(untitled.getCheckBox(0)->toolTip().isEmpty());
    // count(false) counts cleared bits: all three, as this widget was built with its bits clear.
    QCOMPARE(untitled.count(false), 3);
    untitled.setText(1, "B1");
    QCOMPARE(untitled.getCheckBox(1)->text(), QString("B1"));
}

void TestWidgets::bitWidgetClick()
{
    KBitWidget w(8, false, "Mask");
    w.show();
    QSignalSpy spy(&w, &KBitWidget::bit_clicked);
    // A real click on box 3 emits bit_clicked once with the index and the new state, and sets the
    // bit, the tooltip and the label.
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
    // The labels stay hidden until show_bits is on, whatever the bits hold.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!labelOf(w, i)->isVisible());
    QSignalSpy spy(&w, &KBitWidget::show_bits_changed);
    // Turning show_bits on emits show_bits_changed, sets the property and shows every label with
    // its bit, 1 only for the set bit 1.
    w.set_show_bits(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toBool(), true);
    QVERIFY(w.property("show_bits").toBool());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(labelOf(w, i)->isVisible());
        QCOMPARE(labelOf(w, i)->text(), QString(i == 1 ? "1" : "0"));
    }
    // Setting the same value again emits nothing: the spy stays at one.
    w.set_show_bits(true);
    QCOMPARE(spy.count(), 1);

    KBitWidget other(4, false, "x");
    other.setBit(1);
    QVERIFY(w == other); // visibility does not count
    other.setBit(2, true);
    QVERIFY(w != other);
    QBitArray plain(4);
    plain.setBit(1);
    // A plain QBitArray with the same bits compares equal as well.
    QVERIFY(w == plain);
}

void TestWidgets::bitWidgetProgrammaticChanges()
{
    KBitWidget w(3, false, QString());
    // toggleBit returns the state before the toggle: false, then true, which leaves bit 0 clear.
    QCOMPARE(w.toggleBit(0), false);
    QVERIFY(w.getCheckBox(0)->isChecked());
    QCOMPARE(w.toggleBit(0), true);
    w.setChecked(2, true);
    QVERIFY(w.getCheckBox(2)->isChecked());
    w.setBit(5); // beyond the count: nothing
    // count() alone counts every bit, checked or not.
    QCOMPARE(w.count(), 3);
    // After setChecked set bit 2, the inversion has bits 0 and 1 set and bit 2 clear.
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
    // While fixed, the index still follows setCurrentIndex; only text() keeps b.
    box.setCurrentIndex(2);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.currentText(), QString("c"));
    box.setFixed(true); // unchanged: the label keeps the text taken at fix()
    QCOMPARE(box.text(), QString("b"));
    // fix() takes the current text anew, now c.
    box.fix();
    QCOMPARE(box.text(), QString("c"));
    // Unfixing leaves the items as they were.
    box.setFixed(false);
    QVERIFY(!box.fixed());
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(0), QString("a"));
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
