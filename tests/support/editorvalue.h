#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QWidget>

// What an editor shows, as the page tests list it: a combo box's position
// and text, a spin box's text, a check box "on" or "off". False for a widget
// that is no editor.
inline bool editorValue(const QWidget* w, QString* value)
{
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        *value = QString("%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
    else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        *value = spin->text();
    else if (auto* check = qobject_cast<const QCheckBox*>(w))
        *value = check->isChecked() ? "on" : "off";
    else
        return false;
    return true;
}
