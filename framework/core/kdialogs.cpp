#include "kdialogs.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QVariant>

#include <memory>

namespace {
const char* const seamProperty = "_tessaline_dialog_seam";
// Kept on the application object, as the seam: each plug-in's copy of this
// code counts into the one number.
const char* const shownProperty = "_tessaline_dialogs_shown";

void countShown()
{
    if (auto* app = QCoreApplication::instance())
        app->setProperty(shownProperty, app->property(shownProperty).toULongLong() + 1);
}
} // namespace

namespace kdialogs {

void installSeam(KDialogSeam* seam)
{
    if (auto* app = QCoreApplication::instance())
        app->setProperty(seamProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(seam)));
}

quint64 shownCount()
{
    const auto* app = QCoreApplication::instance();
    return app ? app->property(shownProperty).toULongLong() : 0;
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
    countShown();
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
    countShown();
    if (auto* s = seam())
        return s->openFileName(parent, caption, dir, filter, selectedFilter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter)
{
    countShown();
    if (auto* s = seam())
        return s->saveFileName(parent, caption, dir, filter, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

int exec(QDialog* dialog)
{
    countShown();
    if (auto* s = seam())
        return s->execDialog(dialog);
    return dialog->exec();
}

namespace {

// The text's width a box of lines asks for, and the box's own limit.
const char* const wideWidthProperty = "_tessaline_wide_width";
const char* const wideLimitProperty = "_tessaline_wide_limit";

// The screen a box comes up on.
QScreen* boxScreen()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Widens a box for its lines, before it is shown: as far as Qt's own box
// goes; WideBox goes on to the rest.
void fitToLines(QMessageBox* box)
{
    auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    if (!label)
        return;
    QScreen* screen = boxScreen();
    if (!screen)
        return;
    const int screenWidth = screen->availableGeometry().width();
    // Qt's box grows no wider than this, and wraps anywhere beyond it: the
    // label asks no more of it, and a box of ours takes the rest after
    // Qt's sizing (WideBox).
    const int qtLimit = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
    const int boxLimit = screenWidth * 2 / 3;
    // Beside the text: the icon, the gap and the margins.
    int beside = 0;
    if (QLayout* layout = box->layout()) {
        const QMargins margins = layout->contentsMargins();
        beside += margins.left() + margins.right();
        const int spacing = layout->spacing();
        beside += qMax(spacing, box->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)) * 2;
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        beside += icon->sizeHint().width();
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        longest = qMax(longest, metrics.horizontalAdvance(line));
    // A little more than the line, so that rounding wraps nothing.
    const int wanted = qMin(longest + metrics.averageCharWidth(), boxLimit - beside);
    box->setProperty(wideWidthProperty, wanted);
    box->setProperty(wideLimitProperty, boxLimit);
    int labelWidth = qMin(wanted, qMin(qtLimit, boxLimit) - beside);
    if (labelWidth <= label->minimumWidth())
        return;
    label->setMinimumWidth(labelWidth);
    // What the box's layout makes of it, the text wrapped as the box will.
    if (QLayout* layout = box->layout()) {
        const bool wrapped = label->wordWrap();
        label->setWordWrap(true);
        layout->invalidate();
        const int over = layout->totalMinimumSize().width() - qMin(qtLimit, boxLimit);
        label->setWordWrap(wrapped);
        if (over > 0) {
            labelWidth -= over;
            label->setMinimumWidth(labelWidth);
        }
    }
}

// A box as wide as fitToLines asked: Qt's own sizing stops at 1000 pixels
// (and wraps anywhere beyond it), so the width is set again after each of
// its sizings.
class WideBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        widen();
    }

    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widen();
        return done;
    }

private:
    void widen()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int wanted = property(wideWidthProperty).toInt();
        const int limit = property(wideLimitProperty).toInt();
        if (!isVisible() || !label || !layout() || wanted <= label->width())
            return;
        layout()->activate();
        // What lies beside the text in the box as Qt laid it out.
        const int width = qMin(wanted + this->width() - label->width(), limit);
        if (width <= this->width())
            return;
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

} // namespace

QMessageBox* wideBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons)
{
    auto* box = new WideBox(icon, title, text, buttons, parent);
    fitToLines(box);
    return box;
}

void setWideText(QMessageBox* box, const QString& text)
{
    box->setText(text);
    fitToLines(box);
}

QMessageBox::StandardButton wideMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons)
{
    countShown();
    if (auto* s = seam())
        return s->message(parent, icon, title, text, buttons, QMessageBox::NoButton);
    const std::unique_ptr<QMessageBox> box(wideBox(parent, icon, title, text, buttons));
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

} // namespace kdialogs

void showErrorMsg(QString message, QString title)
{
    kdialogs::message(nullptr, QMessageBox::Critical, title, message + "!", QMessageBox::Ok);
}

void showWideErrorMsg(QString message, QString title)
{
    kdialogs::wideMessage(nullptr, QMessageBox::Critical, title, message + "!", QMessageBox::Ok);
}
