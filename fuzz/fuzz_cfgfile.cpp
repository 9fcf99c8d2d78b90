// Configuration files as a user may hand-edit them: the reader, the model
// check, the load into a page (the transfers into every kind of editor), the
// comparison with a file, and what a loaded file saves as.
//
// The input is the file's bytes. Promises checked beyond "no crash":
// - the parsed tree holds only section lines with their "key = value" lines,
//   nothing behind the tight "[Reqs]" line, no section twice;
// - the model check accepts only a file whose model section names this
//   model's id and name (its family word aside);
// - a loaded file saves as a text that loads back to the same text, or, when
//   the page cannot hold what the file gave it, the save is refused with one
//   box and nothing written.

#include "fuzzdevice.h"
#include "fuzzpages.h"

#include <QSet>

namespace {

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

void runOne(const QByteArray& text)
{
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
        return;

    // What a user saves must load back exactly; a page that cannot hold
    // what the file gave it is refused with one box, nothing written.
    const QByteArray saved = fuzzSaved(device);
    if (saved.isEmpty())
        return;
    other->set_fixed_config(0);
    other->fileOnly->setValue(0);
    FUZZ_CHECK(other->read_config(saved, false) == DevOperOk);
    QByteArray again;
    FUZZ_CHECK(other->write_config(&again) == DevOperOk);
    fuzzCheckSame(saved, "saved", again, "loaded back and saved", "a saved file loads back as saved");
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
    runOne(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    // The marks this input set go with it, and what it posted goes now: an
    // input leaves nothing behind for the next to free, so the leak check
    // can stay on for every input.
    device->set_fixed_config(0);
    other->set_fixed_config(0);
    fuzzDeliverPosted();
    return 0;
}
