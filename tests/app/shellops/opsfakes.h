/*
 * Provides fakes for the shell operation tests. OpsDevice is a configuration model with four
 * editors under tree node "1". It logs each operation's name and link in calls and links, and runs
 * the real transfer code unless force() names that operation. A forced operation runs the during
 * callback and then returns the chosen result. OpsPlugin offers one model name and creates a new
 * OpsDevice for it. OpsProto is a 256-byte memory link holding the id byte the device accepts at
 * offset 104 and number 4321, and it counts the identification reads.
 */
#pragma once

#include "kcfgdevice.h"
#include "kdeviceinterface.h"
#include "kfirmware.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"
#include "memproto.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProgressBar>
#include <QMap>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>

// A table-driven model over the test's parameter table whose operations
// work for real (through the transfers and the link) unless a test forces
// the result of one.
class OpsDevice : public KCfgDevice
{
public:
    // Each editor goes into the face layout and becomes tree item i, 0 to 3 under node "1", in the
    // same order as the editors array. That order is what the transfers traverse.
    explicit OpsDevice(int devId = 80) : KCfgDevice(EVRTDevId(devId))
    {
        face = new QWidget;
        auto* lay = new QVBoxLayout(face);
        mode = new QComboBox;
        mode->addItems({"Off", "Slow", "Fast"});
        offset = new QDoubleSpinBox;
        offset->setRange(-100, 100);
        offset->setDecimals(1);
        gain = new QDoubleSpinBox;
        gain->setRange(-1000, 1000);
        gain->setDecimals(3);
        count = new QSpinBox;
        // The count range 0 to 65535 fits an unsigned 16-bit value.
        count->setRange(0, 65535);
        QWidget* editors[] = {mode, offset, gain, count};
        for (int i = 0; i < 4; ++i) {
            lay->addWidget(editors[i]);
            root->addChild("1", new KWidgetTreeItem(i, 0, nullptr, editors[i], nullptr, nullptr, false, true));
        }
        addTab("Main");
    }

    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return "VRT-670-211"; }
    QString description() const override { return QString(); }
    QString picture() const override { return ":/usb"; }
    bool can_save_config() const override { return true; }
    bool can_load_config() const override { return true; }
    bool can_advanced_settings() const override { return true; }
    bool can_compare_config() const override { return true; }
    bool can_compare_to_device() const override { return true; }
    bool can_write_cfg_to_device() const override { return true; }
    bool can_read_cfg_from_device() const override { return true; }
    bool can_upgrade() const override { return true; }
    bool can_write_mfg_number() const override { return true; }
    bool can_save_device_data() const override { return true; }
    bool can_load_device_data() const override { return true; }
    // Only the id byte 80 passes, the same value OpsProto stores at byte 104.
    bool isFirmwareIdValid(char idByte) const override { return idByte == char(80); }
    void prepareUiForCmp(QString) override {}
    void leave(bool fromCompare) override { leaves << fromCompare; }
    void toggle_advanced() override { ++advancedToggles; }

    // Only fixed configuration 0 exists, and it resets every editor to zero. Other numbers are
    // still recorded in calls, then refused.
    bool set_fixed_config(int n) override
    {
        calls << "defaults";
        if (n != 0)
            return false;
        setValues(0, 0, 0, 0);
        return true;
    }
    EDevOperResult read_cfg_from_device(KProto* link) override
    {
        calls << "read";
        links << link;
        // A forced read returns before any transfer, leaving the editors untouched.
        if (forced("read"))
            return result;
        QByteArray image;
        set_pbar_max(4);
        if (!readDataFromDevice(link, image))
            return DevOperReadFailed;
        // The scope binds image to eeprom_to_widget only while the traversal copies the bytes into
        // the editors.
        KTransferScope bound(eeprom_to_widget, &image, this);
        root->traverse_children(eeprom_to_widget);
        return DevOperOk;
    }
    EDevOperResult write_cfg_to_device(KProto* link) override
    {
        calls << "write";
        links << link;
        if (forced("write"))
            return result;
        // The buffer covers addresses up to min_address + cfg_size, and every byte starts as 0xFF.
        // The bytes from min_address on are what gets written.
        QByteArray image(int(min_address) + cfg_size, char(0xFF));
        {
            KTransferScope bound(widget_to_eeprom, &image, this);
            root->traverse_children(widget_to_eeprom);
        }
        // A null link counts as a failed write.
        return link && link->write_cfg_data(min_address, image.mid(min_address)) ? DevOperOk : DevOperWriteFailed;
    }
    EDevOperResult read_config(QByteArray text, bool checkOnly) override
    {
        calls << (checkOnly ? "check" : "open");
        // Check-only parsing is logged as "check" and is never forced; only a real open can be.
        if (!checkOnly && forced("open"))
            return result;
        return KCfgDevice::read_config(text, checkOnly);
    }
    EDevOperResult write_config(QByteArray* text) override
    {
        calls << "text";
        if (forced("text"))
            return result;
        return KCfgDevice::write_config(text);
    }
    EDevOperResult compare_to_file(QFile& file) override
    {
        calls << "compareFile";
        comparedFile = file.fileName();
        // No comparison runs: the result is DevOperOk unless forced.
        return forced("compareFile") ? result : DevOperOk;
    }
    EDevOperResult compare_to_device(KProto* link) override
    {
        calls << "compareDevice";
        links << link;
        return forced("compareDevice") ? result : DevOperOk;
    }
    EDevOperResult update_fw(KProto* link, QByteArray* image) override
    {
        calls << "firmware";
        links << link;
        // A copy of the image is kept for inspection; a null image is logged as an empty array.
        lastImage = image ? *image : QByteArray();
        if (forced("firmware"))
            return result;
        return updateFWBody(link, image, 16, 0);
    }
    EDevOperResult write_mfg_number(KProto* link, const char* digits) override
    {
        calls << "number";
        links << link;
        // The digits are logged before the forced check, so a forced failure still shows what was
        // sent.
        numbers << QByteArray(digits);
        if (forced("number"))
            return result;
        return KDevice::write_mfg_number(link, digits);
    }

    void setValues(int m, double o, double g, int c)
    {
        mode->setCurrentIndex(m);
        offset->setValue(o);
        gain->setValue(g);
        count->setValue(c);
    }
    QString values() const
    {
        // Joins the four editor values with spaces, so setValues(2, 1.5, 0.25, 7) reads "2 1.5
        // 0.25 7".
        return QString("%1 %2 %3 %4").arg(mode->currentIndex()).arg(offset->value()).arg(gain->value()).arg(
            count->value());
    }
    // Emits modified, as an edit by the user would.
    void touch() { emit modified(); }
    // The bar as the model's operation leaves it.
    QProgressBar* bar() const { return pbar; }

    // Forces op's result (and, when moveBar, the bar to its end first).
    void force(const QString& op, EDevOperResult r)
    {
        // Only one operation is forced at a time; a later call replaces the earlier one.
        forcedOp = op;
        result = r;
    }

    QComboBox* mode;
    QDoubleSpinBox* offset;
    QDoubleSpinBox* gain;
    QSpinBox* count;
    QStringList calls;
    QList<KProto*> links;
    QList<QByteArray> numbers;
    QList<bool> leaves;
    QString comparedFile;
    QByteArray lastImage;
    int advancedToggles = 0;
    // The callback runs only when the forced operation is reached, before its result is returned.
    std::function<void()> during; // runs inside a forced operation

private:
    // forcedOp starts empty and every name passed in is non-empty, so nothing is forced until
    // force() is called.
    bool forced(const QString& op)
    {
        if (op != forcedOp)
            return false;
        if (during)
            during();
        return true;
    }
    QString forcedOp;
    // The forced result defaults to DevOperOk.
    EDevOperResult result = DevOperOk;
};

// A series with one model.
class OpsPlugin : public QObject, public KDeviceInterface
{
    Q_OBJECT
    Q_INTERFACES(KDeviceInterface)
public:
    QStringList devices() const override { return {"VRT-670-211"}; }
    QString common_name() const override { return "VRT-670"; }
    QString common_description() const override { return "Transducers"; }
    QString common_picture() const override { return ":/usb"; }
    // Each call creates a new device, whatever name is asked for.
    KDevice* get_device(const QString&) override { return new OpsDevice; }
};

// A USB device: configuration memory with its id at byte 104, a number.
class OpsProto : public MemProto
{
public:
    OpsProto() : MemProto(256)
    {
        memory[104] = char(80);
        mfgNumber = 4321;
    }
    bool read_dev_string(QString& text) override
    {
        // The name matches the single model OpsPlugin offers.
        text = "VRT-670-211";
        return true;
    }
    bool read_mfg_number(unsigned* n) override
    {
        // Every attempt is counted, including failed ones.
        ++identifications;
        if (identificationFails)
            return false;
        *n = mfgNumber;
        return true;
    }
    int identifications = 0;
    bool identificationFails = false;
};
