/*
 * Measures every widget in the form's grid, hidden ones included, and raises the minimum width of
 * the kept columns to fit them. A widget in a single column sets that column's width directly.
 * Widgets spanning several columns are collected first; each then widens the last kept column it
 * covers by whatever the covered columns, their spacers and the gaps between them still fall
 * short. The form's event filter runs this on show, style and font changes.
 */
#include "kcolumnkeeper.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

KColumnKeeper::KColumnKeeper(QWidget* form, QGridLayout* grid, const QList<int>& columns)
    : QObject(form), form(form), grid(grid), columns(columns)
{
    form->installEventFilter(this);
}

void KColumnKeeper::addTexts(QComboBox* combo, const QStringList& texts)
{
    extra[combo] += texts;
}

int KColumnKeeper::comboWidth(const QComboBox* combo, const QStringList& texts)
{
    // The contents as QComboBox sizes them for its own hint.
    const QFontMetrics fm = combo->fontMetrics();
    // With no texts, the content width falls back to seven 'x' advances, as for an empty box.
    int text = texts.isEmpty() ? 7 * fm.horizontalAdvance(QLatin1Char('x')) : 0;
    for (const QString& t : texts)
        text = qMax(text, fm.boundingRect(t).width());
    // The height is the font height rounded up, at least 14, plus 2; only the width of the styled
    // result is returned.
    const QSize contents(text, qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.iconSize = combo->iconSize();
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, combo).width();
}

int KColumnKeeper::needed(QWidget* w) const
{
    // A hidden widget is not polished yet: its fonts would be the default ones.
    w->ensurePolished();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList texts = extra.value(combo);
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return comboWidth(combo, texts);
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        if (label->wordWrap())
            return 0; // it wraps to the width it gets
    return w->sizeHint().width();
}

int KColumnKeeper::fixedWidth(int column) const
{
    // Spacers hold gaps between the columns.
    int width = 0;
    for (int i = 0; i < grid->count(); ++i) {
        QSpacerItem* spacer = grid->itemAt(i)->spacerItem();
        int row = 0, c = 0, rows = 0, span = 0;
        grid->getItemPosition(i, &row, &c, &rows, &span);
        // Only spacers lying in exactly this column count, and the widest one wins.
        if (spacer && c == column && span == 1)
            width = qMax(width, spacer->sizeHint().width());
    }
    return width;
}

void KColumnKeeper::update()
{
    // A negative spacing counts as no gap.
    const int spacing = qMax(0, grid->horizontalSpacing());
    QHash<int, int> width;
    struct Span
    {
        int first;
        int last;
        int kept;
        int need;
    };
    QList<Span> spans;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* w = grid->itemAt(i)->widget();
        if (!w)
            continue;
        int row = 0, column = 0, rows = 0, span = 0;
        grid->getItemPosition(i, &row, &column, &rows, &span);
        if (span == 1) {
            width[column] = qMax(width.value(column), needed(w));
            continue;
        }
        // A widget across several columns widens the last kept one of them.
        int kept = -1;
        for (int c = column; c < column + span; ++c)
            if (columns.contains(c))
                kept = c;
        if (kept >= 0)
            spans << Span{column, column + span - 1, kept, needed(w)};
    }
    for (const Span& s : spans) {
        // The gaps between the spanned columns count as room too: a span over columns 0 to 2 with
        // spacing 6 starts at 12.
        int have = spacing * (s.last - s.first);
        for (int c = s.first; c <= s.last; ++c)
            have += qMax(width.value(c), fixedWidth(c));
        if (s.need > have)
            width[s.kept] += s.need - have;
    }
    for (int c : columns) {
        const int w = width.value(c);
        // Only columns in `columns` are set; the others are measured just for the spans. An
        // unchanged width is left alone so that the layout is not invalidated for nothing.
        if (grid->columnMinimumWidth(c) != w)
            grid->setColumnMinimumWidth(c, w);
    }
}

bool KColumnKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            update();
            break;
        default:
            break;
        }
    }
    // Events always pass on unconsumed.
    return QObject::eventFilter(watched, event);
}
