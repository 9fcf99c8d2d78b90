// The service password: PBKDF2-SHA256 records in service.ini.
#include "kpassword.h"
#include "kserviceini.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is a test; one with a _data twin runs once per row the twin adds.
class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    // Clears the ini path after each test function so no test reads a service.ini another one set.
    void cleanup() { kservice::setIniPath(QString()); }
    void derivesKnownVectors_data();
    void derivesKnownVectors();
    void records_data();
    void records();
    void recordBounds_data();
    void recordBounds();
    void serviceFile_data();
    void serviceFile();
    void scriptRecordIsAccepted();

private:
    // Replaces service.ini in the temporary directory with the text and only then points kservice
    // at the complete, closed file.
    void writeIni(const QByteArray& text)
    {
        const QString path = dir.filePath("service.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        kservice::setIniPath(path);
    }
    QTemporaryDir dir;
};

// The output length asked for is half the hex length. The first two rows want 64 bytes, two full
// 32-byte hash blocks. The third wants 40 bytes, one block plus 8 bytes, from a 100-byte password
// that is longer than the 64-byte SHA-256 block.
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
    QCOMPARE(kpassword::pbkdf2Sha256(password, salt, iterations, hex.size() / 2).toHex(), hex);
    // The unequal cases either keep the length with the last character made 'x', which is never a
    // hex digit and so always differs, or drop one character.
    QVERIFY(kpassword::constantTimeEqual(hex, hex));
    QVERIFY(!kpassword::constantTimeEqual(hex, hex.left(hex.size() - 1) + 'x'));
    QVERIFY(!kpassword::constantTimeEqual(hex, hex.left(hex.size() - 1)));
}

// valid is what recordValid must say and matches is what matches must say; wherever valid is
// false, matches is false too. The good record has a 16-byte salt and a 32-byte key.
void TestPassword::records_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("matches");
    // "secret", 100000 rounds.
    const QString good = "pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
                         "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f";
    QTest::newRow("right") << good << "secret" << true << true;
    QTest::newRow("wrong") << good << "Secret" << true << false;
    QTest::newRow("empty typed") << good << "" << true << false;
    QTest::newRow("prefix typed") << good << "secre" << true << false;
    QTest::newRow("spaces around") << "  " + good + " " << "secret" << true << true;
    QString tampered = good;
    // good ends in 'f', so a last digit of '0' gives a well-formed record with a different key.
    tampered[tampered.size() - 1] = '0';
    QTest::newRow("key changed") << tampered << "secret" << true << false;
    // Hex digits never include 's', so only the scheme name changes; each replace below likewise
    // hits only one place.
    QTest::newRow("other scheme") << QString(good).replace("sha256", "sha1") << "secret" << false << false;
    QTest::newRow("no rounds") << QString(good).replace("$100000$", "$0$") << "secret" << false << false;
    QTest::newRow("too many rounds") << QString(good).replace("$100000$", "$99999999$") << "secret" << false
                                     << false;
    // A 31-digit salt cannot be split into bytes.
    QTest::newRow("odd hex") << QString(good).replace("$1cd0", "$1cd") << "secret" << false << false;
    QTest::newRow("not hex") << QString(good).replace("$1cd0", "$zzd0") << "secret" << false << false;
    // A four-digit key is 2 bytes, not the 32 that are needed.
    QTest::newRow("short key") << "pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$79da" << "secret"
                               << false << false;
    // A record that a weak setting would make: it must not count as a password.
    QTest::newRow("one round, one-byte salt")
        << "pbkdf2-sha256$1$00$" + QString(64, 'a') << "secret" << false << false;
    QTest::newRow("plain text") << "secret" << "secret" << false << false;
    QTest::newRow("empty") << "" << "" << false << false;
}

// Both functions see every row, so matches is also checked on records that recordValid rejects.
void TestPassword::records()
{
    QFETCH(QString, record);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QFETCH(bool, matches);
    QCOMPARE(kpassword::recordValid(record), valid);
    QCOMPARE(kpassword::matches(record, password), matches);
}

// Accepted: 100000 to 2000000 iterations inclusive, a salt of at least 16 bytes (64 passes) and a
// key of exactly 32 bytes.
void TestPassword::recordBounds_data()
{
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("saltBytes");
    QTest::addColumn<int>("keyBytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("fewest rounds") << 100000 << 16 << 32 << true;
    QTest::newRow("most rounds") << 2000000 << 16 << 32 << true;
    QTest::newRow("one round too few") << 99999 << 16 << 32 << false;
    QTest::newRow("one round too many") << 2000001 << 16 << 32 << false;
    QTest::newRow("count beyond int") << -1 << 16 << 32 << false;
    QTest::newRow("salt one byte short") << 200000 << 15 << 32 << false;
    QTest::newRow("long salt") << 200000 << 64 << 32 << true;
    QTest::newRow("key one byte short") << 200000 << 16 << 31 << false;
    QTest::newRow("key one byte long") << 200000 << 16 << 33 << false;
    QTest::newRow("long key") << 200000 << 16 << 1000 << false;
}

void TestPassword::recordBounds()
{
    QFETCH(int, iterations);
    QFETCH(int, saltBytes);
    QFETCH(int, keyBytes);
    QFETCH(bool, valid);
    // A negative row becomes a 20-digit count, above the largest 64-bit unsigned value (about
    // 1.8e19), so an overflowing count must be refused, not wrapped into range.
    const QString count = iterations < 0 ? QString("99999999999999999999") : QString::number(iterations);
    // Two hex digits per byte: a 16-byte salt is 32 '5's. The digits' values do not matter, as
    // nothing is derived here.
    const QString record = "pbkdf2-sha256$" + count + "$" + QString(2 * saltBytes, '5') + "$"
                           + QString(2 * keyBytes, 'c');
    QCOMPARE(kpassword::recordValid(record), valid);
}

// Columns: the service.ini text, whether a password is configured, whether secret is accepted, and
// whether the unusable-record warning is logged.
void TestPassword::serviceFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("warned"); // a record there but unusable
    const QByteArray line = "PasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
                            "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n";
    QTest::newRow("configured") << "[Service]\nFirmwareKey = 00\n" + line << true << true << false;
    QTest::newRow("no key") << QByteArray("[Service]\nFirmwareKey = 00\n") << false << false << false;
    // An empty value counts as no key, so no warning is logged.
    QTest::newRow("empty value") << QByteArray("[Service]\nPasswordHash =\n") << false << false << false;
    QTest::newRow("other section") << "[Other]\n" + line << false << false << false;
    QTest::newRow("plain password") << QByteArray("[Service]\nPasswordHash = secret\n") << false << false << true;
    // "secret" with 1000 rounds: once a usable record, now too weak.
    QTest::newRow("weak record") << QByteArray("[Service]\nPasswordHash = pbkdf2-sha256$1000$1cd071f81be55f89c16829"
                                               "ddbc5958a7$79da9900c3005a52b03a7fb47b82f5bfabbea9afc448a236911e6a"
                                               "17f7c3f7d1\n")
                                 << false << false << true;
    // Ten million rounds is five times the 2000000 ceiling.
    QTest::newRow("endless record") << QByteArray("[Service]\nPasswordHash = pbkdf2-sha256$10000000$"
                                                  "1cd071f81be55f89c16829ddbc5958a7$"
                                                  + QByteArray(64, 'a') + "\n")
                                    << false << false << true;
    QTest::newRow("no file") << QByteArray() << false << false << false;
}

void TestPassword::serviceFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, configured);
    QFETCH(bool, accepted);
    QFETCH(bool, warned);
    // missing.ini is never written, so this is the no-file case.
    if (ini.isEmpty())
        kservice::setIniPath(dir.filePath("missing.ini"));
    else
        writeIni(ini);
    // One warning per look at the record; it shows none of the record.
    const QRegularExpression warning("^service\\.ini: the PasswordHash record is not usable \\(it needs "
                                     "pbkdf2-sha256, 100000 to 2000000 iterations, a salt of at least 16 bytes "
                                     "and a 32-byte key\\); no service password is configured$");
    // One expected warning each for serviceConfigured and the three checkService calls; Qt Test
    // fails the row if an expected message never comes.
    for (int i = 0; warned && i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(kpassword::serviceConfigured(), configured);
    QCOMPARE(kpassword::checkService("secret"), accepted);
    // Empty and wrong passwords are refused in every row, the configured one included.
    QVERIFY(!kpassword::checkService(""));
    QVERIFY(!kpassword::checkService("wrong"));
}

// The script named by HASH_SCRIPT gets a password on standard input and must exit 0 within 30
// seconds. It must print one PasswordHash line that, once in service.ini, accepts only that
// password.
void TestPassword::scriptRecordIsAccepted()
{
    QProcess script;
    script.start("python3", {HASH_SCRIPT, "--iterations", "100000"});
    QVERIFY(script.waitForStarted());
    // A non-ASCII password shows that the script and checkService agree on its bytes; closing the
    // write channel gives the script end of input.
    script.write("Пароль-1\n");
    script.closeWriteChannel();
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitCode(), 0);
    const QString line = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    QVERIFY(line.startsWith("PasswordHash = pbkdf2-sha256$100000$"));
    QVERIFY(!line.contains("Пароль"));
    writeIni("[Service]\n" + line.toUtf8() + "\n");
    QVERIFY(kpassword::serviceConfigured());
    QVERIFY(kpassword::checkService("Пароль-1"));
    QVERIFY(!kpassword::checkService("Пароль-2"));

    // Two records of one password differ by their salt.
    QProcess again;
    again.start("python3", {HASH_SCRIPT, "--iterations", "100000"});
    QVERIFY(again.waitForStarted());
    again.write("Пароль-1\n");
    again.closeWriteChannel();
    QVERIFY(again.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(again.readAllStandardOutput()).trimmed() != line);

    // A work factor the program would not use is not printed.
    for (const char* count : {"99999", "2000001"}) {
        QProcess weak;
        weak.start("python3", {HASH_SCRIPT, "--iterations", count});
        QVERIFY(weak.waitForStarted());
        weak.write("Пароль-1\n");
        weak.closeWriteChannel();
        QVERIFY(weak.waitForFinished(30000));
        QVERIFY(weak.exitCode() != 0);
        QVERIFY(weak.readAllStandardOutput().isEmpty());
    }
}

// Builds a main with only a QCoreApplication; the .moc include supplies the meta-object code for
// this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(TestPassword)
#include "test_password.moc"
