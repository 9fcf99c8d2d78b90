/*
 * Tests the device tiles through their ui members and their tile_click signal. A group tile shows
 * and hides its children; a model tile emits itself; both tile kinds switch between a bus address
 * picture and boot details by address; specification texts are padded and invalid versions hide;
 * the connected-device tile sizes its name and forwards clicks. Resources are registered once in
 * initTestCase, before the tiles load their pictures. Tiles are shown before visibility checks,
 * because isVisible needs a shown window, while isHidden does not.
 */
#include "kshell.h"
#include "ktile.h"
#include "ui_kanydevicetile.h"
#include "ui_kconndevinfotile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Lets version values be stored in QTest data columns, as the boot version rows below need.
Q_DECLARE_METATYPE(version)

class TestTiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initShellResources(); }

    void groupTileTogglesChildren()
    {
        // A tile made with DevIdNone acts as a group: it carries the More/Less button and holds
        // other tiles instead of a model.
        KDeviceTile group(DevIdNone);
        group.set_button_text("More");
        KDeviceTile* kids[3];
        for (auto*& k : kids) {
            // Each child is parented to the group, so the children are deleted with the group when
            // the slot ends.
            k = new KDeviceTile(EVRTDevId(80));
            k->setParent(&group);
            group.add_child(k);
            QCOMPARE(k->mother, &group);
        }
        group.show();
        QSignalSpy clicks(&group, &KTile::tile_click);
        // The button flips its text to "Less" and shows all three children; a click on the group
        // itself flips everything back.
        group.ui->more_btn->click();
        QCOMPARE(group.ui->more_btn->text(), QString("Less"));
        QVERIFY(group.children_visible());
        for (auto* k : kids)
            QVERIFY(k->isVisible());
        QTest::mouseClick(&group, Qt::LeftButton);
        QCOMPARE(group.ui->more_btn->text(), QString("More"));
        for (auto* k : kids)
            QVERIFY(!k->isVisible());
        // Neither the button nor a click on the group emits tile_click; a group only toggles.
        QCOMPARE(clicks.count(), 0);

        // Removing a stranger changes nothing; removing the last child hides the button.
        KDeviceTile stranger(EVRTDevId(81));
        group.remove_child(&stranger);
        // The three added tiles are still counted after the stranger's removal.
        QCOMPARE(group.children().size(), 3);
        for (auto* k : kids)
            group.remove_child(k);
        QVERIFY(group.ui->more_btn->isHidden());
        QVERIFY(group.children().isEmpty());
    }

    void modelTileEmitsItself()
    {
        KDeviceTile tile(EVRTDevId(80));
        tile.show();
        QSignalSpy clicks(&tile, &KTile::tile_click);
        QTest::mouseClick(&tile, Qt::LeftButton);
        // On a model tile the button opens the model like any other click, so all three clicks are
        // counted.
        tile.ui->more_btn->click();
        // A click on the description reaches the tile too.
        QTest::mouseClick(tile.ui->device_desc, Qt::LeftButton);
        QCOMPARE(clicks.count(), 3);
        // Each emission carries the tile itself, as a KAbstractDeviceTile pointer, in its first
        // argument.
        for (const auto& c : clicks)
            QCOMPARE(c.at(0).value<KAbstractDeviceTile*>(), &tile);
        // The connection controls stay hidden on a model tile.
        QVERIFY(tile.ui->modbus_conn->isHidden());
        QVERIFY(tile.ui->serial_combo->isHidden());
    }

    void addressPictures()
    {
        KDeviceTile tile(DevIdVrt640x16);
        tile.show();
        // Boot version 2.0.1 is valid, so the boot details start out visible.
        tile.set_specs(version(1, 2, 3), version(2, 0, 1), 77);
        tile.show_specs(true);
        QVERIFY(tile.ui->boot_version->isVisible());

        // Address 12 is a bus address: the switch picture appears, the boot details go, and the
        // tooltip reads "Connected to Serial".
        tile.set_address(ECfgAddr(12));
        QCOMPARE(tile.address(), ECfgAddr(12));
        QVERIFY(tile.ui->device_addr_widget->isVisible());
        QVERIFY(!tile.ui->boot_version->isVisible());
        QVERIFY(!tile.ui->boot_label->isVisible());
        QCOMPARE(tile.ui->usb_conn->toolTip(), QString("Connected to Serial"));
        QVERIFY(!tile.ui->device_addr->pixmap(Qt::ReturnByValue).isNull());
        // The images are compared rather than the pixmaps, so that equal pictures loaded
        // separately still match.
        QCOMPARE(tile.ui->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr12").toImage());

        // The USB address brings the boot details back and hides the switch picture.
        tile.set_address(CfgAddrUsb);
        QVERIFY(tile.ui->boot_version->isVisible());
        QVERIFY(tile.ui->boot_label->isVisible());
        QVERIFY(!tile.ui->device_addr_widget->isVisible());
        QCOMPARE(tile.ui->usb_conn->toolTip(), QString("Connected to USB"));

        // With no address, neither the boot details nor the switch picture is shown.
        tile.set_address(CfgAddrNone);
        QVERIFY(!tile.ui->boot_version->isVisible());
        QVERIFY(!tile.ui->device_addr_widget->isVisible());
    }

    // Every bus address reads whole beside its switches: the picture leaves
    // a clear column at its right edge, and each digit stands apart.
    void addressPicturesWhole_data()
    {
        QTest::addColumn<int>("address");
        // One row per bus address, 8 to 15, named by its number.
        for (int a = 8; a <= 15; ++a)
            QTest::addRow("%d", a) << a;
    }
    void addressPicturesWhole()
    {
        QFETCH(int, address);
        const QImage image = QImage(QString::fromLatin1(busAddressPicture(unsigned(address)))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        // Columns right of the switch bank that hold ink.
        QList<int> inked;
        // Column 54 is where the scan starts, right of the switch bank. Each column is added once,
        // at its first pixel with alpha above 64, so inked lists columns in ascending order.
        for (int x = 54; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qAlpha(image.pixel(x, y)) > 64) {
                    inked << x;
                    break;
                }
            }
        }
        QVERIFY(!inked.isEmpty());
        // The right-most column must stay clear; ink reaching the last column means a digit is cut
        // off.
        QVERIFY2(inked.last() < image.width() - 1, qPrintable(QString("ink up to column %1").arg(inked.last())));
        // Runs of inked columns: one per digit.
        int runs = 0;
        // A new run starts wherever a column is not next to the previous inked one. Inked columns
        // 60, 61, 62, 66 and 67 make two runs, which is what address 12 needs, while address 9
        // needs one.
        for (int i = 0; i < inked.size(); ++i)
            if (i == 0 || inked.at(i) != inked.at(i - 1) + 1)
                ++runs;
        QCOMPARE(runs, QString::number(address).size());
    }

    void specTexts()
    {
        KDeviceTile tile(EVRTDevId(80));
        tile.show();
        tile.show_specs(true);
        tile.set_mfg_number(1234);
        // Manufacturing numbers are zero-padded to eight digits: 1234 becomes "00001234".
        QCOMPARE(tile.ui->mfg_number->text(), QString("00001234"));
        QCOMPARE(KTile::getMfgNumberText(42), QString("00000042"));
        tile.set_device_version(version(0, 0, 0));
        // An all-zero device version reads "NA" instead of a number.
        QCOMPARE(tile.ui->device_version->text(), QString("NA"));
        for (const version& bad : {version(0, 0, 0), version(255, 255, 255)}) {
            // A valid boot version is set before each bad one, so each check sees the bad version
            // hide details that were visible.
            tile.set_boot_version(version(1, 0, 0));
            QVERIFY(tile.ui->boot_version->isVisible());
            tile.set_boot_version(bad);
            QVERIFY(!tile.ui->boot_version->isVisible());
            QVERIFY(!tile.ui->boot_label->isVisible());
        }
        // Hiding the specifications leaves only the name among these labels.
        tile.show_specs(false);
        QVERIFY(!tile.ui->device_version->isVisible());
        QVERIFY(!tile.ui->mfg_number->isVisible());
        QVERIFY(!tile.ui->usb_conn->isVisible());
        QVERIFY(tile.ui->device_name->isVisible());
    }

    // A boot loader without a valid version shows nothing, whatever shows
    // the specs again, and nothing of the device shown before stays; an
    // erased manufacturing number is no number.
    void bootVersionAndNumberOfAnotherDevice_data()
    {
        // The version type has to be registered for this column.
        QTest::addColumn<version>("bad");
        QTest::newRow("all zero") << version(0, 0, 0);
        QTest::newRow("erased") << version(255, 255, 255);
    }
    void bootVersionAndNumberOfAnotherDevice()
    {
        QFETCH(version, bad);
        KDeviceTile tile(EVRTDevId(80));
        KConnDevInfoTile info;
        tile.show();
        info.show();
        // Both tile kinds go through the same KTile calls: first a valid device, then one with a
        // bad boot version and no number, each followed by show_specs and set_address, the two
        // calls that could show the boot details again.
        for (KTile* t : {static_cast<KTile*>(&tile), static_cast<KTile*>(&info)}) {
            t->set_specs(version(1, 0, 0), version(2, 0, 1), 42);
            t->show_specs(true);
            t->set_address(CfgAddrUsb);
            t->set_specs(version(1, 0, 0), bad, KTile::mfgNotSet);
            t->show_specs(true);
            t->set_address(CfgAddrUsb);
        }
        for (QLabel* label : {tile.ui->boot_version, tile.ui->boot_label, info.ui->boot_version, info.ui->boot_label})
            QVERIFY2(label->isHidden(), qPrintable(label->objectName()));
        // The text of the earlier boot version is cleared, not just hidden.
        QVERIFY(tile.ui->boot_version->text().isEmpty());
        QVERIFY(info.ui->boot_version->text().isEmpty());
        QCOMPARE(tile.ui->mfg_number->text(), QString("not set"));
        QCOMPARE(info.ui->mfg_number->text(), QString("not set"));
        // Per this check, the all-ones value is reported as "not set", like mfgNotSet.
        QCOMPARE(KTile::getMfgNumberText(0xFFFFFFFFu), QString("not set"));
        // The number getter returns an empty string when no number is set.
        QVERIFY(info.getMfgNumber().isEmpty());
        info.set_mfg_number(0);
        // Zero is a real number, unlike an unset one, and pads to "00000000".
        QCOMPARE(info.getMfgNumber(), QString("00000000"));
    }

    void pictureThatDoesNotLoadKeepsTheOld()
    {
        KDeviceTile tile(EVRTDevId(80));
        tile.set_image(":/usb");
        QVERIFY(!tile.ui->device_image->pixmap(Qt::ReturnByValue).isNull());
        const QImage before = tile.ui->device_image->pixmap(Qt::ReturnByValue).toImage();
        // A path that fails to load leaves the earlier picture in place instead of clearing it.
        tile.set_image(":/no/such/picture");
        QCOMPARE(tile.ui->device_image->pixmap(Qt::ReturnByValue).toImage(), before);
    }

    void infoTileNameSize_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("size");
        // Names of up to 16 characters get 26pt and longer ones 20pt.
        QTest::newRow("16") << 16 << "26pt";
        QTest::newRow("17") << 17 << "20pt";
        QTest::newRow("3") << 3 << "26pt";
    }

    void infoTileNameSize()
    {
        QFETCH(int, length);
        QFETCH(QString, size);
        KConnDevInfoTile tile;
        // A long name first shrinks the font, so the row checks that a shorter name restores 26pt.
        tile.set_vis_name(QString(20, 'L')); // a long name first
        tile.set_vis_name(QString(length, 'N'));
        QVERIFY(tile.ui->device_name->styleSheet().contains("font-size: " + size));
        QCOMPARE(tile.ui->device_name->text(), QString(length, 'N'));
    }

    void infoTileClick()
    {
        KConnDevInfoTile info;
        info.show();
        QSignalSpy clicks(&info, &KTile::tile_click);
        // Not tied to a model tile yet: nothing to open.
        QTest::mouseClick(&info, Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        KDeviceTile model(EVRTDevId(80));
        // Once linked, a click emits the linked model tile, not the info tile.
        info.deviceTile = &model;
        QTest::mouseClick(&info, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<KAbstractDeviceTile*>(), &model);
    }

    void infoTileAddress()
    {
        KConnDevInfoTile info;
        info.show();
        info.set_specs(version(1, 0, 0), version(1, 0, 0), 5);
        info.show_specs(true);
        info.set_address(CfgAddrUsb);
        // This tile reports its connection on device_conn rather than usb_conn.
        QCOMPARE(info.ui->device_conn->toolTip(), QString("Connected to USB"));
        QVERIFY(info.ui->boot_label->isVisible());
        info.set_address(ECfgAddr(9));
        QCOMPARE(info.ui->device_conn->toolTip(), QString("Connected to Serial"));
        QVERIFY(info.ui->device_addr_widget->isVisible());
        QCOMPARE(info.ui->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr9").toImage());
        // The connected-device tile has no caption member for the number:
        // hiding the specs leaves "serial number" in place.
        info.show_specs(false);
        QVERIFY(info.ui->mfg_label->isVisible());
        QVERIFY(!info.ui->mfg_number->isVisible());
        // The number is still returned after its label is hidden.
        QCOMPARE(info.getMfgNumber(), QString("00000005"));
    }
};

QTEST_MAIN(TestTiles)
#include "test_tiles.moc"
