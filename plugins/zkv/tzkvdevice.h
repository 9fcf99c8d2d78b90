#pragma once

#include "kboundunit.h"
#include "kcfgdevice.h"
#include "kserialdataface.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class KVrtBackend;
struct ZkvFileDamage;

// The device model base of the ZKV family (ZKV-3xx and ZKV-460 blocks): the
// buttons the family offers, the configuration image read, written and
// compared in one request each, configuration files without the
// conversions that belong to the device image, the Modbus pause codes, the
// manufacturing number and the ZKV firmware upgrade. The derived classes
// build the page and its widget tree and convert values in the hooks.
class TZKVDevice : public KCfgDevice, protected KSerialDataFace
{
    Q_OBJECT
public:
    // Pauses of the firmware upgrade; the default sleeps the GUI thread.
    using Wait = std::function<void(int ms)>;

    static constexpr unsigned maxMfgNumber = 99999999; // eight digits
    static constexpr unsigned devIdAddress = 104;
    static constexpr int reportSize = 65;
    static constexpr int defaultReplyWindow = 2000;

    // name: an ordering code of the ZKV model table, which gives the id.
    TZKVDevice(QString name, QString faceTitle);
    explicit TZKVDevice(QString name);
    ~TZKVDevice() override;

    QString dev_name() const override;
    QString vis_name() const override;
    bool set_fixed_config(int n) override;
    EDevOperResult read_config(QByteArray text, bool checkOnly) override;
    EDevOperResult write_config(QByteArray* text) override;
    EDevOperResult compare_to_file(QFile& file) override;
    // After an upgrade whose unit did not take back its device id, a write
    // to that unit gives the id back first (and reads it again).
    EDevOperResult write_cfg_to_device(KProto* link) override;
    EDevOperResult update_fw(KProto* link, QByteArray* file) override;
    EDevOperResult write_mfg_number(KProto* link, const char* digits) override;
    // Not a slot of its own: the base's slot reaches it.
    void cfgChanged(int) override;
    // Sets every widget of the page to its default.
    virtual void doResetDefaults() = 0;

    void set_widget_tree_compare(bool on);
    bool comparisonShown() const { return compareShown; }
    // Interval (byte times) -> pause code at the baud rate of the text, the
    // code carried as the value's bit pattern; and back. False, value
    // untouched, for a baud text that is no positive number.
    bool getPauseCodeForExtracting(float& value, const QString& baudText) const;
    bool getPauseValueForImplanting(float& value, const QString& baudText) const;
    // The hooks' way from a pause code to the page: the interval when the
    // code is exactly the one the page would write for it at that baud
    // rate; otherwise (no rate, or a code between the page's intervals)
    // not a number, which marks the editor instead of showing a neighbour.
    void pauseIntervalForPage(float& value, const QString& baudText) const;
    // Sends a decoded firmware image block by block over the transport;
    // false when a block was refused four times in a row, the transport's
    // device went or changed midway, or at the first block that does not
    // lie whole within the image (the image is no chain of blocks: the
    // blocks before it have gone, nothing of it or after it goes).
    bool writeFirmware(const KVrtBackend* backend, const QByteArray& image) const;

    // Seams for tests: the upgrade's pauses, and how long it waits for an
    // acknowledgement or the finish reply (reading again while the
    // transport's reads give up, as long as they take their time).
    void setWait(Wait w);
    void setReplyWindow(int ms) { replyWindow = ms; }

public slots:
    void commonParamChanged(int);
    void doubleParamChanged(double);
    void serialParamChanged(int);

protected:
    // The image path's steps of the family: a comparison that starts from
    // the page's own values and shows itself through
    // set_widget_tree_compare.
    void beginImageCompare(QByteArray& image) override;
    void showComparison() override;

    // Set while a configuration file is read, written or compared: the
    // hooks then leave out the conversions that belong to the device image.
    bool fileMode = false;
    QString modelName;
    // Set while the page shows a comparison (the tree in compare mode).
    bool compareShown = false;

    // Where the device keeps settings beside the configuration span
    // (address, byte count), as the span's image read from it tells. The
    // firmware upgrade reads them with the span before the transfer and
    // gives them back after it. The family keeps none.
    virtual QList<QPair<unsigned, int>> settingsBesideSpan(const QByteArray& image) const;

private:
    // The family's buttons: everything a configurable device offers, the
    // firmware upgrade and the manufacturing number.
    void offer();
    // The device's settings as it keeps them: (address, bytes) in order.
    using StoredSettings = QList<QPair<unsigned, QByteArray>>;
    bool readStoredSettings(KProto* link, StoredSettings& stored);
    // The page holds unsaved changes: an upgrade asks before it may put
    // the device's settings there.
    bool askToUpgradeOverEdits() const;
    // NoBlock: the next block does not lie whole within the image.
    enum class Sent { All, Refused, NoBlock, UnitGone };
    // The block transfer, asking before every block whether the transport
    // still speaks to the unit the upgrade started on.
    Sent sendBlocks(const KVrtBackend* backend, const QByteArray& image, const KBoundUnit& unit) const;
    bool readReply(const KVrtBackend* backend, QByteArray* reply) const;
    // The device took the firmware, said no (a block refused four times,
    // or the finish answered otherwise), or did not answer.
    enum class Outcome { Done, Refused, Failed };
    Outcome finishFirmware(const KVrtBackend* backend) const;
    // The settings and the id written back and read again, a second time
    // when the device did not hold them: what came of it, or how far it
    // went when the unit went meanwhile.
    struct GivenBack
    {
        // Where the unit went: not at all, before anything was written,
        // while the settings were written, while they were read back.
        enum Gone { Held, BeforeWrite, WhileWriting, WhileReading };
        Gone gone = Held;
        bool readable = false; // settings and id read back
        bool settingsTaken = false;
        bool idTaken = false;
        int idHeld = -1; // the id byte read back
    };
    GivenBack giveBack(KProto* link, const StoredSettings& stored, const KBoundUnit& unit);
    // The box of an upgrade whose write-back did not end with the device
    // holding its settings and id, or whose unit went during it.
    void tellWriteBack(const GivenBack& back, const QString& firmwareSentence, bool pageHeldEdits);
    // Puts the settings on the page (a comparison shown left first) as
    // unsaved changes, through the model's own read.
    void putOnPage(const StoredSettings& stored);
    // The unit of an upgrade that did not take back its device id (when it
    // is still the one at the link); a write to it, and to no other, gives
    // the id back first. The id stays owed until that unit goes or takes
    // it back: a write to another link (a raw image file) leaves it owed.
    void owe(KProto* link, const KBoundUnit& unit);
    bool idOwedTo(KProto* link);
    EDevOperResult giveIdBack(KProto* link);
    // Tells the user where a firmware file is damaged; DevOperCancelled.
    EDevOperResult firmwareFileDamaged(const ZkvFileDamage& damage) const;
    // Tells the user the upgrade failed because its unit went or changed.
    EDevOperResult upgradeUnitGone() const;
    // Tells the user the unit went or changed while the upgrade asked
    // before it began: nothing was sent.
    EDevOperResult unitChangedWhileAsked() const;

    Wait wait;
    int replyWindow = defaultReplyWindow;
    // The link and unit an id is owed to (owe).
    struct OwedId
    {
        const KProto* link;
        KBoundUnit unit;
    };
    std::optional<OwedId> idOwed;
};
