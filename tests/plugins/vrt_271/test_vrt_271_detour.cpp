// Detours of several steps on VRT-271 pages: sources drawn from fixed
// seeds, each loaded into a page that takes detours of its channels
// through other sensor types and characteristics, back to the type the
// load gave, and into one that goes straight; values typed and
// characteristics chosen on both on the way. Both give the same page,
// marks, save and write.
#include "scripteddialogs.h"
#include "vrt_271_models.h"
#include "vrt_x7x_detour.h"

#include <QtTest>
#include <memory>

class TestVrt271Detour : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

    void detours(const char* suffix, quint32 seed, int runs, bool fromFile)
    {
        const QString failure = x7xdetour::detours<vrt271test::Models>(suffix, seed, runs, fromFile);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup() { dialogs.reset(); }

    void twoInputsFromImages() { detours("-271-201", 1000, 800, false); }
    void twoInputsFromFiles() { detours("-271-201", 20000, 800, true); }
    void thermoresistancesOnly() { detours("-271-211", 40000, 500, false); }
    void oneInput() { detours("-271-101", 60000, 500, true); }
};

QTEST_MAIN(TestVrt271Detour)
#include "test_vrt_271_detour.moc"
