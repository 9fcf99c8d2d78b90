#pragma once

#include <QString>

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
// style sheet outOfRangeStyle (what the user sees). A mark may say what
// the source gave (mark(editor, given)): the editor's tooltip says it
// while the mark lasts, and the refusal names it. A number as the box
// would show it ("5000 °C"), an entry of a list by its text, or "unknown
// (9)" for a code no entry names. It clears as soon as
// the editor holds a value by any path:
// - the user types or chooses (the editor's own change signals, outside a
//   load; a combo box must then be on an item);
// - the user's action gives it another value by any way at all, its own
//   signals blocked or none sent: every edit of the page (an editor's own
//   signal, KCfgDevice::cfgChanged) settles the marks, and a marked
//   editor whose value is no longer the one it was left with is cleared;
// - a later load gives the editor a value it holds (implant_value clears);
// - a series' defaults: every change of the editor's value outside a load
//   clears it, and Reset defaults clears what is left (KCfgDevice::
//   clearMarks clears every mark of the page).
// Clearing restores an empty style sheet only where the mark's own style
// is still set: a style a series gave for its own reasons (a red text for
// a range that breaks its rule) is left alone.
//
// A series that changes a marked editor by its own rules right after a
// load (outside the transfers' walk), and must keep the mark, does it
// inside a kunheld::LoadScope: the value a load leaves is the one the mark
// stands for.
namespace kunheld {

void mark(QWidget* editor);
// With what the source gave, as the editor would show it (a number in
// full with its unit, a file's text that is no number as it stands).
void mark(QWidget* editor, const QString& given);
// The same with the tooltip's own words in place of the editor kind's ("this
// box cannot hold", "this list cannot show"): a box of several rows that
// says what each gave.
void mark(QWidget* editor, const QString& given, const QString& note);
// For a device's value hook, which sees its editors const: a hook that
// refuses a row (the row is then in the series' charge) marks the editor
// itself when the page cannot show what the device or file holds.
void mark(const QWidget* editor);
void mark(const QWidget* editor, const QString& given);
void clear(QWidget* editor);
bool isMarked(const QWidget* editor);
// What the source gave a marked editor; empty when the mark does not say.
QString given(const QWidget* editor);
// Whether an editor is on a value at all: a combo box must be on an item;
// any other editor holds what it shows.
bool holdsValue(const QWidget* editor);

// The page took an edit: a marked editor whose value is no longer the one
// the load (or its marking) left it with holds what the user's action
// gave it, and is cleared. Nothing during a load.
void settle();

// Whether a load is under way: the editors' change signals clear no mark
// then, the load decides.
bool loading();

// A load that begins and ends in different calls (a load transfer, from
// its making to its end).
void beginLoad();
void endLoad();

// A load: while one lives, the editors' change signals clear no mark, and
// the values it leaves marked editors with are the ones their marks stand
// for. The transfers that fill editors (image or file to editor) hold
// one; scopes nest.
class LoadScope
{
public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

// One editor given a value that decides its own mark (implant_value):
// its change signals clear nothing meanwhile. No load: what the page's
// other editors went through is left to settle.
class QuietScope
{
public:
    QuietScope();
    ~QuietScope();
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
};

// How the refusal names rows (KCfgDevice::markedRows): where the user
// finds them (the tab, the titled group boxes, the heading of the grid they
// sit under), then the row's label.
//
// A label that titles the rows below it in its grid layout, up to the next
// heading ("Nominal voltage" above "Input 1", "Input 2", ...).
void setHeading(QWidget* label);
bool isHeading(const QWidget* widget);
// The name of an editor that has no label of its own (a place's channel
// checks below the place's label): the refusal names it after the label
// of the row it belongs to.
void setRowName(QWidget* editor, const QString& name);
QString rowName(const QWidget* editor);
// What the user does to reach a row the page does not let them edit now
// (hidden or disabled), in the series' words: "choose a commutation
// first". Named only while the row cannot be edited.
void setReach(QWidget* editor, const QString& how);
QString reach(const QWidget* editor);
// A marked widget the series names itself in its refusal, in its own words
// (a cell of a list the page keeps outside its trees:
// KCfgDevice::refusedBesideRows); markedRows leaves it out.
void setNamedBySeries(QWidget* widget);
bool namedBySeries(const QWidget* widget);

} // namespace kunheld
