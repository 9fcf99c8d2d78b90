#include "keditortext.h"

#include "kfixablecombobox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVariant>
#include <cmath>

namespace {

const char* const compareTextProperty = "tessalineCompareText";

// How far a float may stray from the number a box shows and still be that
// number (the arithmetic of factors and offsets leaves such crumbs).
bool near(double value, double shown, double step)
{
    return std::fabs(value - shown) <= step * 1e-3;
}

QLocale boxLocale(const QAbstractSpinBox* box)
{
    QLocale locale = box->locale();
    if (!box->isGroupSeparatorShown())
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// A number the box cannot show as it is, written in full: every digit of
// a whole number, a float's seven significant digits of any other.
QString fullNumber(const QAbstractSpinBox* box, double value)
{
    const QLocale locale = boxLocale(box);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return locale.toString(qint64(value));
    return locale.toString(value, 'g', 7);
}

QString spinText(const QSpinBox* spin, double value)
{
    if (!keditortext::boxHolds(spin, value))
        return spin->prefix() + fullNumber(spin, value) + spin->suffix();
    const int v = int(std::trunc(value));
    if (v == spin->minimum() && !spin->specialValueText().isEmpty())
        return spin->specialValueText();
    QString number;
    if (spin->displayIntegerBase() != 10)
        number = (v < 0 ? QStringLiteral("-") : QString())
                 + QString::number(qAbs(qint64(v)), spin->displayIntegerBase());
    else
        number = boxLocale(spin).toString(v);
    return spin->prefix() + number + spin->suffix();
}

// The number a double spin box shows for value, rounded to its decimals.
double roundedTo(const QDoubleSpinBox* dspin, double value)
{
    const double scale = std::pow(10.0, dspin->decimals());
    return std::round(value * scale) / scale;
}

QString doubleSpinText(const QDoubleSpinBox* dspin, double value)
{
    const int decimals = dspin->decimals();
    const double shown = roundedTo(dspin, value);
    // A number the box cannot hold never reads like one it shows, and one
    // it holds reads as the box shows it: the compare column and the load
    // judge alike.
    if (!keditortext::boxHolds(dspin, value))
        return dspin->prefix() + fullNumber(dspin, value) + dspin->suffix();
    if (shown == dspin->minimum() && !dspin->specialValueText().isEmpty())
        return dspin->specialValueText();
    return dspin->prefix() + boxLocale(dspin).toString(shown, 'f', decimals) + dspin->suffix();
}

// A position of a list: a whole number from 0 below count.
int listPosition(double value, int count)
{
    if (!std::isfinite(value) || value < 0 || value >= count || !near(value, std::trunc(value), 1))
        return -1;
    return int(std::trunc(value));
}

} // namespace

namespace keditortext {

bool boxHolds(const QWidget* box, double value)
{
    if (!std::isfinite(value))
        return false;
    if (auto* spin = qobject_cast<const QSpinBox*>(box))
        return value >= spin->minimum() && value <= spin->maximum() && near(value, std::trunc(value), 1);
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(box))
        return value >= dspin->minimum() && value <= dspin->maximum()
               && float(roundedTo(dspin, value)) == float(value);
    return false;
}

QString numberText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 7);
}

QString forValue(const QWidget* editor, double value)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor)) {
        const int position = listPosition(value, combo->count());
        return position < 0 ? QString() : combo->itemText(position);
    }
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor)) {
        const int position = listPosition(value, fixable->count());
        return position < 0 ? QString() : fixable->itemText(position);
    }
    if (!std::isfinite(value))
        return QString();
    if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        return spinText(spin, value);
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor))
        return doubleSpinText(dspin, value);
    return QString();
}

QString current(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor))
        return fixable->currentText();
    if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        return spinText(spin, spin->value());
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor))
        return doubleSpinText(dspin, dspin->value());
    return QString();
}

void setCompareText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    label->setProperty(compareTextProperty, text);
}

bool isCompareText(const QLabel* label)
{
    if (!label)
        return false;
    const QVariant own = label->property(compareTextProperty);
    return own.isValid() && own.toString() == label->text();
}

} // namespace keditortext
