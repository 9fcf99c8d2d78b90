// The VRT-640 device operations over the bus protocol and the simulated
// carriers: the frames of a read and a write, reading into the page and its
// groups, damaged answers, comparisons with a file and with the carrier, and
// the place picture's SVG structure.
#include "kbitwidget.h"
#include "kbussim.h"
#include "kmultidev.h"
#include "ksimserial.h"
#include "kvrt640_form.h"
#include "kvrt640device.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#ifdef TESSALINE_DIAGRAMS
#include <QSvgRenderer>
#endif
#include <QtTest>
#include <memory>

namespace {

enum Items { itemNone = 0, itemUnmonitored = 1, item1Channel = 2, item2Channels = 3, itemVrt10X = 4,
             itemVrt11X = 5, itemVrt12X = 6, itemVrt5XX = 9, itemVrt735 = 10 };

// Bus address of the one simulated carrier; the protocol is built with it, and every frame the
// tests expect starts with its byte 0x0b (11).
const uint8_t busAddress = 11;

// Builds the 16-place model for id 71 only and the 8-place model for any other id, then shows its
// page at 1366x768 so that isVisible checks on rows and combos mean something.
std::unique_ptr<KVRT640> makeDevice(int id)
{
    auto device = std::make_unique<KVRT640>(EVRTDevId(id), id == 71 ? "VRT-640-202" : "VRT-640-102");
    device->face->resize(1366, 768);
    device->face->show();
    return device;
}

// Packs the first two checks into one number: channel 1 counts 1 and channel 2 counts 2, so 3 is
// both checked and 0 neither.
int bits(const KBitWidget* checks)
{
    return (checks->testBit(0) ? 1 : 0) | (checks->testBit(1) ? 2 : 0);
}

// Uses isHidden rather than isVisible, so a check counts as shown even while its whole place row
// is hidden by a grouped group.
bool bitShown(const KBitWidget* checks, int bit)
{
    return !checks->getCheckBox(bit)->isHidden();
}

// The image after a reset to defaults.
QByteArray defaultImage(int places)
{
    // The 26-byte image: five leading bytes, four mask bytes (5 to 8), sixteen place bytes (9 to
    // 24) and a last byte. Other tests show byte 0 as the Modbus address and byte 25 as the
    // fault-status mode.
    QByteArray image = QByteArray::fromHex("0101010104");
    // Mask bits are 0 for a counted channel. The 16-place model counts all, while the 8-place one
    // writes 0xffff into bytes 7 and 8, which hold none of its places.
    image += places == 16 ? QByteArray::fromHex("00000000") : QByteArray::fromHex("0000ffff");
    // Each place byte is 3, the byte the default "2 channels monitored" item writes.
    image += QByteArray(16, char(3));
    image += char(0);
    return image;
}

// What the page shows and the groups it sets, one line each.
QStringList snapshot(KVRT640* device)
{
    // Records everything a failed operation must leave alone: the fault mode, both group types,
    // the group modules and checks, the address, whether compare mode shows, each place's module
    // and checks, and the image. Tests compare two snapshots to prove nothing moved.
    Ui_KVRT640* ui = device->form();
    QStringList lines;
    lines << QString("fault %1").arg(ui->fault_status_combo->currentIndex())
          << QString("types %1 %2").arg(ui->conf_type_combo->currentIndex()).arg(ui->conf_type2_combo->currentIndex())
          << QString("groups %1 %2 %3 %4")
                 .arg(ui->grp_barrier_combo->currentIndex())
                 .arg(bits(device->groupChecks(0)))
                 .arg(ui->grp2_barrier_combo->currentIndex())
                 .arg(bits(device->groupChecks(1)))
          << QString("address %1").arg(device->serialForm()->mb_address_spin->value())
          << QString("compare %1").arg(ui->cmp_dest->isHidden() ? "off" : "on");
    // All sixteen places, also on the 8-place model, whose places 9 to 16 stay in the page
    // although never shown.
    for (int p = 0; p < 16; ++p)
        lines << QString("M%1 %2 %3").arg(p + 1).arg(device->place(p).combo->currentIndex()).arg(bits(device->place(p).checks));
    // The image ends the snapshot so that state no widget shows, such as the checks of hidden
    // places, is compared too.
    lines << QString::fromLatin1(device->imageFromPage().toHex(' '));
    return lines;
}

// The bus in-process: the real bus protocol over a line wired to the carriers.
struct Bus
{
    // Simulated carriers keyed by bus address; their memory is what a write changes and a read
    // returns.
    KBusSim sim;
    // Serial line into the simulator that also records every frame sent in `written`, which the
    // tests inspect.
    KSimSerial line{sim};
    KMultidev proto{busAddress};
    // Sets the line as the protocol's backend before any call, then puts one carrier with the
    // page's device id at address 11, so frames reach a carrier of the same model.
    explicit Bus(int8_t devId)
    {
        proto.set_backend(&line);
        sim.addCarrier(busAddress, devId);
    }
    void setImage(const QByteArray& image)
    {
        // Overwrites the carrier's memory from offset 0 with the image; any bytes after the image
        // stay as they were.
        sim.edit(busAddress, [&](KSimCarrier& c) { c.memory.replace(0, image.size(), image); });
    }
    // Only the first vrt640ImageSize bytes, the span a read or write of the image covers.
    QByteArray image() const { return sim.carrier(busAddress).memory.left(vrt640ImageSize); }
};

// A link that says yes to a read but brings another number of bytes.
class LyingProto : public KMultidev
{
public:
    // Reads here never reach a backend, since read_cfg_data is overridden; the base gets address 8
    // and no backend is set.
    explicit LyingProto(int size) : KMultidev(8), size(size) {}
    // Claims success on every read while the byte count differs from the image, so a device that
    // trusts the return value alone would accept it.
    bool read_cfg_data(unsigned, QByteArray* bytes) override
    {
        *bytes = QByteArray(size, '\0');
        return true;
    }
    // Bytes each read hands back; readWrongLength uses 0, 25 and 27, around the 26-byte image.
    int size;
};

// One drawn shape of the picture with what its group gives it.
struct Shape
{
    // Tag name of the drawn element, for example rect, path or text.
    QString element;
    // Attributes written on the element itself, such as a rect's x, y, width and height.
    QXmlStreamAttributes own;
    // Attributes merged from every enclosing g, an inner group's value replacing an outer one's.
    QMap<QString, QString> group; // fill, stroke, transform, font-size, font-family
    // Simplified content of a text element; empty for every other element.
    QString text;

    QString attr(const char* name) const { return own.value(QLatin1String(name)).toString(); }
    // The translation of the group's matrix.
    QPointF offset() const
    {
        // Takes what lies between the first '(' and the last character and splits it on commas.
        // Six parts give the translation (e, f), for example "matrix(1,0,0,1,222,170)" gives
        // (222,170); any other count gives (0,0).
        const QString m = group.value("transform");
        const QStringList parts = m.mid(m.indexOf('(') + 1).chopped(1).split(',');
        return parts.size() == 6 ? QPointF(parts[4].toDouble(), parts[5].toDouble()) : QPointF();
    }
    bool isRect(double w, double h) const
    {
        // Exact comparison of the parsed width and height, so a rect matches only when both
        // numbers are written as exactly these values.
        return element == "rect" && attr("width").toDouble() == w && attr("height").toDouble() == h;
    }
};

// Flat list of an SVG document's shapes, each carrying the attributes its groups give it, plus the
// root element's width, height and viewBox.
struct Picture
{
    QString width, height, viewBox;
    QList<Shape> shapes;
    bool parsed = false;

    explicit Picture(const QByteArray& svg)
    {
        QXmlStreamReader xml(svg);
        // Stack of merged group attributes: the top map holds all that applies at the current
        // depth.
        QList<QMap<QString, QString>> groups;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString name = xml.name().toString();
                if (name == "svg") {
                    width = xml.attributes().value("width").toString();
                    height = xml.attributes().value("height").toString();
                    viewBox = xml.attributes().value("viewBox").toString();
                } else if (name == "g") {
                    // A new g starts from a copy of its parent's map before adding its own
                    // attributes, so nested groups inherit fill, stroke and transform.
                    QMap<QString, QString> g = groups.isEmpty() ? QMap<QString, QString>() : groups.last();
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        g[a.name().toString()] = a.value().toString();
                    groups.append(g);
                } else if (name != "title" && name != "desc" && name != "defs") {
                    // Any other start element becomes a shape with the current group map; only
                    // title, desc and defs start tags are passed over.
                    Shape s{name, xml.attributes(), groups.isEmpty() ? QMap<QString, QString>() : groups.last(), {}};
                    // readElementText reads up to the text's end tag, so children such as tspan
                    // are folded into the text and never recorded as shapes.
                    if (name == "text")
                        s.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                    shapes.append(s);
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
                // Only g end tags pop the stack, keeping it level with the nesting of groups.
                groups.removeLast();
            }
        }
        // True only when the whole document parsed without an XML error; shapes read before an
        // error stay in the list.
        parsed = !xml.hasError();
    }

    // Shapes passing the test, in document order.
    QList<Shape> where(const std::function<bool(const Shape&)>& test) const
    {
        QList<Shape> out;
        for (const Shape& s : shapes)
            if (test(s))
                out << s;
        return out;
    }
    // Texts with their size, in document order.
    QStringList texts() const
    {
        QStringList out;
        for (const Shape& s : where([](const Shape& s) { return s.element == "text"; }))
            out << s.text + "@" + s.group.value("font-size") + "/" + s.group.value("font-family");
        return out;
    }
    // Filled tag paths: their fill colours.
    QStringList tags() const
    {
        QStringList out;
        for (const Shape& s : where([](const Shape& s) {
                 // A tag is a path whose group has stroke exactly "none" and a fill other than
                 // "none"; a group without a stroke attribute does not count.
                 return s.element == "path" && s.group.value("stroke") == "none" && s.group.value("fill") != "none";
             }))
            out << s.group.value("fill").toLower();
        return out;
    }
};

} // namespace

// Operations through the in-process bus; each test builds its own device and bus, so no carrier
// memory carries over.
class TestVrt640Ops : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    // Fresh scripted dialogs per test, so recorded messages and queued answers never leak from one
    // test into the next.
    void init() { dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void framesAfterReset_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("8 places") << 70;
        QTest::newRow("16 places") << 71;
    }
    void framesAfterReset()
    {
        QFETCH(int, id);
        auto device = makeDevice(id);
        Bus bus{int8_t(id)};
        // Moves the fault mode off its default so the reset has something to undo.
        device->form()->fault_status_combo->setCurrentIndex(1);
        // Reset 0 brings the defaults back; the other file shows any other number refused.
        QVERIFY(device->set_fixed_config(0));

        // A write sends exactly one frame: a fixed prefix starting with the address byte, the
        // whole image, then the CRC that withCrc appends.
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.line.written.size(), 1);
        const QByteArray image = defaultImage(device->places());
        const QByteArray write = KBusSim::withCrc(QByteArray::fromHex("0bc90000001a1a") + image);
        QCOMPARE(bus.line.written.first().toHex(' '), write.toHex(' '));
        // The carrier's memory now holds that image byte for byte.
        QCOMPARE(bus.image().toHex(' '), image.toHex(' '));

        bus.line.written.clear();
        // A read also sends one frame, with no data; its prefix differs from the write's only in
        // its second byte.
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.line.written.size(), 1);
        QCOMPARE(bus.line.written.first().toHex(' '), KBusSim::withCrc(QByteArray::fromHex("0bc80000001a1a")).toHex(' '));
        // The page now shows what was read, so building the image from the page gives the same
        // bytes.
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void readIntoPage()
    {
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray image = defaultImage(16);
        // Byte 0 is the Modbus address; the spin box must show 42 afterwards.
        image[0] = char(42);
        image[1] = char(3);   // 38400
        // Byte 25 is the fault-status mode, here 1, which the fault combo must show.
        image[25] = char(1);
        image[9 + 2] = char(4); // place 3: VRT-670-10X ...
        // Byte 8 holds places 1 to 4 of the 16-place model, two bits each from the low end,
        // channel 1 in the lower bit, set meaning not counted: 0x10 is bit 4, channel 1 of place
        // 3.
        image[8] = char(0x10);  // ... its channel 1 not accounted
        image[9 + 15] = char(0); // place 16 empty
        bus.setImage(image);
        // The read must change the page: every check below differs from the defaults.
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QCOMPARE(device->place(2).combo->currentIndex(), int(itemVrt10X));
        // Channel 1 cleared; the hidden channel 2 carries the image's bit.
        QCOMPARE(bits(device->place(2).checks), 2);
        QVERIFY(bitShown(device->place(2).checks, 0));
        QVERIFY(!bitShown(device->place(2).checks, 1));
        QCOMPARE(device->place(15).combo->currentIndex(), int(itemNone));
        QCOMPARE(device->form()->fault_status_combo->currentIndex(), 1);
        QCOMPARE(device->serialForm()->mb_address_spin->value(), 42);
        QCOMPARE(device->serialForm()->baud_rate_combo->currentText(), QString("38400"));
        // Places that differ leave both groups "Individual" (index 1), so each place row shows.
        QCOMPARE(device->form()->conf_type_combo->currentIndex(), 1);
        QCOMPARE(device->form()->conf_type2_combo->currentIndex(), 1);
        QVERIFY(device->place(2).combo->isVisible());
        // Written back unchanged, the hidden checks of the empty place included.
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
    }

    void readGroupedImage_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("8 places") << 70;
        QTest::newRow("16 places") << 71;
    }
    void readGroupedImage()
    {
        QFETCH(int, id);
        auto device = makeDevice(id);
        Ui_KVRT640* ui = device->form();
        // Both groups start "Individual", so only the read can turn group 1 to "Grouped".
        ui->conf_type_combo->setCurrentIndex(1);
        ui->conf_type2_combo->setCurrentIndex(1);
        Bus bus{int8_t(id)};
        // Places 1 to 8: VRT-670-12X with channel 2 accounted only; places
        // 9 to 16 differ in one place.
        QByteArray image = defaultImage(16);
        // Places 1 to 8 all get byte 6, the VRT-670-12X item.
        for (int p = 0; p < 8; ++p)
            image[9 + p] = char(6);
        if (id == 71) {
            // On the 16-place model bytes 7 and 8 hold places 5 to 8 and 1 to 4; 0x55 sets bits 0,
            // 2, 4 and 6, the channel-1 bit of each place, leaving channel 2 only, so bits() reads
            // 2.
            image[8] = image[7] = char(0x55);
            // Place 13 gets 9, the VRT-5XX item, so group 2's places disagree.
            image[9 + 12] = char(9);
        } else {
            // The 8-place model keeps places 1 to 4 in byte 6 and 5 to 8 in byte 5.
            image[6] = image[5] = char(0x55);
            image[7] = image[8] = char(0x12); // not read by this model
        }
        bus.setImage(image);
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        // Eight agreeing places make group 1 "Grouped", and its row shows their common module and
        // checks.
        QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        QCOMPARE(ui->grp_barrier_combo->currentIndex(), int(itemVrt12X));
        QCOMPARE(bits(device->groupChecks(0)), 2);
        QVERIFY(ui->grp_barrier_combo->isVisible());
        QVERIFY(!device->place(0).combo->isVisible());
        for (int p = 0; p < 8; ++p)
            QCOMPARE(bits(device->place(p).checks), 2);
        // Group 2 stays "Individual": it differs, or the model has none.
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
        // Places 9 to 16 keep mask bits 0, both channels counted.
        for (int p = 8; p < 16; ++p)
            QCOMPARE(bits(device->place(p).checks), 3);
        if (id == 71)
            QCOMPARE(device->place(12).combo->currentIndex(), int(itemVrt5XX));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void badAnswers_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("silent") << int(KSimFault::Silent);
        QTest::newRow("bad CRC") << int(KSimFault::BadCrc);
        QTest::newRow("truncated") << int(KSimFault::Truncated);
        QTest::newRow("count overstates the data") << int(KSimFault::CountLong);
        QTest::newRow("count understates the data") << int(KSimFault::CountShort);
        QTest::newRow("one byte short") << int(KSimFault::FewerData);
    }
    void badAnswers()
    {
        QFETCH(int, fault);
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray image = defaultImage(16);
        // Each place gets item p % 10 + 1, so place 11 wraps back to 1; every byte differs from
        // the defaults.
        for (int p = 0; p < 16; ++p)
            image[9 + p] = char(p % 10 + 1);
        // The mask bytes differ from the defaults as well, so any part of a damaged answer that
        // got through would change the snapshot.
        image[5] = image[6] = image[7] = image[8] = char(0x9c);
        bus.setImage(image);
        // Group 1 "Individual" and a click on place 5's second check give the page state of its
        // own that a failed read must keep.
        device->form()->conf_type_combo->setCurrentIndex(1);
        device->place(4).checks->getCheckBox(1)->click();
        const QStringList before = snapshot(device.get());

        // From here on, every answer of this carrier is damaged in the chosen way.
        bus.sim.setFault(busAddress, KSimFault(fault));
        // Read and compare both fail with DevOperReadFailed, and the snapshot taken before the
        // fault must match after each.
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
        QCOMPARE(device->compare_to_device(&bus.proto), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
        // Nothing from a damaged answer reaches the compare checks: they read 3 on every place.
        for (int p = 0; p < 16; ++p)
            QCOMPARE(bits(device->place(p).cmpChecks), 3);
        // The carrier's memory is what it was.
        QCOMPARE(bus.image(), image);
    }

    void readWrongLength_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("short") << 25;
        QTest::newRow("overlong") << 27;
    }
    void readWrongLength()
    {
        QFETCH(int, size);
        auto device = makeDevice(70);
        // Snapshot of the untouched defaults, since this test has no bus.
        const QStringList before = snapshot(device.get());
        LyingProto link(size);
        // The link reports success, so the refusal here comes from the byte count not matching the
        // image, whether 0, 25 or 27.
        QCOMPARE(device->read_cfg_from_device(&link), DevOperReadFailed);
        QCOMPARE(device->compare_to_device(&link), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
        // A null link gives a failure code instead of being used; a read and a write each have
        // their own code.
        QCOMPARE(device->read_cfg_from_device(nullptr), DevOperReadFailed);
        QCOMPARE(device->write_cfg_to_device(nullptr), DevOperWriteFailed);
    }

    void writeFails()
    {
        auto device = makeDevice(71);
        Bus bus(71);
        const QByteArray held = bus.image();
        device->form()->conf_type_combo->setCurrentIndex(1);
        device->place(0).combo->setCurrentIndex(itemVrt735);
        const QStringList before = snapshot(device.get());
        // With the carrier removed, the frame the write sends gets no answer.
        bus.sim.removeCarrier(busAddress);
        // The failed write leaves the page as the user set it.
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperWriteFailed);
        QCOMPARE(snapshot(device.get()), before);
        // Exactly one frame was sent, so the write is tried once.
        QCOMPARE(bus.line.written.size(), 1);
        Q_UNUSED(held);
    }

    void compareWithFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("carrier.cfg");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A 16-place file with places 1 to 3 only: M1 the VRT-670-10X id with mask 2, M2 id 10
            // (VRT-735) with mask 3, M3 none.
            f.write("[Device]\r\nid = 71\r\nname = VRT-640-202\r\n\r\n"
                    "[Comm]\r\nModbus address = 5\r\n\r\n"
                    "[Slot M1]\r\nBarrier = 4\r\nCh1 mask = 2\r\n\r\n"
                    "[Slot M2]\r\nBarrier = 10\r\nCh1 mask = 3\r\n\r\n"
                    "[Slot M3]\r\nBarrier = 0\r\n\r\n");
        }
        auto device = makeDevice(71);
        Ui_KVRT640* ui = device->form();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing with a file enters compare mode: cmp_dest shows the file's name, and each
        // place the file has shows its module and checks beside the page's own.
        QCOMPARE(device->compare_to_file(file), DevOperOk);
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(ui->cmp_dest->text(), QString("carrier.cfg"));
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(ui->squirrel->isHidden());
#endif
        // Compare mode turns both groups "Individual" so every place row is in sight; leaving it
        // below keeps them so.
        QCOMPARE(ui->conf_type_combo->currentIndex(), 1);
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
        const KVRT640::slot_t& m1 = device->place(0);
        QCOMPARE(m1.cmp->text(), QString("VRT-670-10X"));
        // The mark shows where the file differs: M1 holds VRT-670-10X while the page holds "2
        // channels monitored".
        QVERIFY(!m1.mark->isHidden());
        QCOMPARE(bits(m1.cmpChecks), 2);
        // A one-channel module shows only its first compared check; mask 2 still puts bit 2 in the
        // hidden second one.
        QVERIFY(bitShown(m1.cmpChecks, 0) && !bitShown(m1.cmpChecks, 1));
        const KVRT640::slot_t& m2 = device->place(1);
        QCOMPARE(m2.cmp->text(), QString("VRT-735"));
        // VRT-735 has no channels, so neither compared check shows.
        QVERIFY(!bitShown(m2.cmpChecks, 0) && !bitShown(m2.cmpChecks, 1));
        QCOMPARE(device->place(2).cmp->text(), QString("None"));
        // Place 4 is not in the file: its compared checks keep their look.
        QVERIFY(bitShown(device->place(3).cmpChecks, 0) && bitShown(device->place(3).cmpChecks, 1));
        // The page keeps its own settings.
        QCOMPARE(m1.combo->currentIndex(), int(item2Channels));
        QCOMPARE(bits(m1.checks), 3);

        // Leaving compare mode hides the file's name, marks and compared names, and shows the
        // picture again in the diagram edition.
        device->leave(true);
        QVERIFY(ui->cmp_dest->isHidden());
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(!ui->squirrel->isHidden());
#endif
        QCOMPARE(ui->conf_type_combo->currentIndex(), 1);
        QVERIFY(m1.mark->isHidden());
        QVERIFY(m1.cmp->isHidden());

        // Another model's file fits not: nothing enters compare mode.
        auto eight = makeDevice(70);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QStringList before = snapshot(eight.get());
        // The 8-place model refuses the 16-place file with DevOperIncompatibleConfig and changes
        // nothing, not even to enter compare mode.
        QCOMPARE(eight->compare_to_file(again), DevOperIncompatibleConfig);
        QCOMPARE(snapshot(eight.get()), before);
    }

    void compareWithCarrier()
    {
        auto device = makeDevice(70);
        Ui_KVRT640* ui = device->form();
        Bus bus(70);
        QByteArray image = defaultImage(8);
        image[9] = char(5);  // place 1: VRT-670-11X, channel 1 not accounted
        // On the 8-place model byte 6 holds places 1 to 4; 0x01 is the channel-1 bit of place 1.
        image[6] = char(0x01);
        image[9 + 7] = char(9); // place 8: VRT-5XX
        image[9 + 3] = char(77); // place 4: no such module
        bus.setImage(image);
        // Comparing with the carrier reads it over the bus and names the compare "Device
        // settings".
        QCOMPARE(device->compare_to_device(&bus.proto), DevOperOk);
        QCOMPARE(ui->cmp_dest->text(), QString("Device settings"));
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(device->place(0).cmp->text(), QString("VRT-670-11X"));
        QCOMPARE(bits(device->place(0).cmpChecks), 2);
        QVERIFY(bitShown(device->place(0).cmpChecks, 0) && !bitShown(device->place(0).cmpChecks, 1));
        QVERIFY(!device->place(0).mark->isHidden());
        // The channel mark shows too, since place 1's channels differ from the page's as well as
        // its module.
        QVERIFY(!device->place(0).chMark->isHidden());
        QCOMPARE(device->place(7).cmp->text(), QString("VRT-5XX"));
        // A module the page does not know says what the carrier holds, and
        // differs from the page.
        QCOMPARE(device->place(3).cmp->text(), QString("unknown (77)"));
        QVERIFY(!device->place(3).mark->isHidden());
        // Place 2 holds the default on both sides, so it gets neither mark.
        QVERIFY(device->place(1).mark->isHidden());
        QVERIFY(device->place(1).chMark->isHidden());
        // The page keeps its own.
        QCOMPARE(device->imageFromPage().toHex(' '), defaultImage(8).toHex(' '));
        // Leaving compare mode hides the place marks again.
        device->leave(true);
        QVERIFY(ui->cmp_dest->isHidden());
        QVERIFY(device->place(0).mark->isHidden());
    }

    void updateRefused()
    {
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray firmware(64, 'x');
        // This model has no firmware update: the call fails before a single frame is written.
        QCOMPARE(device->update_fw(&bus.proto, &firmware), DevOperWriteFailed);
        QVERIFY(bus.line.written.isEmpty());
    }

    // ---- the place picture

    void pictureDocument_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("viewBox");
        // The viewBox width follows the places, 600 for 8 and 1000 for 16, with the same height of
        // 700.
        QTest::newRow("8 places") << 70 << "0 0 600 700";
        QTest::newRow("16 places") << 71 << "0 0 1000 700";
    }
    void pictureDocument()
    {
        QFETCH(int, id);
        QFETCH(QString, viewBox);
        auto device = makeDevice(id);
#ifndef TESSALINE_DIAGRAMS
        // The edition without diagrams gives no picture at all.
        QVERIFY(device->slotsSvg().isEmpty());
        Q_UNUSED(viewBox);
#else
        const Picture pic(device->slotsSvg());
        QVERIFY(pic.parsed);
        QCOMPARE(pic.viewBox, viewBox);
        // The place picture is drawn over the background picture and shares its viewBox, so the
        // two stay aligned at any size.
        QVERIFY(device->form()->slots_label->renderer()->isValid());
        QCOMPARE(device->form()->slots_label->renderer()->viewBox(), device->form()->background_label->renderer()->viewBox());
        // Defaults: every place holds "2 channels monitored": a body with two
        // numbered, ticked boxes, no tag, no name.
        const int places = device->places();
        // A 45x435 rect is one place body; with defaults every place has one.
        const QList<Shape> bodies = pic.where([](const Shape& s) { return s.isRect(45, 435); });
        QCOMPARE(bodies.size(), places);
        QList<double> xs;
        for (const Shape& s : bodies) {
            QCOMPARE(s.group.value("fill").toLower(), QString("#ffffff"));
            xs << s.offset().x();
            // Every body sits at y 170 in its group's translation.
            QCOMPARE(s.offset().y(), 170.0);
        }
        for (int p = 0; p < places; ++p)
            QCOMPARE(xs.at(p), p < 8 ? 175.0 + 47 * p : 586.0 + 47 * (p - 8));
        // Two 10x10 channel boxes per place, one for each channel of the default item.
        QCOMPARE(pic.where([](const Shape& s) { return s.isRect(10, 10); }).size(), 2 * places);
        QStringList expected;
        for (int p = 0; p < places; ++p)
            expected << "1@24/Arial" << "2@24/Arial";
        QCOMPARE(pic.texts(), expected);
        // No default place holds a named module, so no tag is drawn.
        QVERIFY(pic.tags().isEmpty());
#endif
    }

    void picturePlaces_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("None") << int(itemNone) << 0 << "" << "";
        QTest::newRow("Unmonitored") << int(itemUnmonitored) << 0 << "" << "";
        QTest::newRow("1 channel monitored") << int(item1Channel) << 1 << "" << "";
        QTest::newRow("VRT-670-10X") << int(itemVrt10X) << 1 << "#000000" << "VRT - 670 - 10X";
        QTest::newRow("VRT-670-12X") << int(itemVrt12X) << 2 << "#000000" << "VRT - 670 - 12X";
        QTest::newRow("VRT-5XX") << int(itemVrt5XX) << 0 << "#be54b3" << "VRT - 5XX";
        QTest::newRow("VRT-735") << int(itemVrt735) << 0 << "#1e50e6" << "VRT - 735";
    }
    void picturePlaces()
    {
#ifndef TESSALINE_DIAGRAMS
        // The place picture exists only when built with diagrams.
        QSKIP("the edition without pictures draws nothing");
#else
        QFETCH(int, item);
        QFETCH(int, boxes);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        auto device = makeDevice(70);
        // Group 1 "Individual", so the place combos, not the group row, decide what is drawn.
        device->form()->conf_type_combo->setCurrentIndex(1);
        // Place 2 holds the module; every other place is empty.
        for (int p = 0; p < 8; ++p)
            device->place(p).combo->setCurrentIndex(p == 1 ? item : itemNone);
        const Picture pic(device->slotsSvg());
        QVERIFY(pic.parsed);
        // Place 2's origin: one step of 47 to the right of place 1 at (175, 170).
        const QPointF place2(175 + 47, 170);
        // A 20x60 rect stands for each empty place: 8 when place 2 is "None" too, else 7.
        QCOMPARE(pic.where([](const Shape& s) { return s.isRect(20, 60); }).size(), item == itemNone ? 8 : 7);
        const QList<Shape> bodies = pic.where([](const Shape& s) { return s.isRect(45, 435); });
        QCOMPARE(bodies.size(), item == itemNone ? 0 : 1);
        if (!bodies.isEmpty())
            QCOMPARE(bodies.first().offset(), place2);
        const QList<Shape> channelBoxes = pic.where([](const Shape& s) { return s.isRect(10, 10); });
        QCOMPARE(channelBoxes.size(), boxes);
        QStringList texts;
        for (int c = 0; c < boxes; ++c) {
            texts << QString("%1@24/Arial").arg(c + 1);
            const Shape& box = channelBoxes.at(c);
            // Box c sits at (7, 92 + 30 c) inside the place: box 1 at (229, 262), box 2 at (229,
            // 292).
            QCOMPARE(box.offset() + QPointF(box.attr("x").toDouble(), box.attr("y").toDouble()),
                     place2 + QPointF(7, 92 + 30 * c));
        }
        // A named module adds its spaced name after the box numbers.
        if (!name.isEmpty())
            texts << name + "@24/Arial";
        QCOMPARE(pic.texts(), texts);
        // Only the VRT modules get a filled tag, black for the VRT-670 ones and their own colour
        // for VRT-5XX and VRT-735.
        QCOMPARE(pic.tags(), tag.isEmpty() ? QStringList() : QStringList{tag});
        // A name runs upwards from the body's foot.
        for (const Shape& s : pic.where([](const Shape& s) { return s.element == "text" && s.text.startsWith("VRT"); }))
            QVERIFY2(s.group.value("transform").startsWith("matrix(0,-1,1,0,") || s.group.value("transform").contains("-1"),
                     qPrintable(s.group.value("transform")));
#endif
    }

    void pictureTicks()
    {
#ifndef TESSALINE_DIAGRAMS
        QSKIP("the edition without pictures draws nothing");
#else
        auto device = makeDevice(70);
        // Group 1 "Individual", so each place can be set on its own.
        device->form()->conf_type_combo->setCurrentIndex(1);
        for (int p = 0; p < 8; ++p)
            device->place(p).combo->setCurrentIndex(itemNone);
        // Place 1: one channel, both bits set; place 2: two channels, channel 1 cleared.
        device->place(0).combo->setCurrentIndex(itemVrt10X);
        // setBit sets channel 2 directly, although the one-channel module hides that check.
        device->place(0).checks->setBit(1, true);
        device->place(1).combo->setCurrentIndex(itemVrt12X);
        // A click clears channel 1 of place 2, leaving channel 2.
        device->place(1).checks->getCheckBox(0)->click();
        // Rebuilds the picture on each call and gathers the offsets of every shape drawn with
        // stroke width 2.
        auto ticks = [&] {
            const Picture pic(device->slotsSvg());
            QList<QPointF> at;
            // A tick is two lines drawn with the 2-unit pen.
            for (const Shape& s : pic.where([](const Shape& s) { return s.group.value("stroke-width") == "2"; }))
                at << s.offset();
            return at;
        };
        const QList<QPointF> drawn = ticks();
        // Channel 1 of place 1 and channel 2 of place 2; nothing for the
        // set bit of the channel place 1's module lacks.
        QSet<QString> where;
        for (const QPointF& p : drawn)
            where << QString("%1,%2").arg(p.x()).arg(p.y());
        // The two lines of a tick share an offset and fold into one set entry: (175 + 7, 170 + 92)
        // is box 1 of place 1, (222 + 7, 170 + 122) is box 2 of place 2.
        QCOMPARE(where, QSet<QString>({"182,262", "229,292"}));
#endif
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestVrt640Ops)
#include "test_vrt640_ops.moc"
