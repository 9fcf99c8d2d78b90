#pragma once

// The VRT-820 page: the settings grid (label, editor, difference mark,
// compare value) in a scroll area and, in the edition with diagrams, the
// diagram area of twelve stacked layers beside it. Written by hand in the
// shape uic produces, because the diagram area exists only in that edition.
// The port direction combos and the safe-state bit widgets are the device's
// own; their cells are left free.

#include "kcombobox.h"
#include "kelidinglabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"

#include <QStackedLayout>
#endif

class Ui_KVRT820
{
public:
    QHBoxLayout* globalLayout;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QHBoxLayout* mainLayout;
    QSpacerItem* leftSpacer;
    QGridLayout* config_lay;
    QSpacerItem* gap1Spacer;
    QSpacerItem* gap3Spacer;
    QSpacerItem* gap5Spacer;
    QLabel* cmp_dest;
    QLabel* optical_tx_caption;
    QLabel* optical_tx_comm_label;
    QComboBox* optical_tx_comm_combo;
    QLabel* optical_tx_comm_h;
    QLabel* optical_tx_comm_cmp;
    QLabel* optical_tx_coding_label;
    QComboBox* optical_tx_coding_combo;
    QLabel* optical_tx_coding_h;
    QLabel* optical_tx_coding_cmp;
    QLabel* optical_rx_caption;
    QLabel* optical_rx_comm_label;
    QComboBox* optical_rx_comm_combo;
    QLabel* optical_rx_comm_h;
    QLabel* optical_rx_comm_cmp;
    QLabel* optical_rx_coding_label;
    QComboBox* optical_rx_coding_combo;
    QLabel* optical_rx_coding_h;
    QLabel* optical_rx_coding_cmp;
    QLabel* port_caption;
    QLabel* port1_label;
    QLabel* port1_h;
    QLabel* port1_cmp;
    QLabel* port2_label;
    QLabel* port2_h;
    QLabel* port2_cmp;
    QLabel* uart_caption;
    QLabel* baud_rate_label;
    QComboBox* baud_rate_combo;
    QLabel* baud_rate_h;
    QLabel* baud_rate_cmp;
    QLabel* parity_label;
    QComboBox* parity_combo;
    QLabel* parity_h;
    QLabel* parity_cmp;
    QLabel* stop_bits_label;
    QComboBox* stop_bits_combo;
    QLabel* stop_bits_h;
    QLabel* stop_bits_cmp;
    QLabel* uart_proto_label;
    QComboBox* uart_proto_combo;
    QLabel* uart_proto_h;
    QLabel* uart_proto_cmp;
    QLabel* safe_caption;
    QLabel* safe_used_label;
    QComboBox* safe_used_combo;
    QLabel* safe_used_h;
    QLabel* safe_used_cmp;
    QLabel* safe1_label;
    QLabel* safe1_h;
    QLabel* safe2_label;
    QLabel* safe2_h;
    QSpacerItem* bottomSpacer;
#ifdef TESSALINE_DIAGRAMS
    QWidget* squirrel;
    QVBoxLayout* squirrel_lay;
    QFrame* picture;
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
    QSpacerItem* pictureSpacer;
#endif
    QSpacerItem* rightSpacer;

    void setupUi(QWidget* KVRT820)
    {
        if (KVRT820->objectName().isEmpty())
            KVRT820->setObjectName(QString::fromUtf8("KVRT820"));
        KVRT820->resize(901, 919);

        globalLayout = new QHBoxLayout(KVRT820);
        globalLayout->setObjectName(QString::fromUtf8("globalLayout"));
        globalLayout->setSpacing(5);
        globalLayout->setSizeConstraint(QLayout::SetMinimumSize);
        globalLayout->setContentsMargins(0, 0, 0, 0);

        scrollArea = new QScrollArea(KVRT820);
        scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        scrollArea->setAlignment(Qt::AlignCenter);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QString::fromUtf8("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 864, 1439));
        // Placed before it is filled, so its widgets are styled once, in place.
        scrollArea->setWidget(scrollAreaWidgetContents);

        mainLayout = new QHBoxLayout(scrollAreaWidgetContents);
        mainLayout->setObjectName(QString::fromUtf8("mainLayout"));
        mainLayout->setSpacing(5);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        leftSpacer = new QSpacerItem(5, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        mainLayout->addItem(leftSpacer);

        config_lay = new QGridLayout();
        config_lay->setObjectName(QString::fromUtf8("config_lay"));
        config_lay->setHorizontalSpacing(0);
        config_lay->setVerticalSpacing(10);
        config_lay->setContentsMargins(-1, 15, -1, -1);

        gap1Spacer = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gap1Spacer, 0, 1, 1, 1);
        gap3Spacer = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gap3Spacer, 0, 3, 1, 1);
        gap5Spacer = new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        config_lay->addItem(gap5Spacer, 0, 5, 1, 1);

        cmp_dest = newHeading("cmp_dest", new KElidingLabel(scrollAreaWidgetContents));
        config_lay->addWidget(cmp_dest, 0, 6, 1, 1);

        optical_tx_caption = newHeading("optical_tx_caption");
        config_lay->addWidget(optical_tx_caption, 1, 0, 1, 3);
        addRow(2, "optical_tx_comm", optical_tx_comm_label, &optical_tx_comm_combo, optical_tx_comm_h, &optical_tx_comm_cmp, 0);
        addRow(3, "optical_tx_coding", optical_tx_coding_label, &optical_tx_coding_combo, optical_tx_coding_h, &optical_tx_coding_cmp, 0);
        optical_rx_caption = newHeading("optical_rx_caption");
        config_lay->addWidget(optical_rx_caption, 4, 0, 1, 3);
        addRow(5, "optical_rx_comm", optical_rx_comm_label, &optical_rx_comm_combo, optical_rx_comm_h, &optical_rx_comm_cmp, 0);
        addRow(6, "optical_rx_coding", optical_rx_coding_label, &optical_rx_coding_combo, optical_rx_coding_h, &optical_rx_coding_cmp, 0);

        port_caption = newHeading("port_caption");
        config_lay->addWidget(port_caption, 7, 0, 1, 3);
        addRow(8, "port1", port1_label, nullptr, port1_h, &port1_cmp, 0);
        addRow(9, "port2", port2_label, nullptr, port2_h, &port2_cmp, 0);

        uart_caption = newHeading("uart_caption");
        config_lay->addWidget(uart_caption, 10, 0, 1, 3);
        addRow(11, "baud_rate", baud_rate_label, &baud_rate_combo, baud_rate_h, &baud_rate_cmp, 10);
        addRow(13, "parity", parity_label, &parity_combo, parity_h, &parity_cmp, 3);
        addRow(14, "stop_bits", stop_bits_label, &stop_bits_combo, stop_bits_h, &stop_bits_cmp, 2);
        addRow(15, "uart_proto", uart_proto_label, &uart_proto_combo, uart_proto_h, &uart_proto_cmp, 2);

        safe_caption = newHeading("safe_caption");
        config_lay->addWidget(safe_caption, 19, 0, 1, 3);
        addRow(20, "safe_used", safe_used_label, &safe_used_combo, safe_used_h, &safe_used_cmp, 2);
        addRow(21, "safe1", safe1_label, nullptr, safe1_h, nullptr, 0);
        addRow(22, "safe2", safe2_label, nullptr, safe2_h, nullptr, 0);

        bottomSpacer = new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
        config_lay->addItem(bottomSpacer, 23, 0, 1, 3);

        mainLayout->addLayout(config_lay);

#ifdef TESSALINE_DIAGRAMS
        // The diagram: layers of one canvas, the first made on top.
        squirrel = new QWidget(scrollAreaWidgetContents);
        squirrel->setObjectName(QString::fromUtf8("squirrel"));
        squirrel_lay = new QVBoxLayout(squirrel);
        squirrel_lay->setObjectName(QString::fromUtf8("squirrel_lay"));
        squirrel_lay->setSpacing(5);
        squirrel_lay->setContentsMargins(0, 10, 0, 0);
        picture = new QFrame(squirrel);
        picture->setObjectName(QString::fromUtf8("picture"));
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
        squirrel_lay->addWidget(picture);
        pictureSpacer = new QSpacerItem(5, 1, QSizePolicy::Minimum, QSizePolicy::Expanding);
        squirrel_lay->addItem(pictureSpacer);
        mainLayout->addWidget(squirrel);
#endif

        rightSpacer = new QSpacerItem(10, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        mainLayout->addItem(rightSpacer);

        globalLayout->addWidget(scrollArea);

        QWidget* const chain[] = {scrollArea,          optical_tx_comm_combo, optical_tx_coding_combo,
                                  optical_rx_comm_combo, optical_rx_coding_combo, baud_rate_combo,
                                  parity_combo,        stop_bits_combo,       uart_proto_combo,
                                  safe_used_combo};
        for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);

        retranslateUi(KVRT820);

        baud_rate_combo->setCurrentIndex(6);
        optical_tx_coding_combo->setCurrentIndex(-1);
        optical_rx_coding_combo->setCurrentIndex(-1);

        QMetaObject::connectSlotsByName(KVRT820);
    }

    void retranslateUi(QWidget* /*KVRT820*/)
    {
        cmp_dest->setText(QCoreApplication::translate("KVRT820", "Compared", nullptr));
        optical_tx_caption->setText(QCoreApplication::translate("KVRT820", "Optical transmitter settings", nullptr));
        optical_tx_comm_label->setText(QCoreApplication::translate("KVRT820", "Commutation", nullptr));
        optical_tx_comm_combo->setToolTip(
            QCoreApplication::translate("KVRT820", "Source of data to transmit into optical fiber", nullptr));
        optical_tx_coding_label->setText(QCoreApplication::translate("KVRT820", "Line coding", nullptr));
        optical_tx_coding_combo->setToolTip(
            QCoreApplication::translate("KVRT820", "Transmitted data frame format", nullptr));
        optical_rx_caption->setText(QCoreApplication::translate("KVRT820", "Optical receiver settings", nullptr));
        optical_rx_comm_label->setText(QCoreApplication::translate("KVRT820", "Commutation", nullptr));
        optical_rx_comm_combo->setToolTip(
            QCoreApplication::translate("KVRT820", "Destination of data received from optical fiber", nullptr));
        optical_rx_coding_label->setText(QCoreApplication::translate("KVRT820", "Line coding", nullptr));
        optical_rx_coding_combo->setToolTip(
            QCoreApplication::translate("KVRT820", "Received data frame format", nullptr));
        port_caption->setText(QCoreApplication::translate("KVRT820", "Port settings", nullptr));
        port1_label->setText(QCoreApplication::translate("KVRT820", "Port 1", nullptr));
        port2_label->setText(QCoreApplication::translate("KVRT820", "Port 2", nullptr));
        uart_caption->setText(QCoreApplication::translate("KVRT820", "UART settings", nullptr));
        baud_rate_label->setText(QCoreApplication::translate("KVRT820", "Baud rate", nullptr));
        const char* const rates[] = {"2400",  "4800",   "9600",   "19200",  "38400",
                                     "57600", "115200", "230400", "460800", "921600"};
        for (int i = 0; i < 10; ++i)
            baud_rate_combo->setItemText(i, QString::fromUtf8(rates[i]));
        baud_rate_combo->setToolTip(QCoreApplication::translate("KVRT820", "Data baud rate", nullptr));
        parity_label->setText(QCoreApplication::translate("KVRT820", "Parity", nullptr));
        parity_combo->setItemText(0, QCoreApplication::translate("KVRT820", "No parity", nullptr));
        parity_combo->setItemText(1, QCoreApplication::translate("KVRT820", "Odd", nullptr));
        parity_combo->setItemText(2, QCoreApplication::translate("KVRT820", "Even", nullptr));
        parity_combo->setToolTip(QCoreApplication::translate("KVRT820", "Data word parity check", nullptr));
        stop_bits_label->setText(QCoreApplication::translate("KVRT820", "Stop bits", nullptr));
        stop_bits_combo->setItemText(0, QCoreApplication::translate("KVRT820", "1 bit", nullptr));
        stop_bits_combo->setItemText(1, QCoreApplication::translate("KVRT820", "2 bits", nullptr));
        stop_bits_combo->setToolTip(QCoreApplication::translate("KVRT820", "Data word stop bits count", nullptr));
        uart_proto_label->setText(QCoreApplication::translate("KVRT820", "Protocol", nullptr));
        uart_proto_combo->setItemText(0, QString::fromUtf8("RS-232"));
        uart_proto_combo->setItemText(1, QString::fromUtf8("RS-485"));
        uart_proto_combo->setToolTip(QCoreApplication::translate("KVRT820", "Serial line protocol", nullptr));
        safe_caption->setText(QCoreApplication::translate("KVRT820", "Safe state", nullptr));
        safe_used_label->setText(QCoreApplication::translate("KVRT820", "In use", nullptr));
        safe_used_combo->setItemText(0, QCoreApplication::translate("KVRT820", "No", nullptr));
        safe_used_combo->setItemText(1, QCoreApplication::translate("KVRT820", "Yes", nullptr));
        safe_used_combo->setToolTip(QCoreApplication::translate(
            "KVRT820", "Whether the device puts its outputs into a set state when the link is lost", nullptr));
        safe1_label->setText(QCoreApplication::translate("KVRT820", "Port 1", nullptr));
        safe2_label->setText(QCoreApplication::translate("KVRT820", "Port 2", nullptr));
        for (QLabel* mark : {optical_tx_comm_h, optical_tx_coding_h, optical_rx_comm_h, optical_rx_coding_h, port1_h,
                             port2_h, baud_rate_h, parity_h, stop_bits_h, uart_proto_h, safe_used_h, safe1_h,
                             safe2_h})
            mark->setText(QString::fromUtf8("!!!"));
        for (QLabel* cmp : {optical_tx_comm_cmp, optical_tx_coding_cmp, optical_rx_comm_cmp, optical_rx_coding_cmp,
                            port1_cmp, port2_cmp, baud_rate_cmp, parity_cmp, stop_bits_cmp, uart_proto_cmp,
                            safe_used_cmp})
            cmp->setText(QString::fromUtf8("Compare 1"));
    }

private:
    QLabel* newLabel(const QString& name, QLabel* label = nullptr)
    {
        if (!label)
            label = new QLabel(scrollAreaWidgetContents);
        label->setObjectName(name);
        return label;
    }

    // A caption or the compare column's header: centred, bold 10 points.
    QLabel* newHeading(const char* name, QLabel* label = nullptr)
    {
        label = newLabel(QString::fromUtf8(name), label);
        label->setStyleSheet(QString::fromUtf8("font-size: 10pt;\nfont-weight: bold;"));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }

    // One settings row: label, editor and compare label (either left out
    // when null: the device puts its own there) and difference mark.
    void addRow(int row, const char* name, QLabel*& label, QComboBox** combo, QLabel*& mark, QLabel** cmp,
                int items)
    {
        const QString base = QString::fromUtf8(name);
        label = newLabel(base + QString::fromUtf8("_label"));
        config_lay->addWidget(label, row, 0, 1, 1);
        if (combo) {
            *combo = new KComboBox(scrollAreaWidgetContents);
            (*combo)->setObjectName(base + QString::fromUtf8("_combo"));
            for (int i = 0; i < items; ++i)
                (*combo)->addItem(QString());
            config_lay->addWidget(*combo, row, 2, 1, 1);
        }
        mark = newLabel(base + QString::fromUtf8("_h"));
        config_lay->addWidget(mark, row, 4, 1, 1);
        if (cmp) {
            *cmp = newLabel(base + QString::fromUtf8("_cmp"));
            // A long compared text takes a second line rather than widen the page.
            (*cmp)->setWordWrap(true);
            config_lay->addWidget(*cmp, row, 6, 1, 1);
        }
    }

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
