// The ZKV-460 series end to end: the program's main window loads the real
// plug-in from its folder, a simulated block is plugged into the real USB
// transport and answers the ZKV probe, and every operation goes from its
// button through the model and the ZKV link (one byte a report) to the
// device's memory and back, the slave address list beside the
// configuration span: found, named from the model table, read when opened,
// edited as a user types, written, compared, refused when a cell is wrong,
// saved, opened, and its firmware upgraded with the list kept.
#include "core.h"
#include "e2efolder.h"
#include "e2ewindow.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kquorl.h"
#include "kunheld.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "scripteddialogs.h"
#include "simzkv.h"
#include "ui_core.h"
#include "zkve2e.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

const char* const modelName = "ZKV-460-110-000-110";
constexpr int modelId = 36;

constexpr int spanStart = 1;
constexpr int spanSize = 73;
constexpr int listStart = 111;

QByteArray defaultImage()
{
    return QByteArray::fromHex("01010001" + QByteArray(52, 'f') + "820001" "ff" "01" + QByteArray(32, 'f') +
                               "040001" "ff" "0050" "ff" "10" "01" "0bb8" "0bb8" + QByteArray(12, 'f') + "360005");
}

void set(QByteArray& image, int address, int value)
{
    image[address - spanStart] = char(value);
}

// What the device holds: the PLC link at 38400 with 10 byte times, the ZKV
// link at 9600 with 100, address 17, 200 ms polling, five slaves, a ZKV
// link break timeout of 500 ms.
QByteArray heldImage()
{
    QByteArray image = defaultImage();
    set(image, 1, 17);
    set(image, 2, 2);
    image.replace(31 - spanStart, 3, QByteArray::fromHex("a300ff"));
    set(image, 52, 0);
    image.replace(71 - spanStart, 3, QByteArray::fromHex("6e1901"));
    image.replace(56 - spanStart, 2, QByteArray::fromHex("00c8"));
    set(image, 59, 5);
    image.replace(63 - spanStart, 2, QByteArray::fromHex("01f4"));
    return image;
}

const QByteArray heldList = QByteArray::fromHex("0a0b0c0d0eff");

// The file the model saves with its defaults.
QByteArray defaultFile()
{
    QByteArray list = "ZKV_Addr =";
    for (int i = 1; i <= 16; ++i)
        list += ' ' + QByteArray::number(i).rightJustified(3, ' ');
    return "[Device]\r\nid = 36\r\nname = ZKV-460-110-000-110\r\n\r\n"
           "[ZKV]\r\nPolling time = 80\r\nSlaves quantity = 16\r\n\r\n"
           "[Master]\r\nBaud rate index = 4\r\nParity index = 0\r\nStop bit index = 1\r\n"
           "Interframe interval = 10\r\nLine terminator = 1\r\nBreak timeout = 3000\r\n\r\n"
           "[Slave]\r\nModbus address = 1\r\nBaud rate index = 1\r\nParity index = 0\r\nStop bit index = 1\r\n"
           "Interframe interval = 4\r\nLine terminator = 1\r\nBreak timeout = 3000\r\n\r\n"
           "[ZKV_Addr]\r\n" + list + "\r\n";
}

QByteArray firmwareImage()
{
    return zkvtest::firmwareImage({128, 61, 5}, "29ee");
}

} // namespace

class TestZkv460E2e : public QObject, public ZkvE2eSession
{
    Q_OBJECT

    void plug(SimZkv& dev, const QByteArray& image, const QByteArray& list)
    {
        plugBlock(dev, modelId, {{spanStart, image}, {listStart, list}});
    }

    void openConnected() { ZkvE2eSession::openConnected(modelName); }

    // The serial faces share their object names: the ZKV link's is the
    // second page of the stack, the PLC link's the third.
    template <class W> W* onFace(bool plc, const char* name) const
    {
        auto* pages = qobject_cast<QStackedLayout*>(page()->layout());
        QWidget* face = pages && pages->count() == 3 ? pages->widget(plc ? 2 : 1) : nullptr;
        return face ? face->findChild<W*>(name) : nullptr;
    }
    QTableWidget* table() const { return onPage<QTableWidget>("slave_addrs_table"); }
    QLineEdit* cell(int c) const { return qobject_cast<QLineEdit*>(table()->cellWidget(0, c)); }

    QStringList cells() const
    {
        QStringList texts;
        for (int c = 0; c < table()->columnCount(); ++c)
            texts << (cell(c) ? cell(c)->text() : QString("-"));
        return texts;
    }

    QStringList snapshot() const { return zkvtest::editors(page()) << "cells = " + cells().join(' '); }

    // The cells marked as holding what cannot be written, from 0.
    QList<int> markedCells() const
    {
        QList<int> marked;
        for (int c = 0; c < table()->columnCount(); ++c)
            if (cell(c) && kunheld::isMarked(cell(c)))
                marked << c;
        return marked;
    }

    // The compared list as the table's second row shows it.
    QStringList comparedCells() const
    {
        QStringList texts;
        for (int c = 0; c < table()->columnCount(); ++c) {
            auto* label = qobject_cast<QLabel*>(table()->cellWidget(1, c));
            QTextDocument doc;
            doc.setHtml(label ? label->text() : QString());
            texts << doc.toPlainText();
        }
        return texts;
    }

    // Where a refusal names the list's cells, in the page's words: its tab
    // and caption.
    QString listPlace() const
    {
        auto text = [](const char* source) { return QCoreApplication::translate("TZKV460", source); };
        return text("%1 › %2").arg(win->device()->tabs->tabText(0), onPage<QLabel>("slave_addrs_label")->text())
               + " › ";
    }

    // The compared cells shown as differing (bold red), from 0.
    QList<int> differingCells() const
    {
        QList<int> cells;
        for (int c = 0; c < table()->columnCount(); ++c) {
            auto* label = qobject_cast<QLabel*>(table()->cellWidget(1, c));
            if (label && label->textFormat() == Qt::RichText)
                cells << c;
        }
        return cells;
    }

    void typeCell(int c, const QString& text)
    {
        QLineEdit* e = cell(c);
        QVERIFY(e);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    // Reports the device received: the bytes written, address -> value.
    static QMap<int, int> writesOf(const SimZkv& dev)
    {
        QMap<int, int> out;
        for (const QByteArray& r : dev.received())
            if (r.at(0) == 0x02)
                out.insert(uchar(r.at(1)) << 8 | uchar(r.at(2)), uchar(r.at(3)));
        return out;
    }

private slots:
    void initTestCase() { startSession(); }
    void init()
    {
        serviceMode = false;
        startTest();
    }
    void cleanup() { endTest(); }

    void mainRoad()
    {
        make(true);
        QCOMPARE(win->groupTiles().size(), 1);
        QCOMPARE(win->deviceModels().size(), 4);
        QCOMPARE(win->deviceModels().at(2)->dev_name(), QString(modelName));

        SimZkv dev;
        dev.setMemory(listStart + 7, QByteArray(1, char(0x5A)));
        plug(dev, heldImage(), heldList);
        KConnDevInfoTile* info = win->connectedTiles().first();
        QVERIFY(info->deviceTile && info->deviceTile->connected);
        QCOMPARE(info->deviceTile->devName, QString(modelName));

        // Opened: the span and then the list are read, one byte a report,
        // the list up to its end marker.
        dev.clearReceived();
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(dev.sync());
        QList<int> readAddresses;
        for (const QByteArray& r : dev.received())
            if (r.at(0) == 0x01) {
                const int address = uchar(r.at(1)) << 8 | uchar(r.at(2));
                // (The identification reads lie between the two.)
                if ((address >= spanStart && address < spanStart + spanSize) ||
                    (address >= listStart && address < listStart + 60))
                    readAddresses << address;
            }
        QList<int> expected;
        for (int a = spanStart; a < spanStart + spanSize; ++a)
            expected << a;
        for (int a = listStart; a < listStart + 5; ++a)
            expected << a;
        QCOMPARE(readAddresses, expected);

        // The page shows what the device holds, each interval at its link's rate.
        QCOMPARE(win->device()->tabs->count(), 3);
        QCOMPARE(onFace<QSpinBox>(true, "mb_address_spin")->value(), 17);
        QCOMPARE(onFace<QComboBox>(true, "baud_rate_combo")->currentText(), QString("38400"));
        QCOMPARE(onFace<QSpinBox>(true, "mb_interval_spin")->value(), 10);
        QCOMPARE(onFace<QComboBox>(false, "baud_rate_combo")->currentText(), QString("9600"));
        QCOMPARE(onFace<QSpinBox>(false, "mb_interval_spin")->value(), 100);
        QCOMPARE(onFace<QSpinBox>(false, "mb_break_spin")->value(), 500);
        QCOMPARE(onFace<QSpinBox>(true, "mb_break_spin")->value(), 3000);
        QCOMPARE(onPage<QSpinBox>("polling_time_spin")->value(), 200);
        QCOMPARE(onPage<QSpinBox>("slave_qnty_spin")->value(), 5);
        QCOMPARE(cells(), QStringList({"10", "11", "12", "13", "14"}));
        QTRY_VERIFY_WITH_TIMEOUT(ui()->pbar->isHidden(), 30000);

        // Edited as a user types, and written: span and list byte for byte.
        type(onFace<QSpinBox>(true, "mb_address_spin"), "42");
        onFace<QComboBox>(false, "baud_rate_combo")->setCurrentIndex(4);
        type(onFace<QSpinBox>(false, "mb_interval_spin"), "10");
        type(onPage<QSpinBox>("polling_time_spin"), "1000");
        type(onPage<QSpinBox>("slave_qnty_spin"), "7");
        QCOMPARE(cells(), QStringList({"10", "11", "12", "13", "14", "6", "7"}));
        typeCell(0, "99");
        QVERIFY(win->isConfigModified());
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(dev.sync());
        QByteArray written = heldImage();
        set(written, 1, 42);
        set(written, 52, 4);
        written.replace(71 - spanStart, 3, QByteArray::fromHex("360005"));
        written.replace(56 - spanStart, 2, QByteArray::fromHex("03e8"));
        set(written, 59, 7);
        const QByteArray writtenList = QByteArray::fromHex("630b0c0d0e0607");
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), written.toHex());
        QCOMPARE(dev.memory(listStart, 7).toHex(), writtenList.toHex());
        QCOMPARE(dev.memory(listStart + 7, 1).toHex(), QByteArray("5a"));

        // Compared: equal, then one cell differs.
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("cmp_dest")->text(), win->device()->title);
        QCOMPARE(table()->rowCount(), 2);
        ui()->back_btn->click();
        QCOMPARE(table()->rowCount(), 1);
        typeCell(2, "33");
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});
        ui()->back_btn->click();
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(cells(), QStringList({"99", "11", "33", "13", "14", "6", "7"}));

        // A wrong cell: refused with one box, nothing sent.
        typeCell(4, "11");
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        // In the language of the plug-in's catalogue.
        auto text = [](const char* source) { return QCoreApplication::translate("TZKV460", source); };
        QCOMPARE(messageTexts(), QStringList{listPlace() + text("%1 and %2 hold the same address %3")
                                                               .arg(text("No. %1").arg(2), text("No. %1").arg(5), "11")
                                             + "\n" + text(" Writing that data is not possible").trimmed() + "!"});
        QCOMPARE(dialogs->messages.at(0).title, QCoreApplication::translate("KCfgDevice", "Data is incorrect"));
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(dev.sync());
        QVERIFY(writesOf(dev).isEmpty());
        QVERIFY(win->isConfigModified());
        dialogs->messages.clear();
        typeCell(4, "14");

        // The firmware: the cell edited above is not written, so the upgrade
        // asks first. The device's settings, list included, are read before
        // the transfer, which leaves them erased, and go back to the device
        // after it. The edited cell stays on the page, unsaved.
        const QByteArray image = firmwareImage();
        const QString fw = firmwareFile("zkv460.fw", image);
        QVERIFY(!fw.isEmpty());
        dialogs->files = {fw};
        bool erased = false;
        const QMetaObject::Connection erase = connect(ui()->pbar, &QProgressBar::valueChanged, win.get(), [&](int v) {
            if (v > 0 && !erased) {
                erased = true;
                dev.setMemory(spanStart, QByteArray(spanSize, char(0xFF)));
                dev.setMemory(listStart, QByteArray(7, char(0xFF)));
            }
        });
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        disconnect(erase);
        QVERIFY(erased);
        QCOMPARE(messageTexts(), QStringList{overEditsText()});
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.finishes(), 1);
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), written.toHex());
        QCOMPARE(dev.memory(listStart, 8).toHex(), (writtenList + "\x5a").toHex());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), modelId);
        QCOMPARE(cells(), QStringList({"99", "11", "33", "13", "14", "6", "7"}));
        QVERIFY(win->isConfigModified());
    }

    // The address table is sized in the page's own look from the start:
    // a quantity changed and set back leaves it as it was.
    void addressTableHoldsItsSize()
    {
        make(true);
        KAbstractDeviceTile* group = win->groupTiles().first();
        win->tile_clicked(group);
        KAbstractDeviceTile* model = nullptr;
        for (KAbstractDeviceTile* t : group->children())
            if (t->devName == modelName)
                model = t;
        QVERIFY(model);
        win->tile_clicked(model);
        QVERIFY(win->device());
        QVERIFY(QTest::qWaitForWindowExposed(win.get(), 30000));
        QSpinBox* quantity = onPage<QSpinBox>("slave_qnty_spin");
        QCOMPARE(quantity->value(), 16);
        const QSize first = table()->size();
        type(quantity, "17");
        type(quantity, "16");
        QCOMPARE(cells().size(), 16);
        QCOMPARE(table()->size(), first);
    }

    // A second comparison without Back compares the page's own list, not
    // the table the first one widened: the difference stays marked, and
    // one Back gives the page back as it was.
    void secondComparisonKeepsTheMark()
    {
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        openConnected();
        // Fewer slaves on the page than on the device.
        type(onPage<QSpinBox>("slave_qnty_spin"), "3");
        QCOMPARE(cells(), QStringList({"10", "11", "12"}));
        const QStringList edited = snapshot();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        const QStringList marks = shownMarks();
        QVERIFY(marks.contains("slave_addrs_h"));
        for (int again = 0; again < 2; ++again) {
            ui()->compare_to_device_btn->click();
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            QCOMPARE(shownMarks(), marks);
        }
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(snapshot(), edited);
    }

    // A device list with an erased byte inside its quantity: the bytes as
    // they are, the erased one's cell empty and marked, the cells after it
    // with what the device holds. A comparison from a page holding 10..14
    // shows the device's list and marks only the erased slave; with a file
    // that holds no list (which shows the list opening it gives) every
    // difference. Each left with Back, the page keeps its cells. Write and
    // Save refuse, naming the cell, until the user gives it an address.
    void erasedByteInsideTheList()
    {
        make();
        SimZkv dev;
        QByteArray held = defaultImage();
        set(held, 59, 5);
        const QByteArray list = QByteArray::fromHex("0a0bff0d0e");
        plug(dev, held, list);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(cells(), QStringList({"10", "11", "", "13", "14"}));
        QCOMPARE(markedCells(), (QList<int>{2}));
        QCOMPARE(onPage<QSpinBox>("slave_qnty_spin")->value(), 5);
        const QStringList shown = snapshot();

        QByteArray text = "[Device]\r\nid = 36\r\nname = ZKV-460-110-000-110\r\n\r\n[ZKV]\r\nSlaves quantity = 5\r\n";
        {
            QFile f(path("nolist460.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        compareWithDevice();
        QCOMPARE(comparedCells(), QStringList({"10", "11", "\u2013", "13", "14"}));
        QCOMPARE(differingCells(), QList<int>());
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QCOMPARE(snapshot(), shown);
        compareWithFile("nolist460.cfg");
        QCOMPARE(comparedCells(), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(differingCells(), (QList<int>{0, 1, 2, 3, 4}));
        QVERIFY(shownMarks().contains("slave_addrs_h"));
        ui()->back_btn->click();
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(snapshot(), shown);
        QCOMPARE(markedCells(), (QList<int>{2}));
        QVERIFY(!win->isConfigModified());

        // The page holding 10..14: only the erased slave differs.
        typeCell(2, "12");
        QCOMPARE(markedCells(), QList<int>());
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(comparedCells(), QStringList({"10", "11", "\u2013", "13", "14"}));
        QCOMPARE(differingCells(), (QList<int>{2}));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});
        ui()->back_btn->click();

        // Emptied again: refused, naming the cell, in the words of each
        // operation.
        typeCell(2, "");
        QVERIFY(dev.sync());
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        auto text460 = [](const char* source) { return QCoreApplication::translate("TZKV460", source); };
        const QString empty = listPlace() + text460("%1: no address").arg(text460("No. %1").arg(3)) + "\n";
        QCOMPARE(messageTexts(), QStringList{empty + text460(" Writing that data is not possible").trimmed() + "!"});
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(dev.sync());
        QVERIFY(writesOf(dev).isEmpty());
        dialogs->messages.clear();
        dialogs->files = {path("refused.cfg")};
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList{empty + text460(" Saving that data is not possible").trimmed() + "!"});
        QVERIFY(!QFile::exists(path("refused.cfg")));
        dialogs->messages.clear();

        // Given an address, the page goes out whole.
        typeCell(2, "7");
        QCOMPARE(markedCells(), QList<int>());
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());
        QCOMPARE(dev.memory(listStart, 5).toHex(), QByteArray("0a0b070d0e"));
    }

    // A list read that fails partway fails the read and the comparison:
    // "Read device failed!", nothing of the device on the page, no
    // comparison shown. Once the device answers, the read goes through.
    void listReadFailingPartway()
    {
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        // The third address of the list goes unanswered.
        dev.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
            if (r.at(0) == 0x01 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) == listStart + 2)
                return QList<QByteArray>();
            return std::nullopt;
        });
        const QString failed = QCoreApplication::translate("core", "Read device failed") + "!";
        openConnected();
        QCOMPARE(messageTexts(), QStringList{failed});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(onPage<QSpinBox>("slave_qnty_spin")->value(), 16);
        QCOMPARE(onPage<QSpinBox>("polling_time_spin")->value(), 80);
        QCOMPARE(cells().size(), 16);
        QVERIFY(!win->isConfigModified());
        const QStringList before = snapshot();

        dialogs->messages.clear();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList{failed});
        QVERIFY(onPage<QLabel>("cmp_dest")->isHidden());
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(snapshot(), before);
        QVERIFY(!win->isConfigModified());

        dialogs->messages.clear();
        dev.setHandler(nullptr);
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(cells(), QStringList({"10", "11", "12", "13", "14"}));
    }

    // Cells that are no address, from the device and typed: every one is
    // marked as it arrives, and one refusal names them all, in the words
    // of the operation refused.
    void badCellsFromDeviceAndTyping()
    {
        make();
        SimZkv dev;
        plug(dev, heldImage(), QByteArray::fromHex("00f80a0a0e"));
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(cells(), QStringList({"0", "248", "10", "10", "14"}));
        QCOMPARE(markedCells(), (QList<int>{0, 1, 2, 3}));
        typeCell(4, "");
        QCOMPARE(markedCells(), (QList<int>{0, 1, 2, 3, 4}));

        QVERIFY(dev.sync());
        dev.clearReceived();
        // Each cell by its number and what it holds, where the user finds
        // it, in the order of the cells: Russian, as the plug-in speaks.
        const QString reasons = QString::fromUtf8("Настройки ведущего › Адреса ведомых › № 1: 0, № 2: 248 — адрес "
                                                  "должен быть от 1 до 247\n"
                                                  "Настройки ведущего › Адреса ведомых › № 3 и № 4 содержат один и "
                                                  "тот же адрес 10\n"
                                                  "Настройки ведущего › Адреса ведомых › № 5: адрес не задан\n");
        auto text = [](const char* source) { return QCoreApplication::translate("TZKV460", source); };
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(),
                 QStringList{reasons + text(" Writing that data is not possible").trimmed() + "!"});
        QVERIFY(dev.sync());
        QVERIFY(writesOf(dev).isEmpty());
        // The user is brought to the first cell named.
        QCOMPARE(win->focusWidget(), static_cast<QWidget*>(cell(0)));
        dialogs->messages.clear();
        dialogs->files = {path("bad.cfg")};
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList{reasons + text(" Saving that data is not possible").trimmed() + "!"});
        QVERIFY(!QFile::exists(path("bad.cfg")));
        dialogs->messages.clear();

        for (int c = 0; c < 5; ++c)
            typeCell(c, QString::number(20 + c));
        QCOMPARE(markedCells(), QList<int>());
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(listStart, 6).toHex(), QByteArray("1415161718ff"));
    }

    // A file edited by hand: section lines with a comment or blanks around
    // them are read as the key lines are, and a section the file lacks
    // gives its rows their defaults, never the page's earlier edits.
    void sectionLinesAndMissingSections()
    {
        make();
        const QByteArray written = defaultFile();
        {
            QFile f(path("plain.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(written);
        }
        dialogs->files = {path("plain.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        // Edited: the ZKV link's baud rate, the PLC address, the polling time.
        onFace<QComboBox>(false, "baud_rate_combo")->setCurrentIndex(0);
        type(onFace<QSpinBox>(true, "mb_address_spin"), "55");
        type(onPage<QSpinBox>("polling_time_spin"), "700");
        QVERIFY(win->isConfigModified());

        QByteArray byHand = written;
        byHand.replace("[Master]\r\n", "[Master] ; the ZKV link\r\n");
        byHand.replace("[Slave]\r\n", "  [Slave] \r\n");
        byHand.replace("Baud rate index = 4", "Baud rate index = 2");
        byHand.replace("Modbus address = 1\r\n", "Modbus address = 33\r\n");
        byHand.remove(byHand.indexOf("[ZKV]"), byHand.indexOf("[Master]") - byHand.indexOf("[ZKV]"));
        {
            QFile f(path("byhand.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(byHand);
        }
        compareWithFile("byhand.cfg");
        QCOMPARE(onFace<QLabel>(false, "baud_rate_cmp")->text(), QString("38400"));
        QCOMPARE(onFace<QLabel>(true, "mb_address_cmp")->text(), QString("33"));
        QCOMPARE(onPage<QLabel>("polling_time_cmp")->text(), "80" + onPage<QSpinBox>("polling_time_spin")->suffix());
        QVERIFY(shownMarks().contains("polling_time_h"));
        ui()->back_btn->click();

        dialogs->files = {path("byhand.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(!win->isConfigModified());
        QCOMPARE(onFace<QComboBox>(false, "baud_rate_combo")->currentText(), QString("38400"));
        QCOMPARE(onFace<QSpinBox>(true, "mb_address_spin")->value(), 33);
        QCOMPARE(onPage<QSpinBox>("polling_time_spin")->value(), 80);
        QCOMPARE(onPage<QSpinBox>("slave_qnty_spin")->value(), 16);
        QCOMPARE(cells(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                       "15", "16"}));
        compareWithFile("byhand.cfg");
        QCOMPARE(shownMarks(), QStringList());
    }

    // A device holding a polling time the page cannot show: the read marks
    // it, the write is refused in one box naming the row and sends nothing;
    // once the user gives it a value, the write goes out.
    void rowsThePageCannotHoldAreNotWritten()
    {
        make();
        SimZkv dev;
        QByteArray held = heldImage();
        held.replace(56 - spanStart, 2, QByteArray::fromHex("ffff"));
        plug(dev, held, heldList);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());

        QVERIFY(dev.sync());
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts().size(), 1);
        QCOMPARE(dialogs->messages.at(0).title, QCoreApplication::translate("KCfgDevice", "Data is incorrect"));
        QVERIFY2(messageTexts().at(0).contains("\n" + win->device()->tabs->tabText(0) + " › "
                                               + onPage<QLabel>("polling_time_label")->text() + ": "),
                 qPrintable(messageTexts().at(0)));
        QVERIFY(dev.sync());
        QVERIFY(writesOf(dev).isEmpty());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());

        type(onPage<QSpinBox>("polling_time_spin"), "200");
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts().size(), 1);
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage().toHex());
        QCOMPARE(dev.memory(listStart, 6).toHex(), heldList.toHex());
    }

    // The device holds a list the page refuses to write (a repeated
    // address and an erased byte inside it): the upgrade gives it back as
    // it was, whatever the page could write, and leaves the page alone.
    void upgradeGivesBackAListThePageWouldRefuse()
    {
        make();
        SimZkv dev;
        QByteArray held = heldImage();
        set(held, 59, 7);
        const QByteArray list = QByteArray::fromHex("0a0b0c0d0aff5a");
        plug(dev, held, list);
        openConnected();
        // Seven slaves, the sixth erased: its cell empty, the seventh's 90.
        QCOMPARE(cells(), QStringList({"10", "11", "12", "13", "10", "", "90"}));
        const QStringList shown = snapshot();
        const QString fw = firmwareFile("zkv460-dup.fw", firmwareImage());
        QVERIFY(!fw.isEmpty());
        QVERIFY(dev.sync());
        dev.clearReceived();
        dialogs->files = {fw};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.finishes(), 1);
        // Span, the list as long as the quantity, and the id.
        QMap<int, int> expected;
        for (int a = 0; a < spanSize; ++a)
            expected.insert(spanStart + a, uchar(held.at(a)));
        for (int i = 0; i < list.size(); ++i)
            expected.insert(listStart + i, uchar(list.at(i)));
        expected.insert(104, modelId);
        QCOMPARE(writesOf(dev), expected);
        QCOMPARE(dev.memory(listStart, 7).toHex(), list.toHex());
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());
    }

    // The list cannot be read: nothing is sent, and the user is told.
    void upgradeWithAListThatCannotBeRead()
    {
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        openConnected();
        const QStringList shown = snapshot();
        QVERIFY(dev.sync());
        dev.clearReceived();
        dev.setHandler([](const QByteArray& r) -> std::optional<QList<QByteArray>> {
            if (r.at(0) == 0x01 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) == listStart + 3)
                return QList<QByteArray>();
            return std::nullopt;
        });
        dialogs->files = {firmwareFile("zkv460.fw", firmwareImage())};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(),
                 QStringList{QCoreApplication::translate(
                                 "TZKVDevice", "The device's settings could not be read, so they could not be kept "
                                               "through the upgrade. Nothing was sent to the device: the firmware is "
                                               "not upgraded") +
                             "!"});
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(dev.sync());
        for (const QByteArray& r : dev.received())
            QVERIFY(r.at(0) == 0x01 || r.at(0) == 0x05);
        QVERIFY(dev.blocks().isEmpty());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage().toHex());
        QCOMPARE(snapshot(), shown);
    }

    // New firmware that starts from erased settings (Modbus address, baud
    // rate, parity, the list: all 0xFF) and does not take the write-back
    // at once, over a page with an unsaved cell: the upgrade asks first,
    // and declined sends nothing. Agreed, the settings are read again after
    // the write-back and written once more. Taken the second time, the
    // upgrade succeeds and the page keeps its own unsaved edit. Never
    // taken, the upgrade reports no success, one box says so, and what the
    // device held before is on the page in place of the edit (the
    // comparison shown before left), unsaved: the user can save it, and
    // write it once the device takes writes.
    void upgradeWhoseSettingsTheDeviceDoesNotTake_data()
    {
        QTest::addColumn<int>("ignoredRounds");
        QTest::newRow("taken the second time") << 1;
        QTest::newRow("never taken") << -1;
    }
    void upgradeWhoseSettingsTheDeviceDoesNotTake()
    {
        QFETCH(int, ignoredRounds);
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        const QStringList held = snapshot();
        typeCell(0, "99");
        const QStringList edited = snapshot();
        QVERIFY(win->isConfigModified());
        saveFile("edited.cfg");
        typeCell(0, "98");
        compareWithFile("edited.cfg");
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});

        dev.setNewFirmware({{spanStart, spanSize}, {listStart, 5}}, ignoredRounds);
        QVERIFY(dev.sync());
        dev.clearReceived();
        const QString fw = firmwareFile("zkv460.fw", firmwareImage());
        dialogs->files = {fw};
        dialogs->answers = {QMessageBox::No};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{overEditsText()});
        QVERIFY(dev.sync());
        QCOMPARE(dev.finishes(), 0);
        QVERIFY(dev.blocks().isEmpty());
        QVERIFY(writesOf(dev).isEmpty());
        QCOMPARE(cells().first(), QString("98"));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});
        QVERIFY(win->isConfigModified());
        dialogs->messages.clear();
        dev.clearReceived();

        dialogs->files = {fw};
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        QVERIFY(dev.sync());
        QCOMPARE(dev.finishes(), 1);
        // The span and the list went back twice (the second time taken or
        // not), the id with each.
        int idWrites = 0;
        for (const QByteArray& r : dev.received())
            if (r.at(0) == 0x02 && (uchar(r.at(1)) << 8 | uchar(r.at(2))) == 104)
                ++idWrites;
        QCOMPARE(idWrites, 2);
        if (ignoredRounds > 0) {
            QCOMPARE(messageTexts(), QStringList{overEditsText()});
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
            QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage().toHex());
            QCOMPARE(dev.memory(listStart, 6).toHex(), heldList.toHex());
            QCOMPARE(cells().first(), QString("98"));
            QVERIFY(win->isConfigModified());
            return;
        }
        auto text = [](const char* source) { return QCoreApplication::translate("TZKVDevice", source); };
        QCOMPARE(messageTexts(), QStringList({overEditsText(), settingsNotTakenText(true)}));
        QCOMPARE(dialogs->messages.at(1).title, text("Firmware upgrade"));
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QCOMPARE(dev.memory(spanStart, spanSize), QByteArray(spanSize, char(0xFF)));
        // What the device held, on the page; the comparison gone.
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(snapshot(), held);
        QVERIFY(snapshot() != edited);
        QVERIFY(win->isConfigModified());

        // Not lost: saved to a file, and written once the device takes it.
        dialogs->messages.clear();
        saveFile("kept.cfg");
        QCOMPARE(zkvtest::keyValue(fileBytes(path("kept.cfg")), "Slave", "Modbus address"), QString("17"));
        QVERIFY(fileBytes(path("kept.cfg")).endsWith("ZKV_Addr =  10  11  12  13  14\r\n"));
        dev.setNewFirmware({}, 0);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage().toHex());
        QCOMPARE(dev.memory(listStart, 6).toHex(), heldList.toHex());
    }

    // A ZKV-314 block plugged in where the page's block was while the
    // upgrade asks about the page's unsaved changes: neither the ZKV-460
    // firmware nor the page's id reaches it, and the user is told.
    void blockSwappedInWhileAsked()
    {
        make();
        SimZkv dev, zkv314;
        plug(dev, heldImage(), heldList);
        openConnected();
        typeCell(0, "99");
        QVERIFY(win->isConfigModified());
        setUpBlock(zkv314, 12, {{1, QByteArray::fromHex("11020202")}});
        const QByteArray otherHeld = zkv314.memory(0, 0x80);
        dialogs->files = {firmwareFile("zkv460.fw", firmwareImage())};
        dialogs->answers = {QMessageBox::Yes};
        bool swapped = false;
        dialogs->onMessage = [&](const ScriptedDialogs::Message& box) {
            if (swapped || box.text != overEditsText())
                return;
            swapped = true;
            unplug(dev);
            QVERIFY(win->usbTransport()->adopt(zkv314.plug()));
            QVERIFY(zkv314.sync());
            zkv314.clearReceived();
        };
        ui()->upgrade_btn->click();
        QVERIFY(swapped);
        // The question, the word about a block no installed series knows,
        // the refusal.
        QCOMPARE(messageTexts().size(), 3);
        QCOMPARE(messageTexts().first(), overEditsText());
        QCOMPARE(messageTexts().last(),
                 upgradeText("The device was disconnected or changed while the question was open. Nothing was "
                             "sent to any device: the firmware is not upgraded") + "!");
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(zkv314.sync());
        QVERIFY(zkv314.blocks().isEmpty());
        QCOMPARE(zkv314.finishes(), 0);
        QVERIFY(writesOf(zkv314).isEmpty());
        QCOMPARE(zkv314.memory(0, 0x80).toHex(), otherHeld.toHex());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(cells().first(), QString("99"));
        QVERIFY(win->isConfigModified());
    }

    // A cell the user changes by typing, emptied or left holding no
    // address included, is an unsaved change: Back asks before the page
    // goes.
    void typedCellIsAChange_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("typed"); // into the second cell; "@9": its middle digit typed over
        QTest::addColumn<QString>("cell");  // what it holds then
        QTest::newRow("emptied") << QByteArray::fromHex("0a0b0c0d0e") << "" << "";
        QTest::newRow("a marked cell emptied") << QByteArray::fromHex("0af80c0d0e") << "" << "";
        QTest::newRow("a marked cell's middle digit typed over")
            << QByteArray::fromHex("0af80c0d0e") << "@9" << "298";
    }
    void typedCellIsAChange()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        make();
        SimZkv dev;
        plug(dev, heldImage(), list);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(!win->isConfigModified());
        if (typed.startsWith('@')) {
            QLineEdit* e = this->cell(1);
            e->setFocus();
            e->setCursorPosition(1);
            e->cursorForward(true, 1);
            QTest::keyClicks(e, typed.mid(1));
        } else {
            typeCell(1, typed);
        }
        QCOMPARE(cells().at(1), cell);
        QVERIFY(win->isConfigModified());

        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages.at(0).title, QString("Your configuration is modified"));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(cells().at(1), cell);
        dialogs->answers = {QMessageBox::Yes};
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
    }

    // Three failures said as they are: the blocks refused by the device, a
    // damaged firmware file (and where), a raw image without the slave
    // list. Each leaves the page and the device as they were.
    void failuresSaidAsTheyAre_data()
    {
        QTest::addColumn<QString>("kind"); // "refused", "file" (the firmware text), "image" (its bytes)
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("tail");
        const QByteArray good = firmwareImage().toHex().toUpper();
        const QString nothingSent = " Nothing was sent to the device";
        QTest::newRow("blocks refused") << "refused" << good << "TZKVDevice"
                                        << "The device refused the firmware transfer: the firmware is not upgraded"
                                        << QStringList() << QString();
        // Blocks of 130 and 63 bytes before the third, whose last data
        // byte is gone.
        QTest::newRow("firmware file: a cut block")
            << "file" << good.left(good.size() - 2) << "TZKVDevice"
            << "The firmware file is damaged: its block %1, from character %2, is cut off by the end of the file."
            << QStringList({"3", "387"}) << nothingSent;
        QByteArray notHex = good;
        notHex[300] = 'x';
        QTest::newRow("firmware file: a pair that is no hexadecimal number")
            << "file" << notHex << "TZKVDevice"
            << "The firmware file is damaged: its character %1 is no hexadecimal digit." << QStringList{"301"}
            << nothingSent;
        QTest::newRow("firmware file: empty") << "file" << QByteArray() << "TZKVDevice"
                                              << "The firmware file is empty." << QStringList() << nothingSent;
        // Damage before the model tag or inside it: named as such, not as
        // another model's file (and judged before the page's edit is asked
        // about).
        QTest::newRow("firmware file: a UTF-8 byte-order mark")
            << "file" << QByteArray("\xEF\xBB\xBF") + good << "TZKVDevice"
            << "The firmware file is damaged: its character %1 is no hexadecimal digit." << QStringList{"1"}
            << nothingSent;
        QByteArray tagBlank = good;
        tagBlank[133] = ' ';
        QTest::newRow("firmware file: a blank inside the model tag")
            << "file" << tagBlank << "TZKVDevice"
            << "The firmware file is damaged: its character %1 is no hexadecimal digit." << QStringList{"134"}
            << nothingSent;
        // Address 0 and the span: the quantity says five slaves.
        const QByteArray span = QByteArray(1, char(0xFF)) + heldImage();
        const QString reading = " Reading that data is not possible";
        QTest::newRow("image: the span only")
            << "image" << span << "TZKV460"
            << "The file holds no slave address list: it ends before byte %1, where the list of its %2 slaves starts."
            << QStringList({"111", "5"}) << reading;
        QTest::newRow("image: three of five addresses")
            << "image" << span + QByteArray(listStart - span.size(), char(0xFF)) + heldList.left(3) << "TZKV460"
            << "The file holds only %1 of its %2 slave addresses: it ends at byte %3." << QStringList({"3", "5", "114"})
            << reading;
    }
    void failuresSaidAsTheyAre()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QStringList, args);
        QFETCH(QString, tail);
        serviceMode = kind == "image";
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        typeCell(0, "99");
        const QStringList shown = snapshot();
        QVERIFY(dev.sync());
        dev.clearReceived();

        const QString name = kind == "image" ? "image.bin" : "zkv460.fw";
        {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(input);
        }
        dialogs->files = {path(name)};
        // The page's edit: an upgrade that reaches the device asks first.
        QStringList asked;
        if (kind == "refused") {
            dev.refuseBlocks(4);
            dialogs->answers = {QMessageBox::Yes};
            asked << overEditsText();
        }
        (kind == "image" ? ui()->read_bin_file_btn : ui()->upgrade_btn)->click();

        QString expected = QCoreApplication::translate(context.toUtf8(), source.toUtf8());
        for (const QString& a : args)
            expected = expected.arg(a);
        if (!tail.isEmpty())
            expected += QCoreApplication::translate(context.toUtf8(), tail.toUtf8());
        QCOMPARE(messageTexts(), asked << expected + "!");
        QVERIFY(ui()->pbar->format() != "Done");
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QCOMPARE(snapshot(), shown);
        QVERIFY(dev.sync());
        // The device: nothing but reads, or, when it refused the blocks,
        // its settings given back.
        QCOMPARE(dev.finishes(), 0);
        QVERIFY(dev.blocks().isEmpty());
        if (kind != "refused")
            QVERIFY(writesOf(dev).isEmpty());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage().toHex());
        QCOMPARE(dev.memory(listStart, 6).toHex(), heldList.toHex());
    }

    void filesOfflineAndCompared()
    {
        make();
        SimZkv dev;
        plug(dev, heldImage(), heldList);
        openConnected();
        QCOMPARE(messageTexts(), QStringList());
        typeCell(1, "200");
        saveFile("block.cfg");
        const QByteArray text = fileBytes(path("block.cfg"));
        QVERIFY(text.startsWith("[Device]\r\nid = 36\r\nname = ZKV-460-110-000-110\r\n\r\n[ZKV]\r\n"));
        QVERIFY(text.endsWith("\r\n\r\n[ZKV_Addr]\r\nZKV_Addr =  10 200  12  13  14\r\n"));
        QVERIFY(text.contains("\r\n[Master]\r\nBaud rate index = 0\r\n"));
        QVERIFY(text.contains("\r\nInterframe interval = 100\r\n"));
        const QStringList shown = snapshot();

        // Opened in a window without the device.
        dev.unplug();
        win->usbTransport()->mon_disconnected();
        win.reset();
        make();
        dialogs->files = {path("block.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device()->dev_name(), QString(modelName));
        QVERIFY(!win->isConfigModified());
        QCOMPARE(snapshot(), shown);
        saveFile("again.cfg");
        QCOMPARE(fileBytes(path("again.cfg")), text);

        // Compared with the file: equal, then the list differs.
        ui()->compare_btn->click();
        dialogs->files = {path("block.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("cmp_dest")->text(), QString("block.cfg"));
        ui()->back_btn->click();
        typeCell(3, "77");
        dialogs->files = {path("block.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});
        ui()->back_btn->click();

        // A file whose list is gone shows the list opening it gives: the
        // slaves numbered up to its quantity.
        QByteArray cut = text;
        cut.truncate(cut.indexOf("[ZKV_Addr]"));
        {
            QFile f(path("nolist.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cut);
        }
        compareWithFile("nolist.cfg");
        QCOMPARE(comparedCells(), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"});
        ui()->back_btn->click();

        // Saved by hand: LF line ends, no line end after the last line, the
        // key without blanks and the addresses one blank apart. Compared,
        // it shows what opening it gives; opened, the page holds it.
        QByteArray byHand = text;
        byHand.replace("\r\n", "\n");
        byHand.replace("ZKV_Addr =  10 200  12  13  14\n", "ZKV_Addr=10 200 12 13 14");
        {
            QFile f(path("byhand.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(byHand);
        }
        compareWithFile("byhand.cfg");
        QCOMPARE(comparedCells(), QStringList({"10", "200", "12", "13", "14"}));
        QCOMPARE(shownMarks(), QStringList{"slave_addrs_h"}); // the page holds 77
        ui()->back_btn->click();
        dialogs->files = {path("byhand.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(snapshot(), shown);
        QCOMPARE(markedCells(), QList<int>());
        saveFile("fromhand.cfg");
        QCOMPARE(fileBytes(path("fromhand.cfg")), text);
    }
};

QTEST_MAIN(TestZkv460E2e)
#include "test_zkv_460_e2e.moc"
