/*
 * Draws the twelve-layer data-path diagram: prepare loads the fixed layers, showVariant sets the
 * model's isolation and optics layers, and showConnections turns the two commutation codes into
 * path, pin and UART layers. Every rule goes through load and setShown, which record the name and
 * visibility in arrays so loaded() and shown() answer even with no widget bound. A bound widget
 * receives the same call as well. bind must come before prepare for the widgets to receive those
 * loads.
 */
#include "kvrt820layers.h"

#include "kdialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLayout>
#include <QSizePolicy>
#include <QWidget>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

// Resources of a static library register only when asked to; outside any
// namespace, as Q_INIT_RESOURCE requires.
void initVrt820Pictures()
{
    // The static initializer registers the resources on the first call only; later calls just read
    // done.
    static const bool done = [] {
        Q_INIT_RESOURCE(vrt_820_pictures);
#ifdef TESSALINE_DIAGRAMS
        Q_INIT_RESOURCE(vrt_820_layers);
#endif
        return true;
    }();
    (void)done;
}

KVRT820Layers::KVRT820Layers()
{
    visible.fill(true); // as a widget is before anything hides it
    initVrt820Pictures();
}

void KVRT820Layers::bind(const Widgets& layers, bool inEnglish)
{
    widgets = layers;
    english = inEnglish;
}

bool KVRT820Layers::checkStacking(const QLayout* stack, const QWidget* background, const QWidget* port1Pins,
                                   const QWidget* port2Pins, QWidget* page)
{
    // Gives a widget's index in the stack, or `missing` when the stack or widget is null or
    // absent. Absent pins count -1 and never fail the check. With the background at 11 and pins at
    // 2 and 3 it passes; with the background at 1 and a pins layer at 2 it fails.
    auto position = [stack](const QWidget* w, int missing) {
        const int at = stack && w ? stack->indexOf(const_cast<QWidget*>(w)) : -1;
        return at < 0 ? missing : at;
    };
    const int bg = position(background, 0);
    if (bg >= position(port1Pins, -1) && bg >= position(port2Pins, -1))
        return true;
    const QString text = QStringLiteral(
        "[KVRT820::KVRT820] ui->background_label found before ui->port#_pins_label in layout!");
    qDebug().noquote() << text;
    kdialogs::message(page, QMessageBox::Critical, QCoreApplication::translate("KVRT820", "UI configuration error"),
                      text, QMessageBox::Ok);
    return false;
}

void KVRT820Layers::load(Layer layer, const char* name)
{
    // The name is recorded before the widget test, so loaded() reports it in the edition without
    // diagrams too.
    names[layer] = QString::fromLatin1(name);
#ifdef TESSALINE_DIAGRAMS
    if (widgets[layer])
        widgets[layer]->load(resource(names[layer]), english);
#endif
}

void KVRT820Layers::setShown(Layer layer, bool on)
{
    visible[layer] = on;
#ifdef TESSALINE_DIAGRAMS
    if (widgets[layer])
        widgets[layer]->setVisible(on);
#endif
}

void KVRT820Layers::prepare()
{
#ifdef TESSALINE_DIAGRAMS
    if (KSvgWidget* bg = widgets[Background]) {
        QSizePolicy policy = bg->sizePolicy();
        policy.setHeightForWidth(true);
        bg->setSizePolicy(policy);
    }
#endif
    load(Background, "background");
    load(OpticalOut, "optical_out");
    load(OpticalInp, "optical_inp");
    load(Port1Galv, "iso1");
    load(Port2Galv, "iso2");
    load(Uart, "uart");
}

void KVRT820Layers::showVariant(int port1Galv, int port2Galv, int optics)
{
    setShown(BgUartSpi, true);
    setShown(BgOptics, true);
    // Galvanic codes 1 and 2 show a port's mark; any other value hides it. Optics 0 shows only the
    // receiver block, 1 only the transmitter. Any other value loads both guide lines, but both
    // blocks show only for 2.
    setShown(Port1Galv, port1Galv == 1 || port1Galv == 2);
    setShown(Port2Galv, port2Galv == 1 || port2Galv == 2);
    load(BgOptics, optics == 0 ? "bg_optical_rx" : optics == 1 ? "bg_optical_tx" : "bg_optical_both");
    setShown(OpticalOut, optics == 1 || optics == 2);
    setShown(OpticalInp, optics == 0 || optics == 2);
}

void KVRT820Layers::showPath(Layer layer, int code, bool transmitter)
{
    // Shown first so every loading case leaves the layer visible; Off hides it again, and an
    // unknown code keeps its previous drawing, shown.
    setShown(layer, true);
    switch (code) {
    case Off:
        setShown(layer, false);
        break;
    case Port1:
        load(layer, transmitter ? "comm_out1" : "comm_in1");
        break;
    case Port2:
        load(layer, transmitter ? "comm_out2" : "comm_in2");
        break;
    case TwoPorts:
        load(layer, transmitter ? "comm_out_out" : "comm_in_in");
        break;
    case UartComm:
        load(layer, transmitter ? "comm_uart_o" : "comm_uart_i");
        break;
    default:
        break;
    }
}

bool KVRT820Layers::showConnections(int tx, int rx)
{
    if (tx == Off && rx == Off) {
        setShown(Port1Pins, false);
        setShown(Port2Pins, false);
        setShown(Comm1, false);
        setShown(Comm2, false);
        setShown(Uart, false);
    } else if (tx == UartComm && rx == UartComm) {
        load(Comm1, "comm_uart_io");
        setShown(Comm1, true);
        setShown(Comm2, false);
        setShown(Uart, true);
        // Neither port carries data: no arrows on the pins.
        setShown(Port1Pins, false);
        setShown(Port2Pins, false);
    } else {
        showPath(Comm1, tx, true);
        showPath(Comm2, rx, false);
        setShown(Port1Pins, true);
        setShown(Port2Pins, true);
        // TwoPorts on either side keeps both pins shown from the lines above. Otherwise each pin
        // shows only if a direction uses its port: tx=Port1 and rx=Off loads port1_in and hides
        // Port2Pins.
        if (tx == TwoPorts) {
            load(Port1Pins, "port1_in");
            load(Port2Pins, "port2_in");
        } else if (rx == TwoPorts) {
            load(Port1Pins, "port1_out");
            load(Port2Pins, "port2_out");
        } else {
            if (tx == Port2)
                load(Port2Pins, "port2_in");
            if (tx == Port1)
                load(Port1Pins, "port1_in");
            if (rx == Port2)
                load(Port2Pins, "port2_out");
            if (rx == Port1)
                load(Port1Pins, "port1_out");
            setShown(Port1Pins, tx == Port1 || rx == Port1);
            setShown(Port2Pins, tx == Port2 || rx == Port2);
        }
        setShown(Uart, tx == UartComm || rx == UartComm);
    }
    // The interface guide lines follow the final UART visibility, which is also what the caller
    // gets back.
    load(BgUartSpi, visible[Uart] ? "bg_uart" : "bg_no_uart_spi");
    return visible[Uart];
}

QStringList KVRT820Layers::layerNames()
{
    // Must hold every name passed to load above, so a new rule's drawing needs its name here.
    return {"background",   "bg_optical_rx", "bg_optical_tx", "bg_optical_both", "bg_uart",     "bg_no_uart_spi",
            "iso1",         "iso2",          "optical_inp",   "optical_out",     "uart",        "comm_out1",
            "comm_out2",    "comm_out_out",  "comm_uart_o",   "comm_in1",        "comm_in2",    "comm_in_in",
            "comm_uart_i",  "comm_uart_io",  "port1_in",      "port1_out",       "port2_in",    "port2_out"};
}
