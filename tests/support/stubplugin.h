#pragma once

#include "kdeviceinterface.h"
#include "stubdevice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// A device plug-in's root object over a list of models. Each model it makes
// is a StubDevice with the model's id, name and capabilities, a "Main" and a
// "More" tab, and reads that succeed; `make` builds another kind instead.
class StubPlugin : public QObject, public KDeviceInterface
{
    Q_OBJECT
    Q_INTERFACES(KDeviceInterface)
public:
    struct Model
    {
        int id;
        QString name;
        unsigned caps = CapDefaults;
        bool fails = false; // get_device gives null
    };
    StubPlugin(QString series, QList<Model> models);

    QStringList devices() const override;
    QString common_name() const override { return series; }
    QString common_description() const override { return description; }
    QString common_picture() const override { return picture; }
    KDevice* get_device(const QString& name) override;

    QString series;
    QString description;
    QString picture = QStringLiteral(":/modbus");
    QList<Model> models;
    std::function<KDevice*(const Model&)> make;
    int made = 0; // get_device calls
};
