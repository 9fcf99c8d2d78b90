// Detours of several steps on VRT-670 pages: sources drawn from fixed
// seeds, each loaded into a page that takes detours of its channels
// through other sensor types and characteristics, back to the type the
// load gave, and into one that goes straight; values typed and
// characteristics chosen on both on the way. Both give the same page,
// marks, save and write.
#include "scripteddialogs.h"
#include "vrt_670_models.h"
#include "vrt_x7x_detour.h"

#include <QtTest>
#include <memory>

class TestVrt670Detour : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

    void detours(const char* suffix, quint32 seed, int runs, bool fromFile)
    {
        const QString failure = x7xdetour::detours<vrt670test::Models>(suffix, seed, runs, fromFile);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup() { dialogs.reset(); }

    // Two inputs with thresholds, the model where the detours reach most.
    void twoInputsFromImages() { detours("-670-220", 1000, 800, false); }
    void twoInputsFromFiles() { detours("-670-220", 20000, 800, true); }
    void twoInputsWithoutOutputs() { detours("-670-201", 40000, 500, false); }
    void oneInput() { detours("-670-110", 60000, 500, true); }
    // The second channel an output only.
    void oneInputTwoOutputs() { detours("-670-120", 80000, 500, false); }
};

QTEST_MAIN(TestVrt670Detour)
#include "test_vrt_670_detour.moc"
