/*
 * Checks the delayed check of the params table that a KDeviceInterface starts. Right after Root is
 * built a KParamChecker is pending; about a second later it shows one message, titled with
 * common_name(), and then it is destroyed. A Root destroyed before that second leaves no message
 * at all. ScriptedDialogs records the messages.
 */
#include "kdeviceinterface.h"
#include "kparamdescr.h"
#include "scripteddialogs.h"

#include <QtTest>

// Row 2 has a mask, but row 0 at the same address has none.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 4, 0, "Main", "Whole", 0, 0, 1),
    KParamDescr(ptUByte, 5, 0, "Main", "Other", 0, 0, 1),
    KParamDescr(ptUByte, 4, 0, "Main", "Field", 0x30, 0, 1),
};
// Both carry extern because a const at namespace scope would otherwise have internal linkage; the
// count must equal the three rows above.
extern const int paramsQnty = 3;

class Root : public QObject, public KDeviceInterface
{
public:
    QStringList devices() const override { return {"M-1"}; }
    QString common_name() const override { return "Test series"; }
    QString common_description() const override { return QString(); }
    QString common_picture() const override { return QString(); }
    KDevice* get_device(const QString&) override { return nullptr; }
    // Gives the test the base class's pending checker, which is null once the check is over.
    KParamChecker* pending() const { return checker.data(); }
};

class TestDevInterface : public QObject
{
    Q_OBJECT
private slots:
    void checkRunsOnceAfterASecond();
    void destroyedRootCancelsCheck();
};

void TestDevInterface::checkRunsOnceAfterASecond()
{
    ScriptedDialogs dialogs;
    QElapsedTimer clock;
    clock.start();
    Root root;
    // A QPointer becomes null when the checker is destroyed, which is how the end of the check is
    // seen below.
    QPointer<KParamChecker> checker = root.pending();
    QVERIFY(checker);
    QVERIFY(dialogs.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 30000);
    // Not before its second (a coarse timer may run out 5% early).
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dialogs.messages[0].title, QString("Test series"));
    QCOMPARE(dialogs.messages[0].text, QString::fromUtf8("Ошибка в описании параметра 2.\n"
                                                         "Задана битовая маска, но у другого параметра с таким "
                                                         "же адресом маска не задана."));
    QTRY_VERIFY_WITH_TIMEOUT(!checker, 30000);
    QVERIFY(!root.pending());
}

void TestDevInterface::destroyedRootCancelsCheck()
{
    ScriptedDialogs dialogs;
    QPointer<KParamChecker> checker;
    {
        Root root;
        checker = root.pending();
    }
    // Leaving the scope destroyed Root and the checker with it, before any event was processed.
    QVERIFY(!checker);
    // A count started after the check's own and longer: when it has run
    // out, so would the check's have.
    bool over = false;
    QTimer::singleShot(1300, Qt::PreciseTimer, [&over] { over = true; });
    QTRY_VERIFY_WITH_TIMEOUT(over, 30000);
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestDevInterface)
#include "test_devinterface.moc"
