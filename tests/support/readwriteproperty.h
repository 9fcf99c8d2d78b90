#pragma once

// The property every device model keeps: what a device or a file holds comes
// back exactly, or not at all.
//
//   Images: the default image (what a fresh page writes), and that image with
//   one byte of the written span changed (erased to 0xFF, or set to a value
//   outside its row); for each, a fresh model reads it from a memory link,
//   then writes with no edit. The write either sends exactly the bytes the
//   device holds (bits the device format defines as unused may differ), or
//   is refused with one box and nothing sent.
//
//   Files: the default file (what a fresh page saves), and that file with
//   one key's value changed; for each, a fresh model opens it, then saves
//   with no edit. The save either gives the same sections, keys and values
//   (numbers compared as files write them), or is refused with one box and
//   nothing written.
//
//   Sources a user makes (`sources`: a page edited as a user does, then
//   written or saved), with some of their bytes or keys changed, are read or
//   opened into the page as the cases before left it, into a fresh page (a
//   model of its own, with `oneModel`) and into pages left in each of
//   `earlierStates`: each ends alike in all of them, with the same page
//   (the rows it shows with their values, and a marked row's value beneath
//   its mark, shown or not), the same marks (each editor's, with what it names;
//   with `sameMarks`, also the entry a marked list shows) and the same bytes
//   or file going out (written back exactly, or refused), and a source as
//   the page itself wrote it is written back exactly in every one.
//
//   Round trips a user makes after such a load (`roundTrips`: other rows
//   than the marked ones changed, a range, a sensor class, a
//   characteristic, and then put back): on the way no mark the load set
//   clears but where its row takes back what its source gave (a range that
//   holds it now), and once back the page holds the load's marks and
//   writes and saves what it did right after the load: a rule never
//   clears a mark by a value of the page's own, and a row a choice hides
//   gives back its bytes once the choice is put back.
//
// A series instantiates it over its models, as the program meets them (a
// plug-in's root from the build's plugins folder, see rootrecorder.h) or over
// its own classes:
//
//     ReadWriteProperty p;
//     p.make = [&] { return plug()->get_device(name); };
//     p.fixChecksum = [](QByteArray& m) { ... };       // where the format has one
//     p.unusedBits = {{29, 0xC0}};                      // with the format's words as the reason
//     const ReadWriteProperty::Report images = p.images();
//     QVERIFY2(images.violations.isEmpty(), qPrintable(images.summary()));
//     const ReadWriteProperty::Report files = p.files();
//     QVERIFY2(files.violations.isEmpty(), qPrintable(files.summary()));
//
// Every message box goes to a ScriptedDialogs the harness installs for the
// run (its default answers), so none waits for a user.

#include "kdevice.h"
#include "kunheld.h"
#include "memproto.h"
#include "plugindevice.h"
#include "scripteddialogs.h"
#include "userchoice.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

class ReadWriteProperty
{
public:
    // Makes a model; the harness deletes it.
    std::function<KDevice*()> make;
    // One model for every case, as the program keeps one page per model
    // (each read or open must settle whatever the case before left): much
    // quicker than a fresh model per case, the default.
    bool oneModel = false;

    // The memory link's size (the device's configuration memory).
    int memorySize = 256;
    // Recomputes the image's check sum after a byte was changed, so that the
    // read reaches the page (the format's own; none by default).
    std::function<void(QByteArray& memory)> fixChecksum;
    // Bits the device format defines as unused, by address: a write may
    // normalise them. List them in the series' test with the format's words
    // as the reason.
    QMap<int, uint8_t> unusedBits;

    // The values tried at each address of the span: the erased byte and
    // values outside most rows, then what valuesAt adds (the series' values
    // outside the row at that address). The byte the default image holds
    // there is left out.
    QList<uint8_t> values{0xFF, 0x00, 0x01, 0x7F, 0x80, 0xFE};
    std::function<QList<uint8_t>(int address, uint8_t held)> valuesAt;
    // Every address of the span up to this many; above it, a sample of
    // `sampled` addresses drawn with `seed` (the same each run).
    int everyAddressUpTo = 256;
    int sampled = 200;
    // Under the sanitizers a case costs many times what it costs in the
    // shipped build: a smaller sample there (0: the same), the whole one in
    // the normal pass.
    int sampledUnderSanitizers = 0;
    quint32 seed = 20240601;
    // Cases left out: findings the series has yet to mend, each with its
    // reason in the series' test.
    std::function<bool(int address, uint8_t value)> skipImage;

    // The values tried for each key of the default file, then what
    // fileValuesFor adds for a key of a section.
    QStringList fileValues{"255", "-1", "0.5", "65536", "1e+09", "junk"};
    std::function<QStringList(const QString& section, const QString& key)> fileValuesFor;
    std::function<bool(const QString& section, const QString& key, const QString& value)> skipFile;

    // A source a user makes: a fresh page edited so, then written (its
    // image) and saved (its file). Its image is also tried with each byte at
    // `addresses` set to each of `bytes`, its file with each key of `keys`
    // ("section/key", the section's bare name, which may hold a '/' itself)
    // given each of its texts.
    struct Source
    {
        QString name;
        std::function<void(KDevice*)> edit;
        QList<int> addresses;
        QList<uint8_t> bytes;
        QList<QPair<QString, QStringList>> keys;
    };
    QList<Source> sources;
    // States a user can leave a page in before a read or an open (another
    // sensor shown, ...), each an edit of the page.
    QList<QPair<QString, std::function<void(KDevice*)>>> earlierStates;
    // Under the sanitizers a source case costs many times what it costs in
    // the shipped build: a series may try its sources on some models only.
    bool sourcesUnderSanitizers = true;
    // Each source also leaves the same marks in every earlier state: the
    // rows the refusal names, with what each names, and the entry each
    // marked list shows.
    bool sameMarks = false;

    // A round trip of a user after a load: `there` changes other rows, `back`
    // puts them back as they were (the two share what they need to
    // remember). `touches`: the object names of the editors it types into or
    // chooses in, whose own marks the user's input may clear.
    struct RoundTrip
    {
        QString name;
        std::function<void(KDevice*)> there;
        std::function<void(KDevice*)> back;
        QStringList touches;
    };
    QList<RoundTrip> roundTrips;

    struct Report
    {
        int cases = 0;
        int exact = 0;       // written back exactly
        int refused = 0;     // refused with one box, nothing sent or written
        int readFailed = 0;  // the read or open itself failed (nothing to write)
        QStringList violations;
        QString summary() const
        {
            QString text = QString("%1 cases: %2 exact, %3 refused, %4 not read; %5 violations")
                               .arg(cases)
                               .arg(exact)
                               .arg(refused)
                               .arg(readFailed)
                               .arg(violations.size());
            const QStringList first = violations.mid(0, 20);
            if (!first.isEmpty())
                text += "\n  " + first.join("\n  ");
            return text;
        }
    };

    // What a fresh page writes, as the device then holds it.
    PLUGIN_CALLS QByteArray defaultImage(QList<QPair<unsigned, int>>* spans = nullptr) const
    {
        ScriptedDialogs dialogs;
        MemProto mem(memorySize);
        PluginDevice dev(make());
        if (!dev || dev->write_cfg_to_device(&mem) != DevOperOk)
            return QByteArray();
        if (spans)
            *spans = mem.spans(MemProto::WriteCfg);
        return mem.memory;
    }

    // The addresses the image cases change: those a default write sends,
    // all of them or a fixed sample.
    QList<int> imageAddresses() const
    {
        QList<QPair<unsigned, int>> spans;
        defaultImage(&spans);
        QList<int> addresses;
        for (const auto& s : spans)
            for (int a = int(s.first); a < int(s.first) + s.second; ++a)
                if (!addresses.contains(a))
                    addresses << a;
        std::sort(addresses.begin(), addresses.end());
        if (addresses.size() <= everyAddressUpTo)
            return addresses;
#ifdef __SANITIZE_ADDRESS__
        const int wanted = sampledUnderSanitizers > 0 ? sampledUnderSanitizers : sampled;
#else
        const int wanted = sampled;
#endif
        QRandomGenerator random(seed);
        QList<int> pool = addresses;
        QList<int> picked;
        while (picked.size() < wanted && !pool.isEmpty())
            picked << pool.takeAt(int(random.bounded(quint32(pool.size()))));
        std::sort(picked.begin(), picked.end());
        return picked;
    }

    Report images() const
    {
        Report report;
        const QByteArray base = defaultImage();
        if (base.isEmpty()) {
            report.violations << "the default page is not written";
            return report;
        }
        imageCase(base, "default image", &report);
        for (int address : imageAddresses()) {
            const auto held = uint8_t(base.at(address));
            QList<uint8_t> tried = values;
            if (valuesAt)
                tried += valuesAt(address, held);
            QList<uint8_t> done;
            for (uint8_t v : tried) {
                if (v == held || done.contains(v) || (skipImage && skipImage(address, v)))
                    continue;
                done << v;
                QByteArray image = base;
                image[address] = char(v);
                if (fixChecksum)
                    fixChecksum(image);
                imageCase(image, QString("byte %1 = 0x%2").arg(address).arg(uint(v), 2, 16, QLatin1Char('0')), &report);
            }
        }
        return report;
    }

    // What a fresh page saves.
    PLUGIN_CALLS QByteArray defaultFile() const
    {
        ScriptedDialogs dialogs;
        PluginDevice dev(make());
        QByteArray text;
        if (!dev || dev->write_config(&text) != DevOperOk)
            return QByteArray();
        return text;
    }

    Report files() const
    {
        Report report;
        const QByteArray base = defaultFile();
        if (base.isEmpty()) {
            report.violations << "the default page is not saved";
            return report;
        }
        fileCase(base, "default file", &report);
        const QList<Line> lines = parse(base);
        for (int i = 0; i < lines.size(); ++i) {
            const Line& line = lines.at(i);
            if (line.key.isEmpty() || line.section == "[Device]" || line.section == "[ Device ]")
                continue;
            const QString bare = line.section.mid(1, line.section.size() - 2).trimmed();
            QStringList tried = fileValues;
            if (fileValuesFor)
                tried += fileValuesFor(bare, line.key);
            tried.removeDuplicates();
            for (const QString& v : tried) {
                if (v == line.value || (skipFile && skipFile(bare, line.key, v)))
                    continue;
                QList<Line> changed = lines;
                changed[i].value = v;
                fileCase(text(changed), QString("%1 %2 = %3").arg(line.section, line.key, v), &report);
            }
        }
        return report;
    }

    // Every source's image and file as written and changed, into the page
    // as left and into each earlier state.
    PLUGIN_CALLS Report sourceCases() const
    {
        Report report;
#ifdef __SANITIZE_ADDRESS__
        if (!sourcesUnderSanitizers)
            return report;
#endif
        for (const Source& source : sources) {
            QByteArray image, file;
            {
                ScriptedDialogs dialogs;
                MemProto mem(memorySize);
                PluginDevice dev(make());
                if (!dev) {
                    report.violations << source.name + ": no model";
                    continue;
                }
                source.edit(dev.get());
                if (dev->write_cfg_to_device(&mem) != DevOperOk || dev->write_config(&file) != DevOperOk) {
                    report.violations << source.name + ": the page the user made is not written or saved";
                    continue;
                }
                image = mem.memory;
            }
            sourceCase(image, true, source.name + ", as written", true, &report);
            for (int address : source.addresses) {
                for (uint8_t v : source.bytes) {
                    if (address >= image.size() || uint8_t(image.at(address)) == v)
                        continue;
                    QByteArray changed = image;
                    changed[address] = char(v);
                    if (fixChecksum)
                        fixChecksum(changed);
                    sourceCase(changed, true,
                               QString("%1, byte %2 = 0x%3").arg(source.name).arg(address).arg(uint(v), 2, 16, QLatin1Char('0')),
                               false, &report);
                }
            }
            sourceCase(file, false, source.name + ", as saved", true, &report);
            const QList<Line> lines = parse(file);
            for (const auto& key : source.keys) {
                const QString section = "[" + key.first.section('/', 0, -2) + "]";
                const QString name = key.first.section('/', -1);
                for (int i = 0; i < lines.size(); ++i) {
                    if (lines.at(i).section != section || lines.at(i).key != name)
                        continue;
                    for (const QString& v : key.second) {
                        if (v == lines.at(i).value)
                            continue;
                        QList<Line> changed = lines;
                        changed[i].value = v;
                        sourceCase(text(changed), false, QString("%1, %2 = %3").arg(source.name, key.first, v), false,
                                   &report);
                    }
                }
            }
        }
        return report;
    }

    // A file's text with some keys ("section/key", the section's bare name)
    // given other texts; a key the file lacks is left out.
    static QByteArray withKeys(const QByteArray& file, const QList<QPair<QString, QString>>& keys)
    {
        QList<Line> lines = parse(file);
        for (const auto& key : keys)
            for (Line& line : lines)
                if (line.section == "[" + key.first.section('/', 0, -2) + "]" && line.key == key.first.section('/', -1))
                    line.value = key.second;
        return text(lines);
    }

private:
    mutable std::shared_ptr<PluginDevice> shared;

    enum Outcome { Exact, Refused, NotRead, Broken };

    // One source (an image, or a file's text) into the page as left and into
    // each earlier state: alike in all; a source the page wrote is given
    // back in all.
    PLUGIN_CALLS void sourceCase(const QByteArray& held, bool isImage, const QString& name, bool written,
                                 Report* report) const
    {
        QStringList ends;
        QStringList markTexts;
        QList<Outcome> outcomes;
        // What each page shows and marks and sends or saves once the source
        // is in.
        QStringList firstMarks, firstPage;
        QString firstOut, firstInto;
        // -2: a fresh page of its own, where the cases share one model.
        for (int state = oneModel ? -2 : -1; state < earlierStates.size(); ++state) {
            ++report->cases;
            std::unique_ptr<PluginDevice> own;
            KDevice* dev = state == -2 ? freshModel(own) : model(own);
            const QString into = state == -2  ? QString("a fresh page")
                                 : state < 0 ? QString("the page as left")
                                             : earlierStates.at(state).first;
            if (!dev) {
                report->violations << name + ": no model";
                return;
            }
            {
                ScriptedDialogs dialogs;
                if (state >= 0)
                    earlierStates.at(state).second(dev);
            }
            QString why;
            const Outcome outcome = isImage ? readWrite(dev, held, &why) : openSave(dev, held, &why);
            tally(outcome, name + " into " + into + why, report);
            if (written && outcome != Exact && outcome != Broken)
                report->violations << name + " into " + into + ": the page's own source is not given back";
            if (sameMarks)
                markTexts << into + ": " + markText(dev);
            outcomes << outcome;
            ends << into + (outcome == Exact ? ": exact" : outcome == Refused ? ": refused" : ": not read");
            if (outcome == NotRead || outcome == Broken)
                continue;
            const QStringList marked = markList(dev);
            const QStringList page = pageList(dev);
            const QString out = goesOut(dev, held, isImage);
            if (firstInto.isNull()) {
                firstMarks = marked;
                firstPage = page;
                firstOut = out;
                firstInto = into;
                continue;
            }
            if (marked != firstMarks)
                report->violations << name + " into " + into + " marks otherwise than into " + firstInto + ": "
                                          + marked.join("; ") + " / " + firstMarks.join("; ");
            else if (page != firstPage)
                report->violations << name + " into " + into + " shows otherwise than into " + firstInto + ": "
                                          + listDifference(firstPage, page);
            else if (out != firstOut)
                report->violations << name + " into " + into + " gives otherwise than into " + firstInto + ": "
                                          + difference(firstOut, out, isImage);
        }
        for (const RoundTrip& trip : roundTrips)
            roundTripCase(held, isImage, name, trip, report);
        for (Outcome o : outcomes)
            if (o != outcomes.first() && o != Broken && outcomes.first() != Broken) {
                report->violations << name + " ends differently: " + ends.join(", ");
                break;
            }
        for (const QString& marked : markTexts)
            if (marked.section(": ", 1) != markTexts.first().section(": ", 1)) {
                report->violations << name + " marks differently: " + markTexts.join(" / ");
                break;
            }
    }

    // The marks of a page as the user meets them: each marked editor by
    // name with what it names, a marked list with the entry it shows.
    PLUGIN_CALLS static QString markText(KDevice* dev)
    {
        QStringList parts;
        // Widgets a rebuild let go (a list's cells) are gone, as they are
        // once the program's event loop turns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dev->face) {
            const QList<QWidget*> widgets = dev->face->findChildren<QWidget*>();
            for (QWidget* w : widgets) {
                if (!kunheld::isMarked(w))
                    continue;
                // By name, not by place among the children: a fresh page
                // holds fewer widgets, in another order, than a rebuilt one.
                QString part = QString("%1: %2").arg(w->objectName(), kunheld::given(w));
                if (auto* list = qobject_cast<QComboBox*>(w))
                    part += QString(" on entry %1").arg(list->currentIndex());
                parts << part;
            }
        }
        parts.sort();
        return parts.isEmpty() ? QString("none") : parts.join("; ");
    }

    // The page as the user finds it, in a form two models of one kind
    // share: each named editor the page shows on its tab with its value (a
    // list's entry, a box's number, a button's state), and each marked one
    // with its value beneath the mark, shown or not; sorted. What a hidden
    // row holds unmarked goes out in the bytes, or nowhere.
    PLUGIN_CALLS static QStringList pageList(KDevice* dev)
    {
        QStringList list;
        if (!dev->face)
            return list;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : dev->face->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            QString value;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                value = QString("entry %1 of %2").arg(combo->currentIndex()).arg(combo->count());
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                value = QString::number(spin->value());
            else if (auto* box = qobject_cast<QDoubleSpinBox*>(w))
                value = QString::number(box->value(), 'g', 17);
            else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
                value = button->isChecked() ? "on" : "off";
            else
                continue;
            const QWidget* tab = w;
            while (tab && tab->parentWidget() != dev->face)
                tab = tab->parentWidget();
            const bool shown = tab && w->isVisibleTo(tab);
            if (!shown && !kunheld::isMarked(w))
                continue;
            list << QString("%1: %2%3").arg(w->objectName(), value, shown ? QString() : QString(", hidden"));
        }
        list.sort();
        return list;
    }

    // The first entries of two sorted lists that differ.
    static QString listDifference(const QStringList& before, const QStringList& after)
    {
        QStringList gone, come;
        for (const QString& item : before)
            if (!after.contains(item))
                gone << item;
        for (const QString& item : after)
            if (!before.contains(item))
                come << item;
        return gone.mid(0, 6).join("; ") + " -> " + come.mid(0, 6).join("; ");
    }

    // The marks of a page, in a form two models of one kind share: each
    // marked editor's tab, name and what it names, sorted.
    PLUGIN_CALLS static QStringList markList(KDevice* dev)
    {
        QStringList list;
        const QHash<QWidget*, QString> found = marks(dev);
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            const QWidget* onPage = it.key();
            while (onPage && onPage->parentWidget() != dev->face)
                onPage = onPage->parentWidget();
            const int tab = onPage && dev->face->layout() ? dev->face->layout()->indexOf(const_cast<QWidget*>(onPage)) : -1;
            list << QString("%1/%2: %3").arg(tab).arg(it.key()->objectName(), it.value());
        }
        list.sort();
        return list;
    }

    // The marked editors of a page with what each names.
    PLUGIN_CALLS static QHash<QWidget*, QString> marks(KDevice* dev)
    {
        QHash<QWidget*, QString> found;
        if (dev->face)
            for (QWidget* w : dev->face->findChildren<QWidget*>())
                if (kunheld::isMarked(w))
                    found.insert(w, kunheld::given(w));
        return found;
    }

    // What the page sends or saves now: the bytes of a write, the contents
    // of a save, or "refused".
    PLUGIN_CALLS QString goesOut(KDevice* dev, const QByteArray& held, bool isImage) const
    {
        ScriptedDialogs dialogs;
        if (isImage) {
            MemProto mem(memorySize);
            mem.memory = held;
            if (dev->write_cfg_to_device(&mem) != DevOperOk)
                return QStringLiteral("refused");
            return QString::fromLatin1(mem.memory.toHex());
        }
        QByteArray out;
        if (dev->write_config(&out) != DevOperOk)
            return QStringLiteral("refused");
        QStringList lines;
        const QMap<QString, QString> map = contents(out);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            lines << it.key() + " = " + it.value();
        return lines.join('\n');
    }

    // The first differences of two outcomes, as a reader finds them.
    QString difference(const QString& before, const QString& after, bool isImage) const
    {
        if (before == "refused" || after == "refused")
            return before == after ? QString() : QString(before == "refused" ? "now goes out" : "now refused");
        if (isImage) {
            const QByteArray a = QByteArray::fromHex(before.toLatin1());
            const QByteArray b = QByteArray::fromHex(after.toLatin1());
            QStringList changed;
            for (int i = 0; i < a.size() && i < b.size(); ++i) {
                const uint8_t diff = uint8_t(a.at(i)) ^ uint8_t(b.at(i));
                if (diff & ~unusedBits.value(i, 0))
                    changed << QString("%1: %2 -> %3")
                                   .arg(i)
                                   .arg(uint8_t(a.at(i)), 2, 16, QLatin1Char('0'))
                                   .arg(uint8_t(b.at(i)), 2, 16, QLatin1Char('0'));
            }
            return changed.mid(0, 8).join(", ");
        }
        const QStringList a = before.split('\n');
        const QStringList b = after.split('\n');
        for (int i = 0; i < a.size() || i < b.size(); ++i)
            if (a.value(i) != b.value(i))
                return a.value(i) + " -> " + b.value(i);
        return QString();
    }
    // A source loaded, a round trip made, then written or saved.
    PLUGIN_CALLS void roundTripCase(const QByteArray& held, bool isImage, const QString& name, const RoundTrip& trip,
                                    Report* report) const
    {
        ++report->cases;
        std::unique_ptr<PluginDevice> own;
        KDevice* dev = model(own);
        const QString what = name + ", " + trip.name;
        if (!dev) {
            report->violations << what + ": no model";
            return;
        }
        {
            ScriptedDialogs dialogs;
            MemProto mem(memorySize);
            mem.memory = held;
            const bool read = isImage ? dev->read_cfg_from_device(&mem) == DevOperOk
                                      : dev->read_config(held, false) == DevOperOk;
            if (!read) {
                ++report->readFailed;
                return;
            }
        }
        const QHash<QWidget*, QString> loaded = marks(dev);
        const QString before = goesOut(dev, held, isImage);
        // Where the user's own input may clear a mark, only what the rules do
        // to the others is judged.
        bool touched = false;
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            if (trip.touches.contains(it.key()->objectName()))
                touched = true;
        {
            ScriptedDialogs dialogs;
            trip.there(dev);
        }
        QStringList cleared;
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
            QWidget* w = it.key();
            if (trip.touches.contains(w->objectName()) || kunheld::isMarked(w) || kunheld::keepsSource(w))
                continue;
            cleared << w->objectName();
        }
        if (!cleared.isEmpty())
            report->violations << what + ": marks cleared on the way: " + cleared.join(", ");
        {
            ScriptedDialogs dialogs;
            trip.back(dev);
        }
        QHash<QWidget*, QString> after = marks(dev);
        QHash<QWidget*, QString> expected = loaded;
        for (auto it = expected.begin(); it != expected.end();)
            it = trip.touches.contains(it.key()->objectName()) ? expected.erase(it) : std::next(it);
        for (auto it = after.begin(); it != after.end();)
            it = trip.touches.contains(it.key()->objectName()) ? after.erase(it) : std::next(it);
        if (after != expected) {
            QStringList names;
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                if (after.value(it.key(), "(none)") != it.value())
                    names << it.key()->objectName() + " lost";
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (!expected.contains(it.key()))
                    names << it.key()->objectName() + " marked";
            report->violations << what + ": marks once back differ: " + names.join(", ");
            return;
        }
        if (touched)
            return;
        const QString now = goesOut(dev, held, isImage);
        if (now != before) {
            report->violations << what + ": once back, " + (isImage ? "the write" : "the save")
                                      + " differs: " + difference(before, now, isImage);
            return;
        }
        ++(before == "refused" ? report->refused : report->exact);
    }

    static void tally(Outcome outcome, const QString& violation, Report* report)
    {
        switch (outcome) {
        case Exact: ++report->exact; break;
        case Refused: ++report->refused; break;
        case NotRead: ++report->readFailed; break;
        case Broken: report->violations << violation; break;
        }
    }

    struct Line
    {
        QString section;
        QString key; // empty: the section line
        QString value;
    };

    static QList<Line> parse(const QByteArray& file)
    {
        QList<Line> lines;
        QString section;
        for (const QString& raw : QString::fromUtf8(file).split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
            if (raw.contains('[') && raw.contains(']')) {
                section = raw;
                lines << Line{section, QString(), QString()};
                continue;
            }
            const int eq = raw.indexOf('=');
            if (eq < 0)
                continue;
            lines << Line{section, raw.left(eq).trimmed(), raw.mid(eq + 1).trimmed()};
        }
        return lines;
    }

    static QByteArray text(const QList<Line>& lines)
    {
        QString out;
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines.at(i);
            if (l.key.isEmpty()) {
                if (i > 0)
                    out += "\r\n";
                out += l.section + "\r\n";
            } else {
                out += l.key + " = " + l.value + "\r\n";
            }
        }
        return (out + "\r\n").toUtf8();
    }

    // Sections, keys and values of a file; numbers as files write them.
    static QMap<QString, QString> contents(const QByteArray& file)
    {
        QMap<QString, QString> map;
        for (const Line& l : parse(file)) {
            if (l.key.isEmpty())
                continue;
            bool number = false;
            const double v = l.value.toDouble(&number);
            map.insert(l.section + " " + l.key, number ? QString::number(v, 'g', 6) : l.value);
        }
        return map;
    }

    // A model of its own, in `own`.
    KDevice* freshModel(std::unique_ptr<PluginDevice>& own) const
    {
        own.reset(new PluginDevice(make()));
        return *own ? own->operator->() : nullptr;
    }

    // The model a case works on: the shared one, or a fresh one in `own`.
    KDevice* model(std::unique_ptr<PluginDevice>& own) const
    {
        if (!oneModel)
            return freshModel(own);
        if (!shared)
            shared.reset(new PluginDevice(make()));
        return *shared ? shared->operator->() : nullptr;
    }

    PLUGIN_CALLS void imageCase(const QByteArray& held, const QString& name, Report* report) const
    {
        ++report->cases;
        std::unique_ptr<PluginDevice> own;
        KDevice* dev = model(own);
        if (!dev) {
            report->violations << name + ": no model";
            return;
        }
        QString why;
        const Outcome outcome = readWrite(dev, held, &why);
        tally(outcome, name + why, report);
    }

    // Reads the image into the model and writes it with no edit.
    PLUGIN_CALLS Outcome readWrite(KDevice* dev, const QByteArray& held, QString* why) const
    {
        ScriptedDialogs dialogs;
        MemProto mem(memorySize);
        mem.memory = held;
        if (dev->read_cfg_from_device(&mem) != DevOperOk)
            return NotRead;
        const int boxes = dialogs.messages.size();
        const EDevOperResult result = dev->write_cfg_to_device(&mem);
        const int newBoxes = dialogs.messages.size() - boxes;
        if (result == DevOperCancelled) {
            if (mem.count(MemProto::WriteCfg) != 0)
                *why = ": refused, but sent";
            else if (newBoxes != 1)
                *why = QString(": refused with %1 boxes").arg(newBoxes);
            else
                return Refused;
            return Broken;
        }
        if (result != DevOperOk) {
            *why = QString(": the write failed (%1)").arg(int(result));
            return Broken;
        }
        QStringList changed;
        for (int a = 0; a < held.size() && a < mem.memory.size(); ++a) {
            const uint8_t diff = uint8_t(held.at(a)) ^ uint8_t(mem.memory.at(a));
            if (diff & ~unusedBits.value(a, 0))
                changed << QString("%1: %2 -> %3")
                               .arg(a)
                               .arg(uint8_t(held.at(a)), 2, 16, QLatin1Char('0'))
                               .arg(uint8_t(mem.memory.at(a)), 2, 16, QLatin1Char('0'));
        }
        if (changed.isEmpty())
            return Exact;
        *why = ": written back changed at " + changed.join(", ");
        return Broken;
    }

    PLUGIN_CALLS void fileCase(const QByteArray& file, const QString& name, Report* report) const
    {
        ++report->cases;
        std::unique_ptr<PluginDevice> own;
        KDevice* dev = model(own);
        if (!dev) {
            report->violations << name + ": no model";
            return;
        }
        QString why;
        const Outcome outcome = openSave(dev, file, &why);
        tally(outcome, name + why, report);
    }

    // Opens the file in the model and saves it with no edit.
    PLUGIN_CALLS Outcome openSave(KDevice* dev, const QByteArray& file, QString* why) const
    {
        ScriptedDialogs dialogs;
        if (dev->read_config(file, false) != DevOperOk)
            return NotRead;
        const int boxes = dialogs.messages.size();
        const QByteArray untouched("nothing written");
        QByteArray out = untouched;
        const EDevOperResult result = dev->write_config(&out);
        const int newBoxes = dialogs.messages.size() - boxes;
        if (result == DevOperCancelled) {
            if (out != untouched)
                *why = ": refused, but written";
            else if (newBoxes != 1)
                *why = QString(": refused with %1 boxes").arg(newBoxes);
            else
                return Refused;
            return Broken;
        }
        if (result != DevOperOk) {
            *why = QString(": the save failed (%1)").arg(int(result));
            return Broken;
        }
        const QMap<QString, QString> before = contents(file);
        const QMap<QString, QString> after = contents(out);
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (after.value(it.key(), "(none)") != it.value())
                changed << QString("%1: %2 -> %3").arg(it.key(), it.value(), after.value(it.key(), "(none)"));
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                changed << QString("%1: (none) -> %2").arg(it.key(), it.value());
        if (changed.isEmpty())
            return Exact;
        *why = ": saved changed: " + changed.join(", ");
        return Broken;
    }
};

// Pages a user leaves before a read or an open, for `earlierStates`: reset
// to the defaults; the lists and number boxes of those names (every one on
// the page) set to those entries and numbers; those saved and opened again
// as another file.
// Free functions, not lambdas that reach into the model: the sanitizer's
// type check cannot see a plug-in's classes (plugindevice.h).
using PageEntries = QList<QPair<QString, int>>;

PLUGIN_CALLS inline void resetPage(KDevice* d)
{
    d->set_fixed_config(0);
}

PLUGIN_CALLS inline void chooseEntries(KDevice* d, const PageEntries& entries)
{
    for (const auto& entry : entries) {
        for (QComboBox* combo : d->face->findChildren<QComboBox*>(entry.first))
            choose(combo, entry.second);
        // A number a user types: into a box the page shows on its tab.
        for (QAbstractSpinBox* box : d->face->findChildren<QAbstractSpinBox*>(entry.first)) {
            const QWidget* tab = box;
            while (tab && tab->parentWidget() != d->face)
                tab = tab->parentWidget();
            if (!tab || !box->isVisibleTo(tab))
                continue;
            if (auto* whole = qobject_cast<QSpinBox*>(box))
                whole->setValue(entry.second);
            else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(box))
                decimal->setValue(entry.second);
        }
    }
}

PLUGIN_CALLS inline void reopenOwnSave(KDevice* d)
{
    QByteArray text;
    if (d->write_config(&text) == DevOperOk && d->set_fixed_config(0))
        d->read_config(text, false);
}

// A page that held a file: its own save with those keys given those texts
// (ReadWriteProperty::withKeys), opened.
using FileKeys = QList<QPair<QString, QString>>;

PLUGIN_CALLS inline void openOwnSaveWith(KDevice* d, const FileKeys& keys)
{
    QByteArray text;
    if (d->write_config(&text) == DevOperOk)
        d->read_config(ReadWriteProperty::withKeys(text, keys), false);
}

inline std::function<void(KDevice*)> heldFile(const FileKeys& keys)
{
    return [keys](KDevice* d) { openOwnSaveWith(d, keys); };
}

inline QList<QPair<QString, std::function<void(KDevice*)>>> pagesLeftWith(const PageEntries& entries)
{
    return {{"its defaults", resetPage},
            {"the user's entries", [entries](KDevice* d) { chooseEntries(d, entries); }},
            {"another file", [entries](KDevice* d) {
                 chooseEntries(d, entries);
                 reopenOwnSave(d);
             }}};
}
