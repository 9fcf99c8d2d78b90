// The VRT-820's diagram: the layers stacked in the page's picture frame,
// chosen by the variant and the two commutations (kvrt820layers). The
// edition without diagrams has no frame: its layers only keep what they
// would show.
#include "kvrt820device.h"

#include "kvrt820_form.h"

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>

namespace {

// The drawings' smallest text in canvas units (the pin numbers and the
// fibre-optic link's name; scripts/make_vrt_820_pictures.py), and the
// least size on screen any text of the diagram is drawn at.
constexpr int smallestText = 22;
constexpr int leastTextPixels = 9;
constexpr int canvasWidth = 1000;
constexpr double canvasAspect = 0.7;
// The narrowest the diagram is drawn.
constexpr int leastWidth = (canvasWidth * leastTextPixels + smallestText - 1) / smallestText;

// Puts the diagram beside the settings while the width they leave it draws
// its texts at leastTextPixels or more (the long line codings in Russian
// leave too little on a 1366 x 768 screen); else below them, as wide as the
// height left under them allows without scrolling, never narrower than
// leastWidth.
class DiagramPlace : public QObject
{
public:
    DiagramPlace(Ui_KVRT820* ui, QObject* parent)
        : QObject(parent), ui(ui), leftHint(ui->leftSpacer->sizeHint()), rightHint(ui->rightSpacer->sizeHint())
    {
        ui->scrollArea->viewport()->installEventFilter(this);
        ui->scrollAreaWidgetContents->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            place();
        return false;
    }

private:
    void place()
    {
        QBoxLayout* main = ui->mainLayout;
        const QSize room = ui->scrollArea->viewport()->size();
        const QSize settings = ui->config_lay->sizeHint();
        // Side by side: the spacers at the edges, the settings and the gaps
        // between the four take the rest.
        const int beside =
            room.width() - leftHint.width() - rightHint.width() - settings.width() - 3 * main->spacing();
        const bool below = beside < leastWidth;
        int width = canvasWidth;
        if (below) {
            // Under the settings, past a gap and the diagram column's spacer
            // (the column's top margin goes: the settings end in a gap).
            const int left = room.height() - settings.height() - main->spacing() - ui->squirrel_lay->spacing()
                             - ui->pictureSpacer->sizeHint().height();
            width = qMin(qMax(leastWidth, int(left / canvasAspect)), qMin(canvasWidth, room.width() - edge));
        }
        const QBoxLayout::Direction direction = below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (main->direction() != direction) {
            main->setDirection(direction);
            // Above the diagram, the settings keep their own width, off the
            // page's left edge as beside it.
            main->setAlignment(ui->config_lay, below ? Qt::AlignLeft | Qt::AlignTop : Qt::Alignment());
            main->setContentsMargins(below ? edge : 0, 0, 0, 0);
            ui->squirrel_lay->setContentsMargins(0, below ? 0 : columnTop, 0, 0);
            const QSize none(0, 0);
            const QSize l = below ? none : leftHint;
            const QSize r = below ? none : rightHint;
            ui->leftSpacer->changeSize(l.width(), l.height(), QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
            ui->rightSpacer->changeSize(r.width(), r.height(), QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
            main->invalidate();
        }
        if (ui->picture->maximumWidth() != width)
            ui->picture->setMaximumWidth(width);
        // Below, the drawing's height is the one its width gives, whatever
        // width the layout would ask its height for.
        const int height = below ? qRound(width * canvasAspect) : QWIDGETSIZE_MAX;
        if (ui->picture->maximumHeight() != height)
            ui->picture->setMaximumHeight(height);
    }

    // The settings' distance from the page's left edge below the diagram.
    static constexpr int edge = 5;
    Ui_KVRT820* ui;
    // The diagram column's top margin beside the settings.
    const int columnTop = ui->squirrel_lay->contentsMargins().top();
    const QSize leftHint;
    const QSize rightHint;
};

} // namespace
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
    // leave, up to the drawings' own size, and its height follows; where
    // they leave too little, it goes below them (DiagramPlace).
    for (QWidget* layer : ui->picture->findChildren<KSvgWidget*>()) {
        QSizePolicy policy = layer->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        layer->setSizePolicy(policy);
    }
    ui->picture->setMaximumWidth(canvasWidth);
    ui->mainLayout->setStretchFactor(ui->squirrel, 1);
    // Drawn to scale: as high as its width gives, at the column's top.
    ui->squirrel_lay->setAlignment(ui->picture, Qt::AlignTop);
    new DiagramPlace(ui, face);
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
