#pragma once

// The form of one channel page of an analog transducer (kvrtx7x_form.ui): a
// scrolling grid of parameter rows and, on the right, the data-path diagram
// column. The diagram's frame, `picture`, is empty in the .ui; the edition
// with diagrams fills it with its stacked layers here.
//
// uic names its class Ui_KVRTx7xForm (see CMakeLists.txt), so that
// Ui_KVRTx7x and Ui::KVRTx7x can be this one; its texts keep the context of
// the .ui's class, the one lupdate files them under.

#include <QCoreApplication>
#include <QStackedLayout>

#define TESS_FORM_TR(text, disambiguation) QCoreApplication::translate("KVRTx7x", text, disambiguation)
#include "ui_kvrtx7x_form.h"
#undef TESS_FORM_TR

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

class Ui_KVRTx7x : public Ui_KVRTx7xForm
{
public:
    QStackedLayout* picture_lay;
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget* pic_input1_label;
    KSvgWidget* pic_input2_label;
    KSvgWidget* pic_dsp_label;
    KSvgWidget* pic_outs1_label;
    KSvgWidget* pic_outs2_label;
    KSvgWidget* pic_selection_label;
#endif

    void setupUi(QWidget* page)
    {
        Ui_KVRTx7xForm::setupUi(page);
        // The diagram layers lie one over another; the edition without
        // diagrams keeps the empty stack, so the column is sized alike.
        picture_lay = new QStackedLayout(picture);
        picture_lay->setObjectName(QString::fromUtf8("picture_lay"));
        picture_lay->setStackingMode(QStackedLayout::StackAll);
        picture_lay->setContentsMargins(0, 0, 0, 0);
#ifdef TESSALINE_DIAGRAMS
        pic_input1_label = addLayer("pic_input1_label");
        pic_input2_label = addLayer("pic_input2_label");
        pic_dsp_label = addLayer("pic_dsp_label");
        pic_outs1_label = addLayer("pic_outs1_label");
        pic_outs2_label = addLayer("pic_outs2_label");
        pic_selection_label = addLayer("pic_selection_label");
#else
        // Without diagrams the legend has nothing to explain.
        squirrel_underline->hide();
        squirrel_desc->hide();
        // The empty diagram column takes the free width, as the diagram does
        // in the other edition: the form stays at the left and does not move
        // when a scroll bar comes or goes.
        horizontalLayout->setStretch(2, 1);
#endif
    }

    // The difference marks and compare labels, in row order.
    QList<QLabel*> marks() const
    {
        return {inputH,        sensorTypeH,    sensorCharH,      sensor_base_h,       t_max_h,     t_min_h,
                v_max_h,       v_min_h,        r_max_h,          r_min_h,             conn_h,      tc_comp_h,
                tc_temp_h,     wire_comp_h,    wire_res_h,       threshold_h,         high_threshold_h,
                low_threshold_h, splitting_h,  out_h,            threshold_delay_h,   freq_h,      output_action_h,
                filter_h,      avg_window_h,   ab_power_h,       ab_alpha_h,          ab_beta_h,   glitch_h,
                glitch_duration_h};
    }
    QList<QLabel*> compareLabels() const
    {
        return {inputCmp,        sensorTypeCmp,     sensorCharCmp,      sensor_base_cmp,     t_max_cmp,
                t_min_cmp,       v_max_cmp,         v_min_cmp,          r_max_cmp,           r_min_cmp,
                conn_cmp,        tc_comp_cmp,       tc_temp_cmp,        wire_comp_cmp,       wire_res_cmp,
                threshold_cmp,   high_threshold_cmp, low_threshold_cmp, splitting_cmp,       out_cmp,
                threshold_delay_cmp, freq_cmp,      output_action_cmp,  filter_cmp,          avg_window_cmp,
                ab_power_cmp,    ab_alpha_cmp,      ab_beta_cmp,        glitch_cmp,          glitch_duration_cmp};
    }

private:
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget* addLayer(const char* name)
    {
        KSvgWidget* layer = new KSvgWidget(picture);
        layer->setObjectName(QString::fromUtf8(name));
        layer->setMinimumSize(QSize(5, 3));
        picture_lay->addWidget(layer);
        return layer;
    }
#endif
};

namespace Ui {
class KVRTx7x : public Ui_KVRTx7x
{
};
} // namespace Ui
