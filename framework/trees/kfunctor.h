#pragma once

class KWidgetTreeItem;

// A transfer applied to every node of a widget tree in pre-order. What it
// works on and whose value hooks it calls belong to the transfer itself,
// made for one walk (ktransfers.h); the tree only hands it the nodes.
class KFunctor
{
public:
    explicit KFunctor(bool with_unaddressed) : with_unaddressed(with_unaddressed) {}

    // The node's row in `params`, or -1 when the node has none or the row
    // has no image address and the functor skips such rows. Derived
    // actions start with it and return -1 when they skipped the node or
    // failed. Defined with the transfers (it reads `params`); pure so that
    // the class's type information stays here with the destructor, for
    // binaries that walk trees without a table.
    virtual int action(KWidgetTreeItem* node) const = 0;
    virtual ~KFunctor();

    KFunctor(const KFunctor&) = delete;
    KFunctor& operator=(const KFunctor&) = delete;

    bool with_unaddressed;
};
