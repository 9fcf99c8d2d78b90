#pragma once

// The ZKV series' end-to-end tests: a simulated block plugged into the main
// window's USB transport and opened through its tile, and what the tests
// read off its page.

#include "e2esession.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "simzkv.h"
#include "zkvtestpage.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <memory>

// Units on USB as udev lists them, in its order: each at its node, with
// the instance that tells one plugging-in from the next.
struct ZkvUsbUnit
{
    QString node;
    SimZkv* unit;
    QString instance;
};

class ZkvE2eSession : public E2eSession
{
    struct UsbList
    {
        QMutex lock;
        QList<KHidEntry> entries;
        QMap<QString, SimZkv*> units;
    };
    std::shared_ptr<UsbList> usbList;

protected:
    // The window's USB monitor over the units listUsb gives; the test runs
    // its polls (pollUsb). The window opens a unit's node as it opens a
    // found device's.
    void watchUsb()
    {
        usbList = std::make_shared<UsbList>();
        auto list = usbList;
        KUsbHid* usb = win->usbTransport();
        usb->setMonitorSource(
            [list] {
                QMutexLocker l(&list->lock);
                return list->entries;
            },
            24 * 3600 * 1000);
        usb->setNodeOpener([list](const QString& node) {
            QMutexLocker l(&list->lock);
            SimZkv* unit = list->units.value(node);
            return unit ? unit->plug() : -1;
        });
        usb->start();
    }
    void listUsb(const QList<ZkvUsbUnit>& units)
    {
        QMutexLocker l(&usbList->lock);
        usbList->entries.clear();
        usbList->units.clear();
        for (const ZkvUsbUnit& u : units) {
            KHidEntry e;
            e.node = u.node;
            e.usbParent = true;
            e.idVendor = "03eb";
            e.idProduct = "ea60";
            e.instance = u.instance;
            usbList->entries << e;
            usbList->units.insert(u.node, u.unit);
        }
    }
    // One poll of the monitor, and what it found or lost handled.
    void pollUsb()
    {
        QMetaObject::invokeMethod(win->usbTransport()->monitor(), "tick", Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
    // A block set up as plugBlock does, found by the monitor at the node.
    void findBlock(SimZkv& dev, int id, const QList<QPair<unsigned, QByteArray>>& memory, const QString& node)
    {
        setUpBlock(dev, id, memory);
        listUsb({{node, &dev, "first"}});
        pollUsb();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, 30000);
    }

    // A block of the model `id` holding `memory` (address, bytes), plugged
    // into the window. Not its name: ZKV blocks are named from the model
    // table.
    void plugBlock(SimZkv& dev, int id, const QList<QPair<unsigned, QByteArray>>& memory)
    {
        setUpBlock(dev, id, memory);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    static void setUpBlock(SimZkv& dev, int id, const QList<QPair<unsigned, QByteArray>>& memory)
    {
        dev.setDeviceId(quint8(id));
        dev.setIdString("ZKV-399");
        dev.setMfgText("123456");
        dev.setFwVersion(2, 1, 7);
        dev.setBlVersion(1, 0, 3);
        for (const auto& part : memory)
            dev.setMemory(part.first, part.second);
    }

    // Opens the one connected block's page, spoken to over the ZKV link.
    void openConnected(const QString& name) { E2eSession::openConnected(name, win->zkvProto()); }

    static void type(QAbstractSpinBox* spin, const QString& text) { zkvtest::type(spin, text); }

    // A firmware file in the folder, as upper-case hexadecimal text; its
    // path.
    QString firmwareFile(const QString& name, const QByteArray& image) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(image.toHex().toUpper());
        return f.fileName();
    }
};
