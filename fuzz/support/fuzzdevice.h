/*
 * Builds one editor for each row of the linked `params` table, in table order, and hangs each on
 * the configuration tree as a widget item with that row's index, so the shared tree code converts
 * between editors, files and images. The device operations only return DevOperCancelled. The file
 * comparison and the image load, write and compare are instead run directly as traversals of that
 * tree, each with its own visitor. set_fixed_config puts every editor back to the page's defaults
 * and clears the marks.
 */
#pragma once

// A table-driven device model for the fuzz targets of files and images: one
// row of every value kind, in every editor kind the series use, in the model
// section, a plain section and both channel sections, with factors, offsets
// and masks. The binary that links fuzzdevice.cpp has its `params` table.

#include "kbitwidget.h"
#include "kcfgdevice.h"
#include "kconfigtreeitem.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

class FuzzDevice : public KCfgDevice
{
public:
    FuzzDevice() : KCfgDevice(EVRTDevId(80))
    {
        face = new QWidget;
        auto* lay = new QVBoxLayout(face);
        mode = new QComboBox;
        mode->addItems({"Off", "Slow", "Fast"});
        offset = new QDoubleSpinBox;
        offset->setRange(-100, 100);
        offset->setDecimals(1);
        // Both gain editors share one range and three decimals; only their channel sections in the
        // table differ.
        for (QDoubleSpinBox** g : {&gain1, &gain2}) {
            *g = new QDoubleSpinBox;
            (*g)->setRange(-1000, 1000);
            (*g)->setDecimals(3);
        }
        flag = new QCheckBox;
        field = new QSpinBox;
        field->setRange(0, 3);
        count = new QSpinBox;
        count->setRange(0, 65535);
        trim = new QSpinBox;
        trim->setRange(-128, 127);
        code = new QSpinBox;
        code->setRange(0, 0xFFFFFF);
        bits = new KBitWidget(8, false, "Bits");
        speed = new KFixableComboBox;
        speed->addItems({"1200", "2400", "4800", "9600"});
        fileOnly = new QSpinBox;
        revision = new QSpinBox;
        noName = new QSpinBox;
        modeCmp = new QLabel;
        gainCmp = new QLabel;
        // Editor i serves `params` row i, so this order must follow the table. The loop below runs
        // to paramsQnty, and a table longer than these 14 editors would index past the array.
        QWidget* editors[] = {mode, offset, gain1, gain2, flag, field, count, trim,
                              code, bits, speed, fileOnly, revision, noName};
        for (int i = 0; i < paramsQnty; ++i) {
            lay->addWidget(editors[i]);
            // Only the combo box (row 0) and the channel 1 gain (row 2) get a label for comparison
            // results; the other rows compare without one.
            QWidget* cmp = i == 0 ? modeCmp : i == 2 ? gainCmp : nullptr;
            root->addChild("11", new KWidgetTreeItem(i, 0, nullptr, editors[i], nullptr, cmp, false, true));
        }
        lay->addWidget(modeCmp);
        lay->addWidget(gainCmp);
    }
    // The layout reparents every editor and label to `face`, so deleting it frees all of them.
    ~FuzzDevice() override { delete face; }

    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return QString::fromUtf8("ВРТ-670-211"); }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
    // Mode starts on "Slow" (index 1) and the file-only value on 5. Clearing the marks lets a
    // reset page save with no refusal for rows it could not hold.
    bool set_fixed_config(int) override
    {
        mode->setCurrentIndex(1);
        offset->setValue(0);
        gain1->setValue(0);
        gain2->setValue(0);
        flag->setChecked(false);
        field->setValue(0);
        count->setValue(0);
        trim->setValue(0);
        code->setValue(0);
        for (int i = 0; i < bits->size(); ++i)
            bits->setChecked(i, false);
        speed->setCurrentIndex(0);
        fileOnly->setValue(5);
        revision->setValue(0);
        noName->setValue(0);
        clearMarks();
        return true;
    }
    EDevOperResult read_cfg_from_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult write_cfg_to_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult compare_to_file(QFile&) override { return DevOperCancelled; }
    EDevOperResult compare_to_device(KProto*) override { return DevOperCancelled; }
    void leave(bool) override {}
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }
    void prepareUiForCmp(QString) override {}

    // The comparison with a file as the main window runs it, from text.
    void compareWith(const QByteArray& text)
    {
        // A text that yields no tree compares nothing; the unique_ptr frees the parsed tree when
        // the method returns.
        const std::unique_ptr<KConfigTreeItem> tree(fillCfgFileDataFromMemory(true, text, "fuzz.cfg", false));
        if (!tree)
            return;
        ccw_t compare(tree.get(), this);
        root->traverse_children(compare);
    }

    // The image transfers, as a series' read, write and compare with the
    // device run them; images are indexed by configuration address.
    void loadImage(const QByteArray& image)
    {
        etw_t load(&image, this);
        root->traverse_children(load);
    }
    QByteArray encodeImage()
    {
        // Indices are configuration addresses, so the bytes below min_address and any address no
        // row writes stay at the erased value 0xFF.
        QByteArray image(int(min_address) + cfg_size, char(0xFF));
        {
            wte_t write(&image, this);
            root->traverse_children(write);
        }
        return image;
    }
    void compareImage(const QByteArray& image)
    {
        ecw_t compare(&image, this);
        root->traverse_children(compare);
        // The update runs with the tree in compare mode, so the results are shown before the mode
        // is switched off again.
        root->set_compare_mode(true);
        root->update(1);
        root->set_compare_mode(false);
    }
    // Callers use this start and size to place an image span at its configuration addresses.
    uint16_t spanStart() const { return min_address; }
    uint16_t spanSize() const { return cfg_size; }

    QComboBox* mode;
    QDoubleSpinBox* offset;
    QDoubleSpinBox* gain1;
    QDoubleSpinBox* gain2;
    QCheckBox* flag;
    QSpinBox* field;
    QSpinBox* count;
    QSpinBox* trim;
    QSpinBox* code;
    KBitWidget* bits;
    KFixableComboBox* speed;
    QSpinBox* fileOnly;
    QSpinBox* revision;
    QSpinBox* noName;
    QLabel* modeCmp;
    QLabel* gainCmp;
};
