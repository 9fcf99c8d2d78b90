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

QString KUnitNotice::keyOf(ECfgAddr address)
{
    // Never a device node's path.
    return QString::number(int(address));
}

void KUnitNotice::tell(ECfgAddr address, const QString& boxTitle, const QString& text)
{
    tell(keyOf(address), boxTitle, text);
}

void KUnitNotice::tell(const QString& unit, const QString& boxTitle, const QString& text)
{
    forget(unit);
    told.append({unit, text});
    title = boxTitle;
    // Told to a test's seam as it comes; not counted among the boxes an
    // operation waits on (kdialogs::shownCount): this one waits on nobody.
    if (KDialogSeam* seam = kdialogs::seam())
        seam->message(parent, icon, boxTitle, text, QMessageBox::Ok, QMessageBox::NoButton);
    update();
}

void KUnitNotice::drop(ECfgAddr address)
{
    drop(keyOf(address));
}

void KUnitNotice::drop(const QString& unit)
{
    if (forget(unit))
        update();
}

bool KUnitNotice::forget(const QString& unit)
{
    const int before = told.size();
    told.erase(std::remove_if(told.begin(), told.end(), [&unit](const Told& t) { return t.unit == unit; }),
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
