#include "kunheld.h"

#include "kbitwidget.h"
#include "kfixablecombobox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>

// Readable on a disabled editor too, whose grey text the red would drown.
const char* const outOfRangeStyle = "background-color: hsv(0, 140, 255); color: black;";

namespace {

// Names on the editor; shared by every copy of the framework in the process
// (each editor belongs to one plug-in all the same).
const char* const markProperty = "tessalineUnheld";
const char* const watchProperty = "tessalineUnheldWatched";
const char* const givenProperty = "tessalineUnheldGiven";
const char* const givenLoadProperty = "tessalineUnheldGivenLoad";
const char* const leftProperty = "tessalineUnheldLeft";
const char* const ownTipProperty = "tessalineUnheldOwnTip";
const char* const markTipProperty = "tessalineUnheldTip";
const char* const headingProperty = "tessalineHeading";
const char* const rowNameProperty = "tessalineRowName";
const char* const reachProperty = "tessalineReach";
const char* const bySeriesProperty = "tessalineNamedBySeries";

int loads = 0;
int quiet = 0;
// Counts the loads begun, so that a mark names only what its own load gave.
int loadNumber = 0;

// The marked editors of this framework copy, for settle().
QList<QPointer<QWidget>>& marked()
{
    static QList<QPointer<QWidget>> editors;
    return editors;
}

// The value an editor shows, as its change would be seen: a list position,
// a number, the bits, a check. Invalid for editors of other kinds.
QVariant shown(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentIndex();
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor))
        return fixable->currentIndex();
    if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        return spin->value();
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor))
        return dspin->value();
    if (auto* bits = qobject_cast<const KBitWidget*>(editor)) {
        QString text;
        for (int i = 0; i < bits->count(); ++i)
            text += bits->testBit(i) ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(editor))
        return button->isChecked();
    return QVariant();
}

// The value the mark stands for is the one the editor shows now.
void leave(QWidget* editor)
{
    editor->setProperty(leftProperty, shown(editor));
}

void changedByUser(QWidget* editor)
{
    if (loads > 0 || quiet > 0)
        return;
    if (kunheld::isMarked(editor) && kunheld::holdsValue(editor))
        kunheld::clear(editor);
    // What the change did to the page's other editors.
    kunheld::settle();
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

// What the tooltip of a marked editor says of what the source gave, by the
// kind of editor: a number a box cannot hold, an entry a list cannot show.
QString givenNote(const QWidget* editor, const QString& given)
{
    if (qobject_cast<const QAbstractSpinBox*>(editor))
        return QCoreApplication::translate("kunheld", "The device or the file gave %1, which this box cannot hold.")
            .arg(given);
    if (qobject_cast<const QComboBox*>(editor) || qobject_cast<const KFixableComboBox*>(editor))
        return QCoreApplication::translate("kunheld", "From the device or the file: %1\nThis list cannot show it.")
            .arg(given);
    return QCoreApplication::translate("kunheld", "From the device or the file: %1").arg(given);
}

// The tooltip says what the source gave while the mark lasts; the
// editor's own comes back when it clears.
void tellGiven(QWidget* editor, const QString& note)
{
    const QVariant mine = editor->property(markTipProperty);
    if (!mine.isValid() || editor->toolTip() != mine.toString())
        editor->setProperty(ownTipProperty, editor->toolTip());
    const QString own = editor->property(ownTipProperty).toString();
    const QString tip = own.isEmpty() ? note : own + QLatin1Char('\n') + note;
    editor->setProperty(markTipProperty, tip);
    editor->setToolTip(tip);
}

void forgetGiven(QWidget* editor)
{
    if (editor->property(givenProperty).isValid()) {
        editor->setProperty(givenProperty, QVariant());
        editor->setProperty(givenLoadProperty, QVariant());
    }
    const QVariant mine = editor->property(markTipProperty);
    if (!mine.isValid())
        return;
    if (editor->toolTip() == mine.toString())
        editor->setToolTip(editor->property(ownTipProperty).toString());
    editor->setProperty(markTipProperty, QVariant());
    editor->setProperty(ownTipProperty, QVariant());
}

} // namespace

namespace kunheld {

void mark(QWidget* editor)
{
    mark(editor, QString());
}

void mark(QWidget* editor, const QString& given)
{
    mark(editor, given, QString());
}

void mark(QWidget* editor, const QString& given, const QString& note)
{
    if (!editor)
        return;
    editor->setProperty(markProperty, true);
    if (editor->styleSheet() != QLatin1String(outOfRangeStyle))
        editor->setStyleSheet(QLatin1String(outOfRangeStyle));
    if (!given.isEmpty()) {
        editor->setProperty(givenProperty, given);
        editor->setProperty(givenLoadProperty, loadNumber);
        tellGiven(editor, note.isEmpty() ? givenNote(editor, given) : note);
    } else if (editor->property(givenLoadProperty).isValid()
               && editor->property(givenLoadProperty).toInt() != loadNumber) {
        // Marked again by a later load that does not say: what an earlier
        // one gave is no longer what the source holds.
        forgetGiven(editor);
    }
    leave(editor);
    if (!marked().contains(editor))
        marked().append(editor);
    watch(editor);
}

void mark(const QWidget* editor)
{
    mark(const_cast<QWidget*>(editor));
}

void mark(const QWidget* editor, const QString& given)
{
    mark(const_cast<QWidget*>(editor), given);
}

void clear(QWidget* editor)
{
    if (!editor)
        return;
    if (editor->property(markProperty).toBool()) {
        editor->setProperty(markProperty, QVariant());
        editor->setProperty(leftProperty, QVariant());
        marked().removeAll(editor);
    }
    if (editor->styleSheet() == QLatin1String(outOfRangeStyle))
        editor->setStyleSheet(QString());
    forgetGiven(editor);
}

bool isMarked(const QWidget* editor)
{
    return editor && editor->property(markProperty).toBool();
}

QString given(const QWidget* editor)
{
    return isMarked(editor) ? editor->property(givenProperty).toString() : QString();
}

bool holdsValue(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentIndex() >= 0 && combo->currentIndex() < combo->count();
    if (auto* fixable = qobject_cast<const KFixableComboBox*>(editor))
        return fixable->currentIndex() >= 0 && fixable->currentIndex() < fixable->count();
    return true;
}

void settle()
{
    if (loads > 0 || quiet > 0)
        return;
    const QList<QPointer<QWidget>> editors = marked();
    for (QWidget* editor : editors) {
        if (!editor) {
            marked().removeAll(editor);
            continue;
        }
        if (!isMarked(editor) || !holdsValue(editor))
            continue;
        const QVariant left = editor->property(leftProperty);
        if (left.isValid() && left != shown(editor))
            clear(editor);
    }
    marked().removeAll(nullptr);
}

bool loading()
{
    return loads > 0;
}

void beginLoad()
{
    if (loads++ == 0)
        ++loadNumber;
}

void endLoad()
{
    if (loads <= 0)
        return;
    if (--loads > 0)
        return;
    // What the load left the marked editors with is what they stand for.
    for (QWidget* editor : marked())
        if (editor && isMarked(editor))
            leave(editor);
}

LoadScope::LoadScope()
{
    beginLoad();
}

LoadScope::~LoadScope()
{
    endLoad();
}

QuietScope::QuietScope()
{
    ++quiet;
}

QuietScope::~QuietScope()
{
    if (quiet > 0)
        --quiet;
}

void setHeading(QWidget* label)
{
    if (label)
        label->setProperty(headingProperty, true);
}

bool isHeading(const QWidget* widget)
{
    return widget && widget->property(headingProperty).toBool();
}

void setRowName(QWidget* editor, const QString& name)
{
    if (editor)
        editor->setProperty(rowNameProperty, name);
}

QString rowName(const QWidget* editor)
{
    return editor ? editor->property(rowNameProperty).toString() : QString();
}

void setReach(QWidget* editor, const QString& how)
{
    if (editor)
        editor->setProperty(reachProperty, how);
}

QString reach(const QWidget* editor)
{
    return editor ? editor->property(reachProperty).toString() : QString();
}

void setNamedBySeries(QWidget* widget)
{
    if (widget)
        widget->setProperty(bySeriesProperty, true);
}

bool namedBySeries(const QWidget* widget)
{
    return widget && widget->property(bySeriesProperty).toBool();
}

} // namespace kunheld
