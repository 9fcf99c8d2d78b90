// The memory file protocol: configuration addresses are file offsets.
#include "kfileproto.h"

#include <QtTest>

class TestFileProto : public QObject
{
    Q_OBJECT
private slots:
    void writeBeyondEndLengthens();
    void shortReadKeepsWhatCame();
    void writeKeepsTheRest();
    void singleBytesAndFirmware();
    void noIdentity();
    void unopenableFile();
    void switchingFiles();

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void fill(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    QTemporaryDir dir;
};

void TestFileProto::writeBeyondEndLengthens()
{
    const QString file = path("empty.bin");
    {
        KFileProto proto(file); // created
        // Writing at offset 100 into an empty file must succeed.
        QVERIFY(proto.write_cfg_data(100, QByteArray("\x01\x02\x03\x04", 4)));
        QByteArray gap(100, 'x');
        // The 100 bytes before the write read back as zeros, so the gap was filled with zero
        // bytes.
        QVERIFY(proto.read_cfg_data(0, &gap));
        QCOMPARE(gap, QByteArray(100, '\0'));
    }
    const QByteArray bytes = contents(file);
    // The length is 100 bytes of gap plus the 4 bytes written.
    QCOMPARE(bytes.size(), 104);
    QCOMPARE(bytes.mid(100), QByteArray("\x01\x02\x03\x04", 4));
}

void TestFileProto::shortReadKeepsWhatCame()
{
    const QString file = path("image64.bin");
    QByteArray image(64, '\0');
    for (int i = 0; i < 64; ++i)
        image[i] = char(i);
    fill(file, image);

    KFileProto proto(file);
    QByteArray buf(64, 'x');
    // 64 bytes asked at offset 40 of a 64-byte file: only 24 exist. The read reports failure, and
    // buf is cut down to those 24.
    QVERIFY(!proto.read_cfg_data(40, &buf));
    QCOMPARE(buf, image.mid(40));
    buf = QByteArray(4, 'x');
    // At offset 1000, past the end, the read fails and buf comes back empty.
    QVERIFY(!proto.read_cfg_data(1000, &buf));
    QVERIFY(buf.isEmpty());
    buf = QByteArray(24, 'x');
    // 24 bytes at offset 40 end exactly at the end of the file, so the read succeeds.
    QVERIFY(proto.read_cfg_data(40, &buf));
    QCOMPARE(buf, image.mid(40));
}

void TestFileProto::writeKeepsTheRest()
{
    const QString file = path("image100.bin");
    fill(file, QByteArray(100, '\x77'));
    {
        KFileProto proto(file); // not truncated
        QVERIFY(proto.write_cfg_data(0, QByteArray(64, '\x11')));
    }
    // Only the first 64 bytes change; the other 36 keep 0x77.
    QCOMPARE(contents(file), QByteArray(64, '\x11') + QByteArray(36, '\x77'));
}

void TestFileProto::singleBytesAndFirmware()
{
    const QString file = path("bytes.bin");
    fill(file, QByteArray("abcdef"));
    KFileProto proto(file);
    char c = 0;
    QVERIFY(proto.read_cfg_data(2, &c));
    QCOMPARE(c, 'c');
    // Offset 6 equals the file's length, so the single-byte read fails.
    QVERIFY(!proto.read_cfg_data(6, &c));
    QVERIFY(proto.write_cfg_data(1, 'B'));
    // Writing at 8 in a 6-byte file zero-fills offsets 6 and 7.
    QVERIFY(proto.write_cfg_data(8, 'Z'));
    const QByteArray block("FW");
    QVERIFY(proto.write_firmware(&block));
    // The firmware block lands at offset 0, overwriting 'a' and the 'B' written before.
    QCOMPARE(contents(file), QByteArray("FWcdef\0\0Z", 9));
}

void TestFileProto::noIdentity()
{
    // The file never gets these identity answers. Each read fails and leaves its output unchanged,
    // and the firmware kind reads as 0.
    KFileProto proto(path("ident.bin"));
    EVRTDevId id = EVRTDevId(5);
    QVERIFY(!proto.read_dev_id(&id));
    QCOMPARE(int(id), 5);
    QString s = "keep";
    QVERIFY(!proto.read_dev_string(s));
    QCOMPARE(s, QString("keep"));
    version v(1, 2, 3);
    QVERIFY(!proto.read_fw_version(&v));
    QVERIFY(!proto.read_bl_version(&v));
    QCOMPARE(v.toQString(), QString("1.2.3"));
    unsigned n = 9;
    QVERIFY(!proto.read_mfg_number(&n));
    QCOMPARE(n, 9u);
    QVERIFY(!proto.write_mfg_number(1));
    QCOMPARE(int(proto.read_fw_kind()), 0);
}

void TestFileProto::unopenableFile()
{
    // The parent folders do not exist. Every read and write fails, and no file is created.
    KFileProto proto(path("no/such/folder/x.bin"));
    QByteArray buf(4, '\0');
    char c;
    const QByteArray block("x");
    QVERIFY(!proto.read_cfg_data(0, &buf));
    QVERIFY(!proto.read_cfg_data(0, &c));
    QVERIFY(!proto.write_cfg_data(0, QByteArray("ab")));
    QVERIFY(!proto.write_cfg_data(0, 'a'));
    QVERIFY(!proto.write_firmware(&block));
    QVERIFY(!QFile::exists(path("no/such/folder/x.bin")));
}

void TestFileProto::switchingFiles()
{
    const QString a = path("a.bin"), b = path("b.bin");
    fill(a, "AAAA");
    fill(b, "BBBB");
    const QFile fileA(a);
    KFileProto proto(fileA);
    char c;
    QVERIFY(proto.read_cfg_data(0, &c));
    QCOMPARE(c, 'A');
    QVERIFY(proto.set_file(b));
    QVERIFY(proto.read_cfg_data(0, &c));
    QCOMPARE(c, 'B');
    // set_file to an unreachable path fails. Reads then fail too, so the earlier file is not kept.
    QVERIFY(!proto.set_file(path("missing/dir.bin")));
    QVERIFY(!proto.read_cfg_data(0, &c));
    // Switching back to the QFile makes file A readable again.
    proto.set_file(fileA);
    QVERIFY(proto.read_cfg_data(3, &c));
    QCOMPARE(c, 'A');
}

QTEST_GUILESS_MAIN(TestFileProto)
#include "test_fileproto.moc"
