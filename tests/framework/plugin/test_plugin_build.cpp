/*
 * Checks each built edition of the probe plug-in in two ways. Its dynamic symbol table must export
 * only Qt's two plug-in entry points. Loading it must give a ProbeInterface whose diagram flag
 * matches the edition and whose version text is 1.2.3. Both tests take their rows from
 * addEditions, so the full edition is tested only when WITH_DIAGRAMS is defined.
 */
#include "probeplugin.h"

#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestPluginBuild : public QObject
{
    Q_OBJECT
private slots:
    void exportsOnlyTheEntryPoints_data();
    void exportsOnlyTheEntryPoints();
    void editionsLoad_data();
    void editionsLoad();
};

// One row per built edition; the diagrams column is what hasDiagrams() must return for that file.
static void addEditions()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("diagrams");
#ifdef WITH_DIAGRAMS
    QTest::newRow("full") << QString(PROBE_DIR "/libprobe_plug.so") << true;
#endif
    QTest::newRow("_r") << QString(PROBE_DIR "/libprobe_plug_r.so") << false;
}

void TestPluginBuild::exportsOnlyTheEntryPoints_data()
{
    addEditions();
}

void TestPluginBuild::exportsOnlyTheEntryPoints()
{
    QFETCH(QString, file);
    QProcess nm;
    // POSIX format puts the symbol name first and the type letter second on each line, which the
    // split below relies on.
    nm.start(NM_TOOL, {"-D", "--defined-only", "--format=posix", file});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // The linker's own section markers, and type info of Qt's classes
        // that some builds emit as weak objects, are not code of ours.
        static const QList<QByteArray> markers = {"__bss_start", "_edata", "_end"};
        static const QRegularExpression qtTypeInfo("^_ZT[ISV][0-9]+Q");
        // Lines with fewer than two fields (such as the empty one after the last newline), U
        // entries, lowercase w and v entries and the linker markers are dropped.
        if (parts.size() < 2 || parts[1] == "U" || parts[1] == "w" || parts[1] == "v" || markers.contains(parts[0]))
            continue;
        // Only uppercase weak symbols matching Qt type info, vtables or type names of classes
        // starting with Q are let through; any other weak symbol still counts.
        if ((parts[1] == "V" || parts[1] == "W") && qtTypeInfo.match(QString::fromLatin1(parts[0])).hasMatch())
            continue;
        names << QString::fromLatin1(parts[0]);
    }
    names.sort();
    // Sorting makes the check ignore nm's output order, while any extra exported name still fails
    // it.
    QCOMPARE(names, QStringList({"qt_plugin_instance", "qt_plugin_query_metadata"}));
}

void TestPluginBuild::editionsLoad_data()
{
    addEditions();
}

void TestPluginBuild::editionsLoad()
{
    QFETCH(QString, file);
    QFETCH(bool, diagrams);
    QPluginLoader loader(file);
    QObject* root = loader.instance();
    // An edition that does not load stops its row here, with Qt's reason as the message.
    QVERIFY2(root, qPrintable(loader.errorString()));
    auto* probe = qobject_cast<ProbeInterface*>(root);
    QVERIFY(probe);
    QCOMPARE(probe->hasDiagrams(), diagrams);
    QCOMPARE(probe->versionText(), QString("1.2.3"));
}

QTEST_MAIN(TestPluginBuild)
#include "test_plugin_build.moc"
