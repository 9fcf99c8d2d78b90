#pragma once

// The VRT-820 page (kvrt820_form.ui): the settings grid (label, editor,
// difference mark, compare value) in a scroll area and the diagram column,
// whose frame `picture` is empty in the .ui. The edition with diagrams fills
// it here with twelve stacked layers; the edition without has no diagram
// column. The port direction combos and the safe-state bit widgets are the
// device's own; their cells are left free.
//
// uic names its class Ui_KVRT820Form (see CMakeLists.txt), so that Ui_KVRT820
// and Ui::KVRT820 can be this one; its texts keep the context of the .ui's
// class, the one lupdate files them under.

#include <QCoreApplication>

#define TESS_FORM_TR(text, disambiguation) QCoreApplication::translate("KVRT820", text, disambiguation)
#include "ui_kvrt820_form.h"
#undef TESS_FORM_TR

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"

#include <QStackedLayout>
#endif

class Ui_KVRT820 : public Ui_KVRT820Form
{
public:
#ifdef TESSALINE_DIAGRAMS
    QStackedLayout* picture_lay;
    KSvgWidget* comm1_label;
    KSvgWidget* comm2_label;
    KSvgWidget* port1_pins_label;
    KSvgWidget* port2_pins_label;
    KSvgWidget* port1_galv_label;
    KSvgWidget* port2_galv_label;
    KSvgWidget* optical_inp_label;
    KSvgWidget* optical_out_label;
    KSvgWidget* uart_label;
    KSvgWidget* bg_uart_spi_label;
    KSvgWidget* bg_optics_label;
    KSvgWidget* background_label;
#endif

    void setupUi(QWidget* page)
    {
        Ui_KVRT820Form::setupUi(page);
#ifdef TESSALINE_DIAGRAMS
        // The diagram: layers of one canvas, the first made on top.
        picture_lay = new QStackedLayout(picture);
        picture_lay->setObjectName(QString::fromUtf8("picture_lay"));
        picture_lay->setStackingMode(QStackedLayout::StackAll);
        picture_lay->setContentsMargins(0, 0, 0, 0);
        comm1_label = newLayer("comm1_label");
        comm2_label = newLayer("comm2_label");
        port1_pins_label = newLayer("port1_pins_label");
        port2_pins_label = newLayer("port2_pins_label");
        port1_galv_label = newLayer("port1_galv_label");
        port2_galv_label = newLayer("port2_galv_label");
        optical_inp_label = newLayer("optical_inp_label");
        optical_out_label = newLayer("optical_out_label");
        uart_label = newLayer("uart_label");
        bg_uart_spi_label = newLayer("bg_uart_spi_label");
        bg_optics_label = newLayer("bg_optics_label");
        background_label = newLayer("background_label");
#else
        delete squirrel; // with its layout, frame and spacer
        squirrel = nullptr;
        squirrel_lay = nullptr;
        picture = nullptr;
        pictureSpacer = nullptr;
#endif
    }

private:
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget* newLayer(const char* name)
    {
        auto* layer = new KSvgWidget(picture);
        layer->setObjectName(QString::fromUtf8(name));
        picture_lay->addWidget(layer);
        return layer;
    }
#endif
};

namespace Ui {
class KVRT820 : public Ui_KVRT820
{
};
} // namespace Ui
