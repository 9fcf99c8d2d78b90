#pragma once

// The form of the calculator tab of an analog transducer: the sensor and
// range of the test table on the left, the linked input and output values
// below them and the test point table on the right (ktools_form.ui).

#include "ui_ktools_form.h"

// Blocks the signals of the calculator's three linked value boxes for its
// lifetime, so that setting one does not start the others' handlers.
class KBlocker
{
public:
    explicit KBlocker(Ui::KTOOLS* form)
        : form(form)
        , temp(form->calc_temp_spin->blockSignals(true))
        , input(form->calc_input_spin->blockSignals(true))
        , out(form->calc_out_spin->blockSignals(true))
    {
    }
    ~KBlocker()
    {
        form->calc_temp_spin->blockSignals(temp);
        form->calc_input_spin->blockSignals(input);
        form->calc_out_spin->blockSignals(out);
    }
    KBlocker(const KBlocker&) = delete;
    KBlocker& operator=(const KBlocker&) = delete;

private:
    Ui::KTOOLS* form;
    bool temp;
    bool input;
    bool out;
};
