/*
 * Tests two tree types with Qt Test. KConfigTreeItem holds named values whose pre-order lookups by
 * name or value must stay right as the tree is edited, even when it is very deep. KWidgetTreeItem
 * ties a caption, an editor, a mark and a compare label to per-variant child masks. Row and combo
 * build widgets on a page that is never shown. Each slot builds its own tree, calls addChild,
 * setVisValue or changeMapping before update or set_compare_mode, and then checks the widgets'
 * hidden flags.
 */
#include "kbitwidget.h"
#include "kconfigtreeitem.h"
#include "kfixablecombobox.h"
#include "kwidgettreeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

// The four widgets of one page row, inside a page that is never shown:
// visibility is read from the widgets' own hidden flags.
struct Row
{
    // The caption, mark and compare label are created as children of the page and the editor is
    // reparented to it, so destroying the page frees all four. Mark and compare label start
    // hidden, so only an item's own calls can show them.
    explicit Row(QWidget* page, QWidget* editorWidget)
        : label(new QLabel("caption", page)), editor(editorWidget), mark(new QLabel("!!!", page)),
          cmp(new QLabel("Compare 1", page))
    {
        editor->setParent(page);
        mark->hide();
        cmp->hide();
    }
    // The caller owns the result, either through unique_ptr or by handing it to a parent's
    // addChild. keep maps to keep_children and cmpEnabled to cmp_enabled.
    KWidgetTreeItem* item(int param, int variants, bool keep = false, bool cmpEnabled = true)
    {
        return new KWidgetTreeItem(param, variants, label, editor, mark, cmp, keep, cmpEnabled);
    }
    // Only caption and editor decide shown(), because mark and compare label depend on compare
    // mode. hidden() requires all four widgets to be hidden.
    bool shown() const { return !label->isHidden() && !editor->isHidden(); }
    bool hidden() const { return label->isHidden() && editor->isHidden() && mark->isHidden() && cmp->isHidden(); }

    QLabel* label;
    QWidget* editor;
    QLabel* mark;
    QLabel* cmp;
};

// Items read "0", "10", "20" and so on, so combo(3, 1) shows "10", the text the combo rows of
// isEqual_data compare against.
QComboBox* combo(int n, int current = 0)
{
    auto* c = new QComboBox;
    for (int i = 0; i < n; ++i)
        c->addItem(QString::number(i * 10));
    c->setCurrentIndex(current);
    return c;
}

} // namespace

// QtTest runs every private slot in turn. isEqual_data supplies the rows that isEqual fetches.
class TestTrees : public QObject
{
    Q_OBJECT
private slots:
    void configTreeLookups();
    void configTreeLookupsFollowChanges();
    void variantCounts();
    void addChildMasks();
    void childrenFollowCombo();
    void nodeWithoutVariantsHidesChildren();
    void hiddenNodeAndKeepChildren();
    void mappingChangesAndSelection();
    void compareMode();
    void isEqual_data();
    void isEqual();
    void findAndIndexes();
};

// A default root has value QVariant(0) and an empty name. Name lookups match exactly, so a spaced
// variant or a null string finds nothing. Value lookups compare QVariants, so 12.5f and "VRT-670"
// each locate their own key.
void TestTrees::configTreeLookups()
{
    KConfigTreeItem root;
    QCOMPARE(root.value, QVariant(0));
    QVERIFY(root.name.isEmpty());
    auto* device = new KConfigTreeItem("[Device]", 0);
    device->children << new KConfigTreeItem("id", "80") << new KConfigTreeItem("name", "VRT-670");
    auto* channel = new KConfigTreeItem("[Channel 1]", 0);
    channel->children << new KConfigTreeItem("id", "7") << new KConfigTreeItem("Sensor id", 12.5f);
    root.children << device << channel;

    // pre-order: the first "id" in file order, whatever its section
    QCOMPARE(root.find_name("id"), device->children[0]);
    QCOMPARE(channel->find_name("id"), channel->children[0]);
    QCOMPARE(root.find_name("[Channel 1]"), channel);
    QVERIFY(!root.find_name("[ Channel 1 ]"));
    QVERIFY(!device->find_name("[Device]")); // the node itself is not compared
    QVERIFY(!root.find_name(QString()));
    QCOMPARE(root.find_value(QVariant(12.5f)), channel->children[1]);
    QCOMPARE(root.find_value(QVariant("VRT-670")), device->children[1]);
    QVERIFY(!root.find_value(QVariant("nothing")));
}

void TestTrees::configTreeLookupsFollowChanges()
{
    // Lookups repeat on an unchanged tree (the second builds the index);
    // every change of any tree is seen by the next lookup.
    KConfigTreeItem root;
    auto* a = new KConfigTreeItem("[A]", 0);
    auto* b = new KConfigTreeItem("[B]", 0);
    a->children << new KConfigTreeItem("k", "1");
    b->children << new KConfigTreeItem("k", "2") << new KConfigTreeItem("[A]", "a key named like a section");
    root.children << a << b;
    // Three passes check that answers stay the same once the lookup index exists.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(root.find_name("[A]"), a);
        QCOMPARE(root.find_name("k"), a->children[0]);
        QVERIFY(!root.find_name("[C]"));
    }
    // A grandchild added after the index: found, behind what came first.
    auto* c = new KConfigTreeItem("[C]", 0);
    // The append goes to b's list, not root's, so the next lookup must notice changes below the
    // root.
    b->children.append(c);
    QCOMPARE(root.find_name("[C]"), c);
    QCOMPARE(root.find_name("[C]"), c);
    // Taken out: the next in pre-order answers.
    KConfigTreeItem* first = root.children.takeFirst();
    // With a removed, b's "k" is first in pre-order, and b's key named "[A]" now answers for the
    // section name.
    QCOMPARE(root.find_name("k"), b->children[0]);
    QCOMPARE(root.find_name("[A]"), b->children[1]);
    QCOMPARE(root.find_name("[A]"), b->children[1]);
    // Put back in front: found first again.
    root.children.prepend(first);
    QCOMPARE(root.find_name("[A]"), a);
    QCOMPARE(root.find_name("[A]"), a);
    // Deleted below the root without its parent knowing of it first.
    delete b->children.takeLast();
    QVERIFY(!root.find_name("[C]"));
    QVERIFY(!root.find_name("[C]"));
    // b is swapped out of root before it is deleted, so later lookups must not reach the freed
    // node. The replacement "[D]" must be found.
    root.children.replace(1, new KConfigTreeItem("[D]", 0));
    delete b;
    QVERIFY(!root.find_name("[B]"));
    QVERIFY(root.find_name("[D]"));
    // The children are deleted by hand and the list is cleared, so root is left with no dangling
    // pointers for the next lookup or its destructor.
    qDeleteAll(root.children);
    root.children.clear();
    QVERIFY(!root.find_name("[A]"));

    // A tree deeper than a call stack would hold.
    KConfigTreeItem deep;
    KConfigTreeItem* at = &deep;
    // 200000 nested levels, each node holding the int 0.
    for (int i = 0; i < 200000; ++i) {
        auto* next = new KConfigTreeItem(QString::number(i), 0);
        at->children << next;
        at = next;
    }
    QCOMPARE(deep.find_name("199999"), at);
    QCOMPARE(deep.find_name("199999"), at);
    // No node holds 1, so the whole chain is walked and null comes back.
    QCOMPARE(deep.find_value(QVariant(1)), nullptr);
    // and freed with it
}

// A variant count of -1 takes the count from the editor: 3 for a three-item QComboBox, 2 for a
// KFixableComboBox with two items, 0 for a spin box. An explicit count of 2 is used as given.
void TestTrees::variantCounts()
{
    QWidget page;
    Row comboRow(&page, combo(3));
    std::unique_ptr<KWidgetTreeItem> a(comboRow.item(0, -1));
    QCOMPARE(a->variants.size(), 3);
    QVERIFY(a->shown);
    QVERIFY(comboRow.shown());

    auto* fixable = new KFixableComboBox;
    fixable->addItems({"a", "b"});
    Row fixableRow(&page, fixable);
    std::unique_ptr<KWidgetTreeItem> b(fixableRow.item(0, -1));
    QCOMPARE(b->variants.size(), 2);

    Row spinRow(&page, new QSpinBox);
    std::unique_ptr<KWidgetTreeItem> c(spinRow.item(0, -1));
    QCOMPARE(c->variants.size(), 0);
    std::unique_ptr<KWidgetTreeItem> d(spinRow.item(0, 2));
    QCOMPARE(d->variants.size(), 2);

    // An item with no widgets starts with selected variant 0 and compare mode off.
    std::unique_ptr<KWidgetTreeItem> bare(new KWidgetTreeItem(-1, 0, nullptr, nullptr, nullptr, nullptr, false, true));
    QCOMPARE(bare->variants.size(), 0);
    QCOMPARE(bare->param, -1);
    QCOMPARE(bare->selected_variant, 0);
    QVERIFY(!bare->compare_mode);
}

// Each position in a mask feeds one variant. '0' or a missing position gives false, and any other
// character gives true, so "0x1" yields false, true, true. Every variant list gains one entry per
// added child, in the order the children are added.
void TestTrees::addChildMasks()
{
    KWidgetTreeItem node(-1, 3, nullptr, nullptr, nullptr, nullptr, false, true);
    auto* c0 = new KWidgetTreeItem(0, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    auto* c1 = new KWidgetTreeItem(1, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    auto* c2 = new KWidgetTreeItem(2, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    node.addChild("10", c0);
    node.addChild("0x1", c1);
    node.addChild("", c2);
    node.addChild("111", c0); // already has a parent: ignored
    QCOMPARE(c0->parent, &node);
    QCOMPARE(node.children.size(), 3);
    QCOMPARE(node.variants[0], (QList<bool>{true, false, false}));
    QCOMPARE(node.variants[1], (QList<bool>{false, true, false}));
    QCOMPARE(node.variants[2], (QList<bool>{false, true, false}));

    KWidgetTreeItem other(-1, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    other.addChild("1", c1); // still node's
    QVERIFY(other.children.isEmpty());
    QCOMPARE(c1->parent, &node);

    // a null mask adds no entries
    auto* c3 = new KWidgetTreeItem(3, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    other.addChild(nullptr, c3);
    QCOMPARE(other.children.size(), 1);
    QCOMPARE(c3->parent, &other);
}

// The node takes its two variants from the selector combo, and update(1) takes the selected
// variant from the combo's current index. At index 1, "10" hides r0 while "01" and "11" show r1
// and r2.
void TestTrees::childrenFollowCombo()
{
    QWidget page;
    auto* selector = combo(2, 1);
    Row head(&page, selector);
    KWidgetTreeItem node(0, -1, head.label, head.editor, head.mark, head.cmp, false, true);
    Row r0(&page, new QSpinBox), r1(&page, new QSpinBox), r2(&page, new QSpinBox);
    node.addChild("10", r0.item(1, 0));
    node.addChild("01", r1.item(2, 0));
    node.addChild("11", r2.item(3, 0));

    node.update(1);
    QCOMPARE(node.selected_variant, 1);
    QVERIFY(r0.hidden());
    QVERIFY(r1.shown());
    QVERIFY(r2.shown());

    selector->setCurrentIndex(0);
    node.update(1);
    QCOMPARE(node.selected_variant, 0);
    QVERIFY(r0.shown());
    QVERIFY(r1.hidden());
    QVERIFY(r2.shown());

    // an index beyond the variants keeps the selection
    selector->addItem("extra");
    selector->setCurrentIndex(2);
    node.updateValue();
    QCOMPARE(node.selected_variant, 0);
    selector->setCurrentIndex(-1);
    node.updateValue();
    QCOMPARE(node.selected_variant, 0);
}

// With zero variants, no mask entry applies to the child. update(1) hides the child but leaves the
// node's own widgets shown.
void TestTrees::nodeWithoutVariantsHidesChildren()
{
    QWidget page;
    Row head(&page, new QSpinBox), child(&page, new QSpinBox);
    KWidgetTreeItem node(0, 0, head.label, head.editor, head.mark, head.cmp, false, true);
    node.addChild("1", child.item(1, 0));
    QVERIFY(child.shown());
    node.update(1);
    QVERIFY(head.shown());
    QVERIFY(child.hidden());
    QVERIFY(!node.children[0]->shown);
}

// keep is true for the head node. The head combo sits at index 0, so variant 0 applies: "10" shows
// a and "01" hides b. childA has two variants and keeps selected variant 0, so "11" shows grand.
void TestTrees::hiddenNodeAndKeepChildren()
{
    QWidget page;
    Row head(&page, combo(2, 0)), a(&page, new QSpinBox), b(&page, new QSpinBox), grand(&page, new QSpinBox);
    KWidgetTreeItem node(0, -1, head.label, head.editor, head.mark, head.cmp, true, true);
    auto* childA = a.item(1, 2, false);
    node.addChild("10", childA);
    node.addChild("01", b.item(2, 0));
    childA->addChild("11", grand.item(3, 0));

    // hidden itself, children updated as if shown
    node.update(0);
    QVERIFY(head.hidden());
    QVERIFY(!node.shown);
    QVERIFY(a.shown());
    QVERIFY(b.hidden());
    QVERIFY(grand.shown());

    // without keep_children the whole sub-tree goes
    node.keep_children = false;
    node.update(0);
    QVERIFY(a.hidden());
    QVERIFY(b.hidden());
    QVERIFY(grand.hidden());
    QVERIFY(!childA->shown);

    // a hidden child that keeps its children still updates them as shown
    childA->keep_children = true;
    node.update(0);
    QVERIFY(a.hidden());
    QVERIFY(grand.shown());

    // update(1) shows everything again, using the same variant-0 masks.
    node.update(1);
    QVERIFY(head.shown());
    QVERIFY(a.shown());
    QVERIFY(grand.shown());
}

// The root has two variants and no widgets of its own, so setVisValue alone picks the variant.
void TestTrees::mappingChangesAndSelection()
{
    QWidget page;
    Row a(&page, new QSpinBox), b(&page, new QSpinBox), c(&page, new QSpinBox);
    KWidgetTreeItem root(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    root.addChild("10", a.item(0, 0));
    root.addChild("11", b.item(1, 0));
    root.update(1);
    QVERIFY(a.shown());

    // Variant 1 reads "0" from a's "10" and "1" from b's "11".
    QVERIFY(root.setVisValue(1));
    root.update(1);
    QVERIFY(a.hidden());
    QVERIFY(b.shown());
    QVERIFY(!root.setVisValue(2));
    QVERIFY(!root.setVisValue(-1));
    QCOMPARE(root.selected_variant, 1);

    // The arguments are variant, child and visibility. Out-of-range indexes are ignored, as the
    // two following calls show.
    root.changeMapping(1, 1, false);
    root.changeMapping(1, 2, true); // no such child
    root.changeMapping(2, 0, true); // no such variant
    root.update(1);
    QVERIFY(a.hidden());
    QVERIFY(b.hidden());
    QCOMPARE(root.variants[1], (QList<bool>{false, false}));
    QCOMPARE(root.variants[0], (QList<bool>{true, true}));

    // a child without an entry in the selected variant stays visible
    root.addValueVariant();
    root.addChild("111", c.item(2, 0));
    QCOMPARE(root.variants[2], (QList<bool>{true}));
    root.addMappingForNewChild(2, false);
    root.addMappingForNewChild(5, true); // no such variant
    QCOMPARE(root.variants[2], (QList<bool>{true, false}));
    QVERIFY(root.setVisValue(2));
    root.update(1);
    QVERIFY(a.shown());
    QVERIFY(b.hidden());
    QVERIFY(c.shown());
}

// same holds 5 against "5" and differs holds 6 against "5". noCmp is built with cmp_enabled false.
void TestTrees::compareMode()
{
    QWidget page;
    auto* spin = new QSpinBox;
    spin->setValue(5);
    Row same(&page, spin);
    same.cmp->setText("5");
    auto* spin2 = new QSpinBox;
    spin2->setValue(6);
    Row differs(&page, spin2);
    differs.cmp->setText("5");
    auto* spin3 = new QSpinBox;
    Row noCmp(&page, spin3);
    noCmp.cmp->setText("9");

    // The root has no widgets, so only the children show compare state.
    KWidgetTreeItem root(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    root.addChild("11", same.item(0, 0));
    root.addChild("11", differs.item(1, 0));
    root.addChild("11", noCmp.item(2, 0, false, false));

    // Entering compare mode shows every child's compare label. The mark shows where the editor
    // differs from that label.
    root.set_compare_mode(true);
    QVERIFY(!same.cmp->isHidden());
    QVERIFY(same.mark->isHidden());
    QVERIFY(!differs.cmp->isHidden());
    QVERIFY(!differs.mark->isHidden());
    // cmp_enabled is not consulted here ...
    QVERIFY(!noCmp.cmp->isHidden());
    QVERIFY(!noCmp.mark->isHidden());
    // ... but the next update applies it
    root.update(1);
    QVERIFY(noCmp.cmp->isHidden());
    QVERIFY(noCmp.mark->isHidden());
    QVERIFY(!differs.cmp->isHidden());
    QVERIFY(!differs.mark->isHidden());

    // the mark follows the editor on the next update
    spin2->setValue(5);
    root.update(1);
    QVERIFY(differs.mark->isHidden());

    // a hidden node shows nothing in compare mode
    root.setVisValue(1);
    root.changeMapping(1, 0, false);
    root.update(1);
    root.set_compare_mode(true);
    QVERIFY(same.cmp->isHidden());
    QVERIFY(same.mark->isHidden());

    // Leaving compare mode hides every compare label and mark and clears the flag on children as
    // well.
    root.set_compare_mode(false);
    for (Row* r : {&same, &differs, &noCmp}) {
        QVERIFY(r->cmp->isHidden());
        QVERIFY(r->mark->isHidden());
    }
    QVERIFY(!root.children[1]->compare_mode);
    // outside compare mode an update leaves compare widgets alone
    root.update(1);
    QVERIFY(differs.cmp->isHidden());
}

// A double spin box with one decimal compares at that precision, so 2.5 equals "2.51" but not
// "2.6". Numeric editors treat text that does not parse as 0, which is why 0 matches "abc" and
// "Compare 1". Combo editors compare their current text, such as "10" at index 1 or "b" at index
// 1.
void TestTrees::isEqual_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("cmpText");
    QTest::addColumn<bool>("equal");
    QTest::newRow("dspin 2.5 vs 2.51") << "dspin1" << 2.5 << "2.51" << true;
    QTest::newRow("dspin 2.5 vs 2.6") << "dspin1" << 2.5 << "2.6" << false;
    QTest::newRow("dspin 2.5 vs 2.5") << "dspin1" << 2.5 << "2.5" << true;
    QTest::newRow("dspin 2.5 vs text") << "dspin1" << 2.5 << "abc" << false;
    QTest::newRow("dspin 0 vs text") << "dspin1" << 0.0 << "abc" << true;
    QTest::newRow("spin 12 vs 12") << "spin" << 12.0 << "12" << true;
    QTest::newRow("spin 12 vs 13") << "spin" << 12.0 << "13" << false;
    QTest::newRow("spin 0 vs Compare 1") << "spin" << 0.0 << "Compare 1" << true;
    QTest::newRow("combo same text") << "combo" << 1.0 << "10" << true;
    QTest::newRow("combo other text") << "combo" << 1.0 << "1" << false;
    QTest::newRow("fixable same text") << "fixable" << 1.0 << "b" << true;
    QTest::newRow("fixable other text") << "fixable" << 0.0 << "b" << false;
}

void TestTrees::isEqual()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QString, cmpText);
    QFETCH(bool, equal);
    QWidget page;
    QWidget* editor = nullptr;
    // "fixable" falls to the last branch, which builds a KFixableComboBox holding "a" and "b".
    if (kind == "dspin1") {
        auto* d = new QDoubleSpinBox;
        d->setDecimals(1);
        d->setValue(value);
        editor = d;
    } else if (kind == "spin") {
        auto* s = new QSpinBox;
        s->setValue(int(value));
        editor = s;
    } else if (kind == "combo") {
        editor = combo(3, int(value));
    } else {
        auto* f = new KFixableComboBox;
        f->addItems({"a", "b"});
        f->setCurrentIndex(int(value));
        editor = f;
    }
    Row row(&page, editor);
    row.cmp->setText(cmpText);
    // Zero variants keep the item free of any mask logic, so only the editor and compare label
    // matter.
    std::unique_ptr<KWidgetTreeItem> item(row.item(0, 0));
    QCOMPARE(item->is_equal(), equal);
}

// find searches the subtree by editor, reaching grandchildren, and a null editor matches nothing.
// getChildIndex looks only at direct children, so ib gives -1 from root and 0 from ia.
void TestTrees::findAndIndexes()
{
    QWidget page;
    Row a(&page, new QSpinBox), b(&page, new QSpinBox), c(&page, new QSpinBox);
    KWidgetTreeItem root(-1, 2, nullptr, nullptr, nullptr, nullptr, false, true);
    auto* ia = a.item(0, 2);
    auto* ib = b.item(1, 0);
    root.addChild("11", ia);
    ia->addChild("11", ib);
    QCOMPARE(root.find(b.editor), ib);
    QCOMPARE(root.find(a.editor), ia);
    QVERIFY(!root.find(c.editor));
    QVERIFY(!root.find(nullptr));
    QCOMPARE(root.getChildIndex(ia), 0);
    QCOMPARE(root.getChildIndex(ib), -1);
    QCOMPARE(ia->getChildIndex(ib), 0);

    // other editor pairs
    auto* bits1 = new KBitWidget(3, true, QString());
    auto* bits2 = new KBitWidget(3, true, QString());
    bits1->setParent(&page);
    bits2->setParent(&page);
    KWidgetTreeItem bitNode(0, 0, nullptr, bits1, nullptr, bits2, false, true);
    QVERIFY(bitNode.is_equal());
    bits2->clearBit(1);
    QVERIFY(!bitNode.is_equal());

    // Two check boxes compare by checked state.
    QCheckBox check1(&page), check2(&page);
    KWidgetTreeItem checkNode(0, 0, nullptr, &check1, nullptr, &check2, false, true);
    QVERIFY(checkNode.is_equal());
    check2.setChecked(true);
    QVERIFY(!checkNode.is_equal());

    // a combo box beside a check box compares with an empty text
    QComboBox empty(&page);
    KWidgetTreeItem comboNode(0, 0, nullptr, &empty, nullptr, &check2, false, true);
    QVERIFY(comboNode.is_equal());
    // An item with no editor and no compare widget never compares equal.
    KWidgetTreeItem bare(0, 0, nullptr, nullptr, nullptr, nullptr, false, true);
    QVERIFY(!bare.is_equal());
}

// QTEST_MAIN supplies main() to run every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestTrees)
#include "test_trees.moc"
