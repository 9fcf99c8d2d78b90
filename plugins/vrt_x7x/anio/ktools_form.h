#pragma once

// The form of the calculator tab of an analog transducer: the sensor and
// range of the test table on the left, the linked input and output values
// below them and the test point table on the right. Written by hand in the
// shape uic produces.

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>

#include "kcombobox.h"

class Ui_KTOOLS
{
public:
    QHBoxLayout* horizontalLayout;
    QSpacerItem* leftSpacer;
    QGridLayout* commonGridLayout;
    QSpacerItem* columnSpacer;
    QLabel* header1_label;
    QLabel* sensorTypeLabel;
    QComboBox* sensorTypeCombo;
    QLabel* sensorCharLabel;
    QComboBox* sensorCharCombo;
    QLabel* sensor_base_label;
    QComboBox* sensor_base_combo;
    QLabel* t_max_label;
    QDoubleSpinBox* t_max_spin;
    QLabel* t_min_label;
    QDoubleSpinBox* t_min_spin;
    QLabel* v_max_label;
    QDoubleSpinBox* v_max_spin;
    QLabel* v_min_label;
    QDoubleSpinBox* v_min_spin;
    QLabel* r_max_label;
    QDoubleSpinBox* r_max_spin;
    QLabel* r_min_label;
    QDoubleSpinBox* r_min_spin;
    QLabel* out_label;
    QComboBox* out_combo;
    QSpacerItem* middleSpacer;
    QLabel* header2_label;
    QLabel* header3_label;
    QRadioButton* calc_temp_radio;
    QLabel* calc_temp_label;
    QDoubleSpinBox* calc_temp_spin;
    QRadioButton* calc_input_radio;
    QLabel* calc_input_label;
    QDoubleSpinBox* calc_input_spin;
    QLabel* header4_label;
    QLabel* calc_comp_temp_label;
    QDoubleSpinBox* calc_comp_temp_spin;
    QLabel* header5a_label;
    QLabel* header5b_label;
    QLabel* calc_out_top;
    QLabel* calc_out_top_value;
    QRadioButton* calc_output_radio;
    QLabel* calc_out_label;
    QDoubleSpinBox* calc_out_spin;
    QLabel* calc_out_bot;
    QLabel* calc_out_bot_value;
    QSpacerItem* bottomSpacer;
    QGroupBox* groupBox;
    QGridLayout* tableGridLayout;
    QTableWidget* tableWidget;
    QLabel* ref_point_label;
    QSpinBox* ref_point_spin;
    QLabel* ref_offset_label;
    QDoubleSpinBox* ref_offset_spin;
    QSpacerItem* rightSpacer;

    void setupUi(QWidget* KTOOLS)
    {
        if (KTOOLS->objectName().isEmpty())
            KTOOLS->setObjectName(QStringLiteral("KTOOLS"));
        KTOOLS->resize(1200, 784);

        horizontalLayout = new QHBoxLayout(KTOOLS);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(10);
        horizontalLayout->setContentsMargins(0, 5, 0, 5);
        leftSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(leftSpacer);

        commonGridLayout = new QGridLayout();
        commonGridLayout->setObjectName(QStringLiteral("commonGridLayout"));
        commonGridLayout->setHorizontalSpacing(0);
        commonGridLayout->setVerticalSpacing(10);

        QFont bigFont;
        bigFont.setPointSize(10);

        header1_label = header(KTOOLS, "header1_label", Qt::AlignCenter);
        commonGridLayout->addWidget(header1_label, 0, 0, 1, 4);

        sensorTypeLabel = label(KTOOLS, "sensorTypeLabel");
        sensorTypeLabel->setMinimumWidth(160);
        sensorTypeCombo = new KComboBox(KTOOLS);
        sensorTypeCombo->setObjectName(QStringLiteral("sensorTypeCombo"));
        sensorTypeCombo->setFont(bigFont);
        addRow(1, sensorTypeLabel, sensorTypeCombo);

        sensorCharLabel = label(KTOOLS, "sensorCharLabel");
        sensorCharCombo = combo(KTOOLS, "sensorCharCombo");
        addRow(2, sensorCharLabel, sensorCharCombo);

        sensor_base_label = label(KTOOLS, "sensor_base_label");
        sensor_base_combo = combo(KTOOLS, "sensor_base_combo");
        sensor_base_combo->addItem(QString());
        sensor_base_combo->addItem(QString());
        addRow(3, sensor_base_label, sensor_base_combo);

        t_max_label = label(KTOOLS, "t_max_label");
        t_max_spin = spin(KTOOLS, "t_max_spin", 0, -250, 1000, 50);
        addRow(4, t_max_label, t_max_spin);
        t_min_label = label(KTOOLS, "t_min_label");
        t_min_spin = spin(KTOOLS, "t_min_spin", 0, -250, 1000, 50);
        addRow(5, t_min_label, t_min_spin);

        v_max_label = label(KTOOLS, "v_max_label");
        v_max_spin = spin(KTOOLS, "v_max_spin", 0, -140, 140, 10);
        v_max_spin->setValue(140);
        addRow(6, v_max_label, v_max_spin);
        v_min_label = label(KTOOLS, "v_min_label");
        v_min_spin = spin(KTOOLS, "v_min_spin", 0, -140, 140, 10);
        v_min_spin->setValue(-140);
        addRow(7, v_min_label, v_min_spin);

        r_max_label = label(KTOOLS, "r_max_label");
        r_max_spin = spin(KTOOLS, "r_max_spin", 0, 5, 235, 10);
        r_max_spin->setValue(235);
        addRow(8, r_max_label, r_max_spin);
        r_min_label = label(KTOOLS, "r_min_label");
        r_min_spin = spin(KTOOLS, "r_min_spin", 0, 5, 235, 10);
        r_min_spin->setValue(5);
        addRow(9, r_min_label, r_min_spin);

        out_label = label(KTOOLS, "out_label");
        out_combo = combo(KTOOLS, "out_combo");
        out_combo->setFont(bigFont);
        out_combo->addItem(QString());
        out_combo->addItem(QString());
        addRow(10, out_label, out_combo);

        for (QWidget* editor : std::initializer_list<QWidget*>{sensorCharCombo, sensor_base_combo, t_max_spin,
                                                              t_min_spin, v_max_spin, v_min_spin, r_max_spin,
                                                              r_min_spin, out_combo})
            editor->setMinimumWidth(120);
        // A limit moves the other limit's range: it is taken when editing ends.
        for (QDoubleSpinBox* limit : {t_max_spin, t_min_spin, v_max_spin, v_min_spin, r_max_spin, r_min_spin})
            limit->setKeyboardTracking(false);

        middleSpacer = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
        commonGridLayout->addItem(middleSpacer, 11, 0, 1, 4);
        columnSpacer = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        commonGridLayout->addItem(columnSpacer, 1, 2, 1, 1);

        header2_label = header(KTOOLS, "header2_label", Qt::AlignHCenter | Qt::AlignBottom);
        commonGridLayout->addWidget(header2_label, 12, 0, 1, 3);
        header3_label = header(KTOOLS, "header3_label", Qt::AlignHCenter | Qt::AlignBottom);
        commonGridLayout->addWidget(header3_label, 13, 0, 1, 3);

        calc_temp_radio = radio(KTOOLS, "calc_temp_radio");
        calc_temp_radio->setChecked(true);
        calc_temp_label = label(KTOOLS, "calc_temp_label");
        calc_temp_spin = spin(KTOOLS, "calc_temp_spin", 2, -200, 2000, 1);
        addRadioRow(14, calc_temp_radio, calc_temp_label, calc_temp_spin);

        calc_input_radio = radio(KTOOLS, "calc_input_radio");
        calc_input_label = label(KTOOLS, "calc_input_label");
        calc_input_spin = spin(KTOOLS, "calc_input_spin", 3, 0, 99.99, 0.1);
        addRadioRow(15, calc_input_radio, calc_input_label, calc_input_spin);

        header4_label = header(KTOOLS, "header4_label", Qt::AlignHCenter | Qt::AlignBottom);
        commonGridLayout->addWidget(header4_label, 16, 0, 1, 3);
        calc_comp_temp_label = label(KTOOLS, "calc_comp_temp_label");
        calc_comp_temp_spin = spin(KTOOLS, "calc_comp_temp_spin", 2, -50, 100, 1);
        addRow(17, calc_comp_temp_label, calc_comp_temp_spin);

        header5a_label = header(KTOOLS, "header5a_label", Qt::AlignHCenter | Qt::AlignBottom);
        commonGridLayout->addWidget(header5a_label, 18, 0, 1, 3);
        header5b_label = header(KTOOLS, "header5b_label", Qt::AlignHCenter | Qt::AlignBottom);
        commonGridLayout->addWidget(header5b_label, 19, 0, 1, 3);

        calc_out_top = label(KTOOLS, "calc_out_top");
        calc_out_top_value = label(KTOOLS, "calc_out_top_value");
        addRow(20, calc_out_top, calc_out_top_value);
        calc_output_radio = radio(KTOOLS, "calc_output_radio");
        calc_out_label = label(KTOOLS, "calc_out_label");
        calc_out_spin = spin(KTOOLS, "calc_out_spin", 3, 0, 25, 1);
        addRadioRow(21, calc_output_radio, calc_out_label, calc_out_spin);
        calc_out_bot = label(KTOOLS, "calc_out_bot");
        calc_out_bot_value = label(KTOOLS, "calc_out_bot_value");
        addRow(22, calc_out_bot, calc_out_bot_value);

        bottomSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        commonGridLayout->addItem(bottomSpacer, 23, 0, 1, 4);
        horizontalLayout->addLayout(commonGridLayout);

        groupBox = new QGroupBox(KTOOLS);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        tableGridLayout = new QGridLayout(groupBox);
        tableGridLayout->setObjectName(QStringLiteral("tableGridLayout"));
        tableGridLayout->setSpacing(5);
        tableGridLayout->setContentsMargins(5, 20, 5, 5);

        tableWidget = new QTableWidget(groupBox);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        tableWidget->setColumnCount(5);
        tableWidget->setMinimumWidth(500);
        tableWidget->setBaseSize(700, 0);
        QFont tableFont;
        tableFont.setPointSize(8);
        tableWidget->setFont(tableFont);
        tableWidget->setStyleSheet(QStringLiteral("QHeaderView::section {padding-left:20px;}"));
        tableWidget->setFrameShape(QFrame::NoFrame);
        tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidget->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
        tableWidget->setAlternatingRowColors(true);
        tableWidget->setShowGrid(true);
        tableWidget->setCornerButtonEnabled(false);
        tableWidget->verticalHeader()->setVisible(false);
        tableWidget->horizontalHeader()->setDefaultSectionSize(40);
        tableGridLayout->addWidget(tableWidget, 0, 0, 1, 2);

        ref_point_label = new QLabel(groupBox);
        ref_point_label->setObjectName(QStringLiteral("ref_point_label"));
        ref_point_spin = new QSpinBox(groupBox);
        ref_point_spin->setObjectName(QStringLiteral("ref_point_spin"));
        ref_point_spin->setRange(3, 50);
        ref_point_spin->setValue(5);
        tableGridLayout->addWidget(ref_point_label, 1, 0);
        tableGridLayout->addWidget(ref_point_spin, 1, 1);

        ref_offset_label = new QLabel(groupBox);
        ref_offset_label->setObjectName(QStringLiteral("ref_offset_label"));
        ref_offset_spin = new QDoubleSpinBox(groupBox);
        ref_offset_spin->setObjectName(QStringLiteral("ref_offset_spin"));
        ref_offset_spin->setDecimals(1);
        ref_offset_spin->setRange(0, 10);
        ref_offset_spin->setSingleStep(0.1);
        ref_offset_spin->setValue(0.5);
        tableGridLayout->addWidget(ref_offset_label, 2, 0);
        tableGridLayout->addWidget(ref_offset_spin, 2, 1);
        horizontalLayout->addWidget(groupBox);

        rightSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(rightSpacer);

        QWidget::setTabOrder(sensorTypeCombo, sensorCharCombo);
        QWidget::setTabOrder(sensorCharCombo, sensor_base_combo);
        QWidget::setTabOrder(sensor_base_combo, t_max_spin);
        QWidget::setTabOrder(t_max_spin, t_min_spin);
        QWidget::setTabOrder(t_min_spin, v_max_spin);
        QWidget::setTabOrder(v_max_spin, v_min_spin);
        QWidget::setTabOrder(v_min_spin, r_max_spin);
        QWidget::setTabOrder(r_max_spin, r_min_spin);
        QWidget::setTabOrder(r_min_spin, out_combo);
        QWidget::setTabOrder(out_combo, calc_temp_spin);
        QWidget::setTabOrder(calc_temp_spin, calc_input_spin);
        QWidget::setTabOrder(calc_input_spin, calc_comp_temp_spin);
        QWidget::setTabOrder(calc_comp_temp_spin, calc_out_spin);
        QWidget::setTabOrder(calc_out_spin, ref_point_spin);
        QWidget::setTabOrder(ref_point_spin, ref_offset_spin);
        QWidget::setTabOrder(ref_offset_spin, tableWidget);

        retranslateUi(KTOOLS);
        QMetaObject::connectSlotsByName(KTOOLS);
    }

    void retranslateUi(QWidget* KTOOLS)
    {
        Q_UNUSED(KTOOLS);
        header1_label->setText(QCoreApplication::translate(
            "KTOOLS", "<html><head/><body><p align=\"center\"><span style=\" font-size:10pt; "
                      "font-weight:600;\">Table parameters</span></p></body></html>"));
        sensorTypeLabel->setText(QCoreApplication::translate("KTOOLS", "Type"));
        sensorTypeCombo->setToolTip(QCoreApplication::translate("KTOOLS", "Physical type of sensor connected"));
        sensorCharLabel->setText(QCoreApplication::translate("KTOOLS", "Characteristic"));
        sensorCharCombo->setToolTip(QCoreApplication::translate("KTOOLS", "Characteristic of temperature sensor"));
        sensor_base_label->setText(QCoreApplication::translate("KTOOLS", "Base resistance"));
        sensor_base_combo->setItemText(0, QCoreApplication::translate("KTOOLS", "50 Ohm"));
        sensor_base_combo->setItemText(1, QCoreApplication::translate("KTOOLS", "100 Ohm"));
        sensor_base_combo->setToolTip(QCoreApplication::translate("KTOOLS", "Sensor base resistance"));
        t_max_label->setText(QCoreApplication::translate("KTOOLS", "T max"));
        t_max_spin->setSuffix(QCoreApplication::translate("KTOOLS", " °C"));
        t_max_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Upper bound on temperature"));
        t_min_label->setText(QCoreApplication::translate("KTOOLS", "T min"));
        t_min_spin->setSuffix(QCoreApplication::translate("KTOOLS", " °C"));
        t_min_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Lower bound on temperature"));
        v_max_label->setText(QCoreApplication::translate("KTOOLS", "V max"));
        v_max_spin->setSuffix(QCoreApplication::translate("KTOOLS", " mV"));
        v_max_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Upper bound on voltage"));
        v_min_label->setText(QCoreApplication::translate("KTOOLS", "V min"));
        v_min_spin->setSuffix(QCoreApplication::translate("KTOOLS", " mV"));
        v_min_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Lower bound on voltage"));
        r_max_label->setText(QCoreApplication::translate("KTOOLS", "R max"));
        r_max_spin->setSuffix(QCoreApplication::translate("KTOOLS", " Ohm"));
        r_max_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Upper bound on resistance"));
        r_min_label->setText(QCoreApplication::translate("KTOOLS", "R min"));
        r_min_spin->setSuffix(QCoreApplication::translate("KTOOLS", " Ohm"));
        r_min_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Lower bound on resistance"));
        out_label->setText(QCoreApplication::translate("KTOOLS", "Output"));
        out_combo->setItemText(0, QCoreApplication::translate("KTOOLS", "4..20 mA"));
        out_combo->setItemText(1, QCoreApplication::translate("KTOOLS", "20..4 mA"));
        out_combo->setToolTip(QCoreApplication::translate("KTOOLS", "Output signal polarity"));
        header2_label->setText(QCoreApplication::translate(
            "KTOOLS", "<html><head/><body><p align=\"center\"><span style=\" font-size:10pt; "
                      "font-weight:600;\">Calculator</span></p></body></html>"));
        header3_label->setText(QCoreApplication::translate("KTOOLS", "<b><i>Device input"));
        calc_temp_label->setText(QCoreApplication::translate("KTOOLS", "Temperature"));
        calc_temp_spin->setSuffix(QCoreApplication::translate("KTOOLS", " °C"));
        calc_temp_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Set input temperature"));
        calc_input_label->setText(QCoreApplication::translate("KTOOLS", "Input value"));
        calc_input_spin->setSuffix(QCoreApplication::translate("KTOOLS", " Ohm"));
        calc_input_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Set physical input value"));
        header4_label->setText(QCoreApplication::translate("KTOOLS", "<b><i>Compensation"));
        calc_comp_temp_label->setText(QCoreApplication::translate("KTOOLS", "Compensation temperature"));
        calc_comp_temp_spin->setSuffix(QCoreApplication::translate("KTOOLS", " °C"));
        calc_comp_temp_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Set compensation temperature"));
        header5a_label->setText(QCoreApplication::translate("KTOOLS", "<b><i>Device output"));
        header5b_label->setText(QCoreApplication::translate("KTOOLS", "<b><i>Device output (compensated)"));
        calc_out_top->setText(QCoreApplication::translate("KTOOLS", "Output max value"));
        calc_out_label->setText(QCoreApplication::translate("KTOOLS", "Output value"));
        calc_out_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Set output value"));
        calc_out_bot->setText(QCoreApplication::translate("KTOOLS", "Output min value"));
        tableWidget->setToolTip(QCoreApplication::translate("KTOOLS", "Reference points table"));
        ref_point_label->setText(QCoreApplication::translate("KTOOLS", "Test point count"));
        ref_point_spin->setToolTip(QCoreApplication::translate("KTOOLS", "Number of table rows (equidistant)"));
        ref_offset_label->setText(QCoreApplication::translate("KTOOLS", "Border offset"));
        ref_offset_spin->setSuffix(QCoreApplication::translate("KTOOLS", " %"));
        ref_offset_spin->setToolTip(
            QCoreApplication::translate("KTOOLS", "Offset of top and bottom edge of the set range"));
    }

private:
    static QLabel* label(QWidget* page, const char* name)
    {
        auto* l = new QLabel(page);
        l->setObjectName(QLatin1String(name));
        return l;
    }
    static QLabel* header(QWidget* page, const char* name, Qt::Alignment alignment)
    {
        QLabel* l = label(page, name);
        l->setTextFormat(Qt::RichText);
        l->setAlignment(alignment);
        return l;
    }
    static QComboBox* combo(QWidget* page, const char* name)
    {
        auto* c = new KComboBox(page);
        c->setObjectName(QLatin1String(name));
        return c;
    }
    static QRadioButton* radio(QWidget* page, const char* name)
    {
        auto* r = new QRadioButton(page);
        r->setObjectName(QLatin1String(name));
        r->setMaximumSize(30, 50);
        return r;
    }
    static QDoubleSpinBox* spin(QWidget* page, const char* name, int decimals, double lo, double hi, double step)
    {
        auto* s = new QDoubleSpinBox(page);
        s->setObjectName(QLatin1String(name));
        s->setDecimals(decimals);
        s->setRange(lo, hi);
        s->setSingleStep(step);
        return s;
    }
    // A label across the radio and label columns, its editor in column 3.
    void addRow(int row, QLabel* l, QWidget* editor)
    {
        commonGridLayout->addWidget(l, row, 0, 1, 2);
        commonGridLayout->addWidget(editor, row, 3);
    }
    void addRadioRow(int row, QRadioButton* r, QLabel* l, QWidget* editor)
    {
        commonGridLayout->addWidget(r, row, 0);
        commonGridLayout->addWidget(l, row, 1);
        commonGridLayout->addWidget(editor, row, 3);
    }
};

namespace Ui {
class KTOOLS : public Ui_KTOOLS
{
};
} // namespace Ui

// Blocks the signals of the calculator's three linked value boxes for its
// lifetime, so that setting one does not start the others' handlers.
class KBlocker
{
public:
    explicit KBlocker(Ui::KTOOLS* form)
        : form(form)
        , temp(form->calc_temp_spin->blockSignals(true))
        , input(form->calc_input_spin->blockSignals(true))
        , out(form->calc_out_spin->blockSignals(true))
    {
    }
    ~KBlocker()
    {
        form->calc_temp_spin->blockSignals(temp);
        form->calc_input_spin->blockSignals(input);
        form->calc_out_spin->blockSignals(out);
    }
    KBlocker(const KBlocker&) = delete;
    KBlocker& operator=(const KBlocker&) = delete;

private:
    Ui::KTOOLS* form;
    bool temp;
    bool input;
    bool out;
};
