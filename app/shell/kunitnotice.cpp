#include "kunitnotice.h"

#include "kdialogs.h"

#include <QStringList>

#include <algorithm>

KUnitNotice::KUnitNotice(QWidget* parent, QMessageBox::Icon icon) : parent(parent), icon(icon) {}

KUnitNotice::~KUnitNotice()
{
    told.clear();
    update();
}

void KUnitNotice::tell(ECfgAddr address, const QString& boxTitle, const QString& text)
{
    forget(address);
    told.append({address, text});
    title = boxTitle;
    // Told to a test's seam as it comes; not counted among the boxes an
    // operation waits on (kdialogs::shownCount): this one waits on nobody.
    if (KDialogSeam* seam = kdialogs::seam())
        seam->message(parent, icon, boxTitle, text, QMessageBox::Ok, QMessageBox::NoButton);
    update();
}

void KUnitNotice::drop(ECfgAddr address)
{
    if (forget(address))
        update();
}

bool KUnitNotice::forget(ECfgAddr address)
{
    const int before = told.size();
    told.erase(std::remove_if(told.begin(), told.end(), [address](const Told& t) { return t.address == address; }),
               told.end());
    return told.size() != before;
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
