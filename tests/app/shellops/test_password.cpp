// The service password: PBKDF2-SHA256 records in service.ini.
#include "kpassword.h"
#include "kserviceini.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    // Resets the ini path after each test, so that a file from one row is never read by the next.
    void cleanup() { kservice::setIniPath(QString()); }
    void derivesKnownVectors_data();
    void derivesKnownVectors();
    void records_data();
    void records();
    void serviceFile_data();
    void serviceFile();
    void scriptRecordIsAccepted();

private:
    // Replaces service.ini in the temporary directory with text and points kservice at it.
    void writeIni(const QByteArray& text)
    {
        const QString path = dir.filePath("service.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        kservice::setIniPath(path);
    }
    // One temporary directory serves every test and row of this object.
    QTemporaryDir dir;
};

// Each row gives the derived key in hex; its length in bytes is half that, 64 bytes for the first
// two rows and 40 for the third.
void TestPassword::derivesKnownVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("rfc7914 1") << QByteArray("passwd") << QByteArray("salt") << 1
                               << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                             "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("rfc7914 2") << QByteArray("Password") << QByteArray("NaCl") << 80000
                               << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                             "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // A key longer than the hash block is hashed first; a length off the block.
    QTest::newRow("long key") << QByteArray(100, 'x') << QByteArray("salt") << 3
                              << QByteArray("59bfa49750dd5462ce38370a1e7abe0736ff334cf1c2f0d84f23a03435d660d1"
                                            "537367bcfb776a10");
}

void TestPassword::derivesKnownVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, hex);
    // Asks for hex.size() / 2 bytes, so a 40-byte key ends part way through the last 32-byte
    // SHA-256 block.
    QCOMPARE(kpassword::pbkdf2Sha256(password, salt, iterations, hex.size() / 2).toHex(), hex);
    QVERIFY(kpassword::constantTimeEqual(hex, hex));
    // An equal-length array that differs only in its last byte, and a shorter prefix, must both
    // compare unequal.
    QVERIFY(!kpassword::constantTimeEqual(hex, hex.left(hex.size() - 1) + 'x'));
    QVERIFY(!kpassword::constantTimeEqual(hex, hex.left(hex.size() - 1)));
}

void TestPassword::records_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("matches");
    // "secret", 1000 rounds.
    const QString good = "pbkdf2-sha256$1000$1cd071f81be55f89c16829ddbc5958a7$"
                         "79da9900c3005a52b03a7fb47b82f5bfabbea9afc448a236911e6a17f7c3f7d1";
    QTest::newRow("right") << good << "secret" << true << true;
    QTest::newRow("wrong") << good << "Secret" << true << false;
    QTest::newRow("empty typed") << good << "" << true << false;
    QTest::newRow("prefix typed") << good << "secre" << true << false;
    // Whitespace around the record is ignored.
    QTest::newRow("spaces around") << "  " + good + " " << "secret" << true << true;
    QString tampered = good;
    // Changing the last hex digit keeps the record well formed, so it stays valid but no password
    // matches it.
    tampered[tampered.size() - 1] = '0';
    QTest::newRow("key changed") << tampered << "secret" << true << false;
    // From here on each row breaks one field: scheme, rounds, hex length, hex digits, or key
    // length. Each such record is invalid and matches nothing.
    QTest::newRow("other scheme") << QString(good).replace("sha256", "sha1") << "secret" << false << false;
    QTest::newRow("no rounds") << QString(good).replace("$1000$", "$0$") << "secret" << false << false;
    QTest::newRow("too many rounds") << QString(good).replace("$1000$", "$99999999$") << "secret" << false << false;
    QTest::newRow("odd hex") << QString(good).replace("$1cd0", "$1cd") << "secret" << false << false;
    QTest::newRow("not hex") << QString(good).replace("$1cd0", "$zzd0") << "secret" << false << false;
    QTest::newRow("short key") << "pbkdf2-sha256$1000$00$79da" << "secret" << false << false;
    QTest::newRow("plain text") << "secret" << "secret" << false << false;
    QTest::newRow("empty") << "" << "" << false << false;
}

void TestPassword::records()
{
    QFETCH(QString, record);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QFETCH(bool, matches);
    // In every row, a record that is not valid never matches.
    QCOMPARE(kpassword::recordValid(record), valid);
    QCOMPARE(kpassword::matches(record, password), matches);
}

void TestPassword::serviceFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("accepted");
    const QByteArray line = "PasswordHash = pbkdf2-sha256$1000$1cd071f81be55f89c16829ddbc5958a7$"
                            "79da9900c3005a52b03a7fb47b82f5bfabbea9afc448a236911e6a17f7c3f7d1\n";
    // The record is read from key PasswordHash in section [Service], and other keys in that
    // section do not get in the way.
    QTest::newRow("configured") << "[Service]\nFirmwareKey = 00\n" + line << true << true;
    QTest::newRow("no key") << QByteArray("[Service]\nFirmwareKey = 00\n") << false << false;
    QTest::newRow("empty value") << QByteArray("[Service]\nPasswordHash =\n") << false << false;
    QTest::newRow("other section") << "[Other]\n" + line << false << false;
    QTest::newRow("plain password") << QByteArray("[Service]\nPasswordHash = secret\n") << false << false;
    QTest::newRow("no file") << QByteArray() << false << false;
}

void TestPassword::serviceFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, configured);
    QFETCH(bool, accepted);
    // The empty row points at a path that is never written, standing for a missing file.
    if (ini.isEmpty())
        kservice::setIniPath(dir.filePath("missing.ini"));
    else
        writeIni(ini);
    QCOMPARE(kpassword::serviceConfigured(), configured);
    QCOMPARE(kpassword::checkService("secret"), accepted);
    // An empty or wrong password is refused in every row, configured or not.
    QVERIFY(!kpassword::checkService(""));
    QVERIFY(!kpassword::checkService("wrong"));
}

void TestPassword::scriptRecordIsAccepted()
{
    QProcess script;
    // The script reads the password from stdin and prints a PasswordHash line; HASH_SCRIPT gives
    // its path.
    script.start("python3", {HASH_SCRIPT, "--iterations", "2000"});
    QVERIFY(script.waitForStarted());
    // A non-ASCII password checks that the script and checkService encode it the same way, as
    // UTF-8.
    script.write("Пароль-1\n");
    script.closeWriteChannel();
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitCode(), 0);
    const QString line = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    QVERIFY(line.startsWith("PasswordHash = pbkdf2-sha256$2000$"));
    // The printed line must not echo the password.
    QVERIFY(!line.contains("Пароль"));
    writeIni("[Service]\n" + line.toUtf8() + "\n");
    QVERIFY(kpassword::serviceConfigured());
    QVERIFY(kpassword::checkService("Пароль-1"));
    QVERIFY(!kpassword::checkService("Пароль-2"));

    // Two records of one password differ by their salt.
    QProcess again;
    again.start("python3", {HASH_SCRIPT, "--iterations", "2000"});
    QVERIFY(again.waitForStarted());
    again.write("Пароль-1\n");
    again.closeWriteChannel();
    QVERIFY(again.waitForFinished(30000));
    // A second run over the same password must print a different line, because each run draws its
    // own salt.
    QVERIFY(QString::fromUtf8(again.readAllStandardOutput()).trimmed() != line);
}

// No widgets are needed, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestPassword)
#include "test_password.moc"
