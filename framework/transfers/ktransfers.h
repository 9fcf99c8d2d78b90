#pragma once

#include "kfunctor.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

class KConfigTreeItem;
class KParamDescr;
class KValueHooks;
class QWidget;

// One class per transfer. A transfer is a value made for one walk: it is
// given what it works on (a KConfigTreeItem root for the file transfers, a
// QByteArray image indexed by configuration address for the image
// transfers) and the device whose value hooks it calls, and is handed to
// traverse_children on a widget tree:
//
//     wte_t write(&image, this);
//     root->traverse_children(write);
//
// Nothing is shared between walks or device models: the transfer lives as
// long as its walk needs it, and what it points at outlives it.
//
// Loads (image or file to editor) mark every editor that does not hold
// what it was given (kunheld.h). When the load's transfer ends, after the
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
// (the row's default, also when the whole section is missing), a code the
// editor cannot show reads "unknown (n)".

// What a load (image or file to editor) gave each editor, judged when the
// load's transfer ends.
class KLoadRecord
{
public:
    void begin();
    // The value an editor was given for a row, and what the image holds
    // for the row or the number the file holds.
    void giveStored(KWidgetTreeItem* node, int row, float value, const QByteArray& stored);
    void giveNumber(KWidgetTreeItem* node, int row, float value, float number);
    // The file holds for the row nothing the editor can take (no number,
    // its text): marked with that text; a number box holds the row's
    // default beneath the mark, a list shows no entry.
    void giveNothing(KWidgetTreeItem* node, int row, const QString& text);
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
        QString text;      // what it holds instead
    };
    // What the source gave, as the mark names it (kunheld::mark).
    static QString givenText(const Given& g);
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

    // What the walk works on.
    Context* context() const { return target; }
    // Whose hooks the walk calls; null: none.
    KValueHooks* hooks() const { return device; }

protected:
    KTransfer(bool with_unaddressed, Context* context, KValueHooks* device)
        : KFunctor(with_unaddressed), target(context), device(device)
    {
    }

    Context* const target;
    KValueHooks* const device;
};

class wtc_t : public KTransfer<KConfigTreeItem> // editor -> configuration tree
{
public:
    wtc_t(KConfigTreeItem* fileRoot, KValueHooks* device) : KTransfer(true, fileRoot, device) {}
    int action(KWidgetTreeItem* node) const override;
};

// A load: begins when made, judges what it filled when it ends.
class ctw_t : public KTransfer<const KConfigTreeItem> // configuration tree -> editor
{
public:
    ctw_t(const KConfigTreeItem* fileRoot, KValueHooks* device);
    int action(KWidgetTreeItem* node) const override;
    ~ctw_t() override;

private:
    mutable KLoadRecord loaded;
};

// A comparison (ktransfers::comparing) for as long as it lives.
class ccw_t : public KTransfer<const KConfigTreeItem> // configuration tree -> compare widget
{
public:
    ccw_t(const KConfigTreeItem* fileRoot, KValueHooks* device);
    int action(KWidgetTreeItem* node) const override;
    ~ccw_t() override;
};

class wte_t : public KTransfer<QByteArray> // editor -> configuration image
{
public:
    wte_t(QByteArray* image, KValueHooks* device) : KTransfer(false, image, device) {}
    int action(KWidgetTreeItem* node) const override;
};

// A load, as ctw_t.
class etw_t : public KTransfer<const QByteArray> // configuration image -> editor
{
public:
    etw_t(const QByteArray* image, KValueHooks* device);
    int action(KWidgetTreeItem* node) const override;
    ~etw_t() override;

private:
    mutable KLoadRecord loaded;
};

// A comparison, as ccw_t.
class ecw_t : public KTransfer<const QByteArray> // configuration image -> compare widget
{
public:
    ecw_t(const QByteArray* image, KValueHooks* device);
    int action(KWidgetTreeItem* node) const override;
    ~ecw_t() override;
};

namespace ktransfers {

// Whether a comparison fills the compare widgets (a ccw_t or ecw_t
// lives): the page is not edited then, whatever its handlers hear
// (KCfgDevice::cfgChanged emits no `modified`).
bool comparing();

// A compare action of a series' own (a plug-in may define ccw_t::action)
// shows a key its file lacks through this: what loading the file would put
// on the page, the row's default (as the loader implants it, without the
// hooks), whether or not the file has the row's section.
void showMissingKey(KWidgetTreeItem* node, int row);

// The key item of a row in a configuration tree: its section in the tight
// form "[name]", else "[ name ]"; null when either is missing.
KConfigTreeItem* findKey(const KConfigTreeItem* root, const KParamDescr& row);

} // namespace ktransfers
