#pragma once

#include "kaniodevice.h"
#include "kvrtx7x_form.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

class KVRTx7xProxy;
class QStackedLayout;
struct devattr_t;

// The device model shared by the VRT-670 and VRT-271 series: one channel
// page per channel, the widget tree that binds the pages to the parameter
// rows, the tab logic, names, description and picture, and the page's
// change handlers. The series classes derive from it.
class KVRTx7xDevice : public KAnIODevice
{
    Q_OBJECT
    friend class KVRTx7xProxy;

public:
    KVRTx7xDevice(EVRTDevId id, int modelCount, const devattr_t* models, int row, bool hasInputMode,
                  bool hasThresholds, bool fixedConnection, KVRTx7xProxy* proxy, const QString* modelName,
                  const QString* visibleName);
    ~KVRTx7xDevice() override;

    QString dev_name() const override;
    QString vis_name() const override;
    QString description() const override;
    QString picture() const override;
    QString commonDescription() const;

    // Everything but on the tools tab, where only the defaults are; the
    // additional view on a channel whose input is not the first.
    KDeviceCaps capabilities() const override;

    int getSelectedChannel() const;
    // Index of the calculator tab, -1 without one.
    int toolsTabIndex() const;
    bool isToolsSelected() const;
    // Whether compensation by the other channel is offered (two-input
    // models). One not offered is no new choice, but what the page, a file
    // or the device holds stays: a combo on it keeps the item until it
    // leaves it.
    void setTC_by_otherChannel(bool present);

    void cfgChanged(int channel) override;
    void addSensorTypeNameToCombo(QString name) override;
    EResistanceConn getRConn(uint8_t channel) const override;

    // Page rules shared with the policy and the device operations.
    bool sensorChanged(uint8_t channel, int group, int index);
    void setToolsDefaults();
    void getLimits(const Ui::KVRTx7x* form, ESensorId id, float& lo, float& hi) const;
    bool isLimitsGood(const Ui::KVRTx7x* form, ESensorId id) const;
    bool getUIDataForLinearization(uint8_t channel, float& lo, float& hi) const;
    void splittingHandler();
    // Alpha-beta filter coefficients for a filter power, in the single
    // precision steps the device firmware expects.
    static void abCoefficients(int power, double& alpha, double& beta);

    // Device operations (kvrtx7xdevice_ops.cpp). A configuration arrives in
    // table order, channel 1 first; the page's rules run once the page holds
    // all of it, so a setting that a later one allows (a split signal that
    // the other output takes, a threshold inside limits that come later) is
    // not lost on the way, whatever the page showed before. A read and a
    // comparison with the device hold the policy's redraw throughout.
    EDevOperResult read_cfg_from_device(KProto* proto) override;
    EDevOperResult compare_to_device(KProto* proto) override;
    EDevOperResult read_config(QByteArray text, bool checkOnly) override;
    bool writingDataCheck() const override;
    // What is wrong with a channel's input range, naming the channel and its
    // boxes; empty when the range holds.
    QString rangeFault(uint8_t channel) const;
    KConfigTreeItem* fillCfgFileDataFromMemory(bool compare, const QByteArray& text, QString source,
                                               bool checkOnly) override;
    // A load's values on their way into the editors: a combo box code that
    // names no item of it leaves the box on no item, marked (a write or a
    // save refuses it); a thermocouple's or voltage input's stored input
    // code that is not its sensor's marks the sensor type. What a load gives
    // the rows is noted for the rows it keeps as loaded (see kept).
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    // A sensor the registry lacks (null) leaves the channel at its defaults
    // and its type on no item, naming the stored id.
    void acceptSensorDataFromCfg(uchar channel, const KSensorMap* sensor, const QString& storedId = QString());
    void leave(bool endCompare) override;
    EDevOperResult update_fw(KProto* proto, QByteArray* image) override;
    bool isFirmwareIdValid(char id) const override;
    bool set_fixed_config(int variant) override;
    void toggle_advanced() override;

    KVRTx7xProxy* getProxy() const { return proxy; }
    const QList<Ui::KVRTx7x*>& getFaces() const { return faces; }

public slots:
    virtual void setChannelDefaults(uchar channel);
    // Prepares a channel page to show values compared with `source`; the
    // sensor is the compared one's registry entry, null when unregistered.
    virtual void prepareCmpData(uchar channel, const KSensorMap* sensor, const QString& source);
    // The compare cells of a channel whose compared sensor id is in no
    // registry: "unknown (id)".
    void showUnknownSensor(uchar channel, const QString& stored);
    // After an image went into the widgets or the compare labels.
    virtual void postprocessNoWidgetRdData(uchar channel, const QByteArray* image, bool compare);
    virtual void threshold_mode_changed(int index);
    virtual void splitting_changed(int index);
    void tabChanged(int index);

protected:
    // A load begins with the rules held off (beginLoad) and the whole page
    // at the model's defaults: the channels, the calculator and what the
    // series adds (pageDefaults); what a source does not set is the
    // model's, never the earlier page's.
    void beginSourceLoad() override;
    void pageDefaults() override;
    // The image path's steps of the family: the sensors first, the rules
    // held off until the image is all on the page, and what the series
    // takes from the image besides the rows (postprocessNoWidgetRdData).
    void beginImageLoad(QByteArray& image) override;
    void endImageLoad(const QByteArray& image) override;
    void beginImageCompare(QByteArray& image) override;
    void endImageCompare(const QByteArray& image) override;
    void beginFileCompare(const KConfigTreeItem& tree) override;
    // The compare cells whose text follows the compared sensor rather than
    // the page's (base resistance, the thresholds' unit), then the trees in
    // compare mode. A series names its own cells first.
    void showComparison() override;
    // What the comparison's source holds for a row, as a load would give it
    // to the row's editor before the value hooks: the image's value, or the
    // file's number, or for a key the file's section lacks the row's
    // default (`missing` set). False when the source gives the row nothing
    // (no such section, text that is no number). `stored` names the stored
    // number. Valid until showComparison has run.
    bool comparedValue(int row, float* value, QString* stored, bool* missing = nullptr) const;
    // A write and a save give back the rows kept as loaded.
    EDevOperResult endImageWrite(QByteArray& image) override;
    void useReadCfgData(ctw_t& load) override;
    void prepareWriteCfgData(wtc_t& save) override;

    // What a compared source (its image, or its channel's file section)
    // says of the kind of a channel's sensor besides the sensor itself, in
    // the words of the sensor type cell: the kinds its input code (and, in
    // a series that stores one, its sensor class) name where they are not
    // the kind of its sensor (`kind`). Empty when all agree.
    // `storedCode` is the input code the source stores as the device keeps
    // it, none where the source does not say (a series whose files hold the
    // connection instead).
    virtual QStringList sourceKindConflicts(uchar channel, int kind, std::optional<float> storedCode,
                                            const QByteArray* image, const KConfigTreeItem* section) const;
    // The sensor type cell names them after the sensor's type.
    void showKindConflict(uchar channel, const QStringList& others);
    // The sensor type a stored input code or sensor class names, as the
    // sensor type cell shows it; "unknown (N)" when it names none the model
    // offers.
    QString kindTextOfCode(float code) const;
    // The sensor type that shows a kind of sensor; null where the model
    // offers none.
    QString kindTypeName(int kind) const;
    QString kindTextOfClass(float kind) const;
    // The input code the image being read stores for a channel, as stored;
    // none outside an image read.
    std::optional<float> loadedInputCode(uchar channel) const;
    // The editor is marked; a combo box is left on no item, so that it
    // shows nothing it does not hold.
    static void markNoItem(const QWidget* editor, const QString& given = QString());
    // The user's action (not a load) put a value into an editor: its mark
    // goes, whatever signal carried the value.
    void userPut(QWidget* editor) const;
    // The source says of a channel's sensor kind what its sensor does not
    // (an input code, a sensor class): the type shows no item, marked, and
    // names all the source says (the sensor's type, then `others`) as the
    // compare cell does.
    void markTypeConflict(uchar channel, const QStringList& others) const;
    // What the load under way, or the last one, gave a row before the rules
    // ran (after the series' hooks); false for a row it gave nothing.
    bool loadedValue(int row, float* value) const;
    // Whether the sensor a load gave a channel is in no registry (and the
    // user has not chosen one since): nothing of its kind can be judged.
    bool sensorUnknown(uchar channel) const { return channel < 2 && !unknownSensor[channel].isNull(); }
    // How a page names a sensor id in no registry.
    static QString unknownSensorText(const QString& stored);
    // The additional view is the root's second variant: the series' button
    // shows it, on a channel whose input is on.
    QString viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                      QStringList* needs) const override;

protected slots:
    void inputChanged(int index);
    void sensorTypeChanged(int group);
    void sensorCharChanged(int index);
    void sensor_base_changed(int index);
    void tLimitChanged(double value);
    void vLimitChanged(double value);
    void rLimitChanged(double value);
    void conn_type_changed(int index);
    void tc_comp_changed(int index);
    void tc_temp_changed(double value);
    void wire_comp_changed(int index);
    void wire_res_changed(double r);
    void wire_temp_changed(double t);
    void out_changed(int index);
    void freq_changed(int index);
    void output_action_changed(int index);
    void filter_changed(int index);
    void avg_window_changed(int value);
    void ab_power_changed(int p);
    void ab_alpha_changed(double value);
    void ab_beta_changed(double value);
    void glitch_changed(int index);
    void glitch_duration_changed(int value);
    void threshold_delay_changed(int value);
    void low_thr_changed(int v);
    void high_thr_changed(int v);

protected:
    // Construction steps.
    void createFace(QString title);
    void connectUIFace(Ui::KVRTx7x* form);
    void connectCommonFace(QStackedLayout* stack);
    void buildCfgTree();
    void setDefaultsFromConstructor();

    // Page rules.
    template <class Form> void setDefaultsToUI(Form* form, uchar channel);
    void updateCfgUI_for_sensor(Ui::KVRTx7x* form, const KSensor* sensor, int group, int index);
    bool updateTLimits(Ui::KVRTx7x* form, const KSensor* sensor);
    void updateThresholdsLimits(Ui::KVRTx7x* form, ESensorId id);
    void update_wire_comp_r(Ui::KVRTx7x* form, double wireR);
    void update_wire_comp_t(Ui::KVRTx7x* form, double wireT);
    void update_ab(Ui::KVRTx7x* form, int power);

    // The table default of a row as the page shows it.
    static float paramDefault(int row);

    // A whole configuration put on the page: the rules are held off and the
    // thresholds take any value until it is all there (beginLoad); then
    // the thresholds get their range and the rules run once for every
    // channel (endLoad, which a series extends with rules of its own).
    void beginLoad();
    virtual void endLoad();
    // endLoad, and the marks of the values its rules changed.
    void finishLoad();
    bool isLoading() const { return loading; }
    // Whether the value hooks are given an image's values (a read or a
    // comparison with the device), not a file's.
    bool imageInTransfer() const { return imageWalk; }
    // Whether a channel's splitting row is offered. A row that is not is
    // hidden and does not split: a device read turns it off, a file or the
    // page keeps its value for a save, and a write sends it off.
    virtual bool splittingOffered(uchar channel) const;
    // The nodes of a channel's rows that no choice of the page ever shows
    // on this model (or under its firmware): what a load gives them is kept
    // and given back as it came, as the rows a sensor class hides are.
    virtual QList<KWidgetTreeItem*> neverShownNodes(int channel) const;
    int channelOf(const Ui::KVRTx7x* form) const;

    int modelCount;
    const devattr_t* models;
    int previousTab;
    QList<Ui::KVRTx7x*> faces;
    bool hasInputMode;
    bool hasThresholds;
    bool fixedConnection;
    int* otherChannelIndex;
    const QString* modelName;
    QString* visibleName;
    KVRTx7xProxy* proxy;

private:
    bool loading = false;
    bool imageWalk = false;
    bool blockedBeforeLoad = false;
    // The comparison shown last: each channel's compared sensor, and the
    // source while its cells are filled.
    const KSensorMap* cmpSensor[2] = {nullptr, nullptr};
    const QByteArray* cmpImage = nullptr;
    const KConfigTreeItem* cmpTree = nullptr;

    // Rows a load finds hidden for the sensor class of their channel (a
    // temperature range on a voltage input, the base resistance of a
    // thermocouple, the compensation of a thermoresistance...), and rows no
    // choice shows (neverShownNodes): what the source holds there is kept
    // and given back as it came by a write and a save, unmarked, whatever
    // range, list or value the rules give the hidden editor. A row another
    // sensor shows shows what the source held, and is kept again when it is
    // hidden again; it stops being kept once the user edits it. A new load
    // or Reset defaults drops all.
    struct KeptRow
    {
        int channel = 0;
        QWidget* editor = nullptr;
        bool fromImage = false;
        QByteArray bytes; // what the image holds (fromImage)
        QVariant text;    // what the file holds (otherwise)
        float value = 0;  // what the load gave the editor
        float shown = 0;  // what the editor showed once the load was done
    };
    QMap<int, KeptRow> kept;
    // Settling the rows kept: from a load's start to its end.
    bool keeping = false;
    // A channel's sensor type shows no item for what the source says of
    // its kind (markTypeConflict): choosing the type of its sensor again
    // keeps the sensor.
    mutable bool typeConflict[2] = {false, false};
    // One calculator box stands for a row of each channel: a source whose
    // two rows differ is named by channel.
    void markCalculatorRows();
    // What the load under way gave each row.
    mutable QHash<int, float> loadedValues;
    // The input codes of the image being read, as stored.
    std::optional<float> storedCodes[2];

    // A load that puts a source on the page begins: every mark of the page
    // and every kept row go, the whole page is at its defaults, the load
    // judges anew.
    void startSourceLoad();
    // Every channel at its defaults (Reset defaults on a channel tab; a
    // load puts the whole page at its defaults, pageDefaults).
    void loadDefaults();
    // The stored sensor id of a channel whose sensor is in no registry (as
    // the source holds it); null where the sensor is known.
    QString unknownSensor[2];
    // Its characteristic shows no entry, marked with the id, and its type
    // none: nothing is written for the channel until the user chooses a
    // sensor (a type of one characteristic chooses it).
    void markUnknownSensor(uchar channel);
    // Nor does its base resistance show one: the stored position is one of
    // that sensor's own list, which the page does not have. The row is kept
    // as loaded (keptNodes) until the user's sensor shows it, whose list
    // then fills as for any choice.
    void showNoBase(uchar channel);
    // The nodes of a channel's rows hidden for its sensor class.
    QList<KWidgetTreeItem*> classHiddenNodes(int channel) const;
    // The nodes of a channel's rows a load keeps as the source gave them:
    // those hidden for its sensor class, those never shown, and the base
    // resistance of a sensor in no registry.
    QList<KWidgetTreeItem*> keptNodes(int channel) const;
    // Takes the rows hidden for their channel's sensor class from the source
    // just loaded (an image, or a file's tree).
    void keepHiddenRows(const QByteArray* image, const KConfigTreeItem* tree);
    // Once the rules ran: what the kept editors show, and their marks (a
    // file's value no device could store stays marked).
    void settleKept();
    // Whether a kept row still gives back what it keeps.
    bool keepsRow(int row) const;
    // Whether a node is one of the channel's kept kinds: hidden for its
    // sensor class, or never shown.
    bool keptKind(int channel, int row) const;
    // A user's sensor change: a kept row it shows shows what the source held.
    void showKept(int channel);

    // The editors of the channel pages the user changed since the last load
    // or Reset defaults (their own input: a key, a click, the wheel). A rule
    // that changes an editor does not count.
    QSet<const QWidget*> userEdited;
    void noteUserEdit(QWidget* editor);
    // The values the user gave the editors of the channel pages (a key, a
    // click, the wheel that left a value in one), in the order given; a new
    // load or Reset defaults drops all.
    struct Typed
    {
        QWidget* editor = nullptr;
        float value = 0;
        quint64 order = 0;
    };
    QList<Typed> typedLog;
    quint64 typedCount = 0;
    void noteUserValue(QWidget* editor);
    void noteUserValue(QWidget* editor, float value);
    // Whether the user gave an editor a value after a point of the log.
    bool typedSince(const QWidget* editor, quint64 order) const;

    // The sensor class a load gave each input. Coming back to it after
    // other classes derives its rows again as the load gave them (or as the
    // user's last choice of a characteristic within the class left them),
    // hidden rows included, then gives them what the user typed there
    // since, in the order typed, each with its rules, so that the value
    // typed last stays: the same final choices give the same page and
    // bytes with or without the way, whatever its length.
    // One of the class's widgets as the load left it: a box's value, range
    // and step, a list's entries and entry, its mark with what the mark
    // names and the source's value the box keeps, its style.
    struct RowState
    {
        float value = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 0;
        int index = -1;
        QStringList items;
        bool marked = false;
        QString given;
        bool keeps = false;
        double source = 0;
        QString style;
    };
    struct ClassReturn
    {
        // The sensor type the load gave (-1: none), and its characteristic:
        // the load's, or the user's last within the type.
        int group = -1;
        int index = -1;
        bool away = false;
        QHash<QWidget*, RowState> rows;
        // Rows outside the class a sensor choice on the way changed (by a
        // rule: the other channel's output action): what they held before,
        // and after. Each goes back as it was unless something else
        // changed it since.
        struct Touched
        {
            float before = 0;
            float after = 0;
            quint64 order = 0;
        };
        QHash<QWidget*, Touched> touched;
    };
    ClassReturn classReturn[2];
    // The class's own widgets of a channel: every editor under its sensor
    // type (hidden ones included, the characteristic aside), and the
    // thresholds, which are in the class's unit.
    QList<QWidget*> classEditors(int channel) const;
    // The class of a channel as the page holds it now (a load's end, the
    // user's characteristic within it): what coming back gives back.
    void takeClassRows(int channel);
    // The values of the row editors of the channel pages outside a
    // channel's class.
    QHash<QWidget*, float> valuesOutsideClass(int channel) const;
    // A sensor choice of the user on the way: what something else changed
    // since the last one is no longer the way's; what this one changes
    // outside the channel's class is.
    void dropMovedTouched(ClassReturn& back) const;
    void noteTouched(int channel, const QHash<QWidget*, float>& before);
    void backToLoadedClass(int channel);

    // What the file being opened holds in each channel's input connection
    // row: a number, no key at all, or text that is no number.
    enum class FileCode { Number, Missing, NoNumber };
    FileCode fileCodes[2] = {FileCode::Number, FileCode::Number};
    // The text of a file's connection row that is no number.
    QString fileCodeTexts[2];
    // Once a file's values are all in, where the connection is fixed (the
    // row is never shown and holds the device's input code, which follows
    // the sensor): a file that lacks the row gives the sensor's code,
    // unmarked; text that is no number is the code of no sensor and marks
    // the sensor type, which the user sees, not the hidden row.
    void settleFileCodes();

    bool otherChannelOffered = true;
    // The compensation combos offer "Other channel" (a load takes it as any
    // other value), or only where it is current while it is not offered.
    void addOtherChannelItems();
    void dropUnofferedOtherChannel();

    // Shared bodies of the limit and plain combo slots.
    void limitChanged(QDoubleSpinBox* Ui_KVRTx7xForm::*high, QDoubleSpinBox* Ui_KVRTx7xForm::*low, ESensorId id,
                      const char* name);
    void comboChanged(KComboBox* Ui_KVRTx7xForm::*combo, const char* name);
    // A stored value of the page changed that no rule depends on.
    void storedValueChanged();
    // The channel whose form holds the sending widget, or -1 after the
    // debug message naming the widget.
    template <class Widget> int senderChannel(Widget* Ui_KVRTx7xForm::*widget, const char* name) const;
};
