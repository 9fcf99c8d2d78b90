// The VRT-820's diagram: the layers stacked in the page's picture frame,
// chosen by the variant and the two commutations (kvrt820layers). The
// edition without diagrams has no frame: its layers only keep what they
// would show.
#include "kvrt820device.h"

#include "kvrt820_form.h"

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"

#include <QHBoxLayout>
#endif

void KVRT820::prepare_diagram()
{
#ifdef TESSALINE_DIAGRAMS
    layers.bind({ui->comm1_label, ui->comm2_label, ui->port1_pins_label, ui->port2_pins_label, ui->port1_galv_label,
                 ui->port2_galv_label, ui->optical_inp_label, ui->optical_out_label, ui->uart_label,
                 ui->bg_uart_spi_label, ui->bg_optics_label, ui->background_label},
                english);
    KVRT820Layers::checkStacking(ui->picture_lay, ui->background_label, ui->port1_pins_label, ui->port2_pins_label,
                                 face);
    // The settings never give way to the picture: it takes the width they
    // leave, up to the drawings' own size, and its height follows.
    for (QWidget* layer : ui->picture->findChildren<KSvgWidget*>()) {
        QSizePolicy policy = layer->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        layer->setSizePolicy(policy);
    }
    ui->picture->setMaximumWidth(1000);
    ui->mainLayout->setStretchFactor(ui->squirrel, 1);
#endif
    layers.prepare();
}

void KVRT820::show_variant_layers()
{
    layers.showVariant(port1Galv, port2Galv, optics);
}

void KVRT820::draw_connections(int tx, int rx)
{
    layers.showConnections(tx, rx);
}
