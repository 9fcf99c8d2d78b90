#include "kconfigtreeitem.h"

KConfigTreeItem::KConfigTreeItem(QString name_, QVariant value_) : name(std::move(name_)), value(std::move(value_))
{
}

KConfigTreeItem::~KConfigTreeItem()
{
    qDeleteAll(children);
}

KConfigTreeItem* KConfigTreeItem::find_name(QString wanted) const
{
    for (KConfigTreeItem* child : children) {
        if (child->name == wanted)
            return child;
        if (KConfigTreeItem* found = child->find_name(wanted))
            return found;
    }
    return nullptr;
}

KConfigTreeItem* KConfigTreeItem::find_value(QVariant wanted) const
{
    for (KConfigTreeItem* child : children) {
        if (child->value == wanted)
            return child;
        if (KConfigTreeItem* found = child->find_value(wanted))
            return found;
    }
    return nullptr;
}
