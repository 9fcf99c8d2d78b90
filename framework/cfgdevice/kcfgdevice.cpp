#include "kcfgdevice.h"

#include "kboundunit.h"
#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <memory>

KCfgDevice::KCfgDevice(EVRTDevId devId)
    : KDevice(devId), root(new KWidgetTreeItem(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true))
{
    configSpan(params, paramsQnty, &min_address, &cfg_size);
}

KCfgDevice::~KCfgDevice()
{
    delete root;
}

void KCfgDevice::configSpan(const KParamDescr* rows, int count, uint16_t* first, uint16_t* size)
{
    uint32_t lowest = 0xFFFF;
    uint32_t end = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (rows[i].address == noAddress)
            continue;
        any = true;
        lowest = qMin<uint32_t>(lowest, rows[i].address);
        // A wide row below the highest address may reach further than it.
        end = qMax<uint32_t>(end, uint32_t(rows[i].address) + uint32_t(rows[i].width()));
    }
    *first = uint16_t(lowest);
    *size = any ? uint16_t(qMin<uint32_t>(end - lowest, 0xFFFF)) : 0;
}

KConfigTreeItem* KCfgDevice::fillCfgFileDataFromMemory(bool, const QByteArray& text, QString, bool)
{
    KConfigTreeItem* tree = config_to_tree(text);
    if (tree && !check_config_compatibility(tree)) {
        delete tree;
        tree = nullptr;
    }
    return tree;
}

EDevOperResult KCfgDevice::read_config(QByteArray text, bool checkOnly)
{
    // Judged before anything changes: a file the page refuses begins no
    // load.
    std::unique_ptr<KConfigTreeItem> tree(fillCfgFileDataFromMemory(false, text, QString(), true));
    if (!tree)
        return DevOperIncompatibleConfig;
    if (checkOnly)
        return DevOperOk;
    tree.reset();
    beginSourceLoad();
    // Parsed again for the load: a series takes what it needs while it
    // parses (the analog sensors), onto the defaults.
    tree.reset(fillCfgFileDataFromMemory(false, text, QString(), false));
    if (!tree)
        return DevOperIncompatibleConfig;
    ctw_t load(tree.get(), this);
    useReadCfgData(load);
    return DevOperOk;
}

void KCfgDevice::pageDefaults()
{
    set_fixed_config(0);
}

void KCfgDevice::beginSourceLoad()
{
    clearMarks();
    pageDefaults();
    // What the defaults gave is no source's either.
    clearMarks();
    for (KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            tree->update(1);
}

void KCfgDevice::useReadCfgData(ctw_t& load)
{
    walkPage(load);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    root->update(1);
}

EDevOperResult KCfgDevice::write_config(QByteArray* text)
{
    if (refuseMarkedRows(SaveToFile))
        return DevOperCancelled;
    if (!writingDataCheck())
        return DevOperCancelled;
    if (!text)
        return DevOperCancelled;
    text->clear();
    KConfigTreeItem fileRoot;
    auto* deviceSection = new KConfigTreeItem(getDeviceSectionName(true), 0);
    fileRoot.children.append(deviceSection);
    deviceSection->children.append(new KConfigTreeItem(deviceIdFieldText, int(id)));
    deviceSection->children.append(new KConfigTreeItem(deviceNameFieldText, vis_name()));
    {
        wtc_t save(&fileRoot, this);
        prepareWriteCfgData(save);
    }
    *text = cfgTreeToText(&fileRoot);
    return DevOperOk;
}

void KCfgDevice::prepareWriteCfgData(wtc_t& save)
{
    walkPage(save);
}

void KCfgDevice::walkPage(KFunctor& transfer)
{
    for (KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            tree->traverse_children(transfer);
}

EDevOperResult KCfgDevice::read_cfg_from_device(KProto* link)
{
    // A read in steps (the analog family's blocks) fails when another unit
    // takes the link between them: it says so.
    const KBoundUnit unit(link);
    QByteArray image;
    const EDevOperResult read = readImage(link, image);
    if (read == DevOperReadFailed && !unit.held())
        return unitStopped(read, KBoundUnit::Read);
    if (read != DevOperOk)
        return read;
    // Gone after its last step (the progress processes events): nothing of
    // it goes on the page.
    if (!unit.held())
        return unitStopped(DevOperReadFailed, KBoundUnit::Read);
    beginSourceLoad();
    beginImageLoad(image);
    fillPageFromImage(image);
    endImageLoad(image);
    // Putting it on the page processes events and may ask (an animation, a
    // box): the page now shows a unit that is no longer at the link. It
    // stays for the user to save, counted as unsaved.
    if (!unit.held()) {
        readUnitLeft();
        emit modified();
        return unitStopped(DevOperReadFailed, KBoundUnit::ReadShown);
    }
    return DevOperOk;
}

EDevOperResult KCfgDevice::readImage(KProto* link, QByteArray& image)
{
    return readDataFromDevice(link, image) ? DevOperOk : DevOperReadFailed;
}

void KCfgDevice::fillPageFromImage(const QByteArray& image)
{
    etw_t load(&image, this);
    walkPage(load);
}

void KCfgDevice::endImageLoad(const QByteArray&)
{
    root->update(1);
}

EDevOperResult KCfgDevice::write_cfg_to_device(KProto* link)
{
    // Building the image may process events (progress, a question): a unit
    // that took the link meanwhile gets nothing of this page, and the user
    // learns why nothing was written.
    const KBoundUnit unit(link);
    const quint64 boxesBefore = kdialogs::shownCount();
    // A row the page cannot hold would go out silently changed.
    if (refuseDeviceWrite())
        return DevOperCancelled;
    if (!writingDataCheck())
        return DevOperCancelled;
    QByteArray image;
    const EDevOperResult built = pageToImage(image);
    if (built != DevOperOk)
        return built;
    if (!unit.held())
        return unitStopped(DevOperWriteFailed, kdialogs::shownCount() != boxesBefore ? KBoundUnit::WriteNothingAsked
                                                                                     : KBoundUnit::WriteNothing);
    if (sendImage(link, image))
        return DevOperOk;
    // Gone or changed while it was sent (between blocks, or the node went
    // dead under a request): it may hold part of the image.
    return unit.held() ? DevOperWriteFailed : unitStopped(DevOperWriteFailed, KBoundUnit::WritePart);
}

bool KCfgDevice::refuseDeviceWrite() const
{
    return refuseMarkedRows(WriteToDevice);
}

EDevOperResult KCfgDevice::pageToImage(QByteArray& image)
{
    const EDevOperResult blank = beginImageWrite(image);
    if (blank != DevOperOk)
        return blank;
    {
        wte_t write(&image, this);
        walkPage(write);
    }
    return endImageWrite(image);
}

QByteArray KCfgDevice::imageFromPage()
{
    QByteArray image;
    pageToImage(image);
    return image;
}

EDevOperResult KCfgDevice::beginImageWrite(QByteArray& image)
{
    // Bytes no row covers go out erased.
    image = QByteArray(int(min_address) + cfg_size, char(0xFF));
    return DevOperOk;
}

bool KCfgDevice::sendImage(KProto* link, const QByteArray& image)
{
    return link && link->write_cfg_data(min_address, image.mid(min_address));
}

EDevOperResult KCfgDevice::compare_to_device(KProto* link)
{
    const KBoundUnit unit(link);
    QByteArray image;
    const EDevOperResult read = readImage(link, image);
    if (read == DevOperReadFailed && !unit.held())
        return unitStopped(read, KBoundUnit::Compare);
    if (read != DevOperOk)
        return read;
    beginImageCompare(image);
    {
        ecw_t compare(&image, this);
        walkPage(compare);
    }
    endImageCompare(image);
    showComparison();
    return DevOperOk;
}

void KCfgDevice::beginImageCompare(QByteArray&)
{
    prepareUiForCmp(KDevice::title);
}

EDevOperResult KCfgDevice::compare_to_file(QFile& file)
{
    const std::unique_ptr<KConfigTreeItem> tree(compareToFileBegin(file));
    if (!tree)
        return DevOperIncompatibleConfig;
    beginFileCompare(*tree);
    {
        ccw_t compare(tree.get(), this);
        walkPage(compare);
    }
    showComparison();
    return DevOperOk;
}

void KCfgDevice::showComparison()
{
    root->set_compare_mode(true);
    root->update(1);
}

KConfigTreeItem* KCfgDevice::compareToFileBegin(QFile& file)
{
    const QByteArray text = file.readAll();
    const QString name = QFileInfo(file.fileName()).fileName();
    KConfigTreeItem* tree = fillCfgFileDataFromMemory(true, text, name, false);
    if (!tree)
        return nullptr;
    if (!check_config_compatibility(tree)) {
        delete tree;
        return nullptr;
    }
    prepareUiForCmp(name);
    return tree;
}

bool KCfgDevice::readDataFromDevice(KProto* link, QByteArray& image)
{
    if (cfg_size == 0) {
        // Nothing of this model lives in device memory: nothing to ask for.
        image.clear();
        return false;
    }
    image = QByteArray(int(min_address) + cfg_size, char(0xFF));
    QByteArray buffer(cfg_size, char(0xFF));
    if (!link || !link->read_cfg_data(min_address, &buffer) || buffer.size() != cfg_size)
        return false;
    image.replace(min_address, cfg_size, buffer);
    return true;
}

void KCfgDevice::setWidgetRootVisibility(int variant)
{
    root->setVisValue(variant);
    root->update(1);
}

QStackedLayout* KCfgDevice::initMultitabFace()
{
    delete face;
    face = new QFrame(pageHost());
    auto* pages = new QStackedLayout(face);
    connect(tabs, &QTabBar::currentChanged, pages, &QStackedLayout::setCurrentIndex);
    return pages;
}

void KCfgDevice::cfgChanged(int)
{
    root->update(1);
    // Filling the compare column edits nothing, whatever a handler heard.
    if (ktransfers::comparing())
        return;
    // An edit may have moved the range of a box that keeps its source's
    // value.
    kunheld::settle();
    emit modified();
}

namespace {

// A label's text as the user reads it: without markup, mnemonic or closing
// colon; of rich text the first line.
QString plainCaption(const QLabel* label)
{
    if (!label)
        return QString();
    QString text = label->text();
    if (Qt::mightBeRichText(text)) {
        const QStringList lines = QTextDocumentFragment::fromHtml(text).toPlainText().split(QLatin1Char('\n'));
        text.clear();
        for (const QString& line : lines)
            if (!line.trimmed().isEmpty()) {
                text = line;
                break;
            }
    } else {
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    }
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString plainTitle(QString title)
{
    return title.remove(QRegularExpression(QStringLiteral("&(?!&)"))).simplified();
}

// A row of the tree as the user sees it: its label; an editor without one
// by the name its series gave it after the label of the row it belongs to
// ("M3 › Channels"); else by its file key.
QString rowCaption(const KWidgetTreeItem* node)
{
    QString text = plainCaption(node->label);
    if (!text.isEmpty())
        return text;
    text = kunheld::rowName(node->editor);
    if (text.isEmpty() && node->param >= 0 && node->param < paramsQnty)
        text = params[node->param].name;
    if (text.isEmpty())
        text = QStringLiteral("#%1").arg(node->param);
    if (!node->label) {
        for (const KWidgetTreeItem* up = node->parent; up; up = up->parent) {
            const QString owner = plainCaption(up->label);
            if (!owner.isEmpty())
                return KCfgDevice::tr("%1 › %2").arg(owner, text);
        }
    }
    return text;
}

// The grid layout that holds widget as an item, searched from layout down.
QGridLayout* gridHolding(QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return nullptr;
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        if (grid->indexOf(const_cast<QWidget*>(widget)) >= 0)
            return grid;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            if (QGridLayout* grid = gridHolding(inner, widget))
                return grid;
    return nullptr;
}

// The grid of a widget's parent that holds it, with the widget's cell;
// null when none does.
QGridLayout* gridCellOf(const QWidget* widget, int* row, int* column)
{
    const QWidget* parent = widget->parentWidget();
    QGridLayout* grid = parent ? gridHolding(parent->layout(), widget) : nullptr;
    if (grid) {
        int rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(const_cast<QWidget*>(widget)), row, column, &rows, &columns);
    }
    return grid;
}

// A heading label a grid cell holds: the cell's widget, or one in the
// layout the cell holds (a caption stacked with a note).
const QLabel* headingIn(QLayoutItem* item)
{
    if (auto* label = qobject_cast<const QLabel*>(item->widget()))
        return kunheld::isHeading(label) ? label : nullptr;
    if (QLayout* inner = item->layout())
        for (int i = 0; i < inner->count(); ++i)
            if (const QLabel* label = headingIn(inner->itemAt(i)))
                return label;
    return nullptr;
}

// The heading (kunheld::setHeading) of the grid rows a widget sits in:
// the nearest one above it in the grid of its parent that holds it.
QString headingAbove(const QWidget* widget)
{
    int row = 0, column = 0;
    QGridLayout* grid = gridCellOf(widget, &row, &column);
    if (!grid)
        return QString();
    const QLabel* heading = nullptr;
    int headingRow = -1;
    for (int i = 0; i < grid->count(); ++i) {
        const QLabel* label = headingIn(grid->itemAt(i));
        if (!label)
            continue;
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r < row && r > headingRow) {
            heading = label;
            headingRow = r;
        }
    }
    return plainCaption(heading);
}

// Where on its page the user finds an editor, outermost first: the titled
// group boxes it sits in and the headings above it and above them.
QStringList placeOnPage(const QWidget* editor, const QWidget* page)
{
    QStringList place;
    for (const QWidget* w = editor; w && w != page; w = w->parentWidget()) {
        if (w != editor)
            if (const auto* box = qobject_cast<const QGroupBox*>(w))
                if (!plainTitle(box->title()).isEmpty())
                    place.prepend(plainTitle(box->title()));
        const QString heading = headingAbove(w);
        if (!heading.isEmpty())
            place.prepend(heading);
    }
    return place;
}

// A marked widget no tree holds, as the user sees it: the name its series
// gave it, else the label before it in its grid row.
QString widgetCaption(const QWidget* editor)
{
    const QString name = kunheld::rowName(editor);
    if (!name.isEmpty())
        return name;
    int row = 0, column = 0;
    if (QGridLayout* grid = gridCellOf(editor, &row, &column))
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem* item = grid->itemAtPosition(row, c)) {
                const QString caption = plainCaption(qobject_cast<const QLabel*>(item->widget()));
                if (!caption.isEmpty())
                    return caption;
            }
    return editor->objectName();
}

void collectMarked(const KWidgetTreeItem* node, QList<const QWidget*>* editors,
                   QHash<const QWidget*, const KWidgetTreeItem*>* nodes)
{
    if (node->editor && kunheld::isMarked(node->editor) && !nodes->contains(node->editor)) {
        editors->append(node->editor);
        nodes->insert(node->editor, node);
    }
    for (const KWidgetTreeItem* child : node->children)
        collectMarked(child, editors, nodes);
}

// More names than this make a box nobody reads.
constexpr int namedRowsMax = 12;

// A list of choices as the user reads it: "A", "A or B", "A, B or C".
QString orList(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    return KCfgDevice::tr("%1 or %2").arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.last());
}

// The place of a widget in its parent's layouts, in reading order: the
// layouts' items one after the other, a grid's by row, then column.
// Negative when no layout of the parent holds it.
int layoutPlace(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->layout())
        return -1;
    int next = 0;
    std::function<int(QLayout*)> seek = [&](QLayout* layout) -> int {
        QList<int> order;
        for (int i = 0; i < layout->count(); ++i)
            order << i;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            auto cell = [grid](int i) {
                int r = 0, c = 0, rs = 0, cs = 0;
                grid->getItemPosition(i, &r, &c, &rs, &cs);
                return qMakePair(r, c);
            };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
        }
        for (int i : order) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == widget)
                return next;
            ++next;
            if (QLayout* inner = item->layout()) {
                const int found = seek(inner);
                if (found >= 0)
                    return found;
            }
        }
        return -1;
    };
    return seek(parent->layout());
}

} // namespace

QString KCfgDevice::captionOf(const QLabel* label)
{
    return plainCaption(label);
}

QList<KWidgetTreeItem*> KCfgDevice::widgetRoots() const
{
    return {root};
}

QList<const QWidget*> KCfgDevice::markedEditors(QHash<const QWidget*, const KWidgetTreeItem*>* nodes) const
{
    QList<const QWidget*> editors;
    QHash<const QWidget*, const KWidgetTreeItem*> byEditor;
    for (const KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            collectMarked(tree, &editors, &byEditor);
    // Marks on the page outside the trees count as well.
    if (face)
        for (const QWidget* w : face->findChildren<QWidget*>())
            if (kunheld::isMarked(w) && !byEditor.contains(w))
                editors.append(w);
    if (nodes)
        *nodes = byEditor;
    // In the page's order: the tabs as the tab bar has them, then where
    // each sits on its page, as the user reads it.
    QHash<const QWidget*, QList<int>> places;
    for (const QWidget* editor : editors)
        places.insert(editor, pagePlace(editor));
    std::stable_sort(editors.begin(), editors.end(),
                     [&places](const QWidget* a, const QWidget* b) { return places.value(a) < places.value(b); });
    return editors;
}

QList<int> KCfgDevice::pagePlace(const QWidget* widget) const
{
    QList<int> place;
    const QWidget* page = tabPageOf(widget);
    for (const QWidget* w = widget; w && w != page && w != face; w = w->parentWidget())
        place.prepend(layoutPlace(w));
    int tab = 0;
    if (page) {
        if (const auto* pages = qobject_cast<const QStackedLayout*>(face->layout()))
            tab = pages->indexOf(const_cast<QWidget*>(page));
    }
    place.prepend(tab);
    return place;
}

QWidget* KCfgDevice::tabPageOf(const QWidget* editor, QString* title) const
{
    if (!face || !tabs)
        return nullptr;
    const auto* pages = qobject_cast<const QStackedLayout*>(face->layout());
    for (const QWidget* w = editor; w; w = w->parentWidget()) {
        if (w->parentWidget() != face || !pages)
            continue;
        const int index = pages->indexOf(const_cast<QWidget*>(w));
        if (index < 0)
            return nullptr;
        if (title && index < tabs->count())
            *title = plainTitle(tabs->tabText(index));
        return const_cast<QWidget*>(w);
    }
    return nullptr;
}

QString KCfgDevice::markedRowText(const QWidget* editor, const KWidgetTreeItem* node, bool* reachable) const
{
    QString tab;
    QWidget* page = tabPageOf(editor, &tab);
    if (!page)
        page = face && face->isAncestorOf(editor) ? face : editor->window();
    // Where the user finds it: the tab (when the page has several), then
    // on the tab's page.
    QStringList place;
    if (!tab.isEmpty() && tabs->count() > 1)
        place << tab;
    place << placeOnPage(editor, page);
    QString text = node ? rowCaption(node) : widgetCaption(editor);
    for (int i = place.size() - 1; i >= 0; --i)
        text = tr("%1 › %2").arg(place.at(i), text);

    const QString given = kunheld::given(editor);
    if (!given.isEmpty())
        text = tr("%1: %2").arg(text, given);

    // A row the page does not let the user edit now says how to reach it:
    // a hidden row the choices that show it, else the series' words; reset
    // defaults only where no choice of the page does.
    const bool shown = editor->isVisibleTo(page) && (!node || node->shown);
    const bool editable = shown && editor->isEnabledTo(page);
    if (reachable)
        *reachable = editable;
    if (!editable) {
        QString how = shown || !node ? QString() : treeReach(node, editor);
        if (how.isEmpty())
            how = kunheld::reach(editor);
        if (how.isEmpty())
            how = shown ? tr("cannot be changed now; reset defaults to clear it")
                        : tr("not shown on the page now; reset defaults to clear it");
        text = tr("%1 (%2)").arg(text, how);
    }
    return text;
}

QString KCfgDevice::treeReach(const KWidgetTreeItem* node, const QWidget* editor) const
{
    QString view;
    QStringList whens;
    const KWidgetTreeItem* child = node;
    for (const KWidgetTreeItem* up = node->parent; up; child = up, up = up->parent) {
        const int index = up->getChildIndex(const_cast<KWidgetTreeItem*>(child));
        QList<int> showing;
        for (int v = 0; v < up->variants.size(); ++v)
            if (up->variants.at(v).value(index, false))
                showing << v;
        if (!showing.contains(up->selected_variant)) {
            // No choice of this row shows the one below it.
            if (showing.isEmpty())
                return QString();
            const QString when = choiceReach(up, showing);
            if (!when.isEmpty()) {
                whens.prepend(when);
            } else {
                // A view of the page the series names, with what it takes.
                QStringList needs;
                view = viewReach(up, showing, editor, &needs);
                if (view.isEmpty())
                    return QString();
                whens = needs + whens;
            }
        }
        // The rows below a row that is shown, or that keeps them, follow
        // its choice alone.
        if (up->shown || up->keep_children)
            break;
    }
    if (view.isEmpty() && whens.isEmpty())
        return QString();
    const QString when = whens.join(tr(" and "));
    if (view.isEmpty())
        return tr("shown when %1").arg(when);
    return when.isEmpty() ? view : tr("%1, when %2").arg(view, when);
}

QString KCfgDevice::choiceReach(const KWidgetTreeItem* node, const QList<int>& variants)
{
    const auto* combo = qobject_cast<const QComboBox*>(node->editor);
    const auto* fixable = qobject_cast<const KFixableComboBox*>(node->editor);
    if (!combo && !fixable)
        return QString();
    const int count = combo ? combo->count() : fixable->count();
    auto item = [combo, fixable](int i) { return combo ? combo->itemText(i) : fixable->itemText(i); };
    QStringList showing;
    QStringList hiding;
    for (int i = 0; i < count; ++i)
        (variants.contains(i) ? showing : hiding) << item(i);
    if (showing.isEmpty())
        return QString();
    const QString caption = rowCaption(node);
    // Many choices but one: the one that does not show it.
    if (showing.size() > 2 && hiding.size() == 1)
        return tr("%1 is not %2").arg(caption, hiding.first());
    return tr("%1 is %2").arg(caption, orList(showing));
}

QString KCfgDevice::viewReach(const KWidgetTreeItem*, const QList<int>&, const QWidget*, QStringList*) const
{
    return QString();
}

QStringList KCfgDevice::markedRows() const
{
    bool allReachable = true;
    return markedRowLines(&allReachable, nullptr);
}

QStringList KCfgDevice::markedRowLines(bool* allReachable, QList<QList<int>>* places) const
{
    QHash<const QWidget*, const KWidgetTreeItem*> nodes;
    QStringList rows;
    *allReachable = true;
    for (const QWidget* editor : markedEditors(&nodes)) {
        if (!nodes.contains(editor) && kunheld::namedBySeries(editor))
            continue;
        bool reachable = true;
        const QString line = markedRowText(editor, nodes.value(editor), &reachable);
        *allReachable = *allReachable && reachable;
        // One editor shown in two places is one row to the user.
        if (!rows.contains(line)) {
            rows.append(line);
            if (places)
                places->append(pagePlace(editor));
        }
    }
    return rows;
}

QStringList KCfgDevice::refusedBesideRows() const
{
    return {};
}

const QWidget* KCfgDevice::refusedBesideAt() const
{
    return nullptr;
}

QString KCfgDevice::markedRowsTitle() const
{
    return tr("Data is incorrect");
}

bool KCfgDevice::refuseMarkedRows(MarkedRowsTarget target) const
{
    bool allReachable = true;
    QList<QList<int>> places;
    const QStringList rows = markedRowLines(&allReachable, &places);
    if (rows.isEmpty())
        return false;
    // The series' own lines stand where their widget stands on the page,
    // among the rows in the page's order; without one, after them.
    const QWidget* besideWidget = refusedBesideAt();
    const QList<int> besidePlace = besideWidget ? pagePlace(besideWidget) : QList<int>();
    int besideAt = rows.size();
    if (besideWidget)
        for (int i = 0; i < rows.size(); ++i)
            if (besidePlace < places.at(i)) {
                besideAt = i;
                break;
            }
    QStringList named;
    for (int i = 0; i <= rows.size(); ++i) {
        if (i == besideAt)
            named << refusedBesideRows();
        if (i < rows.size() && i < namedRowsMax)
            named << rows.at(i);
    }
    if (rows.size() > namedRowsMax)
        named << tr("and %1 more").arg(rows.size() - namedRowsMax);
    const QString advice = allReachable
                               ? tr("Choose a value for each of them or reset defaults.")
                               : tr("Choose a value for each of them, doing first what the brackets say, or reset "
                                    "defaults.");
    const QString result = target == WriteToDevice ? tr("Nothing was written to the device") : tr("Nothing was saved");
    const QString text = tr("These settings from the device or the file cannot be shown as they are:") + '\n'
                         + named.join(QLatin1Char('\n')) + '\n' + advice + ' ' + result;
    // Each row's path on one line, where the screen leaves room.
    showWideErrorMsg(text, markedRowsTitle());
    return true;
}

void KCfgDevice::clearMarks(const QWidget* within)
{
    for (const QWidget* editor : markedEditors())
        if (!within || within == editor || within->isAncestorOf(editor))
            kunheld::clear(const_cast<QWidget*>(editor));
    // The values a source gave that boxes keep unmarked go too.
    kunheld::clearAll(within ? within : face);
}
