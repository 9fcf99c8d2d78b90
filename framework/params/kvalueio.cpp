#include "kbitwidget.h"
#include "keditortext.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "kunheld.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined for values an int cannot hold.
int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// The value as the unsigned 64-bit number whose bits a bit widget shows;
// negative values keep their two's complement bits.
uint64_t toBits(float value)
{
    const double v = value;
    if (std::isnan(v))
        return 0;
    if (v < 0) {
        if (v <= -9223372036854775808.0)
            return uint64_t(1) << 63;
        return static_cast<uint64_t>(static_cast<int64_t>(v));
    }
    if (v >= 18446744073709551616.0)
        return ~uint64_t(0);
    return static_cast<uint64_t>(v);
}

void setBits(KBitWidget* w, float value)
{
    const uint64_t bits = toBits(value);
    for (int i = 0; i < w->count(); ++i)
        w->setBit(i, i < 64 && ((bits >> i) & 1u));
}

// Whether a float is a whole number, give or take the
// crumbs that factors and offsets leave.
bool isWhole(double v)
{
    return std::fabs(v - std::trunc(v)) <= 1e-3;
}

// What the source holds, as the compare column names it when the editor
// cannot show it.
QString storedNumberText(double stored)
{
    return keditortext::numberText(stored);
}

// A check box or bit widget beside the editor shows a compared value
// without telling anyone: no page handler may take it for an edit.
class QuietCompare
{
public:
    explicit QuietCompare(QWidget* cmp) : cmp(cmp), was(cmp->blockSignals(true)) {}
    ~QuietCompare() { cmp->blockSignals(was); }
    QuietCompare(const QuietCompare&) = delete;
    QuietCompare& operator=(const QuietCompare&) = delete;

private:
    QWidget* cmp;
    bool was;
};

} // namespace

bool extract_value(const QWidget* editor, float* value)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor)) {
        *value = combo->currentIndex();
    } else if (auto* spin = qobject_cast<const QSpinBox*>(editor)) {
        *value = spin->value();
    } else if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor)) {
        *value = static_cast<float>(dspin->value());
    } else if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor)) {
        *value = fixable->currentIndex();
    } else if (auto* bitw = qobject_cast<const KBitWidget*>(editor)) {
        double sum = 0;
        for (int i = 0; i < bitw->count(); ++i)
            if (bitw->testBit(i))
                sum += std::ldexp(1.0, i);
        *value = static_cast<float>(sum);
    } else if (auto* button = qobject_cast<const QAbstractButton*>(editor)) {
        *value = button->isChecked() ? 1.0f : 0.0f;
    } else {
        return false;
    }
    return true;
}

bool extract_text(const QWidget* editor, QString* text)
{
    text->clear();
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        *text = combo->currentText();
    else if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        *text = spin->cleanText();
    else if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor))
        *text = dspin->cleanText();
    else
        return false;
    return true;
}

bool implant_value(QWidget* editor, float value, bool blockSignals)
{
    if (!editor)
        return false;
    auto* combo = qobject_cast<QComboBox*>(editor);
    auto* fixable = combo ? nullptr : qobject_cast<KFixableComboBox*>(editor);
    auto* spin = qobject_cast<QSpinBox*>(editor);
    auto* dspin = qobject_cast<QDoubleSpinBox*>(editor);
    auto* bitw = qobject_cast<KBitWidget*>(editor);
    auto* button = qobject_cast<QAbstractButton*>(editor);
    if (!combo && !fixable && !spin && !dspin && !bitw && !button)
        return false;

    // The editor's own change signals must not take what follows for the
    // user's choice: whether it holds the value is decided here.
    const kunheld::QuietScope quiet;

    const bool wasBlocked = blockSignals ? editor->blockSignals(true) : editor->signalsBlocked();

    // A value that is no finite number (nan, an infinity) fits no editor:
    // marked, a list on no entry (no entry of the page before stays as if
    // the source gave it), any other editor as it is: a load has put the
    // row's default there, never a neighbour of what no box can hold.
    if (!std::isfinite(value)) {
        if (combo)
            combo->setCurrentIndex(-1);
        else if (fixable)
            fixable->setCurrentIndex(-1);
        editor->blockSignals(wasBlocked);
        kunheld::mark(editor);
        return false;
    }

    bool held = true;
    if (combo || fixable) {
        const int count = combo ? combo->count() : fixable->count();
        held = value >= 0 && value < count && isWhole(value);
        // A code no entry has, a fraction among them too, shows no entry:
        // never the entry of its whole part.
        const int index = held ? truncToInt(value) : -1;
        if (combo)
            combo->setCurrentIndex(index);
        else
            fixable->setCurrentIndex(index);
    } else if (spin) {
        held = keditortext::boxHolds(spin, value);
        spin->setValue(truncToInt(value));
    } else if (dspin) {
        held = keditortext::boxHolds(dspin, value);
        dspin->setValue(value);
    } else if (bitw) {
        setBits(bitw, value);
    } else {
        button->setChecked(value > 0.5f);
    }
    editor->blockSignals(wasBlocked);
    if (held) {
        kunheld::clear(editor);
    } else {
        kunheld::mark(editor, given_text(editor, value));
        // A number box takes the source's value back once its range holds it.
        kunheld::keepSource(editor, value);
    }
    return true;
}

QString given_text(const QWidget* editor, float value)
{
    // Nothing to say of a number the box shows and holds; one it shows but
    // cannot hold (a crumb past its range) is named all the same.
    if (!qobject_cast<const QAbstractSpinBox*>(editor) || !std::isfinite(value)
        || (editor_holds(editor, value) && keditortext::boxHolds(editor, double(value))))
        return QString();
    return keditortext::forValue(editor, double(value));
}

QString given_stored_text(const QWidget* editor, float value, const QString& stored)
{
    if (qobject_cast<const QAbstractSpinBox*>(editor)) {
        const QString number = given_text(editor, value);
        return number.isEmpty() && !stored.isEmpty() && !std::isfinite(value) ? unknownCompareText(stored) : number;
    }
    if (qobject_cast<const QComboBox*>(editor) || qobject_cast<const KFixableComboBox*>(editor)) {
        const QString item = std::isfinite(value) ? keditortext::forValue(editor, double(value)) : QString();
        if (!item.isNull())
            return item;
    }
    return stored.isEmpty() ? QString() : unknownCompareText(stored);
}

bool editor_holds(const QWidget* editor, float value)
{
    float shown = 0;
    if (std::isnan(value) || !kunheld::holdsValue(editor) || !extract_value(editor, &shown))
        return false;
    // A double spin box gives back the float it shows: exactly that one.
    if (qobject_cast<const QDoubleSpinBox*>(editor))
        return shown == value;
    // Crumbs of float arithmetic below a thousandth of a whole step do not
    // count.
    return std::fabs(double(value) - double(shown)) <= 1e-3;
}

QString unknownCompareText(const QString& stored)
{
    return QCoreApplication::translate("KCompare", "unknown (%1)").arg(stored);
}

bool implant_cmp_value(const QWidget* editor, QWidget* cmp, float value)
{
    return implant_cmp_stored(editor, cmp, value, storedNumberText(double(value)));
}

bool implant_cmp_stored(const QWidget* editor, QWidget* cmp, float value, const QString& stored)
{
    if (!editor || !cmp)
        return false;
    auto* label = qobject_cast<QLabel*>(cmp);
    const bool listed = qobject_cast<const QComboBox*>(editor) || qobject_cast<const KFixableComboBox*>(editor);
    const bool boxed = qobject_cast<const QSpinBox*>(editor) || qobject_cast<const QDoubleSpinBox*>(editor);
    if (label && (listed || boxed)) {
        // As the editor would show it; what it cannot show, plainly.
        const QString text = keditortext::forValue(editor, double(value));
        keditortext::setCompareText(label, text.isNull() ? unknownCompareText(stored) : text);
    } else if (auto* bitw = qobject_cast<KBitWidget*>(cmp)) {
        QuietCompare quiet(bitw);
        setBits(bitw, value);
    } else if (auto* button = qobject_cast<const QAbstractButton*>(editor);
               button && qobject_cast<QAbstractButton*>(cmp)) {
        QuietCompare quiet(cmp);
        qobject_cast<QAbstractButton*>(cmp)->setChecked(value > 0.5f);
    } else {
        return false;
    }
    return true;
}

bool implant_cmp_current(const QWidget* editor, QWidget* cmp)
{
    if (!editor || !cmp)
        return false;
    if (auto* label = qobject_cast<QLabel*>(cmp)) {
        const QString text = keditortext::current(editor);
        if (text.isNull() && !qobject_cast<const QComboBox*>(editor) && !qobject_cast<const KFixableComboBox*>(editor))
            return false;
        keditortext::setCompareText(label, text);
        return true;
    }
    float value = 0;
    return extract_value(editor, &value) && implant_cmp_value(editor, cmp, value);
}
