// Configuration files as a user may hand-edit them: the reader, the model
// check, the load into a page (the transfers into every kind of editor), the
// comparison with a file, and what a loaded file saves as.
//
// The input is the file's bytes. Promises checked beyond "no crash":
// - the parsed tree holds only section lines with their "key = value" lines,
//   nothing behind the tight "[Reqs]" line, no section twice;
// - the model check accepts only a file whose model section names this
//   model's id and name (its family word aside);
// - a loaded file saves as a text that loads back to the same text.

#include "fuzzsupport.h"

#include "kbitwidget.h"
#include "kcfgdevice.h"
#include "kconfigtreeitem.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

// Every value kind and editor kind the series use, in the model section, a
// plain section and both channel sections, with factors and offsets.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 10, 1, "Main", "Mode", 0, 0, 1),                 // 0 combo box
    KParamDescr(ptInt, 11, 0, "Main", "Offset", 0, 0, 10),                // 1 tenths
    KParamDescr(ptFloat, 13, 0, 1, "Gain", 0, 0, 1),                      // 2 "Channel 1"
    KParamDescr(ptFloat, 17, 0, 2, "Gain", 0, 5, 1),                      // 3 "Channel 2"
    KParamDescr(ptBool, 21, 0, "Main", "Flag A", 0x01, 0, 1),             // 4 check box
    KParamDescr(ptUByte, 21, 0, "Main", "Field", 0x30, 0, 1),             // 5 masked
    KParamDescr(ptUInt, 22, 0, "Main", "Count", 0, 0, 1),                 // 6
    KParamDescr(ptByte, 24, 0, "Main", "Trim", 0, 0, 1),                  // 7 signed
    KParamDescr(ptU24, 25, 0, "Main", "Code", 0, 0, 1),                   // 8 24-bit code
    KParamDescr(ptUByte, 28, 0, "Main", "Bits", 0, 0, 1),                 // 9 bit grid
    KParamDescr(ptUByte, 29, 0, "Main", "Speed", 0, 0, 1),                // 10 fixable combo
    KParamDescr(ptUByte, noAddress, 5, "Main", "File only", 0, 0, 1),     // 11
    KParamDescr(ptUByte, 30, 0, "Device", "Revision", 0, 0, 1),           // 12 model section
    KParamDescr(ptUByte, 31, 0, "Main", "", 0, 0, 1),                     // 13 never in files
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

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
        QWidget* editors[] = {mode, offset, gain1, gain2, flag, field, count, trim,
                              code, bits, speed, fileOnly, revision, noName};
        for (int i = 0; i < paramsQnty; ++i) {
            lay->addWidget(editors[i]);
            QWidget* cmp = i == 0 ? modeCmp : i == 2 ? gainCmp : nullptr;
            root->addChild("11", new KWidgetTreeItem(i, 0, nullptr, editors[i], nullptr, cmp, false, true));
        }
        lay->addWidget(modeCmp);
        lay->addWidget(gainCmp);
    }
    ~FuzzDevice() override { delete face; }

    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return QString::fromUtf8("ВРТ-670-211"); }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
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
        KConfigTreeItem* tree = fillCfgFileDataFromMemory(true, text, "fuzz.cfg", false);
        if (!tree)
            return;
        config_cmp_widget.data = tree;
        config_cmp_widget.device = this;
        root->traverse_children(config_cmp_widget);
        config_cmp_widget.data = nullptr;
        delete tree;
    }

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

FuzzDevice* device;
FuzzDevice* other;

bool hasLineBreak(const QString& s)
{
    return s.contains('\r') || s.contains('\n');
}

// The model check, written from the file format's rules.
bool expectCompatible(const KConfigTreeItem* tree)
{
    const KConfigTreeItem* section = nullptr;
    for (const char* form : {"[Device]", "[ Device ]"}) {
        for (const KConfigTreeItem* s : tree->children)
            if (s->name == form) {
                section = s;
                break;
            }
        if (section)
            break;
    }
    if (!section)
        return false;
    const KConfigTreeItem* idItem = nullptr;
    const KConfigTreeItem* nameItem = nullptr;
    for (const KConfigTreeItem* item : section->children) {
        if (!idItem && item->name == "id")
            idItem = item;
        if (!nameItem && item->name == "name")
            nameItem = item;
    }
    if (!idItem || !nameItem)
        return false;
    bool ok = false;
    const short fileId = idItem->value.toString().toShort(&ok);
    if (!ok || fileId != 80)
        return false;
    return nameItem->value.toString().mid(3) == QString("VRT-670-211").mid(3);
}

void checkTree(const KConfigTreeItem* tree)
{
    FUZZ_CHECK(tree->name.isEmpty());
    QSet<QString> seen;
    for (const KConfigTreeItem* section : tree->children) {
        FUZZ_CHECK(section->name.contains('[') && section->name.contains(']'));
        FUZZ_CHECK(!section->name.contains(';') && !hasLineBreak(section->name));
        FUZZ_CHECK(section->name != "[Reqs]");
        FUZZ_CHECK(!seen.contains(section->name));
        seen.insert(section->name);
        for (const KConfigTreeItem* item : section->children) {
            FUZZ_CHECK(item->children.isEmpty());
            const QString value = item->value.toString();
            FUZZ_CHECK(item->name == item->name.simplified() && value == value.simplified());
            FUZZ_CHECK(!item->name.contains('=') && !value.contains('='));
            FUZZ_CHECK(!item->name.contains(';') && !value.contains(';'));
            FUZZ_CHECK(!(item->name.contains('[') && item->name.contains(']')));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    device = new FuzzDevice;
    other = new FuzzDevice;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));

    KConfigTreeItem* tree = device->config_to_tree(text);
    FUZZ_CHECK((tree == nullptr) == text.isEmpty());
    bool compatible = false;
    if (tree) {
        checkTree(tree);
        compatible = device->check_config_compatibility(tree);
        FUZZ_CHECK(compatible == expectCompatible(tree));
        delete tree;
    }

    device->set_fixed_config(0);
    FUZZ_CHECK((device->read_config(text, true) == DevOperOk) == compatible);
    const EDevOperResult loaded = device->read_config(text, false);
    FUZZ_CHECK((loaded == DevOperOk) == compatible);
    device->compareWith(text);
    if (!compatible)
        return 0;

    // What a user saves must load back exactly.
    QByteArray saved;
    FUZZ_CHECK(device->write_config(&saved) == DevOperOk);
    other->set_fixed_config(0);
    other->fileOnly->setValue(0);
    FUZZ_CHECK(other->read_config(saved, false) == DevOperOk);
    QByteArray again;
    FUZZ_CHECK(other->write_config(&again) == DevOperOk);
    if (again != saved) {
        fprintf(stderr, "saved:\n%s\nloaded back and saved:\n%s\n", saved.constData(), again.constData());
        FUZZ_CHECK(again == saved);
    }
    return 0;
}
