// The user settings and serial number dialogs.
#include "kserviceini.h"
#include "scripteddialogs.h"
#include "tdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The main window's side of the settings dialog.
class FakeSettings : public KUserSettings
{
public:
    // Box states in dialog order: read from connected, minimal size, maximized, English. The four
    // getters hand them to the dialog, and setCfgFlags writes them back.
    bool flags[4] = {false, false, false, false};
    bool writable = true;
    // stores counts every setCfgFlags call, refused ones included. errors counts calls to
    // settingsSavingErrMsg.
    int stores = 0;
    int errors = 0;
    bool readFromConnectedOn() const override { return flags[0]; }
    bool minimalSizeOn() const override { return flags[1]; }
    bool maximizedOn() const override { return flags[2]; }
    bool englishOn() const override { return flags[3]; }
    // Counts the call before the writable check. When writable is false it returns false and
    // leaves flags as they were, so a test can see both the attempt and that nothing changed.
    bool setCfgFlags(bool a, bool b, bool c, bool d) override
    {
        ++stores;
        if (!writable)
            return false;
        flags[0] = a;
        flags[1] = b;
        flags[2] = c;
        flags[3] = d;
        return true;
    }
    void settingsSavingErrMsg() override { ++errors; }
};

// Looks up a push button by its object name. findChild returns null if no child has that name.
QPushButton* button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(name);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Clears the ini path that usePassword set, so the next test starts with no ini file.
    void cleanup() { kservice::setIniPath(QString()); }
    void layoutAndTitles();
    void settingsStored_data();
    void settingsStored();
    void settingsCancelled();
    void settingsUnwritable();
    void numberField();
    void password_data();
    void password();
    void numberTheDeviceCannotKeep();
    void runsThroughTheSeam();

private:
    // Rewrites the ini file in the temporary folder and points kservice at it. A configured file
    // holds a password hash. An unconfigured one holds only a firmware key, so no password can be
    // accepted.
    void usePassword(bool configured)
    {
        const QString path = dir.filePath(configured ? "with.ini" : "without.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (configured)
            // "secret", 100000 rounds
            f.write("[Service]\nPasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
                    "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n");
        else
            f.write("[Service]\nFirmwareKey = 000102030405060708090a0b0c0d0e0f\n");
        f.close();
        // The file is closed first, so its contents are on disk when the path is read.
        kservice::setIniPath(path);
    }
    QTemporaryDir dir;
};

void TestDialogs::initTestCase()
{
    // Every ini file written by usePassword lives in this folder.
    QVERIFY(dir.isValid());
}

void TestDialogs::layoutAndTitles()
{
    FakeSettings settings;
    TConfigDialog config(nullptr, &settings);
    QCOMPARE(config.windowTitle(), QString("User settings"));
    QCOMPARE(config.readFromConnectedBox->text(),
             QString("Read configuration data from connected device automatically"));
    QCOMPARE(config.minBox->text(), QString("Allow reducing the main window size"));
    QCOMPARE(config.maxBox->text(), QString("Expand the main window to the full screen on starting"));
    QCOMPARE(config.englishBox->text(), QString("Use English"));
    QCOMPARE(button(&config, "okButton")->text(), QString("OK"));
    QCOMPARE(button(&config, "cancelButton")->text(), QString("Cancel"));
    const Qt::WindowFlags flags = config.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);

    TNumberDialog number(nullptr, "00000042");
    QCOMPARE(number.windowTitle(), QString("Serial number setting"));
    // The labels are collected in the order findChildren returns them. The comparison therefore
    // expects exactly two labels, in this order.
    QStringList labels;
    for (QLabel* l : number.findChildren<QLabel*>())
        labels << l->text();
    QCOMPARE(labels, QStringList({"New serial number:", "Password:"}));
    QCOMPARE(number.numberEdit->text(), QString("00000042"));
    QCOMPARE(number.numberEdit->alignment(), Qt::AlignCenter);
    QCOMPARE(number.passwordEdit->echoMode(), QLineEdit::Password);
    // A freshly built dialog is not confirmed until OK accepts a password.
    QVERIFY(!number.confirmed);
}

void TestDialogs::settingsStored_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("toggle"); // bit per box, in the table's order
    // For example, "english only" starts with before 0b0101, so read and maximized are on. It then
    // clicks English (0b1000), so the expected result is 0b1101.
    QTest::newRow("nothing changed") << 0b0000 << 0b0000;
    QTest::newRow("all on") << 0b0000 << 0b1111;
    QTest::newRow("read off") << 0b0001 << 0b0001;
    QTest::newRow("english only") << 0b0101 << 0b1000;
}

void TestDialogs::settingsStored()
{
    QFETCH(int, before);
    QFETCH(int, toggle);
    FakeSettings settings;
    // Bit i of before sets flags[i]; 0b0101 sets flags[0] and flags[2].
    for (int i = 0; i < 4; ++i)
        settings.flags[i] = before & (1 << i);
    TConfigDialog dialog(nullptr, &settings);
    QCheckBox* boxes[] = {dialog.readFromConnectedBox, dialog.minBox, dialog.maxBox, dialog.englishBox};
    for (int i = 0; i < 4; ++i) {
        // Checks that each box was loaded from its getter before any click.
        QCOMPARE(boxes[i]->isChecked(), bool(before & (1 << i)));
        if (toggle & (1 << i))
            boxes[i]->click();
    }
    // The dialog is shown first, so the isVisible check afterwards proves that OK closed it.
    dialog.show();
    button(&dialog, "okButton")->click();
    QVERIFY(!dialog.isVisible());
    // OK stores all four, changed or not.
    QCOMPARE(settings.stores, 1);
    QCOMPARE(settings.errors, 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(settings.flags[i], bool((before ^ toggle) & (1 << i)));
}

void TestDialogs::settingsCancelled()
{
    FakeSettings settings;
    TConfigDialog dialog(nullptr, &settings);
    // English is clicked and then Cancel is pressed. Zero stores and a false flags[3] show that
    // nothing was written.
    dialog.englishBox->click();
    dialog.show();
    button(&dialog, "cancelButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(settings.stores, 0);
    QVERIFY(!settings.flags[3]);
}

void TestDialogs::settingsUnwritable()
{
    FakeSettings settings;
    settings.writable = false;
    TConfigDialog dialog(nullptr, &settings);
    dialog.minBox->click();
    dialog.show();
    button(&dialog, "okButton")->click();
    // OK still calls setCfgFlags once. It returns false, and the dialog reports one error.
    QCOMPARE(settings.errors, 1);
    QVERIFY(!dialog.isVisible()); // closes all the same
    // minBox was clicked, but flags[1] stays false because the store was refused.
    QVERIFY(!settings.flags[1]);
}

void TestDialogs::numberField()
{
    TNumberDialog dialog(nullptr, "00000000");
    QLineEdit* edit = dialog.numberEdit;
    // The field is cleared, then typed into. Letters are dropped ("12ab34" gives "1234"), and a
    // ninth digit is dropped ("123456789" gives "12345678").
    edit->clear();
    QTest::keyClicks(edit, "12ab34");
    QCOMPARE(edit->text(), QString("1234"));
    edit->clear();
    QTest::keyClicks(edit, "123456789");
    QCOMPARE(edit->text(), QString("12345678"));
}

void TestDialogs::password_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QStringList>("typed"); // one entry per press of OK
    QTest::addColumn<bool>("confirmed");
    // In "wrong then right", the first OK is refused and the second is accepted. The wrong rows
    // differ from the password only by an extra letter, by letter case, or by being empty.
    QTest::newRow("right") << true << QStringList{"secret"} << true;
    QTest::newRow("wrong then right") << true << QStringList{"secrets", "secret"} << true;
    QTest::newRow("wrong") << true << QStringList{"Secret"} << false;
    QTest::newRow("empty") << true << QStringList{""} << false;
    // The ini holds no password hash here, so both "secret" and an empty field are refused.
    QTest::newRow("none configured") << false << QStringList{"secret", ""} << false;
}

void TestDialogs::password()
{
    QFETCH(bool, configured);
    QFETCH(QStringList, typed);
    QFETCH(bool, confirmed);
    usePassword(configured);
    // The script records any message box. This test expects none, even after refusals.
    ScriptedDialogs script;
    TNumberDialog dialog(nullptr, "00000000");
    dialog.show();
    dialog.numberEdit->clear();
    QTest::keyClicks(dialog.numberEdit, "1234");
    for (const QString& text : typed) {
        QVERIFY(dialog.isVisible());
        dialog.passwordEdit->setText(text);
        button(&dialog, "okButton")->click();
        // A refused password only empties its field.
        QVERIFY(dialog.passwordEdit->text().isEmpty());
        // The typed number must survive every refused press of OK.
        QCOMPARE(dialog.numberEdit->text(), QString("1234"));
    }
    QCOMPARE(dialog.confirmed, confirmed);
    // An accepted password closes the dialog; a refused one leaves it open.
    QCOMPARE(dialog.isVisible(), !confirmed);
    QVERIFY(script.messages.isEmpty());
    // Rows left unconfirmed close with Cancel, which must not set confirmed.
    if (dialog.isVisible()) {
        button(&dialog, "cancelButton")->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.confirmed);
    }
}

// The right password with a number the device cannot keep: the reason is
// told and the dialog stays, number and password as typed, for another.
void TestDialogs::numberTheDeviceCannotKeep()
{
    usePassword(true);
    ScriptedDialogs script;
    TNumberDialog dialog(nullptr, "00000000");
    QStringList asked;
    // Records each number asked about. It returns a reason only for 12345678; an empty reason lets
    // the number through.
    dialog.numberRefusal = [&asked](const QString& digits) {
        asked << digits;
        return digits == "12345678" ? QString("Not kept.") : QString();
    };
    dialog.show();
    dialog.numberEdit->clear();
    QTest::keyClicks(dialog.numberEdit, "12345678");
    dialog.passwordEdit->setText("Secret");
    button(&dialog, "okButton")->click();
    QVERIFY(asked.isEmpty()); // a wrong password asks nothing of the device
    dialog.passwordEdit->setText("secret");
    button(&dialog, "okButton")->click();
    // With the right password, the device is asked once. Its reason appears as a warning under the
    // dialog's title.
    QCOMPARE(asked, QStringList{"12345678"});
    QCOMPARE(script.messageTexts(), QStringList{"Not kept."});
    QCOMPARE(script.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(script.messages[0].title, QString("Serial number setting"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.confirmed);
    QCOMPARE(dialog.numberEdit->text(), QString("12345678"));
    QCOMPARE(dialog.passwordEdit->text(), QString("secret"));

    // selectAll makes the typed digits replace the old number. 12005678 gets no reason, so the
    // dialog confirms, closes and clears the password.
    dialog.numberEdit->selectAll();
    QTest::keyClicks(dialog.numberEdit, "12005678");
    button(&dialog, "okButton")->click();
    QCOMPARE(asked, QStringList({"12345678", "12005678"}));
    QVERIFY(dialog.confirmed);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.passwordEdit->text().isEmpty());
}

void TestDialogs::runsThroughTheSeam()
{
    usePassword(true);
    ScriptedDialogs script;
    // Stands in for running the dialog. It types the password, presses OK and returns the dialog's
    // result; any other dialog is rejected.
    script.onDialog = [](QDialog* d) {
        auto* number = qobject_cast<TNumberDialog*>(d);
        if (!number)
            return int(QDialog::Rejected);
        number->passwordEdit->setText("secret");
        number->findChild<QPushButton*>("okButton")->click();
        return number->result();
    };
    TNumberDialog dialog(nullptr, "00000007");
    kdialogs::exec(&dialog);
    // kdialogs::exec went through the script exactly once.
    QCOMPARE(script.dialogs, 1);
    QVERIFY(dialog.confirmed);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
