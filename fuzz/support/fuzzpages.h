#pragma once

// What the fuzz targets of a series' device model share: its pages per
// model, the save and the write with their refusal for rows the page cannot
// hold, the comparison with a file, and the round trips every series
// promises. Header only: each target links its series' own copy of the
// framework, and these steps must call that one.

#include "fuzzboxes.h"
#include "fuzzmemory.h"
#include "fuzzsupport.h"

#include "kcfgdevice.h"

#include <QFile>

#include <functional>

// The text a save makes. A page that must refuse (rows it cannot hold, or
// what the series adds) refuses with one box and writes nothing; any other
// saves a text and asks nothing.
inline QByteArray fuzzSaved(KCfgDevice* dev, bool refuse)
{
    FuzzBoxes* boxes = FuzzBoxes::install();
    const int before = boxes->shown;
    QByteArray text;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == (refuse ? DevOperCancelled : DevOperOk));
    FUZZ_CHECK(boxes->shown == before + (refuse ? 1 : 0));
    FUZZ_CHECK(refuse ? text.isEmpty() : !text.isEmpty());
    return text;
}

inline QByteArray fuzzSaved(KCfgDevice* dev)
{
    return fuzzSaved(dev, !dev->markedRows().isEmpty());
}

// The text a save makes, or empty where the page refused (its own check
// found the settings unusable and said so): for the series whose check the
// target does not model.
inline QByteArray fuzzSavedOrRefused(KCfgDevice* dev)
{
    QByteArray text;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == DevOperOk || (r == DevOperCancelled && text.isEmpty()));
    return text;
}

// A write to a device (none behind a null link). A page that must refuse
// refuses with one box and sends nothing; any other asks nothing. The
// result, for the target to judge when the write was not refused.
inline EDevOperResult fuzzWrite(KCfgDevice* dev, FuzzMemory* link, bool refuse)
{
    FuzzBoxes* boxes = FuzzBoxes::install();
    const int before = boxes->shown;
    const EDevOperResult r = dev->write_cfg_to_device(link);
    if (refuse) {
        FUZZ_CHECK(r == DevOperCancelled && boxes->shown == before + 1);
        FUZZ_CHECK(!link || link->writes == 0);
    } else {
        FUZZ_CHECK(boxes->shown == before);
    }
    return r;
}

// A comparison with a file as the main window runs it: the text in a file,
// opened for reading.
inline EDevOperResult fuzzCompareToFile(KCfgDevice* dev, const QByteArray& text)
{
    QFile file(fuzzScratchFile("compare.cfg", text));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return dev->compare_to_file(file);
}

// A file text with the model's own [Device] section before it.
inline QByteArray fuzzWithDeviceSection(const QByteArray& text, int id, const QByteArray& name)
{
    return "[Device]\r\nid = " + QByteArray::number(id) + "\r\nname = " + name + "\r\n\r\n" + text;
}

// Per model of a series, made when first needed: the page under test, a
// fresh page for the round trips, and the text a new page saves as.
template <class Device, int Models>
class FuzzPages
{
public:
    using Make = std::function<Device*(int row)>;
    using Save = std::function<QByteArray(Device*)>;

    FuzzPages(Make make, Save save) : make(std::move(make)), save(std::move(save)) {}

    Device* page(int row)
    {
        if (!pages[row]) {
            pages[row] = make(row);
            fresh[row] = make(row);
            defaults[row] = save(pages[row]);
            FUZZ_CHECK(!defaults[row].isEmpty());
        }
        return pages[row];
    }

    // The fresh page of the row, reset to its defaults.
    Device* freshPage(int row)
    {
        page(row);
        fresh[row]->set_fixed_config(0);
        return fresh[row];
    }

    const QByteArray& defaultText(int row)
    {
        page(row);
        return defaults[row];
    }

    // What a user saves loads back exactly: the text loads into a fresh
    // page that saves it again unchanged (with `unsetAside`, a combo box on
    // no item, saved as -1, gets the page's own choice).
    void checkLoadsBack(int row, const QByteArray& text, bool unsetAside)
    {
        Device* again = freshPage(row);
        FUZZ_CHECK(again->read_config(text, false) == DevOperOk);
        const QByteArray textAgain = save(again);
        if (unsetAside ? !fuzzSameText(text, textAgain) : text != textAgain)
            fuzzCheckSame(text, "saved", textAgain, "loaded back and saved", "a saved file loads back as saved");
    }

    // Reset to its defaults, the row's page saves as a new one.
    void checkReset(int row)
    {
        Device* dev = page(row);
        dev->set_fixed_config(0);
        fuzzCheckSame(defaults[row], "defaults", save(dev), "after reset", "a reset page saves as a new one");
        // The fresh page too, so that nothing an input built outlives it.
        fresh[row]->set_fixed_config(0);
    }

private:
    Make make;
    Save save;
    Device* pages[Models] = {};
    Device* fresh[Models] = {};
    QByteArray defaults[Models];
};
