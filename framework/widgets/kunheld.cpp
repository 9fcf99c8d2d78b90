#include "kunheld.h"

#include "kbitwidget.h"
#include "kfixablecombobox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>

const char* const outOfRangeStyle = "background-color: hsv(0, 140, 255);";

namespace {

// Names on the editor; shared by every copy of the framework in the process
// (each editor belongs to one plug-in all the same).
const char* const markProperty = "tessalineUnheld";
const char* const watchProperty = "tessalineUnheldWatched";

int loads = 0;

void changedByUser(QWidget* editor)
{
    if (loads > 0 || !kunheld::isMarked(editor) || !kunheld::holdsValue(editor))
        return;
    kunheld::clear(editor);
}

// The editor's own change signals clear its mark; connected once, for the
// life of the editor.
void watch(QWidget* editor)
{
    if (editor->property(watchProperty).toBool())
        return;
    editor->setProperty(watchProperty, true);
    auto changed = [editor] { changedByUser(editor); };
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), editor, changed);
        // Choosing the item the box already shows is a choice too.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), editor, changed);
    } else if (auto* fixable = qobject_cast<KFixableComboBox*>(editor)) {
        QObject::connect(fixable, qOverload<int>(&KFixableComboBox::currentIndexChanged), editor, changed);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), editor, changed);
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        QObject::connect(dspin, qOverload<double>(&QDoubleSpinBox::valueChanged), editor, changed);
    } else if (auto* bits = qobject_cast<KBitWidget*>(editor)) {
        QObject::connect(bits, &KBitWidget::bit_clicked, editor, changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(editor)) {
        QObject::connect(button, &QAbstractButton::toggled, editor, changed);
        QObject::connect(button, &QAbstractButton::clicked, editor, changed);
    }
    // Typing into a box, even the digits it already shows, is the user's
    // word on its value.
    if (qobject_cast<QAbstractSpinBox*>(editor))
        if (auto* line = editor->findChild<QLineEdit*>())
            QObject::connect(line, &QLineEdit::textEdited, editor, changed);
}

} // namespace

namespace kunheld {

void mark(QWidget* editor)
{
    if (!editor)
        return;
    editor->setProperty(markProperty, true);
    if (editor->styleSheet() != QLatin1String(outOfRangeStyle))
        editor->setStyleSheet(QLatin1String(outOfRangeStyle));
    watch(editor);
}

void mark(const QWidget* editor)
{
    mark(const_cast<QWidget*>(editor));
}

void clear(QWidget* editor)
{
    if (!editor)
        return;
    if (editor->property(markProperty).toBool())
        editor->setProperty(markProperty, QVariant());
    if (editor->styleSheet() == QLatin1String(outOfRangeStyle))
        editor->setStyleSheet(QString());
}

bool isMarked(const QWidget* editor)
{
    return editor && editor->property(markProperty).toBool();
}

bool holdsValue(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentIndex() >= 0 && combo->currentIndex() < combo->count();
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor))
        return fixable->currentIndex() >= 0 && fixable->currentIndex() < fixable->count();
    return true;
}

bool loading()
{
    return loads > 0;
}

void beginLoad()
{
    ++loads;
}

void endLoad()
{
    if (loads > 0)
        --loads;
}

LoadScope::LoadScope()
{
    beginLoad();
}

LoadScope::~LoadScope()
{
    endLoad();
}

} // namespace kunheld
