#pragma once

#include <QList>

class KFunctor;
class QLabel;
class QWidget;

// 0 hides, any other value shows.
typedef int EWidgetsUpdateAction;

// One setting of a device page: its widgets and its row in `params`. The
// node decides which children are visible from the variant its combo box
// shows, and whether compare results are shown. The widgets belong to the
// page; a node owns only its children.
class KWidgetTreeItem
{
public:
    // variantCount -1 takes the item count of a combo box editor (none
    // for other editors).
    KWidgetTreeItem(int param, int variantCount, QLabel* label, QWidget* editor, QLabel* mark, QWidget* cmp,
                    bool keep_children, bool cmp_enabled);
    ~KWidgetTreeItem();
    KWidgetTreeItem(const KWidgetTreeItem&) = delete;
    KWidgetTreeItem& operator=(const KWidgetTreeItem&) = delete;

    // mask: one character per variant, '0' (or the end of the text) hides
    // the child in that variant. A child that has a parent is ignored.
    void addChild(const char* mask, KWidgetTreeItem* child);
    int getChildIndex(KWidgetTreeItem* child) const;
    void changeMapping(int variant, int childIndex, bool visible);
    void addValueVariant();
    void addMappingForNewChild(int variant, bool visible);
    bool setVisValue(int variant);

    void update(EWidgetsUpdateAction action);
    void hide();
    void show();
    void updateValue();
    void updateChildren(EWidgetsUpdateAction action);
    void set_compare_mode(bool on);
    // Whether the editor shows what the compare widget shows.
    bool is_equal() const;

    // The functor's action on this node, then on each descendant in
    // pre-order; the actions' results do not stop the walk.
    void traverse_children(KFunctor& functor);
    // f on this node, then on each descendant, in pre-order.
    template <class F> void walk(F&& f)
    {
        f(this);
        for (KWidgetTreeItem* child : children)
            child->walk(f);
    }
    template <class F> void walk(F&& f) const
    {
        f(static_cast<const KWidgetTreeItem*>(this));
        for (const KWidgetTreeItem* child : children)
            child->walk(f);
    }
    KWidgetTreeItem* find(const QWidget* widget);

    KWidgetTreeItem* parent = nullptr;
    int selected_variant = 0;
    QLabel* label;
    QWidget* editor;
    QLabel* mark;
    QWidget* cmp;
    bool shown = true;
    bool compare_mode = false;
    bool cmp_enabled;
    int param;
    bool keep_children;
    QList<KWidgetTreeItem*> children;
    QList<QList<bool>> variants;

private:
    void hideWidgets();
};
