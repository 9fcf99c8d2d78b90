#pragma once

// A device page as the main window's workspace shows it, and what a user
// would find wrong with it at that size: a text cut, a widget pushed out of
// sight at the side, a page that scrolls sideways.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class KDevice;
class QTranslator;
class QWidget;

namespace pagefit {

// The page's room in the main window in Russian, whose button column is the
// wider: on a 1366 x 768 screen and on a 1920 x 1080 one.
inline const QSize at1366x768(979, 658);
inline const QSize at1920x1080(1485, 790);

// Adds the columns "inRussian" and "room" to the test's data table, with a
// row for each language at each room.
void addLanguageRoomRows();

// The style sheets the program puts its pages under: the main window form's
// own and the header rule main() sets for the whole application.
QString programStyleSheet();

// Installs the Russian catalogues named (base names in translations/ru of the
// program folder) for as long as the returned list lives; empty when one is
// missing.
std::vector<std::unique_ptr<QTranslator>> russian(const QStringList& catalogues);

// Why a shown text does not fit its widget, or an empty text when it fits. A
// word-wrapping label fits by design, and so does a label that shortens its
// text with an ellipsis and shows the whole of it as its tool tip.
QString cutText(QWidget* w);
// Every cut text among the shown widgets of a page, every named widget the
// page cuts at its side, and every scroll area of it that scrolls sideways.
QStringList faults(QWidget* page);

// Hosts a device model's page (its face) under the program's style sheets at
// a size, as the workspace does; the tab bar stays outside, as in the header.
class PageHost
{
public:
    PageHost(KDevice* device, QSize size);
    ~PageHost();

    // Lets the layouts settle.
    static void settle();
    // faults() of every tab of the page, each led by the tab's caption.
    QStringList faults() const;
    QWidget* host() const { return hostWidget.get(); }

private:
    KDevice* device;
    QSize room;
    std::unique_ptr<QWidget> hostWidget;
};

// Compares the model's page with a file the model writes of it, saved in
// folder under a long name with blanks, as a user's file may be named (or
// under name, when one is given). The operation's result code.
int compareWithOwnFile(KDevice* device, const QString& folder, const QString& name = QString());

} // namespace pagefit
