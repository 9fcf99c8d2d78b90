#include "kunitnotice.h"

#include "kdialogs.h"

#include <QCoreApplication>
#include <QScreen>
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
    // Its lines are read whole (device nodes, a command to run): as wide
    // as they are, up to the wide box's limit, so that many units still fit
    // on the screen.
    const QString text = texts.join("\n\n");
    // Grown by a unit told after it was placed, it keeps its centre.
    const bool placed = shown && shown->isVisible();
    const QPoint centre = placed ? shown->frameGeometry().center() : QPoint();
    if (!shown) {
        QMessageBox* box = kdialogs::wideBox(parent, icon, title, text, QMessageBox::Ok);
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
    } else if (shown->text() != text)
        kdialogs::setWideText(shown, text);
    shown->setWindowTitle(title);
    shown->show();
    // Sized for its lines now, not at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(shown, QEvent::LayoutRequest);
    QPoint at = centre;
    if (!placed) {
        QWidget* over = parent ? parent->window() : nullptr;
        QScreen* screen = shown->screen();
        if (over && over->isVisible())
            at = over->frameGeometry().center();
        else if (screen)
            at = screen->availableGeometry().center();
    }
    QRect frame = shown->frameGeometry();
    frame.moveCenter(at);
    shown->move(frame.topLeft());
    keepOnScreen();
}

void KUnitNotice::keepOnScreen()
{
    if (!shown || !shown->isVisible())
        return;
    QScreen* screen = shown->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = shown->frameGeometry();
    QRect fitted = frame;
    if (fitted.right() > room.right())
        fitted.moveRight(room.right());
    if (fitted.left() < room.left())
        fitted.moveLeft(room.left());
    if (fitted.bottom() > room.bottom())
        fitted.moveBottom(room.bottom());
    if (fitted.top() < room.top())
        fitted.moveTop(room.top());
    if (fitted.topLeft() != frame.topLeft())
        shown->move(fitted.topLeft());
}
