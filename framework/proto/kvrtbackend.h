#pragma once

#include <QByteArray>
#include <QObject>

// A message transport under the protocol objects: one write sends one
// message, one read returns one message. It announces a device coming and
// going with connected() and disconnected().
class KVrtBackend : public QObject
{
    Q_OBJECT
public:
    explicit KVrtBackend(QObject* parent = nullptr) : QObject(parent) {}
    ~KVrtBackend() override = default;

    // Sends one message of n bytes (a report transport pads data with zeros).
    virtual bool write(const QByteArray& data, ushort n) const = 0;
    // Receives one message into *buf (a report transport keeps n bytes).
    virtual bool read(QByteArray* buf, ushort n) const = 0;
    // True when the open device answers the ZKV probe.
    virtual bool is_ZKV_connected() const { return false; }

public slots:
    virtual void mon_connected() {}
    virtual void mon_disconnected() {}

public:
    // Which connection to a device the transport holds: a number that
    // changes whenever it closes its device or opens or is handed one, so
    // that an operation can tell it still speaks to the unit it started
    // on. A transport that cannot tell keeps 0.
    virtual quint64 connection() const { return 0; }

signals:
    void connected();
    void disconnected();
};
