#pragma once

class KTransferBinding;
class KValueHooks;
class KWidgetTreeItem;

// A transfer applied to every node of a widget tree in pre-order. What it
// works on (data: a KConfigTreeItem* root or a QByteArray* image) and whose
// value hooks it calls (device; null: none) are set for one walk only, by a
// KTransferScope (ktransfers.h), which clears both again when it ends.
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

    // Whose hooks the walk calls, null outside a binding.
    KValueHooks* hooks() const { return device; }

protected:
    // A binding begins, and ends, the walks over one context (ended as
    // well when the binding is handed on). The transfers that fill editors
    // check here, after their walk, which editors hold what they were given.
    virtual void bound() {}
    virtual void unbound() {}

    void* data = nullptr;
    KValueHooks* device = nullptr;

private:
    friend class KTransferBinding;
};
