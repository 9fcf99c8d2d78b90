#include "kstyle.h"
#include "kbitwidget.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <cmath>
#include <limits>

const char* const outOfRangeStyle = "background-color: hsv(0, 140, 255);";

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

void markOutOfRange(QWidget* editor)
{
    setStyleSheetIfChanged(editor, outOfRangeStyle);
}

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

    // A value that is not a number fits no editor: mark it and leave it.
    if (std::isnan(value)) {
        if (combo || fixable || spin || dspin)
            markOutOfRange(editor);
        return false;
    }

    const bool wasBlocked = blockSignals ? editor->blockSignals(true) : editor->signalsBlocked();
    if (combo || fixable) {
        const int count = combo ? combo->count() : fixable->count();
        if (value < 0 || value >= count)
            markOutOfRange(editor);
        const int index = truncToInt(value);
        if (combo)
            combo->setCurrentIndex(index);
        else
            fixable->setCurrentIndex(index);
    } else if (spin) {
        if (value < spin->minimum() || value > spin->maximum())
            markOutOfRange(editor);
        spin->setValue(truncToInt(value));
    } else if (dspin) {
        const double v = value;
        if (v < dspin->minimum() || v > dspin->maximum())
            markOutOfRange(editor);
        dspin->setValue(v);
    } else if (bitw) {
        setBits(bitw, value);
    } else {
        button->setChecked(value > 0.5f);
    }
    editor->blockSignals(wasBlocked);
    return true;
}

bool implant_cmp_value(const QWidget* editor, QWidget* cmp, float value)
{
    if (!editor || !cmp)
        return false;
    auto* label = qobject_cast<QLabel*>(cmp);
    if (auto* combo = qobject_cast<const QComboBox*>(editor); combo && label) {
        label->setText(combo->itemText(truncToInt(value)));
    } else if (auto* spin = qobject_cast<const QSpinBox*>(editor); spin && label) {
        label->setText(QString("%1").arg(truncToInt(value)));
    } else if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor); dspin && label) {
        label->setText(QString("%1").arg(static_cast<double>(value), 0, 'f', dspin->decimals(), QLatin1Char('0')));
    } else if (auto* bitw = qobject_cast<KBitWidget*>(cmp)) {
        setBits(bitw, value);
    } else if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor); fixable && label) {
        label->setText(fixable->itemText(truncToInt(value)));
    } else if (auto* button = qobject_cast<const QAbstractButton*>(editor);
               button && qobject_cast<QAbstractButton*>(cmp)) {
        qobject_cast<QAbstractButton*>(cmp)->setChecked(value > 0.5f);
    } else {
        return false;
    }
    return true;
}
