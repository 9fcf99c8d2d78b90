// The one-input models of both analog series, through the plug-in files as
// the program loads them: a device read, then written with no edit, gets its
// image back byte for byte, also the bytes of what the model lacks (the
// second channel of a one-channel model, the input of an output-only
// channel), whatever they hold. Those bytes belong to the device that was
// read: a page that loads another source (a file, the defaults) writes them
// erased, as a new page does.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "memproto.h"
#include "pluginfile.h"
#include "scripteddialogs.h"
#include "vrt_x7x_image.h"

#include <QtTest>

namespace {

struct Series
{
    const char* key;
    int base;       // the image's first address
    int size;       // its length, the check sum last
    int memorySize; // the device's configuration memory
};
const Series vrt670{"vrt_670_plug_r", 2000, 1631, 4096};
const Series vrt271{"vrt_271_plug_r", 300, 724, 1024};

// The linearization table entries of channel 2: the second float of each
// entry pair, in the breakpoint, slope and intercept tables.
QList<int> secondChannelTables(int first, int end)
{
    QList<int> addresses;
    for (int entry = first; entry < end; entry += 8)
        for (int a = entry + 4; a < entry + 8; ++a)
            addresses << a;
    return addresses;
}

// The VRT-670's channel 2 bytes: the second of each pair of byte rows (input
// mode to threshold delay, with the gain code and the segment count), of
// two-byte limits and of four-byte floats, its sensor id and sensor class,
// and its tables.
QList<int> vrt670SecondChannel()
{
    QList<int> addresses;
    for (int a = 2009; a <= 2039; a += 2)
        addresses << a;
    addresses << 2046 << 2047 << 3577;
    for (int a = 2048; a < 2080; a += 4)
        addresses << a + 2 << a + 3;
    for (int a = 2080; a < 2112; a += 8)
        addresses << a + 4 << a + 5 << a + 6 << a + 7;
    return addresses + secondChannelTables(2112, 3576);
}

// An output-only channel 2 (one input, two outputs): its input mode, gain
// code, segment count and tables; its other rows are on its page.
QList<int> vrt670OutputOnly()
{
    return QList<int>{2009, 2013, 2035} + secondChannelTables(2112, 3576);
}

// The VRT-271's channel 2 bytes: its rows, gain code, segment count, the
// calculator's channel 2 rows and its tables.
QList<int> vrt271SecondChannel()
{
    return QList<int>{302, 303, 305, 310, 311, 314, 315, 317, 319, 320, 321, 323, 326, 327, 329, 332, 333, 335, 337,
                      339, 341, 344, 345, 347, 350, 351, 356, 357, 358, 359, 364, 365, 366, 367, 369, 1020, 1021}
           + secondChannelTables(370, 1018);
}

// What the device holds there: any byte, erased or not, NaN or not.
char held(int address, int fill)
{
    return fill < 0 ? char((address * 37 + 11) & 0xFF) : char(fill);
}

} // namespace

class TestOneInputImages : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs;

    PLUGIN_CALLS KDeviceInterface* plug(const Series& s)
    {
        return qobject_cast<KDeviceInterface*>(loadedPluginRoot(PLUGIN_DIR, s.key));
    }

    // What the model's page writes, into a device's memory.
    PLUGIN_CALLS QByteArray written(KDevice* dev, const Series& s)
    {
        MemProto mem(s.memorySize);
        if (dev->write_cfg_to_device(&mem) != DevOperOk)
            return QByteArray();
        return mem.memory;
    }

    static QString differences(const QByteArray& expected, const QByteArray& got, const Series& s)
    {
        QStringList lines;
        for (int a = s.base; a < s.base + s.size && lines.size() < 20; ++a)
            if (expected.at(a) != got.at(a))
                lines << QString("%1: %2 -> %3")
                             .arg(a)
                             .arg(uchar(expected.at(a)), 2, 16, QChar('0'))
                             .arg(uchar(got.at(a)), 2, 16, QChar('0'));
        return lines.join(", ");
    }

private slots:
    void initTestCase()
    {
        for (const Series* s : {&vrt670, &vrt271})
            QVERIFY2(plug(*s), s->key);
    }

    void readThenWrite_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("absent");
        QTest::addColumn<int>("fill"); // -1: a pattern of every kind of byte
        for (int fill : {-1, 0x00, 0x7F}) {
            for (const char* model : {"110", "111", "100", "101"})
                QTest::addRow("VRT-670-%s, fill %d", model, fill)
                    << 670 << QString::fromUtf8("ВРТ-670-%1").arg(model) << vrt670SecondChannel() << fill;
            for (const char* model : {"120", "121"})
                QTest::addRow("VRT-670-%s, fill %d", model, fill)
                    << 670 << QString::fromUtf8("ВРТ-670-%1").arg(model) << vrt670OutputOnly() << fill;
            for (const char* model : {"101", "111"})
                QTest::addRow("VRT-271-%s, fill %d", model, fill)
                    << 271 << QString::fromUtf8("ВРТ-271-%1").arg(model) << vrt271SecondChannel() << fill;
        }
    }

    PLUGIN_CALLS void readThenWrite()
    {
        QFETCH(int, series);
        QFETCH(QString, model);
        QFETCH(QList<int>, absent);
        QFETCH(int, fill);
        const Series& s = series == 670 ? vrt670 : vrt271;
        KDeviceInterface* p = plug(s);
        QVERIFY(p);

        // The device: what a new page of the model writes, and bytes of its
        // own where the model has nothing.
        PluginDevice fresh(makePluginModel(p, model));
        QVERIFY(fresh);
        const QByteArray page = written(fresh.get(), s);
        QVERIFY(!page.isEmpty());
        MemProto device(s.memorySize);
        device.memory = page;
        for (int a : absent)
            device.memory[a] = held(a, fill);
        mendImageCrc(device.memory, s.base, s.size);

        // Read, then written with no edit: byte for byte.
        PluginDevice dev(makePluginModel(p, model));
        QCOMPARE(dev->read_cfg_from_device(&device), DevOperOk);
        const QByteArray back = written(dev.get(), s);
        QVERIFY(!back.isEmpty());
        QVERIFY2(back.mid(s.base, s.size) == device.memory.mid(s.base, s.size),
                 qPrintable(differences(device.memory, back, s)));
        // The same read into the page again, as the program keeps one page.
        QCOMPARE(dev->read_cfg_from_device(&device), DevOperOk);
        QVERIFY2(written(dev.get(), s).mid(s.base, s.size) == device.memory.mid(s.base, s.size),
                 qPrintable(differences(device.memory, written(dev.get(), s), s)));

        // Another source: the page's bytes are that source's alone.
        QByteArray text;
        QCOMPARE(fresh->write_config(&text), DevOperOk);
        QCOMPARE(dev->read_config(text, false), DevOperOk);
        QVERIFY2(written(dev.get(), s).mid(s.base, s.size) == page.mid(s.base, s.size),
                 qPrintable(differences(page, written(dev.get(), s), s)));
        QCOMPARE(dev->read_cfg_from_device(&device), DevOperOk);
        QVERIFY(dev->set_fixed_config(0));
        QVERIFY2(written(dev.get(), s).mid(s.base, s.size) == page.mid(s.base, s.size),
                 qPrintable(differences(page, written(dev.get(), s), s)));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messageTexts().join('\n')));
    }
};

QTEST_MAIN(TestOneInputImages)
#include "test_one_input_images.moc"
