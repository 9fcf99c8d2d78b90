#pragma once

class QString;
class QWidget;

// The device model's corrections of a row's value on its way between an
// editor and a stored number (row = index into `params`). The transfers
// call them for every row they move; false drops the row (ignored on the
// way to a compare widget, forCompare true). The defaults change nothing.
// KDevice derives from this and overrides them per series.
//
// A file that gives a row text that is no number gives it no value: a row
// with an editor is marked by the load itself, naming the text; a row
// without one is the series' (correctImplantingText).
class KValueHooks
{
public:
    virtual ~KValueHooks() = default;

    virtual bool correctExtractingValue(const QWidget* editor, int row, float& value) const
    {
        (void)editor;
        (void)row;
        (void)value;
        return true;
    }
    virtual bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const
    {
        (void)editor;
        (void)row;
        (void)value;
        (void)forCompare;
        return true;
    }
    // A file gives a row that has no editor text that is no number (as the
    // file holds it): no value. A series that judges such a row marks the
    // editor it follows and names that text, never a number it made of it.
    virtual void correctImplantingText(int /*row*/, const QString& /*text*/) const {}
};
