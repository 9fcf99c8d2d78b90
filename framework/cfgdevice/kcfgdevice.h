#pragma once

#include "kdevice.h"

#include <QList>
#include <QString>
#include <QStringList>

class KConfigTreeItem;
class KParamDescr;
class KWidgetTreeItem;
class QStackedLayout;
class ctw_t;
class wtc_t;

// A device model driven by its plug-in's parameter table: it owns the root
// of the page's widget tree, knows the configuration span from the table,
// and reads and writes configuration files through the transfers. Every
// series' device class derives from it.
class KCfgDevice : public KDevice
{
    Q_OBJECT
public:
    explicit KCfgDevice(EVRTDevId id);
    ~KCfgDevice() override;

    EDevOperResult read_config(QByteArray text, bool checkOnly) override;
    EDevOperResult write_config(QByteArray* text) override;

    // Prepares the page to show a comparison with the named source.
    virtual void prepareUiForCmp(QString source) = 0;
    // Loads an opened file's tree (load.context()) into the page: walks
    // the page with the load, which judges what it filled when the caller
    // ends it.
    virtual void useReadCfgData(ctw_t& load);
    // Fills the file's tree (save.context()) from the page: walks the page
    // with the save.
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
    // told; the result is DevOperCancelled):
    //
    //     EDevOperResult Series::write_cfg_to_device(KProto* link)
    //     {
    //         if (refuseMarkedRows(WriteToDevice))
    //             return DevOperCancelled;
    //         ...
    //     }
    //
    // KCfgDevice::write_config (a save) does so itself; a series'
    // write_config that does not end in it calls it first as well.
    enum MarkedRowsTarget { WriteToDevice, SaveToFile };
    // When rows are marked: one box (showErrorMsg, titled
    // markedRowsTitle()) that names them as the page does and says that
    // nothing was written or saved, and true. False when none is marked.
    bool refuseMarkedRows(MarkedRowsTarget target) const;
    // The marked rows, by what the user sees: the row's label where it has
    // one, else its file key; in the order of the widget trees.
    QStringList markedRows() const;
    // The title of the refusal box: the series' own wording for data that
    // cannot be written ("Data is incorrect" unless a series says
    // otherwise), translated.
    virtual QString markedRowsTitle() const;
    // The roots of the page's widget trees: root, and any tree a series
    // keeps besides it (the refusal and clearMarks walk them all).
    virtual QList<KWidgetTreeItem*> widgetRoots() const;
    // Clears the marks of the page's editors, or of those inside `within`
    // only. A series' Reset defaults calls it for what it reset: a default
    // may leave a marked editor's value as it was (a changed value clears
    // by itself).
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
    KWidgetTreeItem* root;
    uint16_t cfg_size = 0;
    uint16_t min_address = 0xFFFF;
};
