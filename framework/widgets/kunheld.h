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
// while the mark lasts, and the refusal names it: a number as the box
// would show it ("5000 °C"), an entry of a list by its text, or "unknown
// (9)" for a code no entry names. A marked number box shows that text over
// its own (nothing where the mark does not say), never the value the load
// left in it, except while the user is in the box (by a click, Tab or a key
// of the user's), who edits its own text; once the mark clears, the box
// shows its value again. Only the user clears a
// mark, never a page rule by a value of its own:
// - the user types or chooses in the marked editor: its change while it
//   takes the user's own input (a key, a click, the wheel: a step of a
//   number box), or a signal only the user's action sends (a combo box's
//   activated, a click); a combo box must then be on an item. A number box
//   takes what the user types as their value only when they leave it in
//   the box (Enter, Tab, a click away) as a whole value: meanwhile a marked
//   box keeps the value beneath its mark (no keyboard tracking), Escape
//   drops what they typed, and the box's own text left as it was, an
//   emptied or half-typed text, or digits typed and erased give no value:
//   the box gives back what the mark shows, mark and all. A wheel turn
//   over a marked box or list the user is not in (by a click, Tab or a key
//   of theirs) changes nothing and takes no focus: it goes on to the page,
//   which scrolls;
// - a later load gives the editor a value it holds (implant_value clears);
// - Reset defaults (KCfgDevice::clearMarks clears every mark of the page).
// A rule that gives a marked editor another value (a range that clamps it,
// an item list refilled) leaves the mark as it is. A series that knows an
// edit of another widget is the user's word on a marked row (the same
// setting in another unit) clears the mark itself.
// Clearing restores an empty style sheet only where the mark's own style
// is still set: a style a series gave for its own reasons (a red text for
// a range that breaks its rule) is left alone.
//
// A marked number box may keep the value its source gave (keepSource):
// the page's rules then leave it alone, and every edit of the page judges
// it again (settle): once the box's range holds the source's value, the box
// takes it back, unmarked; while it keeps it, a range that no longer holds
// it marks the box again.
namespace kunheld {

// Marked again without a text, an editor keeps what its mark says unless a
// later load of its page marks it: the text is the load's that made it.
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

// The value the source gave a marked number box, which the box cannot hold
// now (outside its range, finer than it shows). Nothing for other editors.
void keepSource(QWidget* editor, float value);
// Whether a number box keeps its source's value (marked while it cannot
// hold it, or holding it since): a page rule gives it no value of its own.
bool keepsSource(const QWidget* editor);
// The source's value a box keeps; `otherwise` where it keeps none.
double sourceValue(const QWidget* editor, double otherwise);
// Every mark and every kept source value of the editors within a widget
// (the widget itself included) goes: the defaults, or a new source.
void clearAll(const QWidget* within);

// Whether the user's own input (a key, a click, the wheel, or the text
// they leave in a number box) is what the editor, or a widget of it, takes
// now.
bool byUser(const QWidget* editor);

// The page took an edit: the number boxes that keep their source's value
// are judged again against their ranges (keepSource). Nothing during a load.
void settle();

// Whether a load is under way: the editors' change signals clear no mark
// then, the load decides.
bool loading();

// A load that begins and ends in different calls (a load transfer, from
// its making to its end).
void beginLoad();
void endLoad();

// A load: while one lives, the editors' change signals clear no mark and
// settle judges nothing: the load decides. The transfers that fill editors
// (image or file to editor) hold one; scopes nest.
class LoadScope
{
public:
    LoadScope();
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

// One editor given a value that decides its own mark (implant_value):
// its change signals clear nothing meanwhile, and settle judges nothing.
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
