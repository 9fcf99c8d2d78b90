// The bus manager against the in-process bus simulator: polling at the
// beat, attach and detach reports, the active address and forwarding.
#include "kbussim.h"
#include "kmultidevmanager.h"
#include "ksimserial.h"

#include <QtTest>

#include <functional>

using ProtoOp = std::function<bool(KProto&)>;
// Lets a lambda that takes a KProto travel in a QTest data column, so each forwarding row carries
// its own operation.
Q_DECLARE_METATYPE(ProtoOp)

// Stands in for the serial monitor: its beat reaches the manager queued.
class BeatSource : public QObject
{
    Q_OBJECT
signals:
    void beat();
};

namespace {

// Three passes of the event loop deliver the beats emitted just before; the tests call it after
// each emit so that every queued beat has run before the checks that follow.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Reads the first byte of each written frame as its target address, so polls of 8 and then 9 give
// {8, 9}.
QList<int> addressesOf(const QList<QByteArray>& frames)
{
    QList<int> out;
    for (const QByteArray& f : frames)
        out << uint8_t(f.at(0));
    return out;
}

QList<int> addressesOf(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy) {
        // The signals carry a KProto*; a sender that is not a KMultidev is recorded as -1, so it
        // can never match an expected address list.
        auto* dev = qobject_cast<KMultidev*>(args.at(0).value<KProto*>());
        out << (dev ? int(dev->address) : -1);
    }
    return out;
}

} // namespace

class TestManager : public QObject
{
    Q_OBJECT
private slots:
    void eightAddresses();
    void forwarding_data();
    void forwarding();
    void rebinding();
    void pollsReportChangesOnce();
    void pollsWithoutPort();
    void onlyTheAddressAskedAttaches();
    void queuedBeatsDoNotPileUp();
};

void TestManager::eightAddresses()
{
    KBusSim sim;
    KSimSerial line(sim);
    // The manager holds one proto for each bus address from 8 to 15, each bound to the line given
    // here; 7 and 16 fall outside and give null.
    KMultidevManager mgr(&line);
    for (int a = 8; a <= 15; ++a) {
        QVERIFY(mgr.proto(uint8_t(a)));
        QCOMPARE(int(mgr.proto(uint8_t(a))->address), a);
        QCOMPARE(mgr.proto(uint8_t(a))->get_backend(), static_cast<KVrtBackend*>(&line));
    }
    QVERIFY(!mgr.proto(7));
    QVERIFY(!mgr.proto(16));
    // 0xFE is what active() reports while no address is active, and a new manager starts in that
    // state.
    QCOMPARE(int(mgr.active()), 0xFE);

    // Without a line the protos still exist, but they have no backend.
    KMultidevManager unbound;
    QVERIFY(!unbound.proto(8)->get_backend());
}

void TestManager::forwarding_data()
{
    QTest::addColumn<ProtoOp>("op");
    // Each row is an operation the manager must pass on to the active address; the same lambda is
    // run below with several different active choices.
    QTest::newRow("write block") << ProtoOp([](KProto& p) { return p.write_cfg_data(4, QByteArray("ab")); });
    QTest::newRow("write byte") << ProtoOp([](KProto& p) { return p.write_cfg_data(4, 'z'); });
    QTest::newRow("read block") << ProtoOp([](KProto& p) {
        QByteArray b(8, '\0');
        return p.read_cfg_data(0, &b);
    });
    QTest::newRow("read byte") << ProtoOp([](KProto& p) {
        char c;
        return p.read_cfg_data(0, &c);
    });
    QTest::newRow("device id") << ProtoOp([](KProto& p) {
        EVRTDevId id;
        return p.read_dev_id(&id);
    });
    QTest::newRow("identification") << ProtoOp([](KProto& p) {
        QString s;
        return p.read_dev_string(s);
    });
    QTest::newRow("firmware version") << ProtoOp([](KProto& p) {
        version v;
        return p.read_fw_version(&v);
    });
    QTest::newRow("boot-loader version") << ProtoOp([](KProto& p) {
        version v;
        return p.read_bl_version(&v);
    });
    QTest::newRow("manufacturing number") << ProtoOp([](KProto& p) {
        unsigned n;
        return p.read_mfg_number(&n);
    });
}

void TestManager::forwarding()
{
    QFETCH(ProtoOp, op);
    KBusSim sim;
    sim.addCarrier(8);
    sim.addCarrier(13);
    KSimSerial line(sim);
    KMultidevManager mgr(&line);

    QVERIFY(!op(mgr)); // none active: refused, nothing sent
    QVERIFY(line.written.isEmpty());

    mgr.set_active(8);
    QCOMPARE(int(mgr.active()), 8);
    QVERIFY(op(mgr));
    mgr.set_active(13);
    QCOMPARE(int(mgr.active()), 13);
    QVERIFY(op(mgr));
    // Both successful operations went out on the line, the first to 8 and the second to 13, so the
    // target follows set_active.
    QCOMPARE(addressesOf(line.written), QList<int>({ 8, 13 }));

    mgr.set_active(10); // nobody there
    QVERIFY(!op(mgr));

    // An address outside 8 to 15 is not kept: active falls back to 0xFE, and the next operation is
    // refused before anything is written.
    mgr.set_active(16);
    QCOMPARE(int(mgr.active()), 0xFE);
    line.written.clear();
    QVERIFY(!op(mgr));
    QVERIFY(line.written.isEmpty());

    // Never forwarded.
    mgr.set_active(8);
    // Even with a carrier active, the manufacturing-number write and the firmware write fail, the
    // firmware kind query gives 0, and nothing is sent.
    QVERIFY(!mgr.write_mfg_number(1234));
    const QByteArray block(16, '\0');
    QVERIFY(!mgr.write_firmware(&block));
    QCOMPARE(int(mgr.read_fw_kind()), 0);
    QVERIFY(line.written.isEmpty());
}

void TestManager::rebinding()
{
    KBusSim sim;
    sim.addCarrier(8);
    KSimSerial line(sim), other(sim);
    KMultidevManager mgr(&line);
    BeatSource beats;
    // The connection is queued like the monitor's beat, so each emit followed by settle() gives
    // one poll.
    connect(&beats, &BeatSource::beat, &mgr, &KMultidevManager::tick, Qt::QueuedConnection);
    QSignalSpy attached(&mgr, &KProto::attached);
    QSignalSpy detached(&mgr, &KProto::detached);

    emit beats.beat(); // 8 answers
    settle();
    emit beats.beat(); // 9 is silent; the poll index is now 2
    settle();
    QCOMPARE(addressesOf(attached), QList<int>({ 8 }));
    mgr.set_active(8);

    // Rebinding reports detached for all eight addresses, including those never attached, clears
    // the active address and points every proto at the new line.
    mgr.set_backend(&other);
    QCOMPARE(addressesOf(detached), QList<int>({ 8, 9, 10, 11, 12, 13, 14, 15 }));
    QCOMPARE(int(mgr.active()), 0xFE);
    for (int a = 8; a <= 15; ++a)
        QCOMPARE(mgr.proto(uint8_t(a))->get_backend(), static_cast<KVrtBackend*>(&other));

    // Polling starts again at 8, and 8 counts as new.
    emit beats.beat();
    settle();
    QCOMPARE(addressesOf(other.written), QList<int>({ 8 }));
    // Rebinding forgot that 8 was present, so its answer on the new line is a second attach
    // report.
    QCOMPARE(addressesOf(attached), QList<int>({ 8, 8 }));
}

void TestManager::pollsReportChangesOnce()
{
    KBusSim sim;
    sim.addCarrier(10);
    sim.addCarrier(13, 71);
    KSimSerial line(sim);
    // The manager is built without a line and bound afterwards; polling must work the same as with
    // the constructor argument.
    KMultidevManager mgr;
    mgr.set_backend(&line);
    BeatSource beats;
    connect(&beats, &BeatSource::beat, &mgr, &KMultidevManager::tick, Qt::QueuedConnection);
    QSignalSpy attached(&mgr, &KProto::attached);
    QSignalSpy detached(&mgr, &KProto::detached);
    detached.clear();

    auto beat = [&](int n) {
        for (int i = 0; i < n; ++i) {
            emit beats.beat();
            settle();
        }
    };

    // Each beat polls one address, starting at 8; the first two beats reach 8 and 9, where nobody
    // answers.
    beat(2);
    QVERIFY(attached.isEmpty());
    beat(1); // third beat: poll index 2, address 10
    QCOMPARE(addressesOf(attached), QList<int>({ 10 }));
    QCOMPARE(attached.at(0).at(0).value<KProto*>(), static_cast<KProto*>(mgr.proto(10)));
    // After 16 beats the poll index has wrapped back to 8; 13 was first polled on the sixth beat,
    // and each later round polls 10 and 13 again without new reports.
    beat(13); // two full rounds and a bit
    QCOMPARE(addressesOf(attached), QList<int>({ 10, 13 }));
    QVERIFY(detached.isEmpty());
    // The first ten frames show the order wrapping from 15 back to 8, and the loop below checks
    // that every poll is a device-id request.
    QCOMPARE(addressesOf(line.written).mid(0, 10), QList<int>({ 8, 9, 10, 11, 12, 13, 14, 15, 8, 9 }));
    for (const QByteArray& f : line.written)
        QCOMPARE(uint8_t(f.at(1)), uint8_t(MdDevId));

    // 10 stops answering: reported once, at its next poll.
    sim.setFault(10, KSimFault::Silent);
    beat(2); // polls 8 and 9
    QVERIFY(detached.isEmpty());
    beat(1);
    QCOMPARE(addressesOf(detached), QList<int>({ 10 }));
    // Two more full rounds poll the silent 10 twice, yet no further detach is reported, because
    // only changes are reported.
    beat(16);
    QCOMPARE(addressesOf(detached), QList<int>({ 10 }));

    // One spoilt answer from 13 counts as gone; the next good one as back.
    sim.setFault(10, KSimFault::None);
    sim.setFault(13, KSimFault::BadCrc, 1);
    // The index now points at 11, since 19 beats have passed since it was last at 8. These eight
    // polls reach 11, 12, 13 with its spoilt answer, 14, 15, 8, 9 and then 10, so 13 detaches
    // before 10 attaches again.
    beat(8);
    QCOMPARE(addressesOf(detached), QList<int>({ 10, 13 }));
    QCOMPARE(addressesOf(attached), QList<int>({ 10, 13, 10 }));
    // The next round reaches 13 on its third poll; its fault covered one answer only, so it
    // attaches again.
    beat(8);
    QCOMPARE(addressesOf(attached), QList<int>({ 10, 13, 10, 13 }));
    QCOMPARE(addressesOf(detached), QList<int>({ 10, 13 }));
}

// A carrier that also answers the polls of another address, and an adapter
// that echoes every request: a device is attached only where it answers.
void TestManager::onlyTheAddressAskedAttaches()
{
    KBusSim sim;
    sim.addCarrier(8);
    sim.addCarrier(12, 71);
    sim.edit(8, [](KSimCarrier& c) { c.alsoAnswers = {9}; });
    KSimSerial line(sim);
    KMultidevManager mgr(&line);
    QSignalSpy attached(&mgr, &KProto::attached);
    QSignalSpy detached(&mgr, &KProto::detached);
    // Sixteen direct ticks make two full rounds, so carrier 8 receives two polls of its own and
    // two meant for 9.
    for (int i = 0; i < 16; ++i) {
        mgr.tick();
        settle();
    }
    QCOMPARE(addressesOf(attached), QList<int>({ 8, 12 }));
    QCOMPARE(sim.carrier(8).requests, 4); // its own polls and those of 9

    // With the adapter echoing each request, two more rounds must change nothing: an echoed poll
    // of an empty address is not an answer.
    sim.setEcho(true);
    for (int i = 0; i < 16; ++i) {
        mgr.tick();
        settle();
    }
    QCOMPARE(addressesOf(attached), QList<int>({ 8, 12 }));
    QVERIFY(detached.isEmpty());
    mgr.set_active(12);
    QVERIFY(mgr.write_cfg_data(0x10, QByteArray("xyz")));
    QCOMPARE(sim.carrier(12).memory.mid(0x10, 3), QByteArray("xyz"));
    mgr.set_active(10);
    // There is no carrier at 10, so the write fails even though the line echoes the request.
    QVERIFY(!mgr.write_cfg_data(0x10, QByteArray("xyz")));
}

void TestManager::pollsWithoutPort()
{
    KBusSim sim;
    sim.addCarrier(8);
    sim.addCarrier(9);
    KSimSerial line(sim);
    KMultidevManager mgr(&line);
    QSignalSpy attached(&mgr, &KProto::attached);
    QSignalSpy detached(&mgr, &KProto::detached);
    // One full round of eight ticks attaches both carriers.
    for (int i = 0; i < 8; ++i) {
        mgr.tick();
        settle();
    }
    QCOMPARE(addressesOf(attached), QList<int>({ 8, 9 }));

    // With the line closed, the manager keeps polling in order, and each attached address is
    // reported detached when its turn comes: 8 on the first tick and 9 on the second.
    line.lineOpen = false;
    mgr.tick();
    settle();
    QCOMPARE(addressesOf(detached), QList<int>({ 8 }));
    mgr.tick();
    settle();
    QCOMPARE(addressesOf(detached), QList<int>({ 8, 9 }));
}

void TestManager::queuedBeatsDoNotPileUp()
{
    KBusSim sim;
    KSimSerial line(sim);
    KMultidevManager mgr(&line);
    BeatSource beats;
    connect(&beats, &BeatSource::beat, &mgr, &KMultidevManager::tick, Qt::QueuedConnection);

    // Three beats wait while the GUI thread is busy: one poll serves them.
    emit beats.beat();
    emit beats.beat();
    emit beats.beat();
    settle();
    // The three beats sent out only one frame, addressed to 8.
    QCOMPARE(addressesOf(line.written), QList<int>({ 8 }));

    // Beats that come one at a time each poll, and the order goes on.
    for (int i = 0; i < 3; ++i) {
        emit beats.beat();
        settle();
    }
    // Polling goes on at 9 rather than starting over, so the coalesced beats cost no place in the
    // order.
    QCOMPARE(addressesOf(line.written), QList<int>({ 8, 9, 10, 11 }));
}

QTEST_GUILESS_MAIN(TestManager)
#include "test_multidevmanager.moc"
