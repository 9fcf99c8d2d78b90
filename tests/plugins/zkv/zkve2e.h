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

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>

class ZkvE2eSession : public E2eSession
{
protected:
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

    // A text of the family's upgrade, as the plug-in's catalogue gives it.
    static QString upgradeText(const char* source) { return QCoreApplication::translate("TZKVDevice", source); }

    // The sentences of a box, as the upgrade joins them: the last one ends
    // with the box's "!".
    static QString box(const QStringList& sentences)
    {
        QString text = sentences.join(' ');
        if (text.endsWith('.'))
            text.chop(1);
        return text + "!";
    }

    // The question before an upgrade over a page with unsaved changes.
    static QString overEditsText()
    {
        return upgradeText("The page holds changes that are not saved. If the device does not take back its "
                           "settings after the upgrade, the settings it holds now are put on the page in place of "
                           "these changes. Upgrade the firmware?");
    }

    // The page's sentence of a box whose device did not take back its
    // settings: the page held unsaved changes before (replaced), or not.
    static QString settingsOnPageText(bool replaced)
    {
        return replaced ? upgradeText("Those settings are on the page now as unsaved changes, in place of the "
                                      "changes it held: write them to the device or save them to a file.")
                        : upgradeText("Those settings are on the page now as unsaved changes: write them to the "
                                      "device or save them to a file.");
    }

    // The advice of a box whose device did not take back its id.
    static QString idAdviceText(int id)
    {
        return upgradeText("Without its device id it cannot be identified once it is unplugged: while it stays "
                           "connected, \"Write device\" writes the id %1 with the page's settings.")
            .arg(id);
    }

    // The box of an upgrade whose new firmware took the transfer but not
    // the settings given back, twice (the id taken); replaced as above.
    static QString settingsNotTakenText(bool replaced = false)
    {
        return box({upgradeText("The firmware is upgraded."),
                    upgradeText("The device did not take back the settings it had before the upgrade, although they "
                                "were written to it twice."),
                    settingsOnPageText(replaced)});
    }
};
