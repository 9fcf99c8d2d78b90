// The VRT-820 page's diagram: the layers each variant shows once built, and
// how they follow the commutations the user picks; in the full edition the
// layer widgets show exactly what the rules say.
#include "kvrt820_form.h"
#include "kvrt820device.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

using L = KVRT820Layers;

namespace {

struct Variant
{
    const char* name;
    int port1, port2, optics;
};

const Variant variants[] = {
    {"VRT-820-003", 0, 0, 2}, {"VRT-820-023", 0, 2, 2}, {"VRT-820-103", 1, 0, 2},
    {"VRT-820-111", 1, 1, 0}, {"VRT-820-123", 1, 2, 2}, {"VRT-820-222", 2, 2, 1},
};

// Every layer, top first: "-" hidden, else the name it shows.
QStringList layers(const KVRT820& d)
{
    QStringList out;
    for (int l = 0; l < L::LayerCount; ++l)
        out << (d.diagram().shown(L::Layer(l)) ? d.diagram().loaded(L::Layer(l)) : QString("-"));
    return out;
}

QString comm(int code)
{
    return KVRT820::optical_commutations.at(code);
}

} // namespace

class TestVrt820PageDiagram : public QObject
{
    Q_OBJECT

private slots:
    // Built and reset: the variant's own picture. Columns as the stack:
    // comm1 comm2 port1_pins port2_pins port1_galv port2_galv optical_inp
    // optical_out uart bg_uart_spi bg_optics background.
    void construction_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("shown");
        const QStringList both{"comm_out2", "comm_in1", "port1_out", "port2_in"};
        QTest::newRow("003") << 0
                             << both + QStringList{"-", "-", "optical_inp", "optical_out", "-", "bg_no_uart_spi",
                                                   "bg_optical_both", "background"};
        QTest::newRow("023") << 1
                             << both + QStringList{"-", "iso2", "optical_inp", "optical_out", "-", "bg_no_uart_spi",
                                                   "bg_optical_both", "background"};
        QTest::newRow("103") << 2
                             << both + QStringList{"iso1", "-", "optical_inp", "optical_out", "-", "bg_no_uart_spi",
                                                   "bg_optical_both", "background"};
        QTest::newRow("111") << 3
                             << QStringList{"-", "comm_in_in", "port1_out", "port2_out", "iso1", "iso2",
                                            "optical_inp", "-", "-", "bg_no_uart_spi", "bg_optical_rx", "background"};
        QTest::newRow("123") << 4
                             << both + QStringList{"iso1", "iso2", "optical_inp", "optical_out", "-",
                                                   "bg_no_uart_spi", "bg_optical_both", "background"};
        QTest::newRow("222") << 5
                             << QStringList{"comm_out_out", "-", "port1_in", "port2_in", "iso1", "iso2", "-",
                                            "optical_out", "-", "bg_no_uart_spi", "bg_optical_tx", "background"};
    }
    void construction()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, shown);
        ScriptedDialogs dialogs;
        const Variant& v = variants[variant];
        KVRT820 d(v.name, v.port1, v.port2, v.optics);
        QCOMPARE(layers(d), shown);
        // The form stacks the background below the pins: no error box.
        QVERIFY(dialogs.messages.isEmpty());
#ifdef TESSALINE_DIAGRAMS
        const QList<QWidget*> widgets{d.form()->comm1_label,        d.form()->comm2_label,
                                      d.form()->port1_pins_label,   d.form()->port2_pins_label,
                                      d.form()->port1_galv_label,   d.form()->port2_galv_label,
                                      d.form()->optical_inp_label,  d.form()->optical_out_label,
                                      d.form()->uart_label,         d.form()->bg_uart_spi_label,
                                      d.form()->bg_optics_label,    d.form()->background_label};
        for (int l = 0; l < L::LayerCount; ++l)
            QCOMPARE(!widgets[l]->isHidden(), shown[l] != "-");
        QCOMPARE(d.form()->picture_lay->count(), int(L::LayerCount));
        QVERIFY(d.form()->background_label->sizePolicy().hasHeightForWidth());
#endif
        // A reset after edits draws the same.
        d.form()->baud_rate_combo->setCurrentIndex(1);
        if (v.optics == 2)
            d.form()->optical_tx_comm_combo->setCurrentText(comm(commUart));
        QVERIFY(d.set_fixed_config(0));
        QCOMPARE(layers(d), shown);
    }

    // The user picks the commutations; the paths, pins and UART follow.
    void commutations_data()
    {
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QStringList>("shown"); // comm1 comm2 port1_pins port2_pins uart bg_uart_spi
        QTest::newRow("port 1, uart") << 1 << 4
                                      << QStringList{"comm_out1", "comm_uart_i", "port1_in", "-", "uart", "bg_uart"};
        QTest::newRow("off, off") << 0 << 0 << QStringList{"-", "-", "-", "-", "-", "bg_no_uart_spi"};
        QTest::newRow("uart, uart") << 4 << 4
                                    << QStringList{"comm_uart_io", "-", "-", "-", "uart", "bg_uart"};
        QTest::newRow("two ports, off") << 3 << 0
                                        << QStringList{"comm_out_out", "-", "port1_in", "port2_in", "-",
                                                       "bg_no_uart_spi"};
        QTest::newRow("off, two ports") << 0 << 3
                                        << QStringList{"-", "comm_in_in", "port1_out", "port2_out", "-",
                                                       "bg_no_uart_spi"};
    }
    void commutations()
    {
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QStringList, shown);
        KVRT820 d("VRT-820-003", 0, 0, 2);
        Ui_KVRT820* ui = d.form();
        // Off first, so that each direction offers all.
        ui->optical_rx_comm_combo->setCurrentText(comm(commOff));
        ui->optical_tx_comm_combo->setCurrentText(comm(commOff));
        ui->optical_tx_comm_combo->setCurrentText(comm(tx));
        ui->optical_rx_comm_combo->setCurrentText(comm(rx));
        QCOMPARE(ui->optical_tx_comm_combo->currentText(), comm(tx));
        QCOMPARE(ui->optical_rx_comm_combo->currentText(), comm(rx));
        const QStringList all = layers(d);
        QCOMPARE((QStringList{all[0], all[1], all[2], all[3], all[8], all[9]}), shown);
        // Guide lines, optics blocks and background stay.
        QCOMPARE(all.mid(4, 4), (QStringList{"-", "-", "optical_inp", "optical_out"}));
        QCOMPARE(all.mid(10), (QStringList{"bg_optical_both", "background"}));
        // The UART rows show with the UART layer.
        QCOMPARE(!ui->baud_rate_combo->isHidden(), shown[4] == "uart");
    }
};

QTEST_MAIN(TestVrt820PageDiagram)
#include "test_vrt_820_page_diagram.moc"
