/*
 * Tests MemProto as a KProto in two areas. The first is reading the device id byte from its
 * memory. The second is how set_backend ties the protocol to a FakeBackend's connect and
 * disconnect signals. Replacing or repeating a backend must leave exactly one live connection.
 * detached must fire only after an attach.
 */
#include "memproto.h"

#include <QSignalSpy>
#include <QtTest>

class TestProto : public QObject
{
    Q_OBJECT
private slots:
    void readDevId_data();
    void readDevId();
    void readDevIdFailureLeavesId();
    void backendBinding();
    void detachOnlyWhenAttached();
};

void TestProto::readDevId_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("id");
    QTest::newRow("VRT-670") << 0x50 << 80;
    // The byte is read as signed: 0xFF gives -1 and 0x80 gives -128, while 0x50 stays 80.
    QTest::newRow("0xFF is -1") << 0xFF << -1;
    QTest::newRow("0x80 is signed") << 0x80 << -128;
}

void TestProto::readDevId()
{
    QFETCH(int, byte);
    QFETCH(int, id);
    MemProto proto;
    // Offset 104 is where read_dev_id looks for the id in this memory image.
    proto.memory[104] = char(byte);
    // Starting at 7 shows whether the read wrote anything.
    EVRTDevId got = EVRTDevId(7);
    QVERIFY(proto.read_dev_id(&got));
    QCOMPARE(int(got), id);
}

void TestProto::readDevIdFailureLeavesId()
{
    MemProto proto;
    proto.failReads = true;
    EVRTDevId got = EVRTDevId(7);
    QVERIFY(!proto.read_dev_id(&got));
    // A failed read leaves the caller's id as it was, and a null pointer is refused.
    QCOMPARE(int(got), 7);
    QVERIFY(!proto.read_dev_id(nullptr));
}

void TestProto::backendBinding()
{
    FakeBackend first, second;
    MemProto proto;
    proto.attachOnConnect = true;
    QSignalSpy attachedSpy(&proto, &KProto::attached);
    QSignalSpy detachedSpy(&proto, &KProto::detached);

    proto.set_backend(&first);
    proto.set_backend(&first); // twice: still one connection of each
    QCOMPARE(proto.get_backend(), &first);
    // With attachOnConnect set, the connect signal attaches the protocol, and attached carries the
    // proto itself.
    first.fireConnected();
    // A count of one shows the repeated set_backend did not add a second connection.
    QCOMPARE(proto.count(MemProto::Connected), 1);
    QCOMPARE(attachedSpy.count(), 1);
    QCOMPARE(attachedSpy.at(0).at(0).value<KProto*>(), static_cast<KProto*>(&proto));
    first.fireDisconnected();
    QCOMPARE(detachedSpy.count(), 1);
    QCOMPARE(detachedSpy.at(0).at(0).value<KProto*>(), static_cast<KProto*>(&proto));

    // Moving to another transport drops the old one's signals.
    proto.set_backend(&second);
    first.fireConnected();
    QCOMPARE(proto.count(MemProto::Connected), 1);
    second.fireConnected();
    QCOMPARE(proto.count(MemProto::Connected), 2);

    proto.set_backend(nullptr);
    QCOMPARE(proto.get_backend(), nullptr);
    second.fireDisconnected();
    first.fireDisconnected();
    // With no backend, neither transport's disconnect reaches the proto: detached stays at one,
    // and the attach from second's connect remains.
    QCOMPARE(detachedSpy.count(), 1);
    QVERIFY(proto.isAttached());
}

void TestProto::detachOnlyWhenAttached()
{
    FakeBackend backend;
    MemProto proto;
    proto.set_backend(&backend);
    QSignalSpy detachedSpy(&proto, &KProto::detached);
    backend.fireDisconnected(); // never attached: nothing
    QCOMPARE(detachedSpy.count(), 0);
    proto.attach();
    backend.fireDisconnected();
    // The second disconnect finds it already detached, so the count stays at one.
    backend.fireDisconnected();
    QCOMPARE(detachedSpy.count(), 1);
    QVERIFY(!proto.isAttached());
}

QTEST_MAIN(TestProto)
#include "test_proto.moc"
