#pragma once

#include "kcfgdevice.h"
#include "kdevice.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QList>
#include <QProgressBar>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

// Capabilities a stub model answers with (StubModel::caps).
enum StubCap : unsigned {
    CapSave = 1 << 0, CapLoad = 1 << 1, CapDefaults = 1 << 2, CapAdvanced = 1 << 3,
    CapCompareCfg = 1 << 4, CapCompareDev = 1 << 5, CapWriteDev = 1 << 6, CapReadDev = 1 << 7,
    CapUpgrade = 1 << 8, CapMfg = 1 << 9, CapSaveData = 1 << 10, CapLoadData = 1 << 11,
    CapAll = (1 << 12) - 1,
};

namespace stubdetail {

// What the model does with an operation nobody forced, by what its base can do.
// Over KDevice it can do nothing: the answer the test set.
template <class Base, bool Table = std::is_base_of<KCfgDevice, Base>::value>
class Layer : public Base
{
public:
    explicit Layer(EVRTDevId id) : Base(id) {}

    // The one text a check-only read of a configuration file accepts.
    QByteArray fitsFile;

protected:
    EDevOperResult readThrough(KProto*, EDevOperResult otherwise) { return otherwise; }
    EDevOperResult writeThrough(KProto*, EDevOperResult otherwise) { return otherwise; }
    EDevOperResult readConfigThrough(const QByteArray& text, bool checkOnly)
    {
        return checkOnly && text == fitsFile ? DevOperOk : DevOperIncompatibleConfig;
    }
    EDevOperResult writeConfigThrough(QByteArray*, EDevOperResult otherwise) { return otherwise; }
    void resetEditors() {}
};

// Over a table-driven base: the page's editors stand for the rows of the
// test's `params` table, and reads, writes and files go through the
// transfers for real.
template <class Base>
class Layer<Base, true> : public Base
{
public:
    explicit Layer(EVRTDevId id) : Base(id) {}

    // Adds the editor of the next row (row 0 first) to the page and the
    // tree, with the widget that shows a compared value beside it.
    template <class W> W* addEditor(W* editor, QWidget* cmp = nullptr)
    {
        const int row = editors.size();
        editors << editor;
        this->face->layout()->addWidget(editor);
        if (cmp)
            this->face->layout()->addWidget(cmp);
        this->root->addChild("11", new KWidgetTreeItem(row, 0, nullptr, editor, nullptr, cmp, false, true));
        return editor;
    }
    QComboBox* addChoice(const QStringList& items, QWidget* cmp = nullptr)
    {
        auto* box = addEditor(new QComboBox, cmp);
        box->addItems(items);
        return box;
    }
    QDoubleSpinBox* addNumber(double min, double max, int decimals)
    {
        auto* spin = addEditor(new QDoubleSpinBox);
        spin->setRange(min, max);
        spin->setDecimals(decimals);
        return spin;
    }
    QSpinBox* addCount(int max, QWidget* cmp = nullptr)
    {
        auto* spin = addEditor(new QSpinBox, cmp);
        spin->setRange(0, max);
        return spin;
    }
    QCheckBox* addFlag() { return addEditor(new QCheckBox); }
    template <class W> W* editor(int row) const { return qobject_cast<W*>(editors.at(row)); }

    // Sets the first editors in row order: an index, a number or a check each.
    void setValues(const QVariantList& values)
    {
        for (int row = 0; row < values.size() && row < editors.size(); ++row) {
            QWidget* e = editors.at(row);
            if (auto* box = qobject_cast<QComboBox*>(e))
                box->setCurrentIndex(values.at(row).toInt());
            else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
                real->setValue(values.at(row).toDouble());
            else if (auto* whole = qobject_cast<QSpinBox*>(e))
                whole->setValue(values.at(row).toInt());
            else if (auto* check = qobject_cast<QCheckBox*>(e))
                check->setChecked(values.at(row).toBool());
        }
    }
    // Every editor's value in row order, separated by spaces.
    QString values() const
    {
        QStringList texts;
        for (QWidget* e : editors) {
            if (auto* box = qobject_cast<QComboBox*>(e))
                texts << QString::number(box->currentIndex());
            else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
                texts << QString("%1").arg(real->value());
            else if (auto* whole = qobject_cast<QSpinBox*>(e))
                texts << QString::number(whole->value());
            else if (auto* check = qobject_cast<QCheckBox*>(e))
                texts << QString::number(int(check->isChecked()));
        }
        return texts.join(' ');
    }

    void prepareUiForCmp(QString source) override { cmpSources << source; }
    bool writingDataCheck() const override { return allowWrite; }

    uint16_t spanStart() const { return this->min_address; }
    uint16_t spanSize() const { return this->cfg_size; }
    void dropSpan() { this->cfg_size = 0; }
    KWidgetTreeItem* treeRoot() const { return this->root; }

    QList<QWidget*> editors;
    QStringList cmpSources;
    bool allowWrite = true; // false: the write check refuses

protected:
    EDevOperResult readThrough(KProto* link, EDevOperResult)
    {
        QByteArray image;
        this->set_pbar_max(4);
        if (!this->readDataFromDevice(link, image))
            return DevOperReadFailed;
        KTransferScope bound(eeprom_to_widget, &image, this);
        this->root->traverse_children(eeprom_to_widget);
        return DevOperOk;
    }
    EDevOperResult writeThrough(KProto* link, EDevOperResult)
    {
        QByteArray image(int(this->min_address) + this->cfg_size, char(0xFF));
        {
            KTransferScope bound(widget_to_eeprom, &image, this);
            this->root->traverse_children(widget_to_eeprom);
        }
        const bool sent = link && link->write_cfg_data(this->min_address, image.mid(this->min_address));
        return sent ? DevOperOk : DevOperWriteFailed;
    }
    EDevOperResult readConfigThrough(const QByteArray& text, bool checkOnly)
    {
        return Base::read_config(text, checkOnly);
    }
    EDevOperResult writeConfigThrough(QByteArray* text, EDevOperResult) { return Base::write_config(text); }
    void resetEditors()
    {
        QVariantList zeros;
        for (int row = 0; row < editors.size(); ++row)
            zeros << 0;
        setValues(zeros);
    }
};

} // namespace stubdetail

// A device model whose answers a test sets and whose calls it records: a
// StubDevice over the plain model base, a StubCfgDevice over the table-driven
// one. An operation answers the result forced for it; otherwise it does what
// the model can do for real (see the layers above) or answers `otherwise`.
template <class Base>
class StubModel : public stubdetail::Layer<Base>
{
public:
    explicit StubModel(int devId = 80, const QString& name = QStringLiteral("VRT-670-211"))
        : stubdetail::Layer<Base>(EVRTDevId(devId)), name(name), visName(name)
    {
        this->face = new QWidget;
        new QVBoxLayout(this->face);
        ++alive;
    }
    ~StubModel() override { --alive; }

    QString dev_name() const override { return name; }
    QString vis_name() const override { return visName; }
    QString description() const override { return about; }
    QString picture() const override { return pictureName; }
    bool can_save_config() const override { return can(CapSave, Base::can_save_config()); }
    bool can_load_config() const override { return can(CapLoad, Base::can_load_config()); }
    bool can_defaults() const override { return can(CapDefaults, Base::can_defaults()); }
    bool can_advanced_settings() const override { return can(CapAdvanced, Base::can_advanced_settings()); }
    bool can_compare_config() const override { return can(CapCompareCfg, Base::can_compare_config()); }
    bool can_compare_to_device() const override { return can(CapCompareDev, Base::can_compare_to_device()); }
    bool can_write_cfg_to_device() const override { return can(CapWriteDev, Base::can_write_cfg_to_device()); }
    bool can_read_cfg_from_device() const override { return can(CapReadDev, Base::can_read_cfg_from_device()); }
    bool can_upgrade() const override { return can(CapUpgrade, Base::can_upgrade()); }
    bool can_write_mfg_number() const override { return can(CapMfg, Base::can_write_mfg_number()); }
    bool can_save_device_data() const override { return can(CapSaveData, Base::can_save_device_data()); }
    bool can_load_device_data() const override { return can(CapLoadData, Base::can_load_device_data()); }

    void do_assign_version(const KVersion& v, EDevSoftId which) override
    {
        ++versionHooks;
        Base::do_assign_version(v, which);
    }
    void do_assign_mfg_number(const unsigned& n) override
    {
        ++mfgHooks;
        Base::do_assign_mfg_number(n);
    }
    void toggle_advanced() override
    {
        ++advancedToggles;
        Base::toggle_advanced();
    }
    void leave(bool fromCompare) override { leaves << fromCompare; }

    // The defaults (0) set every editor to zero; no other fixed configuration.
    bool set_fixed_config(int n) override
    {
        calls << "defaults";
        if (n != 0)
            return false;
        this->resetEditors();
        return true;
    }
    EDevOperResult read_cfg_from_device(KProto* link) override
    {
        calls << "read";
        links << link;
        return forced("read") ? result : this->readThrough(link, otherwise);
    }
    EDevOperResult write_cfg_to_device(KProto* link) override
    {
        calls << "write";
        links << link;
        return forced("write") ? result : this->writeThrough(link, otherwise);
    }
    EDevOperResult read_config(QByteArray text, bool checkOnly) override
    {
        calls << (checkOnly ? "check" : "open");
        return !checkOnly && forced("open") ? result : this->readConfigThrough(text, checkOnly);
    }
    EDevOperResult write_config(QByteArray* text) override
    {
        calls << "text";
        return forced("text") ? result : this->writeConfigThrough(text, otherwise);
    }
    EDevOperResult compare_to_file(QFile& file) override
    {
        calls << "compareFile";
        comparedFile = file.fileName();
        return forced("compareFile") ? result : otherwise;
    }
    EDevOperResult compare_to_device(KProto* link) override
    {
        calls << "compareDevice";
        links << link;
        return forced("compareDevice") ? result : otherwise;
    }
    EDevOperResult update_fw(KProto* link, QByteArray* image) override
    {
        calls << "firmware";
        links << link;
        lastImage = image ? *image : QByteArray();
        if (forced("firmware"))
            return result;
        return upgrade ? upgrade(link, image) : otherwise;
    }
    EDevOperResult write_mfg_number(KProto* link, const char* digits) override
    {
        calls << "number";
        links << link;
        numbers << QByteArray(digits);
        return forced("number") ? result : Base::write_mfg_number(link, digits);
    }

    // Forces the result of one operation (by its name in `calls`); forcing
    // another lifts it.
    void force(const QString& op, EDevOperResult r)
    {
        forcedOp = op;
        result = r;
    }
    unsigned mfg() const { return this->mfg_number; }
    void touch() { emit this->modified(); }
    // The bar as the model's operation leaves it.
    QProgressBar* bar() const { return this->pbar; }

    // What the model answers with.
    QString name;
    QString visName;
    QString about;
    QString pictureName;
    std::optional<unsigned> caps; // unset: what the base answers
    EDevOperResult otherwise = DevOperCancelled;
    std::function<EDevOperResult(KProto*, QByteArray*)> upgrade; // the firmware upgrade, when set
    std::function<void()> during;                                 // runs inside a forced operation

    // The record.
    QStringList calls;
    QList<KProto*> links;
    QList<QByteArray> numbers;
    QList<bool> leaves;
    QString comparedFile;
    QByteArray lastImage; // what the last firmware upgrade was handed
    int advancedToggles = 0;
    int versionHooks = 0;
    int mfgHooks = 0;
    static inline int alive = 0; // models not yet deleted

private:
    bool can(StubCap cap, bool base) const { return caps ? (*caps & cap) != 0 : base; }
    bool forced(const QString& op)
    {
        if (op != forcedOp)
            return false;
        if (during)
            during();
        return true;
    }
    QString forcedOp;
    EDevOperResult result = DevOperOk;
};

using StubDevice = StubModel<KDevice>;
using StubCfgDevice = StubModel<KCfgDevice>;
