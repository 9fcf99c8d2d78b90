/*
 * Keeps the main window's button column steady: its minimum width is fixed once from the widest
 * button that may show in this run, and a hidden button can keep its row through its size policy's
 * retain-when-hidden flag. onSomeTab asks a model a question on each of its tabs by switching its
 * tab bar through them and then back.
 */
#include "kbuttonshed.h"

#include "kdevice.h"
#include "ui_core.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

void keepButtonShedWidth(Ui_core* ui, bool serviceMode)
{
    // Only these three are skipped outside service mode; every other child button of the column
    // counts, hidden or not.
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

namespace {

void keepPlace(QPushButton* button, bool keep)
{
    QSizePolicy policy = button->sizePolicy();
    if (policy.retainSizeWhenHidden() != keep) {
        policy.setRetainSizeWhenHidden(keep);
        button->setSizePolicy(policy);
    }
}

} // namespace

void setButtonShown(QPushButton* button, bool shown, bool keepPlace)
{
    ::keepPlace(button, keepPlace);
    button->setVisible(shown);
}

bool keepsPlace(const QPushButton* button)
{
    return button->sizePolicy().retainSizeWhenHidden();
}

void dropButtonPlaces(Ui_core* ui)
{
    for (QPushButton* button : ui->button_shed->findChildren<QPushButton*>())
        keepPlace(button, false);
}

bool onSomeTab(KDevice* device, const std::function<bool(const KDevice*)>& asks)
{
    QTabBar* tabs = device->tabs;
    if (!tabs || tabs->count() < 2)
        return asks(device);
    const int current = tabs->currentIndex();
    bool yes = false;
    {
        const QSignalBlocker quiet(tabs);
        // Stops at the first yes. Blocking the bar's signals keeps currentChanged from reaching
        // OnTabChanged, which itself calls this, on every switch.
        for (int i = 0; i < tabs->count() && !yes; ++i) {
            tabs->setCurrentIndex(i);
            yes = asks(device);
        }
        tabs->setCurrentIndex(current);
    }
    return yes;
}
