#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class KConfigTreeItem;

// The children of a configuration node. Every change made through it is
// counted, so that a name index built over a tree knows when it is stale.
class KConfigChildren : public QList<KConfigTreeItem*>
{
public:
    using QList<KConfigTreeItem*>::QList;

    void append(KConfigTreeItem* item);
    void append(const QList<KConfigTreeItem*>& items);
    void prepend(KConfigTreeItem* item);
    void insert(int i, KConfigTreeItem* item);
    void replace(int i, KConfigTreeItem* item);
    void removeAt(int i);
    bool removeOne(KConfigTreeItem* item);
    int removeAll(KConfigTreeItem* item);
    KConfigTreeItem* takeAt(int i);
    KConfigTreeItem* takeFirst();
    KConfigTreeItem* takeLast();
    void move(int from, int to);
    void swapItemsAt(int i, int j);
    void clear();
    KConfigChildren& operator<<(KConfigTreeItem* item);
    KConfigChildren& operator+=(KConfigTreeItem* item);
    // Elements are read through here; a node is replaced with replace().
    KConfigTreeItem* const& operator[](int i) const { return QList<KConfigTreeItem*>::at(i); }
};

// A configuration file as a tree: the root's children are the section lines
// (brackets included), their children the key/value pairs. A node owns its
// children. A node's name is set when it is made and not changed later.
class KConfigTreeItem
{
public:
    KConfigTreeItem() = default;
    KConfigTreeItem(QString name, QVariant value);
    ~KConfigTreeItem();
    KConfigTreeItem(const KConfigTreeItem&) = delete;
    KConfigTreeItem& operator=(const KConfigTreeItem&) = delete;

    // First descendant in pre-order (the node itself excluded) with this
    // exact name / value; null when none. Name lookups on an unchanged tree
    // go through an index after the first one, so a file of many sections
    // is not walked again for every setting.
    KConfigTreeItem* find_name(QString name) const;
    KConfigTreeItem* find_value(QVariant value) const;

    QString name;
    QVariant value = 0;
    KConfigChildren children;

    // Counts a change of some tree's shape (KConfigChildren calls it).
    static void treeChanged();

private:
    KConfigTreeItem* walk_name(const QString& name) const;

    // The first node of each name below this one, valid while no tree
    // changed since indexGeneration.
    mutable std::unique_ptr<QHash<QString, KConfigTreeItem*>> index;
    mutable quint64 indexGeneration = 0;
    mutable quint64 lookupGeneration = 0;
};
