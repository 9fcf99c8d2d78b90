#pragma once

class KValueHooks;
class KWidgetTreeItem;

// A transfer applied to every node of a widget tree in pre-order. The
// caller points data (a KConfigTreeItem* root or a QByteArray* image) and
// device (whose value hooks are called; null: none) before a walk.
class KFunctor
{
public:
    explicit KFunctor(bool with_unaddressed) : with_unaddressed(with_unaddressed) {}

    // The node's row in `params`, or -1 when the node has none or the row
    // has no image address and the functor skips such rows. Derived
    // actions return -1 when they skipped the node or failed.
    virtual int action(KWidgetTreeItem* node) const;
    virtual ~KFunctor();

    bool with_unaddressed;
    void* data = nullptr;
    KValueHooks* device = nullptr;
};
