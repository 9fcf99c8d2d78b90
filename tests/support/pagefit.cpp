/*
 * Checks that a device's page fits the room a screen gives it. A host widget, styled like the
 * program's central widget, holds the page at a set size. faults walks each visible widget for
 * text wider than its space, widgets clipped sideways by their ancestors, and scroll areas that
 * scroll sideways. PageHost makes each of the device's tabs current in turn and lets events settle
 * before each check. Helpers give test rows over two languages and two rooms, install the Russian
 * catalogues, and pass a device's configuration through a file.
 */
#include "pagefit.h"

#include "kdevice.h"
#include "kdevtypes.h"
#include "shownnumber.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace pagefit {

// Four rows, one for each language at each room, named by language and the room's width and
// height.
void addLanguageRoomRows()
{
    QTest::addColumn<bool>("inRussian");
    QTest::addColumn<QSize>("room");
    for (bool ru : {false, true})
        for (QSize room : {at1366x768, at1920x1080})
            QTest::addRow("%s %dx%d", ru ? "ru" : "en", room.width(), room.height()) << ru << room;
}

// Takes the styleSheet property of the widget named centralWidget from the shell form and appends
// header rules; an unreadable form, or one without that property, leaves only the appended rules.
QString programStyleSheet()
{
    QString sheet;
    QFile form(QStringLiteral(SHELL_FORM));
    if (form.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&form);
        bool central = false;
        // central follows the most recently opened widget element, so only a property read before
        // another widget opens counts; the loop stops at the first sheet found.
        while (!xml.atEnd() && sheet.isEmpty()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("widget"))
                central = xml.attributes().value("name") == QLatin1String("centralWidget");
            else if (central && xml.name() == QLatin1String("property")
                     && xml.attributes().value("name") == QLatin1String("styleSheet")) {
                // The property's value is held in a child element, and that element's text is the
                // sheet.
                xml.readNextStartElement();
                sheet = xml.readElementText();
            }
        }
    }
    // Appended after the form's rules, so these win over rules in it with the same selector.
    return sheet + "\nQHeaderView { color: rgb(2, 90, 160); }\n"
                   "QHeaderView::section:horizontal { padding-top: 3px; padding-right: 1px; "
                   "padding-bottom: 2px; border: none; background: rgb(230, 237, 246); font-weight: bold; }";
}

// Each catalogue is loaded from translations/ru beside the program and installed. If one fails, an
// empty vector is returned and the translators installed so far are destroyed, which removes them
// from the application. The caller must keep the vector alive for the translations to stay.
std::vector<std::unique_ptr<QTranslator>> russian(const QStringList& catalogues)
{
    std::vector<std::unique_ptr<QTranslator>> installed;
    for (const QString& name : catalogues) {
        auto t = std::make_unique<QTranslator>();
        if (!t->load(QCoreApplication::applicationDirPath() + "/translations/ru/" + name))
            return {};
        QCoreApplication::installTranslator(t.get());
        installed.push_back(std::move(t));
    }
    return installed;
}

// Reports "name "text": have < need" when the shown text needs more width than the widget has,
// else returns empty. Wrapping labels, empty labels and eliding labels never count.
QString cutText(QWidget* w)
{
    const QString name = w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->inherits("KElidingLabel"))
            return QString();
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        // Rich text is measured by the size hint against the whole width. Plain text is measured
        // by its font width against the contents rect less both margins: a 120-wide rect with
        // margin 2 leaves 116.
        const int need = rich ? label->sizeHint().width() : label->fontMetrics().size(0, label->text()).width();
        const int have = rich ? label->width() : label->contentsRect().width() - 2 * label->margin();
        return need > have ? QString("%1 \"%2\": %3 < %4").arg(name, label->text()).arg(have).arg(need) : QString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        // The edit field's width less 2 is compared with each item's advance, and the first item
        // that is too wide is reported.
        const int have =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width()
            - 2;
        for (int i = 0; i < combo->count(); ++i) {
            const int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (need > have)
                return QString("%1 \"%2\": %3 < %4").arg(name, combo->itemText(i)).arg(have).arg(need);
        }
        return QString();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        // What it shows, a text laid over its own included.
        const QLineEdit* edit = spin->findChild<QLineEdit*>();
        const QString text = shownnumber::fullText(spin);
        const int need = spin->fontMetrics().horizontalAdvance(text);
        // The inner line edit's contents less 4 is the room that the full shown text must fit.
        const int have = edit->contentsRect().width() - 4;
        return need > have ? QString("%1 \"%2\": %3 < %4").arg(name, text).arg(have).arg(need) : QString();
    }
    // Only the first section narrower than its size hint is reported, together with its header
    // text.
    if (auto* header = qobject_cast<QHeaderView*>(w)) {
        for (int i = 0; i < header->count(); ++i)
            if (header->sectionSize(i) < header->sectionSizeHint(i))
                return QString("%1 section %2 \"%3\": %4 < %5")
                    .arg(name)
                    .arg(i)
                    .arg(header->model()->headerData(i, header->orientation()).toString())
                    .arg(header->sectionSize(i))
                    .arg(header->sectionSizeHint(i));
        return QString();
    }
    return QString();
}

// isVisible also fails for widgets on a tab that is not current, so only the current tab's widgets
// are checked.
QStringList faults(QWidget* page)
{
    QStringList found;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QString why = cutText(w);
        if (!why.isEmpty())
            found << why;
        // The part of the widget's width that its parents leave in sight
        // (a scroll area's vertical scrolling does not count).
        int left = w->mapTo(page, QPoint()).x();
        int right = left + w->width();
        // Narrows left and right to each ancestor's span, up to the page's parent. For example, a
        // widget at 300 that is 200 wide, inside a parent spanning 0 to 450, keeps 300 to 450 and
        // shows 150 of 200.
        for (QWidget* p = w->parentWidget(); p && p != page->parentWidget(); p = p->parentWidget()) {
            const int x = p->mapTo(page, QPoint()).x();
            left = qMax(left, x);
            right = qMin(right, x + p->width());
        }
        const int shown = qMax(0, right - left);
        // Clipping is reported only for named widgets outside Qt's own qt_ children, whereas cut
        // text is reported for any widget.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && shown < w->width())
            found << QString("%1 cut at the side: %2 of %3 shown").arg(w->objectName()).arg(shown).arg(w->width());
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->horizontalScrollBar()->isVisible())
                found << QString("%1 scrolls sideways").arg(area->objectName());
            if (area->widget() && area->widget()->width() > area->viewport()->width())
                found << QString("%1: its page is %2 wide in %3")
                             .arg(area->objectName())
                             .arg(area->widget()->width())
                             .arg(area->viewport()->width());
        }
    }
    return found;
}

// Adding the face to the host's layout reparents it to the host. The host is then shown at the
// room's size and settled before any check.
PageHost::PageHost(KDevice* device, QSize size) : device(device), room(size), hostWidget(new QWidget)
{
    hostWidget->setObjectName("centralWidget");
    hostWidget->setStyleSheet(programStyleSheet());
    auto* lay = new QVBoxLayout(hostWidget.get());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(device->face, 1);
    hostWidget->resize(size);
    hostWidget->show();
    settle();
}

// hostWidget is destroyed after this body runs, so the face has to be out of it first.
PageHost::~PageHost()
{
    // The page goes with its device, not with the host.
    if (device->face)
        device->face->setParent(nullptr);
}

// A fixed three passes of the event loop let layout and style changes reach widget sizes.
void PageHost::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QStringList PageHost::faults() const
{
    QStringList found;
    QTabBar* tabs = device->tabs;
    // A device without tabs is checked once under the name "page".
    const int count = tabs ? tabs->count() : 1;
    for (int t = 0; t < count; ++t) {
        if (tabs)
            tabs->setCurrentIndex(t);
        settle();
        const QString where = tabs ? tabs->tabText(t) : QString("page");
        for (const QString& why : pagefit::faults(device->face))
            found << where + ": " + why;
        // A window grows to what its page needs: the page is no wider than its room.
        if (hostWidget->width() > room.width())
            found << QString("%1: the page needs %2 of %3").arg(where).arg(hostWidget->width()).arg(room.width());
    }
    // The first tab is made current again, so a later check starts from the same state.
    if (tabs)
        tabs->setCurrentIndex(0);
    settle();
    return found;
}

// Writes the device's configuration into folder and compares the device with that file. It returns
// write_config's code if that fails, DevOperFileOpenFailed if the file cannot be written or
// reopened, and otherwise compare_to_file's result.
int compareWithOwnFile(KDevice* device, const QString& folder, const QString& name)
{
    QByteArray text;
    const int written = device->write_config(&text);
    if (written != DevOperOk)
        return written;
    // With no name given, the file name holds Cyrillic text, spaces and parentheses after the
    // device's name.
    const QString path = folder + "/" +
                         (name.isEmpty() ? device->dev_name() + QString::fromUtf8(" настройка щита 12 (копия).cfg") : name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return DevOperFileOpenFailed;
    // Closed before reopening, so every written byte is flushed before the comparison reads the
    // file.
    out.close();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return DevOperFileOpenFailed;
    return device->compare_to_file(in);
}

} // namespace pagefit
