/*
 * Serves the plug-in's models by name: devices lists their names in order, and get_device builds
 * the first model whose name matches, through make when it is set.
 */
#include "stubplugin.h"

StubPlugin::StubPlugin(QString series, QList<Model> models)
    : series(series), description("Series " + series), models(models)
{
}

QStringList StubPlugin::devices() const
{
    QStringList names;
    for (const Model& m : models)
        names.append(m.name);
    return names;
}

KDevice* StubPlugin::get_device(const QString& name)
{
    // Counted before the search, so calls for unknown or failing names count too.
    ++made;
    for (const Model& m : models) {
        if (m.name != name)
            continue;
        if (m.fails)
            return nullptr;
        if (make)
            return make(m);
        auto* d = new StubDevice(m.id, m.name);
        d->visName = "Vis " + m.name;
        d->about = "About " + m.name;
        d->pictureName = ":/usb";
        d->caps = m.caps;
        d->force("read", DevOperOk);
        d->addTab("Main");
        d->addTab("More");
        return d;
    }
    // A name no model has gives null, as a failing model does.
    return nullptr;
}
