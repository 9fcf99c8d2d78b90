#pragma once

// The "Slots" page of a VRT-640 carrier (kvrt640_form.ui): the settings grid
// laid out by places in a scroll area and the picture column, whose frame
// `picture` is empty in the .ui. The edition with pictures fills it here with
// the drawn places under the backplane; the edition without has no picture
// column.
//
// uic names its class Ui_KVRT640Form (see CMakeLists.txt), so that Ui_KVRT640
// and Ui::KVRT640 can be this one; its texts keep the context of the .ui's
// class, the one lupdate files them under.

#include <QCoreApplication>
#include <QVector>

#define TESS_FORM_TR(text, disambiguation) QCoreApplication::translate("KVRT640", text, disambiguation)
#include "ui_kvrt640_form.h"
#undef TESS_FORM_TR

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

class Ui_KVRT640 : public Ui_KVRT640Form
{
public:
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget* slots_label;
    KSvgWidget* background_label;
#endif

    void setupUi(QWidget* page)
    {
        Ui_KVRT640Form::setupUi(page);
#ifdef TESSALINE_DIAGRAMS
        slots_label = new KSvgWidget(picture);
        slots_label->setObjectName(QString::fromUtf8("slots_label"));
        picture_lay->addWidget(slots_label, 0, 0, 1, 1);
        // Made after the drawn places, so it lies above them.
        background_label = new KSvgWidget(picture);
        background_label->setObjectName(QString::fromUtf8("background_label"));
        picture_lay->addWidget(background_label, 0, 0, 1, 1);
#else
        delete squirrel; // with its layout, frame and spacer
        squirrel = nullptr;
        squirrel_lay = nullptr;
        picture = nullptr;
        picture_lay = nullptr;
        pictureSpacer = nullptr;
#endif
    }

    // The widgets of places 1 to 16, in place order.
    QVector<QLabel*> placeLabels() const
    {
        return {m1_barrier_label, m2_barrier_label, m3_barrier_label, m4_barrier_label, m5_barrier_label,
                m6_barrier_label, m7_barrier_label, m8_barrier_label, m9_barrier_label, m10_barrier_label,
                m11_barrier_label, m12_barrier_label, m13_barrier_label, m14_barrier_label, m15_barrier_label,
                m16_barrier_label};
    }
    QVector<QComboBox*> placeCombos() const
    {
        return {m1_barrier_combo, m2_barrier_combo, m3_barrier_combo, m4_barrier_combo, m5_barrier_combo,
                m6_barrier_combo, m7_barrier_combo, m8_barrier_combo, m9_barrier_combo, m10_barrier_combo,
                m11_barrier_combo, m12_barrier_combo, m13_barrier_combo, m14_barrier_combo, m15_barrier_combo,
                m16_barrier_combo};
    }
    QVector<QLabel*> placeMarks() const
    {
        return {m1_barrier_h, m2_barrier_h, m3_barrier_h, m4_barrier_h, m5_barrier_h, m6_barrier_h, m7_barrier_h,
                m8_barrier_h, m9_barrier_h, m10_barrier_h, m11_barrier_h, m12_barrier_h, m13_barrier_h,
                m14_barrier_h, m15_barrier_h, m16_barrier_h};
    }
    QVector<QLabel*> placeCompareLabels() const
    {
        return {m1_barrier_cmp, m2_barrier_cmp, m3_barrier_cmp, m4_barrier_cmp, m5_barrier_cmp, m6_barrier_cmp,
                m7_barrier_cmp, m8_barrier_cmp, m9_barrier_cmp, m10_barrier_cmp, m11_barrier_cmp, m12_barrier_cmp,
                m13_barrier_cmp, m14_barrier_cmp, m15_barrier_cmp, m16_barrier_cmp};
    }
    QVector<QLabel*> channelMarks() const
    {
        return {m1_ch_h, m2_ch_h, m3_ch_h, m4_ch_h, m5_ch_h, m6_ch_h, m7_ch_h, m8_ch_h, m9_ch_h, m10_ch_h, m11_ch_h,
                m12_ch_h, m13_ch_h, m14_ch_h, m15_ch_h, m16_ch_h};
    }
    // The spacers below places 1 to 15 (place 16 has none).
    QVector<QSpacerItem*> placeSpacers() const
    {
        return {m1_spacer, m2_spacer, m3_spacer, m4_spacer, m5_spacer, m6_spacer, m7_spacer, m8_spacer, m9_spacer,
                m10_spacer, m11_spacer, m12_spacer, m13_spacer, m14_spacer, m15_spacer};
    }
};

namespace Ui {
class KVRT640 : public Ui_KVRT640
{
};
} // namespace Ui
