#include "kunitnotice.h"

#include "kdialogs.h"

#include <QStringList>

KUnitNotice::KUnitNotice(QWidget* parent, QMessageBox::Icon icon) : parent(parent), icon(icon) {}

KUnitNotice::~KUnitNotice()
{
    told.clear();
    update();
}

void KUnitNotice::tell(ECfgAddr address, const QString& boxTitle, const QString& text)
{
    for (int i = told.size() - 1; i >= 0; --i)
        if (told.at(i).address == address)
            told.removeAt(i);
    told.append({address, text});
    title = boxTitle;
    if (kdialogs::seam())
        kdialogs::message(parent, icon, boxTitle, text, QMessageBox::Ok);
    update();
}

void KUnitNotice::drop(ECfgAddr address)
{
    bool changed = false;
    for (int i = told.size() - 1; i >= 0; --i) {
        if (told.at(i).address == address) {
            told.removeAt(i);
            changed = true;
        }
    }
    if (changed)
        update();
}

void KUnitNotice::update()
{
    if (told.isEmpty()) {
        // Gone at once: a unit told of next gets a box of its own.
        if (QMessageBox* box = shown) {
            shown = nullptr;
            box->disconnect(this);
            box->hide();
            box->deleteLater();
        }
        return;
    }
    QStringList texts;
    for (const Told& t : qAsConst(told))
        texts << t.text;
    if (!shown) {
        auto* box = new QMessageBox(icon, title, QString(), QMessageBox::Ok, parent);
        box->setWindowModality(Qt::NonModal);
        // Closed by the user: what it told is told.
        connect(box, &QDialog::finished, this, [this, box] {
            if (shown == box) {
                shown = nullptr;
                told.clear();
            }
            box->deleteLater();
        });
        shown = box;
    }
    shown->setWindowTitle(title);
    shown->setText(texts.join("\n\n"));
    shown->show();
}
