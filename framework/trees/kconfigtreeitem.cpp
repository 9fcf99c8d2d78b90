/*
 * Holds a configuration file as a tree of nodes that own their children, and speeds up repeated
 * name lookups with an index kept on each node. Every change to any child list bumps one
 * process-wide generation counter before the change is made. find_name compares that counter with
 * the generation its index was built at, and bypasses or rebuilds the index when the two differ.
 * Walks and destruction use explicit stacks instead of recursion, so a deep tree cannot exhaust
 * the call stack.
 */
#include "kconfigtreeitem.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

// Shapes of trees change while files are parsed or written; lookups come
// in runs over a finished tree. Any change anywhere makes every index stale.
std::atomic<quint64> generation {1};

quint64 currentGeneration()
{
    return generation.load(std::memory_order_relaxed);
}

// Pre-order without recursion: a tree built in code may be deep.
template <typename Visit>
bool preOrder(const KConfigTreeItem* top, Visit visit)
{
    // Each entry pairs a node with the index of its next child to visit. The top node itself is
    // never passed to visit, only its descendants.
    std::vector<std::pair<const KConfigTreeItem*, int>> stack;
    stack.emplace_back(top, 0);
    while (!stack.empty()) {
        const KConfigTreeItem* node = stack.back().first;
        // The counter is advanced through back() before any emplace_back below, which may
        // reallocate the vector and invalidate that reference.
        const int next = stack.back().second++;
        if (next >= node->children.size()) {
            stack.pop_back();
            continue;
        }
        const KConfigTreeItem* child = node->children.at(next);
        // Visiting a child before pushing it gives pre-order; returning true here stops the whole
        // walk at the first match.
        if (visit(child))
            return true;
        // Leaves are not pushed, since their entry would only be popped at once.
        if (!child->children.isEmpty())
            stack.emplace_back(child, 0);
    }
    return false;
}

} // namespace

// Each mutator counts the change before making it, even when nothing changes (removeOne on an
// absent item); an extra count only makes the next name lookup walk the tree again.
void KConfigChildren::append(KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    QList::append(item);
}

void KConfigChildren::append(const QList<KConfigTreeItem*>& items)
{
    KConfigTreeItem::treeChanged();
    QList::append(items);
}

void KConfigChildren::prepend(KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    QList::prepend(item);
}

void KConfigChildren::insert(int i, KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    QList::insert(i, item);
}

void KConfigChildren::replace(int i, KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    QList::replace(i, item);
}

void KConfigChildren::removeAt(int i)
{
    KConfigTreeItem::treeChanged();
    QList::removeAt(i);
}

bool KConfigChildren::removeOne(KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    return QList::removeOne(item);
}

int KConfigChildren::removeAll(KConfigTreeItem* item)
{
    KConfigTreeItem::treeChanged();
    return QList::removeAll(item);
}

KConfigTreeItem* KConfigChildren::takeAt(int i)
{
    KConfigTreeItem::treeChanged();
    return QList::takeAt(i);
}

KConfigTreeItem* KConfigChildren::takeFirst()
{
    KConfigTreeItem::treeChanged();
    return QList::takeFirst();
}

KConfigTreeItem* KConfigChildren::takeLast()
{
    KConfigTreeItem::treeChanged();
    return QList::takeLast();
}

void KConfigChildren::move(int from, int to)
{
    KConfigTreeItem::treeChanged();
    QList::move(from, to);
}

void KConfigChildren::swapItemsAt(int i, int j)
{
    KConfigTreeItem::treeChanged();
    QList::swapItemsAt(i, j);
}

void KConfigChildren::clear()
{
    KConfigTreeItem::treeChanged();
    QList::clear();
}

// Routed through append so that the change is counted.
KConfigChildren& KConfigChildren::operator<<(KConfigTreeItem* item)
{
    append(item);
    return *this;
}

KConfigChildren& KConfigChildren::operator+=(KConfigTreeItem* item)
{
    append(item);
    return *this;
}

KConfigTreeItem::KConfigTreeItem(QString name_, QVariant value_) : name(std::move(name_)), value(std::move(value_))
{
}

KConfigTreeItem::~KConfigTreeItem()
{
    // An ancestor's index may still name this node.
    treeChanged();
    // Freed without recursion, as it is searched.
    std::vector<KConfigTreeItem*> doomed(children.cbegin(), children.cend());
    // Cleared first so this node's list no longer names nodes about to be freed; this counts one
    // more change.
    children.clear();
    while (!doomed.empty()) {
        KConfigTreeItem* node = doomed.back();
        doomed.pop_back();
        // Grandchildren are queued and the node's list cleared before delete, so the node's own
        // destructor finds nothing to free and never recurses.
        doomed.insert(doomed.end(), node->children.cbegin(), node->children.cend());
        node->children.clear();
        delete node;
    }
}

void KConfigTreeItem::treeChanged()
{
    generation.fetch_add(1, std::memory_order_relaxed);
}

KConfigTreeItem* KConfigTreeItem::walk_name(const QString& wanted) const
{
    KConfigTreeItem* found = nullptr;
    preOrder(this, [&](const KConfigTreeItem* node) {
        if (node->name != wanted)
            return false;
        found = const_cast<KConfigTreeItem*>(node);
        return true;
    });
    return found;
}

// Example at generation 5: the first call finds lookupGeneration unequal, records 5 and walks. A
// second call at 5 builds the hash and stamps indexGeneration 5. Later calls at 5 read the hash
// until any tree changes.
KConfigTreeItem* KConfigTreeItem::find_name(QString wanted) const
{
    // A childless node answers null without touching its generation stamps.
    if (children.isEmpty())
        return nullptr;
    const quint64 now = currentGeneration();
    if (index && indexGeneration == now)
        return index->value(wanted, nullptr);
    // A tree that is still growing is searched as it stands; an index pays
    // from the second lookup on an unchanged tree.
    if (lookupGeneration != now) {
        index.reset();
        lookupGeneration = now;
        return walk_name(wanted);
    }
    auto* names = new QHash<QString, KConfigTreeItem*>;
    preOrder(this, [names](const KConfigTreeItem* node) {
        // Only the first node of each name in pre-order is kept, so the index returns the same
        // node walk_name would.
        auto at = names->find(node->name);
        if (at == names->end())
            names->insert(node->name, const_cast<KConfigTreeItem*>(node));
        return false;
    });
    index.reset(names);
    indexGeneration = now;
    return index->value(wanted, nullptr);
}

// Walks the subtree on every call; values have no index.
KConfigTreeItem* KConfigTreeItem::find_value(QVariant wanted) const
{
    KConfigTreeItem* found = nullptr;
    preOrder(this, [&](const KConfigTreeItem* node) {
        if (node->value != wanted)
            return false;
        found = const_cast<KConfigTreeItem*>(node);
        return true;
    });
    return found;
}
