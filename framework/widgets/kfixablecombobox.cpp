/*
 * Stacks a label (page 0) over a combo box (page 1) and switches between them. fix copies the
 * combo's current text into the label before showing it, and both connections relay the combo's
 * index changes as this widget's signals.
 */
#include "kfixablecombobox.h"

KFixableComboBox::KFixableComboBox(QWidget* parent) : QWidget(parent)
{
    setLayout(&stack);
    stack.addWidget(&label);
    stack.addWidget(&combo);
    setSizePolicy(combo.sizePolicy());
    combo.setEnabled(true);
    stack.setCurrentIndex(1);
    connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KFixableComboBox::comboboxIndexChanged);
    // The text form of the combo box's signal is deprecated; derive it.
    connect(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { comboboxTextChanged(combo.itemText(index)); });
}

void KFixableComboBox::fix()
{
    // The label keeps the text of this moment; later changes to the combo do not reach it.
    label.setText(combo.currentText());
    combo.setEnabled(false);
    stack.setCurrentIndex(0);
    fixedState = true;
}

void KFixableComboBox::unfix()
{
    combo.setEnabled(true);
    stack.setCurrentIndex(1);
    fixedState = false;
}

void KFixableComboBox::setFixed(bool on)
{
    if (on == fixedState)
        return;
    if (on)
        fix();
    else
        unfix();
}
