// The VRT-640 series end to end: the program's main window loads the real
// plug-in from its folder, the user picks the serial port in the series'
// tile, and carriers simulated behind a pseudo-terminal answer the real
// serial transport. Every operation goes from its button through the model,
// the bus manager and the line to a carrier's memory and back.
#include "e2esession.h"
#include "kbussim.h"
#include "kmultidevmanager.h"
#include "kptybus.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kserialroottile.h"
#include "ui_core.h"
#include "ui_kanydevicetile.h"
#include "ui_kconndevinfotile.h"
#include "unitstop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

const char* const readFailed = "Read device failed!";
const char* const writeFailed = "Write device failed!";
constexpr int imageSize = 26;

// What a 16-place carrier holds: not the defaults.
QByteArray heldImage()
{
    QByteArray image = QByteArray::fromHex("2a0302010c");   // address 42, 38400, odd, two stop bits, 12
    image += QByteArray::fromHex("00000010");              // place 3: channel 1 not accounted
    image += QByteArray::fromHex("0303040303030303");      // places 1-8: place 3 VRT-670-10X
    image += QByteArray::fromHex("0606060606060606");      // places 9-16: VRT-670-12X
    image += char(1);                                       // by Modbus cell reading
    return image;
}

} // namespace

class TestVrt640E2e : public QObject, public E2eSession
{
    Q_OBJECT

    std::unique_ptr<KBusSim> sim;
    std::unique_ptr<KPtyBus> pty;
    std::unique_ptr<KSerialMonitor> ports;
    QList<KPortInfo> machinePorts; // what the port monitor finds

    // The simulated line as a port name (below /dev).
    QString lineName() const { return QString::fromLocal8Bit(pty->slavePath()).mid(5); }

    // The machine's ports change; the monitor notices on its next ticks.
    void portsBecome(const QList<KPortInfo>& list)
    {
        machinePorts = list;
        ports->tick(); // the change: lost()
        ports->tick(); // ports there: found(), or beat() when none
        QCoreApplication::processEvents();
    }

    KSerialRootTile* busTile() const
    {
        return win->groupTiles().isEmpty() ? nullptr : qobject_cast<KSerialRootTile*>(win->groupTiles().first());
    }

    // The window as the program starts it, with the series' plug-in loaded
    // and the machine's ports replaced by the simulated line.
    void make()
    {
        E2eSession::make();
        for (KDevice* d : win->deviceModels())
            d->set_pretend_duration(20);
        // The machine's own ports must neither refill the chooser nor beat.
        win->serialPortMonitor()->stop();
        QCoreApplication::processEvents();
        machinePorts = {KPortInfo(lineName(), "Simulated bus")};
        // Not started: the test ticks it, so its list is read in this thread.
        ports.reset(new KSerialMonitor([this] { return machinePorts; }, KAbstractMonitor::defaultInterval, false));
        ports->update_ports();
        win->serialTransport()->monitor = ports.get();
        win->serialTransport()->setSleep(pty->sleeper());
        QVERIFY(busTile());
        busTile()->set_serial_monitor(ports.get());
    }

    // The user picks the simulated line in the series' tile.
    void pickPort()
    {
        QComboBox* chooser = busTile()->ui->serial_combo;
        QVERIFY(chooser->isEnabled());
        QCOMPARE(chooser->count(), 2);
        QVERIFY(chooser->itemText(1).endsWith("(Simulated bus)"));
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(chooser->currentIndex(), 1);
        QVERIFY(win->serialTransport()->openPort());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void addCarrier(uint8_t address, int8_t id, const QByteArray& image = QByteArray())
    {
        sim->addCarrier(address, id);
        sim->edit(address, [&](KSimCarrier& c) {
            c.devString = id == 71 ? "VRT-640-202" : "VRT-640-102";
            if (!image.isEmpty())
                c.memory.replace(0, image.size(), image);
        });
    }

    QByteArray carrierImage(uint8_t address) const { return sim->carrier(address).memory.left(imageSize); }

    // Beats of the port monitor, each polling one bus address, until done.
    void beatUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) {
            emit ports->beat();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        QVERIFY(done());
    }

    KConnDevInfoTile* infoTileAt(int address) const
    {
        for (KConnDevInfoTile* t : win->connectedTiles())
            if (t->deviceTile && int(t->deviceTile->address()) == address)
                return t;
        return nullptr;
    }

    // Three carriers on the bus, the 16-place one at 10 opened and read.
    void openCarrier()
    {
        make();
        pickPort();
        addCarrier(8, 70);
        addCarrier(10, 71, heldImage());
        addCarrier(13, 70);
        beatUntil([&] { return win->connectedTiles().size() == 3; });
        QTest::mouseClick(infoTileAt(10), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(win->busManager()));
        QCOMPARE(int(win->busManager()->active()), 10);
        expectCleanDone();
    }

    // Every editor of the page with what it holds, hidden ones included
    // (the compare column's checks, never enabled, are no editors), but a
    // group's module while the group is set place by place: it stands for
    // nothing then, and a load gives it its default.
    QStringList snapshot() const
    {
        QStringList lines;
        for (QWidget* w : page()->findChildren<QWidget*>()) {
            if (!w->isEnabledTo(page()))
                continue;
            if (w->objectName().startsWith("grp") && w->objectName().endsWith("_barrier_combo")
                && !w->isVisibleTo(page()))
                continue;
            QString value;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                value = QString("%1").arg(combo->currentIndex());
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                value = QString::number(spin->value());
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                value = check->isChecked() ? "on" : "off";
            else
                continue;
            lines << QString("%1/%2 = %3").arg(w->parentWidget()->objectName(), w->objectName(), value);
        }
        return lines;
    }

    // Moves a combo box to `index` with the arrow keys, as a user does.
    static void choose(QComboBox* combo, int index)
    {
        QVERIFY(combo && combo->isVisible());
        const int steps = index - combo->currentIndex();
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(combo->currentIndex(), index);
    }

    void showTab(int index)
    {
        win->device()->tabs->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    // Changes on both tabs, as a user makes them.
    void edit()
    {
        showTab(1);
        typeInto(onPage<QSpinBox>("mb_address_spin"), "77");
        showTab(0);
        choose(onPage<QComboBox>("fault_status_combo"), 0);
        choose(onPage<QComboBox>("m5_barrier_combo"), 10);                 // VRT-735
        choose(onPage<QComboBox>("conf_type2_combo"), 1);                  // group 2 by place
        choose(onPage<QComboBox>("m16_barrier_combo"), 5);                 // VRT-670-11X
        QVERIFY(win->isConfigModified());
    }

private slots:
    void initTestCase() { startSession(); }

    void init()
    {
        startTest();
        sim.reset(new KBusSim);
        pty.reset(new KPtyBus(*sim));
        QVERIFY(pty->isOpen());
    }

    void cleanup()
    {
        // The window first: it holds the port monitor and the line.
        endTest();
        ports.reset();
        pty.reset();
        sim.reset();
    }

    void mainRoad()
    {
        make();
        QCOMPARE(win->deviceModels().size(), 2);
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        pickPort();

        // Three carriers at their switch addresses: a tile each, in the group.
        addCarrier(8, 70);
        addCarrier(10, 71, heldImage());
        addCarrier(13, 70);
        beatUntil([&] { return win->connectedTiles().size() == 3; });
        KAbstractDeviceTile* group = busTile();
        for (int address : {8, 10, 13}) {
            KConnDevInfoTile* info = infoTileAt(address);
            QVERIFY2(info, qPrintable(QString::number(address)));
            QVERIFY(info->deviceTile->connected);
            QCOMPARE(info->deviceTile->mother, group);
            QVERIFY(group->children().contains(info->deviceTile));
            QCOMPARE(info->getMfgNumber(), QString("00100000"));
        }
        QCOMPARE(infoTileAt(10)->deviceTile->devName, QString("VRT-640-202"));
        // The second 8-place carrier has a tile of its own.
        QCOMPARE(group->children().size(), 3);
        QVERIFY(infoTileAt(8)->deviceTile != infoTileAt(13)->deviceTile);

        // Opened: read by itself, through the manager set to its address.
        sim->clearRequests();
        QTest::mouseClick(infoTileAt(10), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(int(win->busManager()->active()), 10);
        expectCleanDone();
        const QByteArray readFrame = KBusSim::withCrc(QByteArray::fromHex("0ac80000001a1a"));
        QVERIFY(sim->requests().contains(readFrame));
        QCOMPARE(ui()->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr10").toImage());

        // The page shows what the carrier holds.
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 42);
        QCOMPARE(onPage<QComboBox>("baud_rate_combo")->currentText(), QString("38400"));
        QCOMPARE(onPage<QComboBox>("fault_status_combo")->currentIndex(), 1);
        QCOMPARE(onPage<QComboBox>("conf_type_combo")->currentIndex(), 1);
        QCOMPARE(onPage<QComboBox>("m3_barrier_combo")->currentIndex(), 4);  // VRT-670-10X
        QCOMPARE(onPage<QComboBox>("conf_type2_combo")->currentIndex(), 0);
        QCOMPARE(onPage<QComboBox>("grp2_barrier_combo")->currentIndex(), 6); // VRT-670-12X

        // Edited and written: the carrier holds the page in one frame.
        edit();
        sim->clearRequests();
        ui()->write_eeprom_btn->click();
        expectCleanDone();
        QByteArray written = heldImage();
        written[0] = char(77);
        written[25] = char(0);
        written[9 + 4] = char(10);
        written[9 + 15] = char(5);
        written[7] = char(0x03); // place 5: no channel counts
        written[5] = char(0x80); // place 16: one channel; the other not accounted
        QCOMPARE(carrierImage(10).toHex(' '), written.toHex(' '));
        const QList<QByteArray> frames = sim->requests();
        int writes = 0;
        for (const QByteArray& f : frames)
            writes += uchar(f.at(1)) == 0xC9;
        QCOMPARE(writes, 1);
        QVERIFY(frames.contains(KBusSim::withCrc(QByteArray::fromHex("0ac90000001a1a") + written)));
        // The other carriers are untouched.
        QCOMPARE(carrierImage(8), QByteArray(imageSize, '\0'));

        // Compared with the carrier: equal, then one mark after a change.
        compareWithDevice();
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        choose(onPage<QComboBox>("m2_barrier_combo"), 0);
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"m2_barrier_h"});
        QCOMPARE(onPage<QComboBox>("m2_barrier_combo")->currentIndex(), 0);
        ui()->back_btn->click();
        choose(onPage<QComboBox>("m2_barrier_combo"), 3);

        // Saved and opened again over other settings.
        const QStringList shown = snapshot();
        saveFile("carrier.cfg");
        const QByteArray text = fileBytes(path("carrier.cfg"));
        QVERIFY(text.startsWith("[Device]\r\nid = 71\r\nname = "));
        QVERIFY(text.contains("[Slot M5]\r\nBarrier = 10\r\n"));
        choose(onPage<QComboBox>("m1_barrier_combo"), 0);
        QVERIFY(snapshot() != shown);
        dialogs->files = {path("carrier.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());

        // Compared with the file: equal.
        compareWithFile("carrier.cfg");
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();

        expectBarGone();
    }

    // Other serial ports coming and going (a Bluetooth port, which the
    // chooser never lists, a USB adapter listed before the line) leave the
    // line open: the open carrier's page, its tiles and the next operation
    // go on. Only the line's own port going drops it.
    void portListChangesKeepTheBus()
    {
        openCarrier();
        QComboBox* chooser = busTile()->ui->serial_combo;
        const TSerialPort* line = win->serialTransport()->openPort();
        QVERIFY(line);
        const KPortInfo self(lineName(), "Simulated bus");
        const KPortInfo bluetooth("rfcomm0", "Bluetooth Serial Port");
        const KPortInfo adapter("ttyUSB0", "USB-serial adapter");

        const struct
        {
            QList<KPortInfo> list;
            int entry; // where the chooser shows the line
        } changes[] = {{{self, bluetooth}, 1}, {{adapter, self, bluetooth}, 2}, {{self}, 1}};
        for (const auto& change : changes) {
            portsBecome(change.list);
            QCOMPARE(chooser->currentIndex(), change.entry);
            QVERIFY(chooser->currentText().startsWith(lineName()));
            QCOMPARE(win->serialTransport()->openPort(), line);
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(win->connectedTiles().size(), 3);
        }
        QCOMPARE(chooser->count(), 2);
        // A whole round of polls later every carrier still answers.
        int beats = 0;
        beatUntil([&] { return ++beats > 2 * 8; });
        QCOMPARE(win->connectedTiles().size(), 3);
        QCOMPARE(int(win->busManager()->active()), 10);
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 42);

        // The line's own port goes: dropped, and its carriers with it.
        portsBecome({adapter});
        QCOMPARE(chooser->currentIndex(), 0);
        QVERIFY(!win->serialTransport()->openPort());
        beatUntil([&] { return win->connectedTiles().isEmpty(); });
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
    }

    // The series' tile says what the bus is doing: the port polled, how
    // many devices answer, or that none does.
    void busStatusLine()
    {
        make();
        auto* line = busTile()->findChild<QLabel*>("bus_status");
        QVERIFY(line);
        QVERIFY(line->isHidden());
        pickPort();
        QCOMPARE(line->text(), "Polling " + lineName() + "...");
        QVERIFY(!line->isHidden());
        beatUntil([&] { return line->text().endsWith("no device answers"); });
        QCOMPARE(line->text(), "Polling " + lineName() + ": no device answers");

        addCarrier(9, 70);
        addCarrier(12, 71);
        beatUntil([&] { return win->connectedTiles().size() == 2; });
        QCOMPARE(line->text(), "Polling " + lineName() + ": answering devices: 2");
        sim->removeCarrier(9);
        beatUntil([&] { return win->connectedTiles().size() == 1; });
        QCOMPARE(line->text(), "Polling " + lineName() + ": answering devices: 1");

        QTest::keyClick(busTile()->ui->serial_combo, Qt::Key_Up);
        QVERIFY(line->isHidden());
    }

    // A carrier whose manufacturing number is erased: shown as not set on
    // its tiles and the page, and named so when it comes.
    void erasedSerialNumber()
    {
        make();
        pickPort();
        QTest::mouseClick(busTile(), Qt::LeftButton); // the model tiles show
        win->tile_clicked(busTile()->children().at(1)); // the 16-place page, no device
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        addCarrier(11, 70);
        sim->edit(11, [](KSimCarrier& c) { c.mfgNumber = QByteArray(4, char(0xFF)); });
        beatUntil([&] { return win->connectedTiles().size() == 1; });
        KConnDevInfoTile* info = win->connectedTiles().first();
        QCOMPARE(info->ui->mfg_number->text(), QString("not set"));
        QVERIFY(info->getMfgNumber().isEmpty());
        QCOMPARE(info->deviceTile->ui->mfg_number->text(), QString("not set"));
        QCOMPARE(messageTexts(), QStringList{"The device VRT-640-102 was connected; its serial number is not set."});
        ui()->back_btn->click();
        QTest::mouseClick(info, Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(ui()->mfg_number->text(), QString("not set"));
    }

    // Comparing a carrier whose group is grouped, with the carrier and with
    // a file, changes nothing: Back gives the page back as it was, nothing
    // counts as modified, and a write sends exactly what the carrier held.
    void compareGroupedCarrierThenWrite()
    {
        openCarrier();
        QComboBox* type2 = onPage<QComboBox>("conf_type2_combo");
        QCOMPARE(type2->currentIndex(), 0);
        const QStringList shown = snapshot();
        saveFile("held.cfg");

        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(onPage<QComboBox>("m9_barrier_combo")->isVisible());
        QVERIFY(!win->isConfigModified());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(type2->currentIndex(), 0);
        QVERIFY(!onPage<QComboBox>("m9_barrier_combo")->isVisible());
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());

        dialogs->files = {path("held.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());

        sim->clearRequests();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(carrierImage(10).toHex(' '), heldImage().toHex(' '));
        QVERIFY(sim->requests().contains(KBusSim::withCrc(QByteArray::fromHex("0ac90000001a1a") + heldImage())));

        // Nothing to ask on the way out.
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QCOMPARE(messageTexts(), QStringList());
    }

    // A carrier that holds a module id of no module: the place says so and
    // is marked, by place, and the comparison names the id, equal to the page. Write and Save
    // refuse, naming the place, until a module is chosen.
    void unknownModuleOnTheCarrier()
    {
        make();
        pickPort();
        QByteArray image = heldImage();
        image[9 + 2] = char(11);
        addCarrier(10, 71, image);
        beatUntil([&] { return win->connectedTiles().size() == 1; });
        QTest::mouseClick(infoTileAt(10), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(messageTexts(), QStringList());
        auto* m3 = onPage<QComboBox>("m3_barrier_combo");
        QVERIFY(m3->isVisible());
        QCOMPARE(m3->currentIndex(), -1);
        // In the plug-in's own language.
        const QString unknown = QCoreApplication::translate("KVRT640", "unknown (%1)").arg(11);
        QCOMPARE(m3->placeholderText(), unknown);
        QVERIFY(!m3->styleSheet().isEmpty());

        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(onPage<QLabel>("m3_barrier_cmp")->text(), unknown);
        // The page holds the very id the carrier does.
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QVERIFY(!win->isConfigModified());

        // Nothing goes to the carrier or a file while the place is marked:
        // one box each, naming the place, and the carrier's bytes as they were.
        // The place as its tab and label name it, in the program's language.
        const QString named = "\n" + win->device()->tabs->tabText(0) + " › "
                              + onPage<QLabel>("m3_barrier_label")->text().remove(':').trimmed() + ": " + unknown
                              + "\n";
        sim->clearRequests();
        ui()->write_eeprom_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages.at(0).title, QCoreApplication::translate("KCfgDevice", "Data is incorrect"));
        QVERIFY2(dialogs->messages.at(0).text.contains(named), qPrintable(dialogs->messages.at(0).text));
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(carrierImage(10).toHex(' '), image.toHex(' '));
        for (const QByteArray& request : sim->requests())
            QVERIFY2(uchar(request.at(1)) != 0xC9, qPrintable(request.toHex(' ')));
        dialogs->messages.clear();
        dialogs->files = {path("unknown.cfg")};
        dialogs->fileFilters = {"Configuration (*.cfg)"};
        ui()->write_config_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages.at(0).text.contains(named));
        QVERIFY(!QFile::exists(path("unknown.cfg")));
        dialogs->messages.clear();

        // Chosen by the user: an ordinary place again, and written.
        choose(m3, 4);
        QVERIFY(m3->styleSheet().isEmpty());
        QVERIFY(m3->placeholderText().isEmpty());
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(int(uchar(carrierImage(10).at(9 + 2))), 4);
    }

    // A comparison with the carrier belongs to that carrier: another one put
    // at its bus address leaves it, so that the compare column never shows
    // the first one's values as the second's; compared again, the column
    // shows the second's.
    void comparisonLeftWhenAnotherCarrierTakesItsPlace()
    {
        openCarrier();
        // Place 3 differs from the carrier's: the column shows it.
        choose(onPage<QComboBox>("m3_barrier_combo"), 3);
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        auto* cmp3 = onPage<QLabel>("m3_barrier_cmp");
        auto* source = onPage<QLabel>("cmp_dest");
        QVERIFY(!source->isHidden());
        QVERIFY(cmp3->isVisible());
        QCOMPARE(cmp3->text(), QCoreApplication::translate("KVRT640ModuleDescr", "VRT-670-10X"));
        QVERIFY(!shownMarks().isEmpty());

        sim->removeCarrier(10);
        beatUntil([&] { return win->connectedTiles().size() == 2; });
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QByteArray other = heldImage();
        other[9 + 2] = char(6); // place 3: VRT-670-12X
        addCarrier(10, 71, other);
        sim->edit(10, [](KSimCarrier& c) { c.mfgNumber = QByteArray("\x00\x03\x0D\x40", 4); });
        beatUntil([&] { return win->connectedTiles().size() == 3; });
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(!cmp3->isVisible());
        QVERIFY(source->isHidden());
        QCOMPARE(shownMarks(), QStringList());

        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(cmp3->isVisible());
        QCOMPARE(cmp3->text(), QCoreApplication::translate("KVRT640ModuleDescr", "VRT-670-12X"));
        QCOMPARE(messageTexts(), QStringList());
    }

    // A read whose carrier leaves the bus, or gives its address to another,
    // while what it read goes on the page (the bar's animation, the step once
    // the page shows it), also the read of a page opened from its tile,
    // fails saying so: the page shows what was read, counted as unsaved, and
    // nothing is written to any carrier.
    void readShownStaysWithItsCarrier_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("another");
        for (const char* when : {"the animation", "the page shows what was read"}) {
            QTest::addRow("%s, gone", when) << when << false;
            QTest::addRow("%s, another in its place", when) << when << true;
        }
        QTest::newRow("the animation of the read opening its tile, another in its place")
            << "opening its tile" << true;
    }
    void readShownStaysWithItsCarrier()
    {
        QFETCH(QString, when);
        QFETCH(bool, another);
        QByteArray read = heldImage();
        read[0] = char(55); // its Modbus address by the time it is read
        QByteArray other = heldImage();
        other[9 + 2] = char(6);
        if (when == "opening its tile") {
            make();
            pickPort();
            addCarrier(8, 70);
            addCarrier(10, 71, read);
            beatUntil([&] { return win->connectedTiles().size() == 2; });
        } else {
            openCarrier();
            sim->edit(10, [&](KSimCarrier& c) { c.memory.replace(0, read.size(), read); });
        }

        KSimCarrier gone;
        auto change = [&] {
            const int tiles = win->connectedTiles().size();
            gone = sim->carrier(10);
            sim->removeCarrier(10);
            beatUntil([&] { return win->connectedTiles().size() == tiles - 1; });
            if (another) {
                addCarrier(10, 71, other);
                sim->edit(10, [](KSimCarrier& c) { c.mfgNumber = QByteArray("\x00\x03\x0D\x40", 4); });
                beatUntil([&] { return win->connectedTiles().size() == tiles; });
            }
        };
        auto shown = [this] {
            auto* address = win->device() ? onPage<QSpinBox>("mb_address_spin") : nullptr;
            return address && address->value() == 55;
        };
        QVERIFY(!shown());
        // The bar moves only with the animation; the change comes at the
        // next pass of the event loop.
        bool animating = false;
        QMetaObject::Connection animation =
            QObject::connect(ui()->pbar, &QProgressBar::valueChanged, win.get(), [&](int value) {
                animating = animating || (value > 0 && win->isOperationRunning());
            });
        bool done = false;
        std::unique_ptr<QTimer> pass = onEventPass(
            done, [&] { return when == "the page shows what was read" ? shown() : animating; }, change);
        if (when == "opening its tile")
            QTest::mouseClick(infoTileAt(10), Qt::LeftButton);
        else
            ui()->read_eeprom_btn->click();
        pass.reset();
        QObject::disconnect(animation);
        QVERIFY(done);

        QCOMPARE(messageTexts(), QStringList{unitstop::readShown()});
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(ui()->pbar->isHidden());
        QVERIFY(win->isConfigModified());
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 55);
        QCOMPARE(stateName(), QString(another ? "KCoreStateConfC" : "KCoreStateConfN"));
        // Nothing was written to either carrier.
        QCOMPARE(gone.memory.left(imageSize), read);
        if (another)
            QCOMPARE(carrierImage(10), other);

        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration changes are not saved. Are you sure you want to proceed?"});
        QVERIFY(stateName() != "KCoreStateShowcase");
    }

    // A carrier that stops answering: the operation's result, and page and
    // carrier as they were.
    void carrierStopsAnswering_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        QTest::newRow("read") << "read" << readFailed;
        QTest::newRow("write") << "write" << writeFailed;
        QTest::newRow("compare") << "compare" << readFailed;
    }
    void carrierStopsAnswering()
    {
        QFETCH(QString, op);
        QFETCH(QString, message);
        openCarrier();
        edit();
        const QStringList edited = snapshot();
        const QByteArray held = carrierImage(10);

        // It drops off the bus once the operation is under way.
        KSimCarrier gone;
        QTimer::singleShot(0, [&] {
            gone = sim->carrier(10);
            sim->removeCarrier(10);
        });
        if (op == "compare")
            ui()->compare_btn->click();
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        // A read asks at once: the carrier is gone before the click.
        if (op != "write")
            QCoreApplication::processEvents();
        QVERIFY(op == "write" || !sim->hasCarrier(10));
        button->click();
        QVERIFY(!sim->hasCarrier(10));
        QCOMPARE(messageTexts(), QStringList{message});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(gone.memory.left(imageSize), held);
        // Whatever failed, the page's edits are still counted.
        QVERIFY(win->isConfigModified());

        // The poll notices: the page stays, without its carrier.
        beatUntil([&] { return win->connectedTiles().size() == 2; });
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(snapshot(), edited);

        // Back on the bus: the open page takes it again and reads what it held.
        sim->addCarrier(10, 71);
        sim->edit(10, [&](KSimCarrier& c) { c = gone; });
        beatUntil([&] { return win->connectedTiles().size() == 3; });
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        dialogs->messages.clear();
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 42);
        QCOMPARE(carrierImage(10), held);
    }
};

QTEST_MAIN(TestVrt640E2e)
#include "test_vrt_640_e2e.moc"
