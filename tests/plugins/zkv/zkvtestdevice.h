#pragma once

// The ZKV series' device tests: steps on the device model itself, the same
// for every series of the family.

#include "kcfgdevice.h"
#include "kunheld.h"
#include "scripteddialogs.h"
#include "zkvtestpage.h"

namespace zkvtest {

// The text a save makes; empty when the save fails.
inline QByteArray saved(KCfgDevice& dev)
{
    QByteArray text;
    return dev.write_config(&text) == DevOperOk ? text : QByteArray();
}

// A page holding a row it cannot hold (`editor`, named `row` in the
// refusal), read into it from `link`'s memory or a file: a write sends
// nothing and a save writes nothing, each refused in one box that names the
// row; once the user gives the row a value, both go out. The link's memory
// is the device's.
template <class Link> void checkMarkedRowRefused(KCfgDevice& dev, Link* link, QWidget* editor, const QString& row)
{
    const QByteArray before = link->memory;
    ScriptedDialogs dialogs;
    QCOMPARE(dev.write_cfg_to_device(link), DevOperCancelled);
    QCOMPARE(link->count(Link::WriteCfg), 0);
    QCOMPARE(link->memory, before);
    QByteArray text("untouched");
    QCOMPARE(dev.write_config(&text), DevOperCancelled);
    QCOMPARE(text, QByteArray("untouched"));
    QCOMPARE(dialogs.messages.size(), 2);
    for (const auto& box : dialogs.messages) {
        QCOMPARE(box.title, QString("Data is incorrect"));
        QVERIFY2(box.text.contains("\n" + row + "\n"), qPrintable(box.text));
    }
    QVERIFY(dialogs.messages.at(0).text.contains("Nothing was written to the device"));
    QVERIFY(dialogs.messages.at(1).text.contains("Nothing was saved"));

    // A value chosen by the user clears the mark: the page goes out again.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->currentIndex() >= 0);
    } else
        type(qobject_cast<QAbstractSpinBox*>(editor), "5");
    QVERIFY(!kunheld::isMarked(editor));
    QCOMPARE(dev.write_cfg_to_device(link), DevOperOk);
    QVERIFY(!saved(dev).isEmpty());
    QCOMPARE(dialogs.messages.size(), 2);
}

} // namespace zkvtest
