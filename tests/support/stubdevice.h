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
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariantList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Capabilities a stub model answers with (StubModel::caps).
enum StubCap : unsigned {
    CapSave = 1 << 0, CapLoad = 1 << 1, CapDefaults = 1 << 2, CapAdvanced = 1 << 3,
    CapCompareCfg = 1 << 4, CapCompareDev = 1 << 5, CapWriteDev = 1 << 6, CapReadDev = 1 << 7,
    CapUpgrade = 1 << 8, CapMfg = 1 << 9, CapSaveData = 1 << 10, CapLoadData = 1 << 11,
    CapAll = (1 << 12) - 1,
};

namespace stubdetail {

template <class P> struct ClassOf;
template <class T, class C> struct ClassOf<T C::*>
{
    using type = C;
};

// Over a model base without a parameter table there is nothing to do for real.
template <class Base, bool Table = std::is_base_of<KCfgDevice, Base>::value>
class Layer : public Base
{
public:
    using Base::Base;

protected:
    EDevOperResult readThrough(KProto*, EDevOperResult otherwise) { return otherwise; }
    EDevOperResult writeThrough(KProto*, EDevOperResult otherwise) { return otherwise; }
    void resetEditors() {}
};

// Over a table-driven base the page's editors stand for the rows of the
// test's `params` table, and reads and writes go through the transfers.
template <class Base>
class Layer<Base, true> : public Base
{
public:
    using Base::Base;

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

    void prepareUiForCmp(QString source) override
    {
        cmpSources << source;
        if constexpr (!std::is_same<typename ClassOf<decltype(&Base::prepareUiForCmp)>::type, KCfgDevice>::value)
            Base::prepareUiForCmp(source);
    }
    bool writingDataCheck() const override { return allowWrite && Base::writingDataCheck(); }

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
        etw_t load(&image, this);
        this->root->traverse_children(load);
        return DevOperOk;
    }
    EDevOperResult writeThrough(KProto* link, EDevOperResult)
    {
        QByteArray image(int(this->min_address) + this->cfg_size, char(0xFF));
        {
            wte_t write(&image, this);
            this->root->traverse_children(write);
        }
        const bool sent = link && link->write_cfg_data(this->min_address, image.mid(this->min_address));
        return sent ? DevOperOk : DevOperWriteFailed;
    }
    void resetEditors()
    {
        QVariantList zeros;
        for (int row = 0; row < editors.size(); ++row)
            zeros << 0;
        setValues(zeros);
    }
};

} // namespace stubdetail

// Whether Base has its own `member` below the class that brings it in
// (Intro), which the stub then leaves to Base.
#define STUB_BASE_HAS(member, Intro)                                                                           \
    (!std::is_same<typename stubdetail::ClassOf<decltype(&Base::member)>::type, Intro>::value)
// The table-driven base's own image path: over the plain base the stub
// reads and writes through its editors and compares nothing; over a
// family's base the family's path runs.
#define STUB_BASE_IMAGE_PATH(member) (STUB_BASE_HAS(member, KDevice) && !std::is_same<Base, KCfgDevice>::value)

// A device model that fills in what its model base leaves open with answers
// a test sets, and records the calls it gets: StubDevice over the plain base,
// StubCfgDevice over the table-driven one, or over a family's base (whose
// own constructor arguments follow the name). An operation answers the
// result forced for it; else the base does it where it can; else the stub
// does it for real where its layer can (over a table-driven base, reads and
// writes through the transfers), or answers `otherwise`.
template <class Base>
class StubModel : public stubdetail::Layer<Base>
{
public:
    explicit StubModel(int devId = 80, const QString& name = QStringLiteral("VRT-670-211"))
        : StubModel(name, EVRTDevId(devId))
    {
    }
    template <class... Args>
    StubModel(const QString& name, Args&&... args)
        : stubdetail::Layer<Base>(std::forward<Args>(args)...), name(name), visName(name)
    {
        if (!this->face) {
            this->face = new QWidget;
            new QVBoxLayout(this->face);
        }
        ++alive;
    }
    ~StubModel() override { --alive; }

    QString dev_name() const override
    {
        if constexpr (STUB_BASE_HAS(dev_name, KDevice))
            return Base::dev_name();
        return name;
    }
    QString vis_name() const override
    {
        if constexpr (STUB_BASE_HAS(vis_name, KDevice))
            return Base::vis_name();
        return visName;
    }
    QString description() const override
    {
        if constexpr (STUB_BASE_HAS(description, KDevice))
            return Base::description();
        return about;
    }
    QString picture() const override
    {
        if constexpr (STUB_BASE_HAS(picture, KDevice))
            return Base::picture();
        return pictureName;
    }
    KDeviceCaps capabilities() const override
    {
        KDeviceCaps base = Base::capabilities();
        base.saveConfig = can(CapSave, base.saveConfig);
        base.loadConfig = can(CapLoad, base.loadConfig);
        base.defaults = can(CapDefaults, base.defaults);
        base.advancedSettings = can(CapAdvanced, base.advancedSettings);
        base.compareConfig = can(CapCompareCfg, base.compareConfig);
        base.compareToDevice = can(CapCompareDev, base.compareToDevice);
        base.writeCfgToDevice = can(CapWriteDev, base.writeCfgToDevice);
        base.readCfgFromDevice = can(CapReadDev, base.readCfgFromDevice);
        base.upgrade = can(CapUpgrade, base.upgrade);
        base.writeMfgNumber = can(CapMfg, base.writeMfgNumber);
        base.saveDeviceData = can(CapSaveData, base.saveDeviceData);
        base.loadDeviceData = can(CapLoadData, base.loadDeviceData);
        return base;
    }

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
    void leave(bool fromCompare) override
    {
        leaves << fromCompare;
        if constexpr (STUB_BASE_HAS(leave, KDevice))
            Base::leave(fromCompare);
    }

    // Left to the stub, the defaults (0) set every editor to zero, and there
    // is no other fixed configuration.
    bool set_fixed_config(int n) override
    {
        calls << "defaults";
        if constexpr (STUB_BASE_HAS(set_fixed_config, KDevice))
            return Base::set_fixed_config(n);
        if (n != 0)
            return false;
        this->resetEditors();
        return true;
    }
    EDevOperResult read_cfg_from_device(KProto* link) override
    {
        calls << "read";
        links << link;
        if (forced("read"))
            return result;
        if constexpr (STUB_BASE_IMAGE_PATH(read_cfg_from_device))
            return Base::read_cfg_from_device(link);
        return this->readThrough(link, otherwise);
    }
    EDevOperResult write_cfg_to_device(KProto* link) override
    {
        calls << "write";
        links << link;
        if (forced("write"))
            return result;
        if constexpr (STUB_BASE_IMAGE_PATH(write_cfg_to_device))
            return Base::write_cfg_to_device(link);
        return this->writeThrough(link, otherwise);
    }
    // Left to the stub, only a check of fitsFile passes.
    EDevOperResult read_config(QByteArray text, bool checkOnly) override
    {
        calls << (checkOnly ? "check" : "open");
        if (!checkOnly && forced("open"))
            return result;
        if constexpr (STUB_BASE_HAS(read_config, KDevice))
            return Base::read_config(text, checkOnly);
        return checkOnly && text == fitsFile ? DevOperOk : DevOperIncompatibleConfig;
    }
    EDevOperResult write_config(QByteArray* text) override
    {
        calls << "text";
        if (forced("text"))
            return result;
        if constexpr (STUB_BASE_HAS(write_config, KDevice))
            return Base::write_config(text);
        return otherwise;
    }
    EDevOperResult compare_to_file(QFile& file) override
    {
        calls << "compareFile";
        comparedFile = file.fileName();
        if (forced("compareFile"))
            return result;
        if constexpr (STUB_BASE_IMAGE_PATH(compare_to_file))
            return Base::compare_to_file(file);
        return otherwise;
    }
    EDevOperResult compare_to_device(KProto* link) override
    {
        calls << "compareDevice";
        links << link;
        if (forced("compareDevice"))
            return result;
        if constexpr (STUB_BASE_IMAGE_PATH(compare_to_device))
            return Base::compare_to_device(link);
        return otherwise;
    }
    EDevOperResult update_fw(KProto* link, QByteArray* image) override
    {
        calls << "firmware";
        links << link;
        lastImage = image ? *image : QByteArray();
        if (forced("firmware"))
            return result;
        if constexpr (STUB_BASE_HAS(update_fw, KDevice))
            return Base::update_fw(link, image);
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
    // Leaves the words of a stop because the unit went or changed, as a
    // model's operation does before it returns its failure.
    void leaveUnitWords(KBoundUnit::Stop stop) { this->unitStopped(DevOperOk, stop); }
    void touch() { emit this->modified(); }
    // The bar as the model's operation leaves it.
    QProgressBar* bar() const { return this->pbar; }

    // What the model answers with.
    QString name;
    QString visName;
    QString about;
    QString pictureName;
    std::optional<unsigned> caps; // unset: what the base answers
    QVector<unsigned> capsOnTab;  // when set: the answers by the tab shown, over caps
    QByteArray fitsFile;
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
    bool can(StubCap cap, bool base) const
    {
        if (!capsOnTab.isEmpty() && this->tabs) {
            const int tab = this->tabs->currentIndex();
            return tab >= 0 && tab < capsOnTab.size() && (capsOnTab.at(tab) & cap) != 0;
        }
        return caps ? (*caps & cap) != 0 : base;
    }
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

#undef STUB_BASE_HAS

using StubDevice = StubModel<KDevice>;
using StubCfgDevice = StubModel<KCfgDevice>;
