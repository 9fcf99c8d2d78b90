#pragma once

#include "tzkvdevice.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// A small ZKV model on the family base, laid out as the series lay out
// theirs: an "I/O" tab with a combo, a check box and a double spin box, and
// the serial tab of the base's face. Its table spans addresses 1..13 with
// the gap 5..6 that no row covers; the interframe interval is a pause code
// at 11..13. Its hooks convert the interval as the series do.
class TestZkv : public TZKVDevice
{
    Q_OBJECT
public:
    enum Row { RowMode, RowFlag, RowLevel, RowDelay, RowAddress, RowBaud, RowParity, RowStopBits, RowInterval };
    static constexpr unsigned spanStart = 1;
    static constexpr int spanSize = 13;
    static constexpr unsigned intervalAddress = 11;

    explicit TestZkv(const QString& name = QStringLiteral("ZKV-314-100-420-222-211"));
    // The two-argument base constructor, as the ZKV-460 uses it.
    TestZkv(const QString& name, const QString& faceTitle);

    QString description() const override { return QStringLiteral("test block"); }
    QString picture() const override { return QString(); }
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    void leave(bool fromCompare) override;
    void prepareUiForCmp(QString source) override;
    void doResetDefaults() override;
    // Settings the device keeps beside the span, as the series declare
    // theirs: (address, byte count).
    QList<QPair<unsigned, int>> settingsBesideSpan(const QByteArray&) const override { return beside; }
    QList<QPair<unsigned, int>> beside;

    Ui_KSerial* serial() const { return ui; }
    QString faceTitle() const { return KSerialDataFace::title; }
    KWidgetTreeItem* tree() const { return root; }
    bool inFileMode() const { return fileMode; }
    uint16_t firstAddress() const { return min_address; }
    uint16_t spanBytes() const { return cfg_size; }

    QWidget* ioPage;
    QComboBox* mode;
    QCheckBox* flag;
    QSpinBox* level;
    QDoubleSpinBox* delay;
    QLabel* modeCmp;
    QLabel* levelCmp;
    QLabel* delayCmp;
    QCheckBox* flagCmp;

    // What the hooks and the change report saw.
    QList<bool> hookFileModes;
    int resets = 0;
    QStringList cmpSources;

private:
    void build();
};

// The page's values: "mode flag level delay | address baud parity stop bits
// interval".
QString pageValues(const TestZkv& dev);
