#pragma once

#include "kcfgdevice.h"
#include "kvrt820layers.h"
#include "kvrt820tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class KBitWidget;
class KConfigTreeItem;
class KWidgetTreeItem;
class QComboBox;
class QLabel;
class Ui_KVRT820;

// A VRT-820 optical transceiver (device id 60), one of six variants: an
// optical transmitter, a receiver or both, and two 8-channel ports either of
// which may be isolated and then work only as outputs or only as inputs. Its
// page sets where the transmitter takes its data from and where the receiver
// delivers it (the commutations), the line coding of each direction, the
// safe state of the outputs when the link is lost, and the UART. The ports'
// directions are not chosen: they follow from the two commutations.
class KVRT820 : public KCfgDevice
{
    Q_OBJECT

public:
    KVRT820(QString name, int port1Galv, int port2Galv, int optics);
    ~KVRT820() override;

    QString dev_name() const override;
    QString vis_name() const override;
    QString description() const override;
    QString picture() const override;
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    bool set_fixed_config(int variant) override;
    void leave(bool fromCompare) override;
    EDevOperResult update_fw(KProto* link, QByteArray* image) override;
    void prepareUiForCmp(QString source) override;
    void useReadCfgData(ctw_t& load) override;
    // The UART rows show while a commutation is the UART, the safe state
    // while the receiver delivers to a port.
    QString viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                      QStringList* needs) const override;
    // The main tree, then the UART and safe-state trees.
    QList<KWidgetTreeItem*> widgetRoots() const override;
    void cfgChanged(int code) override;
    // Fixes the port direction combos by the variant (and, with diagrams,
    // shows the variant's layers).
    virtual void set_initial_state();

    // Variant code "%1%2%3": port 1's and port 2's isolation, optics + 1.
    static QString map_to_name(int port1Galv, int port2Galv, int optics);
    // Decodes a variant code; a value whose test fails, or is not reached,
    // keeps what it held.
    static void map_from_name(const QString& code, int& port1Galv, int& port2Galv, int& optics);

    // The full lists, in the context "KVRT820"; the page finds entries by
    // their texts in them. Translated by the first device built.
    static QStringList optical_commutations; // position = commutation code
    static QStringList optical_modes;        // position + 1 = line coding code
    static bool is_translated;

    // The three trees, refreshed; or set into compare mode and refreshed.
    void update_widget_trees();
    void set_widget_trees_compare(bool on);
    // Selects the UART rows by the commutations and, with diagrams, draws the
    // data paths.
    void display_connections(int tx, int rx);

    // The configuration image of what the page shows (imageFromPage) is
    // indexed by configuration address (38 bytes): every row of the three
    // trees at its address, 0xFF where no row is. A row whose editor cannot
    // show what was loaded into it gives back what was loaded.
    //
    // Puts an image indexed by configuration address into the page, as a
    // device read does.
    void imageToPage(const QByteArray& image, bool processEvents);

    // A row's value as an image or a file holds it: a number, or the file's
    // text when that is none.
    struct Stored
    {
        bool number = true;
        float code = 0;
        QString text;
    };
    using StoredRows = std::array<Stored, vrt820ParamsQnty>;
    // Every row of an image indexed by configuration address.
    StoredRows storedFromImage(const QByteArray& image) const;
    // Every row of a configuration file; a row the file lacks holds what
    // opening the file puts in it: its default, and for a port direction
    // what the file's commutations give.
    StoredRows storedFromFile(const KConfigTreeItem* tree) const;
    // What the reset to defaults puts on the page of this variant.
    StoredRows defaultStored() const;
    // Loads every row at once, whatever the page showed before: the
    // commutations among what the variant and the other direction allow,
    // then the codings, then the rest; then the rules that follow from the
    // commutations run once. A value a row cannot show leaves its editor on
    // no entry, and is kept to be written back as it was while the row is
    // out of use; the editor is marked (kunheld.h) while its row is in use,
    // or while what it keeps is no byte a device could hold.
    void loadStored(const StoredRows& rows);
    // The compare widget of a row: the value's text by the full lists, or
    // "unknown (N)" for a code outside its list.
    void showCompared(KWidgetTreeItem* item, int row, const Stored& value) const;
    // What a row's stored value names, as a marked editor names it: an entry
    // of the full lists (a commutation or coding the page does not offer
    // now included), a direction, "unknown (N)" for a code none names.
    QString heldText(int row, const Stored& value) const;

    // For the page's users and tests.
    Ui_KVRT820* form() const { return ui; }
    QComboBox* portCombo(int port) const { return port == 1 ? port1Combo : port2Combo; }
    KBitWidget* safeBits(int port) const { return port == 1 ? safe1Bits : safe2Bits; }
    KBitWidget* safeCmpBits(int port) const { return port == 1 ? safe1CmpBits : safe2CmpBits; }
    QLabel* safeCmpText(int port) const { return port == 1 ? safe1CmpText : safe2CmpText; }
    QLabel* directionsNote() const { return directionNote; }
    KWidgetTreeItem* mainTree() const { return root; }
    KWidgetTreeItem* uartTree() const { return uartRoot; }
    KWidgetTreeItem* safeTree() const { return safeRoot; }
    int port1Isolation() const { return port1Galv; }
    int port2Isolation() const { return port2Galv; }
    int opticsKind() const { return optics; }
    bool hasTransmitter() const { return optics == opticsTx || optics == opticsBoth; }
    bool hasReceiver() const { return optics == opticsRx || optics == opticsBoth; }
    // What each diagram layer shows (kept in both editions).
    const KVRT820Layers& diagram() const { return layers; }

public slots:
    void optical_tx_comm_changed(const QString& text);
    void optical_rx_comm_changed(const QString& text);
    void safe_used_combo_changed(int index);
    void comboChanged(int index);
    void safeChanged(int bit, bool state);
    void codingComboChanged(int pos);

protected:
    // The image path's steps of the page: an image goes in as loadStored
    // puts it, a comparison shows on all three trees.
    void fillPageFromImage(const QByteArray& image) override;
    void endImageLoad(const QByteArray& image) override;
    void showComparison() override;

private:
    void add_ports();
    void build_trees();
    void doResetDefaults();
    bool opticalCommChanged(bool txChanged);
    void refillComm(QComboBox* combo, int current, int other, int excluded);
    static void refill_optical_modes(QComboBox* combo, int own, int other);
    void tweak_safe_widgets(int rx);
    int commPosition(const QComboBox* combo) const;
    // The commutations each direction may take, the other at `other`.
    QList<int> commOffer(int other, int excluded) const;
    // The commutations a load shows (-1: none) for stored values.
    void shownComms(const StoredRows& rows, int* tx, int* rx) const;
    // The line coding the direction that decides hands on to the other.
    void pairCodings(bool txChanged, int oldTx, int oldRx, int tx, int rx);
    QWidget* editorOf(int row) const;
    // Whether the row's editor shows nothing of its own and gives back a
    // kept value instead.
    bool keeps(int row) const;
    // Drops kept values whose editors now show a valid value, and marks the
    // editors that cannot give back what they were loaded with: on no value
    // in a row in use, or keeping what no device byte can hold. Run once the
    // trees show which rows are in use.
    void settle_marks();
    // A marked direction reads as plainly as an editor's value, and the
    // note under the ports' caption tells how to set it.
    void show_direction_marks();
    // How the refusal names the way to a row the receiver's commutation
    // shows, as the lists stand: those of `wanted` (commutation codes) the
    // receiver's list offers now; where it offers none of them now, all
    // this model's receiver can take, and in `transmitter` the entries of
    // the transmitter's list that leave the receiver all of them. Empty
    // when this model's receiver takes none of them.
    QString receiverWay(const QList<int>& wanted, QString* transmitter) const;
    // The ways of the two ports' safe states, kept up with the lists.
    void update_safe_reach();
    // Whether the page is being loaded: the change handlers stay out.
    bool loading = false;
    // The diagram's part of construction, of the variant and of the data
    // paths; nothing in the edition without diagrams.
    void prepare_diagram();
    void show_variant_layers();
    void draw_connections(int tx, int rx);

    QString devName;
    const int port1Galv;
    const int port2Galv;
    const int optics;
    QStringList directions;
    Ui_KVRT820* ui;
    QComboBox* port1Combo;
    QComboBox* port2Combo;
    KBitWidget* safe1Bits;
    KBitWidget* safe2Bits;
    KBitWidget* safe1CmpBits;
    KBitWidget* safe2CmpBits;
    // In the compare cell of a mask instead of its bits: what the source
    // holds that no mask is ("unknown (300)").
    QLabel* safe1CmpText;
    QLabel* safe2CmpText;
    // Under the ports' caption while a direction is marked: the directions
    // are no one's to edit, the commutations set them.
    QLabel* directionNote;
    KWidgetTreeItem* uartRoot = nullptr;
    KWidgetTreeItem* safeRoot = nullptr;
    KWidgetTreeItem* txCommItem = nullptr;
    KWidgetTreeItem* rxCommItem = nullptr;
    bool english;
    // Off while the coding combos are refilled.
    bool pairing = true;
    // What the rules last counted each commutation as (none counts as Off).
    int lastTx = 0;
    int lastRx = 0;
    // A loaded value the row's editor cannot show, by row: written back as
    // it was until the editor shows a valid value.
    std::array<std::optional<float>, vrt820ParamsQnty> kept;
    // A loaded port direction other than the commutations give (the page
    // shows theirs): marked until the user chooses a commutation.
    bool directionUnheld[2] = {false, false};
    // What the last load gave each row, as its mark names it.
    std::array<QString, vrt820ParamsQnty> held;
    KVRT820Layers layers;
};

// A device model for a model name "<family>-820-<variant>"; null for a name
// whose variant code does not decode whole.
KVRT820* createVrt820Device(const QString& name);
