#pragma once

#include "kdevice.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class KConfigTreeItem;
class KFunctor;
class KParamDescr;
class KWidgetTreeItem;
class QLabel;
class QStackedLayout;
class ctw_t;
class wtc_t;

// A device model driven by its plug-in's parameter table: it owns the root
// of the page's widget tree, knows the configuration span from the table,
// reads and writes configuration files through the transfers, and reads,
// writes and compares the configuration image along one path whose steps
// the series adapt through hooks. Every series' device class derives from
// it.
class KCfgDevice : public KDevice
{
    Q_OBJECT
public:
    explicit KCfgDevice(EVRTDevId id);
    ~KCfgDevice() override;

    EDevOperResult read_config(QByteArray text, bool checkOnly) override;
    EDevOperResult write_config(QByteArray* text) override;

    // The configuration image, one path for every series. A read: readImage,
    // beginSourceLoad, beginImageLoad, fillPageFromImage, endImageLoad. A
    // write: refuseDeviceWrite, writingDataCheck, the image built
    // (pageToImage), sendImage. A comparison with the device: readImage,
    // beginImageCompare, the page's trees walked with an ecw_t,
    // endImageCompare, showComparison; with a file: compareToFileBegin,
    // beginFileCompare, the trees walked with a ccw_t, showComparison. Each
    // hook's default is the plain table-driven step; a series overrides only
    // what differs.
    EDevOperResult read_cfg_from_device(KProto* link) override;
    EDevOperResult write_cfg_to_device(KProto* link) override;
    EDevOperResult compare_to_device(KProto* link) override;
    EDevOperResult compare_to_file(QFile& file) override;

    // The image a write sends, built from the page without sending it:
    // beginImageWrite (the blank image), every widget tree walked with a
    // wte_t, endImageWrite (what the series adds). Anything but DevOperOk:
    // the series stopped, and has said why where the user must know.
    EDevOperResult pageToImage(QByteArray& image);
    // The same for a series whose image needs no question to the user:
    // the image, whatever the series' steps answered.
    QByteArray imageFromPage();

    // Prepares the page to show a comparison with the named source.
    virtual void prepareUiForCmp(QString source) = 0;
    // Every tab and every row of the page at the model's defaults, as a
    // load begins (beginSourceLoad): the series' Reset defaults
    // (set_fixed_config(0)) unless a series' reset covers less than the
    // whole page (one tab of it), which then says what the whole page is.
    virtual void pageDefaults();
    // Loads an opened file's tree (load.context()) into the page: walks
    // the page's trees with the load, which judges what it filled when the
    // caller ends it.
    virtual void useReadCfgData(ctw_t& load);
    // Fills the file's tree (save.context()) from the page: walks the
    // page's trees with the save.
    virtual void prepareWriteCfgData(wtc_t& save);
    // Parses configuration-file text; null unless it belongs to this model.
    virtual KConfigTreeItem* fillCfgFileDataFromMemory(bool forCompare, const QByteArray& text, QString fileName,
                                                       bool checkOnly);
    // False stops a write (the series has told the user why).
    virtual bool writingDataCheck() const { return true; }

    // Rows whose editors do not hold the value the device or a file gave
    // them. A load marks every editor that cannot hold what it was given
    // (kunheld.h, ktransfers.h); the mark clears as soon as the editor
    // holds a valid value (the user types or chooses, a later load gives
    // one, the defaults change it). While any row is marked the page must
    // not be written or saved: it would go out silently changed.
    //
    // Every write to a device and every save calls refuseMarkedRows first
    // and sends or writes nothing when it answers true (the user has been
    // told; the result is DevOperCancelled). KCfgDevice::write_cfg_to_device
    // (through refuseDeviceWrite) and KCfgDevice::write_config do so
    // themselves; a series' own write or write_config that does not end in
    // them calls it first as well:
    //
    //     if (refuseMarkedRows(WriteToDevice))
    //         return DevOperCancelled;
    enum MarkedRowsTarget { WriteToDevice, SaveToFile };
    // When rows are marked: one box (showErrorMsg, titled
    // markedRowsTitle()) that names them (markedRows) and says that
    // nothing was written or saved, and true. False when none is marked.
    bool refuseMarkedRows(MarkedRowsTarget target) const;
    // The marked rows, one line each, in the page's order (the tabs in
    // turn, each page as the user reads it), named where the user finds
    // them with the words the page shows: the tab (when the page has
    // several), the titled group boxes and the heading of the grid rows
    // (kunheld::setHeading), then the row's label ("Channel 2 › T max");
    // then what the source gave, where the mark says ("T max: 5000 °C");
    // then, for a row the page does not let the user edit now (hidden or
    // disabled), how to reach it (a hidden row by the choices that show
    // it, treeReach; else kunheld::setReach; else to reset defaults).
    QStringList markedRows() const;
    // What else keeps the page from going out, in the series' own words
    // (a list the page holds outside its trees, whose marked cells are
    // kunheld::setNamedBySeries): one line each. While rows are marked,
    // refuseMarkedRows names these in the same box, so that one refusal
    // names everything; alone, the series refuses for them itself. None by
    // default.
    virtual QStringList refusedBesideRows() const;
    // The widget on the page whose place those lines take among the marked
    // rows (the list they name); null: they follow the rows.
    virtual const QWidget* refusedBesideAt() const;
    // The title of the refusal box: the series' own wording for data that
    // cannot be written ("Data is incorrect" unless a series says
    // otherwise), translated.
    virtual QString markedRowsTitle() const;
    // The roots of the page's widget trees: root, and any tree a series
    // keeps besides it (the refusal and clearMarks walk them all).
    virtual QList<KWidgetTreeItem*> widgetRoots() const;
    // Clears every mark of the page (the trees' editors and any other
    // marked widget on it), and the source values boxes keep, or those
    // inside `within` only. A series' Reset defaults calls it for what it
    // reset: a value the defaults give clears no mark by itself.
    void clearMarks(const QWidget* within = nullptr);

    // First half of a comparison with an opened file: the parsed tree, the
    // page prepared for it (prepareUiForCmp), or null when the file is not
    // this model's. The caller walks the widget tree with a ccw_t over the
    // tree, then frees the tree.
    KConfigTreeItem* compareToFileBegin(QFile& file);
    // Reads the configuration span in one request into image, indexed by
    // configuration address; on failure the image is all 0xFF.
    bool readDataFromDevice(KProto* link, QByteArray& image);
    void setWidgetRootVisibility(int variant);
    // Makes the face a frame of stacked pages that follow the tab bar.
    QStackedLayout* initMultitabFace();

    // The span of a table: its first address and the byte count up to the
    // furthest byte any addressed row reaches; 0xFFFF and 0 without any.
    static void configSpan(const KParamDescr* rows, int count, uint16_t* first, uint16_t* size);

public slots:
    // The series connect their editors' change signals here.
    virtual void cfgChanged(int);

protected:
    // A source (a file opened, an image read from a device or a raw image
    // file) is about to fill the page, once it has been read and judged
    // this model's: nothing of what the page showed before stays. Every
    // mark and every value a box kept for an earlier source goes, the
    // whole page takes the model's defaults (pageDefaults) and the trees
    // show the rows those defaults show; then the source fills it. So a
    // row the source cannot set holds its default, beneath its mark, and a
    // list on no entry governs its rows as its default does. A series
    // whose rules run while a load lasts holds them off here as well.
    virtual void beginSourceLoad();

    // Hooks of the image path (see read_cfg_from_device).
    //
    // Reads the image, indexed by configuration address: readDataFromDevice,
    // DevOperReadFailed when it fails. Nothing is on the page yet.
    virtual EDevOperResult readImage(KProto* link, QByteArray& image);
    // Before a read image goes on the page (after beginSourceLoad); the
    // series may turn what the device stores into what the page shows.
    virtual void beginImageLoad(QByteArray& image) { (void)image; }
    // Puts the image on the page: every widget tree walked with an etw_t,
    // which judges what it filled when the walks end.
    virtual void fillPageFromImage(const QByteArray& image);
    // After the load was judged: the trees shown anew.
    virtual void endImageLoad(const QByteArray& image);
    // The unit read went or changed while its image went on the page: what
    // the series keeps of that unit to give it back on a write goes with
    // it. The page's values stay, as no unit's.
    virtual void readUnitLeft() {}
    // Before a write builds anything: true (nothing is sent) after telling
    // the user, while rows are marked (refuseMarkedRows).
    virtual bool refuseDeviceWrite() const;
    // The blank image the page's rows go into: the span, erased (0xFF),
    // indexed by configuration address.
    virtual EDevOperResult beginImageWrite(QByteArray& image);
    // What the series adds to the page's rows.
    virtual EDevOperResult endImageWrite(QByteArray& image)
    {
        (void)image;
        return DevOperOk;
    }
    // Sends the image from the span's first address on, in one request.
    virtual bool sendImage(KProto* link, const QByteArray& image);
    // Before a read image goes into the compare widgets: the page prepared
    // for the device as the source (prepareUiForCmp).
    virtual void beginImageCompare(QByteArray& image);
    // After the compare widgets were filled from the image.
    virtual void endImageCompare(const QByteArray& image) { (void)image; }
    // Before a file's tree goes into the compare widgets (the page is
    // prepared: compareToFileBegin).
    virtual void beginFileCompare(const KConfigTreeItem& tree) { (void)tree; }
    // Shows the filled compare widgets: the trees in compare mode.
    virtual void showComparison();
    // Walks every widget tree of the page (widgetRoots) with a transfer.
    void walkPage(KFunctor& transfer);
    // A label's text as the user reads it: without markup, mnemonic or
    // closing colon; of rich text the first line.
    static QString captionOf(const QLabel* label);
    // The page of the tab that holds a widget, and its title; null when
    // the page has no tabs or the widget is on none.
    QWidget* tabPageOf(const QWidget* widget, QString* title = nullptr) const;
    // How the user shows a hidden row: the choices of the rows above it in
    // its tree that show it ("shown when Threshold mode is High threshold or
    // Both thresholds"), each where the row above shows another; empty where
    // no choice does (a row the page never shows) or one of them is no
    // choice the page can name.
    QString treeReach(const KWidgetTreeItem* node, const QWidget* editor) const;
    // A row whose combo box picks its children: "Mode is Slow or Fast";
    // empty for a row of another editor.
    static QString choiceReach(const KWidgetTreeItem* node, const QList<int>& variants);
    // The series' words for a view of the page that shows a row, where a
    // tree's variant is picked by no combo box of its own (the root's
    // additional view, a tree that follows other rows): the whole phrase
    // ("shown with Advanced settings"), and in needs what else it takes
    // ("Input is On"). Empty: no way the series can name (the default).
    virtual QString viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                              QStringList* needs) const;

    KWidgetTreeItem* root;
    uint16_t cfg_size = 0;
    uint16_t min_address = 0xFFFF;

private:
    // Where a widget sits: its tab, then its place in each layout down to
    // it; compared as lists, the page's reading order.
    QList<int> pagePlace(const QWidget* widget) const;
    // The marked editors of the page in the order markedRows names them,
    // with the tree node of each that has one.
    QList<const QWidget*> markedEditors(QHash<const QWidget*, const KWidgetTreeItem*>* nodes = nullptr) const;
    // One line of markedRows; reachable: the user can edit the row now.
    QString markedRowText(const QWidget* editor, const KWidgetTreeItem* node, bool* reachable) const;
    // places: where each line's row stands on the page (pagePlace).
    QStringList markedRowLines(bool* allReachable, QList<QList<int>>* places) const;
};
