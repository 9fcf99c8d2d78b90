#include "kparamdescr.h"
#include "scripteddialogs.h"

#include <QtTest>

#if defined(TABLE_consistent)
// Masked rows of bool and ubyte type sharing their byte only with other
// masked rows; rows without address compared like any other.
const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 0, "S", "a", 0, 0, 1),
    KParamDescr(ptBool, 2, 0, "S", "b0", 0x01, 0, 1),
    KParamDescr(ptUByte, 2, 0, "S", "b1", 0x06, 0, 1),
    KParamDescr(ptUInt, 3, 0, "S", "c", 0, 0, 1),
    KParamDescr(ptBool, 0xFFFF, 0, "S", "d", 0x01, 0, 1),
};
#elif defined(TABLE_badtype)
// Two errors: only the first (row 2, a masked uint) is shown.
const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 0, "S", "a", 0, 0, 1),
    KParamDescr(ptBool, 2, 0, "S", "b", 0x01, 0, 1),
    KParamDescr(ptUInt, 3, 0, "S", "c", 0x01, 0, 1),
    KParamDescr(ptInt, 5, 0, "S", "d", 0x01, 0, 1),
};
#elif defined(TABLE_sharedaddress)
// The masked row 1 shares its address with the unmasked row 3, which comes
// later in the table; a row without address counts like any other.
const KParamDescr params[] = {
    KParamDescr(ptUByte, 0xFFFF, 0, "S", "x", 0, 0, 1),
    KParamDescr(ptBool, 7, 0, "S", "a", 0x80, 0, 1),
    KParamDescr(ptUByte, 7, 0, "S", "b", 0x0F, 0, 1),
    KParamDescr(ptUByte, 7, 0, "S", "c", 0, 0, 1),
    KParamDescr(ptBool, 0xFFFF, 0, "S", "d", 0x01, 0, 1),
};
#endif
const int paramsQnty = sizeof(params) / sizeof(params[0]);

class TestParamCheck : public QObject
{
    Q_OBJECT
private slots:
    void check();
};

void TestParamCheck::check()
{
    ScriptedDialogs dialogs;
    const bool reported = KParamDescr::verifyParams("Series X");
#if defined(TABLE_consistent)
    QVERIFY(!reported);
    QCOMPARE(dialogs.messages.size(), 0);
#else
    QVERIFY(reported);
    QCOMPARE(dialogs.messages.size(), 1);
    const auto& m = dialogs.messages.first();
    QCOMPARE(m.icon, QMessageBox::Critical);
    QCOMPARE(m.title, QString("Series X"));
    QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
#if defined(TABLE_badtype)
    QCOMPARE(m.text, QString::fromUtf8("Ошибка в описании параметра 2.\n"
                                       "Битовая маска не соответствует типу параметра."));
#else
    QCOMPARE(m.text, QString::fromUtf8("Ошибка в описании параметра 1.\n"
                                       "Задана битовая маска, но у другого параметра с таким же адресом "
                                       "маска не задана."));
#endif
#endif
}

QTEST_MAIN(TestParamCheck)
#include "test_paramcheck.moc"
