#pragma once

// The form of one channel page of an analog transducer: a scrolling grid of
// parameter rows and, on the right, the data-path diagram column. Written by
// hand in the shape uic produces, because the diagram layers exist only in
// the edition with diagrams.

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <type_traits>

#include "kcombobox.h"
#include "kelidinglabel.h"

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

class Ui_KVRTx7x
{
public:
    QVBoxLayout* mainLayout;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QHBoxLayout* horizontalLayout;
    QSpacerItem* leftSpacer;
    QGridLayout* config_lay;
    QSpacerItem* gapSpacer1;
    QSpacerItem* gapSpacer3;
    QSpacerItem* gapSpacer5;
    QLabel* cmp_dest;

    QLabel* inputLabel;
    QComboBox* inputCombo;
    QLabel* inputH;
    QLabel* inputCmp;
    QLabel* sensorTypeLabel;
    QComboBox* sensorTypeCombo;
    QLabel* sensorTypeH;
    QLabel* sensorTypeCmp;
    QLabel* sensorCharLabel;
    QComboBox* sensorCharCombo;
    QLabel* sensorCharH;
    QLabel* sensorCharCmp;
    QLabel* sensor_base_label;
    QComboBox* sensor_base_combo;
    QLabel* sensor_base_h;
    QLabel* sensor_base_cmp;
    QLabel* t_max_label;
    QDoubleSpinBox* t_max_spin;
    QLabel* t_max_h;
    QLabel* t_max_cmp;
    QLabel* t_min_label;
    QDoubleSpinBox* t_min_spin;
    QLabel* t_min_h;
    QLabel* t_min_cmp;
    QLabel* v_max_label;
    QDoubleSpinBox* v_max_spin;
    QLabel* v_max_h;
    QLabel* v_max_cmp;
    QLabel* v_min_label;
    QDoubleSpinBox* v_min_spin;
    QLabel* v_min_h;
    QLabel* v_min_cmp;
    QLabel* r_max_label;
    QDoubleSpinBox* r_max_spin;
    QLabel* r_max_h;
    QLabel* r_max_cmp;
    QLabel* r_min_label;
    QDoubleSpinBox* r_min_spin;
    QLabel* r_min_h;
    QLabel* r_min_cmp;
    QLabel* conn_label;
    QComboBox* conn_combo;
    QLabel* conn_h;
    QLabel* conn_cmp;
    QLabel* tc_comp_label;
    QComboBox* tc_comp_combo;
    QLabel* tc_comp_h;
    QLabel* tc_comp_cmp;
    QLabel* tc_temp_label;
    QDoubleSpinBox* tc_temp_spin;
    QLabel* tc_temp_h;
    QLabel* tc_temp_cmp;
    QLabel* wire_comp_label;
    QComboBox* wire_comp_combo;
    QLabel* wire_comp_h;
    QLabel* wire_comp_cmp;
    QLabel* wire_temp_label;
    QDoubleSpinBox* wire_temp_spin;
    QLabel* wire_res_label;
    QDoubleSpinBox* wire_res_spin;
    QLabel* wire_res_h;
    QLabel* wire_res_cmp;
    QSpacerItem* rowSpacer17;
    QLabel* threshold_label;
    QComboBox* threshold_combo;
    QLabel* threshold_h;
    QLabel* threshold_cmp;
    QLabel* high_threshold_label;
    QSpinBox* high_threshold_spin;
    QLabel* high_threshold_h;
    QLabel* high_threshold_cmp;
    QLabel* low_threshold_label;
    QSpinBox* low_threshold_spin;
    QLabel* low_threshold_h;
    QLabel* low_threshold_cmp;
    QSpacerItem* rowSpacer21;
    QLabel* splitting_label;
    QComboBox* splitting_combo;
    QLabel* splitting_h;
    QLabel* splitting_cmp;
    QSpacerItem* rowSpacer23;
    QLabel* out_label;
    QComboBox* out_combo;
    QLabel* out_h;
    QLabel* out_cmp;
    QLabel* remark;
    QLabel* remark2;
    QLabel* advanced_label;
    QLabel* threshold_delay_label;
    QSpinBox* threshold_delay_spin;
    QLabel* threshold_delay_h;
    QLabel* threshold_delay_cmp;
    QLabel* freq_label;
    QComboBox* freq_combo;
    QLabel* freq_h;
    QLabel* freq_cmp;
    QLabel* output_action_label;
    QComboBox* output_action_combo;
    QLabel* output_action_h;
    QLabel* output_action_cmp;
    QLabel* filter_label;
    QComboBox* filter_combo;
    QLabel* filter_h;
    QLabel* filter_cmp;
    QLabel* avg_window_label;
    QSpinBox* avg_window_spin;
    QLabel* avg_window_h;
    QLabel* avg_window_cmp;
    QLabel* ab_power_label;
    QSpinBox* ab_power_spin;
    QLabel* ab_power_h;
    QLabel* ab_power_cmp;
    QLabel* ab_alpha_label;
    QDoubleSpinBox* ab_alpha_spin;
    QLabel* ab_alpha_h;
    QLabel* ab_alpha_cmp;
    QLabel* ab_beta_label;
    QDoubleSpinBox* ab_beta_spin;
    QLabel* ab_beta_h;
    QLabel* ab_beta_cmp;
    QLabel* glitch_label;
    QComboBox* glitch_combo;
    QLabel* glitch_h;
    QLabel* glitch_cmp;
    QLabel* glitch_duration_label;
    QSpinBox* glitch_duration_spin;
    QLabel* glitch_duration_h;
    QLabel* glitch_duration_cmp;
    QSpacerItem* bottomSpacer;

    QWidget* squirrel;
    QVBoxLayout* squirrel_lay;
    QFrame* picture;
    QStackedLayout* picture_lay;
#ifdef TESSALINE_DIAGRAMS
    KSvgWidget* pic_input1_label;
    KSvgWidget* pic_input2_label;
    KSvgWidget* pic_dsp_label;
    KSvgWidget* pic_outs1_label;
    KSvgWidget* pic_outs2_label;
    KSvgWidget* pic_selection_label;
#endif
    QFrame* squirrel_underline;
    QLabel* squirrel_desc;
    QSpacerItem* squirrelSpacer;
    QSpacerItem* rightSpacer;

    void setupUi(QWidget* KVRTx7x)
    {
        if (KVRTx7x->objectName().isEmpty())
            KVRTx7x->setObjectName(QString::fromUtf8("KVRTx7x"));
        KVRTx7x->resize(890, 1025);
        KVRTx7x->setMinimumWidth(660);

        mainLayout = new QVBoxLayout(KVRTx7x);
        mainLayout->setObjectName(QString::fromUtf8("mainLayout"));
        mainLayout->setSpacing(5);
        mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
        mainLayout->setContentsMargins(0, 0, 0, 0);

        scrollArea = new QScrollArea(KVRTx7x);
        scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setFrameShadow(QFrame::Plain);
        scrollArea->setWidgetResizable(true);
        scrollArea->setAlignment(Qt::AlignCenter);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QString::fromUtf8("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 863, 1438));
        // In place before its rows exist: moving a filled widget into
        // another restyles every widget inside it.
        scrollArea->setWidget(scrollAreaWidgetContents);

        horizontalLayout = new QHBoxLayout(scrollAreaWidgetContents);
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        horizontalLayout->setSpacing(5);
        horizontalLayout->setSizeConstraint(QLayout::SetMaximumSize);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        leftSpacer = new QSpacerItem(5, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(leftSpacer);

        config_lay = new QGridLayout();
        config_lay->setObjectName(QString::fromUtf8("config_lay"));
        config_lay->setHorizontalSpacing(0);
        config_lay->setVerticalSpacing(10);
        config_lay->setContentsMargins(-1, 15, -1, -1);

        QWidget* const p = scrollAreaWidgetContents;

        // Row 0: the fixed gaps between the columns and the compare header.
        gapSpacer1 = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gapSpacer1, 0, 1, 1, 1);
        gapSpacer3 = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gapSpacer3, 0, 3, 1, 1);
        gapSpacer5 = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gapSpacer5, 0, 5, 1, 1);
        cmp_dest = new KElidingLabel(p);
        cmp_dest->setObjectName(QString::fromUtf8("cmp_dest"));
        cmp_dest->setStyleSheet(QString::fromUtf8("font-size: 10pt;\nfont-weight: bold;"));
        config_lay->addWidget(cmp_dest, 0, 6, 1, 1);

        addRow(1, inputLabel, "inputLabel", inputCombo, "inputCombo", &inputH, "inputH", &inputCmp, "inputCmp");
        addRow(2, sensorTypeLabel, "sensorTypeLabel", sensorTypeCombo, "sensorTypeCombo", &sensorTypeH,
               "sensorTypeH", &sensorTypeCmp, "sensorTypeCmp");
        addRow(3, sensorCharLabel, "sensorCharLabel", sensorCharCombo, "sensorCharCombo", &sensorCharH,
               "sensorCharH", &sensorCharCmp, "sensorCharCmp");
        addRow(4, sensor_base_label, "sensor_base_label", sensor_base_combo, "sensor_base_combo", &sensor_base_h,
               "sensor_base_h", &sensor_base_cmp, "sensor_base_cmp");
        addRow(5, t_max_label, "t_max_label", t_max_spin, "t_max_spin", &t_max_h, "t_max_h", &t_max_cmp,
               "t_max_cmp");
        addRow(6, t_min_label, "t_min_label", t_min_spin, "t_min_spin", &t_min_h, "t_min_h", &t_min_cmp,
               "t_min_cmp");
        addRow(7, v_max_label, "v_max_label", v_max_spin, "v_max_spin", &v_max_h, "v_max_h", &v_max_cmp,
               "v_max_cmp");
        addRow(8, v_min_label, "v_min_label", v_min_spin, "v_min_spin", &v_min_h, "v_min_h", &v_min_cmp,
               "v_min_cmp");
        addRow(9, r_max_label, "r_max_label", r_max_spin, "r_max_spin", &r_max_h, "r_max_h", &r_max_cmp,
               "r_max_cmp");
        addRow(10, r_min_label, "r_min_label", r_min_spin, "r_min_spin", &r_min_h, "r_min_h", &r_min_cmp,
               "r_min_cmp");
        addRow(11, conn_label, "conn_label", conn_combo, "conn_combo", &conn_h, "conn_h", &conn_cmp, "conn_cmp");
        addRow(12, tc_comp_label, "tc_comp_label", tc_comp_combo, "tc_comp_combo", &tc_comp_h, "tc_comp_h",
               &tc_comp_cmp, "tc_comp_cmp");
        addRow(13, tc_temp_label, "tc_temp_label", tc_temp_spin, "tc_temp_spin", &tc_temp_h, "tc_temp_h",
               &tc_temp_cmp, "tc_temp_cmp");
        addRow(14, wire_comp_label, "wire_comp_label", wire_comp_combo, "wire_comp_combo", &wire_comp_h,
               "wire_comp_h", &wire_comp_cmp, "wire_comp_cmp");
        addRow(15, wire_temp_label, "wire_temp_label", wire_temp_spin, "wire_temp_spin", nullptr, nullptr,
               nullptr, nullptr);
        addRow(16, wire_res_label, "wire_res_label", wire_res_spin, "wire_res_spin", &wire_res_h, "wire_res_h",
               &wire_res_cmp, "wire_res_cmp");
        rowSpacer17 = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);
        config_lay->addItem(rowSpacer17, 17, 0, 1, 7);
        addRow(18, threshold_label, "threshold_label", threshold_combo, "threshold_combo", &threshold_h,
               "threshold_h", &threshold_cmp, "threshold_cmp");
        addRow(19, high_threshold_label, "high_threshold_label", high_threshold_spin, "high_threshold_spin",
               &high_threshold_h, "high_threshold_h", &high_threshold_cmp, "high_threshold_cmp");
        addRow(20, low_threshold_label, "low_threshold_label", low_threshold_spin, "low_threshold_spin",
               &low_threshold_h, "low_threshold_h", &low_threshold_cmp, "low_threshold_cmp");
        rowSpacer21 = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);
        config_lay->addItem(rowSpacer21, 21, 0, 1, 7);
        addRow(22, splitting_label, "splitting_label", splitting_combo, "splitting_combo", &splitting_h,
               "splitting_h", &splitting_cmp, "splitting_cmp");
        rowSpacer23 = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);
        config_lay->addItem(rowSpacer23, 23, 0, 1, 7);
        addRow(24, out_label, "out_label", out_combo, "out_combo", &out_h, "out_h", &out_cmp, "out_cmp");

        remark = new QLabel(p);
        remark->setObjectName(QString::fromUtf8("remark"));
        remark->setStyleSheet(QString::fromUtf8("font-size: 10pt; font-weight: bold; color: rgb(240, 0, 0);"));
        remark->setAlignment(Qt::AlignJustify | Qt::AlignTop);
        remark->setWordWrap(true);
        config_lay->addWidget(remark, 25, 0, 1, 4);
        remark2 = new QLabel(p);
        remark2->setObjectName(QString::fromUtf8("remark2"));
        remark2->setStyleSheet(QString::fromUtf8("font-size: 10pt; font-weight: bold;color: rgb(240, 0, 0);"));
        remark2->setAlignment(Qt::AlignJustify | Qt::AlignTop);
        remark2->setWordWrap(true);
        config_lay->addWidget(remark2, 26, 0, 1, 4);
        advanced_label = new QLabel(p);
        advanced_label->setObjectName(QString::fromUtf8("advanced_label"));
        advanced_label->setTextFormat(Qt::RichText);
        advanced_label->setWordWrap(true);
        advanced_label->setMargin(5);
        config_lay->addWidget(advanced_label, 27, 0, 1, 3);

        addRow(28, threshold_delay_label, "threshold_delay_label", threshold_delay_spin, "threshold_delay_spin",
               &threshold_delay_h, "threshold_delay_h", &threshold_delay_cmp, "threshold_delay_cmp");
        addRow(29, freq_label, "freq_label", freq_combo, "freq_combo", &freq_h, "freq_h", &freq_cmp, "freq_cmp");
        addRow(30, output_action_label, "output_action_label", output_action_combo, "output_action_combo",
               &output_action_h, "output_action_h", &output_action_cmp, "output_action_cmp");
        addRow(31, filter_label, "filter_label", filter_combo, "filter_combo", &filter_h, "filter_h", &filter_cmp,
               "filter_cmp");
        addRow(32, avg_window_label, "avg_window_label", avg_window_spin, "avg_window_spin", &avg_window_h,
               "avg_window_h", &avg_window_cmp, "avg_window_cmp");
        addRow(33, ab_power_label, "ab_power_label", ab_power_spin, "ab_power_spin", &ab_power_h, "ab_power_h",
               &ab_power_cmp, "ab_power_cmp");
        addRow(34, ab_alpha_label, "ab_alpha_label", ab_alpha_spin, "ab_alpha_spin", &ab_alpha_h, "ab_alpha_h",
               &ab_alpha_cmp, "ab_alpha_cmp");
        addRow(35, ab_beta_label, "ab_beta_label", ab_beta_spin, "ab_beta_spin", &ab_beta_h, "ab_beta_h",
               &ab_beta_cmp, "ab_beta_cmp");
        addRow(36, glitch_label, "glitch_label", glitch_combo, "glitch_combo", &glitch_h, "glitch_h", &glitch_cmp,
               "glitch_cmp");
        addRow(37, glitch_duration_label, "glitch_duration_label", glitch_duration_spin, "glitch_duration_spin",
               &glitch_duration_h, "glitch_duration_h", &glitch_duration_cmp, "glitch_duration_cmp");
        bottomSpacer = new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
        config_lay->addItem(bottomSpacer, 38, 0, 1, 7);

        // Editor settings.
        sensorTypeCombo->setMinimumSize(QSize(0, 0));
        sensorTypeLabel->setMinimumWidth(140);
        for (QComboBox* combo : {sensorTypeCombo, sensorCharCombo, sensor_base_combo, conn_combo, tc_comp_combo,
                                 wire_comp_combo, threshold_combo, splitting_combo, out_combo})
            combo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        inputCombo->addItems({QString(), QString()});
        sensor_base_combo->addItems({QString(), QString()});
        setDoubleSpin(t_max_spin, 0, -250, 1000, 50);
        setDoubleSpin(t_min_spin, 0, -250, 1000, 50);
        setDoubleSpin(v_max_spin, 0, -140, 140, 10);
        v_max_spin->setValue(140);
        setDoubleSpin(v_min_spin, 0, -140, 140, 10);
        v_min_spin->setValue(-140);
        setDoubleSpin(r_max_spin, 0, 5, 235, 10);
        r_max_spin->setValue(235);
        setDoubleSpin(r_min_spin, 0, 5, 235, 10);
        r_min_spin->setValue(5);
        conn_combo->addItems({QString(), QString(), QString()});
        tc_comp_combo->addItems({QString(), QString()});
        setDoubleSpin(tc_temp_spin, 1, -20, 50, 0.5);
        tc_temp_spin->setValue(15);
        wire_comp_combo->addItems({QString(), QString()});
        setDoubleSpin(wire_temp_spin, 1, -50, 50, 1);
        setDoubleSpin(wire_res_spin, 2, 0, 20, 0.1);
        threshold_combo->addItems({QString(), QString(), QString(), QString()});
        high_threshold_spin->setMaximum(0);
        high_threshold_spin->setSingleStep(1);
        low_threshold_spin->setMaximum(0);
        low_threshold_spin->setSingleStep(1);
        splitting_combo->addItems({QString(), QString()});
        out_combo->addItems({QString(), QString()});
        threshold_delay_spin->setRange(0, 255);
        threshold_delay_spin->setSingleStep(1);
        threshold_delay_spin->setValue(0);
        output_action_combo->addItems({QString(), QString(), QString()});
        filter_combo->addItems({QString(), QString(), QString()});
        avg_window_spin->setRange(2, 50);
        avg_window_spin->setValue(3);
        ab_power_spin->setRange(0, 500);
        ab_alpha_spin->setDecimals(3);
        ab_alpha_spin->setSingleStep(0.01);
        ab_beta_spin->setDecimals(4);
        ab_beta_spin->setSingleStep(0.001);
        glitch_combo->addItems({QString(), QString()});
        glitch_duration_spin->setMinimum(1);
        // These boxes move the range or value of another row: they take a
        // typed value when editing ends, not at every keystroke, so that a
        // half-typed number never narrows or pushes anything.
        for (QAbstractSpinBox* spin : std::initializer_list<QAbstractSpinBox*>{
                 t_max_spin, t_min_spin, v_max_spin, v_min_spin, r_max_spin, r_min_spin, high_threshold_spin,
                 low_threshold_spin, wire_temp_spin, wire_res_spin, ab_power_spin})
            spin->setKeyboardTracking(false);

        horizontalLayout->addLayout(config_lay);

        // The diagram column.
        squirrel = new QWidget(p);
        squirrel->setObjectName(QString::fromUtf8("squirrel"));
        squirrel_lay = new QVBoxLayout(squirrel);
        squirrel_lay->setObjectName(QString::fromUtf8("squirrel_lay"));
        squirrel_lay->setSpacing(5);
        squirrel_lay->setContentsMargins(0, 10, 0, 10);
        picture = new QFrame(squirrel);
        picture->setObjectName(QString::fromUtf8("picture"));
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
#endif
        squirrel_lay->addWidget(picture);
        squirrel_underline = new QFrame(squirrel);
        squirrel_underline->setObjectName(QString::fromUtf8("squirrel_underline"));
        squirrel_underline->setStyleSheet(QString::fromUtf8("margin-left: 10px; margin-right: 10px;"));
        squirrel_underline->setFrameShadow(QFrame::Plain);
        squirrel_underline->setFrameShape(QFrame::HLine);
        squirrel_lay->addWidget(squirrel_underline);
        squirrel_desc = new QLabel(squirrel);
        squirrel_desc->setObjectName(QString::fromUtf8("squirrel_desc"));
        squirrel_desc->setTextFormat(Qt::RichText);
        squirrel_desc->setAlignment(Qt::AlignJustify | Qt::AlignTop);
        squirrel_desc->setWordWrap(true);
        squirrel_lay->addWidget(squirrel_desc);
#ifndef TESSALINE_DIAGRAMS
        // Without diagrams the legend has nothing to explain.
        squirrel_underline->hide();
        squirrel_desc->hide();
#endif
        squirrelSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        squirrel_lay->addItem(squirrelSpacer);
        squirrel_lay->setStretch(3, 1);
        horizontalLayout->addWidget(squirrel);

        rightSpacer = new QSpacerItem(10, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(rightSpacer);
#ifndef TESSALINE_DIAGRAMS
        // The empty diagram column takes the free width, as the diagram does
        // in the other edition: the form stays at the left and does not move
        // when a scroll bar comes or goes.
        horizontalLayout->setStretch(2, 1);
#endif

        mainLayout->addWidget(scrollArea);

        QWidget::setTabOrder(scrollArea, inputCombo);
        QWidget* const chain[] = {inputCombo, sensorTypeCombo, sensorCharCombo, sensor_base_combo, t_max_spin,
                                  t_min_spin, v_max_spin, v_min_spin, r_max_spin, r_min_spin, conn_combo,
                                  tc_comp_combo, tc_temp_spin, wire_comp_combo, wire_temp_spin, wire_res_spin,
                                  threshold_combo, high_threshold_spin, low_threshold_spin, splitting_combo,
                                  out_combo, threshold_delay_spin, freq_combo, filter_combo, avg_window_spin,
                                  ab_power_spin, ab_alpha_spin, ab_beta_spin, glitch_combo, glitch_duration_spin};
        for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);

        retranslateUi(KVRTx7x);

        wire_comp_combo->setCurrentIndex(1);
        filter_combo->setCurrentIndex(1);

        QMetaObject::connectSlotsByName(KVRTx7x);
    }

    void retranslateUi(QWidget* KVRTx7x)
    {
        Q_UNUSED(KVRTx7x);
        cmp_dest->setText(QCoreApplication::translate("KVRTx7x", "Compared"));
        for (QLabel* mark : marks())
            mark->setText(QCoreApplication::translate("KVRTx7x", "!!!"));
        for (QLabel* cmp : compareLabels())
            cmp->setText(QCoreApplication::translate("KVRTx7x", "Compare 1"));

        inputLabel->setText(QCoreApplication::translate("KVRTx7x", "Input"));
        inputCombo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Off"));
        inputCombo->setItemText(1, QCoreApplication::translate("KVRTx7x", "On"));
        inputCombo->setToolTip(QCoreApplication::translate("KVRTx7x", "Input mode"));
        sensorTypeLabel->setText(QCoreApplication::translate("KVRTx7x", "Type"));
        sensorTypeCombo->setToolTip(QCoreApplication::translate("KVRTx7x", "Physical type of sensor connected"));
        sensorCharLabel->setText(QCoreApplication::translate("KVRTx7x", "Characteristic"));
        sensorCharCombo->setToolTip(QCoreApplication::translate("KVRTx7x", "Characteristic of temperature sensor"));
        sensor_base_label->setText(QCoreApplication::translate("KVRTx7x", "Base resistance"));
        sensor_base_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "50 Ohm"));
        sensor_base_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "100 Ohm"));
        sensor_base_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Sensor base resistance"));
        t_max_label->setText(QCoreApplication::translate("KVRTx7x", "T max"));
        t_max_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " °C"));
        t_max_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Upper bound on temperature"));
        t_min_label->setText(QCoreApplication::translate("KVRTx7x", "T min"));
        t_min_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " °C"));
        t_min_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Lower bound on temperature"));
        v_max_label->setText(QCoreApplication::translate("KVRTx7x", "U max"));
        v_max_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " mV"));
        v_max_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Upper bound on voltage"));
        v_min_label->setText(QCoreApplication::translate("KVRTx7x", "U min"));
        v_min_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " mV"));
        v_min_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Lower bound on voltage"));
        r_max_label->setText(QCoreApplication::translate("KVRTx7x", "R max"));
        r_max_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " Ohm"));
        r_max_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Upper bound on resistance"));
        r_min_label->setText(QCoreApplication::translate("KVRTx7x", "R min"));
        r_min_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " Ohm"));
        r_min_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Lower bound on resistance"));
        conn_label->setText(QCoreApplication::translate("KVRTx7x", "Connection type"));
        conn_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "2 wires"));
        conn_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "3 wires"));
        conn_combo->setItemText(2, QCoreApplication::translate("KVRTx7x", "4 wires"));
        conn_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Type of sensor connection"));
        tc_comp_label->setText(QCoreApplication::translate("KVRTx7x", "Thermocouple base"));
        tc_comp_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Internal"));
        tc_comp_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "Manual"));
        tc_comp_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Cold junction compensation type"));
        tc_temp_label->setText(QCoreApplication::translate("KVRTx7x", "Base temperature"));
        tc_temp_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " °C"));
        tc_temp_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Set cold junction temperature"));
        wire_comp_label->setText(QCoreApplication::translate("KVRTx7x", "Wire compensation"));
        wire_comp_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Off"));
        wire_comp_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "On"));
        wire_comp_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Sensors wires compensation"));
        wire_temp_label->setText(QCoreApplication::translate("KVRTx7x", "Equivalent temperature"));
        wire_temp_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " °C"));
        wire_temp_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Temperature equivalent to sensor wires resistance"));
        wire_res_label->setText(QCoreApplication::translate("KVRTx7x", "Wire resistance"));
        wire_res_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " Ohm"));
        wire_res_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Sensor wires resistance"));
        threshold_label->setText(QCoreApplication::translate("KVRTx7x", "Threshold mode"));
        threshold_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Off"));
        threshold_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "High limit"));
        threshold_combo->setItemText(2, QCoreApplication::translate("KVRTx7x", "Low limit"));
        threshold_combo->setItemText(3, QCoreApplication::translate("KVRTx7x", "Both limits"));
        threshold_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Threshold mode of input signal"));
        high_threshold_label->setText(QCoreApplication::translate("KVRTx7x", "High threshold"));
        high_threshold_spin->setSuffix(QString());
        high_threshold_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "High threshold of input signal"));
        low_threshold_label->setText(QCoreApplication::translate("KVRTx7x", "Low threshold"));
        low_threshold_spin->setSuffix(QString());
        low_threshold_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Low threshold of input signal"));
        splitting_label->setText(QCoreApplication::translate("KVRTx7x", "Splitting to outputs"));
        splitting_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Off"));
        splitting_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "On"));
        splitting_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Use measured signal on both outputs"));
        out_label->setText(QCoreApplication::translate("KVRTx7x", "Output"));
        out_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Output"));
        out_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "Output"));
        out_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Output signal type"));
        remark->setText(QCoreApplication::translate("KVRTx7x", "First remark for current device mode"));
        remark2->setText(QCoreApplication::translate("KVRTx7x", "Second remark for current device mode"));
        advanced_label->setText(
            QCoreApplication::translate("KVRTx7x", "<p align=\"center\"><span style=\"font-size:10pt; font-weight:600;\">Additional settings</span></p>"
               "<p align=\"justify\">Attention! All additional settings must be adjusted by trained personnel. "
               "Consult user manual before changing any of the following settings.</p>"));
        threshold_delay_label->setText(QCoreApplication::translate("KVRTx7x", "Threshold delay"));
        threshold_delay_spin->setSuffix(QCoreApplication::translate("KVRTx7x", " clk"));
        threshold_delay_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Delay of threshold action"));
        freq_label->setText(QCoreApplication::translate("KVRTx7x", "Sample frequency"));
        freq_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Acquisition frequency of internal ADC"));
        output_action_label->setText(QCoreApplication::translate("KVRTx7x", "Output action"));
        output_action_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Analog"));
        output_action_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "Discrete"));
        output_action_combo->setItemText(2, QCoreApplication::translate("KVRTx7x", "Idle"));
        output_action_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "What to set output to?"));
        filter_label->setText(QCoreApplication::translate("KVRTx7x", "Input filter type"));
        filter_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "No filter"));
        filter_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "Running average"));
        filter_combo->setItemText(2, QCoreApplication::translate("KVRTx7x", "Alpha-beta filter"));
        filter_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Type of filter to apply to input data"));
        avg_window_label->setText(QCoreApplication::translate("KVRTx7x", "Averaging window"));
        avg_window_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Number of latest measures to average"));
        ab_power_label->setText(QCoreApplication::translate("KVRTx7x", "Filter \"power\""));
        ab_power_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "The more, the longer the response of the filter"));
        ab_alpha_label->setText(QCoreApplication::translate("KVRTx7x", "Alpha parameter"));
        ab_alpha_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Alpha parameter of α-β filter"));
        ab_beta_label->setText(QCoreApplication::translate("KVRTx7x", "Beta parameter"));
        ab_beta_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "Beta parameter of α-β filter"));
        glitch_label->setText(QCoreApplication::translate("KVRTx7x", "Glitch filter"));
        glitch_combo->setItemText(0, QCoreApplication::translate("KVRTx7x", "Off"));
        glitch_combo->setItemText(1, QCoreApplication::translate("KVRTx7x", "On"));
        glitch_combo->setToolTip(QCoreApplication::translate("KVRTx7x", "Glitch detection algorithm"));
        glitch_duration_label->setText(QCoreApplication::translate("KVRTx7x", "Glitch max duration"));
        glitch_duration_spin->setToolTip(QCoreApplication::translate("KVRTx7x", "A glitch longer than this is not considered a glitch"));
        picture->setToolTip(QCoreApplication::translate("KVRTx7x", "Data path schema"));
        squirrel_desc->setText(QCoreApplication::translate("KVRTx7x", "<p><span style=\"font-size:10pt; font-weight:600;\">Abbreviations:</span><br/>"
                                  "<span style=\"font-size:10pt;\">CJ - cold junction compensation</span><br/>"
                                  "DSP - digital signal processing</p>"));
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
    template <class Editor>
    void addRow(int row, QLabel*& label, const char* labelName, Editor*& editor, const char* editorName,
                QLabel** mark, const char* markName, QLabel** cmp, const char* cmpName)
    {
        QWidget* const p = scrollAreaWidgetContents;
        label = new QLabel(p);
        label->setObjectName(QString::fromUtf8(labelName));
        config_lay->addWidget(label, row, 0, 1, 1);
        // Combo boxes make their popups when first needed.
        if constexpr (std::is_same<Editor, QComboBox>::value)
            editor = new KComboBox(p);
        else
            editor = new Editor(p);
        editor->setObjectName(QString::fromUtf8(editorName));
        editor->setMinimumWidth(120);
        config_lay->addWidget(editor, row, 2, 1, 1);
        if (mark) {
            *mark = new QLabel(p);
            (*mark)->setObjectName(QString::fromUtf8(markName));
            (*mark)->setAlignment(Qt::AlignCenter);
            config_lay->addWidget(*mark, row, 4, 1, 1);
        }
        if (cmp) {
            *cmp = new QLabel(p);
            (*cmp)->setObjectName(QString::fromUtf8(cmpName));
            config_lay->addWidget(*cmp, row, 6, 1, 1);
        }
    }

    static void setDoubleSpin(QDoubleSpinBox* spin, int decimals, double min, double max, double step)
    {
        spin->setDecimals(decimals);
        spin->setRange(min, max);
        spin->setSingleStep(step);
    }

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
