/*
 * Manages one setting of a page: its label, editor, mark and compare widgets, and which child
 * nodes are visible. A node keeps one list of flags per variant, with one flag per child in the
 * order the children were added. update shows or hides the node, reads the selected variant from a
 * combo box editor and passes visibility down through updateChildren. Compare mode shows compare
 * widgets and marks nodes whose editor differs from its compare widget (is_equal).
 * traverse_children hands every node to a transfer in pre-order.
 */
#include "kwidgettreeitem.h"

#include "kbitwidget.h"
#include "keditortext.h"
#include "kfixablecombobox.h"
#include "kfunctor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <cmath>

namespace {

// Null widgets are skipped, so a node may lack a label, mark or compare widget.
void setShown(QWidget* w, bool on)
{
    if (w)
        w->setVisible(on);
}

} // namespace

KWidgetTreeItem::KWidgetTreeItem(int param_, int variantCount, QLabel* label_, QWidget* editor_, QLabel* mark_,
                                 QWidget* cmp_, bool keep_children_, bool cmp_enabled_)
    : label(label_), editor(editor_), mark(mark_), cmp(cmp_), cmp_enabled(cmp_enabled_), param(param_),
      keep_children(keep_children_)
{
    // Runs before any variant or child exists, so it only shows the label and editor.
    update(1);
    if (mark)
        mark->setPixmap(QPixmap(":/shared/exclam"));
    if (variantCount == -1) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            variantCount = combo->count();
        else if (auto* fixable = qobject_cast<KFixableComboBox*>(editor))
            variantCount = fixable->count();
        else
            variantCount = 0;
    }
    // One empty flag list per variant; addChild appends each new child's flag to every list.
    for (int i = 0; i < variantCount; ++i)
        variants.append(QList<bool>());
}

KWidgetTreeItem::~KWidgetTreeItem()
{
    // Only child nodes are freed; the widgets stay with the page.
    qDeleteAll(children);
}

void KWidgetTreeItem::addChild(const char* mask, KWidgetTreeItem* child)
{
    // Rejects null, the node itself and a child already attached elsewhere. A null mask adds no
    // flags, so that child stays visible in every variant.
    if (!child || child == this || child->parent)
        return;
    child->parent = this;
    children.append(child);
    if (!mask)
        return;
    // With three variants and mask "10", the child shows in variant 0 and is hidden in 1 and 2.
    // Any character other than '0' shows, and nothing past the terminator is read.
    bool ended = false;
    for (int v = 0; v < variants.size(); ++v) {
        if (!ended && mask[v] == '\0')
            ended = true;
        variants[v].append(!ended && mask[v] != '0');
    }
}

int KWidgetTreeItem::getChildIndex(KWidgetTreeItem* child) const
{
    return children.indexOf(child);
}

void KWidgetTreeItem::changeMapping(int variant, int childIndex, bool visible)
{
    if (variant < 0 || variant >= variants.size())
        return;
    QList<bool>& list = variants[variant];
    if (childIndex < 0 || childIndex >= list.size())
        return;
    list[childIndex] = visible;
}

void KWidgetTreeItem::addValueVariant()
{
    variants.append(QList<bool>());
}

void KWidgetTreeItem::addMappingForNewChild(int variant, bool visible)
{
    if (variant < 0 || variant >= variants.size())
        return;
    variants[variant].append(visible);
}

bool KWidgetTreeItem::setVisValue(int variant)
{
    if (variant < 0 || variant >= variants.size())
        return false;
    // Only records the variant; the widgets change on the next update.
    selected_variant = variant;
    return true;
}

void KWidgetTreeItem::hideWidgets()
{
    setShown(label, false);
    setShown(editor, false);
    setShown(mark, false);
    setShown(cmp, false);
}

void KWidgetTreeItem::show()
{
    shown = true;
    setShown(label, true);
    setShown(editor, true);
    // Outside compare mode the compare widget and mark are left as they are.
    if (compare_mode) {
        setShown(cmp, cmp_enabled);
        setShown(mark, cmp_enabled && !is_equal());
    }
}

void KWidgetTreeItem::hide()
{
    shown = false;
    hideWidgets();
}

void KWidgetTreeItem::update(EWidgetsUpdateAction action)
{
    if (action)
        show();
    else
        hide();
    // With keep_children set, the children are laid out by variant even while this node is hidden.
    updateValue();
    updateChildren(keep_children ? 1 : action);
}

void KWidgetTreeItem::updateValue()
{
    int index = -1;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        index = combo->currentIndex();
    else if (auto* fixable = qobject_cast<KFixableComboBox*>(editor))
        index = fixable->currentIndex();
    else
        return;
    // An empty combo box (index -1) or an index past the variants keeps the previous variant.
    if (index >= 0 && index < variants.size())
        selected_variant = index;
}

void KWidgetTreeItem::updateChildren(EWidgetsUpdateAction action)
{
    if (!action) {
        // Hiding reaches every descendant, except that a child with keep_children still lays out
        // its own children by variant.
        for (KWidgetTreeItem* child : children) {
            child->hide();
            child->updateValue();
            child->updateChildren(child->keep_children ? 1 : 0);
        }
        return;
    }
    for (int i = 0; i < children.size(); ++i) {
        KWidgetTreeItem* child = children[i];
        if (variants.isEmpty()) {
            // With no variants, children show only when selected_variant is nonzero; setVisValue
            // and updateValue cannot set it in that case.
            child->update(selected_variant != 0 ? 1 : 0);
        } else if (selected_variant < variants.size()) {
            const QList<bool>& list = variants[selected_variant];
            // A child without an entry in this variant stays visible:
            // a setting is better shown than silently hidden.
            child->update(i < list.size() ? (list[i] ? 1 : 0) : 1);
        }
    }
}

void KWidgetTreeItem::set_compare_mode(bool on)
{
    compare_mode = on;
    // Only a shown node reveals its compare widget and mark; every descendant is switched too,
    // whatever its own visibility.
    if (on && shown) {
        setShown(cmp, true);
        setShown(mark, !is_equal());
    } else {
        setShown(cmp, false);
        setShown(mark, false);
    }
    for (KWidgetTreeItem* child : children)
        child->set_compare_mode(on);
}

bool KWidgetTreeItem::is_equal() const
{
    auto* cmpLabel = qobject_cast<const QLabel*>(cmp);
    // A compared value the framework wrote is the text its editor would
    // show for it (an "unknown" code or a number the editor cannot show
    // reads otherwise): equal exactly when the editor shows that text.
    if (keditortext::isCompareText(cmpLabel)) {
        const QString shown = keditortext::current(editor);
        // A combo box is compared even when it shows no text; other editors without text fall
        // through to the checks below.
        if (!shown.isNull() || qobject_cast<const QComboBox*>(editor) || qobject_cast<const KFixableComboBox*>(editor))
            return shown == cmpLabel->text();
    }
    float l = 0;
    if (cmpLabel) {
        bool ok = false;
        // Compare text that cannot be parsed reads as 0.
        l = cmpLabel->text().toFloat(&ok);
        if (!ok)
            l = 0;
    }
    // The first editor type that matches decides the result; an editor that matches none of these
    // reads unequal.
    auto* bitEditor = qobject_cast<const KBitWidget*>(editor);
    auto* bitCmp = qobject_cast<const KBitWidget*>(cmp);
    if (bitEditor && bitCmp)
        return *bitEditor == *bitCmp;
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor); fixable && cmpLabel)
        return fixable->currentText() == cmpLabel->text();
    if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        return l == spin->value();
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText() == (cmpLabel ? cmpLabel->text() : QString());
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor)) {
        // Both values are cut to one digit past the shown decimals, and a difference under 2 units
        // counts as equal. With 1 decimal, f is 100: 2.5 against 2.5 gives 250 and 250, which is
        // equal, while 2.25 against 2.5 gives 225 and 250, which is unequal.
        const double f = std::pow(10.0, dspin->decimals() + 1);
        return std::fabs(std::floor(double(l) * f) - std::floor(dspin->value() * f)) < 2;
    }
    auto* checkEditor = qobject_cast<const QCheckBox*>(editor);
    auto* checkCmp = qobject_cast<const QCheckBox*>(cmp);
    if (checkEditor && checkCmp)
        return checkEditor->checkState() == checkCmp->checkState();
    return false;
}

void KWidgetTreeItem::traverse_children(KFunctor& functor)
{
    // The action runs on the node before its children, and its result is ignored, so a skipped or
    // failed node still has its descendants visited.
    functor.action(this);
    for (KWidgetTreeItem* child : children)
        child->traverse_children(functor);
}

KWidgetTreeItem* KWidgetTreeItem::find(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Only editors are matched, taking the first in pre-order; labels, marks and compare widgets
    // are not matched.
    if (editor == widget)
        return this;
    for (KWidgetTreeItem* child : children)
        if (KWidgetTreeItem* found = child->find(widget))
            return found;
    return nullptr;
}
