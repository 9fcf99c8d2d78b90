#include "kcfgdevice.h"

#include "kboundunit.h"
#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStackedLayout>
#include <QTabBar>

#include <algorithm>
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
    KConfigTreeItem* tree = fillCfgFileDataFromMemory(false, text, QString(), checkOnly);
    if (!tree)
        return DevOperIncompatibleConfig;
    if (!checkOnly) {
        ctw_t load(tree, this);
        useReadCfgData(load);
    }
    delete tree;
    return DevOperOk;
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
    QByteArray image;
    const EDevOperResult read = readImage(link, image);
    if (read != DevOperOk)
        return read;
    beginImageLoad(image);
    fillPageFromImage(image);
    endImageLoad(image);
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
    // that took the link meanwhile gets nothing of this page.
    const KBoundUnit unit(link);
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
        return DevOperWriteFailed;
    return sendImage(link, image) ? DevOperOk : DevOperWriteFailed;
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
    QByteArray image;
    const EDevOperResult read = readImage(link, image);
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
    if (!ktransfers::comparing())
        emit modified();
}

namespace {

// A row as the user sees it: its label's text without markup, mnemonic or
// closing colon.
QString rowCaption(const KWidgetTreeItem* node)
{
    QString text = node->label ? node->label->text() : QString();
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    text = text.trimmed();
    if (text.isEmpty() && node->param >= 0 && node->param < paramsQnty)
        text = params[node->param].name;
    return text;
}

struct MarkedRow
{
    QString caption;
    const QWidget* editor;
};

void collectMarked(const KWidgetTreeItem* node, QSet<const QWidget*>* seen, QList<MarkedRow>* rows)
{
    if (node->editor && kunheld::isMarked(node->editor) && !seen->contains(node->editor)) {
        seen->insert(node->editor);
        QString caption = rowCaption(node);
        if (caption.isEmpty())
            caption = QStringLiteral("#%1").arg(node->param);
        rows->append({caption, node->editor});
    }
    for (const KWidgetTreeItem* child : node->children)
        collectMarked(child, seen, rows);
}

// The section an editor sits in as the user sees it: the nearest titled
// group box, else the tab whose page holds it.
QString sectionOf(const QWidget* editor, const QWidget* face, const QTabBar* tabs)
{
    for (const QWidget* w = editor->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            QString title = box->title();
            title.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            if (!title.trimmed().isEmpty())
                return title.trimmed();
        }
        if (face && tabs && w->parentWidget() == face) {
            if (const auto* pages = qobject_cast<const QStackedLayout*>(face->layout())) {
                const int index = pages->indexOf(const_cast<QWidget*>(w));
                if (index >= 0 && index < tabs->count())
                    return tabs->tabText(index).remove(QRegularExpression(QStringLiteral("&(?!&)")));
            }
        }
    }
    return QString();
}

void clearAll(KWidgetTreeItem* node, const QWidget* within)
{
    if (node->editor && (!within || within == node->editor || within->isAncestorOf(node->editor)))
        kunheld::clear(node->editor);
    for (KWidgetTreeItem* child : node->children)
        clearAll(child, within);
}

// More names than this make a box nobody reads.
constexpr int namedRowsMax = 12;

} // namespace

QList<KWidgetTreeItem*> KCfgDevice::widgetRoots() const
{
    return {root};
}

QStringList KCfgDevice::markedRows() const
{
    QSet<const QWidget*> seen;
    QList<MarkedRow> marked;
    for (const KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            collectMarked(tree, &seen, &marked);
    // Two rows of one caption in two sections (the same setting of two
    // ports) are told apart by their sections; in one section they are one
    // row to the user.
    QStringList rows;
    for (const MarkedRow& row : marked) {
        const QString section = sectionOf(row.editor, face, tabs);
        const bool elsewhere = std::any_of(marked.begin(), marked.end(), [&](const MarkedRow& other) {
            return other.caption == row.caption && sectionOf(other.editor, face, tabs) != section;
        });
        const QString name = elsewhere && !section.isEmpty() ? tr("%1 (%2)").arg(row.caption, section) : row.caption;
        if (!rows.contains(name))
            rows.append(name);
    }
    return rows;
}

QString KCfgDevice::markedRowsTitle() const
{
    return tr("Data is incorrect");
}

bool KCfgDevice::refuseMarkedRows(MarkedRowsTarget target) const
{
    const QStringList rows = markedRows();
    if (rows.isEmpty())
        return false;
    QStringList named = rows.mid(0, namedRowsMax);
    if (rows.size() > namedRowsMax)
        named << tr("and %1 more").arg(rows.size() - namedRowsMax);
    const QString list = named.join(QStringLiteral("\n"));
    const QString text =
        target == WriteToDevice
            ? tr("The page does not hold what the device or the file gave these settings:\n%1\nChoose a value for "
                 "each of them or reset defaults. Nothing was written to the device")
            : tr("The page does not hold what the device or the file gave these settings:\n%1\nChoose a value for "
                 "each of them or reset defaults. Nothing was saved");
    showErrorMsg(text.arg(list), markedRowsTitle());
    return true;
}

void KCfgDevice::clearMarks(const QWidget* within)
{
    for (KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            clearAll(tree, within);
}
