#include "kunheld.h"

#include "kbitwidget.h"
#include "keditortext.h"
#include "kelidinglabel.h"
#include "kfixablecombobox.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

// Readable on a disabled editor too, whose grey text the red would drown.
const char* const outOfRangeStyle = "background-color: hsv(0, 140, 255); color: black;";

namespace {

// Names on the editor; shared by every copy of the framework in the process
// (each editor belongs to one plug-in all the same).
const char* const markProperty = "tessalineUnheld";
const char* const watchProperty = "tessalineUnheldWatched";
const char* const givenProperty = "tessalineUnheldGiven";
const char* const givenLoadProperty = "tessalineUnheldGivenLoad";
const char* const sourceProperty = "tessalineUnheldSource";
const char* const sourceLoadProperty = "tessalineUnheldSourceLoad";
const char* const ownTipProperty = "tessalineUnheldOwnTip";
const char* const markTipProperty = "tessalineUnheldTip";
const char* const headingProperty = "tessalineHeading";
const char* const rowNameProperty = "tessalineRowName";
const char* const reachProperty = "tessalineReach";
const char* const bySeriesProperty = "tessalineNamedBySeries";
const char* const givenShownName = "tessalineUnheldShown";
// Whether the user has edited a number box's text since entering it.
const char* const typedProperty = "tessalineUnheldTyped";
// The keyboard tracking a marked number box had before its mark held its
// value still while the user types.
const char* const trackingProperty = "tessalineUnheldTracking";

int loads = 0;
int quiet = 0;
int settling = 0;
// Counts the loads begun, so that a mark names only what its own load gave.
int loadNumber = 0;

// The marked editors of this framework copy, and those that keep their
// source's value, for settle().
QList<QPointer<QWidget>>& marked()
{
    static QList<QPointer<QWidget>> editors;
    return editors;
}

// What the user's latest input (a key, a click, the wheel) went to, until
// the event loop waits again: an editor's change while it takes that input
// is the user's.
QPointer<QObject>& inputTarget()
{
    static QPointer<QObject> target;
    return target;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Sees every event before its receiver does, and keeps the receiver of the
// user's input.
class InputWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isUserInput(event->type()))
            inputTarget() = watched;
        return false;
    }
};

void watchInput()
{
    static QPointer<InputWatch> input;
    QCoreApplication* app = QCoreApplication::instance();
    if (input || !app)
        return;
    // The application owns it: it goes with it.
    input = new InputWatch(app);
    app->installEventFilter(input);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, input,
                         [] { inputTarget().clear(); });
}

// A number box whose text the user leaves as their value, while the box
// takes it: its changes meanwhile are the user's.
QPointer<QWidget>& committing()
{
    static QPointer<QWidget> box;
    return box;
}

// Whether the user is in an editor: set while the editor has the focus by
// the user's click, Tab or shortcut, or takes the user's key or click while
// it has the focus; gone with the focus. An editor the program gives the
// focus to (a closed dialog, a window activated) is not one the user is
// in, nor one the wheel passes over.
const char* const userInProperty = "tessalineUnheldUserIn";
// The focus policy a marked editor had before its mark took the wheel's
// focus away.
const char* const focusPolicyProperty = "tessalineUnheldFocusPolicy";

bool userIsIn(const QWidget* editor)
{
    return editor->property(userInProperty).toBool() && editor->hasFocus();
}

void showGiven(QWidget* editor);

// Editors whose value a wheel turn steps: number boxes and lists.
bool wheelSteps(const QWidget* editor)
{
    return qobject_cast<const QAbstractSpinBox*>(editor) || qobject_cast<const QComboBox*>(editor);
}

// A wheel turn the editor does not take goes on to the widgets below it,
// as Qt passes one a widget ignores: the page's scroll area scrolls.
void passWheel(QWidget* editor, const QWheelEvent* wheel)
{
    const QPointF global = wheel->globalPosition();
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget()) {
        QWheelEvent passed(w->mapFromGlobal(global.toPoint()), global, wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source());
        passed.ignore();
        QCoreApplication::sendEvent(w, &passed);
        if (passed.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            return;
    }
}

// Keeps, for the editors it watches (and a number box's line edit), whether
// the user is in them; a wheel turn over a marked one the user is not in
// changes nothing: the page scrolls. A mark ends only with a value the
// user typed or chose.
class EnterWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* editor = widget && widget->property(watchProperty).toBool() ? widget
                          : widget && widget->parentWidget() && qobject_cast<QLineEdit*>(widget)
                                  && widget->parentWidget()->property(watchProperty).toBool()
                              ? widget->parentWidget()
                              : nullptr;
        if (!editor)
            return false;
        auto* box = qobject_cast<QAbstractSpinBox*>(editor);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == editor) {
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason
                    || why == Qt::ShortcutFocusReason)
                    setIn(editor, true);
                // Back from the box's own menu, the user is where they were.
                if (why != Qt::PopupFocusReason)
                    editor->setProperty(typedProperty, QVariant());
            }
            return false;
        case QEvent::FocusOut:
            if (watched == editor && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // Leaving the box: what its text holds now is what the user
                // leaves in it.
                if (box)
                    leave(box);
                setIn(editor, false);
            }
            return false;
        case QEvent::KeyPress:
            if (editor->hasFocus())
                setIn(editor, true);
            if (box) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Enter || key == Qt::Key_Return)
                    leave(box);
                else if (key == Qt::Key_Escape)
                    dropTyped(box);
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (editor->hasFocus())
                setIn(editor, true);
            return false;
        case QEvent::Wheel:
            if (!kunheld::isMarked(editor) || !wheelSteps(editor) || userIsIn(editor))
                return false;
            passWheel(editor, static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    static void setIn(QWidget* editor, bool in)
    {
        if (editor->property(userInProperty).toBool() == in)
            return;
        editor->setProperty(userInProperty, in);
        showGiven(editor);
    }

    // The user leaves the box (Enter, Tab, a click away): a text they typed
    // that is a value is their word on it; the box's own text, emptied or
    // half typed, is none, and the box gives back its own value.
    static void leave(QAbstractSpinBox* box)
    {
        const bool typed = box->property(typedProperty).toBool();
        box->setProperty(typedProperty, QVariant());
        if (!typed || loads > 0 || quiet > 0 || !(kunheld::isMarked(box) || kunheld::keepsSource(box)))
            return;
        QLineEdit* line = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!line)
            return;
        QString text = line->displayText();
        int position = line->cursorPosition();
        if (box->validate(text, position) != QValidator::Acceptable)
            return;
        // The box's changes while it takes the text are the user's.
        const QPointer<QWidget> before = committing();
        const QPointer<QAbstractSpinBox> alive(box);
        committing() = box;
        kunheld::clear(box);
        const double was = boxValue(box);
        box->interpretText();
        // The value beneath the mark, typed: the page hears it all the same
        // (not a page hidden, or going, around the box).
        if (alive && box->isVisible() && boxValue(box) == was) {
            if (auto* spin = qobject_cast<QSpinBox*>(box))
                emit spin->valueChanged(spin->value());
            else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(box))
                emit dspin->valueChanged(dspin->value());
        }
        committing() = before;
    }

    // Escape in a marked box: what the user typed goes, the box's own text
    // comes back.
    static void dropTyped(QAbstractSpinBox* box)
    {
        if (!box->property(typedProperty).toBool() || !kunheld::isMarked(box))
            return;
        box->setProperty(typedProperty, QVariant());
        if (auto* spin = qobject_cast<QSpinBox*>(box))
            spin->setValue(spin->value());
        else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(box))
            dspin->setValue(dspin->value());
        box->selectAll();
    }

    static double boxValue(const QAbstractSpinBox* box)
    {
        if (auto* spin = qobject_cast<const QSpinBox*>(box))
            return spin->value();
        if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(box))
            return dspin->value();
        return 0;
    }
};

void enterWatch(QWidget* editor)
{
    static QPointer<EnterWatch> enter;
    if (!enter) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The application owns it: it goes with it.
        enter = new EnterWatch(app);
    }
    editor->installEventFilter(enter);
    if (qobject_cast<QAbstractSpinBox*>(editor))
        if (auto* line = editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            line->installEventFilter(enter);
}

// A marked number box or list takes no focus from the wheel: a turn over it
// while the user scrolls the page must not put the user in it.
void holdWheelFocus(QWidget* editor)
{
    if (!wheelSteps(editor) || editor->property(focusPolicyProperty).isValid())
        return;
    const Qt::FocusPolicy policy = editor->focusPolicy();
    if ((policy & Qt::WheelFocus) != Qt::WheelFocus)
        return;
    editor->setProperty(focusPolicyProperty, int(policy));
    editor->setFocusPolicy(Qt::FocusPolicy(policy & ~(Qt::WheelFocus & ~Qt::StrongFocus)));
}

// A marked number box keeps its value while the user types: only the text
// they leave in it is their word.
void holdTyping(QWidget* editor)
{
    auto* box = qobject_cast<QAbstractSpinBox*>(editor);
    if (!box || box->property(trackingProperty).isValid())
        return;
    box->setProperty(trackingProperty, box->keyboardTracking());
    box->setKeyboardTracking(false);
}

void releaseTyping(QWidget* editor)
{
    const QVariant tracking = editor->property(trackingProperty);
    if (!tracking.isValid())
        return;
    editor->setProperty(trackingProperty, QVariant());
    if (auto* box = qobject_cast<QAbstractSpinBox*>(editor))
        box->setKeyboardTracking(tracking.toBool());
}

void giveWheelFocus(QWidget* editor)
{
    const QVariant policy = editor->property(focusPolicyProperty);
    if (!policy.isValid())
        return;
    editor->setProperty(focusPolicyProperty, QVariant());
    editor->setFocusPolicy(Qt::FocusPolicy(policy.toInt()));
}

// A change of the editor's value: the user's word on it only while it
// takes the user's input, or by a signal only the user's action sends.
void changed(QWidget* editor, bool userSignal)
{
    if (loads > 0 || quiet > 0)
        return;
    if ((userSignal || kunheld::byUser(editor)) && (kunheld::isMarked(editor) || kunheld::keepsSource(editor))
        && kunheld::holdsValue(editor))
        kunheld::clear(editor);
    // What the change did to the page's other editors.
    kunheld::settle();
}

// The editor's own change signals, taken for the user's where the user
// gives them; connected once, for the life of the editor.
void watch(QWidget* editor)
{
    watchInput();
    if (editor->property(watchProperty).toBool())
        return;
    editor->setProperty(watchProperty, true);
    auto changedBy = [editor] { changed(editor, false); };
    auto user = [editor] { changed(editor, true); };
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), editor, changedBy);
        // Choosing the item the box already shows is a choice too.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), editor, user);
    } else if (auto* fixable = qobject_cast<KFixableComboBox*>(editor)) {
        QObject::connect(fixable, qOverload<int>(&KFixableComboBox::currentIndexChanged), editor, changedBy);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), editor, changedBy);
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        QObject::connect(dspin, qOverload<double>(&QDoubleSpinBox::valueChanged), editor, changedBy);
    } else if (auto* bits = qobject_cast<KBitWidget*>(editor)) {
        QObject::connect(bits, &KBitWidget::bit_clicked, editor, user);
    } else if (auto* button = qobject_cast<QAbstractButton*>(editor)) {
        QObject::connect(button, &QAbstractButton::toggled, editor, changedBy);
        QObject::connect(button, &QAbstractButton::clicked, editor, user);
    }
    // Typing into a box, even the digits it already shows, is the user's
    // word on its value once they leave the box with a text that is one
    // (EnterWatch): an emptied or half-typed box gives none, nor what was
    // typed and erased on the way.
    if (qobject_cast<QAbstractSpinBox*>(editor))
        if (auto* line = editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            QObject::connect(line, &QLineEdit::textEdited, editor,
                             [editor] { editor->setProperty(typedProperty, true); });
    enterWatch(editor);
}

// Whether a number box shows the value (as it would after taking it).
bool showsValue(const QWidget* editor, double value)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(editor))
        return spin->value() == int(std::trunc(value));
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor))
        return float(dspin->value()) == float(value);
    return false;
}

void setNumber(QWidget* editor, double value)
{
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(int(std::trunc(value)));
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor))
        dspin->setValue(value);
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

// What a marked number box shows over its text: what the source gave, or
// nothing where the mark does not say, never the value the load left in it
// (a clamp, a rounding). It lets the mouse through and stands aside while
// the user is in the box (userIsIn), who then edits the box's own text.
class GivenShown : public KElidingLabel
{
public:
    explicit GivenShown(QLineEdit* line) : KElidingLabel(line), line(line)
    {
        setObjectName(QLatin1String(givenShownName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        // Too long for the box, it keeps its start: what the source held.
        setElideMode(Qt::ElideRight);
        // Its own, not the box's: a series' style of the box stays below.
        setStyleSheet(QLatin1String(outOfRangeStyle));
        line->installEventFilter(this);
        follow();
    }

    // Shown while the box is marked and the user is not in it.
    static void judge(QWidget* shown, const QAbstractSpinBox* box)
    {
        shown->setVisible(kunheld::isMarked(box) && !userIsIn(box));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == line && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
            follow();
        return false;
    }

private:
    // Where the line edit puts its text: its margins and alignment.
    void follow()
    {
        const QMargins text = line->textMargins();
        // The line edit keeps two pixels beside its text.
        setContentsMargins(text.left() + 2, text.top(), text.right() + 2, text.bottom());
        setAlignment((line->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        setGeometry(line->rect());
    }

    QLineEdit* line;
};

// A number box shows what its mark says while the mark lasts, and its own
// value again once it clears.
void showGiven(QWidget* editor)
{
    auto* box = qobject_cast<QAbstractSpinBox*>(editor);
    QLineEdit* line = box ? box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!line)
        return;
    QWidget* shown = line->findChild<QLabel*>(QLatin1String(givenShownName), Qt::FindDirectChildrenOnly);
    if (!kunheld::isMarked(box)) {
        if (shown)
            shown->hide();
        return;
    }
    if (!shown)
        shown = new GivenShown(line);
    static_cast<QLabel*>(shown)->setText(kunheld::given(box));
    shown->raise();
    GivenShown::judge(shown, box);
}

// The mark leaves the editor's look, tooltip and shown text; a source's
// value the editor keeps stays.
void unmark(QWidget* editor)
{
    editor->setProperty(markProperty, QVariant());
    giveWheelFocus(editor);
    releaseTyping(editor);
    if (editor->styleSheet() == QLatin1String(outOfRangeStyle))
        editor->setStyleSheet(QString());
    forgetGiven(editor);
    showGiven(editor);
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
    } else if (loads > 0 && editor->property(givenLoadProperty).isValid()
               && editor->property(givenLoadProperty).toInt() != loadNumber) {
        // Marked again by a later load that does not say: what an earlier
        // one gave is no longer what the source holds. A page's rule that
        // marks it again leaves the text of the load that made the mark
        // (whatever other pages loaded since).
        forgetGiven(editor);
    }
    if (loads > 0 && editor->property(sourceLoadProperty).isValid()
        && editor->property(sourceLoadProperty).toInt() != loadNumber) {
        // Nor is the value an earlier source gave.
        editor->setProperty(sourceProperty, QVariant());
        editor->setProperty(sourceLoadProperty, QVariant());
    }
    if (!marked().contains(editor))
        marked().append(editor);
    // A load decides the editor anew: what the user was doing in it is over.
    if (loads > 0) {
        editor->setProperty(userInProperty, false);
        editor->setProperty(typedProperty, QVariant());
    }
    watch(editor);
    holdWheelFocus(editor);
    holdTyping(editor);
    showGiven(editor);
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
    if (editor->property(markProperty).toBool() || editor->property(sourceProperty).isValid()) {
        editor->setProperty(sourceProperty, QVariant());
        editor->setProperty(sourceLoadProperty, QVariant());
        marked().removeAll(editor);
    }
    unmark(editor);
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

void keepSource(QWidget* editor, float value)
{
    if (!editor || !qobject_cast<QAbstractSpinBox*>(editor) || !std::isfinite(value))
        return;
    editor->setProperty(sourceProperty, double(value));
    editor->setProperty(sourceLoadProperty, loadNumber);
    if (!marked().contains(editor))
        marked().append(editor);
    watch(editor);
}

bool keepsSource(const QWidget* editor)
{
    return editor && editor->property(sourceProperty).isValid();
}

double sourceValue(const QWidget* editor, double otherwise)
{
    return keepsSource(editor) ? editor->property(sourceProperty).toDouble() : otherwise;
}

void clearAll(const QWidget* within)
{
    if (!within)
        return;
    const QList<QPointer<QWidget>> editors = marked();
    for (QWidget* editor : editors)
        if (editor && (editor == within || within->isAncestorOf(editor)))
            clear(editor);
    marked().removeAll(nullptr);
}

bool byUser(const QWidget* editor)
{
    for (const QObject* target : {static_cast<QObject*>(inputTarget()), static_cast<QObject*>(committing())})
        for (const QObject* o = target; o && editor; o = o->parent())
            if (o == editor)
                return true;
    return false;
}

void settle()
{
    if (loads > 0 || quiet > 0 || settling > 0)
        return;
    ++settling;
    // Taking a value back runs the page's rules, which may move the range of
    // another box: judged again until nothing changes.
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        const QList<QPointer<QWidget>> editors = marked();
        for (QWidget* editor : editors) {
            if (!editor || !keepsSource(editor))
                continue;
            const double source = editor->property(sourceProperty).toDouble();
            const bool holds = keditortext::boxHolds(editor, source);
            if (isMarked(editor)) {
                if (!holds)
                    continue;
                // The range holds what the source gave: the box takes it back.
                unmark(editor);
                if (!showsValue(editor, source))
                    setNumber(editor, source);
                moved = true;
            } else if (!holds) {
                // It keeps the source's value, which its range no longer holds.
                mark(editor, keditortext::forValue(editor, source));
                moved = true;
            } else if (!showsValue(editor, source)) {
                // Another value was put in (the defaults): the source's is gone.
                clear(editor);
            }
        }
        if (!moved)
            break;
    }
    marked().removeAll(nullptr);
    --settling;
}

bool loading()
{
    return loads > 0;
}

void beginLoad()
{
    // What the user does to the page after a load is told from the rules.
    watchInput();
    if (loads++ == 0)
        ++loadNumber;
}

void endLoad()
{
    if (loads <= 0)
        return;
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
