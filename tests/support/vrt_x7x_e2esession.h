#pragma once

// The analog family's end-to-end tests (VRT-670, VRT-271): a simulated
// transducer plugged into the main window's USB transport and opened
// through its tile, the series' configuration image as the device, a raw
// image file and a new page hold it, and what the tests read off the page.

#include "e2esession.h"
#include "kfileproto.h"
#include "kzemtak.h"
#include "simanalog.h"
#include "vrt_x7x_e2epage.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <atomic>
#include <memory>

// Model is a row of the test's model table, with the `name` (UTF-8) and
// device `id` the plug-in gives. The test says what its page shows
// (snapshot), makes its edits (changeConfiguration) and checks what they
// write (expectChangedImage); the roads below take them through the window.
template <class Model> class X7xE2eSession : public E2eSession
{
protected:
    struct Firmware
    {
        quint8 major, minor, patch;
    };

    // The series keeps its image of `imageBytes` bytes at `imageAt`; its
    // units report the manufacturing number's digits `mfgDigits` and, unless
    // a test says otherwise, `firmware`.
    X7xE2eSession(int imageAt, int imageBytes, const QByteArray& mfgDigits, Firmware firmware)
        : imageAt(imageAt), imageBytes(imageBytes), mfgDigits(mfgDigits), firmware(firmware)
    {
    }

    virtual ~X7xE2eSession() = default;

    // Every editor of the page with what it shows, one line each.
    virtual QStringList snapshot() const = 0;
    // Changes on the page, as a user makes them.
    virtual void changeConfiguration(const Model& m) = 0;
    // What those changes put into the image the device got.
    virtual void expectChangedImage(const Model& m, const QByteArray& image) = 0;

    // The edition without diagrams runs the main road, writing and files;
    // the rest takes the same code in both.
    static bool lightEdition() { return QByteArray(E2E_PLUGIN_FILE).endsWith("_r.so"); }

    // The image the model writes with nothing changed on its page, made
    // through a file standing in for the device; every model's at once, from
    // one window.
    QByteArray defaultImage(const Model& m)
    {
        if (defaults.isEmpty()) {
            core fresh(QRect(10, 10, 1200, 700));
            fresh.loadDevicePlugins();
            const QString file = path("defaults.bin");
            for (KDevice* dev : fresh.deviceModels()) {
                QFile::remove(file);
                EDevOperResult result;
                {
                    KFileProto image(file);
                    result = dev->write_cfg_to_device(&image);
                }
                if (result == DevOperOk)
                    defaults[dev->dev_name()] = fileBytes(file).mid(imageAt, imageBytes);
            }
        }
        return defaults.value(QString::fromUtf8(m.name));
    }

    // A unit of the model holding the image, plugged into the window.
    void plug(SimAnalog& dev, const Model& m, const QByteArray& image)
    {
        plug(dev, m, image, firmware);
    }
    void plug(SimAnalog& dev, const Model& m, const QByteArray& image, Firmware fw)
    {
        setUp(dev, m, image, fw);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
    }
    // A unit of the model holding the image, not plugged in.
    void setUp(SimAnalog& dev, const Model& m, const QByteArray& image) const { setUp(dev, m, image, firmware); }
    void setUp(SimAnalog& dev, const Model& m, const QByteArray& image, Firmware fw) const
    {
        dev.setDeviceId(quint8(m.id));
        dev.setIdString(QString::fromUtf8(m.name));
        dev.setMfgDigits(mfgDigits);
        dev.setFwVersion(fw.major, fw.minor, fw.patch);
        dev.setMemory(unsigned(imageAt), image);
    }
    // A new window whose USB monitor the test runs (watchUsb), with a unit
    // of the model holding its default image found at /dev/hidraw4, its
    // page opened and read.
    void findDefault(SimAnalog& dev, const Model& m)
    {
        const QByteArray plain = defaultImage(m);
        make();
        watchUsb();
        setUp(dev, m, plain);
        listUsb({{"/dev/hidraw4", &dev, "first"}});
        pollUsb();
        QTRY_COMPARE_WITH_TIMEOUT(win->connectedTiles().size(), 1, 30000);
        openConnected(m);
        expectCleanDone();
    }

    // Opens the connected unit's tile as the user does; the page reads the
    // device by itself.
    void openConnected(const Model& m)
    {
        E2eSession::openConnected(QString::fromUtf8(m.name), win->vrtProto());
    }

    // A model's page plugged in and read: "Done", no message, nothing
    // modified.
    void connectAndRead(SimAnalog& dev, const Model& m, const QByteArray& image)
    {
        plug(dev, m, image);
        openConnected(m);
        expectCleanDone();
    }

    // The image in the device's memory.
    QByteArray deviceImage(const SimAnalog& dev) const { return dev.memory(unsigned(imageAt), imageBytes); }

    // The device got the image in 64-byte blocks from its first byte on,
    // nothing else (identification reads its values below the image).
    void expectBlocks(const SimAnalog& dev, quint8 command) const
    {
        QList<QPair<int, int>> blocks;
        for (const QByteArray& r : dev.received()) {
            if (uchar(r.at(1)) != command)
                continue;
            QPair<int, int> block = command == 0xC9 ? QPair<int, int>(uchar(r.at(3)) << 8 | uchar(r.at(4)), uchar(r.at(2)))
                                                    : QPair<int, int>(uchar(r.at(2)) << 8 | uchar(r.at(3)), uchar(r.at(0)) - 5);
            if (block.first >= imageAt)
                blocks.append(block);
        }
        QList<QPair<int, int>> expected;
        for (int a = imageAt; a < imageAt + imageBytes; a += 64)
            expected.append({a, qMin(64, imageAt + imageBytes - a)});
        QCOMPARE(blocks, expected);
    }

    // The image a raw image file gets when the page is written to it.
    QByteArray writeImageFile(const QString& name)
    {
        const QString file = path(name);
        QFile::remove(file);
        dialogs->files = {file};
        ui()->write_bin_file_btn->click();
        if (ui()->pbar->format() != "Done")
            return QByteArray();
        return fileBytes(file).mid(imageAt, imageBytes);
    }

    // The cable pulled after `reports` reports: the node goes dead and the
    // monitor's report of the loss arrives between two of them.
    void pullCableAfter(SimAnalog& dev, int reports)
    {
        QPointer<KUsbHid> usb = win->usbTransport();
        auto served = std::make_shared<std::atomic<int>>(0);
        dev.setHandler([usb, served, reports](const QByteArray&) -> std::optional<QList<QByteArray>> {
            if (++*served == reports && usb)
                QMetaObject::invokeMethod(usb.data(), "mon_disconnected", Qt::QueuedConnection);
            return std::nullopt;
        });
        dev.setFault(SimHidDevice::Fault::Unplug, reports);
    }

    // ---- roads every model takes

    // A new window with a unit of the model holding its default image
    // plugged in, its page opened and read.
    void openDefault(SimAnalog& dev, const Model& m)
    {
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), imageBytes);
        make();
        connectAndRead(dev, m, plain);
    }

    // The same, edited as a user does and written: "Done".
    void editAndWrite(SimAnalog& dev, const Model& m)
    {
        openDefault(dev, m);
        if (QTest::currentTestFailed())
            return;
        changeConfiguration(m);
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }

    // The model's page edited and written: the device holds the edits
    // (expectChangedImage) in 64-byte blocks and its bytes around the image
    // as they were, a raw image file gets the same bytes; read into a fresh
    // page, it shows the same, and written again the device keeps them.
    void writeThenReadBack(const Model& m)
    {
        const QByteArray plain = defaultImage(m);
        QCOMPARE(plain.size(), imageBytes);
        make();
        SimAnalog dev;
        dev.setMemory(unsigned(imageAt - 1), QByteArray(1, char(0xA5))); // neighbours of the image
        dev.setMemory(unsigned(imageAt + imageBytes), QByteArray(1, char(0x5A)));
        connectAndRead(dev, m, plain);
        if (QTest::currentTestFailed())
            return;
        changeConfiguration(m);

        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        expectCleanDone();
        QVERIFY(dev.sync(30000));
        expectBlocks(dev, 0xC8);
        const QByteArray written = deviceImage(dev);
        expectChangedImage(m, written);
        QCOMPARE(dev.memory(unsigned(imageAt - 1), 1), QByteArray(1, char(0xA5)));
        QCOMPARE(dev.memory(unsigned(imageAt + imageBytes), 1), QByteArray(1, char(0x5A)));
        // Byte for byte what the same page puts into a raw image file.
        QCOMPARE(writeImageFile("written.bin").toHex(), written.toHex());

        // Read back into a fresh page: it shows what was written.
        const QStringList shown = snapshot();
        win.reset();
        make();
        dialogs->messages.clear();
        connectAndRead(dev, m, written);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(snapshot(), shown);
        // And written again, the device keeps the same bytes.
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), written.toHex());
    }

    // The model's page edited, written to `dev`, then compared with it:
    // equal, no mark; Back leaves the comparison for the page.
    void writeThenCompareEqual(SimAnalog& dev, const Model& m)
    {
        editAndWrite(dev, m);
        if (QTest::currentTestFailed())
            return;
        compareWithDevice();
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click(); // leaves the comparison, stays on the page
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(shownMarks(), QStringList());
    }

    // The model's page edited, written to `dev` and saved to `file` (its
    // text in `text`); opened from the device list of a new window without
    // a device: the model's page with the same settings, saved again the
    // same bytes, written to a raw image what the device got.
    void saveThenOpen(SimAnalog& dev, const Model& m, const QString& file, QByteArray& text)
    {
        editAndWrite(dev, m);
        if (QTest::currentTestFailed())
            return;
        const QByteArray onDevice = deviceImage(dev);
        const QStringList shown = snapshot();

        saveFile(file);
        text = fileBytes(path(file));
        QVERIFY(text.startsWith("[Device]\r\n"));
        QVERIFY(text.contains("\r\nid = " + QByteArray::number(m.id) + "\r\n"));

        win.reset();
        make();
        dialogs->messages.clear();
        dialogs->files = {path(file)};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->device());
        QCOMPARE(win->device()->dev_name(), QString::fromUtf8(m.name));
        QVERIFY(!win->isConfigModified());
        QCOMPARE(snapshot(), shown);

        saveFile("again.cfg");
        QCOMPARE(fileBytes(path("again.cfg")), text);
        QCOMPARE(writeImageFile("from-file.bin").toHex(), onDevice.toHex());
    }

    // ---- what the device holds comes back as it was

    // A device the program wrote the page's settings to, read again: the
    // write makes the linearization tables of the limits, which the settings
    // alone leave at the defaults' tables. `held` gets what the device holds.
    void writeThenReadAgain(SimAnalog& dev, QByteArray& held)
    {
        ui()->write_eeprom_btn->click();
        QVERIFY(dev.sync(30000));
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        held = deviceImage(dev);
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
    }

    // Write; then the device holds `image`.
    void writeGives(SimAnalog& dev, const QByteArray& image)
    {
        ui()->write_eeprom_btn->click();
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), image.toHex());
    }

    // Write with no edit from a page read from `held`, then the device holds
    // it still. Refused: one box of the marked rows (its text in `box`),
    // no "Done", nothing sent; else "Done" and the image in 64-byte blocks.
    void writeHeld(SimAnalog& dev, const QByteArray& held, bool refused, QString& box)
    {
        dev.clearReceived();
        writeGives(dev, held);
        if (QTest::currentTestFailed())
            return;
        if (!refused) {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            expectBlocks(dev, 0xC8);
            return;
        }
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QCoreApplication::translate("KCfgDevice", "Data is incorrect"));
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(dev.receivedCount(), 0);
        box = dialogs->messages[0].text;
        dialogs->messages.clear();
    }

    // Write: no box, "Done", and the device holds `image`.
    void expectWritten(SimAnalog& dev, const QByteArray& image)
    {
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), image.toHex());
    }

    // A comparison with the device marks nothing and leaves the page as it
    // was, not modified; written again, the device holds `image`.
    void compareLeavesThePage(SimAnalog& dev, const QByteArray& image)
    {
        const QStringList shown = snapshot();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(!win->isConfigModified());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());
        ui()->write_eeprom_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync(30000));
        QCOMPARE(deviceImage(dev).toHex(), image.toHex());
        QCOMPARE(messageTexts(), QStringList());
    }

    // ---- the page

    // The channel forms in channel order, one per channel tab.
    QList<QWidget*> channelForms() const { return x7xe2e::channelForms(page()); }
    template <class W> W* inChannel(int channel, const char* name) const
    {
        return x7xe2e::inChannel<W>(page(), channel, name);
    }
    // Which channel form holds a widget: "ch1/", "ch2/", or "" for the rest.
    QString formOf(const QWidget* w) const { return x7xe2e::formOf(page(), w); }
    // The difference marks shown by a comparison, by channel form.
    QStringList shownMarks() const { return x7xe2e::shownMarks(page()); }

private:
    const int imageAt;
    const int imageBytes;
    const QByteArray mfgDigits;
    const Firmware firmware;
    // Each model's image of its defaults, by model name.
    QMap<QString, QByteArray> defaults;
};
