#pragma once

#include "editorvalue.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QStackedLayout>
#include <QStringList>
#include <QWidget>

#include <functional>

// An analog family page (VRT-670, VRT-271) as the end-to-end tests read it
// through the main window: its channel forms, the editors in them, and
// what the page shows.
namespace x7xe2e {

// The channel forms of the page, in channel order.
inline QList<QWidget*> channelForms(const QWidget* page)
{
    QList<QWidget*> forms;
    for (QStackedLayout* stack : page->findChildren<QStackedLayout*>())
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i)->objectName() == "KVRTx7x")
                forms.append(stack->widget(i));
    return forms;
}

// The editor `name` of channel `channel` (from 0), or null.
template <class W> W* inChannel(const QWidget* page, int channel, const char* name)
{
    const QList<QWidget*> forms = channelForms(page);
    return channel < forms.size() ? forms.at(channel)->findChild<W*>(name) : nullptr;
}

// Which channel form holds a widget: "ch1/", "ch2/", or "" for the rest.
inline QString formOf(const QWidget* page, const QWidget* w)
{
    const QList<QWidget*> forms = channelForms(page);
    for (int i = 0; i < forms.size(); ++i)
        if (forms.at(i)->isAncestorOf(w))
            return QString("ch%1/").arg(i + 1);
    return QString();
}

// Every named editor of the page (combo box, spin box, check box) with what
// it shows, one line each, but those `leftOut` says.
inline QStringList editors(const QWidget* page, const std::function<bool(const QWidget*)>& leftOut)
{
    QStringList lines;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || leftOut(w))
            continue;
        QString value;
        if (!editorValue(w, &value))
            continue;
        lines << formOf(page, w) + name + " = " + value;
    }
    return lines;
}

// The marks the page shows (labels named "..._h" or "...H"), sorted.
inline QStringList shownMarks(const QWidget* page)
{
    QStringList names;
    for (QLabel* l : page->findChildren<QLabel*>()) {
        const QString n = l->objectName();
        if ((n.endsWith("_h") || n.endsWith("H")) && !l->isHidden())
            names << formOf(page, l) + n;
    }
    names.sort();
    return names;
}

} // namespace x7xe2e
