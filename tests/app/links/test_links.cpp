/*
 * Checks how KLinks binds its protocols to transports and reports on them. The zemtak and quorl
 * protocols sit on the USB transport, while the bus manager's protocols at addresses 8 to 15 sit
 * on the serial one. The serial monitor starts with KLinks, but the USB monitor starts only on
 * startUsb. Attach and detach news from either side comes out as KLinks signals carrying the
 * protocol. The address lookups and the page link are driven here by calling noteAttached and
 * linkTo directly.
 */
#include "klinks.h"
#include "kmultidev.h"
#include "kmultidevmanager.h"
#include "kquorl.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "simanalog.h"
#include "simzkv.h"

#include <QSignalSpy>
#include <QtTest>

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void init() { qRegisterMetaType<KProto*>(); }

    void boundAsTheyWork()
    {
        KLinks links;
        QCOMPARE(links.zemtak()->get_backend(), static_cast<KVrtBackend*>(links.usb()));
        QCOMPARE(links.quorl()->get_backend(), static_cast<KVrtBackend*>(links.usb()));
        // Eight bus protocols, one per address from 8 to 15, all on the serial transport.
        for (int a = 8; a <= 15; ++a)
            QCOMPARE(links.manager()->proto(uchar(a))->get_backend(), static_cast<KVrtBackend*>(links.serial()));
        QCOMPARE(links.serial()->monitor, links.serialMonitor());
        // The port monitor runs from the start, the USB monitor once asked.
        QVERIFY(links.serialMonitor()->isRunning());
        QVERIFY(!links.usb()->monitor());
        links.startUsb();
        QVERIFY(links.usb()->monitor() && links.usb()->monitor()->isRunning());
        links.stopMonitors();
        QVERIFY(!links.serialMonitor()->isRunning());
        QVERIFY(!links.usb()->monitor()->isRunning());
        // Calling it again with both monitors already stopped must pass without failing.
        links.stopMonitors();
    }

    // Goes with both monitors running: they are stopped before anything goes.
    void goesWhileMonitoring()
    {
        // Allocated on the heap so that the delete at 48 happens while both monitors are still
        // running.
        auto* links = new KLinks;
        links->startUsb();
        QVERIFY(links->serialMonitor()->isRunning());
        delete links;
    }

    // The USB protocols' news come at once, from inside the transport; the
    // bus manager's after its poll, from the event loop.
    void attachAndDetachPassedOn_data()
    {
        QTest::addColumn<bool>("zkv");
        QTest::newRow("VRT") << false;
        QTest::newRow("ZKV") << true;
    }
    void attachAndDetachPassedOn()
    {
        QFETCH(bool, zkv);
        KLinks links;
        // A wait that returns at once, so the simulated exchanges do not sleep.
        const KWait none = [](int) {};
        links.usb()->setReadTimeout(300);
        links.usb()->setServedCheck(SimHidDevice::allServed);
        links.usb()->setWait(none);
        links.zemtak()->setWait(none);
        links.quorl()->setWait(none);
        QSignalSpy came(&links, &KLinks::attached);
        QSignalSpy went(&links, &KLinks::detached);
        // Binding the bus reports each carrier gone, after the binding.
        QCOMPARE(went.size(), 0);
        // QTRY is needed because these eight reports, one per bus address, arrive only after the
        // manager's poll runs in the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(went.size(), 8, 30000);
        went.clear();
        SimAnalog analog;
        SimZkv block;
        // The ZKV simulation is expected to attach through quorl, and the analog one through
        // zemtak.
        SimHidDevice& dev = zkv ? static_cast<SimHidDevice&>(block) : analog;
        QVERIFY(links.usb()->adopt(dev.plug()));
        KProto* expected = zkv ? static_cast<KProto*>(links.quorl()) : links.zemtak();
        // Checked without waiting, because USB news is emitted synchronously from inside adopt.
        QCOMPARE(came.size(), 1);
        QCOMPARE(came[0][0].value<KProto*>(), expected);
        dev.unplug();
        // Called directly, in place of the monitor's own report of the disconnection.
        links.usb()->mon_disconnected();
        QCOMPARE(went.size(), 1);
        QCOMPARE(went[0][0].value<KProto*>(), expected);

        // And so does binding it again.
        went.clear();
        links.manager()->set_backend(links.serial());
        QCOMPARE(went.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(went.size(), 8, 30000);
        // The reports run in address order from 8, so index 3 is 8 + 3 = 11.
        QCOMPARE(went[3][0].value<KProto*>(), static_cast<KProto*>(links.manager()->proto(11)));
        QCOMPARE(KLinks::addressOf(went[3][0].value<KProto*>()), ECfgAddr(11));
    }

    void whereADeviceIsReached()
    {
        KLinks links;
        KMultidevManager* bus = links.manager();
        // Before any attach, the USB address has no protocol, bus addresses do, and 16 lies past
        // the bus range.
        QVERIFY(!links.protoAt(CfgAddrUsb));
        QVERIFY(!links.usbProto());
        QCOMPARE(links.protoAt(ECfgAddr(9)), static_cast<KProto*>(bus->proto(9)));
        QVERIFY(!links.protoAt(ECfgAddr(16)));

        // noteAttached returns the address at which the protocol is now reached.
        QCOMPARE(links.noteAttached(links.zemtak()), CfgAddrUsb);
        QCOMPARE(links.protoAt(CfgAddrUsb), static_cast<KProto*>(links.zemtak()));
        // A bus device leaves the USB device reachable.
        QCOMPARE(links.noteAttached(bus->proto(12)), ECfgAddr(12));
        QCOMPARE(links.usbProto(), static_cast<KProto*>(links.zemtak()));
        QCOMPARE(links.protoAt(CfgAddrUsb), static_cast<KProto*>(links.zemtak()));
    }

    void thePagesLink()
    {
        KLinks links;
        KMultidevManager* bus = links.manager();
        // Nothing on USB yet: a page opened there has no link.
        links.linkTo(CfgAddrUsb);
        QVERIFY(!links.link());
        QCOMPARE(links.linkedAddress(), CfgAddrNone);
        QVERIFY(!links.isLinkedAt(CfgAddrUsb));

        links.noteAttached(links.zemtak());
        links.linkTo(CfgAddrUsb);
        QCOMPARE(links.link(), static_cast<KProto*>(links.zemtak()));
        QCOMPARE(links.linkedAddress(), CfgAddrUsb);
        QVERIFY(links.isLinkedAt(CfgAddrUsb));
        QVERIFY(!links.isLinkedAt(ECfgAddr(9)));
        QVERIFY(!links.linkedThroughBus());
        // Another USB protocol attached: the page's link reaches no address.
        links.noteAttached(links.quorl());
        QCOMPARE(links.link(), static_cast<KProto*>(links.zemtak()));
        QCOMPARE(links.linkedAddress(), CfgAddrNone);

        // A bus page talks through the manager set to its address.
        links.linkTo(ECfgAddr(13));
        // A bus link is the manager itself, with its active address set to the page's address.
        QCOMPARE(links.link(), static_cast<KProto*>(bus));
        QCOMPARE(int(bus->active()), 13);
        QVERIFY(links.linkedThroughBus());
        QCOMPARE(links.linkedAddress(), ECfgAddr(13));
        QVERIFY(links.isLinkedAt(ECfgAddr(13)));
        QVERIFY(!links.isLinkedAt(ECfgAddr(8)));
        QVERIFY(!links.isLinkedAt(CfgAddrUsb));

        links.unlink();
        QVERIFY(!links.link());
        QCOMPARE(links.linkedAddress(), CfgAddrNone);
        links.linkTo(ECfgAddr(8));
        // Linking to CfgAddrNone drops the link made just before.
        links.linkTo(CfgAddrNone);
        QVERIFY(!links.link());
    }
};

QTEST_MAIN(TestLinks)
#include "test_links.moc"
