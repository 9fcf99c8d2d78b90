#pragma once

#include "kdevtypes.h"
#include "kversion.h"

#include <QObject>
#include <QString>
#include <functional>

class core;
class KAbstractDeviceTile;
class KConnDevInfoTile;
class KDevice;
class QPushButton;

// One user-interface state of the main window. Every event goes to the state
// in force, which returns the state in force afterwards; the caller keeps it
// and lets it update the visible buttons and header labels.
class KCoreStateInterface : public QObject
{
    Q_OBJECT
public:
    explicit KCoreStateInterface(core* owner);

    virtual KCoreStateInterface* connect_device(ECfgAddr addr);
    virtual KCoreStateInterface* disconnect_device(ECfgAddr addr);
    virtual KCoreStateInterface* select_device(KAbstractDeviceTile* tile);
    virtual KCoreStateInterface* deselect_device();
    virtual void updateVisualElements() = 0;
    // After an operation that changes what the unit is (firmware, serial
    // number): its identification is read again through the page's link,
    // and the model, its tiles and the header show what it reports now. A
    // unit that does not say what it is keeps what was shown.
    enum class Reread {
        Gone,      // no unit at the page's link (or it went): nothing read
        Silent,    // it did not say what it is
        UnknownId, // it reads an id no installed model has (*unknownId)
        Read,      // read; *mfg (when given) holds its number
    };
    virtual Reread identifyAgain(unsigned* mfg, EVRTDevId* unknownId = nullptr);
    // identifyAgain, and a box when the unit did not say what it is, or
    // reads an id no model has, unless the model told the user of its
    // operation itself (modelTold: it answered DevOperCancelled) and the
    // unit said an id: the model's box named that already. Gives what the
    // identification read.
    Reread OnFirmwareUpgrade(bool modelTold = false);

public slots:
    virtual void OnTabChanged();

public:
    virtual void assignVerAndMfg(KDevice* dev, version fw, version bl, unsigned mfg);
    virtual KCoreStateInterface* setConnectToDevice(ECfgAddr addr, QString name, KDevice* dev, version fw,
                                                    version bl, unsigned mfg);
    // Reports a unit at addr connected (a box on a page it is not linked
    // to) and gives the state in force.
    virtual KCoreStateInterface* connectFinish(KCoreStateInterface* next, ECfgAddr addr, QString name, unsigned mfg);

    KConnDevInfoTile* construct_info_tile(ECfgAddr addr, QString name, QString visName, version fw, version bl,
                                          unsigned mfg, KAbstractDeviceTile* tile);
    void hideVisualElements();
    void remove_tabs();
    void reconnectTabsSignalTo(KCoreStateInterface* next);
    void deassign_version(KDevice* dev);
    void set_active_proto(ECfgAddr addr);
    ECfgAddr get_active_address() const;
    bool is_address_active(ECfgAddr addr) const;

protected:
    // A device at addr that did not identify itself: the user is told, unless
    // it went away meanwhile.
    void tellNotIdentified(ECfgAddr addr);
    // A unit at addr that said what it is but gets no page: no installed
    // model has its id (idKnown false), or several have it and none its
    // name; name is what it reported, if anything.
    void tellNoPage(ECfgAddr addr, EVRTDevId id, const QString& name, bool idKnown);
    void connectTabs(KCoreStateInterface* to);
    void disconnectTabs(KCoreStateInterface* from);
    // Shows a button of the column when the open model answers yes; its
    // place is kept while the model answers yes on any tab.
    void showButton(QPushButton* button, const std::function<bool(const KDevice*)>& asks);

    core* owner;
};

// The device list.
class KCoreStateShowcase : public KCoreStateInterface
{
    Q_OBJECT
public:
    using KCoreStateInterface::KCoreStateInterface;
    KCoreStateInterface* select_device(KAbstractDeviceTile* tile) override;
    void updateVisualElements() override;
    KCoreStateInterface* connectFinish(KCoreStateInterface* next, ECfgAddr addr, QString name,
                                       unsigned mfg) override;
};

// A model's page without a device.
class KCoreStateConfN : public KCoreStateInterface
{
    Q_OBJECT
public:
    using KCoreStateInterface::KCoreStateInterface;
    KCoreStateInterface* connect_device(ECfgAddr addr) override;
    void updateVisualElements() override;
};

// A model's page linked to a connected device.
class KCoreStateConfC : public KCoreStateInterface
{
    Q_OBJECT
public:
    using KCoreStateInterface::KCoreStateInterface;
    KCoreStateInterface* connect_device(ECfgAddr addr) override;
    KCoreStateInterface* disconnect_device(ECfgAddr addr) override;
    void updateVisualElements() override;
    Reread identifyAgain(unsigned* mfg, EVRTDevId* unknownId = nullptr) override;
    void OnTabChanged() override;
    void assignVerAndMfg(KDevice* dev, version fw, version bl, unsigned mfg) override;
    KCoreStateInterface* setConnectToDevice(ECfgAddr addr, QString name, KDevice* dev, version fw, version bl,
                                            unsigned mfg) override;
};
