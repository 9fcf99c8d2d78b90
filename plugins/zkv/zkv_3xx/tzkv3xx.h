#pragma once

#include "tzkvdevice.h"
#include "ui_zkv_3xx_io.h"

// The ZKV-3xx discrete input/output block: the "Input/Output settings" tab
// (four inputs, two relay outputs with their circuit checking) and the
// serial tab. The ZKV-325 (id 17) has fixed input voltages and no circuit
// checking control: those rows stay hidden and out of the widget tree. The
// two-voltage models (ids 11, 12) offer 24 V and 220 V only. Include this
// header, not ui_zkv_3xx_io.h.
class TZKV3xx : public TZKVDevice
{
    Q_OBJECT
public:
    explicit TZKV3xx(QString name);
    ~TZKV3xx() override;

    QString description() const override;
    QString picture() const override;
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    void leave(bool fromCompare) override;
    void prepareUiForCmp(QString source) override;
    void doResetDefaults() override;

    void prepareUiForCompare(const QString& caption);
    void leaveUiAfterCompare();

    // The page form and the serial form, for those who drive the page.
    Ui_zkv_3xx_io* ioForm() const { return form; }
    Ui_KSerial* serialForm() const { return ui; }

private:
    Ui_zkv_3xx_io* form;
    bool twoVoltageModel;
};

// Registers the series' pictures (the plug-in's resources).
void initZkv3xxPictures();
