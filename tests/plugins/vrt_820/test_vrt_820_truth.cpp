// What the VRT-820 page says and sends is what the device or the file holds.
// A comparison names every stored code, also one outside a row's list, and
// shows for a key a file lacks what opening the file would show; it changes
// nothing on the page. A read, then a write with no edit, sends the bytes the
// device holds, or is refused with a box naming the rows the page cannot
// show (nothing sent); the same for a file opened and saved. A load ends with
// the page equal to its source, whatever the page showed before. The marks of
// rows that cannot show their value clear as soon as they show a valid one.
#include "kbitwidget.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kvrt820_form.h"
#include "kvrt820device.h"
#include "kvrt820tables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "vrt_820_testing.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int spanStart = 10;
constexpr int spanSize = 28;

const char* const modelNames[vrt820ModelQnty] = {"VRT-820-003", "VRT-820-023", "VRT-820-103",
                                                 "VRT-820-111", "VRT-820-123", "VRT-820-222"};

std::unique_ptr<KVRT820> makePage(int model)
{
    std::unique_ptr<KVRT820> page(createVrt820Device(modelNames[model]));
    page->face->resize(1366, 768);
    return page;
}

// A span with the given bytes set, 0xFF elsewhere; addresses are absolute.
QByteArray span(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray s(spanSize, char(0xFF));
    for (const auto& b : bytes)
        s[b.first - spanStart] = char(b.second);
    return s;
}

QByteArray withByte(QByteArray s, int address, int value)
{
    s[address - spanStart] = char(value);
    return s;
}

// Every row in range: the commutations and codings given, the directions
// they imply, the safe state used with two masks, RS-485 at 9600 baud, two
// stop bits, even parity.
QByteArray held(int tx, int rx, int txCoding, int rxCoding)
{
    const int a = tx >= 0 && tx < 5 && rx >= 0 && rx < 5 ? port_directions[tx][rx][0] : 0;
    const int b = tx >= 0 && tx < 5 && rx >= 0 && rx < 5 ? port_directions[tx][rx][1] : 0;
    return span({{10, tx}, {11, rx}, {14, txCoding}, {15, rxCoding}, {16, a}, {17, b}, {18, 1}, {20, 0x81},
                 {21, 0x3C}, {33, 1}, {34, 3}, {36, 2}, {37, 9}});
}

// A setting of every variant that is not its default, with the UART or a
// receiving port in it where the variant has them.
QByteArray rich(int model)
{
    switch (model) {
    case 0: return held(4, 1, 6, 6);
    case 1: return held(2, 1, 5, 5);
    case 2: return held(0, 3, 7, 7);
    case 3: return held(0, 2, 1, 2);
    case 4: return held(4, 4, 6, 6);
    default: return held(1, 0, 1, 3);
    }
}

QByteArray defaultSpan(int model)
{
    auto page = makePage(model);
    return page->imageFromPage().mid(spanStart);
}

void putSpan(MemProto& mem, const QByteArray& s)
{
    mem.memory.replace(spanStart, spanSize, s);
}

QByteArray sentSpan(const MemProto& mem)
{
    return mem.memory.mid(spanStart, spanSize);
}

int bitsOf(const KBitWidget* w)
{
    int n = 0;
    for (int i = 0; i < w->count(); ++i)
        n |= w->testBit(i) ? 1 << i : 0;
    return n;
}

// The widgets of each table row: editor, compare widget, mark.
struct RowWidgets
{
    const char* editor;
    const char* cmp;
    const char* mark;
};
const RowWidgets rowWidgets[vrt820ParamsQnty] = {
    {"optical_tx_comm_combo", "optical_tx_comm_cmp", "optical_tx_comm_h"},
    {"optical_rx_comm_combo", "optical_rx_comm_cmp", "optical_rx_comm_h"},
    {"optical_tx_coding_combo", "optical_tx_coding_cmp", "optical_tx_coding_h"},
    {"optical_rx_coding_combo", "optical_rx_coding_cmp", "optical_rx_coding_h"},
    {"port1_combo", "port1_cmp", "port1_h"},
    {"port2_combo", "port2_cmp", "port2_h"},
    {"safe_used_combo", "safe_used_cmp", "safe_used_h"},
    {"safe1_bits", "safe1_cmp", "safe1_h"},
    {"safe2_bits", "safe2_cmp", "safe2_h"},
    {"uart_proto_combo", "uart_proto_cmp", "uart_proto_h"},
    {"baud_rate_combo", "baud_rate_cmp", "baud_rate_h"},
    {"stop_bits_combo", "stop_bits_cmp", "stop_bits_h"},
    {"parity_combo", "parity_cmp", "parity_h"},
};

QWidget* editorOf(KVRT820* d, int row)
{
    return d->face->findChild<QWidget*>(rowWidgets[row].editor);
}
QComboBox* comboOf(KVRT820* d, int row)
{
    return qobject_cast<QComboBox*>(editorOf(d, row));
}
QLabel* cmpLabel(KVRT820* d, int row)
{
    return d->face->findChild<QLabel*>(rowWidgets[row].cmp);
}
QLabel* markOf(KVRT820* d, int row)
{
    return d->face->findChild<QLabel*>(rowWidgets[row].mark);
}
// The framework's mark, and what the user sees of it.
bool marked(const QWidget* editor)
{
    const bool styled = editor->styleSheet() == QString(outOfRangeStyle);
    return kunheld::isMarked(editor) && styled;
}

// How plainly an editor's value reads on it: the contrast ratio between
// its commonest colour (the background) and its darkest one, over the
// inner part where the text stands (the arrow of a combo box left out).
double textContrast(QWidget* editor)
{
    const QImage image = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    QHash<QRgb, int> count;
    double darkest = 1;
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 5; x < image.width() * 6 / 10; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++count[pixel];
            darkest = qMin(darkest, luminance(QColor(pixel)));
        }
    QRgb background = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(background))
            background = it.key();
    return (luminance(QColor(background)) + 0.05) / (darkest + 0.05);
}

// What the page shows: every editor with its value, whether it shows and
// whether it is marked; the row labels; the diagram.
QStringList pageState(KVRT820* d)
{
    QStringList lines;
    for (int row = 0; row < vrt820ParamsQnty; ++row) {
        QWidget* editor = editorOf(d, row);
        QString value;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            QStringList offer;
            for (int i = 0; i < combo->count(); ++i)
                offer << combo->itemText(i);
            value = QString("%1 '%2' of [%3]").arg(combo->currentIndex()).arg(combo->currentText(), offer.join('|'));
        } else {
            value = QString::number(bitsOf(qobject_cast<KBitWidget*>(editor)));
        }
        lines << QString("%1: %2%3%4")
                     .arg(rowWidgets[row].editor, value, editor->isHidden() ? " hidden" : "",
                          marked(editor) ? " marked" : "");
    }
    for (QLabel* l : d->face->findChildren<QLabel*>())
        if (l->objectName().endsWith("_label") || l->objectName().endsWith("_caption"))
            lines << l->objectName() + (l->isHidden() ? " hidden" : " shown");
    for (int l = 0; l < KVRT820Layers::LayerCount; ++l) {
        const auto layer = KVRT820Layers::Layer(l);
        lines << QString("layer %1: %2").arg(l).arg(d->diagram().shown(layer) ? d->diagram().loaded(layer) : "-");
    }
    return lines;
}

// The compare texts and marks that show, by row.
QStringList shownCompare(KVRT820* d)
{
    QStringList out;
    for (int row = 0; row < vrt820ParamsQnty; ++row) {
        if (QLabel* cmp = cmpLabel(d, row); cmp && !cmp->isHidden())
            out << QString("%1 = %2").arg(rowWidgets[row].cmp, cmp->text());
        if (!markOf(d, row)->isHidden())
            out << rowWidgets[row].mark;
    }
    return out;
}

QByteArray fileText(KVRT820* d)
{
    QByteArray text;
    d->write_config(&text);
    return text;
}

// The file text with one key of a row given another value, or dropped.
QByteArray withKey(const QByteArray& text, int row, const QByteArray& value, bool drop = false)
{
    const QByteArray section = "[" + params[row].section.toUtf8() + "]";
    const QByteArray key = params[row].name.toUtf8() + " = ";
    QList<QByteArray> lines = text.split('\n');
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('['))
            inSection = line == section;
        else if (inSection && line.startsWith(key)) {
            if (drop)
                lines.removeAt(i);
            else
                lines[i] = key + value + "\r";
            break;
        }
    }
    return lines.join('\n');
}

// The value a file gives a key, or "" when it lacks it.
QByteArray keyValue(const QByteArray& text, int row)
{
    const QByteArray section = "[" + params[row].section.toUtf8() + "]";
    const QByteArray key = params[row].name.toUtf8() + " = ";
    bool inSection = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inSection = line == section;
        else if (inSection && line.startsWith(key))
            return line.mid(key.size());
    }
    return QByteArray();
}

// A file that holds what an image holds, key by key.
QByteArray fileFromImage(int model, const QByteArray& s)
{
    QByteArray text = fileText(makePage(model).get());
    for (int row = 0; row < vrt820ParamsQnty; ++row)
        text = withKey(text, row, QByteArray::number(uchar(s.at(params[row].address - spanStart))));
    return text;
}

// A line coding every direction on that commutation offers: the 8-bit one
// with recovery, the 16-bit one for both ports.
int codingFor(int comm)
{
    return comm == commBoth ? 4 : 3;
}

QString unknown(const QString& code)
{
    return QCoreApplication::translate("KCompare", "unknown (%1)").arg(code);
}

} // namespace

class TestVrt820Truth : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<ScriptedDialogs> dialogs;

    QString writeFile(const QString& name, const QByteArray& text)
    {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(text);
        return f.fileName();
    }

    EDevOperResult compareFile(KVRT820* d, const QByteArray& text)
    {
        QFile f(writeFile("compared.cfg", text));
        if (!f.open(QIODevice::ReadOnly))
            return DevOperFileOpenFailed;
        return d->compare_to_file(f);
    }

    EDevOperResult compareDevice(KVRT820* d, const QByteArray& s)
    {
        MemProto mem;
        putSpan(mem, s);
        return d->compare_to_device(&mem);
    }

    EDevOperResult read(KVRT820* d, const QByteArray& s)
    {
        MemProto mem;
        putSpan(mem, s);
        return d->read_cfg_from_device(&mem);
    }

    // The one box a refused write or save shows: the series' wording, and
    // every row named, one a line.
    void checkRefusalBox(const QStringList& rows, bool save = false)
    {
        QCOMPARE(dialogs->messages.size(), 1);
        const ScriptedDialogs::Message m = dialogs->messages.takeFirst();
        QCOMPARE(m.title, QString("Data is incorrect"));
        QCOMPARE(m.icon, QMessageBox::Critical);
        for (const QString& row : rows)
            QVERIFY2(m.text.contains("\n" + row + "\n"), qPrintable(m.text + " lacks " + row));
        QVERIFY2(m.text.endsWith(save ? "Nothing was saved!" : "Nothing was written to the device!"),
                 qPrintable(m.text));
    }

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }
    void init() { dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup()
    {
        // Every box a test expects it takes. The script goes first, so that
        // a failing check leaves no box to a real dialog.
        const QStringList texts = dialogs->messageTexts();
        dialogs.reset();
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(" / ")));
    }

    // ---- comparing

    // A code outside a row's list says so, translated, and is marked: in a
    // fresh window (where the form's placeholder stood) and after a
    // comparison that showed another text.
    void compareOutOfList_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        const QByteArray plain = held(2, 1, 3, 3);  // port 2 out, port 1 in
        const QByteArray uart = held(4, 1, 3, 3);   // the UART rows show
        struct Case
        {
            const char* name;
            QByteArray page;
            int row;
            int code;
        };
        const Case cases[] = {
            {"receiver erased", plain, vrt820RowRxComm, 255},
            {"transmitter 5", plain, vrt820RowTxComm, 5},
            {"transmitter coding 0", plain, vrt820RowTxCoding, 0},
            {"receiver coding 8", plain, vrt820RowRxCoding, 8},
            {"port 1 direction 3", plain, vrt820RowPort1Dir, 3},
            {"safe state used 2", plain, vrt820RowSafeUsed, 2},
            {"baud 0", uart, vrt820RowBaudRate, 0},
            {"baud 11", uart, vrt820RowBaudRate, 11},
            {"stop bits 3", uart, vrt820RowStopBits, 3},
            {"parity 6", uart, vrt820RowParity, 6},
            {"parity erased", uart, vrt820RowParity, 255},
        };
        for (const Case& c : cases) {
            const QByteArray code = QByteArray::number(c.code);
            QTest::addRow("device, %s", c.name)
                << false << c.page << c.row << code << unknown(QString::number(c.code));
            QTest::addRow("file, %s", c.name) << true << c.page << c.row << code << unknown(QString::number(c.code));
        }
        QTest::newRow("file, not a number") << true << plain << int(vrt820RowRxComm) << QByteArray("two")
                                            << unknown("two");
        QTest::newRow("file, a fraction") << true << uart << int(vrt820RowBaudRate) << QByteArray("2.5")
                                          << unknown("2.5");
    }
    void compareOutOfList()
    {
        QFETCH(bool, withFile);
        QFETCH(QByteArray, page);
        QFETCH(int, row);
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        auto d = makePage(0);
        QCOMPARE(read(d.get(), page), DevOperOk);
        const QStringList before = pageState(d.get());
        QSignalSpy changed(d.get(), &KDevice::modified);
        const QByteArray own = fileText(d.get());
        const QByteArray other = withKey(own, row, value);
        const QByteArray otherImage = withByte(page, params[row].address, value.toInt());
        auto compare = [&](bool same) {
            if (withFile)
                return compareFile(d.get(), same ? own : other);
            return compareDevice(d.get(), same ? page : otherImage);
        };
        for (int pass = 0; pass < 2; ++pass) {
            // Fresh, then after an equal comparison that named the page's value.
            QCOMPARE(compare(false), DevOperOk);
            QCOMPARE(cmpLabel(d.get(), row)->text(), shown);
            QVERIFY(!cmpLabel(d.get(), row)->isHidden());
            QVERIFY(!markOf(d.get(), row)->isHidden());
            d->leave(true);
            QCOMPARE(compare(true), DevOperOk);
            QCOMPARE(cmpLabel(d.get(), row)->text(), comboOf(d.get(), row)->currentText());
            QVERIFY(markOf(d.get(), row)->isHidden());
            d->leave(true);
        }
        QCOMPARE(pageState(d.get()), before);
        QCOMPARE(changed.count(), 0);
    }

    // A safe-state mask a file holds that no mask is: its compare cell says
    // so plainly instead of showing bits, and is marked as different; a mask
    // is shown as bits again by the next comparison. A mask the page keeps
    // but cannot show equals no compared one.
    void compareMaskNoMask_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        for (int row : {int(vrt820RowSafe1), int(vrt820RowSafe2)}) {
            const char* port = row == vrt820RowSafe1 ? "port 1" : "port 2";
            QTest::addRow("%s 300", port) << row << QByteArray("300") << unknown("300");
            QTest::addRow("%s 256", port) << row << QByteArray("256") << unknown("256");
            QTest::addRow("%s -1", port) << row << QByteArray("-1") << unknown("-1");
            QTest::addRow("%s 2.5", port) << row << QByteArray("2.5") << unknown("2.5");
            QTest::addRow("%s abc", port) << row << QByteArray("abc") << unknown("abc");
        }
    }
    void compareMaskNoMask()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        const int port = row == vrt820RowSafe1 ? 1 : 2;
        // Both ports receive and the safe state is used: both masks show.
        const QByteArray page = held(0, 3, 3, 4);
        auto d = makePage(0);
        d->face->show();
        QCOMPARE(read(d.get(), page), DevOperOk);
        QVERIFY(d->safeBits(port)->isVisible());
        const QStringList before = pageState(d.get());
        const QByteArray own = fileText(d.get());
        QLabel* text = d->safeCmpText(port);
        KBitWidget* bits = d->safeCmpBits(port);
        QLabel* mark = markOf(d.get(), row);
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(compareFile(d.get(), withKey(own, row, value)), DevOperOk);
            QVERIFY(text->isVisible());
            QCOMPARE(text->text(), shown);
            QVERIFY(!bits->isVisible());
            QVERIFY(mark->isVisible());
            d->leave(true);
            QVERIFY(!text->isVisible() && !bits->isVisible() && !mark->isVisible());
            // The page's own mask: bits, equal.
            QCOMPARE(compareFile(d.get(), own), DevOperOk);
            QVERIFY(bits->isVisible());
            QVERIFY(!text->isVisible());
            QCOMPARE(bitsOf(bits), bitsOf(d->safeBits(port)));
            QVERIFY(!mark->isVisible());
            d->leave(true);
        }
        QCOMPARE(pageState(d.get()), before);

        // The page keeps what the file gave (marked); a device's mask, even
        // one whose bits the editor shows, is not it.
        QCOMPARE(d->read_config(withKey(own, row, value), false), DevOperOk);
        QVERIFY(marked(d->safeBits(port)));
        const int shownBits = bitsOf(d->safeBits(port));
        QCOMPARE(compareDevice(d.get(), withByte(page, params[row].address, shownBits)), DevOperOk);
        QVERIFY(bits->isVisible());
        QCOMPARE(bitsOf(bits), shownBits);
        QVERIFY(mark->isVisible());
        d->leave(true);
        // The same file: what the page keeps cannot be shown either.
        QCOMPARE(compareFile(d.get(), withKey(own, row, value)), DevOperOk);
        QCOMPARE(text->text(), shown);
        QVERIFY(mark->isVisible());
        d->leave(true);
    }

    // Every compare text names what opening the file, or reading the
    // device, would put in that row; a row the file lacks shows the value
    // opening it gives. Marks show exactly where that differs from the page.
    void compareShowsWhatALoadGives_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("dropped"); // the key the file lacks, -1 none
        for (int model = 0; model < vrt820ModelQnty; ++model) {
            QTest::addRow("%s device", modelNames[model]) << model << false << -1;
            QTest::addRow("%s file", modelNames[model]) << model << true << -1;
            for (int row = 0; row < vrt820ParamsQnty; ++row)
                QTest::addRow("%s file without %s %s", modelNames[model], qPrintable(params[row].section),
                              qPrintable(params[row].name))
                    << model << true << row;
        }
    }
    void compareShowsWhatALoadGives()
    {
        QFETCH(int, model);
        QFETCH(bool, withFile);
        QFETCH(int, dropped);
        // The source: a setting other than the page's.
        auto source = makePage(model);
        QCOMPARE(read(source.get(), rich(model)), DevOperOk);
        QByteArray text = fileText(source.get());
        if (dropped >= 0)
            text = withKey(text, dropped, QByteArray(), true);
        auto opened = makePage(model);
        if (withFile)
            QCOMPARE(opened->read_config(text, false), DevOperOk);
        else
            QCOMPARE(read(opened.get(), rich(model)), DevOperOk);

        // The page: its defaults, then after a comparison with the source
        // itself (so that no earlier text can pass for the right one).
        auto d = makePage(model);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                QCOMPARE(compareDevice(d.get(), held(0, 0, 7, 7)), DevOperOk);
                d->leave(true);
            }
            QCOMPARE(withFile ? compareFile(d.get(), text) : compareDevice(d.get(), rich(model)), DevOperOk);
            int shownRows = 0;
            for (int row = 0; row < vrt820ParamsQnty; ++row) {
                QWidget* editor = editorOf(d.get(), row);
                if (editor->isHidden())
                    continue;
                bool differs = false;
                if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                    QLabel* cmp = cmpLabel(d.get(), row);
                    QVERIFY(!cmp->isHidden());
                    // The directions are never taken from a source: one it
                    // holds is named as it is, one it lacks as its commutations
                    // give it.
                    QString expected = comboOf(opened.get(), row)->currentText();
                    if (row == vrt820RowPort1Dir || row == vrt820RowPort2Dir) {
                        const int stored = withFile ? keyValue(text, row).toInt()
                                                    : uchar(rich(model).at(params[row].address - spanStart));
                        if (!withFile || !keyValue(text, row).isEmpty())
                            expected = combo->itemText(stored);
                    }
                    // A value the opened page cannot show is named as the
                    // source holds it.
                    if (expected.isEmpty())
                        QVERIFY(!cmp->text().isEmpty() && cmp->text() != "Compare 1");
                    else
                        QCOMPARE(cmp->text(), expected);
                    differs = cmp->text() != combo->currentText();
                } else {
                    auto* cmp = d->face->findChild<KBitWidget*>(rowWidgets[row].cmp);
                    QCOMPARE(bitsOf(cmp), bitsOf(qobject_cast<KBitWidget*>(editorOf(opened.get(), row))));
                    differs = bitsOf(cmp) != bitsOf(qobject_cast<KBitWidget*>(editor));
                }
                QCOMPARE(!markOf(d.get(), row)->isHidden(), differs);
                ++shownRows;
            }
            QVERIFY(shownRows >= 4);
            d->leave(true);
        }
    }

    // A comparison, equal or not, with the device or a file, never marks
    // the page modified, and leaving it gives the page back exactly.
    void comparisonChangesNothing_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < vrt820ModelQnty; ++model)
            QTest::newRow(modelNames[model]) << model;
    }
    void comparisonChangesNothing()
    {
        QFETCH(int, model);
        auto d = makePage(model);
        QCOMPARE(read(d.get(), rich(model)), DevOperOk);
        const QStringList before = pageState(d.get());
        const QByteArray image = d->imageFromPage();
        const QByteArray text = fileText(d.get());
        QSignalSpy changed(d.get(), &KDevice::modified);
        const QByteArray sources[] = {rich(model), defaultSpan(model), QByteArray(spanSize, char(0xFF))};
        for (const QByteArray& s : sources) {
            QCOMPARE(compareDevice(d.get(), s), DevOperOk);
            d->leave(true);
            QCOMPARE(pageState(d.get()), before);
            QCOMPARE(compareFile(d.get(), withKey(fileFromImage(model, s), vrt820RowBaudRate, "", true)), DevOperOk);
            d->leave(true);
            QCOMPARE(pageState(d.get()), before);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(d->imageFromPage().toHex(' '), image.toHex(' '));
        QCOMPARE(fileText(d.get()), text);
        QCOMPARE(shownCompare(d.get()), QStringList());
    }

    // ---- reading, then writing

    // Rows in use that cannot show what the device holds: Write and Save
    // refuse with one box naming them and send nothing; once the user has
    // chosen, the page is written as it shows.
    void refusedRows_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QStringList>("rows");
        // Each row names what the device holds: an entry of the full lists
        // (also one the page does not offer now), or the code no entry has.
        QTest::newRow("blank baud, stop bits and parity")
            << 0
            << withByte(withByte(withByte(held(4, 1, 3, 3), 34, 0xFF), 36, 0xFF), 37, 0xFF)
            << QStringList{"UART settings › Baud rate: unknown (255)", "UART settings › Parity: unknown (255)",
                           "UART settings › Stop bits: unknown (255)"};
        QTest::newRow("baud 0, stop bits 0, parity 6")
            << 0 << withByte(withByte(withByte(held(1, 4, 3, 3), 34, 0), 36, 0), 37, 6)
            << QStringList{"UART settings › Baud rate: unknown (0)", "UART settings › Parity: unknown (6)",
                           "UART settings › Stop bits: unknown (0)"};
        QTest::newRow("receiver 5") << 0 << held(2, 5, 3, 3)
                                    << QStringList{"Optical receiver settings › Commutation: unknown (5)"};
        QTest::newRow("receiver not offered after two ports")
            << 0 << held(3, 4, 4, 4) << QStringList{"Optical receiver settings › Commutation: UART"};
        QTest::newRow("a coding port 1 does not offer")
            << 0 << held(1, 0, 4, 1)
            << QStringList{"Optical transmitter settings › Line coding: 16 bit with delimiter with recovery"};
        // A direction the user cannot choose says what sets it.
        const QString follows = " (the direction follows the commutation: choose a commutation)";
        QTest::newRow("port directions other than the commutations give")
            << 0 << withByte(withByte(held(2, 1, 3, 3), 16, 0), 17, 0xFF)
            << QStringList{"Port settings › Port 1: Off" + follows, "Port settings › Port 2: unknown (255)" + follows};
        QTest::newRow("safe state used 2") << 3 << withByte(held(0, 2, 1, 2), 18, 2)
                                           << QStringList{"Safe state › In use: unknown (2)"};
    }
    void refusedRows()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, image);
        QFETCH(QStringList, rows);
        auto d = makePage(model);
        MemProto mem;
        putSpan(mem, image);
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        const QStringList shown = pageState(d.get());
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperCancelled);
        QCOMPARE(mem.count(MemProto::WriteCfg), 0);
        checkRefusalBox(rows);
        QByteArray text = "untouched";
        QCOMPARE(d->write_config(&text), DevOperCancelled);
        QCOMPARE(text, QByteArray("untouched"));
        checkRefusalBox(rows, true);
        QCOMPARE(pageState(d.get()), shown);

        // Chosen as a user does: the first entry of each marked row.
        for (int row = 0; row < vrt820ParamsQnty; ++row) {
            QComboBox* combo = comboOf(d.get(), row);
            // A port direction no one edits is set below.
            if (!combo || combo->isHidden() || !combo->isEnabled() || combo->currentIndex() >= 0)
                continue;
            QVERIFY(marked(combo));
            QTest::keyClick(combo, Qt::Key_Home);
            QCOMPARE(combo->currentIndex(), 0);
            QVERIFY(!marked(combo));
        }
        // The directions follow the commutations: choosing one again from
        // its list is the user's word on them.
        if (marked(d->portCombo(1)) || marked(d->portCombo(2))) {
            QComboBox* tx = d->form()->optical_tx_comm_combo;
            emit tx->activated(tx->currentIndex());
            QVERIFY(!marked(d->portCombo(1)) && !marked(d->portCombo(2)));
        }
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(mem.count(MemProto::WriteCfg), 1);
        QCOMPARE(d->write_config(&text), DevOperOk);
        QCOMPARE(sentSpan(mem).toHex(' '), d->imageFromPage().mid(spanStart).toHex(' '));
    }

    // A port direction other than the commutations give is marked on a
    // combo no one edits: its value reads as plainly as any editor's, the
    // page says under the ports' caption how to set it, and choosing a
    // commutation (even the one shown) sets it, the note and the mark gone.
    void markedDirectionReadsAndIsReached_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("commutation"); // the combo the user chooses on
        QTest::addColumn<bool>("same");           // the entry shown chosen again
        // 003: port 2 to port 1, the directions (1, 2) held as (0, 0).
        const QByteArray both = withByte(withByte(held(2, 1, 3, 3), 16, 0), 17, 0);
        // 111: the receiver on both ports, port 2 held as inputs.
        const QByteArray receiverOnly = withByte(held(0, 3, 4, 4), 17, 2);
        // 222: the transmitter from both ports, port 1 held off.
        const QByteArray transmitterOnly = withByte(held(3, 0, 4, 4), 16, 0);
        for (bool file : {false, true}) {
            const char* from = file ? "file" : "device";
            QTest::addRow("003 both, %s, transmitter", from) << 0 << file << both << "optical_tx_comm_combo" << false;
            QTest::addRow("003 both, %s, receiver again", from) << 0 << file << both << "optical_rx_comm_combo" << true;
            QTest::addRow("111 port 2, %s, receiver again", from)
                << 3 << file << receiverOnly << "optical_rx_comm_combo" << true;
            QTest::addRow("222 port 1, %s, transmitter again", from)
                << 5 << file << transmitterOnly << "optical_tx_comm_combo" << true;
        }
    }
    void markedDirectionReadsAndIsReached()
    {
        QFETCH(int, model);
        QFETCH(bool, withFile);
        QFETCH(QByteArray, image);
        QFETCH(QString, commutation);
        QFETCH(bool, same);
        auto d = makePage(model);
        d->face->show();
        QLabel* note = d->directionsNote();
        QVERIFY(!note->isVisible());
        if (withFile)
            QCOMPARE(d->read_config(fileFromImage(model, image), false), DevOperOk);
        else
            QCOMPARE(read(d.get(), image), DevOperOk);
        QList<QComboBox*> unheld;
        for (int port : {1, 2}) {
            QComboBox* direction = d->portCombo(port);
            QVERIFY(!direction->isEnabled());
            const int tx = uchar(image.at(10 - spanStart));
            const int rx = uchar(image.at(11 - spanStart));
            const int stored = uchar(image.at(params[vrt820RowPort1Dir + port - 1].address - spanStart));
            const bool held = stored == port_directions[tx][rx][port - 1];
            QCOMPARE(marked(direction), !held);
            // What the source holds, either way.
            QCOMPARE(direction->currentIndex(), stored < direction->count() ? stored : -1);
            if (held)
                continue;
            unheld << direction;
            QVERIFY2(textContrast(direction) >= 4.5, qPrintable(QString::number(textContrast(direction))));
        }
        QVERIFY(!unheld.isEmpty());
        QVERIFY(note->isVisible());
        QVERIFY(!note->text().isEmpty());

        // The user chooses a commutation from the keyboard.
        auto* comm = d->face->findChild<QComboBox*>(commutation);
        QVERIFY(comm->isVisible() && comm->isEnabled());
        const int shown = comm->currentIndex();
        QTest::keyClick(comm, shown + 1 < comm->count() ? Qt::Key_Down : Qt::Key_Up);
        if (same)
            QTest::keyClick(comm, shown + 1 < comm->count() ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(comm->currentIndex() == shown, same);
        for (QComboBox* direction : unheld)
            QVERIFY(!marked(direction));
        QVERIFY(!note->isVisible());
        MemProto mem;
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        // The directions sent are those the page shows.
        QCOMPARE(int(uchar(sentSpan(mem).at(16 - spanStart))), d->portCombo(1)->currentIndex());
        QCOMPARE(int(uchar(sentSpan(mem).at(17 - spanStart))), d->portCombo(2)->currentIndex());
    }

    // A marked row the page hides names the way to it: the choices that
    // show it, as the lists stand (where the transmitter leaves the
    // receiver no port, the transmitter's entries that free them first), or
    // reset defaults where no choice of this variant shows it. Followed from
    // the keyboard as the words say, each way (every entry it names) leads
    // to the row, whose words until then still name a way; there the user's
    // own value clears the mark, and the page writes.
    void hiddenRowsNameTheirWay_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("edits"); // row, value: the file's keys
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("paths"); // "combo:entry" steps, or "reset"
        const QString tx = "optical_tx_comm_combo:";
        const QString rx = "optical_rx_comm_combo:";
        const QString yes = "safe_used_combo:Yes";
        const QString reset = "not shown on the page now; reset defaults to clear it";
        const QString uart = "shown when the transmitter's or the receiver's Commutation is UART";
        const QString port2 = "shown when the transmitter's Commutation is Off or UART, the receiver's Commutation is "
                              "Port 2 or Two ports and In use is Yes";
        const QString port1 = "shown when the receiver's Commutation is Port 1 and In use is Yes";
        // The port directions in each file are those its commutations give.
        const QStringList transmitterOnBoth{"0", "3", "2", "4", "1", "0", "4", "2", "5", "2", "6", "300"};
        const QStringList receiverOff{"1", "0", "4", "0", "6", "300"};

        QTest::newRow("003 baud rate") << 0 << QStringList{"10", "300"} << int(vrt820RowBaudRate) << uart
                                       << QStringList{tx + "UART", rx + "UART"};
        QTest::newRow("003 transmitter's coding, transmitter off")
            << 0 << QStringList{"0", "0", "5", "0", "2", "300"} << int(vrt820RowTxCoding)
            << "shown when Commutation is Port 2 or UART" << QStringList{tx + "Port 2", tx + "UART"};
        QTest::newRow("003 safe state in use, receiver off")
            << 0 << receiverOff << int(vrt820RowSafeUsed)
            << "shown when the receiver's Commutation is Port 1" << QStringList{rx + "Port 1"};
        QStringList freed;
        for (const char* t : {"Off", "UART"})
            for (const char* r : {"Port 1", "Port 2", "Two ports"})
                freed << tx + t + "," + rx + r;
        QTest::newRow("003 safe state in use, transmitter on both ports")
            << 0 << transmitterOnBoth << int(vrt820RowSafeUsed)
            << "shown when the transmitter's Commutation is Off or UART and the receiver's Commutation is Port 1, "
               "Port 2 or Two ports"
            << freed;
        QTest::newRow("003 port 1's safe state") << 0 << QStringList{"7", "300"} << int(vrt820RowSafe1) << port1
                                                 << QStringList{yes, rx + "Port 1," + yes};
        QStringList toPort2;
        for (const char* t : {"Off", "UART"})
            for (const char* r : {"Port 2", "Two ports"})
                toPort2 << tx + t + "," + rx + r + "," + yes;
        QTest::newRow("003 port 2's safe state")
            << 0 << QStringList{"8", "300"} << int(vrt820RowSafe2) << port2 << toPort2;
        QTest::newRow("003 line protocol") << 0 << QStringList{"9", "300"} << int(vrt820RowUartProto) << reset
                                           << QStringList{"reset"};
        // Port 2 isolated as inputs: the receiver never delivers to it.
        QTest::newRow("023 safe state in use, transmitter on both ports")
            << 1 << transmitterOnBoth << int(vrt820RowSafeUsed)
            << "shown when the transmitter's Commutation is Off, Port 2 or UART and the receiver's Commutation is "
               "Port 1"
            << QStringList{tx + "Off," + rx + "Port 1", tx + "Port 2," + rx + "Port 1", tx + "UART," + rx + "Port 1"};
        QTest::newRow("023 port 1's safe state") << 1 << QStringList{"7", "300"} << int(vrt820RowSafe1) << port1
                                                 << QStringList{yes};
        QTest::newRow("023 port 2's safe state") << 1 << QStringList{"8", "300"} << int(vrt820RowSafe2) << reset
                                                 << QStringList{"reset"};
        // Port 1 isolated as outputs: the transmitter never reads it.
        QTest::newRow("103 safe state in use, receiver off")
            << 2 << receiverOff << int(vrt820RowSafeUsed)
            << "shown when the receiver's Commutation is Port 1" << QStringList{rx + "Port 1"};
        QTest::newRow("103 port 2's safe state")
            << 2 << QStringList{"8", "300"} << int(vrt820RowSafe2) << port2
            << QStringList{tx + "Off," + rx + "Two ports," + yes, tx + "UART," + rx + "Port 2," + yes};
        // A receiver alone: its one commutation.
        QTest::newRow("111 safe state in use, receiver off")
            << 3 << QStringList{"1", "0", "4", "0", "5", "0", "6", "300"} << int(vrt820RowSafeUsed)
            << "shown when Commutation is Port 1, Port 2 or Two ports"
            << QStringList{rx + "Port 1", rx + "Port 2", rx + "Two ports"};
        QTest::newRow("111 baud rate") << 3 << QStringList{"10", "300"} << int(vrt820RowBaudRate)
                                       << "shown when Commutation is UART" << QStringList{rx + "UART"};
        QTest::newRow("111 port 2's safe state")
            << 3 << QStringList{"8", "300"} << int(vrt820RowSafe2)
            << "shown when the receiver's Commutation is Port 2 or Two ports and In use is Yes"
            << QStringList{yes, rx + "Port 2," + yes};
        QTest::newRow("123 port 1's safe state") << 4 << QStringList{"7", "300"} << int(vrt820RowSafe1) << port1
                                                 << QStringList{yes};
        QTest::newRow("123 port 2's safe state") << 4 << QStringList{"8", "300"} << int(vrt820RowSafe2) << reset
                                                 << QStringList{"reset"};
        // A transmitter alone: no safe state at all.
        QTest::newRow("222 baud rate") << 5 << QStringList{"10", "300"} << int(vrt820RowBaudRate)
                                       << "shown when Commutation is UART" << QStringList{tx + "UART"};
        QTest::newRow("222 safe state in use") << 5 << QStringList{"6", "300"} << int(vrt820RowSafeUsed) << reset
                                               << QStringList{"reset"};
        QTest::newRow("222 port 1's safe state") << 5 << QStringList{"7", "300"} << int(vrt820RowSafe1) << reset
                                                 << QStringList{"reset"};
    }
    void hiddenRowsNameTheirWay()
    {
        QFETCH(int, model);
        QFETCH(QStringList, edits);
        QFETCH(int, row);
        QFETCH(QString, way);
        QFETCH(QStringList, paths);
        QByteArray text = fileText(makePage(model).get());
        for (int i = 0; i + 1 < edits.size(); i += 2)
            text = withKey(text, edits.at(i).toInt(), edits.at(i + 1).toUtf8());
        for (const QString& path : paths) {
            auto d = vrt820test::makePage(model);
            QCOMPARE(d->read_config(text, false), DevOperOk);
            QWidget* editor = editorOf(d.get(), row);
            QVERIFY(marked(editor) && !editor->isVisible());
            QStringList lines = d->markedRows();
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().endsWith(" (" + way + ")"), qPrintable(lines.first()));
            const QString bare = lines.first().left(lines.first().size() - way.size() - 3);

            const QStringList steps = path.split(',');
            for (const QString& step : steps) {
                if (step == "reset") {
                    QVERIFY(d->set_fixed_config(0));
                    QVERIFY(!marked(editor));
                    QCOMPARE(d->markedRows(), QStringList());
                    break;
                }
                auto* combo = d->face->findChild<QComboBox*>(step.section(':', 0, 0));
                QVERIFY2(combo && combo->isVisible() && combo->isEnabled(), qPrintable(path + ": " + step));
                QVERIFY2(vrt820test::choose(combo, step.section(':', 1)), qPrintable(path + ": " + step));
                // On the way the row stays marked and still names a way.
                QVERIFY(marked(editor));
                lines = d->markedRows();
                QCOMPARE(lines.size(), 1);
                QVERIFY2(lines.first() == bare || lines.first().startsWith(bare + " (shown when "),
                         qPrintable(path + ": " + step + ": " + lines.first()));
            }
            if (path == "reset")
                continue;
            // There: the row shows, and the user's own value clears it.
            QVERIFY2(editor->isVisible() && editor->isEnabled(), qPrintable(path));
            QCOMPARE(d->markedRows(), QStringList{bare});
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                QCOMPARE(combo->currentIndex(), -1);
                QTest::keyClick(combo, Qt::Key_Home);
                QCOMPARE(combo->currentIndex(), 0);
            } else {
                QTest::mouseClick(qobject_cast<KBitWidget*>(editor)->getCheckBox(0), Qt::LeftButton);
            }
            QVERIFY2(!marked(editor), qPrintable(path));
            MemProto mem;
            QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
            QCOMPARE(sentSpan(mem).toHex(' '), d->imageFromPage().mid(spanStart).toHex(' '));
        }
    }

    // An erased device: both commutations blank, the write refused. The
    // user's choice of the transmitter's source runs the rules again, and
    // the write waits for the receiver's destination and the codings.
    void erasedDevice()
    {
        auto d = makePage(0);
        Ui_KVRT820* ui = d->form();
        MemProto mem;
        putSpan(mem, QByteArray(spanSize, char(0xFF)));
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        QCOMPARE(ui->optical_tx_comm_combo->currentIndex(), -1);
        QCOMPARE(ui->optical_rx_comm_combo->currentIndex(), -1);
        QVERIFY(marked(ui->optical_tx_comm_combo) && marked(ui->optical_rx_comm_combo));
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperCancelled);
        QCOMPARE(mem.count(MemProto::WriteCfg), 0);
        checkRefusalBox({"Optical transmitter settings › Commutation: unknown (255)",
                         "Optical receiver settings › Commutation: unknown (255)"});

        // The transmitter reads port 2: port 2 turns to inputs, the diagram
        // draws it, the coding row offers port codings.
        QComboBox* tx = ui->optical_tx_comm_combo;
        QTest::keyClick(tx, Qt::Key_Home);
        while (tx->currentText() != KVRT820::optical_commutations.at(commPort2)) {
            const int before = tx->currentIndex();
            QTest::keyClick(tx, Qt::Key_Down);
            QVERIFY(tx->currentIndex() != before);
        }
        QVERIFY(!marked(tx));
        QCOMPARE(d->portCombo(1)->currentIndex(), int(dirOff));
        QCOMPARE(d->portCombo(2)->currentIndex(), int(dirInputs));
        QCOMPARE(d->diagram().loaded(KVRT820Layers::Comm1), QString("comm_out2"));
        QVERIFY(d->diagram().shown(KVRT820Layers::Port2Pins));
        QCOMPARE(ui->optical_tx_coding_combo->count(), 5);
        QVERIFY(!ui->optical_tx_coding_combo->isHidden());
        QCOMPARE(ui->optical_rx_comm_combo->currentIndex(), -1);
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperCancelled);
        QCOMPARE(mem.count(MemProto::WriteCfg), 0);
        checkRefusalBox({"Optical receiver settings › Commutation: unknown (255)",
                         "Optical transmitter settings › Line coding: unknown (255)"});

        // The receiver feeds port 1; the coding and the safe state chosen.
        QComboBox* rx = ui->optical_rx_comm_combo;
        QTest::keyClick(rx, Qt::Key_Home);
        while (rx->currentText() != KVRT820::optical_commutations.at(commPort1))
            QTest::keyClick(rx, Qt::Key_Down);
        QCOMPARE(d->portCombo(1)->currentIndex(), int(dirOutputs));
        QCOMPARE(d->portCombo(2)->currentIndex(), int(dirInputs));
        // Each blank coding is the user's to choose: the one chosen first
        // gives the other none of its own.
        QTest::keyClick(ui->optical_tx_coding_combo, Qt::Key_End);
        QCOMPARE(ui->optical_rx_coding_combo->currentIndex(), -1);
        QVERIFY(marked(ui->optical_rx_coding_combo));
        QTest::keyClick(ui->optical_rx_coding_combo, Qt::Key_End);
        QCOMPARE(ui->optical_rx_coding_combo->currentIndex(), ui->optical_tx_coding_combo->currentIndex());
        QVERIFY(!ui->safe_used_combo->isHidden());
        QTest::keyClick(ui->safe_used_combo, Qt::Key_Home);
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        // The rows the page does not use keep what the device held.
        QCOMPARE(sentSpan(mem).toHex(' '),
                 span({{10, 2}, {11, 1}, {14, 6}, {15, 6}, {16, 1}, {17, 2}, {18, 0}, {20, 0xFF}, {21, 0xFF}})
                     .toHex(' '));
    }

    // A coding on no entry stays on none, marked, until the user chooses
    // it: neither a commutation chosen nor the other direction's coding
    // gives it one, and Write and Save refuse meanwhile.
    void blankCodingWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("choice"); // the editor the user works
        QTest::addColumn<int>("entry");      // and what is chosen there
        // The transmitter's source unknown, the receiver's coding unknown.
        const QByteArray unknownSource = span({{10, 9}, {11, 1}, {14, 3}, {15, 0}, {16, 1}, {17, 0}, {18, 0},
                                               {20, 0}, {21, 0}, {33, 0}, {34, 7}, {36, 1}, {37, 7}});
        // Both sources known, the receiver's coding unknown.
        const QByteArray known = withByte(withByte(unknownSource, 10, 2), 17, 2);
        // The receiver off, its coding out of its list: kept while off.
        const QByteArray receiverOff = withByte(withByte(withByte(known, 11, 0), 15, 0xFF), 16, 0);
        struct Case
        {
            const char* name;
            QByteArray image;
            const char* choice;
            int entry;
        };
        const Case cases[] = {
            {"transmitter source chosen", unknownSource, "optical_tx_comm_combo", commPort2},
            {"transmitter coding chosen", known, "optical_tx_coding_combo", 4},
            {"receiver turned on", receiverOff, "optical_rx_comm_combo", commPort1},
        };
        for (const Case& c : cases) {
            QTest::addRow("device, %s", c.name) << false << c.image << QString(c.choice) << c.entry;
            QTest::addRow("file, %s", c.name) << true << c.image << QString(c.choice) << c.entry;
        }
    }
    void blankCodingWaitsForTheUser()
    {
        QFETCH(bool, withFile);
        QFETCH(QByteArray, image);
        QFETCH(QString, choice);
        QFETCH(int, entry);
        auto d = makePage(0);
        d->face->show();
        Ui_KVRT820* ui = d->form();
        if (withFile)
            QCOMPARE(d->read_config(fileFromImage(0, image), false), DevOperOk);
        else
            QCOMPARE(read(d.get(), image), DevOperOk);
        QComboBox* rxCoding = ui->optical_rx_coding_combo;
        const QString txCoding = ui->optical_tx_coding_combo->currentText();

        // The user's choice, from the keyboard.
        auto* combo = d->face->findChild<QComboBox*>(choice);
        const QString text = choice.contains("comm") ? KVRT820::optical_commutations.at(entry)
                                                     : KVRT820::optical_modes.at(entry);
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentText() != text) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, Qt::Key_Down);
            QVERIFY2(combo->currentIndex() != before, qPrintable(text + " not offered"));
        }
        QVERIFY(rxCoding->isVisible());
        QCOMPARE(rxCoding->currentIndex(), -1);
        QVERIFY(marked(rxCoding));
        if (!choice.contains("coding"))
            QCOMPARE(ui->optical_tx_coding_combo->currentText(), txCoding);
        MemProto mem;
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperCancelled);
        QCOMPARE(mem.count(MemProto::WriteCfg), 0);
        const QString rxHeld =
            "Optical receiver settings › Line coding: " + QString("unknown (%1)").arg(uchar(image.at(15 - spanStart)));
        checkRefusalBox({rxHeld});
        QByteArray saved = "untouched";
        QCOMPARE(d->write_config(&saved), DevOperCancelled);
        QCOMPARE(saved, QByteArray("untouched"));
        checkRefusalBox({rxHeld}, true);

        // Chosen: the two directions share it, and the page goes out.
        QTest::keyClick(rxCoding, Qt::Key_Home);
        QVERIFY(!marked(rxCoding));
        QCOMPARE(ui->optical_tx_coding_combo->currentIndex(), 0);
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(d->write_config(&saved), DevOperOk);
        QCOMPARE(keyValue(saved, vrt820RowRxCoding), QByteArray::number(uchar(sentSpan(mem).at(15 - spanStart))));
    }

    // The coding of a direction that is off, or that the variant lacks,
    // stays as held and never decides the other's.
    void codingsAsHeld_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("003 port 2 at 5, receiver off at 1") << 0 << held(2, 0, 5, 1);
        QTest::newRow("003 both in use, two codings") << 0 << held(1, 2, 2, 5);
        QTest::newRow("003 uart, receiver off at a coding uart lacks") << 0 << held(4, 0, 3, 1);
        QTest::newRow("123 transmitter off at 7, receiver at 1") << 4 << held(0, 1, 7, 1);
        QTest::newRow("222 coding 7") << 5 << held(3, 0, 7, 2);
        QTest::newRow("222 no receiver, its coding erased") << 5 << held(3, 0, 4, 0xFF);
        QTest::newRow("111 coding 7, no transmitter at 5") << 3 << held(0, 3, 5, 7);
        QTest::newRow("111 no transmitter, yet a source stored") << 3 << withByte(withByte(held(2, 3, 5, 7), 16, 1), 17, 1);
    }
    void codingsAsHeld()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, image);
        auto d = makePage(model);
        MemProto mem;
        putSpan(mem, image);
        QCOMPARE(d->read_cfg_from_device(&mem), DevOperOk);
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(sentSpan(mem).toHex(' '), image.toHex(' '));
        // The coding of a direction in use is the one it holds.
        Ui_KVRT820* ui = d->form();
        if (!ui->optical_tx_coding_combo->isHidden())
            QCOMPARE(ui->optical_tx_coding_combo->currentText(), KVRT820::optical_modes.at(image.at(4) - 1));
        if (!ui->optical_rx_coding_combo->isHidden())
            QCOMPARE(ui->optical_rx_coding_combo->currentText(), KVRT820::optical_modes.at(image.at(5) - 1));
        // And a file keeps them as well.
        const QByteArray text = fileText(d.get());
        QCOMPARE(keyValue(text, vrt820RowTxCoding).toInt(), int(uchar(image.at(4))));
        QCOMPARE(keyValue(text, vrt820RowRxCoding).toInt(), int(uchar(image.at(5))));
        auto again = makePage(model);
        QCOMPARE(again->read_config(text, false), DevOperOk);
        QCOMPARE(again->imageFromPage().mid(spanStart).toHex(' '), image.toHex(' '));
    }

    // Turning a direction on or off: the direction in use keeps its coding
    // and hands it on, whatever the other held while it was off.
    void codingFromDirectionInUse()
    {
        auto d = makePage(0);
        Ui_KVRT820* ui = d->form();
        QCOMPARE(read(d.get(), held(2, 0, 5, 1)), DevOperOk);
        const QString seven = KVRT820::optical_modes.at(4);
        QCOMPARE(ui->optical_tx_coding_combo->currentText(), seven);
        QComboBox* rx = ui->optical_rx_comm_combo;
        QTest::keyClick(rx, Qt::Key_Down); // Off -> Port 1
        QCOMPARE(rx->currentText(), KVRT820::optical_commutations.at(commPort1));
        QCOMPARE(ui->optical_tx_coding_combo->currentText(), seven);
        QCOMPARE(ui->optical_rx_coding_combo->currentText(), seven);
        QTest::keyClick(rx, Qt::Key_Home); // back to Off
        QCOMPARE(ui->optical_tx_coding_combo->currentText(), seven);
        QCOMPARE(int(d->imageFromPage().at(14)), 5);
    }

    // A port direction other than the commutations give: its box shows what
    // the source holds, marked (no entry for a code no entry names), never
    // the commutations' own; the other port keeps the commutations'. A
    // commutation chosen gives both their directions again, unmarked.
    void markedDirectionShowsTheSource_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        const int tx = 2, rx = 1;
        for (int port = 1; port <= 2; ++port)
            for (int code = 0; code < 3; ++code)
                if (code != port_directions[tx][rx][port - 1])
                    QTest::addRow("port %d, %d", port, code)
                        << port << code << QStringList{"Off", "Outputs", "Inputs"}.at(code);
        QTest::newRow("port 2, erased") << 2 << 0xFF << QString();
        QTest::newRow("port 1, 7") << 1 << 7 << QString();
    }
    void markedDirectionShowsTheSource()
    {
        QFETCH(int, port);
        QFETCH(int, code);
        QFETCH(QString, shown);
        auto d = makePage(0);
        QCOMPARE(read(d.get(), held(2, 1, 3, 3)), DevOperOk);
        QComboBox* other = d->portCombo(3 - port);
        const QString otherShown = other->currentText();
        QCOMPARE(read(d.get(), withByte(held(2, 1, 3, 3), 15 + port, code)), DevOperOk);
        QComboBox* combo = d->portCombo(port);
        QVERIFY(marked(combo));
        QCOMPARE(combo->currentIndex(), shown.isEmpty() ? -1 : combo->findText(shown));
        QCOMPARE(combo->currentText(), shown);
        QVERIFY(!marked(other));
        QCOMPARE(other->currentText(), otherShown);

        QTest::keyClick(d->form()->optical_tx_comm_combo, Qt::Key_Home);
        QVERIFY(!marked(combo));
        QVERIFY(combo->currentIndex() >= 0 && other->currentIndex() >= 0);
    }

    // The commutation shown, chosen again from its open list (no other entry
    // on the way), gives each port the direction the directions table gives
    // that pair of commutations, whatever the source held: for every pair
    // each model's page shows, on each direction the model has, with both
    // ports held otherwise. The bytes sent are checked against the table.
    void shownCommutationChosenAgain_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QString>("commutation");
        ScriptedDialogs quiet;
        for (int model = 0; model < vrt820ModelQnty; ++model) {
            auto d = makePage(model);
            for (int tx = 0; tx < commQnty; ++tx)
                for (int rx = 0; rx < commQnty; ++rx) {
                    // The pairs this model's page shows as they are held.
                    if (read(d.get(), held(tx, rx, codingFor(tx), codingFor(rx))) != DevOperOk
                        || d->form()->optical_tx_comm_combo->currentText() != KVRT820::optical_commutations.at(tx)
                        || d->form()->optical_rx_comm_combo->currentText() != KVRT820::optical_commutations.at(rx))
                        continue;
                    for (const char* comm : {"optical_tx_comm_combo", "optical_rx_comm_combo"})
                        if ((comm[8] == 't' ? d->hasTransmitter() : d->hasReceiver()))
                            QTest::addRow("%s %d-%d, %s again", modelNames[model], tx, rx, comm + 8)
                                << model << tx << rx << QString(comm);
                }
        }
    }
    void shownCommutationChosenAgain()
    {
        QFETCH(int, model);
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QString, commutation);
        const int given[2] = {port_directions[tx][rx][0], port_directions[tx][rx][1]};
        auto d = makePage(model);
        d->face->show();
        // Both ports held as no direction the pair gives.
        QByteArray image = held(tx, rx, codingFor(tx), codingFor(rx));
        image = withByte(withByte(image, 16, (given[0] + 1) % 3), 17, (given[1] + 1) % 3);
        QCOMPARE(read(d.get(), image), DevOperOk);
        QVERIFY(marked(d->portCombo(1)) && marked(d->portCombo(2)));

        auto* comm = d->face->findChild<QComboBox*>(commutation);
        QVERIFY(comm && comm->isVisible() && comm->isEnabled());
        const QString shown = comm->currentText();
        // The list opened and the entry it stands on taken, as a user does.
        comm->setFocus();
        comm->showPopup();
        QTRY_VERIFY_WITH_TIMEOUT(comm->view()->isVisible(), 30000);
        QTest::keyClick(comm->view(), Qt::Key_Return);
        QCOMPARE(comm->currentText(), shown);

        for (int port : {1, 2}) {
            QVERIFY(!marked(d->portCombo(port)));
            QCOMPARE(d->portCombo(port)->currentIndex(), given[port - 1]);
        }
        QVERIFY(!d->directionsNote()->isVisible());
        MemProto mem;
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(int(uchar(sentSpan(mem).at(16 - spanStart))), given[0]);
        QCOMPARE(int(uchar(sentSpan(mem).at(17 - spanStart))), given[1]);
    }

    // A mark clears as soon as its editor shows a valid value: chosen,
    // reset, read or opened.
    void marksClear()
    {
        auto d = makePage(0);
        Ui_KVRT820* ui = d->form();
        QComboBox* baud = ui->baud_rate_combo;
        const QByteArray badBaud = withByte(held(4, 1, 3, 3), 34, 11);
        QCOMPARE(read(d.get(), badBaud), DevOperOk);
        QVERIFY(marked(baud));
        QTest::keyClick(baud, Qt::Key_End);
        QCOMPARE(baud->currentText(), QString("921600"));
        QVERIFY(!marked(baud));

        QCOMPARE(read(d.get(), badBaud), DevOperOk);
        QVERIFY(marked(baud));
        QVERIFY(d->set_fixed_config(0));
        QVERIFY(!marked(baud));

        QCOMPARE(read(d.get(), badBaud), DevOperOk);
        QVERIFY(marked(baud));
        QCOMPARE(read(d.get(), held(4, 1, 3, 3)), DevOperOk);
        QVERIFY(!marked(baud));

        QByteArray text = fileText(d.get());
        QCOMPARE(d->read_config(withKey(text, vrt820RowBaudRate, "99"), false), DevOperOk);
        QVERIFY(marked(baud));
        QCOMPARE(d->read_config(text, false), DevOperOk);
        QVERIFY(!marked(baud));

        // A port direction other than the commutations give: marked on
        // reading, clear after a reset, or once a commutation is chosen.
        const QByteArray badDirection = withByte(held(2, 1, 3, 3), 17, 0);
        QCOMPARE(read(d.get(), badDirection), DevOperOk);
        QVERIFY(marked(d->portCombo(2)) && !marked(d->portCombo(1)));
        QVERIFY(d->set_fixed_config(0));
        QVERIFY(!marked(d->portCombo(2)));
        QCOMPARE(read(d.get(), badDirection), DevOperOk);
        QVERIFY(marked(d->portCombo(2)));
        QTest::keyClick(ui->optical_tx_comm_combo, Qt::Key_Home);
        QVERIFY(!marked(d->portCombo(2)));

        // A commutation: marked on reading, clear once chosen.
        QCOMPARE(read(d.get(), held(2, 255, 3, 3)), DevOperOk);
        QComboBox* rx = ui->optical_rx_comm_combo;
        QVERIFY(marked(rx));
        QTest::keyClick(rx, Qt::Key_Home);
        QVERIFY(!marked(rx));
        QVERIFY(!marked(ui->optical_tx_comm_combo));
    }

    // Every variant, from its default image, a setting of its own and an
    // erased one, each byte of the span erased or set outside its row (and
    // every code the commutation and coding rows may hold): read, then
    // written with no edit, the device gets back exactly what it held, or
    // the write is refused with nothing sent. The bytes no row uses are the
    // page's own ("not used; written as 0xFF"). The port directions follow
    // from the commutations: one held otherwise is marked and refused.
    void readThenWrite_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("base");
        const char* const bases[] = {"defaults", "own setting", "erased"};
        for (int model = 0; model < vrt820ModelQnty; ++model)
            for (int base = 0; base < 3; ++base)
                QTest::addRow("%s %s", modelNames[model], bases[base]) << model << base;
    }
    void readThenWrite()
    {
        QFETCH(int, model);
        QFETCH(int, base);
        const QByteArray start =
            base == 0 ? defaultSpan(model) : base == 1 ? rich(model) : QByteArray(spanSize, char(0xFF));
        const QList<int> unused{12, 13, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35};
        auto d = makePage(model);
        int exact = 0, refused = 0;
        for (int address = spanStart; address < spanStart + spanSize; ++address) {
            QList<int> values{0xFF};
            switch (address) {
            case 10: case 11: values << 0 << 1 << 2 << 3 << 4 << 5; break;
            case 14: case 15: values << 0 << 1 << 2 << 3 << 4 << 5 << 6 << 7 << 8; break;
            case 16: case 17: values << 3; break;
            case 18: case 33: values << 2; break;
            case 20: case 21: values << 0x00 << 0x5A; break;
            case 34: values << 0 << 11; break;
            case 36: values << 0 << 3; break;
            case 37: values << 6 << 10; break;
            default: values << 0x00; break;
            }
            for (int value : values) {
                const QByteArray image = withByte(start, address, value);
                const QString what = QString("byte %1 = %2").arg(address).arg(value);
                MemProto mem;
                putSpan(mem, image);
                QVERIFY2(d->read_cfg_from_device(&mem) == DevOperOk, qPrintable(what));
                const EDevOperResult r = d->write_cfg_to_device(&mem);
                if (r == DevOperCancelled) {
                    QVERIFY2(mem.count(MemProto::WriteCfg) == 0, qPrintable(what));
                    QVERIFY2(dialogs->messages.size() == 1, qPrintable(what));
                    dialogs->messages.clear();
                    ++refused;
                    continue;
                }
                QVERIFY2(r == DevOperOk, qPrintable(what));
                const QByteArray sent = sentSpan(mem);
                QByteArray expected = image;
                for (int a : unused)
                    expected[a - spanStart] = char(0xFF);
                QVERIFY2(sent == expected,
                         qPrintable(what + ": sent " + sent.toHex(' ') + ", held " + image.toHex(' ')));
                ++exact;
            }
        }
        // Refusals are kept for rows in use: most images go back whole.
        if (base != 2)
            QVERIFY2(exact > refused, qPrintable(QString("%1 exact, %2 refused").arg(exact).arg(refused)));
    }

    // The same over files: opened, then saved with no edit, a file gives the
    // same keys and values, or the save is refused.
    void openThenSave_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("base");
        for (int model = 0; model < vrt820ModelQnty; ++model)
            for (int base = 0; base < 2; ++base)
                QTest::addRow("%s %s", modelNames[model], base ? "own setting" : "defaults") << model << base;
    }
    void openThenSave()
    {
        QFETCH(int, model);
        QFETCH(int, base);
        auto source = makePage(model);
        if (base)
            QCOMPARE(read(source.get(), rich(model)), DevOperOk);
        const QByteArray start = fileText(source.get());
        auto d = makePage(model);
        const QList<QByteArray> values{"255", "-1", "2.5", "1000", "zero", "5", "8", "0", "11", "6"};
        int same = 0;
        for (int row = 0; row < vrt820ParamsQnty; ++row) {
            for (const QByteArray& value : values) {
                const QByteArray text = withKey(start, row, value);
                const QString what = QString("%1 %2 = %3").arg(params[row].section, params[row].name, value);
                QVERIFY2(d->read_config(text, false) == DevOperOk, qPrintable(what));
                QByteArray saved;
                const EDevOperResult r = d->write_config(&saved);
                if (r == DevOperCancelled) {
                    QVERIFY2(dialogs->messages.size() == 1, qPrintable(what));
                    dialogs->messages.clear();
                    continue;
                }
                QVERIFY2(r == DevOperOk, qPrintable(what));
                for (int other = 0; other < vrt820ParamsQnty; ++other) {
                    const QByteArray was = keyValue(text, other);
                    const QByteArray now = keyValue(saved, other);
                    QVERIFY2(was.toDouble() == now.toDouble() && !now.isEmpty(),
                             qPrintable(what + QString(": %1 %2 was %3, saved %4")
                                                   .arg(params[other].section, params[other].name, was, now)));
                }
                ++same;
            }
        }
        QVERIFY(same > 0);
    }

    // ---- loads keep what they load

    // A value kept for a row out of use belongs to the load that gave it: a
    // later load with the row in use, then the row taken out of use, gives
    // back the later source's value, from the device or a file.
    void keptValueOfOneLoad_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("first");  // the row out of use, held as a file holds it
        QTest::addColumn<QByteArray>("value");  // what the first holds for the row
        QTest::addColumn<QByteArray>("second"); // the row in use
        QTest::addColumn<QString>("combo");     // the commutation that takes it out of use
        QTest::addColumn<int>("entry");
        const QByteArray uartOff = held(2, 1, 3, 3);
        const QByteArray uartOn = held(4, 1, 3, 3);     // 9600 baud
        const QByteArray receiverOff = held(2, 0, 3, 3);
        const QByteArray port1Safe = held(2, 1, 3, 3); // port 1's mask 0x81 in use
        for (const char* from : {"device", "file"}) {
            for (const char* value : {"0", "255"})
                QTest::addRow("baud rate %s, then 9600 from a %s", value, from)
                    << int(vrt820RowBaudRate) << uartOff << QByteArray(value) << uartOn << "optical_tx_comm_combo"
                    << int(commPort2);
            for (const char* value : {"300", "abc"})
                QTest::addRow("safe state %s, then 0x81 from a %s", value, from)
                    << int(vrt820RowSafe1) << receiverOff << QByteArray(value) << port1Safe
                    << "optical_rx_comm_combo" << int(commOff);
        }
    }
    void keptValueOfOneLoad()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, second);
        QFETCH(QString, combo);
        QFETCH(int, entry);
        const bool secondAsFile = QByteArray(QTest::currentDataTag()).endsWith("file");
        auto d = makePage(0);
        QCOMPARE(d->read_config(withKey(fileFromImage(0, first), row, value), false), DevOperOk);
        QVERIFY(editorOf(d.get(), row)->isHidden());
        if (secondAsFile)
            QCOMPARE(d->read_config(fileFromImage(0, second), false), DevOperOk);
        else
            QCOMPARE(read(d.get(), second), DevOperOk);
        QVERIFY(!editorOf(d.get(), row)->isHidden());
        QVERIFY(!marked(editorOf(d.get(), row)));

        // Out of use again, from the keyboard.
        auto* comm = d->face->findChild<QComboBox*>(combo);
        QTest::keyClick(comm, Qt::Key_Home);
        while (comm->currentText() != KVRT820::optical_commutations.at(entry))
            QTest::keyClick(comm, Qt::Key_Down);
        QVERIFY(editorOf(d.get(), row)->isHidden());
        const int expected = uchar(second.at(params[row].address - spanStart));
        MemProto mem;
        QCOMPARE(d->write_cfg_to_device(&mem), DevOperOk);
        QCOMPARE(int(uchar(sentSpan(mem).at(params[row].address - spanStart))), expected);
        QByteArray text;
        QCOMPARE(d->write_config(&text), DevOperOk);
        QCOMPARE(keyValue(text, row), QByteArray::number(expected));
    }


    // An image or a file loaded into a page left in any other state: the
    // page ends as the same source puts it into a new page.
    void loadIntoAnyState_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < vrt820ModelQnty; ++model)
            QTest::newRow(modelNames[model]) << model;
    }
    void loadIntoAnyState()
    {
        QFETCH(int, model);
        const QList<QByteArray> sources{
            defaultSpan(model), rich(model), QByteArray(spanSize, char(0xFF)), held(3, 0, 4, 7),
            held(0, 3, 1, 4), held(4, 4, 3, 6), held(1, 2, 2, 5), withByte(held(4, 1, 3, 3), 34, 0xFF),
        };
        // What each source gives a new page.
        QList<QStringList> expected;
        QList<QByteArray> images;
        QList<QByteArray> fileSources;
        for (const QByteArray& s : sources) {
            auto fresh = makePage(model);
            QCOMPARE(read(fresh.get(), s), DevOperOk);
            expected << pageState(fresh.get());
            images << fresh->imageFromPage();
            fileSources << fileFromImage(model, s);
        }
        auto d = makePage(model);
        for (int state = 0; state < sources.size(); ++state) {
            for (int i = 0; i < sources.size(); ++i) {
                for (bool withFile : {false, true}) {
                    // The state: a source read, then edited from the keyboard.
                    QCOMPARE(read(d.get(), sources.at(state)), DevOperOk);
                    if (state % 2) {
                        for (QComboBox* c : {d->form()->optical_tx_comm_combo, d->form()->optical_rx_comm_combo,
                                             d->form()->baud_rate_combo})
                            if (!c->isHidden())
                                QTest::keyClick(c, Qt::Key_End);
                    }
                    const QString what =
                        QString("state %1, source %2%3").arg(state).arg(i).arg(withFile ? " as a file" : "");
                    if (withFile)
                        QCOMPARE(d->read_config(fileSources.at(i), false), DevOperOk);
                    else
                        QCOMPARE(read(d.get(), sources.at(i)), DevOperOk);
                    // A file holding the image's values gives the same page.
                    const QStringList now = pageState(d.get());
                    for (int l = 0; l < now.size(); ++l)
                        QVERIFY2(now.at(l) == expected.at(i).value(l),
                                 qPrintable(what + ": " + now.at(l) + " instead of " + expected.at(i).value(l)));
                    QVERIFY2(d->imageFromPage() == images.at(i), qPrintable(what));
                }
            }
        }
    }
};

QTEST_MAIN(TestVrt820Truth)
#include "test_vrt_820_truth.moc"
