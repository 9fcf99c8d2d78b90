#pragma once

#include "kfunctor.h"

// One class per transfer, each with one global object. Before a walk the
// caller sets data (a KConfigTreeItem* root for the file transfers, a
// QByteArray* image indexed by configuration address for the image
// transfers) and device, then calls traverse_children on a widget tree.
// The pointers stay set after the walk.

class wtc_t : public KFunctor // editor -> configuration tree
{
public:
    wtc_t() : KFunctor(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class ctw_t : public KFunctor // configuration tree -> editor
{
public:
    ctw_t() : KFunctor(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class ccw_t : public KFunctor // configuration tree -> compare widget
{
public:
    ccw_t() : KFunctor(true) {}
    int action(KWidgetTreeItem* node) const override;
};

class wte_t : public KFunctor // editor -> configuration image
{
public:
    wte_t() : KFunctor(false) {}
    int action(KWidgetTreeItem* node) const override;
};

class etw_t : public KFunctor // configuration image -> editor
{
public:
    etw_t() : KFunctor(false) {}
    int action(KWidgetTreeItem* node) const override;
};

class ecw_t : public KFunctor // configuration image -> compare widget
{
public:
    ecw_t() : KFunctor(false) {}
    int action(KWidgetTreeItem* node) const override;
};

extern wtc_t widget_to_config;
extern ctw_t config_to_widget;
extern ccw_t config_cmp_widget;
extern wte_t widget_to_eeprom;
extern etw_t eeprom_to_widget;
extern ecw_t eeprom_cmp_widget;
