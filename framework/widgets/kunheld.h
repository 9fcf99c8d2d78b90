#pragma once

class QWidget;

// The style sheet of an editor that does not hold the value its device or
// file gave it (a code outside a combo box's list, a number outside a spin
// box's range or finer than it shows).
extern const char* const outOfRangeStyle;

// Marks of editors that do not hold the stored value. The transfers set
// them when an image or a file gives an editor a value the page cannot
// hold; a write or a save refuses while any is set (KCfgDevice::
// refuseMarkedRows), so that nothing goes out silently changed.
//
// A mark is a property of the editor (what the refusal reads) and the
// style sheet outOfRangeStyle (what the user sees). It clears as soon as
// the editor holds a valid value by any path:
// - the user types or chooses (the editor's own change signals, outside a
//   load; a combo box must then be on an item);
// - a later load gives the editor a value it holds (implant_value clears);
// - a series' defaults: every change of the editor's value outside a load
//   clears it; a series whose defaults may leave a marked editor's value
//   unchanged calls kunheld::clear itself (KCfgDevice::clearMarks clears
//   every mark of the page).
// Clearing restores an empty style sheet only where the mark's own style
// is still set: a style a series gave for its own reasons (a red text for
// a range that breaks its rule) is left alone.
//
// A series that changes a marked editor by its own rules right after a
// load (outside the transfers' walk), and must keep the mark, does it
// inside a kunheld::LoadScope.
namespace kunheld {

void mark(QWidget* editor);
// For a device's value hook, which sees its editors const: a hook that
// refuses a row (the row is then in the series' charge) marks the editor
// itself when the page cannot show what the device or file holds.
void mark(const QWidget* editor);
void clear(QWidget* editor);
bool isMarked(const QWidget* editor);
// Whether an editor is on a value at all: a combo box must be on an item;
// any other editor holds what it shows.
bool holdsValue(const QWidget* editor);

// Whether a load is under way: the editors' change signals clear no mark
// then, the load decides.
bool loading();

// A load that begins and ends in different calls (a load transfer, from
// its making to its end).
void beginLoad();
void endLoad();

// A load: while one lives, the editors' change signals clear no mark.
// The transfers that fill editors (image or file to editor) and
// implant_value hold one; scopes nest.
class LoadScope
{
public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

} // namespace kunheld
