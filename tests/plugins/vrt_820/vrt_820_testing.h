#pragma once

// Helpers of the VRT-820 page tests: making a shown page and working its
// combo boxes from the keyboard, as a user does.
#include "kvrt820device.h"
#include "kvrt820tables.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <memory>

namespace vrt820test {

inline const char* const modelNames[vrt820ModelQnty] = {"VRT-820-003", "VRT-820-023", "VRT-820-103",
                                                        "VRT-820-111", "VRT-820-123", "VRT-820-222"};

inline std::unique_ptr<KVRT820> makePage(int model)
{
    std::unique_ptr<KVRT820> page(createVrt820Device(modelNames[model]));
    page->face->resize(1366, 768);
    page->face->show();
    return page;
}

inline QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Steps the combo box with the arrow keys towards the item with `text`;
// false when it does not offer it.
inline bool choose(QComboBox* combo, const QString& text)
{
    const int target = combo->findText(text);
    if (target < 0)
        return false;
    // Straight to the first or last item, as from the popup.
    if (target == 0 && combo->currentIndex() != 0)
        QTest::keyClick(combo, Qt::Key_Home);
    else if (target == combo->count() - 1 && combo->currentIndex() != target)
        QTest::keyClick(combo, Qt::Key_End);
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return false;
    }
    return combo->currentText() == text;
}

} // namespace vrt820test
