/*
 * Tests KCfgDevice through a stub page over a nine-row parameter table: the address span the table
 * covers, saving and loading the settings text, refusing files of another device, comparing with a
 * file, reading the image through an in-memory link, and what an operation does when the unit at
 * the link leaves or changes during it. buildPage gives the page one editor per table row, so the
 * value lists passed to setValues are in table order. UnitLink and PathDevice add hooks where the
 * unit can change: under a request, while the image is built, and while a read image is shown.
 */
#include "kcfgdevice.h"
#include "kconfigtreeitem.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"
#include "kdialogs.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "stubdevice.h"
#include "unitstop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <optional>

// The span runs from address 2 to the end of the row at 13: 12 bytes.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 2, 1, "Main", "Mode", 0, 0, 1),         // 0 combo
    KParamDescr(ptInt, 3, 0, "Main", "Offset", 0, 0, 10),        // 1 tenths
    KParamDescr(ptFloat, 5, 0, 1, "Gain", 0, 0, 1),              // 2 "Channel 1", bytes 5..8
    KParamDescr(ptBool, 9, 0, "Main", "Flag A", 0x01, 0, 1),     // 3
    KParamDescr(ptUByte, 9, 0, "Main", "Field", 0x30, 0, 1),     // 4
    KParamDescr(ptUInt, 10, 0, "Main", "Count", 0, 0, 1),        // 5
    KParamDescr(ptUByte, noAddress, 5, "Main", "File only", 0, 0, 1), // 6
    KParamDescr(ptUByte, 12, 0, "Device", "Revision", 0, 0, 1),  // 7 in the model section
    KParamDescr(ptUByte, 13, 0, "Main", "", 0, 0, 1),            // 8 never in files
};
// Nine rows; buildPage adds one editor for each of them.
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

// The page over the table: an editor a row; Mode and Count show a compared
// value beside them.
void buildPage(StubCfgDevice& dev)
{
    // The visible name is saved as name in the device section, so a file that names another model
    // is refused.
    dev.visName = QString::fromUtf8("ВРТ-670-211");
    // Editors are added in table order: row 0's list with a QLabel as its compare widget, numbers
    // for rows 1 and 2, a flag for row 3, counts for rows 4 and 5, and row 5 with a compare label
    // too.
    dev.addChoice({"Off", "Slow", "Fast"}, new QLabel);
    dev.addNumber(-100, 100, 1);
    dev.addNumber(-1000, 1000, 3);
    dev.addFlag();
    dev.addCount(3);
    dev.addCount(65535, new QLabel);
    // Rows 6 to 8 get plain counts up to 99.
    for (int row = 6; row < paramsQnty; ++row)
        dev.addCount(99);
}

// Reads the compare widget of the row's node under the tree root; only rows 0 and 5 carry a QLabel
// there.
QString compared(const StubCfgDevice& dev, int row)
{
    return static_cast<QLabel*>(dev.treeRoot()->children.at(row)->cmp)->text();
}

// The exact text write_config gives for writeConfig's values. Lines end in CRLF, and the device
// section comes first with id, name and its one row, then Main, then Channel 1. Offset -2.5 is
// stored as -25 because its row's factor is 10. Flag A and Field share byte 9 under masks 0x01 and
// 0x30. Row 8, which has no key, never appears.
const QByteArray SavedText = QByteArray("[Device]\r\nid = 80\r\nname = ") + QString::fromUtf8("ВРТ-670-211").toUtf8() +
                             "\r\nRevision = 4\r\n\r\n"
                             "[Main]\r\nMode = 2\r\nOffset = -25\r\nFlag A = 1\r\nField = 3\r\nCount = 65535\r\n"
                             "File only = 7\r\n\r\n"
                             "[Channel 1]\r\nGain = 1.234\r\n\r\n";

// The unit behind the link; `underRequest` set, the next memory request
// finds the transport's connection changed to it and fails, as a request
// does whose node went dead (or that another unit refused).
class UnitLink : public MemProto
{
public:
    // 64 bytes of memory behind its own transport, which goUnderRequest switches to another unit.
    UnitLink() : MemProto(64) { set_backend(&transport); }
    using MemProto::read_cfg_data;
    using MemProto::write_cfg_data;
    // Both overrides apply the pending change before the base request, so that very request
    // already meets the new unit.
    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        goUnderRequest();
        return MemProto::write_cfg_data(address, bytes);
    }
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        goUnderRequest();
        return MemProto::read_cfg_data(address, bytes);
    }
    UnitTransport transport;
    std::optional<quint64> underRequest;

private:
    // With underRequest empty nothing happens. Otherwise the transport takes that unit and every
    // read and write from then on fails, since the flags are never set back.
    void goUnderRequest()
    {
        if (!underRequest)
            return;
        transport.unit = *underRequest;
        failReads = failWrites = true;
    }
};

// The table-driven image path itself, with what a series may do while it
// builds the image (a question, progress that lets events through).
class PathDevice : public StubCfgDevice
{
public:
    // Runs from endImageWrite before the base class builds the image; tests use it to ask a
    // question or change the unit at that point.
    std::function<void()> building;
    // What happens while a read image goes on the page (an animation, a box).
    std::function<void()> loading;
    // Counts readUnitLeft calls; in these tests there is one when the unit changed while the read
    // was shown.
    int unitsLeft = 0;
    // The three operations call KCfgDevice's own table-driven versions directly, skipping any
    // override in between.
    EDevOperResult read_cfg_from_device(KProto* link) override { return KCfgDevice::read_cfg_from_device(link); }
    EDevOperResult write_cfg_to_device(KProto* link) override { return KCfgDevice::write_cfg_to_device(link); }
    EDevOperResult compare_to_device(KProto* link) override { return KCfgDevice::compare_to_device(link); }

protected:
    EDevOperResult endImageWrite(QByteArray& image) override
    {
        if (building)
            building();
        return KCfgDevice::endImageWrite(image);
    }
    void endImageLoad(const QByteArray& image) override
    {
        if (loading)
            loading();
        KCfgDevice::endImageLoad(image);
    }
    void readUnitLeft() override { ++unitsLeft; }
};

} // namespace

class TestCfgDevice : public QObject
{
    Q_OBJECT
private slots:
    void span();
    void spanOfTables_data();
    void spanOfTables();
    void writeConfig();
    void savedLoadsBackExactly();
    void missingKeyGetsDefault();
    void checkOnlyChangesNothing();
    void foreignFileRefused_data();
    void foreignFileRefused();
    void writeRefused();
    void compareToFile();
    void readFromDevice();
    void readFailureLeavesErasedImage();
    void noSpanSendsNothing();
    void unitGoneOrChanged_data();
    void unitGoneOrChanged();
    void unitGoneWhileTheReadIsShown_data();
    void unitGoneWhileTheReadIsShown();
    void cfgChangedEmitsModified();
    void multitabFace();
};

// 12 = 13 - 2 + 1 bytes, from row 0's address to row 8's.
void TestCfgDevice::span()
{
    StubCfgDevice dev;
    buildPage(dev);
    QCOMPARE(int(dev.spanStart()), 2);
    QCOMPARE(int(dev.spanSize()), 12);
}

void TestCfgDevice::spanOfTables_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("size");
    // Case 0: 44 one-byte rows at 1..44 give 44 bytes. Case 1: the float at 40 takes 40..43, past
    // the byte at 42, so 43 bytes from 1. Case 2: with no addressed row, first is 0xFFFF and the
    // size 0.
    QTest::newRow("rows 1 to 44, last one byte") << 0 << 1 << 44;
    QTest::newRow("a wide row reaches past the highest address") << 1 << 1 << 43;
    QTest::newRow("no addressed row") << 2 << 0xFFFF << 0;
}

void TestCfgDevice::spanOfTables()
{
    QFETCH(int, which);
    QFETCH(int, first);
    QFETCH(int, size);
    QList<KParamDescr> rows;
    if (which == 0) {
        for (int a = 1; a <= 44; ++a)
            rows << KParamDescr(ptUByte, uint16_t(a), 0, "S", "k", 0, 0, 1);
    } else if (which == 1) {
        rows << KParamDescr(ptUByte, 1, 0, "S", "a", 0, 0, 1) << KParamDescr(ptFloat, 40, 0, "S", "b", 0, 0, 1)
             << KParamDescr(ptUByte, 42, 0, "S", "c", 0, 0, 1);
    } else {
        rows << KParamDescr(ptUByte, noAddress, 0, "S", "a", 0, 0, 1);
    }
    // configSpan takes a pointer and a count, so the rows go into contiguous storage first.
    std::vector<KParamDescr> table(rows.begin(), rows.end());
    uint16_t gotFirst = 0, gotSize = 0;
    KCfgDevice::configSpan(table.data(), int(table.size()), &gotFirst, &gotSize);
    QCOMPARE(int(gotFirst), first);
    QCOMPARE(int(gotSize), size);
}

void TestCfgDevice::writeConfig()
{
    StubCfgDevice dev;
    buildPage(dev);
    // Values in table order for rows 0 to 7; row 8 gets no entry and is set through its editor
    // instead.
    dev.setValues({2, -2.5, 1.234, true, 3, 65535, 7, 4});
    // Row 8's value must not reach the text, because its key is empty.
    dev.editor<QSpinBox>(8)->setValue(9);
    // The old content is replaced, not appended to.
    QByteArray text("old");
    QCOMPARE(dev.write_config(&text), DevOperOk);
    QCOMPARE(text, SavedText);
}

void TestCfgDevice::savedLoadsBackExactly()
{
    StubCfgDevice dev;
    buildPage(dev);
    dev.setValues({2, -2.5, 1.234, true, 3, 65535, 7, 4});
    QByteArray text;
    QCOMPARE(dev.write_config(&text), DevOperOk);
    const QString saved = dev.values();
    // Other values first, so the read has to restore each one.
    dev.setValues({0, 10, -5, false, 0, 1, 0, 0});
    QCOMPARE(dev.read_config(text, false), DevOperOk);
    QCOMPARE(dev.values(), saved);
    QByteArray again;
    QCOMPARE(dev.write_config(&again), DevOperOk);
    // A second save gives the very same bytes.
    QCOMPARE(again, text);
}

void TestCfgDevice::missingKeyGetsDefault()
{
    StubCfgDevice dev;
    buildPage(dev);
    dev.setValues({2, -2.5, 1.234, true, 3, 65535, 7, 4});
    QByteArray text = SavedText;
    // Mode's line is removed and Count made non-numeric: Mode falls back to its row default 1,
    // Count to 0.
    text.replace("Mode = 2\r\n", "").replace("Count = 65535\r\n", "Count = many\r\n");
    QCOMPARE(dev.read_config(text, false), DevOperOk);
    QCOMPARE(dev.editor<QComboBox>(0)->currentIndex(), 1); // the row's default
    QCOMPARE(dev.editor<QSpinBox>(5)->value(), 0);       // not a number: the default, marked
}

void TestCfgDevice::checkOnlyChangesNothing()
{
    StubCfgDevice dev;
    buildPage(dev);
    dev.setValues({1, 0, 0, false, 0, 0, 0, 0});
    const QString before = dev.values();
    // With the check-only flag the text is judged, but nothing reaches the editors.
    QCOMPARE(dev.read_config(SavedText, true), DevOperOk);
    QCOMPARE(dev.values(), before);
}

void TestCfgDevice::foreignFileRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each text must be refused: another id, another model name, no device section, nothing at
    // all, or bytes that are not text.
    QTest::newRow("other id") << QByteArray(SavedText).replace("id = 80", "id = 81");
    QTest::newRow("other model") << QByteArray(SavedText).replace("670-211", "670-111");
    QTest::newRow("no model section") << QByteArray(SavedText).replace("[Device]", "[Devise]");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray::fromHex("00ff10203040");
}

void TestCfgDevice::foreignFileRefused()
{
    QFETCH(QByteArray, text);
    StubCfgDevice dev;
    buildPage(dev);
    dev.setValues({1, 0.5, 2, false, 1, 10, 2, 3});
    const QString before = dev.values();
    // Refused the same way in both modes, and the page keeps its values.
    QCOMPARE(dev.read_config(text, false), DevOperIncompatibleConfig);
    QCOMPARE(dev.read_config(text, true), DevOperIncompatibleConfig);
    QCOMPARE(dev.values(), before);
}

void TestCfgDevice::writeRefused()
{
    StubCfgDevice dev;
    buildPage(dev);
    // With allowWrite false the save is cancelled and the output buffer stays as it was.
    dev.allowWrite = false;
    QByteArray text("untouched");
    QCOMPARE(dev.write_config(&text), DevOperCancelled);
    QCOMPARE(text, QByteArray("untouched"));
}

void TestCfgDevice::compareToFile()
{
    QTemporaryDir dir;
    StubCfgDevice dev;
    buildPage(dev);
    const QString own = dir.filePath("own.cfg");
    const QString foreign = dir.filePath("foreign.cfg");
    for (const QString& path : {own, foreign}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The foreign file differs only in its id.
        f.write(path == own ? SavedText : QByteArray(SavedText).replace("id = 80", "id = 50"));
    }

    QFile foreignFile(foreign);
    QVERIFY(foreignFile.open(QIODevice::ReadOnly));
    // A refused file gives no tree and records no compare source.
    QVERIFY(!dev.compareToFileBegin(foreignFile));
    QVERIFY(dev.cmpSources.isEmpty());

    QFile ownFile(own);
    QVERIFY(ownFile.open(QIODevice::ReadOnly));
    std::unique_ptr<KConfigTreeItem> tree(dev.compareToFileBegin(ownFile));
    QVERIFY(tree);
    // The accepted file's name, without its folder, is recorded as the compare source.
    QCOMPARE(dev.cmpSources, QStringList{"own.cfg"});
    dev.setValues({0, 0, 0, false, 0, 0, 0, 0});
    const QString before = dev.values();
    // The walk the caller makes shows the file's values beside the editors.
    {
        ccw_t compare(tree.get(), &dev);
        dev.treeRoot()->traverse_children(compare);
    }
    // The file's Mode 2 shows as the list item Fast and Count as its number, while the editors
    // keep their zeros.
    QCOMPARE(compared(dev, 0), QString("Fast"));
    QCOMPARE(compared(dev, 5), QString("65535"));
    QCOMPARE(dev.values(), before);
}

void TestCfgDevice::readFromDevice()
{
    StubCfgDevice dev;
    buildPage(dev);
    MemProto link(64);
    // Byte a of the link memory holds a, so the image shows which addresses were read.
    for (int a = 0; a < 64; ++a)
        link.memory[a] = char(a);
    QByteArray image;
    QVERIFY(dev.readDataFromDevice(&link, image));
    QCOMPARE(link.count(MemProto::ReadCfg), 1);
    // One request gives a 14-byte image, span start plus span size: the two bytes below the span
    // stay 0xFF and the rest are addresses 2..13.
    QCOMPARE(image.size(), 14);
    QCOMPARE(image.left(2), QByteArray(2, char(0xFF)));
    QCOMPARE(image.mid(2), link.memory.mid(2, 12));
}

void TestCfgDevice::readFailureLeavesErasedImage()
{
    StubCfgDevice dev;
    buildPage(dev);
    MemProto link(64);
    link.memory.fill(0x11);
    // Every read fails, so the image, though it held old, becomes 14 bytes of 0xFF.
    link.failReads = true;
    QByteArray image("old");
    QVERIFY(!dev.readDataFromDevice(&link, image));
    QCOMPARE(image, QByteArray(14, char(0xFF)));
    // A link whose memory ends inside the span fails the same way.
    MemProto shortLink(8);
    QVERIFY(!dev.readDataFromDevice(&shortLink, image));
    QCOMPARE(image, QByteArray(14, char(0xFF)));
    // A null link fails as well.
    QVERIFY(!dev.readDataFromDevice(nullptr, image));
}

void TestCfgDevice::noSpanSendsNothing()
{
    StubCfgDevice dev;
    buildPage(dev);
    // With the span gone, the read fails without sending a single request.
    dev.dropSpan();
    MemProto link(64);
    QByteArray image;
    QVERIFY(!dev.readDataFromDevice(&link, image));
    QCOMPARE(link.count(MemProto::ReadCfg), 0);
}

// The unit at the link goes or another takes its place while a write's
// question is open, while its image is built, or under a request: the
// operation fails (its code as ever), nothing reaches a unit after the
// change, the page keeps what it showed, and the words for the main
// window's box say where it stopped. A failure the unit at the link gives
// leaves the code's own message.
void TestCfgDevice::unitGoneOrChanged_data()
{
    // Columns: the operation, when the unit changes, what it becomes, the expected result code,
    // the failure words and the number of accepted writes.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("when");
    QTest::addColumn<quint64>("unitAfter"); // 0 pulled out, 1 the same, 2 another
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("written");
    const QString none;
    // Another unit or none while the question is open writes nothing and gives the words for a
    // write that asked nothing; the same unit lets the one write through.
    QTest::newRow("write, another unit while the question is open")
        << "write" << "question" << quint64(2) << 2 << unitstop::words(unitstop::writeNothingAsked()) << 0;
    QTest::newRow("write, pulled out while the question is open")
        << "write" << "question" << quint64(0) << 2 << unitstop::words(unitstop::writeNothingAsked()) << 0;
    QTest::newRow("write, the same unit through the question") << "write" << "question" << quint64(1) << 0 << none << 1;
    QTest::newRow("write, another unit while the image is built")
        << "write" << "building" << quint64(2) << 2 << unitstop::words(unitstop::writeNothing()) << 0;
    QTest::newRow("write, pulled out under the request")
        << "write" << "request" << quint64(0) << 2 << unitstop::words(unitstop::writePart()) << 0;
    // The same unit under the request: the link refuses, the code stays as ever, and there are no
    // words.
    QTest::newRow("write, refused by the unit at the link") << "write" << "request" << quint64(1) << 2 << none << 0;
    QTest::newRow("read, pulled out under the request")
        << "read" << "request" << quint64(0) << 3 << unitstop::words(unitstop::read()) << 0;
    QTest::newRow("read, another unit under the request")
        << "read" << "request" << quint64(2) << 3 << unitstop::words(unitstop::read()) << 0;
    QTest::newRow("read, refused by the unit at the link") << "read" << "request" << quint64(1) << 3 << none << 0;
    QTest::newRow("compare, pulled out under the request")
        << "compare" << "request" << quint64(0) << 3 << unitstop::words(unitstop::compare()) << 0;
    QTest::newRow("compare, refused by the unit at the link")
        << "compare" << "request" << quint64(1) << 3 << none << 0;
}

void TestCfgDevice::unitGoneOrChanged()
{
    QFETCH(QString, op);
    QFETCH(QString, when);
    QFETCH(quint64, unitAfter);
    QFETCH(int, result);
    QFETCH(QString, words);
    QFETCH(int, written);
    // ScriptedDialogs answers message boxes from its list and records each one.
    ScriptedDialogs dialogs;
    PathDevice dev;
    buildPage(dev);
    // Six values in table order; the page's text is kept to show that the failed operation leaves
    // it alone.
    dev.setValues({2, -2.5, 1.234, true, 3, 65535});
    const QString page = dev.values();
    UnitLink link;
    // Memory is filled with 0x11 and copied, so any write that reaches it shows.
    link.memory.fill(0x11);
    const QByteArray held = link.memory;

    if (when == "question") {
        // The question a series asks on its way; the user says Yes.
        dialogs.answers = {QMessageBox::Yes};
        // The unit changes when the box opens, before the Yes comes back.
        dialogs.onMessage = [&](const ScriptedDialogs::Message&) { link.transport.unit = unitAfter; };
        dev.building = [] {
            kdialogs::message(nullptr, QMessageBox::Warning, "Attention!", "Write data to device?",
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        };
    } else if (when == "building") {
        // The unit changes while the image is built.
        dev.building = [&] { link.transport.unit = unitAfter; };
    } else {
        // The unit changes as the next memory request starts.
        link.underRequest = unitAfter;
    }
    const EDevOperResult got = op == "write" ? dev.write_cfg_to_device(&link)
                               : op == "read" ? dev.read_cfg_from_device(&link)
                                              : dev.compare_to_device(&link);
    QCOMPARE(int(got), result);
    QCOMPARE(dev.takeFailureWords(), words);
    // Taken once.
    QVERIFY(dev.takeFailureWords().isEmpty());
    int took = 0;
    // Only writes the link accepted count toward written.
    for (const MemProto::Request& r : link.of(MemProto::WriteCfg))
        took += r.ok;
    QCOMPARE(took, written);
    if (written == 0)
        QCOMPARE(link.memory.toHex(), held.toHex());
    QCOMPARE(dev.values(), page);
    QVERIFY(dev.cmpSources.isEmpty());
    // Only the question case opens a box.
    QCOMPARE(dialogs.messages.size(), when == "question" ? 1 : 0);
}

// The unit goes or changes while what was read goes on the page: the page
// shows it, the read fails saying so and counts the page modified, and the
// series forgets what it kept of that unit. The same unit throughout reads
// as ever.
void TestCfgDevice::unitGoneWhileTheReadIsShown_data()
{
    QTest::addColumn<quint64>("unitAfter"); // 0 pulled out, 1 the same, 2 another
    QTest::newRow("pulled out") << quint64(0);
    QTest::newRow("another unit") << quint64(2);
    QTest::newRow("the same unit") << quint64(1);
}

void TestCfgDevice::unitGoneWhileTheReadIsShown()
{
    QFETCH(quint64, unitAfter);
    PathDevice dev;
    buildPage(dev);
    dev.setValues({0, 0, 0, false, 0, 0});
    UnitLink link;
    PathDevice source;
    buildPage(source);
    source.setValues({2, -2.5, 1.234, true, 3, 65535});
    // A second page writes its values to the link, giving an image the read can show; its requests
    // are then dropped so the counts start at zero.
    QVERIFY(source.write_cfg_to_device(&link) == DevOperOk);
    const QByteArray held = link.memory;
    link.requests.clear();
    // The unit changes while the read image goes onto the page.
    dev.loading = [&] { link.transport.unit = unitAfter; };
    QSignalSpy modified(&dev, &KDevice::modified);

    const bool stays = unitAfter == 1;
    // With the same unit the read works as ever. With one gone or changed, the read fails with the
    // readShown words, yet the page shows the read values, counts as modified once and reports the
    // unit gone once.
    QCOMPARE(int(dev.read_cfg_from_device(&link)), stays ? int(DevOperOk) : int(DevOperReadFailed));
    QCOMPARE(dev.takeFailureWords(), stays ? QString() : unitstop::words(unitstop::readShown()));
    QCOMPARE(dev.values(), source.values());
    QCOMPARE(modified.count(), stays ? 0 : 1);
    QCOMPARE(dev.unitsLeft, stays ? 0 : 1);
    // Reading never writes: the memory stays as the source wrote it.
    QCOMPARE(link.count(MemProto::WriteCfg), 0);
    QCOMPARE(link.memory.toHex(), held.toHex());
}

void TestCfgDevice::cfgChangedEmitsModified()
{
    StubCfgDevice dev;
    buildPage(dev);
    QSignalSpy spy(&dev, &KDevice::modified);
    // Any change report emits modified once.
    dev.cfgChanged(0);
    QCOMPARE(spy.count(), 1);
}

void TestCfgDevice::multitabFace()
{
    StubCfgDevice dev;
    buildPage(dev);
    // The stacked layout sits on face, and tabs added later switch its pages by index.
    QStackedLayout* pages = dev.initMultitabFace();
    QVERIFY(pages);
    QCOMPARE(pages->parentWidget(), dev.face);
    pages->addWidget(new QLabel("first"));
    pages->addWidget(new QLabel("second"));
    dev.addTab("First");
    dev.addTab("Second");
    dev.tabs->setCurrentIndex(1);
    QCOMPARE(pages->currentIndex(), 1);
    dev.tabs->setCurrentIndex(0);
    QCOMPARE(pages->currentIndex(), 0);
}

QTEST_MAIN(TestCfgDevice)
#include "test_cfgdevice.moc"
