#pragma once

// The "Slots" page of a VRT-640 carrier: the settings grid laid out by places
// in a scroll area and, in the edition with pictures, the picture column in
// which the drawn places lie under the backplane. Written by hand in the
// shape uic produces, because the picture column exists only in that edition.

#include "kcombobox.h"
#include "kelidinglabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVector>
#include <QWidget>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

class Ui_KVRT640
{
public:
    QHBoxLayout* mainLayout;
    QSpacerItem* leftSpacer;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QGridLayout* config_lay;
    QLabel* ErrorMonitoringLabel;
    QLabel* cmp_dest;
    QSpacerItem* headSpacer;
    QLabel* fault_status_label;
    QComboBox* fault_status_combo;
    QLabel* fault_status_h;
    QLabel* fault_status_cmp;
    QSpacerItem* faultSpacer;
    QLabel* conf_type_label;
    QComboBox* conf_type_combo;
    QSpacerItem* confSpacer;
    QLabel* grp_barrier_label;
    QComboBox* grp_barrier_combo;
    QSpacerItem* grpSpacer; // below the group rows
    QLabel* m1_barrier_label;
    QComboBox* m1_barrier_combo;
    QLabel* m1_barrier_h;
    QLabel* m1_barrier_cmp;
    QLabel* m1_ch_h;
    QSpacerItem* m1_spacer; // below the place
    QLabel* m2_barrier_label;
    QComboBox* m2_barrier_combo;
    QLabel* m2_barrier_h;
    QLabel* m2_barrier_cmp;
    QLabel* m2_ch_h;
    QSpacerItem* m2_spacer; // below the place
    QLabel* m3_barrier_label;
    QComboBox* m3_barrier_combo;
    QLabel* m3_barrier_h;
    QLabel* m3_barrier_cmp;
    QLabel* m3_ch_h;
    QSpacerItem* m3_spacer; // below the place
    QLabel* m4_barrier_label;
    QComboBox* m4_barrier_combo;
    QLabel* m4_barrier_h;
    QLabel* m4_barrier_cmp;
    QLabel* m4_ch_h;
    QSpacerItem* m4_spacer; // below the place
    QLabel* m5_barrier_label;
    QComboBox* m5_barrier_combo;
    QLabel* m5_barrier_h;
    QLabel* m5_barrier_cmp;
    QLabel* m5_ch_h;
    QSpacerItem* m5_spacer; // below the place
    QLabel* m6_barrier_label;
    QComboBox* m6_barrier_combo;
    QLabel* m6_barrier_h;
    QLabel* m6_barrier_cmp;
    QLabel* m6_ch_h;
    QSpacerItem* m6_spacer; // below the place
    QLabel* m7_barrier_label;
    QComboBox* m7_barrier_combo;
    QLabel* m7_barrier_h;
    QLabel* m7_barrier_cmp;
    QLabel* m7_ch_h;
    QSpacerItem* m7_spacer; // below the place
    QLabel* m8_barrier_label;
    QComboBox* m8_barrier_combo;
    QLabel* m8_barrier_h;
    QLabel* m8_barrier_cmp;
    QLabel* m8_ch_h;
    QSpacerItem* m8_spacer; // below the place
    QLabel* m9_barrier_label;
    QComboBox* m9_barrier_combo;
    QLabel* m9_barrier_h;
    QLabel* m9_barrier_cmp;
    QLabel* m9_ch_h;
    QSpacerItem* m9_spacer; // below the place
    QLabel* m10_barrier_label;
    QComboBox* m10_barrier_combo;
    QLabel* m10_barrier_h;
    QLabel* m10_barrier_cmp;
    QLabel* m10_ch_h;
    QSpacerItem* m10_spacer; // below the place
    QLabel* m11_barrier_label;
    QComboBox* m11_barrier_combo;
    QLabel* m11_barrier_h;
    QLabel* m11_barrier_cmp;
    QLabel* m11_ch_h;
    QSpacerItem* m11_spacer; // below the place
    QLabel* m12_barrier_label;
    QComboBox* m12_barrier_combo;
    QLabel* m12_barrier_h;
    QLabel* m12_barrier_cmp;
    QLabel* m12_ch_h;
    QSpacerItem* m12_spacer; // below the place
    QLabel* m13_barrier_label;
    QComboBox* m13_barrier_combo;
    QLabel* m13_barrier_h;
    QLabel* m13_barrier_cmp;
    QLabel* m13_ch_h;
    QSpacerItem* m13_spacer; // below the place
    QLabel* m14_barrier_label;
    QComboBox* m14_barrier_combo;
    QLabel* m14_barrier_h;
    QLabel* m14_barrier_cmp;
    QLabel* m14_ch_h;
    QSpacerItem* m14_spacer; // below the place
    QLabel* m15_barrier_label;
    QComboBox* m15_barrier_combo;
    QLabel* m15_barrier_h;
    QLabel* m15_barrier_cmp;
    QLabel* m15_ch_h;
    QSpacerItem* m15_spacer; // below the place
    QLabel* m16_barrier_label;
    QComboBox* m16_barrier_combo;
    QLabel* m16_barrier_h;
    QLabel* m16_barrier_cmp;
    QLabel* m16_ch_h;
    QLabel* conf_type2_label;
    QComboBox* conf_type2_combo;
    QSpacerItem* conf2Spacer;
    QLabel* grp2_barrier_label;
    QComboBox* grp2_barrier_combo;
    QSpacerItem* grp2Spacer; // below the group rows
    QSpacerItem* bottomSpacer;
#ifdef TESSALINE_DIAGRAMS
    QWidget* squirrel;
    QVBoxLayout* squirrel_lay;
    QFrame* picture;
    QGridLayout* picture_lay;
    KSvgWidget* slots_label;
    KSvgWidget* background_label;
    QSpacerItem* pictureSpacer;
#endif
    QSpacerItem* rightSpacer;

    void setupUi(QWidget* KVRT640)
    {
        if (KVRT640->objectName().isEmpty())
            KVRT640->setObjectName(QString::fromUtf8("KVRT640"));
        KVRT640->resize(767, 994);

        mainLayout = new QHBoxLayout(KVRT640);
        mainLayout->setObjectName(QString::fromUtf8("mainLayout"));
        mainLayout->setSpacing(0);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        leftSpacer = new QSpacerItem(5, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        mainLayout->addItem(leftSpacer);

        scrollArea = new QScrollArea(KVRT640);
        scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
        scrollArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setFrameShadow(QFrame::Plain);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        scrollArea->setWidgetResizable(true);
        scrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QString::fromUtf8("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 414, 1563));

        config_lay = new QGridLayout(scrollAreaWidgetContents);
        config_lay->setObjectName(QString::fromUtf8("config_lay"));
        config_lay->setHorizontalSpacing(10);
        config_lay->setVerticalSpacing(0);
        config_lay->setContentsMargins(-1, 15, -1, 0);

        QWidget* const p = scrollAreaWidgetContents;

        ErrorMonitoringLabel = new QLabel(p);
        ErrorMonitoringLabel->setObjectName(QString::fromUtf8("ErrorMonitoringLabel"));
        ErrorMonitoringLabel->setStyleSheet(QString::fromUtf8("font-size:10pt;\nfont-weight: bold;"));
        ErrorMonitoringLabel->setAlignment(Qt::AlignCenter);
        config_lay->addWidget(ErrorMonitoringLabel, 11, 0, 1, 2);
        cmp_dest = new KElidingLabel(p);
        cmp_dest->setObjectName(QString::fromUtf8("cmp_dest"));
        cmp_dest->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        cmp_dest->setStyleSheet(QString::fromUtf8("font-size: 10pt;\nfont-weight: bold;"));
        cmp_dest->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        config_lay->addWidget(cmp_dest, 11, 3, 1, 2);
        headSpacer = fixedSpacer(12, 10, 20);

        fault_status_label = newLabel(QString::fromUtf8("fault_status_label"), false);
        config_lay->addWidget(fault_status_label, 13, 0, 1, 1);
        fault_status_combo = newCombo("fault_status_combo", 2);
        QFont font;
        font.setPointSize(10);
        fault_status_combo->setFont(font);
        config_lay->addWidget(fault_status_combo, 13, 1, 1, 1);
        fault_status_h = newLabel(QString::fromUtf8("fault_status_h"), true);
        fault_status_h->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(fault_status_h, 13, 2, 1, 1);
        fault_status_cmp = newLabel(QString::fromUtf8("fault_status_cmp"), false);
        fault_status_cmp->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(fault_status_cmp, 13, 3, 1, 1);
        faultSpacer = fixedSpacer(14, 10, 30);

        addGroupHead(15, conf_type_label, "conf_type_label", conf_type_combo, "conf_type_combo", &confSpacer,
                     grp_barrier_label, "grp_barrier_label", grp_barrier_combo, "grp_barrier_combo", &grpSpacer);
        addPlace(20, 1, m1_barrier_label, m1_barrier_combo, m1_barrier_h, m1_barrier_cmp, m1_ch_h, &m1_spacer, 15);
        addPlace(23, 2, m2_barrier_label, m2_barrier_combo, m2_barrier_h, m2_barrier_cmp, m2_ch_h, &m2_spacer, 20);
        addPlace(26, 3, m3_barrier_label, m3_barrier_combo, m3_barrier_h, m3_barrier_cmp, m3_ch_h, &m3_spacer, 20);
        addPlace(29, 4, m4_barrier_label, m4_barrier_combo, m4_barrier_h, m4_barrier_cmp, m4_ch_h, &m4_spacer, 20);
        addPlace(32, 5, m5_barrier_label, m5_barrier_combo, m5_barrier_h, m5_barrier_cmp, m5_ch_h, &m5_spacer, 20);
        addPlace(35, 6, m6_barrier_label, m6_barrier_combo, m6_barrier_h, m6_barrier_cmp, m6_ch_h, &m6_spacer, 20);
        addPlace(38, 7, m7_barrier_label, m7_barrier_combo, m7_barrier_h, m7_barrier_cmp, m7_ch_h, &m7_spacer, 20);
        addPlace(41, 8, m8_barrier_label, m8_barrier_combo, m8_barrier_h, m8_barrier_cmp, m8_ch_h, &m8_spacer, 20);
        addGroupHead(44, conf_type2_label, "conf_type2_label", conf_type2_combo, "conf_type2_combo", &conf2Spacer,
                     grp2_barrier_label, "grp2_barrier_label", grp2_barrier_combo, "grp2_barrier_combo",
                     &grp2Spacer);
        addPlace(49, 9, m9_barrier_label, m9_barrier_combo, m9_barrier_h, m9_barrier_cmp, m9_ch_h, &m9_spacer, 20);
        addPlace(52, 10, m10_barrier_label, m10_barrier_combo, m10_barrier_h,
                 m10_barrier_cmp, m10_ch_h, &m10_spacer, 20);
        addPlace(55, 11, m11_barrier_label, m11_barrier_combo, m11_barrier_h,
                 m11_barrier_cmp, m11_ch_h, &m11_spacer, 20);
        addPlace(58, 12, m12_barrier_label, m12_barrier_combo, m12_barrier_h,
                 m12_barrier_cmp, m12_ch_h, &m12_spacer, 20);
        addPlace(61, 13, m13_barrier_label, m13_barrier_combo, m13_barrier_h,
                 m13_barrier_cmp, m13_ch_h, &m13_spacer, 20);
        addPlace(64, 14, m14_barrier_label, m14_barrier_combo, m14_barrier_h,
                 m14_barrier_cmp, m14_ch_h, &m14_spacer, 20);
        addPlace(67, 15, m15_barrier_label, m15_barrier_combo, m15_barrier_h,
                 m15_barrier_cmp, m15_ch_h, &m15_spacer, 20);
        addPlace(70, 16, m16_barrier_label, m16_barrier_combo, m16_barrier_h, m16_barrier_cmp, m16_ch_h, nullptr, 20);
        bottomSpacer = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
        config_lay->addItem(bottomSpacer, 72, 0, 1, 3);

        scrollArea->setWidget(scrollAreaWidgetContents);
        mainLayout->addWidget(scrollArea);

#ifdef TESSALINE_DIAGRAMS
        // The picture column: the drawn places under the backplane.
        squirrel = new QWidget(KVRT640);
        squirrel->setObjectName(QString::fromUtf8("squirrel"));
        squirrel_lay = new QVBoxLayout(squirrel);
        squirrel_lay->setObjectName(QString::fromUtf8("squirrel_lay"));
        squirrel_lay->setSpacing(5);
        squirrel_lay->setContentsMargins(0, 0, 0, 0);
        picture = new QFrame(squirrel);
        picture->setObjectName(QString::fromUtf8("picture"));
        picture_lay = new QGridLayout(picture);
        picture_lay->setObjectName(QString::fromUtf8("picture_lay"));
        picture_lay->setSpacing(5);
        picture_lay->setContentsMargins(0, 0, 0, 0);
        slots_label = new KSvgWidget(picture);
        slots_label->setObjectName(QString::fromUtf8("slots_label"));
        picture_lay->addWidget(slots_label, 0, 0, 1, 1);
        // Made after the drawn places, so it lies above them.
        background_label = new KSvgWidget(picture);
        background_label->setObjectName(QString::fromUtf8("background_label"));
        picture_lay->addWidget(background_label, 0, 0, 1, 1);
        squirrel_lay->addWidget(picture);
        pictureSpacer = new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
        squirrel_lay->addItem(pictureSpacer);
        mainLayout->addWidget(squirrel);
#endif

        rightSpacer = new QSpacerItem(10, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        mainLayout->addItem(rightSpacer);

        QWidget* const chain[] = {scrollArea,        fault_status_combo, conf_type_combo,    grp_barrier_combo,
                                  m1_barrier_combo,  m2_barrier_combo,   m3_barrier_combo,   m4_barrier_combo,
                                  m5_barrier_combo,  m6_barrier_combo,   m7_barrier_combo,   m8_barrier_combo,
                                  conf_type2_combo,  grp2_barrier_combo, m9_barrier_combo,   m10_barrier_combo,
                                  m11_barrier_combo, m12_barrier_combo,  m13_barrier_combo,  m14_barrier_combo,
                                  m15_barrier_combo, m16_barrier_combo};
        for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);

        retranslateUi(KVRT640);

        for (QComboBox* combo : {conf_type_combo, conf_type2_combo, grp_barrier_combo, grp2_barrier_combo,
                                 m1_barrier_combo})
            combo->setCurrentIndex(0);

        QMetaObject::connectSlotsByName(KVRT640);
    }

    void retranslateUi(QWidget* /*KVRT640*/)
    {
        ErrorMonitoringLabel->setText(QCoreApplication::translate("KVRT640", "Diagnostics", nullptr));
        cmp_dest->setText(QString());
        fault_status_label->setText(QCoreApplication::translate("KVRT640", "Fault status reset", nullptr));
        fault_status_combo->setItemText(0, QCoreApplication::translate("KVRT640", "Automatic", nullptr));
        fault_status_combo->setItemText(1, QCoreApplication::translate("KVRT640", "By Modbus cell reading", nullptr));
        fault_status_combo->setToolTip(
            QCoreApplication::translate("KVRT640", "Reset mode of fault status in Modbus cell", nullptr));
        fault_status_h->setText(QString());
        fault_status_cmp->setText(QString());
        conf_type_label->setText(QCoreApplication::translate("KVRT640", "Configuration", nullptr));
        conf_type2_label->setText(QCoreApplication::translate("KVRT640", "Configuration", nullptr));
        for (QComboBox* combo : {conf_type_combo, conf_type2_combo}) {
            combo->setItemText(0, QCoreApplication::translate("KVRT640", "Grouped", nullptr));
            combo->setItemText(1, QCoreApplication::translate("KVRT640", "Individual", nullptr));
        }
        grp_barrier_label->setText(QCoreApplication::translate("KVRT640", "M1-M8", nullptr));
        grp2_barrier_label->setText(QCoreApplication::translate("KVRT640", "M9-M16", nullptr));
        grp_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        grp2_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m1_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m2_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m3_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m4_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m5_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m6_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m7_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m8_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m9_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m10_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m11_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m12_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m13_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m14_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m15_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m16_barrier_combo->setItemText(0, QCoreApplication::translate("KVRT640", "None", nullptr));
        m1_barrier_label->setText(QCoreApplication::translate("KVRT640", "M1", nullptr));
        m2_barrier_label->setText(QCoreApplication::translate("KVRT640", "M2", nullptr));
        m3_barrier_label->setText(QCoreApplication::translate("KVRT640", "M3", nullptr));
        m4_barrier_label->setText(QCoreApplication::translate("KVRT640", "M4", nullptr));
        m5_barrier_label->setText(QCoreApplication::translate("KVRT640", "M5", nullptr));
        m6_barrier_label->setText(QCoreApplication::translate("KVRT640", "M6", nullptr));
        m7_barrier_label->setText(QCoreApplication::translate("KVRT640", "M7", nullptr));
        m8_barrier_label->setText(QCoreApplication::translate("KVRT640", "M8", nullptr));
        m9_barrier_label->setText(QCoreApplication::translate("KVRT640", "M9", nullptr));
        m10_barrier_label->setText(QCoreApplication::translate("KVRT640", "M10", nullptr));
        m11_barrier_label->setText(QCoreApplication::translate("KVRT640", "M11", nullptr));
        m12_barrier_label->setText(QCoreApplication::translate("KVRT640", "M12", nullptr));
        m13_barrier_label->setText(QCoreApplication::translate("KVRT640", "M13", nullptr));
        m14_barrier_label->setText(QCoreApplication::translate("KVRT640", "M14", nullptr));
        m15_barrier_label->setText(QCoreApplication::translate("KVRT640", "M15", nullptr));
        m16_barrier_label->setText(QCoreApplication::translate("KVRT640", "M16", nullptr));
        for (QLabel* label : placeMarks() + placeCompareLabels() + channelMarks())
            label->setText(QString());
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

private:
    QLabel* newLabel(const QString& name, bool centred)
    {
        auto* label = new QLabel(scrollAreaWidgetContents);
        label->setObjectName(name);
        if (centred)
            label->setAlignment(Qt::AlignCenter);
        return label;
    }

    QComboBox* newCombo(const char* name, int items)
    {
        auto* combo = new KComboBox(scrollAreaWidgetContents);
        combo->setObjectName(QString::fromUtf8(name));
        for (int i = 0; i < items; ++i)
            combo->addItem(QString());
        return combo;
    }

    // A big label over two rows: a group's or a place's name.
    QLabel* newNameLabel(const QString& name)
    {
        auto* label = new QLabel(scrollAreaWidgetContents);
        label->setObjectName(name);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        label->setStyleSheet(QString::fromUtf8("font: 24pt 'MS Shell Dlg 2';"));
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        return label;
    }

    QSpacerItem* fixedSpacer(int row, int w, int h)
    {
        auto* spacer = new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Fixed);
        config_lay->addItem(spacer, row, 0, 1, 3);
        return spacer;
    }

    // The configuration type row, the gap, the group module row with the
    // free cell for the group checks below it, and the spacer under them.
    void addGroupHead(int row, QLabel*& typeLabel, const char* typeLabelName, QComboBox*& typeCombo,
                      const char* typeComboName, QSpacerItem** gap, QLabel*& moduleLabel,
                      const char* moduleLabelName, QComboBox*& moduleCombo, const char* moduleComboName,
                      QSpacerItem** below)
    {
        typeLabel = newLabel(QString::fromUtf8(typeLabelName), false);
        typeLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(typeLabel, row, 0, 1, 1);
        typeCombo = newCombo(typeComboName, 2);
        typeCombo->setFocusPolicy(Qt::ClickFocus);
        config_lay->addWidget(typeCombo, row, 1, 1, 1);
        *gap = fixedSpacer(row + 1, 10, 5);
        moduleLabel = newNameLabel(QString::fromUtf8(moduleLabelName));
        config_lay->addWidget(moduleLabel, row + 2, 0, 2, 1);
        moduleCombo = newCombo(moduleComboName, 1);
        moduleCombo->setFocusPolicy(Qt::ClickFocus);
        config_lay->addWidget(moduleCombo, row + 2, 1, 1, 1);
        *below = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum);
        config_lay->addItem(*below, row + 4, 0, 1, 3);
    }

    // Place m from grid row `row`: its name over two rows, the module row,
    // the row of the channel checks (placed by the device) and, but for the
    // last place, a spacer of the given height.
    void addPlace(int row, int m, QLabel*& label, QComboBox*& combo, QLabel*& mark, QLabel*& cmp, QLabel*& chMark,
                  QSpacerItem** spacer, int spacerHeight)
    {
        const QString prefix = QString::fromUtf8("m%1_").arg(m);
        label = newNameLabel(prefix + QString::fromUtf8("barrier_label"));
        config_lay->addWidget(label, row, 0, 2, 1);
        combo = new KComboBox(scrollAreaWidgetContents);
        combo->setObjectName(prefix + QString::fromUtf8("barrier_combo"));
        combo->addItem(QString());
        if (m == 1)
            combo->setFocusPolicy(Qt::ClickFocus);
        config_lay->addWidget(combo, row, 1, 1, 1);
        mark = newLabel(prefix + QString::fromUtf8("barrier_h"), true);
        mark->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(mark, row, 2, 1, 1);
        cmp = newLabel(prefix + QString::fromUtf8("barrier_cmp"), false);
        cmp->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(cmp, row, 3, 1, 2);
        chMark = newLabel(prefix + QString::fromUtf8("ch_h"), true);
        chMark->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        config_lay->addWidget(chMark, row + 1, 2, 1, 1);
        if (spacer) {
            *spacer = new QSpacerItem(20, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Minimum);
            config_lay->addItem(*spacer, row + 2, 0, 1, 3);
        }
    }
};

namespace Ui {
class KVRT640 : public Ui_KVRT640
{
};
} // namespace Ui
