#include "kbuttonshed.h"

#include "ui_core.h"

#include <QPushButton>

void keepButtonShedWidth(Ui_core* ui, bool serviceMode)
{
    const QList<QPushButton*> serviceOnly{ui->set_number_btn, ui->read_bin_file_btn, ui->write_bin_file_btn};
    int widest = 0;
    for (QPushButton* button : ui->button_shed->findChildren<QPushButton*>()) {
        if (!serviceMode && serviceOnly.contains(button))
            continue;
        // The hint of a hidden button is taken under the style sheets it will show with.
        widest = qMax(widest, button->sizeHint().width());
    }
    const QMargins margins = ui->button_shed_lay->contentsMargins();
    ui->button_shed->setMinimumWidth(widest + margins.left() + margins.right());
}
