/*
 * Declares a wrapper that owns a combo box and a label inside a stacked layout. It exposes the
 * combo's item API by forwarding, while the label's text, alignment and format stand for the fixed
 * state.
 */
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QStackedLayout>
#include <QWidget>

// A combo box that can be "fixed": it then shows its current text as a plain
// label and cannot be changed.
class KFixableComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit KFixableComboBox(QWidget* parent = nullptr);

    void fix();
    void unfix();
    bool fixed() const { return fixedState; }
    void setFixed(bool on);

    // Returns the label's text, which is what fix last copied or setText last set, not necessarily
    // the combo's current text.
    QString text() const { return label.text(); }
    Qt::Alignment alignment() const { return label.alignment(); }
    // Alignment and text format reach only the label, so they matter only while fixed.
    void setAlignment(Qt::Alignment a) { label.setAlignment(a); }
    Qt::TextFormat textFormat() const { return label.textFormat(); }
    void setTextFormat(Qt::TextFormat f) { label.setTextFormat(f); }

    // These item calls forward to the inner combo whether the widget is fixed or not.
    void addItem(const QString& text, const QVariant& data = QVariant()) { combo.addItem(text, data); }
    void addItem(const QIcon& icon, const QString& text, const QVariant& data = QVariant()) { combo.addItem(icon, text, data); }
    void addItems(const QStringList& texts) { combo.addItems(texts); }
    void insertItem(int index, const QString& text, const QVariant& data = QVariant()) { combo.insertItem(index, text, data); }
    void insertItem(int index, const QIcon& icon, const QString& text, const QVariant& data = QVariant()) { combo.insertItem(index, icon, text, data); }
    void insertItems(int index, const QStringList& texts) { combo.insertItems(index, texts); }
    QComboBox::InsertPolicy insertPolicy() const { return combo.insertPolicy(); }
    void setInsertPolicy(QComboBox::InsertPolicy p) { combo.setInsertPolicy(p); }
    void insertSeparator(int index) { combo.insertSeparator(index); }
    void removeItem(int index) { combo.removeItem(index); }
    int count() const { return combo.count(); }
    int currentIndex() const { return combo.currentIndex(); }
    QString currentText() const { return combo.currentText(); }
    QString itemText(int index) const { return combo.itemText(index); }
    QVariant itemData(int index, int role = Qt::UserRole) const { return combo.itemData(index, role); }
    void setItemData(int index, const QVariant& value, int role = Qt::UserRole) { combo.setItemData(index, value, role); }
    void setItemIcon(int index, const QIcon& icon) { combo.setItemIcon(index, icon); }
    void setItemText(int index, const QString& text) { combo.setItemText(index, text); }

signals:
    // Both overloads fire on every index change of the inner combo; the text one carries the item
    // text at the new index.
    void currentIndexChanged(int index);
    void currentIndexChanged(const QString& text);

public slots:
    void clear() { combo.clear(); }
    void setCurrentIndex(int index) { combo.setCurrentIndex(index); }
    void setCurrentText(const QString& text) { combo.setCurrentText(text); }
    // Changes the label only; the combo and its items are untouched.
    void setText(const QString& text) { label.setText(text); }
    void comboboxIndexChanged(int index) { emit currentIndexChanged(index); }
    void comboboxTextChanged(const QString& text) { emit currentIndexChanged(text); }

private:
    // Tracks which page is up, so that setFixed can skip a repeated request.
    bool fixedState = false;
    // Declared before the widgets so that it is destroyed after them.
    QStackedLayout stack;
    QComboBox combo;
    QLabel label;
};
