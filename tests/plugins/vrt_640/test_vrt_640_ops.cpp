// The VRT-640 device operations over the bus protocol and the simulated
// carriers: the frames of a read and a write, reading into the page and its
// groups, damaged answers, comparisons with a file and with the carrier, and
// the place picture's SVG structure.
#include "kbitwidget.h"
#include "kbussim.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kmultidev.h"
#include "ksimserial.h"
#include "kvrt640_form.h"
#include "kvrt640device.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "scripteddialogs.h"
#include "userchoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#ifdef TESSALINE_DIAGRAMS
#include <QSvgRenderer>
#endif
#include <QtTest>
#include <memory>

namespace {

enum Items { itemNone = 0, itemUnmonitored = 1, item1Channel = 2, item2Channels = 3, itemVrt10X = 4,
             itemVrt11X = 5, itemVrt12X = 6, itemVrt20X = 7, itemVrt5XX = 9, itemVrt735 = 10 };

const uint8_t busAddress = 11;

std::unique_ptr<KVRT640> makeDevice(int id)
{
    auto device = std::make_unique<KVRT640>(EVRTDevId(id), id == 71 ? "VRT-640-202" : "VRT-640-102");
    device->face->resize(1366, 768);
    device->face->show();
    return device;
}

int bits(const KBitWidget* checks)
{
    return (checks->testBit(0) ? 1 : 0) | (checks->testBit(1) ? 2 : 0);
}

bool bitShown(const KBitWidget* checks, int bit)
{
    return !checks->getCheckBox(bit)->isHidden();
}

// The image after a reset to defaults.
QByteArray defaultImage(int places)
{
    QByteArray image = QByteArray::fromHex("0101010104");
    image += places == 16 ? QByteArray::fromHex("00000000") : QByteArray::fromHex("0000ffff");
    image += QByteArray(16, char(3));
    image += char(0);
    return image;
}

// What the page shows and the groups it sets, one line each.
QStringList snapshot(KVRT640* device)
{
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
    for (int p = 0; p < 16; ++p)
        lines << QString("M%1 %2 %3").arg(p + 1).arg(device->place(p).combo->currentIndex()).arg(bits(device->place(p).checks));
    lines << QString::fromLatin1(device->imageFromPage().toHex(' '));
    return lines;
}

// The bus in-process: the real bus protocol over a line wired to the carriers.
struct Bus
{
    KBusSim sim;
    KSimSerial line{sim};
    KMultidev proto{busAddress};
    explicit Bus(int8_t devId)
    {
        proto.set_backend(&line);
        sim.addCarrier(busAddress, devId);
    }
    void setImage(const QByteArray& image)
    {
        sim.edit(busAddress, [&](KSimCarrier& c) { c.memory.replace(0, image.size(), image); });
    }
    QByteArray image() const { return sim.carrier(busAddress).memory.left(vrt640ImageSize); }
};

// A link that says yes to a read but brings another number of bytes.
class LyingProto : public KMultidev
{
public:
    explicit LyingProto(int size) : KMultidev(8), size(size) {}
    bool read_cfg_data(unsigned, QByteArray* bytes) override
    {
        *bytes = QByteArray(size, '\0');
        return true;
    }
    int size;
};

// One drawn shape of the picture with what its group gives it.
struct Shape
{
    QString element;
    QXmlStreamAttributes own;
    QMap<QString, QString> group; // fill, stroke, transform, font-size, font-family
    QString text;

    QString attr(const char* name) const { return own.value(QLatin1String(name)).toString(); }
    // The translation of the group's matrix.
    QPointF offset() const
    {
        const QString m = group.value("transform");
        const QStringList parts = m.mid(m.indexOf('(') + 1).chopped(1).split(',');
        return parts.size() == 6 ? QPointF(parts[4].toDouble(), parts[5].toDouble()) : QPointF();
    }
    bool isRect(double w, double h) const
    {
        return element == "rect" && attr("width").toDouble() == w && attr("height").toDouble() == h;
    }
};

struct Picture
{
    QString width, height, viewBox;
    QList<Shape> shapes;
    bool parsed = false;

    explicit Picture(const QByteArray& svg)
    {
        QXmlStreamReader xml(svg);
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
                    QMap<QString, QString> g = groups.isEmpty() ? QMap<QString, QString>() : groups.last();
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        g[a.name().toString()] = a.value().toString();
                    groups.append(g);
                } else if (name != "title" && name != "desc" && name != "defs") {
                    Shape s{name, xml.attributes(), groups.isEmpty() ? QMap<QString, QString>() : groups.last(), {}};
                    if (name == "text")
                        s.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                    shapes.append(s);
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
                groups.removeLast();
            }
        }
        parsed = !xml.hasError();
    }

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
                 return s.element == "path" && s.group.value("stroke") == "none" && s.group.value("fill") != "none";
             }))
            out << s.group.value("fill").toLower();
        return out;
    }
};

// The image of the defaults with other checks: checks[p] for place p (bit 0
// channel 1, bit 1 channel 2; set: accounted for).
QByteArray withChecks(QByteArray image, int places, const QMap<int, int>& checks)
{
    QVector<uint8_t> all(places, 3);
    for (auto it = checks.begin(); it != checks.end(); ++it)
        all[it.key()] = uint8_t(it.value());
    vrt640PackMasks(all, &image);
    return image;
}

// The page's file text with place m's "Barrier" (and "Ch1 mask") lines
// replaced; an empty value drops the line.
QByteArray withSlot(QByteArray text, int m, const QString& barrier, const QString& mask = QString())
{
    QString t = QString::fromLatin1(text);
    const QString head = QString("[Slot M%1]\r\n").arg(m);
    const int at = t.indexOf(head);
    Q_ASSERT(at >= 0);
    const int end = t.indexOf("\r\n\r\n", at);
    QString section = t.mid(at, end - at);
    if (!barrier.isNull())
        section.replace(QRegularExpression("Barrier = [^\r]*"), barrier.isEmpty() ? "" : "Barrier = " + barrier);
    if (!mask.isNull())
        section.replace(QRegularExpression("Ch1 mask = [^\r]*"), mask.isEmpty() ? "" : "Ch1 mask = " + mask);
    section.replace("\r\n\r\n", "\r\n");
    t.replace(at, end - at, section);
    return t.toLatin1();
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("source.cfg");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

bool marked(const QWidget* editor)
{
    return editor->styleSheet() == QLatin1String(outOfRangeStyle);
}

// What the page holds and how it shows it, its group widgets only where
// they stand for their places: two pages that give the same here hold the
// same settings.
QStringList held(KVRT640* device)
{
    Ui_KVRT640* ui = device->form();
    QStringList lines;
    lines << QString("types %1 %2").arg(ui->conf_type_combo->currentIndex()).arg(ui->conf_type2_combo->currentIndex());
    for (int g = 0; g < 2; ++g) {
        QComboBox* type = g ? ui->conf_type2_combo : ui->conf_type_combo;
        if (type->currentIndex() == 0 && (g == 0 || device->places() == 16))
            lines << QString("group %1: %2 %3").arg(g).arg((g ? ui->grp2_barrier_combo : ui->grp_barrier_combo)->currentIndex())
                         .arg(bits(device->groupChecks(g)));
    }
    for (int p = 0; p < device->places(); ++p) {
        const KVRT640::slot_t& s = device->place(p);
        lines << QString("M%1 %2 %3 shown %4%5 %6 %7")
                     .arg(p + 1)
                     .arg(s.combo->currentIndex())
                     .arg(bits(s.checks))
                     .arg(bitShown(s.checks, 0))
                     .arg(bitShown(s.checks, 1))
                     .arg(s.combo->placeholderText())
                     .arg(marked(s.combo) ? "marked" : "");
    }
    lines << QString::fromLatin1(device->imageFromPage().toHex(' '));
    return lines;
}

} // namespace

class TestVrt640Ops : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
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
        device->form()->fault_status_combo->setCurrentIndex(1);
        QVERIFY(device->set_fixed_config(0));

        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.line.written.size(), 1);
        const QByteArray image = defaultImage(device->places());
        const QByteArray write = KBusSim::withCrc(QByteArray::fromHex("0bc90000001a1a") + image);
        QCOMPARE(bus.line.written.first().toHex(' '), write.toHex(' '));
        QCOMPARE(bus.image().toHex(' '), image.toHex(' '));

        bus.line.written.clear();
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.line.written.size(), 1);
        QCOMPARE(bus.line.written.first().toHex(' '), KBusSim::withCrc(QByteArray::fromHex("0bc80000001a1a")).toHex(' '));
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void readIntoPage()
    {
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray image = defaultImage(16);
        image[0] = char(42);
        image[1] = char(3);   // 38400
        image[25] = char(1);
        image[9 + 2] = char(4); // place 3: VRT-670-10X ...
        image[8] = char(0x10);  // ... its channel 1 not accounted
        image[9 + 15] = char(0); // place 16 empty
        bus.setImage(image);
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
        ui->conf_type_combo->setCurrentIndex(1);
        ui->conf_type2_combo->setCurrentIndex(1);
        Bus bus{int8_t(id)};
        // Places 1 to 8: VRT-670-12X with channel 2 accounted only; places
        // 9 to 16 differ in one place.
        QByteArray image = defaultImage(16);
        for (int p = 0; p < 8; ++p)
            image[9 + p] = char(6);
        if (id == 71) {
            image[8] = image[7] = char(0x55);
            image[9 + 12] = char(9);
        } else {
            image[6] = image[5] = char(0x55);
            image[7] = image[8] = char(0x12); // not read by this model
        }
        bus.setImage(image);
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        QCOMPARE(ui->grp_barrier_combo->currentIndex(), int(itemVrt12X));
        QCOMPARE(bits(device->groupChecks(0)), 2);
        QVERIFY(ui->grp_barrier_combo->isVisible());
        QVERIFY(!device->place(0).combo->isVisible());
        for (int p = 0; p < 8; ++p)
            QCOMPARE(bits(device->place(p).checks), 2);
        // Group 2 stays "Individual": it differs, or the model has none.
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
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
        for (int p = 0; p < 16; ++p)
            image[9 + p] = char(p % 10 + 1);
        image[5] = image[6] = image[7] = image[8] = char(0x9c);
        bus.setImage(image);
        device->form()->conf_type_combo->setCurrentIndex(1);
        device->place(4).checks->getCheckBox(1)->click();
        const QStringList before = snapshot(device.get());

        bus.sim.setFault(busAddress, KSimFault(fault));
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
        QCOMPARE(device->compare_to_device(&bus.proto), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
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
        const QStringList before = snapshot(device.get());
        LyingProto link(size);
        QCOMPARE(device->read_cfg_from_device(&link), DevOperReadFailed);
        QCOMPARE(device->compare_to_device(&link), DevOperReadFailed);
        QCOMPARE(snapshot(device.get()), before);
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
        bus.sim.removeCarrier(busAddress);
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperWriteFailed);
        QCOMPARE(snapshot(device.get()), before);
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
        QCOMPARE(device->compare_to_file(file), DevOperOk);
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(ui->cmp_dest->text(), QString("carrier.cfg"));
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(ui->squirrel->isHidden());
#endif
        QCOMPARE(ui->conf_type_combo->currentIndex(), 1);
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 1);
        const KVRT640::slot_t& m1 = device->place(0);
        QCOMPARE(m1.cmp->text(), QString("VRT-670-10X"));
        QVERIFY(!m1.mark->isHidden());
        QCOMPARE(bits(m1.cmpChecks), 2);
        QVERIFY(bitShown(m1.cmpChecks, 0) && !bitShown(m1.cmpChecks, 1));
        const KVRT640::slot_t& m2 = device->place(1);
        QCOMPARE(m2.cmp->text(), QString("VRT-735"));
        QVERIFY(!bitShown(m2.cmpChecks, 0) && !bitShown(m2.cmpChecks, 1));
        QCOMPARE(device->place(2).cmp->text(), QString("None"));
        // Place 4 is not in the file: its compared checks keep their look.
        QVERIFY(bitShown(device->place(3).cmpChecks, 0) && bitShown(device->place(3).cmpChecks, 1));
        // The page keeps its own settings.
        QCOMPARE(m1.combo->currentIndex(), int(item2Channels));
        QCOMPARE(bits(m1.checks), 3);

        device->leave(true);
        QVERIFY(ui->cmp_dest->isHidden());
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(!ui->squirrel->isHidden());
#endif
        // The groups are grouped again, as before the comparison.
        QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 0);
        QVERIFY(m1.mark->isHidden());
        QVERIFY(m1.cmp->isHidden());

        // Another model's file fits not: nothing enters compare mode.
        auto eight = makeDevice(70);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QStringList before = snapshot(eight.get());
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
        image[6] = char(0x01);
        image[9 + 7] = char(9); // place 8: VRT-5XX
        image[9 + 3] = char(77); // place 4: no such module
        bus.setImage(image);
        QCOMPARE(device->compare_to_device(&bus.proto), DevOperOk);
        QCOMPARE(ui->cmp_dest->text(), QString("Device settings"));
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(device->place(0).cmp->text(), QString("VRT-670-11X"));
        QCOMPARE(bits(device->place(0).cmpChecks), 2);
        QVERIFY(bitShown(device->place(0).cmpChecks, 0) && !bitShown(device->place(0).cmpChecks, 1));
        QVERIFY(!device->place(0).mark->isHidden());
        QVERIFY(!device->place(0).chMark->isHidden());
        QCOMPARE(device->place(7).cmp->text(), QString("VRT-5XX"));
        // A module the page does not know says what the carrier holds, and
        // differs from the page.
        QCOMPARE(device->place(3).cmp->text(), QString("unknown (77)"));
        QVERIFY(!device->place(3).mark->isHidden());
        QVERIFY(device->place(1).mark->isHidden());
        QVERIFY(device->place(1).chMark->isHidden());
        // The page keeps its own.
        QCOMPARE(device->imageFromPage().toHex(' '), defaultImage(8).toHex(' '));
        device->leave(true);
        QVERIFY(ui->cmp_dest->isHidden());
        QVERIFY(device->place(0).mark->isHidden());
    }



    void updateRefused()
    {
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray firmware(64, 'x');
        QCOMPARE(device->update_fw(&bus.proto, &firmware), DevOperWriteFailed);
        QVERIFY(bus.line.written.isEmpty());
    }


    // A comparison with the carrier or a file, equal or not, changes no
    // setting: nothing is modified, and leaving gives the page back with
    // its groups as they were.
    void comparisonLeavesThePage_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("change");
        for (int id : {70, 71})
            for (bool file : {false, true})
                for (const char* change : {"equal", "one place", "unknown id"})
                    QTest::addRow("%d places, %s, %s", id == 71 ? 16 : 8, file ? "file" : "carrier", change)
                        << id << file << QString(change);
    }
    void comparisonLeavesThePage()
    {
        QFETCH(int, id);
        QFETCH(bool, file);
        QFETCH(QString, change);
        auto device = makeDevice(id);
        Ui_KVRT640* ui = device->form();
        // Group 1 grouped with VRT-670-12X, channel 2 only; group 2 grouped
        // by the defaults.
        ui->grp_barrier_combo->setCurrentIndex(itemVrt12X);
        device->groupChecks(0)->getCheckBox(0)->click();
        QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        QByteArray image = device->imageFromPage();
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        int differs = -1;
        if (change == "one place") {
            differs = 1;
            image[9 + 1] = char(10);
            text = withSlot(text, 2, "10");
        } else if (change == "unknown id") {
            differs = 2;
            image[9 + 2] = char(11);
            text = withSlot(text, 3, "11");
        }
        Bus bus{int8_t(id)};
        bus.setImage(image);
        QTemporaryDir dir;
        QFile source(writeFile(dir, text));
        QVERIFY(source.open(QIODevice::ReadOnly));

        const QStringList before = snapshot(device.get());
        QSignalSpy modified(device.get(), &KDevice::modified);
        QCOMPARE(file ? device->compare_to_file(source) : device->compare_to_device(&bus.proto), DevOperOk);
        QCOMPARE(modified.count(), 0);
        QVERIFY(device->place(0).combo->isVisible());
        for (int p = 0; p < device->places(); ++p) {
            const KVRT640::slot_t& s = device->place(p);
            QCOMPARE(!s.mark->isHidden(), p == differs);
            QVERIFY(s.chMark->isHidden());
        }
        if (differs >= 0)
            QCOMPARE(device->place(differs).cmp->text(), QString(change == "unknown id" ? "unknown (11)" : "VRT-735"));

        device->leave(true);
        QCOMPARE(modified.count(), 0);
        QCOMPARE(snapshot(device.get()), before);
        QVERIFY(ui->grp_barrier_combo->isVisible());
        QVERIFY(!device->place(0).combo->isVisible());
        QCOMPARE(device->place(8).combo->isVisible(), false);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The compare column says what the source holds: a key a file lacks
    // shows what opening the file would put on the page, a code outside a
    // list or an id of no module reads "unknown (N)", marked; leaving gives
    // the page back, nothing modified.
    void compareColumnTruths_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");  // the compare label looked at
        QTest::addColumn<QString>("text");   // what it says; empty: no label looked at
        QTest::addColumn<QString>("marks");  // the marks shown
        QTest::addColumn<int>("checks");     // place 3's compared checks, -1: not looked at
        QTest::newRow("file, M2 without its module") << "file M2 Barrier" << "m2_barrier_cmp"
                                                     << "2 channels monitored" << "m2_barrier_h" << -1;
        QTest::newRow("file, M3 without its checks") << "file M3 Ch1 mask" << "m3_barrier_cmp"
                                                     << "2 channels monitored" << "m3_ch_h" << 1;
        // A missing section gives its rows their defaults, as missing keys.
        QTest::newRow("file, no section M2") << "file M2 section" << "m2_barrier_cmp" << "2 channels monitored"
                                             << "m2_barrier_h" << -1;
        QTest::newRow("file, fault reset code 7") << "file fault 7" << "fault_status_cmp" << "unknown (7)"
                                                  << "fault_status_h" << -1;
        QTest::newRow("file, M2 module id 42") << "file M2 42" << "m2_barrier_cmp" << "unknown (42)"
                                               << "m2_barrier_h" << -1;
        QTest::newRow("carrier, fault reset code 7") << "carrier fault 7" << "fault_status_cmp" << "unknown (7)"
                                                     << "fault_status_h" << -1;
        QTest::newRow("carrier, M2 erased") << "carrier M2 255" << "m2_barrier_cmp" << "unknown (255)"
                                            << "m2_barrier_h" << -1;
        QTest::newRow("carrier, equal") << "carrier" << "m3_barrier_cmp" << "2 channels monitored" << "" << 3;
    }
    void compareColumnTruths()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, marks);
        QFETCH(int, checks);
        auto device = makeDevice(71);
        // The page: M2 VRT-735, the rest the defaults.
        QByteArray image = defaultImage(16);
        image[9 + 1] = char(10);
        Bus bus(71);
        bus.setImage(image);
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QByteArray file;
        QCOMPARE(device->write_config(&file), DevOperOk);

        const QByteArray saved = file;
        QByteArray changed = image;
        if (source == "file M2 Barrier")
            file = withSlot(file, 2, "");
        else if (source == "file M3 Ch1 mask")
            file = withSlot(file, 3, QString(), "");
        else if (source == "file M2 section")
            file = QString::fromLatin1(file).remove(QRegularExpression("\\[Slot M2\\][^\\[]*")).toLatin1();
        else if (source == "file fault 7")
            file.replace("Fault status reset mode = 0", "Fault status reset mode = 7");
        else if (source == "file M2 42")
            file = withSlot(file, 2, "42");
        else if (source == "carrier fault 7")
            changed[25] = char(7);
        else if (source == "carrier M2 255")
            changed[9 + 1] = char(0xFF);
        bus.setImage(changed);
        // Every case changes its source.
        QVERIFY(source == "carrier" || changed != image || file != saved);
        QTemporaryDir dir;
        QFile sourceFile(writeFile(dir, file));
        QVERIFY(sourceFile.open(QIODevice::ReadOnly));

        const QStringList before = snapshot(device.get());
        QSignalSpy modified(device.get(), &KDevice::modified);
        QCOMPARE(source.startsWith("file") ? device->compare_to_file(sourceFile)
                                           : device->compare_to_device(&bus.proto),
                 DevOperOk);
        QCOMPARE(device->face->findChild<QLabel*>(label)->text(), text);
        QStringList shown;
        for (QLabel* l : device->face->findChildren<QLabel*>())
            if (l->objectName().endsWith("_h") && !l->isHidden())
                shown << l->objectName();
        QCOMPARE(shown.join(' '), marks);
        if (checks >= 0)
            QCOMPARE(bits(device->place(2).cmpChecks), checks);
        QCOMPARE(modified.count(), 0);

        device->leave(true);
        QCOMPARE(snapshot(device.get()), before);
        QCOMPARE(modified.count(), 0);
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.image().toHex(' '), image.toHex(' '));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A channel that neither the page's module nor the compared module has
    // is shown by neither, and no mark stands for it.
    void hiddenChannelBits_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<int>("pageItem");
        QTest::addColumn<int>("pageChecks");
        QTest::addColumn<int>("sourceItem");
        QTest::addColumn<int>("sourceChecks");
        QTest::addColumn<bool>("moduleMark");
        QTest::addColumn<bool>("channelMark");
        for (bool file : {false, true}) {
            const char* from = file ? "file" : "carrier";
            QTest::addRow("%s: one channel, its hidden second bit differs", from)
                << file << int(itemVrt10X) << 1 << int(itemVrt10X) << 3 << false << false;
            QTest::addRow("%s: one channel, its bit differs", from)
                << file << int(itemVrt10X) << 1 << int(itemVrt10X) << 2 << false << true;
            QTest::addRow("%s: no channel, both hidden bits differ", from)
                << file << int(itemVrt735) << 0 << int(itemVrt735) << 3 << false << false;
            QTest::addRow("%s: two channels against one, the second shown only there", from)
                << file << int(itemVrt10X) << 1 << int(itemVrt12X) << 3 << true << true;
            QTest::addRow("%s: two channels against one, the same bits", from)
                << file << int(itemVrt10X) << 3 << int(itemVrt12X) << 3 << true << false;
        }
    }
    void hiddenChannelBits()
    {
        QFETCH(bool, file);
        QFETCH(int, pageItem);
        QFETCH(int, pageChecks);
        QFETCH(int, sourceItem);
        QFETCH(int, sourceChecks);
        QFETCH(bool, moduleMark);
        QFETCH(bool, channelMark);
        auto device = makeDevice(71);
        Bus bus(71);
        QByteArray page = withChecks(defaultImage(16), 16, {{0, pageChecks}});
        page[9] = char(pageItem);
        bus.setImage(page);
        QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QCOMPARE(bits(device->place(0).checks), pageChecks);

        QByteArray source = withChecks(defaultImage(16), 16, {{0, sourceChecks}});
        source[9] = char(sourceItem);
        bus.setImage(source);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        text = withSlot(text, 1, QString::number(sourceItem), QString::number(sourceChecks));
        QTemporaryDir dir;
        QFile sourceFile(writeFile(dir, text));
        QVERIFY(sourceFile.open(QIODevice::ReadOnly));

        QCOMPARE(file ? device->compare_to_file(sourceFile) : device->compare_to_device(&bus.proto), DevOperOk);
        const KVRT640::slot_t& m1 = device->place(0);
        QCOMPARE(!m1.mark->isHidden(), moduleMark);
        QCOMPARE(!m1.chMark->isHidden(), channelMark);
        // What the compare column shows of the channels is the source's.
        for (int bit = 0; bit < 2; ++bit)
            if (bitShown(m1.cmpChecks, bit))
                QCOMPARE(m1.cmpChecks->testBit(bit), bool(sourceChecks & (1 << bit)));
        for (int p = 1; p < 16; ++p)
            QVERIFY(device->place(p).mark->isHidden() && device->place(p).chMark->isHidden());

        // Chosen while compared: the module's channels show, and so does
        // every difference in them.
        device->place(0).combo->setCurrentIndex(itemVrt20X);
        QCOMPARE(!m1.chMark->isHidden(), sourceChecks != 3);
        device->leave(true);
    }

    // A carrier or a file that holds a module id of no module: the place
    // says so and is marked, its group stays by place, and Write and Save
    // refuse, naming it, until the user chooses a module. A place the
    // 8-place model never shows carries it unmarked and gives it back as it
    // came.
    // A shown place given a module id that is no number: an id of no
    // module as any other, never taken for none, whatever the place held
    // before (a module, an id of no module, a fraction): no entry, marked
    // with what the file holds, and nothing else marked.
    void shownPlaceGivenNan_data()
    {
        QTest::addColumn<QString>("before"); // null: a fresh page
        QTest::newRow("a fresh page") << QString();
        for (const char* id : {"inf", "-inf", "3.5", "99", "5", "nan"})
            QTest::newRow(id) << QString(id);
    }
    void shownPlaceGivenNan()
    {
        QFETCH(QString, before);
        auto device = makeDevice(71);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        if (!before.isNull())
            QCOMPARE(device->read_config(withSlot(text, 4, before, "1"), false), DevOperOk);
        QCOMPARE(device->read_config(withSlot(text, 4, "nan"), false), DevOperOk);
        const KVRT640::slot_t& s = device->place(3);
        QVERIFY(device->unknownModule(3));
        QCOMPARE(s.combo->currentIndex(), -1);
        QCOMPARE(s.combo->placeholderText(), QString("unknown (nan)"));
        QCOMPARE(device->markedRows(), QStringList{"Slots › M4: unknown (nan)"});
        QVERIFY(!kunheld::isMarked(s.checks));
        QByteArray saved("nothing");
        QCOMPARE(device->write_config(&saved), DevOperCancelled);
        QCOMPARE(saved, QByteArray("nothing"));
        QCOMPARE(dialogs->messages.size(), 1);
        dialogs->messages.clear();
        // The file it came from holds the same.
        QTemporaryDir dir;
        QFile source(writeFile(dir, withSlot(text, 4, "nan")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(device->compare_to_file(source), DevOperOk);
        QCOMPARE(s.cmp->text(), QString("unknown (nan)"));
        QVERIFY(s.mark->isHidden());
        device->leave(true);
    }

    void unknownModuleIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("file");
        for (bool file : {false, true}) {
            const char* from = file ? "file" : "carrier";
            QTest::addRow("16 places, M3, %s", from) << 71 << 2 << file;
            QTest::addRow("16 places, M12, %s", from) << 71 << 11 << file;
            QTest::addRow("8 places, M3, %s", from) << 70 << 2 << file;
            QTest::addRow("8 places, hidden M12, %s", from) << 70 << 11 << file;
        }
    }
    void unknownModuleIds()
    {
        QFETCH(int, id);
        QFETCH(int, place);
        QFETCH(bool, file);
        auto device = makeDevice(id);
        Ui_KVRT640* ui = device->form();
        const bool shown = place < device->places();
        const int unknown = file ? 42 : 11;
        const QString unknownText = QString("unknown (%1)").arg(unknown);
        QByteArray image = defaultImage(device->places());
        image[9 + place] = char(unknown);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        text = withSlot(text, place + 1, QString::number(unknown));
        Bus bus{int8_t(id)};
        bus.setImage(image);
        auto load = [&] {
            if (file)
                QCOMPARE(device->read_config(text, false), DevOperOk);
            else
                QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        };
        load();

        const KVRT640::slot_t& s = device->place(place);
        QCOMPARE(device->unknownModule(place), true);
        if (shown) {
            QCOMPARE(s.combo->currentIndex(), -1);
            QCOMPARE(s.combo->placeholderText(), unknownText);
            QVERIFY(marked(s.combo));
            QVERIFY(s.combo->isVisible());
            QCOMPARE((place < 8 ? ui->conf_type_combo : ui->conf_type2_combo)->currentIndex(), 1);
        } else {
            QCOMPARE(s.combo->currentIndex(), -1);
            QVERIFY(!marked(s.combo));
            QVERIFY(s.combo->placeholderText().isEmpty());
        }
        // Every other place as loaded, none marked.
        for (int p = 0; p < 16; ++p) {
            if (p == place)
                continue;
            QCOMPARE(device->place(p).combo->currentIndex(), int(item2Channels));
            QVERIFY(!marked(device->place(p).combo));
        }
        // Shown: nothing goes out while the place is marked, one box each
        // naming it. Never shown: back as it came, to the carrier and to a file.
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
        QByteArray saved("nothing");
        const QByteArray onCarrier = bus.image();
        const EDevOperResult written = device->write_cfg_to_device(&bus.proto);
        const EDevOperResult savedResult = device->write_config(&saved);
        if (shown) {
            QCOMPARE(written, DevOperCancelled);
            QCOMPARE(savedResult, DevOperCancelled);
            QCOMPARE(bus.image().toHex(' '), onCarrier.toHex(' '));
            QCOMPARE(saved, QByteArray("nothing"));
            QCOMPARE(dialogs->messages.size(), 2);
            for (const ScriptedDialogs::Message& m : dialogs->messages) {
                QCOMPARE(m.title, QString("Data is incorrect"));
                QVERIFY2(m.text.contains(QString("\nSlots › M%1: %2\n").arg(place + 1).arg(unknownText)),
                         qPrintable(m.text));
            }
            dialogs->messages.clear();
        } else {
            QCOMPARE(written, DevOperOk);
            QCOMPARE(savedResult, DevOperOk);
            QCOMPARE(bus.image().toHex(' '), image.toHex(' '));
            QVERIFY(saved.contains(QString("[Slot M%1]\r\nBarrier = %2\r\n").arg(place + 1).arg(unknown).toLatin1()));
        }

        // Compared with what it came from: the column names the id, and the
        // page holds the same one.
        QTemporaryDir dir;
        QFile source(writeFile(dir, text));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(file ? device->compare_to_file(source) : device->compare_to_device(&bus.proto), DevOperOk);
        if (shown) {
            QCOMPARE(s.cmp->text(), unknownText);
            QVERIFY(s.cmp->isVisible());
            QVERIFY(s.mark->isHidden());
            // Either channel may be the module's: both compared bits show.
            QVERIFY(bitShown(s.cmpChecks, 0) && bitShown(s.cmpChecks, 1));
        }
        device->leave(true);
        QCOMPARE(device->unknownModule(place), true);

        if (shown) {
            // A module chosen: the place holds it, unmarked.
            choose(s.combo, itemVrt10X);
            QCOMPARE(device->unknownModule(place), false);
            QVERIFY(!marked(s.combo));
            QVERIFY(s.combo->placeholderText().isEmpty());
            QCOMPARE(int(uchar(device->imageFromPage().at(9 + place))), 4);
            QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
            QCOMPARE(int(uchar(bus.image().at(9 + place))), 4);
            bus.setImage(image);
            load();
            QVERIFY(marked(s.combo));
            QVERIFY(kunheld::isMarked(s.combo));
            QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperCancelled);
            QCOMPARE(dialogs->messages.size(), 1);
            dialogs->messages.clear();
        }
        // Reset: the defaults everywhere, hidden places included.
        QVERIFY(device->set_fixed_config(0));
        QCOMPARE(device->unknownModule(place), false);
        QVERIFY(!marked(s.combo));
        QVERIFY(s.combo->placeholderText().isEmpty());
        QCOMPARE(device->imageFromPage().toHex(' '), defaultImage(device->places()).toHex(' '));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A file's module id that a place the 8-place model never shows keeps
    // (any number: nan and the infinities too): the carrier stores one
    // whole byte, so an id it cannot hold is never written (not erased, not
    // cut), and the box names the place as the file does and how to set
    // it; a save gives the file's text back, its channel number too, as
    // the file holds them (not six digits of them), whatever the page held
    // before.
    void hiddenIdsTheCarrierCannotHold_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("barrier");
        QTest::addColumn<QString>("mask"); // null: the default file's
        QTest::addColumn<QString>("before"); // a file that gave the place this before; null: a fresh page
        QTest::addRow("M12, 300") << 11 << "300" << QString() << QString();
        QTest::addRow("M9, 256") << 8 << "256" << QString() << QString();
        QTest::addRow("M16, negative") << 15 << "-1" << QString() << QString();
        QTest::addRow("M12, a fraction") << 11 << "3.5" << QString() << QString();
        QTest::addRow("M12, beside the top") << 11 << "255.5" << QString() << QString();
        QTest::addRow("M12, nan") << 11 << "nan" << QString() << QString();
        QTest::addRow("M12, nan after 5") << 11 << "nan" << QString() << "5";
        QTest::addRow("M12, nan after inf") << 11 << "nan" << QString() << "inf";
        QTest::addRow("M12, inf after nan") << 11 << "inf" << QString() << "nan";
        QTest::addRow("M10, -inf after 2.5") << 9 << "-inf" << QString() << "2.5";
        QTest::addRow("M12, ten digits") << 11 << "2147483648" << QString() << "5";
        QTest::addRow("M12, seven digits") << 11 << "12.34565" << "12.34565" << QString();
        QTest::addRow("M12, a mask of ten digits") << 11 << "300" << "2147483648" << "5";
        QTest::addRow("M11, a mask of nan") << 10 << "256" << "nan" << "inf";
    }
    void hiddenIdsTheCarrierCannotHold()
    {
        QFETCH(int, place);
        QFETCH(QString, barrier);
        QFETCH(QString, mask);
        QFETCH(QString, before);
        const QString shown = barrier; // the box names the id as the file holds it
        auto device = makeDevice(70);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        if (!before.isNull())
            QCOMPARE(device->read_config(withSlot(text, place + 1, before, "1"), false), DevOperOk);
        text = withSlot(text, place + 1, barrier, mask);
        QCOMPARE(device->read_config(text, false), DevOperOk);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(device->unknownModule(place));

        Bus bus{70};
        const QByteArray onCarrier = bus.image();
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperCancelled);
        QCOMPARE(bus.image().toHex(' '), onCarrier.toHex(' '));
        QCOMPARE(dialogs->messages.size(), 1);
        const ScriptedDialogs::Message box = dialogs->messages.first();
        QCOMPARE(box.title, QString("Data is incorrect"));
        QVERIFY2(box.text.contains(QString("Slot M%1").arg(place + 1)), qPrintable(box.text));
        QVERIFY2(box.text.contains(QString("module id %1").arg(shown)), qPrintable(box.text));
        QVERIFY2(box.text.contains("reset defaults or open a file that sets it"), qPrintable(box.text));
        QVERIFY2(box.text.contains("Nothing was written to the device"), qPrintable(box.text));
        dialogs->messages.clear();

        // A file holds it exactly.
        QByteArray saved;
        QCOMPARE(device->write_config(&saved), DevOperOk);
        QCOMPARE(saved, text);
        QVERIFY(dialogs->messages.isEmpty());

        // With a marked place beside it, one box names both.
        QCOMPARE(device->read_config(withSlot(text, 3, "42"), false), DevOperOk);
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperCancelled);
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages.first().text.contains("Slots › M3"), qPrintable(dialogs->messages.first().text));
        QVERIFY2(dialogs->messages.first().text.contains(QString("Slot M%1").arg(place + 1)),
                 qPrintable(dialogs->messages.first().text));
        dialogs->messages.clear();
        QCOMPARE(bus.image().toHex(' '), onCarrier.toHex(' '));

        // Reset defaults ends it; a file that sets the place too.
        QVERIFY(device->set_fixed_config(0));
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.image().toHex(' '), defaultImage(8).toHex(' '));
        QCOMPARE(device->read_config(text, false), DevOperOk);
        QCOMPARE(device->read_config(withSlot(text, place + 1, "4"), false), DevOperOk);
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(int(uchar(bus.image().at(9 + place))), 4);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A carrier whose places 9 to 16 were never written holds the erased
    // byte there, and so does a file saved from such a page: the 8-place
    // model keeps it and writes it back, asking nothing.
    void hiddenPlacesErased_data()
    {
        QTest::addColumn<bool>("file");
        QTest::newRow("carrier") << false;
        QTest::newRow("file") << true;
    }
    void hiddenPlacesErased()
    {
        QFETCH(bool, file);
        auto device = makeDevice(70);
        QByteArray image = defaultImage(8);
        image.replace(9 + 8, 8, QByteArray(8, char(0xFF)));
        Bus bus{70};
        if (file) {
            QByteArray text;
            QCOMPARE(device->write_config(&text), DevOperOk);
            for (int place = 9; place <= 16; ++place)
                text = withSlot(text, place, "255");
            QCOMPARE(device->read_config(text, false), DevOperOk);
        } else {
            bus.setImage(image);
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
            bus.setImage(defaultImage(8));
        }
        for (int p = 8; p < 16; ++p)
            QVERIFY(device->unknownModule(p));
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QCOMPARE(bus.image().toHex(' '), image.toHex(' '));
        QByteArray saved;
        QCOMPARE(device->write_config(&saved), DevOperOk);
        for (int place = 9; place <= 16; ++place)
            QVERIFY2(saved.contains(QString("[Slot M%1]\r\nBarrier = 255\r\n").arg(place).toLatin1()),
                     saved.constData());
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messageTexts().join(" / ")));
    }

    // A load ends with the page holding what the carrier or the file holds,
    // whatever the page showed before.
    void loadsKeepWhatTheyLoad_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("file");
        for (int id : {70, 71})
            for (const char* before : {"fresh", "grouped", "by place", "unknown", "marked", "compared"})
                for (int source : {0, 1})
                    for (bool file : {false, true})
                        QTest::addRow("%d places, %s page, source %d from %s", id == 71 ? 16 : 8, before, source,
                                      file ? "file" : "carrier")
                            << id << QString(before) << source << file;
    }
    void loadsKeepWhatTheyLoad()
    {
        QFETCH(int, id);
        QFETCH(QString, before);
        QFETCH(int, source);
        QFETCH(bool, file);
        const int places = id == 71 ? 16 : 8;
        // Source 0: groups alike (VRT-670-20X, channel 2 only); source 1:
        // places of every kind, hidden channel bits set and clear.
        QByteArray image = defaultImage(places);
        if (source == 0) {
            for (int p = 0; p < 16; ++p)
                image[9 + p] = char(7);
            QMap<int, int> checks;
            for (int p = 0; p < places; ++p)
                checks[p] = 2;
            image = withChecks(image, places, checks);
            image[25] = char(1);
        } else {
            const char ids[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 0, 6, 2, 9};
            for (int p = 0; p < 16; ++p)
                image[9 + p] = ids[p];
            QMap<int, int> checks{{0, 2}, {1, 1}, {2, 2}, {3, 1}, {4, 3}, {5, 1}, {6, 0}, {7, 2}};
            if (places == 16)
                checks.insert({{8, 0}, {9, 3}, {10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 0}, {15, 3}});
            image = withChecks(image, places, checks);
            image[0] = char(42);
            image[4] = char(30);
        }

        auto load = [&](KVRT640* device) {
            Bus bus{int8_t(id)};
            bus.setImage(image);
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        };
        // The file the source makes, as a page holding it saves it, and the
        // page a fresh model shows after the load: the same whatever page
        // the row starts from, so each is made once (pages are slow to build).
        static QHash<QString, QByteArray> texts;
        static QHash<QString, QStringList> pages;
        const QString sourceKey = QString("%1/%2").arg(id).arg(source);
        const QString loadKey = sourceKey + (file ? "/file" : "/carrier");
        if (!texts.contains(sourceKey)) {
            QByteArray made;
            auto maker = makeDevice(id);
            load(maker.get());
            QCOMPARE(maker->write_config(&made), DevOperOk);
            texts.insert(sourceKey, made);
        }
        const QByteArray text = texts.value(sourceKey);
        auto loadSource = [&](KVRT640* device) {
            if (file)
                QCOMPARE(device->read_config(text, false), DevOperOk);
            else
                load(device);
        };
        if (!pages.contains(loadKey)) {
            auto expectedPage = makeDevice(id);
            loadSource(expectedPage.get());
            pages.insert(loadKey, held(expectedPage.get()));
        }
        const QStringList expected = pages.value(loadKey);

        auto device = makeDevice(id);
        Ui_KVRT640* ui = device->form();
        if (before == "grouped") {
            ui->grp_barrier_combo->setCurrentIndex(itemVrt10X);
            device->groupChecks(0)->getCheckBox(0)->click();
            ui->grp2_barrier_combo->setCurrentIndex(itemVrt735);
        } else if (before == "by place") {
            ui->conf_type_combo->setCurrentIndex(1);
            ui->conf_type2_combo->setCurrentIndex(1);
            for (int p = 0; p < 16; ++p)
                device->place(p).combo->setCurrentIndex((p * 3) % 11);
            device->place(4).checks->getCheckBox(0)->click();
        } else if (before == "unknown") {
            QByteArray odd = defaultImage(places);
            for (int p = 0; p < 16; ++p)
                odd[9 + p] = char(p % 2 ? 11 : 7);
            Bus bus{int8_t(id)};
            bus.setImage(odd);
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
            QVERIFY(device->unknownModule(1));
        } else if (before == "marked") {
            // A file's channel checks outside their row and a module id of
            // no module: both marked until a load gives them values.
            QByteArray odd;
            QCOMPARE(device->write_config(&odd), DevOperOk);
            odd = withSlot(withSlot(odd, 2, QString(), "7"), 3, "42");
            QCOMPARE(device->read_config(odd, false), DevOperOk);
            QVERIFY(kunheld::isMarked(device->place(1).checks));
            QVERIFY(kunheld::isMarked(device->place(2).combo));
        } else if (before == "compared") {
            Bus bus{int8_t(id)};
            QByteArray other = defaultImage(places);
            other[9 + 3] = char(11);
            bus.setImage(other);
            QCOMPARE(device->compare_to_device(&bus.proto), DevOperOk);
            device->leave(true);
        }
        loadSource(device.get());
        QCOMPARE(held(device.get()), expected);
        for (int p = 0; p < 16; ++p)
            QVERIFY(!kunheld::isMarked(device->place(p).combo) && !kunheld::isMarked(device->place(p).checks));
        Bus written{int8_t(id)};
        QCOMPARE(device->write_cfg_to_device(&written.proto), DevOperOk);
        QCOMPARE(written.image().toHex(' '), image.toHex(' '));
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
        QByteArray again;
        QCOMPARE(device->write_config(&again), DevOperOk);
        QCOMPARE(again, text);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // ---- marks: set by a load, cleared by the user's own choice, by a
    // later load and by Reset defaults, and only where the user sees them

    // A place marked by a file (channel number 7 for its checks, or a module
    // id of no module), then one thing the user or a load does to it.
    void marksClear_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stays");
        // A module chosen is the user's word on the module: the checks it
        // would reset keep a file's channel number they cannot hold, marked.
        for (const char* mark : {"mask 7", "module 42"}) {
            QTest::addRow("%s, module chosen", mark) << mark << "module" << (QByteArray(mark) == "mask 7");
            QTest::addRow("%s, grouped with Yes", mark) << mark << "grouped" << false;
            QTest::addRow("%s, Reset defaults", mark) << mark << "reset" << false;
            QTest::addRow("%s, carrier read", mark) << mark << "carrier" << false;
            QTest::addRow("%s, file with the place", mark) << mark << "file" << false;
        }
        QTest::addRow("mask 7, a check clicked") << "mask 7" << "check" << false;
        // A file without the place gives it its defaults, which the page
        // holds: the earlier file's mark goes.
        QTest::addRow("module 42, file without the place") << "module 42" << "file without" << false;
        QTest::addRow("mask 7, file without the place") << "mask 7" << "file without" << false;
    }
    void marksClear()
    {
        QFETCH(QString, mark);
        QFETCH(QString, action);
        QFETCH(bool, stays);
        auto device = makeDevice(71);
        Ui_KVRT640* ui = device->form();
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        const QByteArray plain = text;
        text = mark == "mask 7" ? withSlot(text, 3, QString(), "7") : withSlot(text, 3, "42");
        QCOMPARE(device->read_config(text, false), DevOperOk);
        const KVRT640::slot_t& m3 = device->place(2);
        QWidget* editor = mark == "mask 7" ? static_cast<QWidget*>(m3.checks) : m3.combo;
        QVERIFY(kunheld::isMarked(editor));
        QCOMPARE(ui->conf_type_combo->currentIndex(), 1);

        if (action == "module") {
            m3.combo->setFocus();
            QTest::keyClick(m3.combo, Qt::Key_Down);
            QVERIFY(m3.combo->currentIndex() >= 0);
        } else if (action == "check") {
            QTest::keyClick(m3.checks->getCheckBox(1), Qt::Key_Space);
        } else if (action == "grouped") {
            dialogs->answers = {QMessageBox::Yes};
            ui->conf_type_combo->setFocus();
            QTest::keyClick(ui->conf_type_combo, Qt::Key_Up);
            QCOMPARE(dialogs->messages.size(), 1);
            dialogs->messages.clear();
            QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        } else if (action == "reset") {
            QVERIFY(device->set_fixed_config(0));
        } else if (action == "carrier") {
            Bus bus(71);
            bus.setImage(defaultImage(16));
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        } else if (action == "file") {
            QCOMPARE(device->read_config(plain, false), DevOperOk);
        } else if (action == "file without") {
            const QByteArray without =
                QString::fromLatin1(plain).remove(QRegularExpression("\\[Slot M3\\][^\\[]*")).toLatin1();
            QCOMPARE(device->read_config(without, false), DevOperOk);
        }
        QCOMPARE(kunheld::isMarked(editor), stays);
        QCOMPARE(marked(editor), stays);
        QCOMPARE(device->markedRows().isEmpty(), !stays);
        QByteArray saved;
        QCOMPARE(device->write_config(&saved), stays ? DevOperCancelled : DevOperOk);
        QCOMPARE(dialogs->messages.size(), stays ? 1 : 0);
    }

    // Checks marked for a file's channel number keep it through modules
    // chosen for their place: hidden by a module without channels (the
    // refusal names the modules that show them), shown again, still the
    // file's, until the user clicks one.
    void moduleLeavesMarkedChecks()
    {
        auto device = makeDevice(71);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        QCOMPARE(device->read_config(withSlot(text, 3, QString(), "7"), false), DevOperOk);
        const KVRT640::slot_t& m3 = device->place(2);
        QVERIFY(kunheld::isMarked(m3.checks));
        const int bits = int(m3.checks->testBit(0)) | int(m3.checks->testBit(1)) << 1;

        choose(m3.combo, itemVrt735);
        QVERIFY(kunheld::isMarked(m3.checks));
        QByteArray saved("nothing");
        QCOMPARE(device->write_config(&saved), DevOperCancelled);
        QVERIFY2(dialogs->messages.last().text.contains("(shown when M3 is 1 channel monitored, 2 channels monitored, "),
                 qPrintable(dialogs->messages.last().text));
        dialogs->messages.clear();

        choose(m3.combo, itemVrt12X);
        QVERIFY(kunheld::isMarked(m3.checks));
        QCOMPARE(int(m3.checks->testBit(0)) | int(m3.checks->testBit(1)) << 1, bits);
        QCOMPARE(device->write_config(&saved), DevOperCancelled);
        dialogs->messages.clear();

        m3.checks->getCheckBox(1)->click();
        QVERIFY(!kunheld::isMarked(m3.checks));
        QCOMPARE(device->write_config(&saved), DevOperOk);
    }

    // Channel checks the user cannot see (a place the 8-place model never
    // shows, a module without channels, a module id of no module) keep a
    // file's channel number they cannot hold, unmarked, and give it back as
    // it came; checks the user sees are marked for it.
    void channelNumbersKept_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("barrier");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("shown");
        for (const char* mask : {"7", "-2", "6.5"}) {
            QTest::addRow("8 places, hidden M12, %s", mask) << 70 << 11 << "3" << mask << false;
            QTest::addRow("8 places, hidden M9 of no module, %s", mask) << 70 << 8 << "42" << mask << false;
            QTest::addRow("16 places, M3 VRT-735, %s", mask) << 71 << 2 << "10" << mask << false;
            QTest::addRow("16 places, M3 two channels, %s", mask) << 71 << 2 << "3" << mask << true;
        }
    }
    void channelNumbersKept()
    {
        QFETCH(int, id);
        QFETCH(int, place);
        QFETCH(QString, barrier);
        QFETCH(QString, mask);
        QFETCH(bool, shown);
        auto device = makeDevice(id);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        text = withSlot(text, place + 1, barrier, mask);
        QCOMPARE(device->read_config(text, false), DevOperOk);
        const KVRT640::slot_t& s = device->place(place);
        QCOMPARE(kunheld::isMarked(s.checks), shown);
        if (shown) {
            QCOMPARE(device->markedRows().size(), 1);
            return;
        }
        // Only the place's module, where it names none, stays marked.
        QCOMPARE(device->markedRows().isEmpty(), barrier != "42" || place >= device->places());
        if (!device->markedRows().isEmpty())
            return;
        QByteArray saved;
        QCOMPARE(device->write_config(&saved), DevOperOk);
        QCOMPARE(saved, text);
        Bus bus{int8_t(id)};
        QCOMPARE(device->write_cfg_to_device(&bus.proto), DevOperOk);
        QVERIFY(dialogs->messages.isEmpty());
        // A module chosen for the place, or the carrier's bits, end it.
        device->place(place).combo->setCurrentIndex(itemVrt12X);
        QCOMPARE(device->write_config(&saved), DevOperOk);
        QVERIFY(saved.contains(QString("[Slot M%1]\r\nBarrier = 6\r\nCh1 mask = 3\r\n").arg(place + 1).toLatin1()));
    }

    // The compare column of values the page cannot hold: the same module id
    // of no module on both sides is equal; a channel number the checks
    // cannot hold differs from everything but the same number kept.
    void compareUnheld_data()
    {
        QTest::addColumn<QString>("page");    // the file the page is loaded from: M3's Barrier / Ch1 mask
        QTest::addColumn<QString>("source");  // the compared file's; "carrier NN": a carrier with id NN
        QTest::addColumn<QString>("text");    // M3's compare label
        QTest::addColumn<bool>("moduleMark");
        QTest::addColumn<bool>("channelMark");
        QTest::newRow("same id of no module") << "42/3" << "42/3" << "unknown (42)" << false << false;
        QTest::newRow("another id of no module") << "42/3" << "43/3" << "unknown (43)" << true << false;
        // A file without the place gives it its defaults, as opening it does.
        QTest::newRow("file without the place") << "42/3" << "-" << "2 channels monitored" << true << true;
        QTest::newRow("carrier, same id") << "carrier 11" << "carrier 11" << "unknown (11)" << false << false;
        QTest::newRow("carrier, another id") << "carrier 11" << "carrier 12" << "unknown (12)" << true << false;
        QTest::newRow("mask 7 against 3") << "3/3" << "3/7" << "2 channels monitored" << false << true;
        QTest::newRow("mask no number") << "3/3" << "3/x" << "2 channels monitored" << false << true;
        QTest::newRow("mask 7 against 7") << "3/7" << "3/7" << "2 channels monitored" << false << false;
        QTest::newRow("mask 7 kept against 3") << "3/7" << "3/3" << "2 channels monitored" << false << true;
        QTest::newRow("mask 7 kept against 6") << "3/7" << "3/6" << "2 channels monitored" << false << true;
    }
    void compareUnheld()
    {
        QFETCH(QString, page);
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(bool, moduleMark);
        QFETCH(bool, channelMark);
        auto device = makeDevice(71);
        QByteArray plain;
        QCOMPARE(device->write_config(&plain), DevOperOk);
        auto fileOf = [&](const QString& m3) {
            if (m3 == "-")
                return QString::fromLatin1(plain).remove(QRegularExpression("\\[Slot M3\\][^\\[]*")).toLatin1();
            return withSlot(plain, 3, m3.section('/', 0, 0), m3.section('/', 1, 1));
        };
        auto imageOf = [&](const QString& m3) {
            QByteArray image = defaultImage(16);
            image[9 + 2] = char(m3.section(' ', 1).toInt());
            return image;
        };
        Bus bus(71);
        if (page.startsWith("carrier")) {
            bus.setImage(imageOf(page));
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        } else {
            QCOMPARE(device->read_config(fileOf(page), false), DevOperOk);
        }
        const QStringList before = snapshot(device.get());
        QTemporaryDir dir;
        QFile file(writeFile(dir, source.startsWith("carrier") ? QByteArray() : fileOf(source)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (source.startsWith("carrier")) {
            bus.setImage(imageOf(source));
            QCOMPARE(device->compare_to_device(&bus.proto), DevOperOk);
        } else {
            QCOMPARE(device->compare_to_file(file), DevOperOk);
        }
        const KVRT640::slot_t& m3 = device->place(2);
        QCOMPARE(m3.cmp->text(), text);
        QVERIFY(m3.cmp->isVisible());
        QCOMPARE(m3.mark->isVisible(), moduleMark);
        QCOMPARE(m3.chMark->isVisible(), channelMark);
        for (int p = 0; p < 16; ++p)
            if (p != 2)
                QVERIFY(!device->place(p).mark->isVisible() && !device->place(p).chMark->isVisible());
        // The user's choice while compared is judged anew.
        if (channelMark && page == "3/3") {
            QTest::keyClick(m3.checks->getCheckBox(0), Qt::Key_Space);
            QVERIFY(m3.chMark->isVisible());
        }
        device->leave(true);
        if (!channelMark || page != "3/3")
            QCOMPARE(snapshot(device.get()), before);
    }

    // A read or an opened file while a comparison is shown: the comparison
    // is left, and the page ends as its source, groups included; Back then
    // changes nothing.
    void loadWhileCompared_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("comparedWithFile");
        QTest::addColumn<bool>("loadFile");
        for (int id : {70, 71})
            for (bool compared : {false, true})
                for (bool load : {false, true})
                    QTest::addRow("%d places, compared with %s, %s", id == 71 ? 16 : 8, compared ? "a file" : "the carrier",
                                  load ? "opened" : "read")
                        << id << compared << load;
    }
    void loadWhileCompared()
    {
        QFETCH(int, id);
        QFETCH(bool, comparedWithFile);
        QFETCH(bool, loadFile);
        const int places = id == 71 ? 16 : 8;
        // The source: every place VRT-670-12X with channel 2 only.
        QByteArray image = defaultImage(places);
        for (int p = 0; p < 16; ++p)
            image[9 + p] = char(6);
        QMap<int, int> checks;
        for (int p = 0; p < places; ++p)
            checks[p] = 2;
        image = withChecks(image, places, checks);
        Bus bus{int8_t(id)};
        bus.setImage(image);
        auto expected = makeDevice(id);
        QCOMPARE(expected->read_cfg_from_device(&bus.proto), DevOperOk);
        QByteArray text;
        QCOMPARE(expected->write_config(&text), DevOperOk);
        QTemporaryDir dir;
        QFile file(writeFile(dir, text));
        QVERIFY(file.open(QIODevice::ReadOnly));

        auto device = makeDevice(id);
        Ui_KVRT640* ui = device->form();
        QCOMPARE(comparedWithFile ? device->compare_to_file(file) : device->compare_to_device(&bus.proto), DevOperOk);
        QVERIFY(!ui->cmp_dest->isHidden());
        QCOMPARE(ui->conf_type_combo->currentIndex(), 1);
        if (loadFile)
            QCOMPARE(device->read_config(text, false), DevOperOk);
        else
            QCOMPARE(device->read_cfg_from_device(&bus.proto), DevOperOk);
        QVERIFY(ui->cmp_dest->isHidden());
        QCOMPARE(held(device.get()), held(expected.get()));
        QCOMPARE(snapshot(device.get()), snapshot(expected.get()));
        QVERIFY(ui->grp_barrier_combo->isVisible());
        QVERIFY(!device->place(0).combo->isVisible());
        QVERIFY(!device->place(0).cmp->isVisible());
        // Back: nothing more to leave.
        device->leave(true);
        QCOMPARE(snapshot(device.get()), snapshot(expected.get()));
        QVERIFY(ui->grp_barrier_combo->isVisible());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A comparison that fails leaves the one shown before, the module id of
    // no module it named included; one that succeeds names only its own.
    void laterComparison_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("a file") << "file";
        QTest::newRow("a file of the other model") << "foreign";
        QTest::newRow("a carrier that does not answer") << "silent";
    }
    void laterComparison()
    {
        QFETCH(QString, second);
        auto device = makeDevice(71);
        Ui_KVRT640* ui = device->form();
        const QStringList before = snapshot(device.get());
        Bus bus(71);
        QByteArray image = defaultImage(16);
        image[9 + 3] = char(77);
        bus.setImage(image);
        QCOMPARE(device->compare_to_device(&bus.proto), DevOperOk);
        QCOMPARE(device->place(3).cmp->text(), QString("unknown (77)"));
        QByteArray text;
        QCOMPARE(makeDevice(second == "foreign" ? 70 : 71)->write_config(&text), DevOperOk);
        QTemporaryDir dir;
        QFile file(writeFile(dir, text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (second == "silent") {
            bus.sim.setFault(busAddress, KSimFault::Silent);
            QCOMPARE(device->compare_to_device(&bus.proto), DevOperReadFailed);
        } else {
            QCOMPARE(device->compare_to_file(file), second == "file" ? DevOperOk : DevOperIncompatibleConfig);
        }
        for (int p = 0; p < 16; ++p)
            QVERIFY2(!device->place(p).cmp->isVisible() || !device->place(p).cmp->text().contains("77"),
                     qPrintable(device->place(p).cmp->text()));
        if (second == "file") {
            QCOMPARE(device->place(3).cmp->text(), QString("2 channels monitored"));
            QVERIFY(!device->place(3).mark->isVisible());
            device->leave(true);
        } else {
            QVERIFY(ui->cmp_dest->isHidden());
            QVERIFY(!device->place(3).cmp->isVisible());
        }
        QCOMPARE(snapshot(device.get()), before);
    }

    // Leaving a comparison gives a group back only where the user left its
    // places as they were; a place the user changed meanwhile stays as the
    // user set it, in sight.
    void leaveAfterChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a module") << "module" << false;
        QTest::newRow("a check") << "check" << false;
        QTest::newRow("a check and back") << "check twice" << true;
    }
    void leaveAfterChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, grouped);
        auto device = makeDevice(71);
        Ui_KVRT640* ui = device->form();
        choose(ui->grp_barrier_combo, itemVrt12X);
        QCOMPARE(ui->conf_type_combo->currentIndex(), 0);
        QByteArray text;
        QCOMPARE(device->write_config(&text), DevOperOk);
        QTemporaryDir dir;
        QFile file(writeFile(dir, text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(device->compare_to_file(file), DevOperOk);
        const KVRT640::slot_t& m3 = device->place(2);
        if (change == "module") {
            choose(m3.combo, itemVrt735);
        } else if (change.startsWith("check")) {
            QTest::keyClick(m3.checks->getCheckBox(0), Qt::Key_Space);
            if (change == "check twice")
                QTest::keyClick(m3.checks->getCheckBox(0), Qt::Key_Space);
        }
        const QByteArray image = device->imageFromPage();
        device->leave(true);
        QCOMPARE(ui->conf_type_combo->currentIndex(), grouped ? 0 : 1);
        QCOMPARE(m3.combo->isVisible(), !grouped);
        QCOMPARE(device->imageFromPage().toHex(' '), image.toHex(' '));
        QCOMPARE(m3.combo->currentIndex(), change == "module" ? int(itemVrt735) : int(itemVrt12X));
        QCOMPARE(ui->conf_type2_combo->currentIndex(), 0);
    }


    // ---- the place picture

    void pictureDocument_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("viewBox");
        QTest::newRow("8 places") << 70 << "0 0 600 700";
        QTest::newRow("16 places") << 71 << "0 0 1000 700";
    }
    void pictureDocument()
    {
        QFETCH(int, id);
        QFETCH(QString, viewBox);
        auto device = makeDevice(id);
#ifndef TESSALINE_DIAGRAMS
        QVERIFY(device->slotsSvg().isEmpty());
        Q_UNUSED(viewBox);
#else
        const Picture pic(device->slotsSvg());
        QVERIFY(pic.parsed);
        QCOMPARE(pic.viewBox, viewBox);
        QVERIFY(device->form()->slots_label->renderer()->isValid());
        QCOMPARE(device->form()->slots_label->renderer()->viewBox(), device->form()->background_label->renderer()->viewBox());
        // Defaults: every place holds "2 channels monitored": a body with two
        // numbered, ticked boxes, no tag, no name.
        const int places = device->places();
        const QList<Shape> bodies = pic.where([](const Shape& s) { return s.isRect(45, 435); });
        QCOMPARE(bodies.size(), places);
        QList<double> xs;
        for (const Shape& s : bodies) {
            QCOMPARE(s.group.value("fill").toLower(), QString("#ffffff"));
            xs << s.offset().x();
            QCOMPARE(s.offset().y(), 170.0);
        }
        for (int p = 0; p < places; ++p)
            QCOMPARE(xs.at(p), p < 8 ? 175.0 + 47 * p : 586.0 + 47 * (p - 8));
        QCOMPARE(pic.where([](const Shape& s) { return s.isRect(10, 10); }).size(), 2 * places);
        QStringList expected;
        for (int p = 0; p < places; ++p)
            expected << "1@30/Arial" << "2@30/Arial";
        QCOMPARE(pic.texts(), expected);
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
        // A module id the program does not know: a module all the same.
        QTest::newRow("id 42") << -1 << 0 << "" << "?";
    }
    void picturePlaces()
    {
#ifndef TESSALINE_DIAGRAMS
        QSKIP("the edition without pictures draws nothing");
#else
        QFETCH(int, item);
        QFETCH(int, boxes);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        auto device = makeDevice(70);
        device->form()->conf_type_combo->setCurrentIndex(1);
        // Place 2 holds the module; every other place is empty.
        for (int p = 0; p < 8; ++p)
            device->place(p).combo->setCurrentIndex(p == 1 && item >= 0 ? item : itemNone);
        if (item < 0) {
            QByteArray text;
            QCOMPARE(device->write_config(&text), DevOperOk);
            QCOMPARE(device->read_config(withSlot(text, 2, "42"), false), DevOperOk);
            QVERIFY(device->unknownModule(1));
        }
        const Picture pic(device->slotsSvg());
        QVERIFY(pic.parsed);
        const QPointF place2(175 + 47, 170);
        QCOMPARE(pic.where([](const Shape& s) { return s.isRect(20, 60); }).size(), item == itemNone ? 8 : 7);
        const QList<Shape> bodies = pic.where([](const Shape& s) { return s.isRect(45, 435); });
        QCOMPARE(bodies.size(), item == itemNone ? 0 : 1);
        if (!bodies.isEmpty())
            QCOMPARE(bodies.first().offset(), place2);
        const QList<Shape> channelBoxes = pic.where([](const Shape& s) { return s.isRect(10, 10); });
        QCOMPARE(channelBoxes.size(), boxes);
        QStringList texts;
        for (int c = 0; c < boxes; ++c) {
            texts << QString("%1@30/Arial").arg(c + 1);
            const Shape& box = channelBoxes.at(c);
            QCOMPARE(box.offset() + QPointF(box.attr("x").toDouble(), box.attr("y").toDouble()),
                     place2 + QPointF(7, 30 + 34 * c));
        }
        if (!name.isEmpty())
            texts << name + "@30/Arial";
        QCOMPARE(pic.texts(), texts);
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
        device->form()->conf_type_combo->setCurrentIndex(1);
        for (int p = 0; p < 8; ++p)
            device->place(p).combo->setCurrentIndex(itemNone);
        // Place 1: one channel, both bits set; place 2: two channels, channel 1 cleared.
        device->place(0).combo->setCurrentIndex(itemVrt10X);
        device->place(0).checks->setBit(1, true);
        device->place(1).combo->setCurrentIndex(itemVrt12X);
        device->place(1).checks->getCheckBox(0)->click();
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
        QCOMPARE(where, QSet<QString>({"182,200", "229,234"}));
#endif
    }
};

QTEST_MAIN(TestVrt640Ops)
#include "test_vrt_640_ops.moc"
