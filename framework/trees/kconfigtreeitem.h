#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A configuration file as a tree: the root's children are the section lines
// (brackets included), their children the key/value pairs. A node owns its
// children.
class KConfigTreeItem
{
public:
    KConfigTreeItem() = default;
    KConfigTreeItem(QString name, QVariant value);
    ~KConfigTreeItem();
    KConfigTreeItem(const KConfigTreeItem&) = delete;
    KConfigTreeItem& operator=(const KConfigTreeItem&) = delete;

    // First descendant in pre-order (the node itself excluded) with this
    // exact name / value; null when none.
    KConfigTreeItem* find_name(QString name) const;
    KConfigTreeItem* find_value(QVariant value) const;

    QString name;
    QVariant value = 0;
    QList<KConfigTreeItem*> children;
};
