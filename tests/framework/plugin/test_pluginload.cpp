/*
 * Drives the framework's plug-in loader through RootRecorder, whose roots list holds the root
 * object of each plug-in loaded. The tests run against the test plug-in folder and temporary
 * folders. They cover preferring the full edition to the _r one, falling back when the full file
 * is not a loadable library, missing folders, null and unknown keys, and the exact warnings
 * logged. They also check that each plug-in keeps its own copy of the framework state: parameter
 * table and translations. One ScriptedDialogs lives for the whole test case, so boxes raised by
 * the table check are answered and kept in its messages list.
 */
#include "kpluginloader.h"
#include "rootrecorder.h"
#include "scripteddialogs.h"
#include "kdeviceinterface.h"
#include "testplugprobe.h"

#include <QCoreApplication>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Null when the root lacks TestPlugProbe, so QVERIFY(probe(...)) checks the cast itself.
TestPlugProbe* probe(QObject* root)
{
    return qobject_cast<TestPlugProbe*>(root);
}

const char* const PlugA = "tessfw_plug_a";
const char* const PlugB = "tessfw_plug_b";

// The warnings logged while it lives.
class WarningLog
{
public:
    // Keeps the previous handler so the destructor can put it back.
    WarningLog() { previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog()
    {
        qInstallMessageHandler(previous);
        // lines is static, so clearing it here keeps one test's warnings out of the next test's
        // comparison.
        lines.clear();
    }
    static QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Only warnings are kept; other message types are dropped and not passed on to the
        // previous handler.
        if (type == QtWarningMsg)
            lines << message;
    }
    QtMessageHandler previous;
};
QStringList WarningLog::lines;

// What Qt's loader says of the file.
QString loaderError(const QString& path)
{
    QPluginLoader loader(path);
    // An empty string means the file did load; otherwise Qt's own reason, so the expected log text
    // matches Qt's wording exactly.
    return loader.instance() ? QString() : loader.errorString();
}

} // namespace

class TestPluginLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fullEditionPreferred();
    void fallbackWhenFullDoesNotLoad();
    void missingFolder();
    void unknownKeysSkipped();
    void failuresLogged();
    void fullEditionLogsNothing();
    void programFolder();
    void eachPluginSeesItsOwnCopy();
    void tableCheckedOnceWithSeriesTitle();

private:
    ScriptedDialogs* dialogs = nullptr; // answers the table check's box whenever it comes
};

void TestPluginLoad::initTestCase()
{
    dialogs = new ScriptedDialogs;
}

void TestPluginLoad::cleanupTestCase()
{
    delete dialogs;
}

void TestPluginLoad::fullEditionPreferred()
{
    RootRecorder loader;
    const QStringList keys{PlugA};
    // Only the listed keys are looked for in the folder.
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, &keys);
    QCOMPARE(loader.roots.size(), 1);
    QVERIFY(probe(loader.roots[0]));
#ifdef WITH_DIAGRAMS
    // With both editions built, the full one must win.
    QCOMPARE(probe(loader.roots[0])->edition(), QString("full"));
#else
    QCOMPARE(probe(loader.roots[0])->edition(), QString("r"));
#endif
    auto* iface = qobject_cast<KDeviceInterface*>(loader.roots[0]);
    QVERIFY(iface);
    QCOMPARE(iface->common_name(), QString("Series A"));
    // devices() is built from common_name() in TestPlugBase, so this also shows the root is the
    // Series A class.
    QCOMPARE(iface->devices(), QStringList({"Series A-1", "Series A-2"}));
}

void TestPluginLoad::fallbackWhenFullDoesNotLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A full edition that is there but is no loadable library.
    QFile broken(dir.filePath("libtessfw_plug_a.so"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The full edition's file exists but holds arbitrary bytes, so the loader tries it and must
    // fall back to the _r copy.
    broken.write("not a library");
    broken.close();
    QVERIFY(QFile::copy(TEST_PLUGIN_DIR "/libtessfw_plug_a_r.so", dir.filePath("libtessfw_plug_a_r.so")));
    RootRecorder loader;
    const QStringList keys{PlugA};
    loader.loadPluginsFrom(dir.path(), &keys);
    QCOMPARE(loader.roots.size(), 1);
    QCOMPARE(probe(loader.roots[0])->edition(), QString("r"));
}

void TestPluginLoad::missingFolder()
{
    QTemporaryDir dir;
    RootRecorder loader;
    const QStringList keys{PlugA, PlugB};
    // A folder that does not exist yields no roots.
    loader.loadPluginsFrom(dir.filePath("plugins"), &keys);
    QVERIFY(loader.roots.isEmpty());
    // A null key list loads nothing, even from the real folder.
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, nullptr);
    QVERIFY(loader.roots.isEmpty());
}

void TestPluginLoad::unknownKeysSkipped()
{
    RootRecorder loader;
    const QStringList keys{PlugB, "tessfw_no_such_plug", PlugA};
    // Roots come back in key order, not folder order, and the unknown key in the middle is
    // skipped.
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, &keys);
    QCOMPARE(loader.roots.size(), 2);
    QCOMPARE(qobject_cast<KDeviceInterface*>(loader.roots[0])->common_name(), QString("Series B"));
    QCOMPARE(qobject_cast<KDeviceInterface*>(loader.roots[1])->common_name(), QString("Series A"));
}

void TestPluginLoad::failuresLogged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile broken(dir.filePath("libtessfw_plug_a.so"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    QVERIFY(QFile::copy(TEST_PLUGIN_DIR "/libtessfw_plug_a_r.so", dir.filePath("libtessfw_plug_a_r.so")));
    // The expected reasons are taken from Qt first, so the comparison does not rest on Qt's
    // wording; all three must be failures.
    const QString brokenWhy = loaderError(dir.filePath("libtessfw_plug_a.so"));
    const QString missingWhy = loaderError(dir.filePath("libtessfw_no_such_plug.so"));
    const QString missingLightWhy = loaderError(dir.filePath("libtessfw_no_such_plug_r.so"));
    QVERIFY(!brokenWhy.isEmpty() && !missingWhy.isEmpty() && !missingLightWhy.isEmpty());

    // Created before the loader, so every warning the loader logs lands in lines.
    WarningLog log;
    RootRecorder loader;
    const QStringList keys{PlugA, "tessfw_no_such_plug"};
    loader.loadPluginsFrom(dir.path(), &keys);
    QCOMPARE(loader.roots.size(), 1);
    // Per key, the full file is tried before the _r file; a working fallback adds the "using"
    // line, and a key with neither file gets two "not loaded" lines and no root.
    QCOMPARE(WarningLog::lines,
             QStringList({"Plug-in tessfw_plug_a: libtessfw_plug_a.so not loaded (" + brokenWhy + ")",
                          "Plug-in tessfw_plug_a: using libtessfw_plug_a_r.so, the edition without diagrams",
                          "Plug-in tessfw_no_such_plug: libtessfw_no_such_plug.so not loaded (" + missingWhy + ")",
                          "Plug-in tessfw_no_such_plug: libtessfw_no_such_plug_r.so not loaded (" +
                              missingLightWhy + ")"}));
}

void TestPluginLoad::fullEditionLogsNothing()
{
    WarningLog log;
    RootRecorder loader;
    const QStringList keys{PlugB};
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, &keys);
    QCOMPARE(loader.roots.size(), 1);
#ifdef WITH_DIAGRAMS
    QCOMPARE(WarningLog::lines, QStringList());
#else
    // Only the light edition is built: the full one is missing, and says so.
    QCOMPARE(WarningLog::lines.size(), 2);
    QVERIFY(WarningLog::lines[0].startsWith("Plug-in tessfw_plug_b: libtessfw_plug_b.so not loaded ("));
    QCOMPARE(WarningLog::lines[1], QString("Plug-in tessfw_plug_b: using libtessfw_plug_b_r.so, the edition without diagrams"));
#endif
}

void TestPluginLoad::programFolder()
{
    // The program's own plugins/ holds no test plug-ins: nothing is found.
    RootRecorder loader;
    const QStringList keys{PlugA};
    // Here the folder is derived from the application object rather than passed in.
    loader.loadPlugins(QCoreApplication::instance(), &keys);
    QVERIFY(loader.roots.isEmpty());
}

void TestPluginLoad::eachPluginSeesItsOwnCopy()
{
    RootRecorder loader;
    const QStringList keys{PlugA, PlugB};
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, &keys);
    QCOMPARE(loader.roots.size(), 2);
    TestPlugProbe* a = probe(loader.roots[0]);
    TestPlugProbe* b = probe(loader.roots[1]);
    // Each library defines its own params and paramsQnty, and each root reports its own, so
    // neither framework copy sees the other's table.
    QCOMPARE(a->tableRows(), 3);
    QCOMPARE(a->firstKey(), QString("Alpha"));
    QCOMPARE(b->tableRows(), 2);
    QCOMPARE(b->firstKey(), QString("Beta"));
    // B's first translation is missing: B runs in English, A does not.
    QVERIFY(!a->english());
    QVERIFY(b->english());
    QVERIFY(b->secondTranslationLoaded());
    QVERIFY(!a->secondTranslationLoaded());
}

void TestPluginLoad::tableCheckedOnceWithSeriesTitle()
{
    RootRecorder loader;
    const QStringList keys{PlugA, PlugB};
    loader.loadPluginsFrom(TEST_PLUGIN_DIR, &keys);
    // Only B's table is inconsistent; both checks run a second after their
    // roots were made: once a longer count started after them has run out,
    // both have run.
    bool over = false;
    // The 1.5 s count starts after both roots were made, so by the time it fires both one-second
    // checks have run; QTRY keeps the event loop turning so the timers can fire.
    QTimer::singleShot(1500, Qt::PreciseTimer, [&over] { over = true; });
    QTRY_VERIFY_WITH_TIMEOUT(over, 30000);
    // One box only: A's table passes, and B's check runs just once.
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].title, QString("Series B"));
    QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
    // Parameter 1 is B's float row, the one carrying a mask.
    QVERIFY(dialogs->messages[0].text.startsWith(QString::fromUtf8("Ошибка в описании параметра 1.")));
}

QTEST_MAIN(TestPluginLoad)
#include "test_pluginload.moc"
