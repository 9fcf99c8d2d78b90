#pragma once

#include "kcfgdevice.h"
#include "kvrt820layers.h"
#include "kvrt820tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class KBitWidget;
class KWidgetTreeItem;
class QComboBox;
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
    bool can_save_config() const override { return true; }
    bool can_load_config() const override { return true; }
    bool can_advanced_settings() const override { return false; }
    bool can_compare_config() const override { return true; }
    bool can_compare_to_device() const override { return true; }
    bool can_write_cfg_to_device() const override { return true; }
    bool can_read_cfg_from_device() const override { return true; }
    bool can_upgrade() const override { return true; }
    bool can_write_mfg_number() const override { return true; }
    bool can_save_device_data() const override { return true; }
    bool can_load_device_data() const override { return true; }
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    bool set_fixed_config(int variant) override;
    EDevOperResult read_cfg_from_device(KProto* link) override;
    EDevOperResult write_cfg_to_device(KProto* link) override;
    EDevOperResult compare_to_file(QFile& file) override;
    EDevOperResult compare_to_device(KProto* link) override;
    void leave(bool fromCompare) override;
    EDevOperResult update_fw(KProto* link, QByteArray* image) override;
    void prepareUiForCmp(QString source) override;
    void useReadCfgData() override;
    void prepareWriteCfgData(KConfigTreeItem* fileRoot) override;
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

    // The configuration image of what the page shows, indexed by
    // configuration address (38 bytes): every row of the three trees at its
    // address, 0xFF where no row is.
    QByteArray imageFromPage();
    // Puts an image indexed by configuration address into the page as a
    // device read does: both commutations to "Off" first, then every row
    // through the page's own handlers, so the rules run on whatever the
    // image holds. With processEvents pending events run between the steps.
    void imageToPage(const QByteArray& image, bool processEvents);

    // For the page's users and tests.
    Ui_KVRT820* form() const { return ui; }
    QComboBox* portCombo(int port) const { return port == 1 ? port1Combo : port2Combo; }
    KBitWidget* safeBits(int port) const { return port == 1 ? safe1Bits : safe2Bits; }
    KBitWidget* safeCmpBits(int port) const { return port == 1 ? safe1CmpBits : safe2CmpBits; }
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

private:
    void add_ports();
    void build_trees();
    void doResetDefaults();
    bool opticalCommChanged(bool txChanged);
    void refillComm(QComboBox* combo, int current, int other, int excluded);
    static void refill_optical_modes(QComboBox* combo, int own, int other);
    void tweak_safe_widgets(int rx);
    int commPosition(const QComboBox* combo) const;
    void pairCodingsAfterLoad();
    // The diagram's part of construction, of the variant and of the data
    // paths; nothing in the edition without diagrams.
    void prepare_diagram();
    void show_variant_layers();
    void draw_connections(int tx, int rx);
    // Sets once more what follows from the two commutations (directions,
    // diagram, UART and safe rows), after a read or a file load put the
    // values in one by one.
    void rerun_rules();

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
    KWidgetTreeItem* uartRoot = nullptr;
    KWidgetTreeItem* safeRoot = nullptr;
    KWidgetTreeItem* rxCommItem = nullptr;
    bool english;
    // Off while the coding combos are refilled.
    bool pairing = true;
    KVRT820Layers layers;
};

// A device model for a model name "<family>-820-<variant>"; null for a name
// whose variant code does not decode whole.
KVRT820* createVrt820Device(const QString& name);
