#pragma once

#include "kserialdataface.h"
#include "kvrtx7xdevice.h"

#include <optional>

class QComboBox;

// A VRT-670 device model: the family's channel pages and calculator, plus
// the "Communication" page of its RS-485 Modbus link, the conversions
// between what the page shows and what the device stores, and the relay
// output kinds offered while a threshold mode is on.
class KVRT670Device : public KVRTx7xDevice, private KSerialDataFace
{
    Q_OBJECT

public:
    // The device owns the policy. isolated: the RS-485 interface is
    // galvanically isolated (those models stop at 460800 baud).
    KVRT670Device(EVRTDevId id, int modelCount, const devattr_t* models, int row, KVRTx7xProxy* proxy,
                  const QString* modelName, const QString* visibleName, bool isolated);
    ~KVRT670Device() override;

    QString description() const override;
    QString picture() const override;
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    // A file's sensor class that is no number: the class of no sensor,
    // named as the file holds it.
    void correctImplantingText(int row, const QString& text) const override;
    bool set_fixed_config(int n) override;
    void leave(bool fromCompare) override;
    bool getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                              float& span) const override;

    void appendSerialWidgetsToCfgTree();
    void appendSensorTypeChildsToCfgTree();
    bool setSerialFixedConfig(int n);
    void setSplittingFor12X();
    void updateOutComboRelay();
    // The channel whose output combo `widget` is, or -1.
    int getComboId(const QWidget* widget) const;

    // The serial page's form, for the page's users and tests.
    Ui_KSerial* serialForm() const { return ui; }

public slots:
    void setChannelDefaults(uchar channel) override;
    void prepareCmpData(uchar channel, const KSensorMap* sensor, const QString& source) override;
    void threshold_mode_changed(int index) override;
    void splitting_changed(int index) override;
    void serialParamChanged(int);

protected:
    // The whole page at its defaults: the family's, and the serial page's.
    void pageDefaults() override;
    // While a configuration is put into the page the relay kinds are only
    // added, so that a relay kind is not lost to the order in which the
    // rows arrive; the item rule runs once the whole configuration is in.
    void endLoad() override;
    // The output cells name the compared code from the series' whole list of
    // kinds, whatever the page's combo offers at the moment.
    void showComparison() override;

    // Besides the input code, the sensor class a source stores for the
    // channel; a file's "Input connection" is the device's code as well.
    QStringList sourceKindConflicts(uchar channel, int kind, std::optional<float> storedCode,
                                    const QByteArray* image, const KConfigTreeItem* section) const override;

private:
    // A source's sensor class of a channel (row: its class row; none: the
    // file holds no number) against the channel's sensor: one of another
    // kind marks the sensor type, naming what the source holds as `given`.
    void judgeSensorClass(int row, std::optional<float> stored, const QString& given) const;
    // Appends the relay kinds to an output combo that lacks them.
    static void addRelayItems(QComboBox* out);
    // The break timeout the file being opened holds, as it holds it (any
    // number, nan too); none outside a file's load.
    mutable std::optional<float> fileBreak;
    // The name of an output code of this series ("Off", a kind, a relay
    // kind); null for a code no kind has.
    QString outputCodeName(float code) const;
    // The link check cell of a comparison, from the compared timeout: what
    // a file says of link checking where it says it (both, where its keys
    // disagree), else what the timeout says.
    void showLinkCheckCompared(float timeout) const;
    // A file's link checking beside a break timeout that says otherwise.
    QString linkCheckAndTimeout(int check, float timeout) const;
};
