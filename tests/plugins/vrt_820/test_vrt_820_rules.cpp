// The VRT-820 page's rules over every variant and every pair of
// commutations a user can choose: what each combo box offers and shows, the
// port directions and which rows are visible. Built twice, in English and in
// Russian (VRT820_RUSSIAN): the full lists are translated once, by the first
// page, so each language needs a program of its own.
#include "kbitwidget.h"
#include "kvrt820_form.h"
#include "vrt_820_testing.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest>

using namespace vrt820test;

namespace {

// After the first page is made, this list holds the translated texts, in the order Off, Port 1,
// Port 2, Two ports, UART; each index is the commutation code that tx and rx take in these tests.
const QStringList& comms()
{
    return KVRT820::optical_commutations;
}

// What a commutation combo offers, the other direction standing at `other`.
QStringList commOffer(int port1, int port2, int other, int excluded)
{
    // Off is always offered. A port drops out when the variant's code for it equals `excluded`.
    // With the other direction Off or UART, both ports, Two ports (only when both are free) and
    // UART are offered. With Port 1 only Port 2 and UART are left, with Port 2 only Port 1 and
    // UART, and with Two ports (or any other code) nothing but Off. Example: port1 == excluded,
    // other 0 gives {Off, Port 2, UART}.
    QStringList offer{comms().at(0)};
    const bool p1 = port1 != excluded;
    const bool p2 = port2 != excluded;
    if (other == 0 || other == 4) {
        if (p1)
            offer << comms().at(1);
        if (p2)
            offer << comms().at(2);
        if (p1 && p2)
            offer << comms().at(3);
        offer << comms().at(4);
    } else if (other == 1) {
        if (p2)
            offer << comms().at(2);
        offer << comms().at(4);
    } else if (other == 2) {
        if (p1)
            offer << comms().at(1);
        offer << comms().at(4);
    }
    return offer;
}

// These are positions in optical_modes. A single port gives 0, 1, 2, 4, 5, unless the other side
// is UART. Two ports gives 3 and 6. UART on either side gives 2 and 5. Off against anything but
// UART gives all seven. The order of the branches matters: own 1 with other 4 falls through to {2,
// 5}, which is the same result as tx 4, rx 4.
QStringList modeOffer(int own, int other)
{
    QList<int> positions;
    if ((own == 1 || own == 2) && other != 4)
        positions = {0, 1, 2, 4, 5};
    else if (own == 3)
        positions = {3, 6};
    else if (own == 4 || other == 4)
        positions = {2, 5};
    else
        positions = {0, 1, 2, 3, 4, 5, 6};
    QStringList offer;
    for (int p : positions)
        offer << KVRT820::optical_modes.at(p);
    return offer;
}

// The port directions, transmitter by receiver: {port 1, port 2}.
const int directionTable[5][5][2] = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}}, {{2, 0}, {0, 0}, {2, 1}, {0, 0}, {2, 0}},
    {{0, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 2}}, {{2, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}},
};

// Code 0, 1 or 2, as directionTable holds them. The text is translated in the KVRT820 context, so
// it matches the port combos in either build.
QString directionText(int code)
{
    const char* const texts[] = {"Off", "Outputs", "Inputs"};
    return QCoreApplication::translate("KVRT820", texts[code]);
}

// isVisible, not !isHidden: a widget counts as shown only if it and every ancestor are shown.
bool shown(const QWidget* w)
{
    return w->isVisible();
}

} // namespace

// Drives the page through the widgets as a user would, and checks each combo's list and current
// text, the port directions and row visibility against commOffer, modeOffer and directionTable;
// textsFit also checks that no visible text is cut at two page sizes.
class TestVrt820Rules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commutations_data();
    void commutations();
    void specCases();
    void textsFit_data();
    void textsFit();

private:
    // Lives for the whole run, because installTranslator keeps a pointer to it until
    // cleanupTestCase removes it.
    QTranslator russian;
};

// The translator has to be in place before the first makePage, because that page translates the
// shared lists once for the whole program.
void TestVrt820Rules::initTestCase()
{
#ifdef VRT820_RUSSIAN
    // QTranslator::load adds the .qm suffix itself when it looks for the file.
    QVERIFY(russian.load(QCoreApplication::applicationDirPath() + "/translations/ru/vrt-820_ru"));
    QCoreApplication::installTranslator(&russian);
#endif
    // The first page translates the lists.
    auto page = makePage(0);
    // Set by the first page; later pages skip translating the lists.
    QVERIFY(KVRT820::is_translated);
#ifdef VRT820_RUSSIAN
    QCOMPARE(comms().at(0), QString::fromUtf8("Выкл."));
    QCOMPARE(comms().at(3), QString::fromUtf8("Два порта"));
    QCOMPARE(KVRT820::optical_modes.at(2), QString::fromUtf8("8 бит с разделителем, с восстановлением"));
    QCOMPARE(page->form()->optical_tx_caption->text(), QString::fromUtf8("Настройки оптического передатчика"));
    // Once: a later page keeps them as they are, whatever is installed.
    QCoreApplication::removeTranslator(&russian);
    // The Russian translator is now removed: the shared list keeps its Russian texts, while the
    // form's own caption on this new page comes out in English.
    auto english = makePage(1);
    QCOMPARE(english->form()->optical_tx_comm_combo->itemText(0), QString::fromUtf8("Выкл."));
    QCOMPARE(english->form()->optical_tx_caption->text(), QString("Optical transmitter settings"));
    // Put back, so that every later test in this program runs in Russian.
    QCoreApplication::installTranslator(&russian);
#else
    // The English texts pin down the index order that the commOffer and modeOffer positions rely
    // on.
    QCOMPARE(comms(), QStringList({"Off", "Port 1", "Port 2", "Two ports", "UART"}));
    QCOMPARE(KVRT820::optical_modes.at(6), QString("16 bit with delimiter with recovery with majority"));
#endif
}

void TestVrt820Rules::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&russian);
}

// One row per model and per tx, rx pair: 25 pairs for a variant with both directions, 5 for a
// variant with only one.
void TestVrt820Rules::commutations_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    for (int model = 0; model < vrt820ModelQnty; ++model) {
        const int optics = vrt820Variants[model][2];
        for (int tx = 0; tx < 5; ++tx) {
            for (int rx = 0; rx < 5; ++rx) {
                // A direction the variant lacks stays off.
                if ((optics == opticsRx && tx != 0) || (optics == opticsTx && rx != 0))
                    continue;
                QTest::addRow("%s tx %d rx %d", modelNames[model], tx, rx) << model << tx << rx;
            }
        }
    }
}

// The user turns the receiver off, picks the transmitter's commutation,
// then the receiver's, then turns the safe state on.
void TestVrt820Rules::commutations()
{
    QFETCH(int, model);
    QFETCH(int, tx);
    QFETCH(int, rx);
    const int port1 = vrt820Variants[model][0];
    const int port2 = vrt820Variants[model][1];
    const int optics = vrt820Variants[model][2];
    const bool hasTx = optics != opticsRx;
    const bool hasRx = optics != opticsTx;
    auto page = makePage(model);
    Ui_KVRT820* ui = page->form();
    QComboBox* txCombo = ui->optical_tx_comm_combo;
    QComboBox* rxCombo = ui->optical_rx_comm_combo;

    // The receiver is turned off first, so that the transmitter's list is the widest one (other =
    // 0); the variant's default receiver commutation would otherwise narrow it. A transmitter-only
    // variant has no receiver to change.
    if (hasRx)
        QVERIFY(choose(rxCombo, comms().at(0)));
    // For the transmitter, ports whose variant code is galvOutputs are left out.
    QCOMPARE(items(txCombo), commOffer(port1, port2, 0, galvOutputs));
    const bool txOffered = commOffer(port1, port2, 0, galvOutputs).contains(comms().at(tx));
    // Off and UART are always in the other = 0 list, so only a port entry can be missing here, and
    // the row ends once choosing it has failed.
    if (!txOffered) {
        // An isolated port the transmitter cannot read from.
        QVERIFY(tx == 1 || tx == 2 || tx == 3);
        QVERIFY(!choose(txCombo, comms().at(tx)));
        return;
    }
    // On a receiver-only variant tx is 0 by the data, so the combo already shows Off.
    if (hasTx)
        QVERIFY(choose(txCombo, comms().at(tx)));
    QCOMPARE(txCombo->currentText(), comms().at(tx));
    // The receiver's list now depends on the transmitter's choice, with ports coded galvInputs
    // left out.
    const QStringList rxOffer = commOffer(port1, port2, tx, galvInputs);
    QCOMPARE(items(rxCombo), rxOffer);
    // The receiver was set to Off above, so a refused choice leaves it there.
    if (!rxOffer.contains(comms().at(rx))) {
        QVERIFY(!choose(rxCombo, comms().at(rx)));
        QCOMPARE(rxCombo->currentText(), comms().at(0));
        return;
    }
    if (hasRx)
        QVERIFY(choose(rxCombo, comms().at(rx)));
    // "Two ports" for the receiver leaves the transmitter nothing but "Off".
    if (!commOffer(port1, port2, rx, galvOutputs).contains(comms().at(tx)))
        tx = 0;

    // What each combo offers and shows.
    QCOMPARE(txCombo->currentText(), comms().at(tx));
    QCOMPARE(rxCombo->currentText(), comms().at(rx));
    // Each list is worked out against the other direction's current value, after both choices have
    // been made.
    QCOMPARE(items(txCombo), commOffer(port1, port2, rx, galvOutputs));
    QCOMPARE(items(rxCombo), commOffer(port1, port2, tx, galvInputs));
    // Coding lists follow modeOffer. For example tx 3, rx 0 gives {3, 6} for the transmitter and
    // all seven for the receiver.
    QCOMPARE(items(ui->optical_tx_coding_combo), modeOffer(tx, rx));
    QCOMPARE(items(ui->optical_rx_coding_combo), modeOffer(rx, tx));
    // Both codings on one position; the one in use shows an entry.
    QCOMPARE(ui->optical_rx_coding_combo->currentIndex(), ui->optical_tx_coding_combo->currentIndex());
    // A direction in use must stand on an entry; an Off direction may show none.
    if (tx != 0)
        QVERIFY(ui->optical_tx_coding_combo->currentIndex() >= 0);
    if (rx != 0)
        QVERIFY(ui->optical_rx_coding_combo->currentIndex() >= 0);

    // The ports follow.
    QCOMPARE(page->portCombo(1)->currentText(), directionText(directionTable[tx][rx][0]));
    QCOMPARE(page->portCombo(2)->currentText(), directionText(directionTable[tx][rx][1]));
    // Directions come only from the commutations, so the user never edits these combos.
    QVERIFY(!page->portCombo(1)->isEnabled() && !page->portCombo(2)->isEnabled());

    // Visible rows.
    QCOMPARE(shown(ui->optical_tx_caption), hasTx);
    QCOMPARE(shown(txCombo), hasTx);
    // A coding row only shows while its direction is in use.
    QCOMPARE(shown(ui->optical_tx_coding_combo), hasTx && tx != 0);
    QCOMPARE(shown(ui->optical_tx_coding_label), hasTx && tx != 0);
    QCOMPARE(shown(ui->optical_rx_caption), hasRx);
    QCOMPARE(shown(rxCombo), hasRx);
    QCOMPARE(shown(ui->optical_rx_coding_combo), hasRx && rx != 0);
    QVERIFY(shown(page->portCombo(1)) && shown(page->portCombo(2)));
    // The UART rows show when either direction uses the UART.
    const bool uart = tx == 4 || rx == 4;
    QCOMPARE(shown(ui->uart_caption), uart);
    QCOMPARE(shown(ui->baud_rate_combo), uart);
    QCOMPARE(shown(ui->parity_combo), uart);
    QCOMPARE(shown(ui->stop_bits_combo), uart);
    // The protocol row never shows, whatever the commutations.
    QVERIFY(!shown(ui->uart_proto_combo) && !shown(ui->uart_proto_label));
    // The receiver feeds port 1 on Port 1 or Two ports, and port 2 on Port 2 or Two ports.
    const bool receives1 = rx == 1 || rx == 3;
    const bool receives2 = rx == 2 || rx == 3;
    QCOMPARE(shown(ui->safe_caption), receives1 || receives2);
    QCOMPARE(shown(ui->safe_used_combo), receives1 || receives2);
    // The masks stay hidden until In use is Yes.
    QVERIFY(!shown(page->safeBits(1)) && !shown(page->safeBits(2)));
    // No compare column outside a comparison.
    QVERIFY(!shown(ui->cmp_dest) && !shown(ui->optical_tx_comm_cmp) && !shown(page->safeCmpBits(1)));

    // Switching In use to Yes shows only the masks of the ports the receiver feeds; switching back
    // to No hides them again.
    if (receives1 || receives2) {
        QVERIFY(choose(ui->safe_used_combo, QCoreApplication::translate("KVRT820", "Yes")));
        QCOMPARE(shown(page->safeBits(1)), receives1);
        QCOMPARE(shown(ui->safe1_label), receives1);
        QCOMPARE(shown(page->safeBits(2)), receives2);
        QVERIFY(choose(ui->safe_used_combo, QCoreApplication::translate("KVRT820", "No")));
        QVERIFY(!shown(page->safeBits(1)) && !shown(page->safeBits(2)));
    }
}

// The cases the rules name, each as its own literal.
void TestVrt820Rules::specCases()
{
    const QStringList& c = comms();
    const QStringList& m = KVRT820::optical_modes;
    {
        // Receiver only, both ports outputs.
        auto page = makePage(3);
        Ui_KVRT820* ui = page->form();
        QVERIFY(!shown(ui->optical_tx_caption) && !shown(ui->optical_tx_comm_combo)
                && !shown(ui->optical_tx_coding_combo));
        // The default of the receiver-only variant: Two ports, coding position 3.
        QCOMPARE(ui->optical_rx_comm_combo->currentText(), c.at(3));
        QCOMPARE(ui->optical_rx_coding_combo->currentText(), m.at(3));
        QCOMPARE(page->portCombo(1)->currentText(), directionText(1));
        QCOMPARE(page->portCombo(2)->currentText(), directionText(1));
        // With no transmitter, the other direction is Off, so every entry is offered.
        QCOMPARE(items(ui->optical_rx_comm_combo), QStringList({c.at(0), c.at(1), c.at(2), c.at(3), c.at(4)}));
    }
    {
        // Transmitter only, both ports inputs.
        auto page = makePage(5);
        Ui_KVRT820* ui = page->form();
        QCOMPARE(ui->optical_tx_comm_combo->currentText(), c.at(3));
        QCOMPARE(page->portCombo(1)->currentText(), directionText(2));
        QCOMPARE(page->portCombo(2)->currentText(), directionText(2));
        // modeOffer(3, 0): Two ports allows only positions 3 and 6.
        QCOMPARE(items(ui->optical_tx_coding_combo), QStringList({m.at(3), m.at(6)}));
        QVERIFY(!shown(ui->safe_caption) && !shown(ui->safe_used_combo) && !shown(page->safeBits(1))
                && !shown(page->safeBits(2)));
    }
    {
        // Port 1 outputs only: never a source.
        auto page = makePage(2);
        Ui_KVRT820* ui = page->form();
        QVERIFY(choose(ui->optical_rx_comm_combo, c.at(0)));
        // Port 1 is excluded for the transmitter, so Port 1 and Two ports both drop out.
        QVERIFY(!items(ui->optical_tx_comm_combo).contains(c.at(1)));
        QVERIFY(!items(ui->optical_tx_comm_combo).contains(c.at(3)));
        QVERIFY(items(ui->optical_rx_comm_combo).contains(c.at(1)));
    }
    {
        // "Two ports" for the transmitter sends the receiver to "Off".
        auto page = makePage(0);
        Ui_KVRT820* ui = page->form();
        QCOMPARE(ui->optical_rx_comm_combo->currentText(), c.at(1));
        // The transmitter goes Off first so that the receiver may take UART. Then Two ports on the
        // transmitter leaves the receiver only Off, and directionTable[3][0] = {2, 2} turns both
        // ports to inputs.
        QVERIFY(choose(ui->optical_tx_comm_combo, c.at(0)));
        QVERIFY(choose(ui->optical_rx_comm_combo, c.at(4)));
        QVERIFY(choose(ui->optical_tx_comm_combo, c.at(3)));
        QCOMPARE(items(ui->optical_rx_comm_combo), QStringList({c.at(0)}));
        QCOMPARE(ui->optical_rx_comm_combo->currentText(), c.at(0));
        QCOMPARE(page->portCombo(1)->currentText(), directionText(2));
        QCOMPARE(page->portCombo(2)->currentText(), directionText(2));
    }
    {
        // UART both ways.
        auto page = makePage(0);
        Ui_KVRT820* ui = page->form();
        QVERIFY(choose(ui->optical_tx_comm_combo, c.at(4)));
        QVERIFY(choose(ui->optical_rx_comm_combo, c.at(4)));
        // directionTable[4][4] = {0, 0}: neither port is used.
        QCOMPARE(page->portCombo(1)->currentText(), directionText(0));
        QCOMPARE(page->portCombo(2)->currentText(), directionText(0));
        QVERIFY(shown(ui->baud_rate_combo) && shown(ui->parity_combo) && shown(ui->stop_bits_combo));
        QVERIFY(!shown(ui->uart_proto_combo));
        // UART on either side narrows both codings to positions 2 and 5.
        QCOMPARE(items(ui->optical_tx_coding_combo), QStringList({m.at(2), m.at(5)}));
        QCOMPARE(items(ui->optical_rx_coding_combo), QStringList({m.at(2), m.at(5)}));
    }
    {
        // Receiver on port 2: only port 2's safe state, and only when used.
        auto page = makePage(0);
        Ui_KVRT820* ui = page->form();
        // The transmitter is turned Off first; Port 2 is then offered to the receiver.
        QVERIFY(choose(ui->optical_tx_comm_combo, c.at(0)));
        QVERIFY(choose(ui->optical_rx_comm_combo, c.at(2)));
        QVERIFY(choose(ui->safe_used_combo, QCoreApplication::translate("KVRT820", "Yes")));
        QVERIFY(!shown(page->safeBits(1)) && shown(page->safeBits(2)));
        QVERIFY(choose(ui->safe_used_combo, QCoreApplication::translate("KVRT820", "No")));
        QVERIFY(!shown(page->safeBits(1)) && !shown(page->safeBits(2)));
    }
}

void TestVrt820Rules::textsFit_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QSize>("size");
    // Three variants, each at two face sizes; the row names give the screen resolution each size
    // stands for.
    for (int model : {0, 3, 5}) {
        QTest::addRow("%s 1366x768", modelNames[model]) << model << QSize(1146, 608);
        QTest::addRow("%s 1920x1080", modelNames[model]) << model << QSize(1700, 920);
    }
}

// Every row shown (UART both ways, safe state used on both ports where the
// variant has them): no text is cut. With TESS_SHOTS=<folder> the page is
// also saved there as a picture.
void TestVrt820Rules::textsFit()
{
    QFETCH(int, model);
    QFETCH(QSize, size);
    auto page = makePage(model);
    Ui_KVRT820* ui = page->form();
    page->face->resize(size);
    // Pass 0 checks the defaults. Pass 1 fills every row the variant can show.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (page->hasTransmitter())
                QVERIFY(choose(ui->optical_tx_comm_combo, comms().at(4)));
            if (page->hasReceiver()) {
                // A receiver-only variant takes Two ports, so that both masks appear once In use
                // is Yes; with a transmitter, both directions take UART.
                QVERIFY(choose(ui->optical_rx_comm_combo, comms().at(page->hasTransmitter() ? 4 : 3)));
                if (!page->hasTransmitter())
                    QVERIFY(choose(ui->safe_used_combo, QCoreApplication::translate("KVRT820", "Yes")));
            }
        }
        // Lets pending layout and show events run before any width is read.
        QApplication::processEvents();
        for (QComboBox* combo : ui->scrollAreaWidgetContents->findChildren<QComboBox*>()) {
            if (!combo->isVisible())
                continue;
            for (int i = 0; i < combo->count(); ++i) {
                // A combo must be at least 20 pixels wider than the text's advance for every item,
                // not just the current one.
                const int text = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                QVERIFY2(combo->width() >= text + 20, qPrintable(combo->objectName() + ": " + combo->itemText(i)));
            }
        }
        for (QLabel* label : ui->scrollAreaWidgetContents->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        const QString folder = qEnvironmentVariable("TESS_SHOTS");
        if (!folder.isEmpty()) {
#ifdef VRT820_RUSSIAN
            const char* language = "ru";
#else
            const char* language = "en";
#endif
            // For example folder/name-en-1146x608-1.png: model, language, size and pass.
            page->face->grab().save(QString("%1/%2-%3-%4x%5-%6.png")
                                        .arg(folder, modelNames[model], language)
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(pass));
        }
    }
}

QTEST_MAIN(TestVrt820Rules)
#include "test_vrt_820_rules.moc"
