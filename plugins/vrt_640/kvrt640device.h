#pragma once

#include "filters.h"
#include "kcfgdevice.h"
#include "kserialdataface.h"
#include "kvrt640image.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class KBitWidget;
class QColor;
class QPainter;
class QComboBox;
class QLabel;
class Ui_KVRT640;

// Registers the series' pictures (resources of a static library register
// only when asked to); any number of calls.
void initVrt640Pictures();

// A VRT-640 module carrier: 8 (device id 70) or 16 (id 71) places in groups
// of eight. Its "Slots" page sets, per place, the module in it and which of
// the module's channels count for the carrier's global error indication; a
// group set to "Grouped" gives all its places one module and one pair of
// checks. The serial link and Modbus settings are the second tab.
class KVRT640 : public KCfgDevice, private KSerialDataFace
{
    Q_OBJECT

public:
    // The widgets of one place.
    struct slot_t
    {
        QLabel* label = nullptr;
        QComboBox* combo = nullptr;
        QLabel* mark = nullptr;
        QLabel* cmp = nullptr;
        KBitWidget* checks = nullptr; // bit 0 channel 1, bit 1 channel 2; set: accounted for
        QLabel* chMark = nullptr;
        KBitWidget* cmpChecks = nullptr; // compared checks; always disabled
    };

    KVRT640(EVRTDevId id, QString name);
    ~KVRT640() override;

    QString dev_name() const override;
    QString vis_name() const override;
    QString description() const override;
    QString picture() const override;
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    bool set_fixed_config(int variant) override;
    void leave(bool fromCompare) override;
    EDevOperResult update_fw(KProto* link, QByteArray* image) override;
    // A comparison that fails leaves the one shown before: the main window
    // counts none shown then.
    EDevOperResult compare_to_file(QFile& file) override;
    EDevOperResult compare_to_device(KProto* link) override;
    void prepareUiForCmp(QString source) override;
    void useReadCfgData(ctw_t& load) override;
    // A save gives back what the places keep as the file held it.
    void prepareWriteCfgData(wtc_t& save) override;
    // While a write is refused: the places this model never shows whose
    // module id the carrier's byte cannot store.
    QStringList refusedBesideRows() const override;

    void resizeSpacers(unsigned char group, bool individual);
    // Whether places first .. last (from 0) hold the same module and checks.
    bool are_slots_same(unsigned char first, unsigned char last) const;
    void doResize(bool widen);
    // Asks whether a group's differing places may all be set alike.
    bool doSlotResetRequest() const;

    // The configuration image of what the page shows (imageFromPage):
    // every addressed row at its address, the checks packed into the mask
    // bytes; bytes nothing writes stay 0xFF.
    //
    // Unpacks the image's mask bytes into the places' checks, or their
    // compare checks; false (nothing changed) when the image lacks them.
    bool masksToPage(const QByteArray& image, bool compare);
    // Brings each group's type, module and checks in line with its places,
    // after a configuration has come into the page.
    void groupsFromSlots();
    // Whether place p (from 0) holds a module id that no module carries, as
    // a carrier or a file gave it; `id` gets that id.
    bool unknownModule(int p, float* id = nullptr) const;
    // How the page and the compare column name a module id of no module.
    static QString unknownModuleText(float id);
    // How the page names place p's module id of no module: as the file
    // holds it, else as the carrier does.
    QString placeUnknownText(int p) const;
    // Whether place p's channel checks stand where the user sees and sets
    // them: a place the model shows, holding a module with a channel.
    bool checksReachable(int p) const;

    // Draws the place picture anew from the places' widgets. The edition
    // without pictures draws nothing.
    void paint_slots();
    // Place `place` with the painter's origin at the place's top left.
    void paint_slot(uchar place, QPainter* painter);
    // One channel box of the module of table row `row`, origin at the box.
    void paint_channel(uchar place, int row, int channel, QPainter* painter);
    // The module's class tag and its name, origin at the body's bottom left.
    static void paint_tag(const QColor& colour, QPainter* painter);
    static void paint_name(QString name, QPainter* painter);
    // The picture paint_slots shows, as an SVG document; empty in the
    // edition without pictures.
    QByteArray slotsSvg();

    // For the page's users and tests.
    Ui_KVRT640* form() const { return ui; }
    Ui_KSerial* serialForm() const { return KSerialDataFace::ui; }
    const slot_t& place(int p) const { return slot[p]; }
    KBitWidget* groupChecks(int group) const { return group ? grp2Checks : grp1Checks; }
    int places() const { return channelsQnty / 2; }

public slots:
    void cfgChanged(int) override;
    void commonParamChanged(int);
    void serialParamChanged(int);
    void conf_type_changed(int index);
    void conf_type2_changed(int index);
    void grp1_barrier_changed(int index);
    void grp2_barrier_changed(int index);
    void grp1_check_changed(int bit, bool value);
    void grp2_check_changed(int bit, bool value);
    void barrier_combo_changed(int);
    void barrier_check_changed();
    void grpBarrierChanged(int index, unsigned char first, KBitWidget* groupChecks);
    void grpCheckChanged(unsigned char first, int bit, bool value);
    void device_selected(bool) {}

protected:
    // The image path's steps of the carrier: exactly the image or a failed
    // read; the checks unpacked from the mask bytes after the rows, and
    // the groups and places settled; the checks packed on a write; the
    // progress animation before the carrier is spoken to again.
    EDevOperResult readImage(KProto* link, QByteArray& image) override;
    void beginImageLoad(QByteArray& image) override;
    void endImageLoad(const QByteArray& image) override;
    // A file's module id that a place this model never shows keeps goes to
    // a file as it came, but the carrier stores a whole number 0 to 255: an
    // id it cannot store stops the write, named with the marked rows.
    bool refuseDeviceWrite() const override;
    EDevOperResult endImageWrite(QByteArray& image) override;
    bool sendImage(KProto* link, const QByteArray& image) override;
    void beginImageCompare(QByteArray& image) override;
    void beginFileCompare(const KConfigTreeItem& tree) override;
    // The comparison's source is in the compare column: name what no
    // module carries, show the channels of the compared modules, and mark.
    void showComparison() override;

private:
    void construct_slots();
    void addGrpWidgets(unsigned char group, const QByteArray& channelString);
    void confTypeChanged(unsigned char group, int index);
    // The group's module combo and checks show what its first place holds.
    void mirrorGroup(unsigned char group);
    static void showChecksFor(KBitWidget* checks, int item);
    // A place's checks as one number: bit 0 channel 1, bit 1 channel 2.
    static int checkBits(const KBitWidget* checks);
    static bool bitShown(const KBitWidget* checks, int bit);
    // Shows each place's compared checks for the module its compare label names.
    void showCompareChecks();
    // Names the modules of no module the comparison's source holds.
    void showComparedUnknown();
    // A compared channel bit that neither the page's module nor the
    // compared module has is shown by neither: it counts as the page's, so
    // a mark always has a difference the user can see.
    void syncCompareChecks();
    // A row's key in a file's tree; null when the file lacks it.
    static const KConfigTreeItem* fileKey(const KConfigTreeItem& file, int row);
    // One line per place this model never shows whose module id the
    // carrier cannot store.
    QStringList hiddenIdsTheCarrierCannotStore() const;
    // Shows (or clears) place p's unknown module on its combo box.
    void showUnknownModule(int p);
    void showUnknownModules();
    // After a load: the places this model never shows, blank where their id
    // names no module; from the carrier, their checks follow their modules.
    void settleHiddenPlaces(bool fromCarrier);
    // Before a load: a comparison shown is left (the load puts its source
    // on the page, groups and all) and no mark of an earlier source stays.
    void beginLoad();
    // After a file's walk: a place still on a module id of no module is
    // marked, whichever load brought the id.
    void markUnknownModules();
    // After a file's walk: a place whose checks the file gives a text that
    // is no number.
    void markTextMasks(const KConfigTreeItem& file);
    // The user has set place p's checks (or its module, which sets them).
    void checksSetByUser(int p);
    // The compare marks the widget trees cannot judge: a place whose page
    // and source hold the same module id of no module is equal; a source's
    // channel number the checks cannot hold differs from all but the same
    // number kept by the page.
    void settleCompareMarks();
    // The groups' widgets and places as a comparison found them, and back.
    void saveGroups();
    void restoreGroups();

    QString devName;
    uint8_t channelsQnty;
    Ui_KVRT640* ui;
    KWheelFilter wheelFilter;
    KPlaceholderPainter placeholderPainter;
    KBitWidget* grp1Checks;
    KBitWidget* grp2Checks;
    // "slots" is taken by Qt's keywords.
    slot_t slot[16];
    int savedWidth = 0;
    bool resetting = false;

    // A number a carrier or a file gave a place that the page cannot hold,
    // kept to go back as it came.
    struct KeptNumber
    {
        float value = 0; // any number: nan and the infinities too
        QString text;    // as the file holds it; empty from a carrier
        // As a save writes it back: the file's own text, else the number.
        QVariant saved() const;
        // As the page names it: the file's own text, else the number.
        QString named() const;
    };
    // A module id of no module that a load brought, per place; none where
    // the place holds a module. The place shows it as unknown (unmarked
    // where the page never shows it) and it goes back to the carrier or the
    // file as it came, until a module is chosen. Set by the value hooks.
    mutable std::optional<KeptNumber> unknownIds[vrt640MaxPlaces];
    // The same for the source of the comparison being made.
    mutable std::optional<float> comparedUnknownIds[vrt640MaxPlaces];
    // The source's channel bits as the comparison brought them.
    uint8_t comparedChecks[vrt640MaxPlaces] = {};
    // A place's "Ch1 mask" from a file that the two checks cannot hold (a
    // number outside 0 to 3, a fraction, nan or an infinity), per place,
    // where there is one. The checks show its two low bits (of a number
    // that has none, the channels of the place's module), and a save gives
    // it back as it came until the checks or the module change. Marked
    // only where the user sees the checks.
    mutable std::optional<KeptNumber> keptMasks[vrt640MaxPlaces];
    // The file's own texts of what the load kept, once its walk is over.
    void keepFileTexts(const KConfigTreeItem& file);
    // A kept or compared channel number in one form for both: two forms
    // of one number (10 and 1e1) are the same; empty for none.
    static QString maskKey(const std::optional<float>& mask);
    // What the compared file holds for a place's checks that they cannot
    // hold, in that form (a text that is no number quoted); empty for none.
    QString comparedMasks[vrt640MaxPlaces];
    // Whether the comparison is with a file, which holds the numbers.
    bool masksCompared = false;
    // The widget tree's place items and their channel items.
    KWidgetTreeItem* placeItems[vrt640MaxPlaces] = {};
    KWidgetTreeItem* channelItems[vrt640MaxPlaces] = {};

    // One group as a comparison found it: the comparison shows every place
    // by itself, and leaving gives the group back as it was.
    struct group_state_t
    {
        int type = 0;
        int module = 0;
        bool bits[2] = {};
        bool shown[2] = {};
        int items[8] = {};
        uint8_t checks[8] = {};
    };
    group_state_t savedGroups[2];
    bool comparing = false;
    // A write to the carrier is being judged (refusedBesideRows).
    mutable bool judgingWrite = false;
};
