#pragma once

#include "kdevdescr.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kvrtx7xdevice.h"
#include "memproto.h"
#include "userchoice.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

// What the analog family's device tests (VRT-670, VRT-271) do with a
// series' own models, made as its plug-in makes them: write a model into a
// memory or a file text, set its editors as a user does, load a source into
// a page left in another state. Header only: a test links the series'
// device library.
namespace x7xtest {

// A series' models: `Device` made by `create` from the `count` rows of
// `attr`, its image in a memory of `memorySize` bytes.
template <class D, const devattr_t* attr, int count, D* (*create)(int, const QString*), int memory>
struct Models
{
    using Device = D;
    static constexpr int memorySize = memory;

    // The model names, kept for the devices' lifetime as the plug-in keeps them.
    static const QStringList& names()
    {
        static QStringList names;
        if (names.isEmpty())
            for (int row = 0; row < count; ++row)
                names << QString::fromUtf8(attr[row].name);
        return names;
    }

    // The row of the model with this suffix ("-670-220"), or -1.
    static int rowOf(const char* suffix)
    {
        for (int row = 0; row < count; ++row)
            if (std::strcmp(attr[row].suffix, suffix) == 0)
                return row;
        return -1;
    }

    // The model of the row, or null past the rows.
    static std::unique_ptr<Device> make(int row)
    {
        if (row < 0 || row >= count)
            return nullptr;
        return std::unique_ptr<Device>(create(row, &names().at(row)));
    }
    static std::unique_ptr<Device> make(const char* suffix) { return make(rowOf(suffix)); }
};

inline Ui::KVRTx7x* form(const KVRTx7xDevice& dev, int channel)
{
    return dev.getFaces().at(channel);
}

// The memory of `memorySize` bytes the model's write leaves (its write
// requests in `writes`), or nothing when the write fails.
inline QByteArray written(KDevice& dev, int memorySize, QList<MemProto::Request>* writes = nullptr)
{
    MemProto mem(memorySize);
    if (dev.write_cfg_to_device(&mem) != DevOperOk)
        return QByteArray();
    if (writes)
        *writes = mem.of(MemProto::WriteCfg);
    return mem.memory;
}

// The configuration file text the model's save gives, or nothing.
inline QByteArray fileText(KDevice& dev)
{
    QByteArray text;
    if (dev.write_config(&text) != DevOperOk)
        return QByteArray();
    return text;
}

// A byte and a float of a memory (offset = address).
inline int u8(const QByteArray& mem, int address)
{
    return uchar(mem.at(address));
}
inline float f32(const QByteArray& mem, int address)
{
    float f;
    std::memcpy(&f, mem.constData() + address, 4);
    return f;
}

// A channel's sensor by its type's position and its characteristic's name
// (UTF-8).
inline void setSensor(const KVRTx7xDevice& dev, int channel, int type, const char* name = nullptr)
{
    Ui::KVRTx7x* f = form(dev, channel);
    f->sensorTypeCombo->setCurrentIndex(type);
    if (name)
        f->sensorCharCombo->setCurrentIndex(f->sensorCharCombo->findText(QString::fromUtf8(name)));
}

// Channel 1 of one sensor class by its type's position, as a user sets it:
// "Pt α=0.00385", a "J" thermocouple over 0..500 °C (written quickly), "U
// lin" or "R lin".
inline void setClass(const KVRTx7xDevice& dev, int type)
{
    static const char* const characteristics[] = {"Pt α=0.00385", "J", "U lin", "R lin"};
    setSensor(dev, 0, type, characteristics[type]);
    if (type == 1) {
        form(dev, 0)->t_max_spin->setValue(500);
        form(dev, 0)->t_min_spin->setValue(0);
    }
}

// Sets the first line of a key of a file's text to `line` ("Key = value");
// false when the text has no such key.
inline bool setKeyLine(QByteArray& text, const QByteArray& line)
{
    const QByteArray key = line.left(line.indexOf(" = ") + 3);
    const int at = text.indexOf("\n" + key);
    if (key.size() < 4 || at < 0)
        return false;
    text.replace(at + 1, text.indexOf("\r\n", at + 1) - at - 1, line);
    return true;
}

// The file with one key line of a section left out.
inline QByteArray withoutKey(const QByteArray& text, const char* section, const char* key)
{
    QList<QByteArray> lines = text.split('\n');
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.startsWith('['))
            inSection = line == QByteArray("[") + section + "]";
        else if (inSection && line.startsWith(QByteArray(key) + " =")) {
            lines.removeAt(i);
            break;
        }
    }
    return lines.join('\n');
}

// Where the first line of a section that starts with `lead` begins (the
// "\n" before it), or -1 when the section has none.
inline int lineInSection(const QByteArray& text, const char* section, const QByteArray& lead)
{
    const int from = text.indexOf(QByteArray("[") + section + "]");
    const int at = from < 0 ? -1 : text.indexOf("\n" + lead, from);
    const int next = from < 0 ? -1 : text.indexOf("\n[", from + 1);
    return at < 0 || (next >= 0 && at > next) ? -1 : at;
}

// The first line of a key in a section set to "Key = value"; false when the
// section has no such key.
inline bool setSectionKey(QByteArray& text, const char* section, const char* key, const QByteArray& value)
{
    const int at = lineInSection(text, section, QByteArray(key) + " =");
    if (at < 0)
        return false;
    const int end = text.indexOf("\r\n", at + 1);
    text.replace(at + 1, end - at - 1, QByteArray(key) + " = " + value);
    return true;
}

// Types over an editor's text as a user does.
inline void typeInto(QWidget* w, const char* text)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Enter);
}

// The user's word on the value an editor shows: its text typed over, or a
// step of the combo box.
inline void confirmShown(QWidget* editor)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        QLineEdit* line = spin->findChild<QLineEdit*>();
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, spin->text());
        // Left with Enter: the text the user leaves in the box.
        QTest::keyClick(spin, Qt::Key_Enter);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(editor);
    QVERIFY(combo);
    QTest::keyClick(combo, combo->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// A combo box that shows no item, marked, and a save that refuses, until the
// user steps to an item.
inline void noItemUntilChosen(KDevice& page, QComboBox* combo)
{
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->currentText().isEmpty());
    QVERIFY(kunheld::isMarked(combo));
    QVERIFY(fileText(page).isEmpty());
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(combo->currentIndex() >= 0);
    QVERIFY(!kunheld::isMarked(combo));
    QVERIFY(!fileText(page).isEmpty());
}

// A file of `text` named `name` in `dir`; its path, or nothing when it
// cannot be written.
inline QString fileIn(const QTemporaryDir& dir, const QByteArray& text, const QString& name = "compared.cfg")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return QString();
    return path;
}

// What a page writes to a memory and saves to a file: a source for another
// page.
struct Source
{
    QByteArray memory;
    QByteArray text;
};

// A page given a source by its image (read from a memory of memorySize
// bytes) or by its file (opened); whether it took it.
inline bool loadSource(KVRTx7xDevice& dev, const Source& s, bool fromFile, int memorySize)
{
    if (fromFile)
        return dev.read_config(s.text, false) == DevOperOk;
    MemProto mem(memorySize);
    mem.memory = s.memory;
    return dev.read_cfg_from_device(&mem) == DevOperOk;
}

// A decimal box of a channel's alpha-beta filter typed into as a user does,
// the page written to a memory and a file and compared with one of them:
// the compare cell shows the number as the box does, with no mark.
inline void decimalBoxComparesAsShown(KVRTx7xDevice& dev, int channel, const QString& editor, const QString& typed,
                                      const QString& shown, bool fromFile, int memorySize)
{
    Ui::KVRTx7x* f = form(dev, channel);
    f->filter_combo->setCurrentIndex(2); // alpha-beta
    dev.toggle_advanced();
    auto* box = f->scrollAreaWidgetContents->findChild<QDoubleSpinBox*>(editor);
    QVERIFY(box);
    typeInto(box, typed.toLatin1().constData());
    QCOMPARE(box->text(), shown);
    MemProto mem(memorySize);
    QCOMPARE(dev.write_cfg_to_device(&mem), DevOperOk);
    QTemporaryDir dir;
    QFile file(fileIn(dir, fileText(dev)));
    QVERIFY(file.open(QIODevice::ReadOnly));

    QCOMPARE(fromFile ? dev.compare_to_file(file) : dev.compare_to_device(&mem), DevOperOk);
    QString stem = editor;
    stem.chop(int(strlen("spin")));
    auto* cell = f->scrollAreaWidgetContents->findChild<QLabel*>(stem + "cmp");
    auto* mark = f->scrollAreaWidgetContents->findChild<QLabel*>(stem + "h");
    QVERIFY(cell && mark);
    QVERIFY(!cell->isHidden());
    QCOMPARE(cell->text(), shown);
    QVERIFY(mark->isHidden());
    dev.leave(true);
}

// A channel's bytes in a model's default image: with `has` the channel's
// values, else erased.
struct ChannelBytes
{
    const QByteArray& mem;
    bool has;

    void byte(int address, int value) const
    {
        QVERIFY2(u8(mem, address) == (has ? value : 0xFF),
                 qPrintable(QString("address %1: %2").arg(address).arg(u8(mem, address))));
    }
    void word(int address, int value) const
    {
        byte(address, value & 0xFF);
        byte(address + 1, (value >> 8) & 0xFF);
    }
    void real(int address, float value) const
    {
        if (has)
            QCOMPARE(f32(mem, address), value);
        else
            QCOMPARE(mem.mid(address, 4), QByteArray(4, char(0xFF)));
    }
};

// The service image file: the model written through the file protocol
// (FileProto, the program's) into `path` gives a file that ends with the
// image and holds it, `imageSize` bytes at `imageBase`; `read` reads it
// back.
template <class FileProto>
void imageFileRoundTrip(KDevice& dev, KDevice& read, const QString& path, int imageBase, int imageSize, int memorySize)
{
    {
        FileProto file(path);
        QCOMPARE(dev.write_cfg_to_device(&file), DevOperOk);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.size(), imageBase + imageSize);
    QCOMPARE(bytes.mid(imageBase), written(dev, memorySize).mid(imageBase, imageSize));
    FileProto file(path);
    QCOMPARE(read.read_cfg_from_device(&file), DevOperOk);
}

// ---- a source loaded into a page left in any state

// What a page is set to: a source to load, or the state a page is left in.
template <class Device> struct Setting
{
    const char* name;
    void (*apply)(Device&);
};

// A model's sources and the page states they are loaded into.
template <class Device> struct Family
{
    const char* suffix;
    const Setting<Device>* sources;
    int sourceCount;
    const Setting<Device>* pages;
    int pageCount;
};

// One row per family, source, page state and way (image or file).
template <class Device, size_t N> void addLoadRows(const Family<Device> (&families)[N])
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fromFile");
    for (int f = 0; f < int(N); ++f) {
        const Family<Device>& fam = families[f];
        for (int s = 0; s < fam.sourceCount; ++s)
            for (int p = 0; p < fam.pageCount; ++p)
                for (bool file : {false, true})
                    QTest::addRow("%s %s into %s, %s", fam.suffix, fam.sources[s].name, fam.pages[p].name,
                                  file ? "file" : "image")
                        << f << s << p << file;
    }
}

// The family's source (its image in `image`, its file in `text`) read into
// a page of the model left in the state `page` (`dev`): the page writes
// the source's image again.
template <class M>
void loadIntoPage(const Family<typename M::Device>& fam, int source, int page, bool fromFile,
                  std::unique_ptr<typename M::Device>& dev, QByteArray& image, QByteArray& text)
{
    auto src = M::make(fam.suffix);
    fam.sources[source].apply(*src);
    image = written(*src, M::memorySize);
    text = fileText(*src);
    QVERIFY(!image.isEmpty() && !text.isEmpty());

    dev = M::make(fam.suffix);
    fam.pages[page].apply(*dev);
    if (fromFile) {
        QCOMPARE(dev->read_config(text, false), DevOperOk);
    } else {
        MemProto mem(M::memorySize);
        mem.memory = image;
        QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    }
    QCOMPARE(written(*dev, M::memorySize), image);
}

// ---- a model's image and file read into fresh pages

// The edited model (`suffix`)'s image read from `mem` into a fresh page
// (`read`): written again byte for byte, saved as the model saves.
template <class M>
void readIntoFreshPage(const char* suffix, typename M::Device& dev, MemProto& mem,
                       std::unique_ptr<typename M::Device>& read)
{
    const QByteArray image = written(dev, M::memorySize);
    QVERIFY(!image.isEmpty());
    mem.memory = image;
    read = M::make(suffix);
    QCOMPARE(read->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(written(*read, M::memorySize), image);
    QCOMPARE(fileText(*read), fileText(dev));
}

// The edited model (`suffix`)'s file opened into a fresh page, saved and
// written alike; opened by a page of the model `stranger`, refused,
// changing nothing.
template <class M> void openIntoFreshPage(const char* suffix, typename M::Device& dev, const char* stranger)
{
    const QByteArray image = written(dev, M::memorySize);
    const QByteArray text = fileText(dev);
    auto opened = M::make(suffix);
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    QCOMPARE(fileText(*opened), text);
    QCOMPARE(written(*opened, M::memorySize), image);

    auto other = M::make(stranger);
    const QByteArray before = fileText(*other);
    QCOMPARE(other->read_config(text, false), DevOperIncompatibleConfig);
    QCOMPARE(fileText(*other), before);
}

// ---- a source's marks, save and write, whatever the page showed before

// What a page gives: the rows its refusal names, its save and its write
// (empty where refused).
struct PageEnd
{
    QStringList marked;
    QByteArray text;
    QByteArray image;
    bool operator==(const PageEnd& o) const { return marked == o.marked && text == o.text && image == o.image; }
};

inline PageEnd pageEnd(KCfgDevice& dev, int memorySize)
{
    return {dev.markedRows(), fileText(dev), written(dev, memorySize)};
}

// A user's choices on a channel page, as keys on its lists:
// "channel:type:position" or "channel:char:name" (channels from 1).
inline void takeSteps(const KVRTx7xDevice& dev, const QStringList& steps)
{
    for (const QString& step : steps) {
        Ui::KVRTx7x* f = form(dev, step.section(':', 0, 0).toInt() - 1);
        QComboBox* combo = step.section(':', 1, 1) == "type" ? f->sensorTypeCombo : f->sensorCharCombo;
        const QString what = step.section(':', 2);
        // From no entry the first step down shows the first one.
        choose(combo, combo == f->sensorTypeCombo ? what.toInt() : combo->findText(what));
    }
}

// A page of the model given the source, then the user's `steps` (as
// takeSteps); none where the page does not take the source.
template <class M>
std::unique_ptr<typename M::Device> loadedThenStepped(const char* suffix, const Source& s, bool fromFile,
                                                      const QStringList& steps)
{
    auto dev = M::make(suffix);
    if (!loadSource(*dev, s, fromFile, M::memorySize))
        return nullptr;
    takeSteps(*dev, steps);
    return dev;
}

// A source loaded into a fresh page and into pages left in each of
// `pages` (an edit of the page: choices, another file opened...), then the
// user's `steps`: every page ends alike, marks, save and write.
template <class M>
void sameEndWhateverThePage(const char* suffix, const Source& s, bool fromFile,
                            const QList<QPair<QString, std::function<void(typename M::Device&)>>>& pages,
                            const QStringList& steps)
{
    PageEnd fresh;
    {
        auto dev = loadedThenStepped<M>(suffix, s, fromFile, steps);
        QVERIFY(dev);
        fresh = pageEnd(*dev, M::memorySize);
    }
    for (const auto& page : pages) {
        auto dev = M::make(suffix);
        page.second(*dev);
        QVERIFY(loadSource(*dev, s, fromFile, M::memorySize));
        takeSteps(*dev, steps);
        const PageEnd end = pageEnd(*dev, M::memorySize);
        QVERIFY2(end.marked == fresh.marked,
                 qPrintable(page.first + ": " + end.marked.join(", ") + " / fresh: " + fresh.marked.join(", ")));
        QVERIFY2(end.text == fresh.text, qPrintable(page.first + ":\n" + end.text + "\nfresh:\n" + fresh.text));
        QVERIFY2(end.image == fresh.image, qPrintable(page.first + ": the write differs"));
    }
}

// The value of a key in a section of a file's text; null when the section
// has no such key.
inline QByteArray sectionKey(const QByteArray& text, const char* section, const char* key)
{
    const int at = lineInSection(text, section, QByteArray(key) + " = ");
    if (at < 0)
        return QByteArray();
    const int start = at + 1 + int(strlen(key)) + 3;
    return text.mid(start, text.indexOf("\r\n", start) - start);
}

// ---- the base resistance of a sensor in no registry

// The rows of baseOfUnknownSensor: an image or a file whose sensor id of
// `channel` (1 or 2) is in no registry, its base resistance position (0, an
// entry of the default sensor's list; 7, of none; -1, a file without the
// key, which opening gives the row's default, 1), the user's steps on that
// channel, what the list then shows (hidden or not) and what a write and a
// save give the row (-1: both refuse). The other channel holds a base
// resistance other than the default.
inline void addBaseOfUnknownSensorRows()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("given");
    for (int channel : {1, 2}) {
        const QString c = QString::number(channel);
        const QString pt = c + QString::fromUtf8(":char:Pt α=0.00385");
        const QString cu = c + QString::fromUtf8(":char:Cu α=0.00426");
        for (bool file : {false, true})
            for (int base : {0, 7, -1}) {
                if (base < 0 && !file)
                    continue;
                const int source = base < 0 ? 1 : base;
                const QByteArray way =
                    QString("channel %1, %2, base %3").arg(channel).arg(file ? "file" : "image").arg(base).toLatin1();
                QTest::addRow("%s, as loaded", way.constData())
                    << channel << file << base << QStringList() << "" << -1;
                QTest::addRow("%s, a thermoresistance", way.constData())
                    << channel << file << base << QStringList{c + ":type:0"} << "" << -1;
                QTest::addRow("%s, Pt 0.00385", way.constData())
                    << channel << file << base << QStringList{c + ":type:0", pt} << "100 Ohm" << 1;
                QTest::addRow("%s, K", way.constData())
                    << channel << file << base << QStringList{c + ":type:1", c + ":char:K"} << "" << source;
                QTest::addRow("%s, voltage", way.constData())
                    << channel << file << base << QStringList{c + ":type:2"} << "" << source;
                QTest::addRow("%s, voltage, Cu 0.00426, voltage", way.constData())
                    << channel << file << base << QStringList{c + ":type:2", c + ":type:0", cu, c + ":type:2"}
                    << "100 Ohm" << source;
            }
    }
}

// A channel's sensor id of a source set to `id` (channel 0: channel 1): its
// two bytes in the image (its CRC left to mend) and its key in the file;
// false when the file has no such key.
inline bool setSensorId(Source& s, int id, int channel = 0)
{
    const int at = int(params[devDescr->sensorIdParam + unsigned(channel)].address);
    s.memory[at] = char(id & 0xFF);
    s.memory[at + 1] = char((id >> 8) & 0xFF);
    const QByteArray section = "Channel " + QByteArray::number(channel + 1);
    return setSectionKey(s.text, section.constData(), "Sensor id", QByteArray::number(id));
}

// The base resistance rows: the position in the sensor's own list.
inline int baseRow(int channel)
{
    return 2 + channel;
}

// A model's page whose sensor id of `channel` (from 0) is `id`, its base
// resistance position `base` (negative: a file without the key), as an
// image (its CRC mended by `mend`) and a file. The other channel holds "Cu
// α=0.00426" on 50 Ohm, an entry other than the default.
template <class M>
Source unknownSensorSource(const char* suffix, int id, int base, void (*mend)(QByteArray&), int channel = 0)
{
    auto src = M::make(suffix);
    const int other = 1 - channel;
    setSensor(*src, other, 0, "Cu α=0.00426");
    QComboBox* otherBase = form(*src, other)->sensor_base_combo;
    otherBase->setCurrentIndex(otherBase->findText("50 Ohm"));
    Source s{written(*src, M::memorySize), fileText(*src)};
    if (otherBase->currentIndex() != 0 || u8(s.memory, int(params[baseRow(other)].address)) != 0)
        return Source();
    const bool named = setSensorId(s, id, channel);
    s.memory[int(params[baseRow(channel)].address)] = char(base < 0 ? 1 : base);
    mend(s.memory);
    const QByteArray section = "Channel " + QByteArray::number(channel + 1);
    if (!named)
        s.text.clear();
    else if (base < 0)
        s.text = withoutKey(s.text, section.constData(), "Sensor R");
    else if (!setSectionKey(s.text, section.constData(), "Sensor R", QByteArray::number(base)))
        s.text.clear();
    return s;
}

// A channel's base resistance of a source whose sensor is in no registry
// (sensor id 77), loaded into a fresh page and into pages left in other
// states (the user's own sensor and base resistance, another file, another
// sensor in no registry), then the user's `steps`: the list shows no
// entry, unmarked, whatever the page showed before (a write and a save
// refuse for the characteristic alone); after the steps it shows `shown`,
// and a write and a save give the row `given` (negative: both refuse).
// The other channel's base resistance shows and goes back as the source
// holds it, 50 Ohm. Every page ends alike. The box of the sensor in no
// registry and the refusals are the test's to clear.
template <class M> void baseOfUnknownSensor(const char* suffix, void (*mend)(QByteArray&))
{
    QFETCH(int, channel);
    QFETCH(bool, fromFile);
    QFETCH(int, base);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(int, given);
    using Device = typename M::Device;
    const int ch = channel - 1;
    const int other = 1 - ch;
    const QString c = QString::number(channel);
    const Source s = unknownSensorSource<M>(suffix, 77, base, mend, ch);
    QVERIFY(!s.memory.isEmpty() && !s.text.isEmpty());
    const std::string model = suffix;
    const QList<QPair<QString, std::function<void(Device&)>>> pages{
        {"fresh", [](Device&) {}},
        {"the user's Cu 0.00426 on 53 Ohm",
         [ch, c](Device& d) {
             takeSteps(d, {c + ":type:0", c + QString::fromUtf8(":char:Cu α=0.00426")});
             QComboBox* base = form(d, ch)->sensor_base_combo;
             base->setFocus();
             QTest::keyClick(base, Qt::Key_Up);
             QCOMPARE(base->currentText(), QString("53 Ohm"));
         }},
        {"another file, Ni 0.00617 on 50 Ohm",
         [model, ch](Device& d) {
             auto other = M::make(model.c_str());
             setSensor(*other, ch, 0, "Ni α=0.00617");
             form(*other, ch)->sensor_base_combo->setCurrentIndex(0);
             QCOMPARE(d.read_config(fileText(*other), false), DevOperOk);
         }},
        {"another sensor in no registry",
         [model, mend, fromFile, ch](Device& d) {
             QVERIFY(loadSource(d, unknownSensorSource<M>(model.c_str(), 78, 3, mend, ch), fromFile, M::memorySize));
         }},
    };
    const int baseAt = int(params[baseRow(ch)].address);
    const int otherAt = int(params[baseRow(other)].address);
    const QByteArray section = "Channel " + QByteArray::number(channel);
    const QByteArray otherSection = "Channel " + QByteArray::number(other + 1);
    PageEnd first;
    for (const auto& page : pages) {
        auto dev = M::make(suffix);
        page.second(*dev);
        QVERIFY(loadSource(*dev, s, fromFile, M::memorySize));
        QComboBox* list = form(*dev, ch)->sensor_base_combo;
        QComboBox* otherList = form(*dev, other)->sensor_base_combo;
        const QString where = page.first + ": ";
        QVERIFY2(list->currentIndex() == -1 && list->currentText().isEmpty(),
                 qPrintable(where + list->currentText()));
        QVERIFY2(!kunheld::isMarked(list), qPrintable(where + list->toolTip()));
        QVERIFY2(otherList->currentText() == "50 Ohm" && !kunheld::isMarked(otherList),
                 qPrintable(where + otherList->currentText()));
        const QStringList marked = dev->markedRows();
        QVERIFY2(marked.size() == 1 && marked.first().startsWith("Channel " + c + " ")
                     && marked.first().contains(form(*dev, ch)->sensorCharLabel->text()),
                 qPrintable(where + marked.join(", ")));

        takeSteps(*dev, steps);
        QVERIFY2(list->currentText() == shown, qPrintable(where + list->currentText()));
        QVERIFY2(!kunheld::isMarked(list), qPrintable(where + list->toolTip()));
        QVERIFY2(otherList->currentText() == "50 Ohm", qPrintable(where + otherList->currentText()));
        const PageEnd end = pageEnd(*dev, M::memorySize);
        if (given < 0) {
            QVERIFY2(end.text.isEmpty() && end.image.isEmpty(), qPrintable(where + "not refused"));
        } else {
            QVERIFY2(!end.text.isEmpty() && !end.image.isEmpty(), qPrintable(where + end.marked.join(", ")));
            QVERIFY2(u8(end.image, baseAt) == given, qPrintable(where + QString::number(u8(end.image, baseAt))));
            QVERIFY2(sectionKey(end.text, section.constData(), "Sensor R") == QByteArray::number(given),
                     qPrintable(where + sectionKey(end.text, section.constData(), "Sensor R")));
            QVERIFY2(u8(end.image, otherAt) == 0, qPrintable(where + QString::number(u8(end.image, otherAt))));
            QVERIFY2(sectionKey(end.text, otherSection.constData(), "Sensor R") == "0",
                     qPrintable(where + sectionKey(end.text, otherSection.constData(), "Sensor R")));
        }
        if (page.first == "fresh")
            first = end;
        QVERIFY2(end == first, qPrintable(where + end.marked.join(", ") + " / fresh: " + first.marked.join(", ")));
    }
}

} // namespace x7xtest
