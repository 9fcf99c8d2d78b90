#pragma once

#include "kdevtypes.h"
#include "kproto.h"
#include "kshell.h"
#include "kversion.h"

#include <QFrame>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class KAbstractDeviceTile;
class Ui_KAnyDeviceTile;
class Ui_KConnDevInfoTile;

// A tile of the device list: name, versions, manufacturing number and link
// pictures. Subclasses point the label members at their own form.
class KTile : public QFrame
{
    Q_OBJECT
public:
    explicit KTile(QWidget* parent = nullptr);

    void set_specs(version fw, version bl, unsigned mfg);
    void set_device_version(version v);
    void set_boot_version(version v);
    // What a device with an erased number reports.
    static constexpr unsigned mfgNotSet = KProto::mfgNumberErased;
    // What a device whose number field holds no number reports.
    static constexpr unsigned mfgNotNumber = KProto::mfgNumberNotNumber;
    // A number the device holds, not one of the two above.
    static bool isMfgNumber(unsigned n) { return n != mfgNotSet && n != mfgNotNumber; }

    void set_mfg_number(unsigned n);
    // What the tile was last given to show.
    version deviceVersion() const { return fwValue; }
    version bootVersion() const { return blValue; }
    unsigned mfgNumberValue() const { return mfgValue; }
    // Eight digits; "not set" for an erased number, "not a number" for a
    // field that holds none.
    static QString getMfgNumberText(unsigned n);
    void set_vis_name(QString name);
    void set_icon(QString path);
    void show_specs(bool show);
    virtual void set_address(ECfgAddr a);

    QString devName;

signals:
    void tile_click(KAbstractDeviceTile* tile);

protected:
    QLabel* fwCaption = nullptr;
    QLabel* mfgCaption = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* fwVersion = nullptr;
    QLabel* mfgNumber = nullptr;
    QLabel* blVersion = nullptr;
    QLabel* blCaption = nullptr;
    QLabel* linkIcon = nullptr;
    QLabel* addrPicture = nullptr;
    QWidget* addrBox = nullptr;
    // The last boot-loader version given was valid: only then its labels show.
    bool bootValid = false;
    // The number the tile shows (set_mfg_number), and its versions.
    unsigned mfgValue = 0;
    version fwValue;
    version blValue;
};

// A series or model tile; a group tile holds the model tiles of its series
// as children and shows or hides them.
class KAbstractDeviceTile : public KTile
{
    Q_OBJECT
public:
    KAbstractDeviceTile(EVRTDevId id, ECfgAddr address, QWidget* parent = nullptr);
    ~KAbstractDeviceTile() override;

    virtual void construct();

    void add_child(KAbstractDeviceTile* child);
    void remove_child(KAbstractDeviceTile* child);
    QList<KAbstractDeviceTile*> children() const { return childList; }
    bool children_visible() const { return childrenVisible; }
    void show_children();

    void set_image(QString path);
    void set_description(QString text);
    void set_button_text(QString text);

    EVRTDevId id() const { return tileId; }
    ECfgAddr address() const { return tileAddress; }
    QString visName() const;
    void set_address(ECfgAddr a) override;

    bool operator==(const KAbstractDeviceTile& other) const { return devName == other.devName; }

    bool connected = false;
    bool dynamicTile = false;
    KAbstractDeviceTile* mother = nullptr;
    Ui_KAnyDeviceTile* ui;

public slots:
    void spec_clicked(bool);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

    QLabel* image = nullptr;
    QLabel* description = nullptr;
    QPushButton* button = nullptr;
    bool childrenVisible = false;
    EVRTDevId tileId;
    ECfgAddr tileAddress;
    QList<KAbstractDeviceTile*> childList;

private:
    void clicked();
};

// The plain group tile of a series and the tile of one model.
class KDeviceTile : public KAbstractDeviceTile
{
    Q_OBJECT
public:
    explicit KDeviceTile(EVRTDevId id, QWidget* parent = nullptr);
    void construct() override;
};

// One line for a connected device; a click chooses the model tile it
// stands for.
class KConnDevInfoTile : public KTile
{
    Q_OBJECT
public:
    KConnDevInfoTile();
    ~KConnDevInfoTile() override;

    virtual void set_vis_name(QString name);
    // The number shown, as eight digits; empty when it is not set or no number.
    QString getMfgNumber() const;

    KAbstractDeviceTile* deviceTile = nullptr;
    Ui_KConnDevInfoTile* ui;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
