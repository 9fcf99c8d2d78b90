#pragma once

class QWidget;

// The device model's corrections of a row's value on its way between an
// editor and a stored number (row = index into `params`). The transfers
// call them for every row they move; false drops the row (ignored on the
// way to a compare widget, forCompare true). The defaults change nothing.
// KDevice derives from this and overrides them per series.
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
};
