#pragma once

#include <QString>

class QLabel;
class QWidget;

// Texts of values as an editor shows them, for the compare column: a
// compared value reads as its editor would show it, unit included.
namespace keditortext {

// The text an editor shows for value: a combo box's item text, a spin box's
// prefix, number and suffix (its special text at its minimum), a double
// spin box's number with its decimals. A number the box cannot show
// exactly (outside its range, finer than its decimals, a fraction in a
// whole-number box) is written in full, so that it never reads like a value
// the box holds. A position outside a combo box's list gives a null text.
// Null for other editors.
QString forValue(const QWidget* editor, double value);

// Whether a number box holds a number as it is, as a load judges the number
// it gives the box: within the box's range, a whole number for a spin box,
// no finer than its decimals for a double spin box. Values travel as
// floats, so the number a double box rounds to must be that very float: a
// stored 15.000001 or 1e-38 is off the box's step, however small the
// difference, while the float nearest 99.99 is 99.99. False for other
// editors.
bool boxHolds(const QWidget* box, double value);

// The text the editor shows for its current value (a combo box on no item:
// empty). Null for editors that show no text of a value.
QString current(const QWidget* editor);

// A stored number as the compare column names it: every digit of a whole
// number, seven significant digits (a float's) of any other.
QString numberText(double value);

// Compare labels: a text set through here is the framework's own, and a
// widget tree compares it with current() of its editor as a text; a text a
// series put into the label by itself is compared the old way, as a number.
void setCompareText(QLabel* label, const QString& text);
bool isCompareText(const QLabel* label);

} // namespace keditortext
