/*
 * Declares the widget's public bit operations, each forwarding to the private `bits`, alongside
 * per-bit visibility in `visibleBits`, one switch `showBits` for all labels, and the signals that
 * a click or that switch emits.
 */
#pragma once

#include <QBitArray>
#include <QGridLayout>
#include <QWidget>

class QCheckBox;
class QLabel;

// A bit field editor: one check box per bit, optional "0"/"1" labels below.
// The QBitArray base stays empty; the state lives in `bits`.
class KBitWidget : public QWidget, public QBitArray
{
    Q_OBJECT
    Q_PROPERTY(bool show_bits READ show_bits WRITE set_show_bits NOTIFY show_bits_changed)

public:
    KBitWidget(int count, bool initial, QString title);

    void setText(int bit, QString text);
    QCheckBox* getCheckBox(int bit) const;
    QLayoutItem* itemAt(int index) const;

    // at and testBit forward unchecked to `bits`, so unlike setBit they expect a bit below size().
    bool at(int bit) const { return bits.at(bit); }
    bool testBit(int bit) const { return bits.testBit(bit); }
    int count() const { return bits.count(); }
    int count(bool on) const { return bits.count(on); }
    int size() const { return bits.size(); }
    bool isEmpty() const { return bits.isEmpty(); }
    bool isNull() const { return bits.isNull(); }
    QBitArray operator~() const { return ~bits; }
    bool operator==(const QBitArray& other) const { return bits == other; }
    bool operator!=(const QBitArray& other) const { return bits != other; }
    bool operator==(const KBitWidget& other) const { return bits == other.bits; }
    bool operator!=(const KBitWidget& other) const { return bits != other.bits; }

    void setChecked(int bit, bool value);
    void setBit(int bit);
    void setBit(int bit, bool value);
    void clearBit(int bit);
    bool toggleBit(int bit);
    // clear and truncate change only `bits`; the check boxes stay in the grid, and update_layout
    // skips those past the new size.
    void clear() { bits.clear(); }
    void truncate(int n) { bits.truncate(n); }

    void set_visible(int bit, bool visible);
    bool show_bits() const { return showBits; }
    void set_show_bits(bool on);

    void update_layout();
    void update_layout(int bit);
    void update_label(int bit);

signals:
    void bit_clicked(int bit, bool value);
    void show_bits_changed(bool on);

public slots:
    void checkbox_changed();

private:
    QLabel* label(int bit) const;
    void setToolTipFor(int bit);

    // Labels start hidden; set_show_bits turns them on or off for every bit at once.
    bool showBits = false;
    QGridLayout grid;
    QBitArray bits;
    // Holds one entry per bit as built; in update_layout a bit with no entry counts as visible.
    QBitArray visibleBits;
    // An empty title turns off the per-bit tool tips.
    QString title;
};
