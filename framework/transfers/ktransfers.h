#pragma once

#include "kfunctor.h"

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

class KConfigTreeItem;
class KParamDescr;
class QWidget;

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
//
// Loads (image or file to editor) mark every editor that does not hold
// what it was given (kunheld.h). When the load's scope ends, after the
// page's own handlers have run, every editor the walk filled is judged.
// Image bytes that the row itself would not write back for the value they
// decode to (a flag byte other than 0 or 1) are never held. Otherwise an
// editor holds its value when it shows the value it was given (after the
// device's implanting hook: a combo box on that item, a spin box on that
// number to its decimals, a check box or bit widget showing exactly it;
// editor_holds), or else when its value, taken out as a write or a save
// takes it (the device's extracting hook included), still gives back the
// row's stored bits or number, unless it is a combo box on no item that
// the hook leaves as it is. An editor of several rows holds when it holds
// for each of them. An editor that does not hold is marked, one
// that does is cleared; a write or a save then refuses while any is marked
// (KCfgDevice::refuseMarkedRows). A row whose implanting hook refuses it is
// the series' own: neither filled nor judged here (a series that refuses a
// value the page cannot show marks the editor itself, kunheld::mark).
//
// Compares show each value as its editor would (implant_cmp_value): a row
// that a file lacks shows what loading that file would put on the page
// (the row's default, or the editor's own value when the whole section is
// missing), a code the editor cannot show reads "unknown (n)".

// What a load (image or file to editor) gave each editor, judged when the
// load's binding ends.
class KLoadRecord
{
public:
    void begin();
    // The value an editor was given for a row, and what the image holds
    // for the row or the number the file holds.
    void giveStored(KWidgetTreeItem* node, int row, float value, const QByteArray& stored);
    void giveNumber(KWidgetTreeItem* node, int row, float value, float number);
    // The file holds for the row nothing the editor can take (no number):
    // the editor keeps its own, marked.
    void giveNothing(KWidgetTreeItem* node, int row);
    void end(KValueHooks* device);

private:
    struct Given
    {
        KWidgetTreeItem* node;
        int row;
        float value;       // what the editor was given
        QByteArray stored; // the row's image bytes; null for a file
        double number;     // the file's number
        bool none;         // the file holds no number
    };
    bool holds(const Given& g, KValueHooks* device) const;
    // Whether the row writes back the very bytes it decoded (its own bits):
    // false for a flag byte other than 0 or 1.
    static bool rowGivesBack(const KParamDescr& row, const QByteArray& stored);
    QVector<Given> given;
};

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

protected:
    void bound() override;
    void unbound() override;

private:
    mutable KLoadRecord loaded;
};

class ccw_t : public KTransfer<const KConfigTreeItem> // configuration tree -> compare widget
{
public:
    ccw_t() : KTransfer(true) {}
    int action(KWidgetTreeItem* node) const override;

protected:
    void bound() override;
    void unbound() override;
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

protected:
    void bound() override;
    void unbound() override;

private:
    mutable KLoadRecord loaded;
};

class ecw_t : public KTransfer<const QByteArray> // configuration image -> compare widget
{
public:
    ecw_t() : KTransfer(false) {}
    int action(KWidgetTreeItem* node) const override;

protected:
    void bound() override;
    void unbound() override;
};

extern wtc_t widget_to_config;
extern ctw_t config_to_widget;
extern ccw_t config_cmp_widget;
extern wte_t widget_to_eeprom;
extern etw_t eeprom_to_widget;
extern ecw_t eeprom_cmp_widget;

namespace ktransfers {

// Whether a comparison fills the compare widgets (a scope of
// config_cmp_widget or eeprom_cmp_widget lives): the page is not edited
// then, whatever its handlers hear (KCfgDevice::cfgChanged emits no
// `modified`).
bool comparing();

// A compare action of a series' own (a plug-in may define ccw_t::action)
// shows a key its file lacks through this: what loading the file would put
// on the page, the row's default when the section is there (as the loader
// implants it, without the hooks), the editor's own value when not.
void showMissingKey(KWidgetTreeItem* node, int row, bool sectionFound);

} // namespace ktransfers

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
            functor->unbound();
            functor->data = nullptr;
            functor->device = nullptr;
        }
    }

    // Leaves the binding in place when the scope ends, for a function that
    // hands its context on to its caller; the caller walks inside a scope of
    // its own over the same context, which clears it.
    void release()
    {
        if (functor)
            functor->unbound();
        functor = nullptr;
    }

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
        f.bound();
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
