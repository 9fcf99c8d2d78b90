#pragma once

#include "kfunctor.h"

#include <QtGlobal>

class KConfigTreeItem;
class QByteArray;

// One class per transfer, each with one global object. A walk binds the
// object to what it works on (a KConfigTreeItem root for the file
// transfers, a QByteArray image indexed by configuration address for the
// image transfers) and to the device whose hooks it calls, with a
// KTransferScope, then calls traverse_children on a widget tree:
//
//     KTransferScope bound(widget_to_eeprom, &image, this);
//     root->traverse_children(widget_to_eeprom);
//
// The objects are shared by every device model of a plug-in; the scope
// leaves none of them pointing at a tree or image that may be gone.

// The typed side of a transfer: Context is what its walk reads or fills.
template <class Context>
class KTransfer : public KFunctor
{
public:
    using context_type = Context;

    explicit KTransfer(bool with_unaddressed) : KFunctor(with_unaddressed) {}

    // What the current binding points at; null outside one.
    Context* context() const { return static_cast<Context*>(data); }
};

class wtc_t : public KTransfer<KConfigTreeItem> // editor -> configuration tree
{
public:
    wtc_t() : KTransfer(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class ctw_t : public KTransfer<const KConfigTreeItem> // configuration tree -> editor
{
public:
    ctw_t() : KTransfer(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class ccw_t : public KTransfer<const KConfigTreeItem> // configuration tree -> compare widget
{
public:
    ccw_t() : KTransfer(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class wte_t : public KTransfer<QByteArray> // editor -> configuration image
{
public:
    wte_t() : KTransfer(false) {}
    int action(KWidgetTreeItem* node) const override;
};

class etw_t : public KTransfer<const QByteArray> // configuration image -> editor
{
public:
    etw_t() : KTransfer(false) {}
    int action(KWidgetTreeItem* node) const override;
};

class ecw_t : public KTransfer<const QByteArray> // configuration image -> compare widget
{
public:
    ecw_t() : KTransfer(false) {}
    int action(KWidgetTreeItem* node) const override;
};

extern wtc_t widget_to_config;
extern ctw_t config_to_widget;
extern ccw_t config_cmp_widget;
extern wte_t widget_to_eeprom;
extern etw_t eeprom_to_widget;
extern ecw_t eeprom_cmp_widget;

// Sets a transfer's context and device for as long as it lives and clears
// both when it ends, however the scope is left. Transfers are bound one at a
// time: binding one that already points elsewhere is a fault (caught in
// debug builds).
class KTransferBinding
{
public:
    KTransferBinding(const KTransferBinding&) = delete;
    KTransferBinding& operator=(const KTransferBinding&) = delete;
    ~KTransferBinding()
    {
        if (functor) {
            functor->data = nullptr;
            functor->device = nullptr;
        }
    }

    // Leaves the binding in place when the scope ends, for a function that
    // hands its context on to its caller; the caller walks inside a scope of
    // its own over the same context, which clears it.
    void release() { functor = nullptr; }

protected:
    KTransferBinding(KFunctor& f, const void* context, KValueHooks* device) : functor(&f)
    {
        // A second binding would be cleared under the first one's walk, or
        // leave the first pointing at what the second brought.
        Q_ASSERT_X(!f.data || f.data == context, "KTransferScope", "transfer already bound elsewhere");
        // Read-only contexts are kept as void* too; context() gives them
        // back const.
        f.data = const_cast<void*>(context);
        f.device = device;
    }

private:
    KFunctor* functor;
};

template <class Transfer>
class KTransferScope : public KTransferBinding
{
public:
    KTransferScope(Transfer& transfer, typename Transfer::context_type* context, KValueHooks* device)
        : KTransferBinding(transfer, context, device)
    {
    }
};
