#pragma once

#include <QString>
#include <QStringList>
#include <array>

class KSvgWidget;
class QLayout;
class QWidget;

// The VRT-820 data-path diagram: twelve layers of one canvas stacked over
// each other, each shown or hidden and loaded from ":/vrt820/modes/<name>"
// by the rules below. The page binds its layer widgets in the full edition;
// the edition without diagrams binds none, and the diagram then only keeps
// what it would show, so that the same rules run (and are tested) in both.
class KVRT820Layers
{
public:
    // The layers in stacking order: the first is drawn on top.
    enum Layer {
        Comm1,      // the transmitter's data path
        Comm2,      // the receiver's data path
        Port1Pins,
        Port2Pins,
        Port1Galv,
        Port2Galv,
        OpticalInp, // the receiver
        OpticalOut, // the transmitter
        Uart,
        BgUartSpi,  // guide lines of the interface part
        BgOptics,   // guide lines of the optics
        Background,
        LayerCount
    };
    using Widgets = std::array<KSvgWidget*, LayerCount>;

    // The commutation codes, as the commutation list holds them.
    enum Commutation { Off, Port1, Port2, TwoPorts, UartComm };

    KVRT820Layers();

    // The page's layer widgets (full edition) and its language: with
    // english set the drawings' Russian labels are swapped on loading.
    void bind(const Widgets& layers, bool english);

    // False, after the debug line and a critical box on page, when the
    // background lies above a pins layer in the stack (a lower position).
    static bool checkStacking(const QLayout* stack, const QWidget* background, const QWidget* port1Pins,
                              const QWidget* port2Pins, QWidget* page);

    // The layers that never change: background, optics blocks, isolation
    // marks and the UART block.
    void prepare();
    // The layers of a variant: isolation marks, optics blocks and their
    // guide lines (EHaveGalv of each port, EHaveOptics).
    void showVariant(int port1Galv, int port2Galv, int optics);
    // The data paths and pins of the two commutations; returns whether the
    // UART is in use (the UART tree's variant).
    bool showConnections(int tx, int rx);
    // One direction's path into its layer.
    void showPath(Layer layer, int code, bool transmitter);

    // What a layer shows: the name it last loaded (empty: none yet) and
    // whether it is shown.
    QString loaded(Layer layer) const { return names[layer]; }
    bool shown(Layer layer) const { return visible[layer]; }

    // Every name a rule may load.
    static QStringList layerNames();
    static QString resource(const QString& name) { return QStringLiteral(":/vrt820/modes/") + name; }

private:
    void load(Layer layer, const char* name);
    void setShown(Layer layer, bool on);

    Widgets widgets{};
    std::array<QString, LayerCount> names;
    std::array<bool, LayerCount> visible;
    bool english = false;
};

// Registers the series and model pictures and, in the full edition, the
// layers; safe to call more than once.
void initVrt820Pictures();
