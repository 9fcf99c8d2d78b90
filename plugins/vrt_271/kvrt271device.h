#pragma once

#include "kversion.h"
#include "kvrtx7xdevice.h"

#include <QStringList>

// A VRT-271 barrier: the family's channel pages without input mode,
// thresholds or serial settings, current outputs 4..20 mA and 20..4 mA, and
// settings that only newer firmware offers (splitting above 1.4.4, output
// action and compensation by the other channel above 1.4.5).
class KVRT271Device : public KVRTx7xDevice
{
    Q_OBJECT

public:
    // The device owns the policy.
    KVRT271Device(EVRTDevId id, int count, const devattr_t* table, int row, KVRTx7xProxy* proxy,
                  const QString* modelName, const QString* displayedName);
    ~KVRT271Device() override;

    void do_assign_version(const KVersion& v, EDevSoftId which) override;
    bool getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                              float& span) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    // Firmware up to 1.4.4 has no splitting: the row is hidden and off.
    bool splittingOffered(uchar channel) const override;

    void enableShowSplitting(uchar channel, bool show);
    void showOutputActionCombo(uchar channel, bool show);
    bool isOutputActionAvailable() const { return outputActionAvailable; }
    // Whether a choice of the page can show a channel's output action: only
    // on the two-channel universal model (compensating one channel's
    // thermocouple by the other), under firmware that knows the setting.
    bool outputActionReachable(uchar channel) const;
    // The output action where no choice shows it: kept as loaded, given
    // back as it came.
    QList<KWidgetTreeItem*> neverShownNodes(int channel) const override;

    // Whether the program's arguments (Qt's own options already taken out)
    // ask for finer voltage limits: "-uV" right after the program path.
    static bool microvoltSwitch(const QStringList& arguments);
    // A resistance limit rebuilt from the linearization as a whole number:
    // truncated, plus one when the fraction left is above one half.
    static int wholeLimit(float value);

    // A splitting the firmware does not offer goes to the device off; the
    // page and a save keep it.
    EDevOperResult endImageWrite(QByteArray& image) override;

public slots:
    void setChannelDefaults(uchar channel) override;
    void postprocessNoWidgetRdData(uchar channel, const QByteArray* image, bool compare) override;

private:
    // The input range a channel's stored one-segment linearization was made
    // for: the inputs at the two ends of the output; false when it gives none.
    bool linearizationRange(uchar channel, const QByteArray* image, float* low, float* high) const;
    // The range of an "R lin" channel that its stored linearization gives;
    // false when it gives none.
    bool rangeFromLinearization(uchar channel, const QByteArray* image, int* low, int* high) const;
    // The voltage range of a "U lin" channel: the rows keep whole
    // millivolts, the linearization the range it was made for, which the
    // page takes when the rows are that range as a write stores it. False
    // when the rows are to be taken as they are.
    bool voltageFromLinearization(uchar channel, const QByteArray* image, float* low, float* high) const;

    // The refusal's way to a channel's output action, where there is one.
    void updateOutputActionReach();

    bool outputActionAvailable;
    bool splittingAvailable = true;
};
