#include "kdialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QVariant>

namespace {
const char* const seamProperty = "_tessaline_dialog_seam";
}

namespace kdialogs {

void installSeam(KDialogSeam* seam)
{
    if (auto* app = QCoreApplication::instance())
        app->setProperty(seamProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(seam)));
}

KDialogSeam* seam()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    return reinterpret_cast<KDialogSeam*>(app->property(seamProperty).value<quintptr>());
}

QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    if (auto* s = seam())
        return s->message(parent, icon, title, text, buttons, defaultButton);
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter)
{
    if (auto* s = seam())
        return s->openFileName(parent, caption, dir, filter, selectedFilter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter)
{
    if (auto* s = seam())
        return s->saveFileName(parent, caption, dir, filter, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

int exec(QDialog* dialog)
{
    if (auto* s = seam())
        return s->execDialog(dialog);
    return dialog->exec();
}

} // namespace kdialogs

void showErrorMsg(QString message, QString title)
{
    kdialogs::message(nullptr, QMessageBox::Critical, title, message + "!", QMessageBox::Ok);
}
