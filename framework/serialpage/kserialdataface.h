#pragma once

#include "ui_kserial.h"

#include <QString>

class KWidgetTreeItem;
class QWidget;

// The serial line (UART) and Modbus slave settings page. A device class
// takes it as a private base (or owns one per link) and reaches the form's
// widgets by their object names through `ui`; everything series-specific
// (tab, signal connections, which rows are shown, which table rows they
// carry) stays with that class. Include this header, not ui_kserial.h.
//
// Order: construct, createSerialFace(), then hideExtendedModbusWidgets(),
// setSpeedMinimum() and the series' own changes, then
// appendSerialWidgetsToCfgTree().
class KSerialDataFace
{
public:
    KSerialDataFace(QString title, bool dropTopBaudRate);
    explicit KSerialDataFace(bool dropTopBaudRate);
    ~KSerialDataFace();
    KSerialDataFace(const KSerialDataFace&) = delete;
    KSerialDataFace& operator=(const KSerialDataFace&) = delete;

    // A new page, a child of `parent` when given; the layout the caller puts
    // it in owns it. A page built inside its parent is not restyled widget
    // by widget when it is put into the parent's layout.
    QWidget* createSerialFace(QWidget* parent = nullptr);
    void hideExtendedModbusWidgets() const;
    // Only 9600 to 115200 baud; index 0 then means 9600.
    void setSpeedMinimum();
    void prepareCmpData(const QString& text);
    void leaveCompare();
    void serialDataChangingHandler();
    // Rows with an index >= 0 join parent (mask "11"), in this order.
    void appendSerialWidgetsToCfgTree(KWidgetTreeItem* parent, int address, int baudRate, int parity,
                                      int stopBits, int interval, int lineTerminator, int breakTimeout) const;

    bool dropTopBaudRate;
    Ui_KSerial* ui;
    QString title;
};
