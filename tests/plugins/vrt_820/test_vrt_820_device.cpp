// The VRT-820 device model as its page shows it: the state each variant is
// built in, the image and the file of its defaults, the value hooks, the
// reset, the coding pairing, files and images into the page, and the names
// the factory takes.
#include "kbitwidget.h"
#include "kparamdescr.h"
#include "kvrt820_form.h"
#include "kwidgettreeitem.h"
#include "scripteddialogs.h"
#include "vrt_820_testing.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>
#include <cmath>

using namespace vrt820test;

namespace {

// The image bytes of addresses 10 to 37.
QByteArray span(const QByteArray& image)
{
    // Drops the ten leading bytes, which defaultImage checks are all 0xFF, so that comparisons
    // cover only addresses 10 onward; a 38-byte image leaves 28 bytes.
    return image.mid(10);
}

// Builds the expected 28 bytes for a model index, which must lie in 0 to 5 because head has six
// rows: an 8-byte head per model, then 4 bytes, then eleven 0xFF bytes, then 5 bytes, so 8 + 4 +
// 11 + 5 = 28.
QByteArray defaultSpan(int model)
{
    // Commutations, two unused bytes, codings, directions, safe enable, an
    // unused byte, safe masks, eleven unused bytes, UART protocol and baud
    // rate, an unused byte, stop bits and parity.
    const char* const head[] = {"0201ffff03030102", "0201ffff03030102", "0201ffff03030102",
                                "0003ffff01040101", "0201ffff03030102", "0300ffff04010202"};
    // The 22 'f' characters are hex digits, so they give eleven 0xFF bytes. fromHex converts the
    // joined text as one string.
    return QByteArray::fromHex(QByteArray(head[model]) + "00ff0000" + QByteArray(22, 'f') + "0007ff0107");
}

// The exact text write_config must produce on a fresh page. Lines end in CRLF and each section
// ends with a blank line, so key order and spacing are compared as well as the values.
QByteArray defaultFileText(int model)
{
    // These values equal the bytes of defaultSpan's head. For model 3 the head starts 00 03 ff ff
    // 01 04, and here TX has commutation 0 and coding 1 while RX has commutation 3 and coding 4.
    const char* const fiber[] = {
        "[Fiber TX]\r\nCommutation = 2\r\nLine coding = 3\r\n\r\n[Fiber RX]\r\nCommutation = 1\r\nLine coding = 3\r\n",
        "[Fiber TX]\r\nCommutation = 2\r\nLine coding = 3\r\n\r\n[Fiber RX]\r\nCommutation = 1\r\nLine coding = 3\r\n",
        "[Fiber TX]\r\nCommutation = 2\r\nLine coding = 3\r\n\r\n[Fiber RX]\r\nCommutation = 1\r\nLine coding = 3\r\n",
        "[Fiber TX]\r\nCommutation = 0\r\nLine coding = 1\r\n\r\n[Fiber RX]\r\nCommutation = 3\r\nLine coding = 4\r\n",
        "[Fiber TX]\r\nCommutation = 2\r\nLine coding = 3\r\n\r\n[Fiber RX]\r\nCommutation = 1\r\nLine coding = 3\r\n",
        "[Fiber TX]\r\nCommutation = 3\r\nLine coding = 4\r\n\r\n[Fiber RX]\r\nCommutation = 0\r\nLine coding = 1\r\n",
    };
    // The port 1 and port 2 directions equal the last two head bytes of defaultSpan: model 0 ends
    // 01 02, model 3 ends 01 01, model 5 ends 02 02.
    const char* const directions[] = {"1", "1", "1", "1", "1", "2"};
    const char* const directions2[] = {"2", "2", "2", "1", "2", "2"};
    // The name line copies modelNames[model] as it stands, so the file names the same variant the
    // page was built as.
    return QByteArray("[Device]\r\nid = 60\r\nname = ") + modelNames[model] + "\r\n\r\n" + fiber[model] + "\r\n"
           + "[Port 1]\r\nDirection = " + directions[model] + "\r\nSafe state = 0\r\n\r\n"
           + "[Port 2]\r\nDirection = " + directions2[model] + "\r\nSafe state = 0\r\n\r\n"
           + "[UART]\r\nUART baudrate = 7\r\nUART parity = 7\r\nUART stop bits = 1\r\nUART proto = 0\r\n\r\n"
           + "[Common]\r\nSafe state enable = 0\r\n\r\n";
}

// Takes a position in the full commutation list, not in a combo's offer; the index must be valid
// for at(). Code 1 is Port 1, 2 is Port 2, 3 is "Two ports" and 4 is the UART.
const QString& comm(int code)
{
    return KVRT820::optical_commutations.at(code);
}

// Takes a position in the full coding list. The stored coding byte is this position plus one, so a
// head byte 03 shows as mode(2).
const QString& mode(int position)
{
    return KVRT820::optical_modes.at(position);
}

} // namespace

// Each private slot is a Qt Test function, and each _data slot fills the rows of the slot with its
// name. Qt Test calls init before each test function and cleanup after it.
class TestVrt820Device : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void models_data();
    // The three per-model tests forward to models_data, so all three run once for every model
    // index.
    void construction_data() { models_data(); }
    void construction();
    void form();
    void defaultImage_data() { models_data(); }
    void defaultImage();
    void defaultFile_data() { models_data(); }
    void defaultFile();
    void reset();
    void valueHooks_data();
    void valueHooks();
    void codingPairing();
    void codingKeptThroughTwoPorts();
    void safeBitsFromKeyboard();
    void modifiedOnlyByTheUser();
    void fileRoundTrip();
    void fileOfAnotherModel();
    void fileWithoutDirections();
    void imageIntoPage_data();
    void imageIntoPage();
    void factoryNames_data();
    void factoryNames();

private:
    // The scripted dialogs stand for real message boxes. A fresh one is built by init for each
    // test and destroyed by cleanup.
    std::unique_ptr<ScriptedDialogs> dialogs;
};

void TestVrt820Device::init()
{
    // A new script for each test, so message texts collected by one test never fail another.
    dialogs = std::make_unique<ScriptedDialogs>();
}

void TestVrt820Device::cleanup()
{
    // The script goes first, so that a failing check leaves no box to a
    // real dialog.
    const QStringList texts = dialogs->messageTexts();
    dialogs.reset();
    // Any message text collected during the test fails it, and all the texts are printed joined by
    // " / ".
    QVERIFY2(texts.isEmpty(), qPrintable(texts.join(" / ")));
}

void TestVrt820Device::models_data()
{
    // One row per model index, named after modelNames, running from 0 to vrt820ModelQnty - 1.
    QTest::addColumn<int>("model");
    for (int m = 0; m < vrt820ModelQnty; ++m)
        QTest::newRow(modelNames[m]) << m;
}

void TestVrt820Device::construction()
{
    // A fresh page per model. The expected isolations and optics come from the same vrt820Variants
    // row the page should be built from.
    QFETCH(int, model);
    auto page = makePage(model);
    Ui_KVRT820* ui = page->form();
    const int port1 = vrt820Variants[model][0];
    const int port2 = vrt820Variants[model][1];
    const int optics = vrt820Variants[model][2];
    QCOMPARE(int(page->id), 60);
    QCOMPARE(page->dev_name(), QString(modelNames[model]));
    QCOMPARE(page->vis_name(), page->dev_name());
    QCOMPARE(page->port1Isolation(), port1);
    QCOMPARE(page->port2Isolation(), port2);
    QCOMPARE(page->opticsKind(), optics);
    // mid(8) keeps what follows the family part of the name. For a name shaped like VRT-820-023
    // that is 023, which ends the resource path.
    QCOMPARE(page->picture(), QString(":/vrt820/vrt-820-") + QString(modelNames[model]).mid(8));
    const char* const descriptions[] = {
        "Port 1 has no galvanic isolation. Port 2 has no galvanic isolation. The device contains both an optical "
        "receiver and an optical transmitter.",
        "Port 1 has no galvanic isolation. Port 2 is galvanically isolated and can only work as an input. The device "
        "contains both an optical receiver and an optical transmitter.",
        "Port 1 is galvanically isolated and can only work as an output. Port 2 has no galvanic isolation. The device "
        "contains both an optical receiver and an optical transmitter.",
        "Port 1 is galvanically isolated and can only work as an output. Port 2 is galvanically isolated and can only "
        "work as an output. The device contains only an optical receiver.",
        "Port 1 is galvanically isolated and can only work as an output. Port 2 is galvanically isolated and can only "
        "work as an input. The device contains both an optical receiver and an optical transmitter.",
        "Port 1 is galvanically isolated and can only work as an input. Port 2 is galvanically isolated and can only "
        "work as an input. The device contains only an optical transmitter.",
    };
    QCOMPARE(page->description(), QString(descriptions[model]));
    QVERIFY(page->can_save_config() && page->can_load_config() && page->can_compare_config()
            && page->can_compare_to_device() && page->can_write_cfg_to_device() && page->can_read_cfg_from_device()
            && page->can_upgrade() && page->can_write_mfg_number() && page->can_save_device_data()
            && page->can_load_device_data() && page->can_defaults());
    QVERIFY(!page->can_advanced_settings());
    // Only fixed configuration 0, the reset to defaults, is accepted. defaultImage and reset rely
    // on it.
    QVERIFY(!page->set_fixed_config(1));
    QCOMPARE(page->tabs->count(), 1);
    QCOMPARE(page->tabs->tabText(0), QString("Device settings"));

    // What the page shows.
    const bool hasTx = optics != opticsRx;
    const bool hasRx = optics != opticsTx;
    // The expected default commutations depend on the optics. A receiver-only variant gets tx 0
    // and rx 3, a transmitter-only one gets tx 3 and rx 0, and a variant with both gets tx 2 and
    // rx 1, as in defaultFileText for models 3, 5 and 0.
    const int tx = optics == opticsRx ? 0 : optics == opticsTx ? 3 : 2;
    const int rx = optics == opticsRx ? 3 : optics == opticsTx ? 0 : 1;
    QCOMPARE(ui->optical_tx_comm_combo->currentText(), comm(tx));
    QCOMPARE(ui->optical_rx_comm_combo->currentText(), comm(rx));
    // With both optics the combos offer only part of the full list: tx offers codes 0, 2 and 4, rx
    // offers 0, 1 and 4. Both codings start at mode(2), stored as 03.
    if (optics == opticsBoth) {
        QCOMPARE(items(ui->optical_tx_comm_combo), QStringList({comm(0), comm(2), comm(4)}));
        QCOMPARE(items(ui->optical_rx_comm_combo), QStringList({comm(0), comm(1), comm(4)}));
        QCOMPARE(ui->optical_tx_coding_combo->currentText(), mode(2));
        QCOMPARE(ui->optical_rx_coding_combo->currentText(), mode(2));
        QCOMPARE(page->portCombo(1)->currentText(), QString("Outputs"));
        QCOMPARE(page->portCombo(2)->currentText(), QString("Inputs"));
    } else {
        // With a single direction only that direction's coding is checked, at mode(3), stored as
        // 04. Both ports take one direction: Inputs when the device only transmits, Outputs when
        // it only receives.
        QComboBox* used = hasTx ? ui->optical_tx_coding_combo : ui->optical_rx_coding_combo;
        QCOMPARE(used->currentText(), mode(3));
        const QString dir = hasTx ? "Inputs" : "Outputs";
        QCOMPARE(page->portCombo(1)->currentText(), dir);
        QCOMPARE(page->portCombo(2)->currentText(), dir);
    }
    QCOMPARE(items(page->portCombo(1)), QStringList({"Off", "Outputs", "Inputs"}));
    // The port combos are disabled, so the user cannot set a direction. The page sets them from
    // the commutations.
    QVERIFY(!page->portCombo(1)->isEnabled() && !page->portCombo(2)->isEnabled());
    // These defaults agree with the stored values. "115200" is position 6 and stored as 7, "No
    // parity" is position 0 and stored as 7, and "1 bit" is position 0 and stored as 1;
    // valueHooks_data traces these mappings.
    QCOMPARE(ui->baud_rate_combo->currentText(), QString("115200"));
    QCOMPARE(ui->parity_combo->currentText(), QString("No parity"));
    QCOMPARE(ui->stop_bits_combo->currentText(), QString("1 bit"));
    QCOMPARE(ui->uart_proto_combo->currentText(), QString("RS-232"));
    QCOMPARE(ui->safe_used_combo->currentText(), QString("No"));
    for (int port : {1, 2}) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each port has eight safe-state boxes, labelled 1 to 8, all clear. The comparison
            // boxes carry the same labels but stay disabled.
            QVERIFY(!page->safeBits(port)->testBit(bit));
            QCOMPARE(page->safeBits(port)->getCheckBox(bit)->text(), QString::number(bit + 1));
            QCOMPARE(page->safeCmpBits(port)->getCheckBox(bit)->text(), QString::number(bit + 1));
        }
        QVERIFY(!page->safeCmpBits(port)->isEnabled());
    }

    // Rows.
    QCOMPARE(ui->optical_tx_caption->isVisible(), hasTx);
    // Transmitter rows show only with a transmitter, and receiver and safe-state rows only with a
    // receiver. The UART rows stay hidden because neither default commutation is code 4;
    // fileRoundTrip shows them once the transmitter is on code 4.
    QCOMPARE(ui->optical_tx_comm_combo->isVisible(), hasTx);
    QCOMPARE(ui->optical_tx_coding_combo->isVisible(), hasTx);
    QCOMPARE(ui->optical_rx_caption->isVisible(), hasRx);
    QCOMPARE(ui->optical_rx_comm_combo->isVisible(), hasRx);
    QCOMPARE(ui->optical_rx_coding_combo->isVisible(), hasRx);
    QVERIFY(ui->port_caption->isVisible() && page->portCombo(1)->isVisible() && page->portCombo(2)->isVisible());
    QVERIFY(!ui->uart_caption->isVisible() && !ui->baud_rate_combo->isVisible() && !ui->uart_proto_combo->isVisible());
    QCOMPARE(ui->safe_caption->isVisible(), hasRx);
    QCOMPARE(ui->safe_used_combo->isVisible(), hasRx);
    // The safe bit rows stay hidden while the "In use" combo is "No". safeBitsFromKeyboard shows
    // them appearing after "Yes".
    QVERIFY(!page->safeBits(1)->isVisible() && !page->safeBits(2)->isVisible());
    QVERIFY(!ui->cmp_dest->isVisible());
    for (QLabel* hidden : {ui->optical_tx_comm_h, ui->optical_rx_coding_cmp, ui->port1_cmp, ui->safe1_h})
        QVERIFY(!hidden->isVisible());
    QCOMPARE(page->mainTree()->variants.size(), 1);
}

void TestVrt820Device::form()
{
    // Checks the static content of the form, which model 0 is enough to show.
    auto page = makePage(0);
    Ui_KVRT820* ui = page->form();
    QCOMPARE(items(ui->baud_rate_combo), QStringList({"2400", "4800", "9600", "19200", "38400", "57600", "115200",
                                                      "230400", "460800", "921600"}));
    QCOMPARE(items(ui->parity_combo), QStringList({"No parity", "Odd", "Even"}));
    QCOMPARE(items(ui->stop_bits_combo), QStringList({"1 bit", "2 bits"}));
    QCOMPARE(items(ui->uart_proto_combo), QStringList({"RS-232", "RS-485"}));
    QCOMPARE(items(ui->safe_used_combo), QStringList({"No", "Yes"}));
    QCOMPARE(ui->optical_tx_comm_combo->toolTip(), QString("Source of data to transmit into optical fiber"));
    QCOMPARE(ui->optical_rx_comm_combo->toolTip(), QString("Destination of data received from optical fiber"));
    QCOMPARE(ui->safe_used_combo->toolTip(),
             QString("Whether the device puts its outputs into a set state when the link is lost"));
    QCOMPARE(ui->optical_tx_caption->text(), QString("Optical transmitter settings"));
    QCOMPARE(ui->safe_used_label->text(), QString("In use"));
    QCOMPARE(ui->uart_proto_label->text(), QString("Protocol"));

    // The grid: labels in column 0, editors in 2, marks in 4, compare values in 6.
    auto at = [ui](int row, int column) {
        QLayoutItem* item = ui->config_lay->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    QCOMPARE(at(0, 6), ui->cmp_dest);
    QCOMPARE(at(2, 2), ui->optical_tx_comm_combo);
    QCOMPARE(at(6, 4), ui->optical_rx_coding_h);
    QCOMPARE(at(8, 2), page->portCombo(1));
    QCOMPARE(at(9, 2), page->portCombo(2));
    QCOMPARE(at(9, 6), ui->port2_cmp);
    QCOMPARE(at(13, 0), ui->parity_label);
    QCOMPARE(at(15, 2), ui->uart_proto_combo);
    QCOMPARE(at(21, 2), page->safeBits(1));
    QCOMPARE(at(22, 2), page->safeBits(2));
    QCOMPARE(at(21, 6), page->safeCmpBits(1));
    QCOMPARE(at(22, 6), page->safeCmpBits(2));
    int row = 0, column = 0, rows = 0, columns = 0;
    ui->config_lay->getItemPosition(ui->config_lay->indexOf(ui->safe_caption), &row, &column, &rows, &columns);
    // The safe caption sits at row 19, column 0, and spans one row and three columns, so it covers
    // the label and editor columns 0 to 2.
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({19, 0, 1, 3}));

    // The tab order runs down the settings.
    QCOMPARE(ui->optical_rx_coding_combo->nextInFocusChain(), static_cast<QWidget*>(page->portCombo(1)));

#ifdef TESSALINE_DIAGRAMS
    // The diagram's twelve layers, the first on top.
    const char* const layers[] = {"comm1_label",       "comm2_label",      "port1_pins_label", "port2_pins_label",
                                  "port1_galv_label",  "port2_galv_label", "optical_inp_label", "optical_out_label",
                                  "uart_label",        "bg_uart_spi_label", "bg_optics_label",  "background_label"};
    // StackAll shows all twelve layers at once rather than one page at a time. Index 0 is the top
    // layer.
    QCOMPARE(ui->picture_lay->count(), 12);
    QCOMPARE(ui->picture_lay->stackingMode(), QStackedLayout::StackAll);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(ui->picture_lay->widget(i)->objectName(), QString(layers[i]));
    QCOMPARE(ui->mainLayout->indexOf(ui->squirrel), 2);
#else
    // Without the diagrams the squirrel widget is never created, and the main layout holds one
    // item fewer than the index 2 used above.
    QVERIFY(!page->face->findChild<QWidget*>("squirrel"));
    QCOMPARE(ui->mainLayout->count(), 3);
#endif
}

void TestVrt820Device::defaultImage()
{
    QFETCH(int, model);
    auto page = makePage(model);
    // Image checks compare spaced hex, so a failing comparison shows which byte differs.
    const QByteArray image = page->imageFromPage();
    QCOMPARE(image.size(), 38);
    QCOMPARE(image.left(10), QByteArray(10, char(0xFF)));
    QCOMPARE(span(image).toHex(' '), defaultSpan(model).toHex(' '));
    // A reset of a new page changes nothing.
    QVERIFY(page->set_fixed_config(0));
    // Resetting a page that still holds its defaults must not move any byte.
    QCOMPARE(span(page->imageFromPage()).toHex(' '), defaultSpan(model).toHex(' '));
}

void TestVrt820Device::defaultFile()
{
    QFETCH(int, model);
    auto page = makePage(model);
    QByteArray text;
    QCOMPARE(page->write_config(&text), DevOperOk);
    // The texts are compared as QString so that a mismatch prints as readable text.
    QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(defaultFileText(model)));
}

void TestVrt820Device::reset()
{
    // Moves nearly every setting of model 0 away from its default, then checks that the reset
    // restores values, offers and visibility.
    auto page = makePage(0);
    Ui_KVRT820* ui = page->form();
    // Both commutations go to the UART first. mode(5) is chosen while the transmitter is on code
    // 4, whose coding list codingPairing shows as mode(2) and mode(5). Only afterwards do the
    // commutations move to 0 and 2.
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(4)));
    QVERIFY(choose(ui->optical_rx_comm_combo, comm(4)));
    QVERIFY(choose(ui->baud_rate_combo, "9600"));
    QVERIFY(choose(ui->parity_combo, "Even"));
    QVERIFY(choose(ui->stop_bits_combo, "2 bits"));
    QVERIFY(choose(ui->optical_tx_coding_combo, mode(5)));
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(0)));
    QVERIFY(choose(ui->optical_rx_comm_combo, comm(2)));
    // "Yes" comes before the key press, since the safe bits are shown only when the safe state is
    // in use.
    QVERIFY(choose(ui->safe_used_combo, "Yes"));
    QTest::keyClick(page->safeBits(2)->getCheckBox(4), Qt::Key_Space);
    QVERIFY(page->safeBits(2)->testBit(4));
    // The protocol is set through setCurrentIndex rather than choose, so the reset must also undo
    // a change made in code.
    page->form()->uart_proto_combo->setCurrentIndex(1);
    QVERIFY(span(page->imageFromPage()) != defaultSpan(0));

    // The spy starts after the edits, so it records only what the reset emits.
    QSignalSpy changed(page.get(), &KDevice::modified);
    QVERIFY(page->set_fixed_config(0));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(span(page->imageFromPage()).toHex(' '), defaultSpan(0).toHex(' '));
    QCOMPARE(ui->optical_tx_comm_combo->currentText(), comm(2));
    QCOMPARE(ui->optical_rx_comm_combo->currentText(), comm(1));
    // The reset also restores the transmitter's offer for its default commutation, not only its
    // current text.
    QCOMPARE(items(ui->optical_tx_comm_combo), QStringList({comm(0), comm(2), comm(4)}));
    QCOMPARE(page->portCombo(1)->currentText(), QString("Outputs"));
    QCOMPARE(page->portCombo(2)->currentText(), QString("Inputs"));
    QCOMPARE(ui->optical_tx_coding_combo->currentText(), mode(2));
    QCOMPARE(ui->optical_rx_coding_combo->currentText(), mode(2));
    QCOMPARE(ui->baud_rate_combo->currentText(), QString("115200"));
    QCOMPARE(ui->uart_proto_combo->currentText(), QString("RS-232"));
    QVERIFY(!ui->baud_rate_combo->isVisible());
    QVERIFY(ui->safe_used_combo->isVisible() && !page->safeBits(1)->isVisible() && !page->safeBits(2)->isVisible());
}

void TestVrt820Device::valueHooks_data()
{
    // extracting true maps a combo position to the stored value, and false maps a stored value to
    // a combo position. Rows are parameter rows: 0 tx commutation, 2 and 3 codings, 4 and 5
    // directions, 6 safe enable, 7 and 8 masks, 9 protocol, 10 baud, 11 stop bits, 12 parity.
    QTest::addColumn<bool>("extracting");
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("result");
    // Baud and stop bits are stored as position plus one: 6 becomes 7 and 1 becomes 2. Parity is
    // stored as position plus seven, so 2 becomes 9. The protocol and directions pass unchanged.
    QTest::newRow("baud out") << true << 10 << 6.0f << true << 7.0f;
    QTest::newRow("stop bits out") << true << 11 << 1.0f << true << 2.0f;
    QTest::newRow("parity out") << true << 12 << 2.0f << true << 9.0f;
    QTest::newRow("protocol out") << true << 9 << 1.0f << true << 1.0f;
    QTest::newRow("direction out") << true << 4 << 2.0f << true << 2.0f;
    // 129 is 0x81, bits 0 and 7, and passes through unchanged.
    QTest::newRow("safe mask out") << true << 7 << 129.0f << true << 129.0f;
    // Implanting reverses the offsets, and nothing clamps the result. A stored baud of 0 gives
    // position -1, no entry, and a stored parity of 0 gives -7.
    QTest::newRow("baud in") << false << 10 << 7.0f << true << 6.0f;
    QTest::newRow("baud 0 in") << false << 10 << 0.0f << true << -1.0f;
    QTest::newRow("stop bits in") << false << 11 << 2.0f << true << 1.0f;
    QTest::newRow("parity in") << false << 12 << 8.0f << true << 1.0f;
    QTest::newRow("parity 0 in") << false << 12 << 0.0f << true << -7.0f;
    // Stored directions are refused on the way in and the value is left as it was. The ports take
    // their direction from the commutations instead.
    QTest::newRow("direction 1 refused") << false << 4 << 1.0f << false << 1.0f;
    QTest::newRow("direction 2 refused") << false << 5 << 2.0f << false << 2.0f;
    // With no combo given, the commutation value has no offer to map against and passes unchanged.
    QTest::newRow("commutation passes without a combo") << false << 0 << 7.0f << true << 7.0f;
    QTest::newRow("safe enable in") << false << 6 << 1.0f << true << 1.0f;
    QTest::newRow("safe mask in") << false << 8 << 255.0f << true << 255.0f;
}

void TestVrt820Device::valueHooks()
{
    QFETCH(bool, extracting);
    QFETCH(int, row);
    QFETCH(float, value);
    QFETCH(bool, accepted);
    QFETCH(float, result);
    auto page = makePage(0);
    float v = value;
    // Every row is run against a fresh model 0 page with a null combo, so these mappings depend
    // only on the row.
    const bool ok = extracting ? page->correctExtractingValue(nullptr, row, v)
                               : page->correctImplantingValue(nullptr, row, v, false);
    QCOMPARE(ok, accepted);
    QCOMPARE(v, result);
}

// Commutations and codings through their combo boxes: stored codes are
// positions in the full lists, editor positions those of what is offered.
void TestVrt820Device::codingPairing()
{
    auto page = makePage(0);
    Ui_KVRT820* ui = page->form();
    QComboBox* txComm = ui->optical_tx_comm_combo;
    QComboBox* rxComm = ui->optical_rx_comm_combo;
    QComboBox* txCoding = ui->optical_tx_coding_combo;
    QComboBox* rxCoding = ui->optical_rx_coding_combo;

    // tx Port 2 offers (Off, Port 2, UART): position 1 is code 2.
    float v = -5;
    // The starting -5 is ignored: the result comes from the combo's current position, not from v.
    QVERIFY(page->correctExtractingValue(txComm, 0, v));
    QCOMPARE(v, 2.0f);
    v = 2;
    QVERIFY(page->correctImplantingValue(txComm, 0, v, false));
    QCOMPARE(v, 1.0f);
    v = 1;
    QVERIFY(page->correctImplantingValue(txComm, 0, v, false));
    QCOMPARE(v, -1.0f); // Port 1 is not offered now
    // Code 5 lies beyond the full commutation list. It is passed unchanged rather than turned into
    // -1.
    v = 5;
    QVERIFY(page->correctImplantingValue(txComm, 0, v, false));
    QCOMPARE(v, 5.0f); // beyond the list: left for the transfer to mark
    // The coding list of Port 2 lacks the 16-bit codings: code 5 (majority 7 bit) is position 3.
    v = 5;
    QVERIFY(page->correctImplantingValue(txCoding, 2, v, false));
    QCOMPARE(v, 3.0f);
    // Codes 4 and 0 are missing from Port 2's coding list, so both give -1, no entry.
    v = 4;
    QVERIFY(page->correctImplantingValue(txCoding, 2, v, false));
    QCOMPARE(v, -1.0f);
    v = 0;
    QVERIFY(page->correctImplantingValue(txCoding, 2, v, false));
    QCOMPARE(v, -1.0f);
    // On the receiver row, code 9 lands at position 8, so the receiver's list here skips one code
    // below 9.
    v = 9;
    QVERIFY(page->correctImplantingValue(rxCoding, 3, v, false));
    QCOMPARE(v, 8.0f);

    // The user's coding goes to both directions.
    QVERIFY(choose(txCoding, mode(5)));
    QCOMPARE(rxCoding->currentText(), mode(5));
    // mode(5) is position 5 in the full list and is stored as code 6.
    v = 0;
    QVERIFY(page->correctExtractingValue(rxCoding, 3, v));
    QCOMPARE(v, 6.0f);
    QVERIFY(choose(rxCoding, mode(1)));
    QCOMPARE(txCoding->currentText(), mode(1));

    // A changed commutation keeps its direction's coding and hands it on.
    QVERIFY(choose(rxComm, comm(4)));
    QCOMPARE(rxCoding->currentText(), mode(2)); // "7 bit" is not offered with the UART
    QCOMPARE(items(txCoding), QStringList({mode(2), mode(5)}));
    QCOMPARE(txCoding->currentIndex(), rxCoding->currentIndex());
    // Traced: tx commutation 2, rx commutation 4, two bytes between, then both codings 03, which
    // is mode(2).
    QCOMPARE(span(page->imageFromPage()).left(6).toHex(' '), QByteArray("02 04 ff ff 03 03"));
}

// Fault mended: a refill paired the codings by a position of the other's
// list, so the transmitter going to "Two ports" was left without a coding.
void TestVrt820Device::codingKeptThroughTwoPorts()
{
    auto page = makePage(0);
    Ui_KVRT820* ui = page->form();
    // The receiver goes off before the transmitter takes Two ports.
    QVERIFY(choose(ui->optical_rx_comm_combo, comm(0)));
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(3)));
    QCOMPARE(ui->optical_tx_coding_combo->currentText(), mode(3));
    QCOMPARE(ui->optical_rx_coding_combo->currentIndex(), 0);
    const QByteArray image = span(page->imageFromPage());
    // Traced: tx commutation 3, rx commutation 0, tx coding 04 (mode(3)), rx coding 01. The
    // receiver's combo sits at index 0.
    QCOMPARE(image.left(6).toHex(' '), QByteArray("03 00 ff ff 04 01"));
    // And on to the UART: the coding offer follows.
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(4)));
    QCOMPARE(items(ui->optical_tx_coding_combo), QStringList({mode(2), mode(5)}));
    QCOMPARE(ui->optical_tx_coding_combo->currentText(), mode(2));
}

void TestVrt820Device::safeBitsFromKeyboard()
{
    auto page = makePage(0);
    Ui_KVRT820* ui = page->form();
    // With the transmitter off and the receiver on Two ports, both ports become outputs, so both
    // masks can hold bits.
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(0)));
    QVERIFY(choose(ui->optical_rx_comm_combo, comm(3)));
    QVERIFY(choose(ui->safe_used_combo, "Yes"));
    QVERIFY(page->safeBits(1)->isVisible() && page->safeBits(2)->isVisible());
    QTest::keyClick(page->safeBits(1)->getCheckBox(0), Qt::Key_Space);
    QTest::keyClick(page->safeBits(1)->getCheckBox(7), Qt::Key_Space);
    QTest::keyClick(page->safeBits(2)->getCheckBox(2), Qt::Key_Space);
    // Addresses follow the order in defaultSpan's comment: directions at 16 and 17, safe enable at
    // 18, masks at 20 and 21. The span starts at address 10, hence each "- 10".
    const QByteArray image = span(page->imageFromPage());
    QCOMPARE(int(uchar(image.at(18 - 10))), 1);
    // Port 1 boxes 0 and 7 give 0x81, and port 2 box 2 gives 0x04.
    QCOMPARE(int(uchar(image.at(20 - 10))), 0x81);
    QCOMPARE(int(uchar(image.at(21 - 10))), 0x04);
    QCOMPARE(image.mid(6, 2).toHex(' '), QByteArray("01 01")); // both ports outputs
}

void TestVrt820Device::modifiedOnlyByTheUser()
{
    auto page = makePage(1);
    // The spy starts before pending events are processed, so anything construction queued would be
    // counted. Only the user's choice may set it off.
    QSignalSpy changed(page.get(), &KDevice::modified);
    QApplication::processEvents();
    QVERIFY(changed.isEmpty());
    QVERIFY(choose(page->form()->parity_combo, "Odd"));
    QVERIFY(!changed.isEmpty());
}

void TestVrt820Device::fileRoundTrip()
{
    // Model 4 with the transmitter on the UART and the receiver on Port 1. Port 1 becomes Outputs
    // and port 2 Off, which the second page must rebuild from the file alone.
    auto page = makePage(4);
    Ui_KVRT820* ui = page->form();
    QVERIFY(choose(ui->optical_tx_comm_combo, comm(4)));
    QVERIFY(choose(ui->optical_rx_comm_combo, comm(1)));
    QVERIFY(choose(ui->optical_rx_coding_combo, mode(5)));
    QVERIFY(choose(ui->baud_rate_combo, "921600"));
    QVERIFY(choose(ui->safe_used_combo, "Yes"));
    QTest::keyClick(page->safeBits(1)->getCheckBox(3), Qt::Key_Space);
    QByteArray text;
    QCOMPARE(page->write_config(&text), DevOperOk);
    const QByteArray image = page->imageFromPage();

    auto other = makePage(4);
    // A second, fresh page reads the text. Writing it again must give the same text and the same
    // image bytes.
    QCOMPARE(other->read_config(text, false), DevOperOk);
    QByteArray again;
    QCOMPARE(other->write_config(&again), DevOperOk);
    QCOMPARE(QString::fromUtf8(again), QString::fromUtf8(text));
    QCOMPARE(other->imageFromPage().toHex(' '), image.toHex(' '));
    QCOMPARE(other->form()->optical_tx_comm_combo->currentText(), comm(4));
    QCOMPARE(other->form()->optical_rx_comm_combo->currentText(), comm(1));
    QCOMPARE(other->portCombo(1)->currentText(), QString("Outputs"));
    QCOMPARE(other->portCombo(2)->currentText(), QString("Off"));
    QVERIFY(other->safeBits(1)->isVisible() && other->safeBits(1)->testBit(3));
    QVERIFY(other->form()->baud_rate_combo->isVisible());
}

void TestVrt820Device::fileOfAnotherModel()
{
    auto page = makePage(0);
    QByteArray text;
    // The model 5 page is a temporary and is destroyed once its text has been written.
    QCOMPARE(makePage(5)->write_config(&text), DevOperOk);
    QByteArray before;
    QCOMPARE(page->write_config(&before), DevOperOk);
    // A file of another model is refused with DevOperIncompatibleConfig. The before and after
    // texts show that the page keeps every setting.
    QCOMPARE(page->read_config(text, false), DevOperIncompatibleConfig);
    QByteArray after;
    QCOMPARE(page->write_config(&after), DevOperOk);
    QCOMPARE(after, before);
    // The family word may be written in either alphabet.
    text = defaultFileText(0).replace("VRT-820", "\xd0\x92\xd0\xa0\xd0\xa2-820");
    QCOMPARE(page->read_config(text, true), DevOperOk);
}

// Fault mended: a file without a direction's key put that row's default
// into the port combo, against the commutations.
void TestVrt820Device::fileWithoutDirections()
{
    // In model 5's defaults both ports hold direction 2, so one replace removes both direction
    // keys.
    auto page = makePage(5);
    QByteArray text = defaultFileText(5);
    text.replace("Direction = 2\r\n", "");
    QCOMPARE(page->read_config(text, false), DevOperOk);
    QCOMPARE(page->portCombo(1)->currentText(), QString("Inputs"));
    QCOMPARE(page->portCombo(2)->currentText(), QString("Inputs"));
    QByteArray again;
    QCOMPARE(page->write_config(&again), DevOperOk);
    // Writing again gives the full default text, so the missing keys come back with the values the
    // commutations give.
    QCOMPARE(QString::fromUtf8(again), QString::fromUtf8(defaultFileText(5)));
    // Nor does a receiver the variant lacks take the default of its key.
    text = defaultFileText(5).replace("Commutation = 0\r\n", "");
    QCOMPARE(page->read_config(text, false), DevOperOk);
    QCOMPARE(page->form()->optical_rx_comm_combo->currentText(), comm(0));
    QCOMPARE(page->form()->optical_tx_comm_combo->currentText(), comm(3));
}

void TestVrt820Device::imageIntoPage_data()
{
    QTest::addColumn<int>("model");
    // The head replaces addresses 10 to 17: two commutations, two bytes between, two codings and
    // two directions.
    QTest::addColumn<QByteArray>("head"); // addresses 10 to 17
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<int>("txCoding"); // position in the full list, -1 none
    QTest::addColumn<int>("rxCoding");
    QTest::addColumn<QString>("port1"); // the directions the commutations give
    QTest::addColumn<QString>("port2");
    QTest::addColumn<bool>("rxMarked");
    // The directions follow the commutations: one the image holds otherwise
    // is shown as held, marked.
    QTest::newRow("defaults, directions ignored") << 0 << QByteArray("0201ffff03030000") << comm(2) << comm(1) << 2
                                                  << 2 << "Outputs" << "Inputs" << false;
    // Each direction keeps the coding it holds: a write sends them back as read.
    QTest::newRow("two codings kept")
        << 0 << QByteArray("0102ffff01050202") << comm(1) << comm(2) << 0 << 4 << "Inputs" << "Outputs" << false;
    // Receiver commutation 4 is not offered with a transmitter on Two ports, so the receiver shows
    // no entry and is marked. Both codings are 04, which is mode(3).
    QTest::newRow("two ports then UART: receiver has no entry")
        << 0 << QByteArray("0304ffff04040000") << comm(3) << QString() << 3 << 3 << "Inputs" << "Inputs" << true;
    // Fault mended: a transmitter coding its commutation does not offer
    // stopped the rules at the receiver's commutation, and port 2 stayed off.
    // That coding shows no entry (marked; the page is not written so).
    QTest::newRow("coding not offered, ports still follow")
        << 0 << QByteArray("0102ffff04030000") << comm(1) << comm(2) << -1 << 2 << "Inputs" << "Outputs" << false;
    // Model 2 refuses Port 1 as a source, so the transmitter shows no entry. The stored directions
    // 00 00 agree with the Off ports, so nothing is marked.
    QTest::newRow("port 1 refused as source on 103")
        << 2 << QByteArray("0100ffff03030000") << QString() << comm(0) << 2 << 2 << "Off" << "Off" << false;
    // Fault mended: the hidden transmitter took the stored source, showed no
    // entry and stopped the rules, so the ports no longer followed. The
    // direction the variant lacks counts as off; what it holds is kept for
    // the write, its combo on no entry.
    QTest::newRow("receiver only ignores a stored source")
        << 3 << QByteArray("0202ffff03030000") << QString() << comm(2) << 2 << 2 << "Off" << "Outputs" << false;
    // Mirrors the row above it: model 5 has no receiver, so its stored commutation 04 is kept but
    // shows no entry.
    QTest::newRow("transmitter only ignores a stored destination")
        << 5 << QByteArray("0104ffff03030000") << comm(1) << QString() << 2 << 2 << "Inputs" << "Off" << false;
}

void TestVrt820Device::imageIntoPage()
{
    QFETCH(int, model);
    QFETCH(QByteArray, head);
    QFETCH(QString, tx);
    QFETCH(QString, rx);
    QFETCH(int, txCoding);
    QFETCH(int, rxCoding);
    QFETCH(QString, port1);
    QFETCH(QString, port2);
    QFETCH(bool, rxMarked);
    auto page = makePage(model);
    Ui_KVRT820* ui = page->form();
    // Starts from the page's own default image, so only the eight head bytes differ from it.
    QByteArray image = page->imageFromPage();
    image.replace(10, 8, QByteArray::fromHex(head));
    // The image is implanted with true as the second argument.
    page->imageToPage(image, true);
    QCOMPARE(ui->optical_tx_comm_combo->currentText(), tx);
    QCOMPARE(ui->optical_rx_comm_combo->currentText(), rx);
    QCOMPARE(ui->optical_tx_coding_combo->currentText(), txCoding < 0 ? QString() : mode(txCoding));
    QCOMPARE(ui->optical_rx_coding_combo->currentText(), rxCoding < 0 ? QString() : mode(rxCoding));
    for (int port : {1, 2}) {
        QComboBox* combo = page->portCombo(port);
        const QString given = port == 1 ? port1 : port2;
        // Addresses 16 and 17 hold the stored direction of ports 1 and 2.
        const int stored = uchar(image.at(15 + port));
        const bool held = combo->findText(given) == stored;
        // A combo is marked exactly when the direction it holds differs from the one the
        // commutations give.
        QCOMPARE(combo->styleSheet() == QString(outOfRangeStyle), !held);
        // The combo shows the stored direction itself, or no entry when the stored value lies
        // beyond its list.
        QCOMPARE(combo->currentIndex(), stored < combo->count() ? stored : -1);
    }
    QCOMPARE(ui->optical_rx_comm_combo->styleSheet() == QString(outOfRangeStyle), rxMarked);
}

void TestVrt820Device::factoryNames_data()
{
    QTest::addColumn<QString>("name");
    // Each real model name maps to its index. The rows after them show which other spellings are
    // accepted or refused.
    QTest::addColumn<int>("model"); // -1: no device
    for (int m = 0; m < vrt820ModelQnty; ++m)
        QTest::newRow(modelNames[m]) << QString(modelNames[m]) << m;
    QTest::newRow("Russian family word") << QString::fromUtf8("ВРТ-820-023") << 1;
    QTest::newRow("a fourth part") << "VRT-820-111-x" << 3;
    QTest::newRow("two parts") << "VRT-820" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("port 1 undecided") << "VRT-820-303" << -1;
    QTest::newRow("bad optics") << "VRT-820-004" << -1;
    QTest::newRow("short code") << "VRT-820-11" << -1;
    QTest::newRow("lower case separator") << "VRT_820_111" << -1;
}

void TestVrt820Device::factoryNames()
{
    QFETCH(QString, name);
    QFETCH(int, model);
    // The test takes ownership of what the factory returns, and null means the name was refused.
    std::unique_ptr<KVRT820> page(createVrt820Device(name));
    QCOMPARE(page != nullptr, model >= 0);
    if (!page)
        return;
    // The page keeps the name exactly as given, including a fourth part, while the variant comes
    // from the code part.
    QCOMPARE(page->dev_name(), name);
    QCOMPARE(page->port1Isolation(), vrt820Variants[model][0]);
    QCOMPARE(page->port2Isolation(), vrt820Variants[model][1]);
    QCOMPARE(page->opticsKind(), vrt820Variants[model][2]);
}

// QTEST_MAIN provides main for this class. The .moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVrt820Device)
#include "test_vrt_820_device.moc"
