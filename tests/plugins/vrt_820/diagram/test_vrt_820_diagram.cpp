// The VRT-820 diagram: which layer each rule loads and shows, for every
// variant and pair of commutations; the layer drawings (full edition): all
// there, one canvas, English labels; the stacking check.
#include "kvrt820layers.h"
#include "scripteddialogs.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QtTest>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"

#include <QPainter>
#include <QSvgRenderer>
#endif

using D = KVRT820Layers;

namespace {

// Object names in KVRT820Layers order, so an index is also a layer: 2 and 3 are the pins layers
// and 11 is the background.
const char* const layerTitles[D::LayerCount] = {"comm1",     "comm2",     "port1_pins",  "port2_pins",
                                                "port1_galv", "port2_galv", "optical_inp", "optical_out",
                                                "uart",      "bg_uart_spi", "bg_optics",  "background"};

// One layer as the test writes it: "-" hidden, "+name" shown with name
// loaded, "+" shown with nothing loaded yet.
QString state(const D& d, D::Layer l)
{
    // A shown layer is written as "+" followed by whatever it has loaded, so a layer that is shown
    // but has nothing loaded is just "+".
    return (d.shown(l) ? QString("+") : QString("-")) + (d.shown(l) ? d.loaded(l) : QString());
}

QByteArray resourceBytes(const QString& name)
{
    QFile f(D::resource(name));
    // An empty array stands for a missing drawing, and the checks below rely on that.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Checks which drawing each KVRT820Layers rule loads and which layers it shows or hides, plus, in
// the full edition, the drawings themselves and how the bound widgets follow the rules.
class TestVrt820Diagram : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        // A new object shows every layer and has loaded nothing.
        D d;
        for (int l = 0; l < D::LayerCount; ++l) {
            QVERIFY(d.shown(D::Layer(l)));
            QVERIFY(d.loaded(D::Layer(l)).isEmpty());
        }
        // prepare loads the fixed drawings; the port isolation layers take "iso1" and "iso2", and
        // the communication paths stay empty until connections are shown.
        d.prepare();
        QCOMPARE(d.loaded(D::Background), QString("background"));
        QCOMPARE(d.loaded(D::OpticalOut), QString("optical_out"));
        QCOMPARE(d.loaded(D::OpticalInp), QString("optical_inp"));
        QCOMPARE(d.loaded(D::Port1Galv), QString("iso1"));
        QCOMPARE(d.loaded(D::Port2Galv), QString("iso2"));
        QCOMPARE(d.loaded(D::Uart), QString("uart"));
        QVERIFY(d.loaded(D::Comm1).isEmpty());
    }

    // EHaveGalv of each port and EHaveOptics -> the variant's layers.
    void variant_data()
    {
        // Port codes 0..2 and optics codes 0..2, as in the rows: a port's isolation layer is
        // hidden only at 0, optics 2 shows both blocks, 0 only the receiver and 1 only the
        // transmitter, each with its own background.
        QTest::addColumn<int>("port1");
        QTest::addColumn<int>("port2");
        QTest::addColumn<int>("optics");
        QTest::addColumn<QStringList>("layers"); // port1_galv port2_galv inp out bg_optics
        QTest::newRow("003") << 0 << 0 << 2
                             << QStringList{"-", "-", "+optical_inp", "+optical_out", "+bg_optical_both"};
        QTest::newRow("023") << 0 << 2 << 2
                             << QStringList{"-", "+iso2", "+optical_inp", "+optical_out", "+bg_optical_both"};
        QTest::newRow("103") << 1 << 0 << 2
                             << QStringList{"+iso1", "-", "+optical_inp", "+optical_out", "+bg_optical_both"};
        QTest::newRow("111") << 1 << 1 << 0 << QStringList{"+iso1", "+iso2", "+optical_inp", "-", "+bg_optical_rx"};
        QTest::newRow("123") << 1 << 2 << 2
                             << QStringList{"+iso1", "+iso2", "+optical_inp", "+optical_out", "+bg_optical_both"};
        QTest::newRow("222") << 2 << 2 << 1 << QStringList{"+iso1", "+iso2", "-", "+optical_out", "+bg_optical_tx"};
    }
    void variant()
    {
        QFETCH(int, port1);
        QFETCH(int, port2);
        QFETCH(int, optics);
        QFETCH(QStringList, layers);
        D d;
        d.prepare();
        d.showVariant(port1, port2, optics);
        const QStringList got{state(d, D::Port1Galv), state(d, D::Port2Galv), state(d, D::OpticalInp),
                              state(d, D::OpticalOut), state(d, D::BgOptics)};
        QCOMPARE(got, layers);
        // The UART/SPI background stays shown for every variant.
        QVERIFY(d.shown(D::BgUartSpi));
    }

    // Transmitter and receiver commutation -> paths, pins, UART, guide lines
    // and the UART tree's variant. Layers not named in a row are hidden.
    void connections_data()
    {
        // Codes: 0 off, 1 port 1, 2 port 2, 3 two ports, 4 UART. A transmitter on port N shows
        // portN_in and a receiver on port N shows portN_out, so "port 2, port 1" shows port1_out
        // and port2_in.
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QStringList>("layers"); // comm1 comm2 port1_pins port2_pins uart bg_uart_spi
        QTest::addColumn<bool>("uartTree");
        using L = QStringList;
        QTest::newRow("off, off") << 0 << 0 << L{"-", "-", "-", "-", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("port 2, port 1")
            << 2 << 1 << L{"+comm_out2", "+comm_in1", "+port1_out", "+port2_in", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("port 1, port 2")
            << 1 << 2 << L{"+comm_out1", "+comm_in2", "+port1_in", "+port2_out", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("port 1, off")
            << 1 << 0 << L{"+comm_out1", "-", "+port1_in", "-", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("off, port 2")
            << 0 << 2 << L{"-", "+comm_in2", "-", "+port2_out", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("two ports, off")
            << 3 << 0 << L{"+comm_out_out", "-", "+port1_in", "+port2_in", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("off, two ports")
            << 0 << 3 << L{"-", "+comm_in_in", "+port1_out", "+port2_out", "-", "+bg_no_uart_spi"} << false;
        QTest::newRow("port 1, uart")
            << 1 << 4 << L{"+comm_out1", "+comm_uart_i", "+port1_in", "-", "+uart", "+bg_uart"} << true;
        QTest::newRow("uart, port 2")
            << 4 << 2 << L{"+comm_uart_o", "+comm_in2", "-", "+port2_out", "+uart", "+bg_uart"} << true;
        QTest::newRow("uart, off") << 4 << 0 << L{"+comm_uart_o", "-", "-", "-", "+uart", "+bg_uart"} << true;
        QTest::newRow("off, uart") << 0 << 4 << L{"-", "+comm_uart_i", "-", "-", "+uart", "+bg_uart"} << true;
        // Neither port carries data: no pin arrows, whatever was shown before.
        QTest::newRow("uart, uart") << 4 << 4 << L{"+comm_uart_io", "-", "-", "-", "+uart", "+bg_uart"} << true;
    }
    void connections()
    {
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QStringList, layers);
        QFETCH(bool, uartTree);
        // From every earlier state the same picture: nothing of it stays.
        const int before[][2] = {{0, 0}, {3, 0}, {0, 3}, {1, 4}, {4, 4}, {2, 1}};
        for (const auto& b : before) {
            D d;
            d.prepare();
            // Variant "123" is used, where every port and optics layer is present.
            d.showVariant(1, 2, 2);
            d.showConnections(b[0], b[1]);
            // The return value is true exactly when either code is 4, that is, when the UART tree
            // is used.
            QCOMPARE(d.showConnections(tx, rx), uartTree);
            const QStringList got{state(d, D::Comm1),     state(d, D::Comm2), state(d, D::Port1Pins),
                                  state(d, D::Port2Pins), state(d, D::Uart),  state(d, D::BgUartSpi)};
            QCOMPARE(got, layers);
        }
    }

    void onePath_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("rx");
        QTest::newRow("off") << 0 << "-" << "-";
        QTest::newRow("port 1") << 1 << "+comm_out1" << "+comm_in1";
        QTest::newRow("port 2") << 2 << "+comm_out2" << "+comm_in2";
        QTest::newRow("two ports") << 3 << "+comm_out_out" << "+comm_in_in";
        QTest::newRow("uart") << 4 << "+comm_uart_o" << "+comm_uart_i";
    }
    // Works on an object that was never prepared: one code loads the transmitter's name on Comm1
    // and the receiver's on Comm2.
    void onePath()
    {
        QFETCH(int, code);
        QFETCH(QString, tx);
        QFETCH(QString, rx);
        D d;
        // The third argument picks the transmitter's names when true and the receiver's when
        // false.
        d.showPath(D::Comm1, code, true);
        d.showPath(D::Comm2, code, false);
        QCOMPARE(state(d, D::Comm1), tx);
        QCOMPARE(state(d, D::Comm2), rx);
    }

    // Every name the rules load is among the layer names, and (full
    // edition) every layer is there, on the one canvas.
    void everyLayerExists()
    {
        const QStringList names = D::layerNames();
        // 24 names, and the set of 24 shows that none is repeated.
        QCOMPARE(names.size(), 24);
        const QSet<QString> nameSet(names.begin(), names.end());
        QCOMPARE(nameSet.size(), 24);
        QSet<QString> loaded;
        D d;
        d.prepare();
        // All 27 variants and then all 25 connection pairs are run on one object, collecting every
        // name that gets loaded.
        for (int p1 = 0; p1 < 3; ++p1)
            for (int p2 = 0; p2 < 3; ++p2)
                for (int o = 0; o < 3; ++o) {
                    d.showVariant(p1, p2, o);
                    for (int l = 0; l < D::LayerCount; ++l)
                        loaded << d.loaded(D::Layer(l));
                }
        for (int tx = 0; tx < 5; ++tx)
            for (int rx = 0; rx < 5; ++rx) {
                d.showConnections(tx, rx);
                for (int l = 0; l < D::LayerCount; ++l)
                    loaded << d.loaded(D::Layer(l));
            }
        // Unloaded layers give an empty name; removing it leaves the set equal to the names
        // exactly when every listed name is loaded by some rule and nothing else is.
        loaded.remove(QString());
        QCOMPARE(loaded, nameSet);
#ifdef TESSALINE_DIAGRAMS
        // The interface layers of the SPI variant are kept with the others.
        const QStringList all = names + QStringList{"spi", "bg_spi", "comm_spi_i", "comm_spi_o", "comm_spi_io"};
        for (const QString& name : all) {
            const QByteArray svg = resourceBytes(name);
            QVERIFY2(!svg.isEmpty(), qPrintable(name));
            QSvgRenderer r(svg);
            QVERIFY2(r.isValid(), qPrintable(name));
            // All drawings share one 1000 x 700 canvas, so the stacked layers line up.
            QCOMPARE(r.viewBox(), QRect(0, 0, 1000, 700));
            QCOMPARE(r.defaultSize(), QSize(1000, 700));
        }
#else
        // In the edition without diagrams the background drawing is not there at all.
        QVERIFY(resourceBytes("background").isEmpty());
#endif
    }

    void picturesInBothEditions()
    {
        // Registers the pictures before they are read; both editions need them, and each must load
        // and be 220 pixels high.
        initVrt820Pictures();
        for (const char* name : {"group", "vrt-820-003", "vrt-820-023", "vrt-820-103", "vrt-820-111", "vrt-820-123",
                                 "vrt-820-222"}) {
            QImage image(QStringLiteral(":/vrt820/") + name);
            QVERIFY2(!image.isNull(), name);
            QCOMPARE(image.height(), 220);
        }
    }

#ifdef TESSALINE_DIAGRAMS
    // English pages get English labels: nothing Cyrillic is left in any
    // layer, and the port names read "Port".
    void englishLabels()
    {
        // The Cyrillic block U+0400..U+04FF.
        const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
        for (const QString& name : D::layerNames()) {
            const QString english = QString::fromUtf8(KSvgWidget::toEnglish(resourceBytes(name)));
            QVERIFY2(!english.contains(cyrillic), qPrintable(name));
        }
        // The source drawing itself is Russian; only toEnglish gives the English port names.
        QVERIFY(resourceBytes("background").contains("Порт 1"));
        QVERIFY(KSvgWidget::toEnglish(resourceBytes("background")).contains("Port 2"));
    }

    // The optics blocks name the fibre-optic link in words a field engineer
    // reads at once, in both languages within the block (150 x 150 at
    // x 550 and 800, y 430): nothing of the label is drawn beside it.
    void opticsLabelInItsBlock_data()
    {
        // Each optics layer in each language, with the x of its block's left edge.
        QTest::addColumn<QString>("layer");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("english");
        for (bool english : {false, true}) {
            QTest::addRow("receiver, %s", english ? "English" : "Russian") << "optical_inp" << 550 << english;
            QTest::addRow("transmitter, %s", english ? "English" : "Russian") << "optical_out" << 800 << english;
        }
    }
    void opticsLabelInItsBlock()
    {
        QFETCH(QString, layer);
        QFETCH(int, left);
        QFETCH(bool, english);
        const QByteArray svg = english ? KSvgWidget::toEnglish(resourceBytes(layer)) : resourceBytes(layer);
        QVERIFY(svg.contains(english ? ">Fiber-optic link<" : ">ВОЛС<"));
        QSvgRenderer r(svg);
        // Transparent and the size of the drawings' canvas, so the drawing maps one-to-one onto
        // pixels.
        QImage image(1000, 700, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        r.render(&painter);
        painter.end();
        // The label is white; the block's upper part holds it.
        int inside = 0;
        // Scans every column in rows 380..519, a band that takes in the block's upper edge at 430.
        for (int y = 380; y < 520; ++y)
            for (int x = 0; x < 1000; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only opaque, near-white pixels count as label.
                if (c.alpha() < 128 || c.lightness() < 220)
                    continue;
                // Each label pixel must lie strictly inside the block's 150 pixels and below its
                // top at 430.
                QVERIFY2(x > left && x < left + 150 && y > 430,
                         qPrintable(QString("label drawn at %1, %2").arg(x).arg(y)));
                ++inside;
            }
        // At least one label pixel is required, so a missing label fails too.
        QVERIFY(inside > 0);
    }

    // The widgets follow the rules: shown, hidden and loaded.
    void boundWidgets()
    {
        QWidget page;
        D::Widgets w;
        // Every layer gets a widget owned by page, so they are destroyed with it.
        for (auto& layer : w)
            layer = new KSvgWidget(&page);
        D d;
        // Widgets are bound before prepare, so they receive everything the rules load from the
        // start.
        d.bind(w, true);
        d.prepare();
        // Variant "111" has no optical transmitter, so its widget must be hidden; connections (0,
        // 3) load comm_in_in into Comm2.
        d.showVariant(1, 1, 0);
        d.showConnections(0, 3);
        QVERIFY(w[D::Background]->sizePolicy().hasHeightForWidth());
        QVERIFY(w[D::Background]->renderer()->isValid());
        // The background keeps the 1000:700 canvas ratio as the page resizes.
        QCOMPARE(w[D::Background]->heightForWidth(1000), 700);
        for (int l = 0; l < D::LayerCount; ++l)
            QCOMPARE(!w[l]->isHidden(), d.shown(D::Layer(l)));
        QVERIFY(w[D::OpticalOut]->isHidden());
        QVERIFY(w[D::Comm2]->renderer()->isValid());
    }
#endif

    // The background must lie below both pins layers: a later position.
    void stacking_data()
    {
        QTest::addColumn<QList<int>>("order"); // layer titles' indexes, top first
        QTest::addColumn<bool>("ok");
        QTest::newRow("as the form has it") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << true;
        QTest::newRow("background above port 1's pins") << QList<int>{0, 1, 11, 2, 3} << false;
        QTest::newRow("background above port 2's pins") << QList<int>{2, 11, 3} << false;
        QTest::newRow("no pins layers") << QList<int>{0, 11} << true;
        QTest::newRow("no background") << QList<int>{2, 3} << false;
    }
    void stacking()
    {
        QFETCH(QList<int>, order);
        QFETCH(bool, ok);
        // dialogs collects the message boxes raised during the check, so a failure shows up in
        // messages.
        ScriptedDialogs dialogs;
        QWidget page;
        auto* stack = new QStackedLayout(&page);
        // StackAll shows every layer at once, one above another.
        stack->setStackingMode(QStackedLayout::StackAll);
        // Labels are created for all 12 layers, but only those in order go into the stack.
        QWidget* layers[D::LayerCount] = {};
        for (int l = 0; l < D::LayerCount; ++l) {
            layers[l] = new QLabel(&page);
            layers[l]->setObjectName(layerTitles[l]);
        }
        for (int l : order)
            stack->addWidget(layers[l]);
        // The pins layers are passed whether or not they are stacked, but the background is passed
        // only if stacked; with no background the check fails.
        QCOMPARE(D::checkStacking(stack, order.contains(11) ? layers[11] : nullptr, layers[2], layers[3], &page), ok);
        if (ok) {
            QVERIFY(dialogs.messages.isEmpty());
            return;
        }
        // On a failure, exactly one critical message box with this title and text is expected.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(dialogs.messages[0].title, QString("UI configuration error"));
        QCOMPARE(dialogs.messages[0].text,
                 QString("[KVRT820::KVRT820] ui->background_label found before ui->port#_pins_label in layout!"));
    }
};

QTEST_MAIN(TestVrt820Diagram)
#include "test_vrt_820_diagram.moc"
