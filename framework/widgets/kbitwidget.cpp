/*
 * Builds a row of check boxes, one per bit, each with a "0"/"1" label beneath it, and keeps them
 * in step with the `bits` array. Setters change `bits` first, then update_layout pushes the state
 * into box and label. A click goes the other way: checkbox_changed reads the box into `bits` and
 * emits bit_clicked. The grid's item order, box then label for each bit, is what lets an item
 * index be turned into a bit number and back.
 */
#include "kbitwidget.h"

#include <QCheckBox>
#include <QLabel>

KBitWidget::KBitWidget(int count, bool initial, QString title_)
    : QWidget(nullptr), bits(count, initial), visibleBits(count, true), title(std::move(title_))
{
    setSizePolicy(QCheckBox().sizePolicy());
    setLayout(&grid);
    // Box and label are added in pairs, so for bit i the box is grid item 2*i and the label 2*i+1;
    // getCheckBox, label and checkbox_changed all rely on this order.
    for (int i = 0; i < count; ++i) {
        auto* box = new QCheckBox(this);
        auto* text = new QLabel(this);
        grid.addWidget(box, 1, i);
        grid.addWidget(text, 2, i);
        connect(box, &QCheckBox::clicked, this, &KBitWidget::checkbox_changed);
    }
    // Runs only after all pairs exist, since update_layout() counts grid items to learn how many
    // bits have widgets.
    update_layout();
    for (int i = 0; i < count; ++i)
        setToolTipFor(i);
}

void KBitWidget::setToolTipFor(int bit)
{
    if (title.isEmpty())
        return;
    if (auto* box = getCheckBox(bit))
        box->setToolTip(QString("%1: %2").arg(title, bits.testBit(bit) ? "1" : "0"));
}

void KBitWidget::setText(int bit, QString text)
{
    if (auto* box = getCheckBox(bit))
        box->setText(text);
}

QLayoutItem* KBitWidget::itemAt(int index) const
{
    return grid.itemAt(index);
}

QCheckBox* KBitWidget::getCheckBox(int bit) const
{
    if (bit < 0)
        return nullptr;
    // Bit 3 gives item 6, its check box; a bit past the last pair gives a null item and so a null
    // box.
    QLayoutItem* item = grid.itemAt(2 * bit);
    return item ? qobject_cast<QCheckBox*>(item->widget()) : nullptr;
}

QLabel* KBitWidget::label(int bit) const
{
    if (bit < 0)
        return nullptr;
    QLayoutItem* item = grid.itemAt(2 * bit + 1);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

void KBitWidget::setChecked(int bit, bool value)
{
    setBit(bit, value);
}

void KBitWidget::setBit(int bit)
{
    setBit(bit, true);
}

void KBitWidget::setBit(int bit, bool value)
{
    if (bit < 0 || bit >= bits.size())
        return;
    bits.setBit(bit, value);
    update_layout(bit);
}

void KBitWidget::clearBit(int bit)
{
    setBit(bit, false);
}

bool KBitWidget::toggleBit(int bit)
{
    if (bit < 0 || bit >= bits.size())
        return false;
    // QBitArray::toggleBit returns the value the bit had before the flip, which is what the caller
    // gets back.
    const bool old = bits.toggleBit(bit);
    update_layout(bit);
    return old;
}

void KBitWidget::set_visible(int bit, bool visible)
{
    if (bit < 0 || bit >= visibleBits.size())
        return;
    visibleBits.setBit(bit, visible);
    update_layout();
}

void KBitWidget::set_show_bits(bool on)
{
    if (on == showBits)
        return;
    showBits = on;
    update_layout();
    emit show_bits_changed(on);
}

void KBitWidget::update_layout()
{
    // There are two grid items per bit, and the loop stops at the smaller of that count and
    // bits.size().
    const int n = grid.count() / 2;
    for (int i = 0; i < n && i < bits.size(); ++i)
        update_layout(i);
}

void KBitWidget::update_layout(int bit)
{
    QCheckBox* box = getCheckBox(bit);
    if (!box || bit >= bits.size())
        return;
    box->setChecked(bits.testBit(bit));
    box->setVisible(bit < visibleBits.size() ? visibleBits.testBit(bit) : true);
    update_label(bit);
}

void KBitWidget::update_label(int bit)
{
    QLabel* text = label(bit);
    if (!text || bit >= bits.size())
        return;
    text->setText(bits.testBit(bit) ? "1" : "0");
    text->setVisible(showBits);
}

void KBitWidget::checkbox_changed()
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    // The sender's item index halved gives its bit: item 4 is bit 2.
    const int bit = grid.indexOf(box) / 2;
    if (bit < 0 || bit >= bits.size())
        return;
    const bool value = box->isChecked();
    bits.setBit(bit, value);
    update_label(bit);
    emit bit_clicked(bit, value);
    setToolTipFor(bit);
}
