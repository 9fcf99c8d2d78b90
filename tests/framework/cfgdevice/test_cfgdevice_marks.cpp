// Editors that cannot hold what an image or a file gave them: marked by the
// loads, cleared when they hold a value by any path, and refused by writes
// and saves; and the compare column, which says what the source holds as
// the editor would show it.
#include "kcfgdevice.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kbitwidget.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"
#include "memproto.h"
#include "readwriteproperty.h"
#include "scripteddialogs.h"
#include "shownnumber.h"
#include "userchoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

// A small page: a list, a whole number, a time kept in milliseconds and shown
// in seconds with one decimal, an inverted flag, a percentage the page
// colours itself, a setting kept only in files, and fourteen more of those.
enum Row { rMode, rAddress, rActivation, rInverted, rLevel, rWindow, rExtra };
constexpr int extraRows = 14;

extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 1, "Main", "Mode", 0, 0, 1),
    KParamDescr(ptUByte, 2, 1, "Main", "Address", 0, 0, 1),
    KParamDescr(ptUInt, 3, 500, "Main", "Activation", 0, 0, 1000),
    KParamDescr(ptUByte, 5, 1, "Main", "Not inverted", 0, -1, -1),
    KParamDescr(ptUByte, 6, 20, "Limits", "Level", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 3, "Limits", "Window", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 1", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 2", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 3", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 4", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 5", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 6", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 7", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 8", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 9", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 10", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 11", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 12", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 13", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, "Extras", "Extra 14", 0, 0, 1),
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);
static_assert(sizeof(params) / sizeof(params[0]) == rExtra + extraRows, "one row per setting");

namespace {

// The device of the page: bytes 1 to 6 of the image.
const QByteArray DefaultSpan = QByteArray::fromHex("0101f4010114");

// A device model as a series builds one: labelled rows with their compare
// widgets, change handlers that report edits, and writes that refuse first.
class MarksModel : public KCfgDevice
{
public:
    // tabbed: the page of a series with tabs, headings and group boxes: the
    // tab "Main" holds mode, address, activation and the flag, and the
    // extras but the first in the group box "Extras"; the tab "Limits" the
    // level under the heading "Thresholds", the first extra (no label of its
    // own, named "Hysteresis") as part of the level's row, and the window.
    explicit MarksModel(bool tabbed = false) : KCfgDevice(EVRTDevId(80))
    {
        QGridLayout* grid = nullptr;
        QGridLayout* limits = nullptr;
        QGridLayout* boxed = nullptr;
        if (tabbed) {
            QStackedLayout* pages = initMultitabFace();
            addTab("Main");
            auto* main = new QWidget;
            grid = new QGridLayout(main);
            pages->addWidget(main);
            addTab("&Limits");
            auto* second = new QWidget;
            limits = new QGridLayout(second);
            pages->addWidget(second);
            heading = new QLabel("<html><body><p align=\"center\"><b>Thresholds</b></p>"
                                 "<p>Set with care.</p></body></html>");
            kunheld::setHeading(heading);
            limits->addWidget(heading, 0, 0, 1, 3);
            auto* box = new QGroupBox("E&xtras");
            boxed = new QGridLayout(box);
            grid->addWidget(box, 40, 0, 1, 4);
        } else {
            face = new QWidget;
            grid = new QGridLayout(face);
            limits = boxed = grid;
        }
        mode = new QComboBox;
        mode->addItems({"Off", "Slow", "Fast"});
        address = new QSpinBox;
        address->setRange(1, 127);
        address->setToolTip("Bus address");
        activation = new QDoubleSpinBox;
        activation->setRange(0.2, 10);
        activation->setDecimals(1);
        activation->setSuffix(" s");
        inverted = new QCheckBox;
        level = new QSpinBox;
        level->setRange(0, 50);
        level->setSuffix(" %");
        window = new QSpinBox;
        window->setRange(1, 9);
        add(grid, rMode, "Mode:", mode, new QLabel("Compare 1"));
        add(grid, rAddress, "Modbus &address", address, new QLabel("Compare 2"));
        add(grid, rActivation, "<b>Activation time</b>", activation, new QLabel("Compare 3"));
        add(grid, rInverted, "Inverted input", inverted, new QCheckBox);
        // One view, in which the level's row shows its parts.
        add(limits, rLevel, "Level", level, new QLabel("Compare 5"), nullptr, tabbed ? 1 : 0);
        for (int i = 0; i < extraRows; ++i) {
            auto* extra = new QSpinBox;
            extra->setRange(0, 9);
            extras << extra;
            if (tabbed && i == 0) {
                kunheld::setRowName(extra, "Hysteresis");
                add(limits, rExtra, nullptr, extra, nullptr, nodes.at(rLevel));
            }
        }
        add(limits, rWindow, nullptr, window, new QLabel);
        for (int i = 0; i < extraRows; ++i)
            if (!tabbed || i > 0)
                add(boxed, rExtra + i, nullptr, extras.at(i), nullptr);
        // The page's own change handler that a change of the mode runs
        // before it reports the edit (a rule between rows).
        connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (follow)
                follow();
        });
        setDefaults();
        // Only now: the defaults are no edit.
        connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &KCfgDevice::cfgChanged);
        connect(address, qOverload<int>(&QSpinBox::valueChanged), this, &KCfgDevice::cfgChanged);
        connect(activation, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { cfgChanged(0); });
        connect(inverted, &QCheckBox::toggled, this, [this] { cfgChanged(0); });
        connect(level, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
            // The page's own warning, in a style of its own.
            level->setStyleSheet(v > 40 ? "color: red" : "");
            cfgChanged(v);
        });
        root->set_compare_mode(false);
    }

    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return "VRT-670-211"; }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
    QString markedRowsTitle() const override { return title.isEmpty() ? KCfgDevice::markedRowsTitle() : title; }

    bool set_fixed_config(int n) override
    {
        if (n != 0)
            return false;
        setDefaults();
        if (resetClears)
            clearMarks();
        return true;
    }
    EDevOperResult read_cfg_from_device(KProto* link) override
    {
        QByteArray read;
        if (!readDataFromDevice(link, read))
            return DevOperReadFailed;
        {
            etw_t load(&read, this);
            root->traverse_children(load);
        }
        root->update(1);
        return DevOperOk;
    }
    EDevOperResult write_cfg_to_device(KProto* link) override
    {
        if (refuses && refuseMarkedRows(WriteToDevice))
            return DevOperCancelled;
        QByteArray out(int(min_address) + cfg_size, char(0xFF));
        {
            wte_t write(&out, this);
            root->traverse_children(write);
        }
        return link && link->write_cfg_data(min_address, out.mid(min_address)) ? DevOperOk : DevOperWriteFailed;
    }
    EDevOperResult compare_to_file(QFile& file) override
    {
        std::unique_ptr<KConfigTreeItem> tree(compareToFileBegin(file));
        if (!tree)
            return DevOperIncompatibleConfig;
        {
            ccw_t compare(tree.get(), this);
            root->traverse_children(compare);
        }
        root->set_compare_mode(true);
        root->update(1);
        return DevOperOk;
    }
    EDevOperResult compare_to_device(KProto* link) override
    {
        QByteArray read;
        if (!readDataFromDevice(link, read))
            return DevOperReadFailed;
        prepareUiForCmp(title);
        {
            ecw_t compare(&read, this);
            root->traverse_children(compare);
        }
        root->set_compare_mode(true);
        root->update(1);
        return DevOperOk;
    }
    void leave(bool fromCompare) override
    {
        if (fromCompare) {
            root->set_compare_mode(false);
            root->update(1);
        }
    }
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }
    void prepareUiForCmp(QString) override {}

    // A series hook that touches the page while a comparison is filled.
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override
    {
        if (forCompare && pokeOnCompare)
            address->setValue(address->value() == 5 ? 6 : 5);
        if (!forCompare && refuseAddress && row == rAddress) {
            kunheld::mark(editor);
            return false;
        }
        return KCfgDevice::correctImplantingValue(editor, row, value, forCompare);
    }

    void setDefaults()
    {
        mode->setCurrentIndex(1);
        address->setValue(1);
        activation->setValue(0.5);
        inverted->setChecked(false);
        level->setValue(20);
        window->setValue(3);
        for (QSpinBox* extra : extras)
            extra->setValue(0);
    }
    QLabel* cmp(int row) const { return qobject_cast<QLabel*>(nodes.at(row)->cmp); }
    bool differs(int row) const { return !nodes.at(row)->mark->isHidden(); }
    QByteArray saved()
    {
        QByteArray text;
        return write_config(&text) == DevOperOk ? text : QByteArray();
    }

    QComboBox* mode;
    QSpinBox* address;
    QDoubleSpinBox* activation;
    QCheckBox* inverted;
    QSpinBox* level;
    QSpinBox* window;
    QList<QSpinBox*> extras;
    QVector<KWidgetTreeItem*> nodes; // by row
    QLabel* heading = nullptr;
    std::function<void()> follow;
    QString title;
    bool resetClears = true;
    bool pokeOnCompare = false;
    bool refuseAddress = false; // the hook refuses every address a source gives
    bool refuses = true; // false: a write that forgets to refuse

private:
    void add(QGridLayout* grid, int row, const char* caption, QWidget* editor, QWidget* cmp,
             KWidgetTreeItem* parent = nullptr, int variants = 0)
    {
        QLabel* label = caption ? new QLabel(caption) : nullptr;
        auto* mark = new QLabel("!");
        const int line = grid->rowCount();
        if (label)
            grid->addWidget(label, line, 0);
        grid->addWidget(editor, line, 1);
        grid->addWidget(mark, line, 2);
        if (cmp)
            grid->addWidget(cmp, line, 3);
        auto* node = new KWidgetTreeItem(row, variants, label, editor, mark, cmp, false, true);
        (parent ? parent : root)->addChild("11", node);
        if (nodes.size() <= row)
            nodes.resize(row + 1);
        nodes[row] = node;
    }
};

// A page whose rows follow the choices of others, on two tabs: on "Rows" a
// list of modes in the left column with the rows it shows below it (the
// level unless it is "Off", the window in "Fast" alone, the address in
// "Slow" and "Fast"), and in the right column the rows of the page's wide
// view (the activation; a filter list and, while it says "Yes", an extra;
// an extra no choice ever shows); on "Later" one more extra. The tree
// lists the second tab first and the right column before the left.
class ReachModel : public KCfgDevice
{
public:
    ReachModel() : KCfgDevice(EVRTDevId(80))
    {
        QStackedLayout* pages = initMultitabFace();
        addTab("Rows");
        auto* first = new QWidget;
        auto* columns = new QHBoxLayout(first);
        auto* left = new QGridLayout;
        auto* right = new QGridLayout;
        columns->addLayout(left);
        columns->addLayout(right);
        pages->addWidget(first);
        addTab("Later");
        auto* second = new QWidget;
        auto* later = new QGridLayout(second);
        pages->addWidget(second);

        mode = new QComboBox;
        mode->addItems({"Off", "Slow", "Fast", "Turbo"});
        filter = new QComboBox;
        filter->addItems({"No", "Yes"});
        for (int i = 0; i < 3; ++i) {
            auto* box = new QSpinBox;
            box->setRange(0, 9);
            extras << box;
        }
        auto* level = new QSpinBox;
        level->setRange(0, 50);
        auto* window = new QSpinBox;
        window->setRange(1, 9);
        auto* address = new QSpinBox;
        address->setRange(1, 127);
        auto* activation = new QDoubleSpinBox;
        activation->setRange(0.2, 10);
        activation->setDecimals(1);
        activation->setSuffix(" s");

        add(later, root, "11", rExtra + 3, "Later extra", extras.at(2));
        KWidgetTreeItem* wide = add(right, root, "01", rExtra, "Filter", filter, -1);
        add(right, wide, "01", rExtra + 1, "Filtered extra", extras.at(0));
        add(right, root, "01", rActivation, "Activation", activation);
        add(right, root, "00", rExtra + 2, "Never", extras.at(1));
        KWidgetTreeItem* modes = add(left, root, "11", rMode, "Mode:", mode, -1);
        add(left, modes, "0111", rLevel, "Level", level);
        add(left, modes, "0010", rWindow, "Window", window);
        add(left, modes, "0110", rAddress, "Address", address);
        root->update(1);
        for (QComboBox* list : {mode, filter})
            connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &KCfgDevice::cfgChanged);
    }

    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return "VRT-670-211"; }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
    bool set_fixed_config(int) override { return false; }
    void leave(bool) override {}
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }
    void prepareUiForCmp(QString) override {}
    QString viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                      QStringList* needs) const override
    {
        if (node == root && variants.contains(1))
            return "shown in the wide view";
        return KCfgDevice::viewReach(node, variants, editor, needs);
    }

    QComboBox* mode;
    QComboBox* filter;
    QList<QSpinBox*> extras;

private:
    KWidgetTreeItem* add(QGridLayout* grid, KWidgetTreeItem* parent, const char* mask, int row, const char* caption,
                         QWidget* editor, int variants = 0)
    {
        const int line = grid->rowCount();
        auto* label = new QLabel(caption);
        grid->addWidget(label, line, 0);
        grid->addWidget(editor, line, 1);
        auto* node = new KWidgetTreeItem(row, variants, label, editor, nullptr, nullptr, false, true);
        parent->addChild(mask, node);
        return node;
    }
};

// A device holding the default span with some bytes changed.
std::unique_ptr<MemProto> device(std::initializer_list<std::pair<int, int>> bytes = {})
{
    auto mem = std::make_unique<MemProto>(64);
    mem->memory.replace(1, DefaultSpan.size(), DefaultSpan);
    for (const auto& b : bytes)
        mem->memory[b.first] = char(b.second);
    return mem;
}

// The model's file with some keys set, or taken out (a null value).
QByteArray fileWith(const QList<QPair<QString, QString>>& keys)
{
    MarksModel source;
    QString text = QString::fromUtf8(source.saved());
    for (const auto& k : keys) {
        const QRegularExpression line("\\b" + QRegularExpression::escape(k.first) + " = [^\r]*\r\n");
        text.replace(line, k.second.isNull() ? QString() : k.first + " = " + k.second + "\r\n");
    }
    return text.toUtf8();
}

void typeInto(QAbstractSpinBox* spin, const QString& text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Enter);
}

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString fileOf(const QByteArray& text)
    {
        static int n = 0;
        const QString path = folder.filePath(QString("c%1.cfg").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

private slots:
    void imageMarks_data();
    void imageMarks();
    void fileMarks_data();
    void fileMarks();
    void refusalNamesRowsAndSendsNothing();
    void refusalNamesRowsByWhatTheUserSees();
    void clearedByEachPath_data();
    void clearedByEachPath();
    void keptUntilHeld();
    void rowsOfOneCaptionNamedBySection();
    void refusalNamesWhereTheUserFindsThem();
    void markSaysWhatTheSourceGave();
    void userActionClears_data();
    void userActionClears();
    void sourceComesBackWithItsRange();
    void compareSaysWhatTheSourceHolds();
    void compareOfAMissingKey();
    void compareNeverModifies();
    void propertyHarness();
    void hiddenRowSaysWhatShowsIt();
    void rowsInThePagesOrder();
    void listSaysWhatTheSourceGave();
    void boxWideEnoughForARowPath();
    void markedBoxShowsWhatTheSourceHeld_data();
    void markedBoxShowsWhatTheSourceHeld();
    void markedBoxShownInEveryState();
    void listsShowNoEntryWhateverCameBefore_data();
    void listsShowNoEntryWhateverCameBefore();
    void boxGivenTextHoldsItsDefault();
    void wheelOverAMarkedEditor();
    void emptiedBoxGivesBackItsMark();
    void finerFileNumbersJudgedOneWay_data();
    void finerFileNumbersJudgedOneWay();
};

void TestMarks::imageMarks_data()
{
    QTest::addColumn<QList<int>>("bytes"); // address, value, ...
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("as the page writes it") << QList<int>{} << QStringList();
    // A list names what it does not offer as the compare column does.
    QTest::newRow("list position erased") << QList<int>{1, 0xFF} << QStringList{"Mode: unknown (255)"};
    QTest::newRow("list position past the items") << QList<int>{1, 3} << QStringList{"Mode: unknown (3)"};
    QTest::newRow("number above the box") << QList<int>{2, 200} << QStringList{"Modbus address: 200"};
    QTest::newRow("number below the box") << QList<int>{2, 0} << QStringList{"Modbus address: 0"};
    QTest::newRow("finer than the box shows (250 ms)") << QList<int>{3, 250, 4, 0}
                                                       << QStringList{"Activation time: 0.25 s"};
    QTest::newRow("on the box's decimals (300 ms)") << QList<int>{3, 44, 4, 1} << QStringList();
    QTest::newRow("below the box (100 ms)") << QList<int>{3, 100, 4, 0} << QStringList{"Activation time: 0.1 s"};
    QTest::newRow("flag neither set nor clear") << QList<int>{5, 7} << QStringList{"Inverted input: unknown (7)"};
    QTest::newRow("a page warning is no mark") << QList<int>{6, 45} << QStringList();
    QTest::newRow("two at once") << QList<int>{1, 0xFF, 2, 200}
                                 << QStringList{"Mode: unknown (255)", "Modbus address: 200"};
}

void TestMarks::imageMarks()
{
    QFETCH(QList<int>, bytes);
    QFETCH(QStringList, marked);
    auto mem = device();
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        mem->memory[bytes[i]] = char(bytes[i + 1]);
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(page.markedRows(), marked);
    for (QWidget* editor : std::initializer_list<QWidget*>{page.mode, page.address, page.activation, page.inverted}) {
        const bool on = kunheld::isMarked(editor);
        QCOMPARE(editor->styleSheet() == QString(outOfRangeStyle), on);
    }
    // The page's own style stays its own.
    QCOMPARE(page.level->styleSheet(), QString(page.level->value() > 40 ? "color: red" : ""));
}

void TestMarks::fileMarks_data()
{
    QTest::addColumn<QStringList>("keys"); // key, value (empty: taken out)
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("as the page saves it") << QStringList() << QStringList();
    QTest::newRow("position past the items") << QStringList{"Mode", "9"} << QStringList{"Mode: unknown (9)"};
    QTest::newRow("no position at all") << QStringList{"Mode", "-1"} << QStringList{"Mode: unknown (-1)"};
    QTest::newRow("no number") << QStringList{"Address", "junk"} << QStringList{"Modbus address: \"junk\""};
    QTest::newRow("a blank") << QStringList{"Address", "= 0"} << QStringList{"Modbus address: \"\""};
    QTest::newRow("finer than the box") << QStringList{"Activation", "250"} << QStringList{"Activation time: 0.25 s"};
    QTest::newRow("a fraction in a whole-number box") << QStringList{"Address", "4.5"}
                                                      << QStringList{"Modbus address: 4.5"};
    QTest::newRow("file-only row out of range") << QStringList{"Window", "12"} << QStringList{"Window: 12"};
    // A key the file lacks takes the row's default: nothing lost.
    QTest::newRow("missing key") << QStringList{"Mode", ""} << QStringList();
}

void TestMarks::fileMarks()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, marked);
    QList<QPair<QString, QString>> edits;
    for (int i = 0; i + 1 < keys.size(); i += 2)
        edits << qMakePair(keys[i], keys[i + 1].isEmpty() ? QString() : keys[i + 1]);
    MarksModel page;
    page.mode->setCurrentIndex(2);
    page.address->setValue(9);
    QCOMPARE(page.read_config(fileWith(edits), false), DevOperOk);
    QCOMPARE(page.markedRows(), marked);
    if (keys.contains("junk") || keys.contains("= 0"))
        QCOMPARE(page.address->value(), 1); // the default beneath the mark, not the page before
    if (keys == QStringList{"Mode", ""})
        QCOMPARE(page.mode->currentIndex(), 1);

    // Saved only when nothing is marked; then exactly as opened.
    ScriptedDialogs dialogs;
    QByteArray text = "kept";
    QCOMPARE(page.write_config(&text), marked.isEmpty() ? DevOperOk : DevOperCancelled);
    QCOMPARE(dialogs.messages.size(), marked.isEmpty() ? 0 : 1);
    if (marked.isEmpty())
        QCOMPARE(text, fileWith({}));
    else
        QCOMPARE(text, QByteArray("kept"));
}

void TestMarks::refusalNamesRowsAndSendsNothing()
{
    ScriptedDialogs dialogs;
    auto mem = device({{1, 0xFF}, {2, 200}});
    const QByteArray held = mem->memory;
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);

    QCOMPARE(page.write_cfg_to_device(mem.get()), DevOperCancelled);
    QCOMPARE(mem->count(MemProto::WriteCfg), 0);
    QCOMPARE(mem->memory, held);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(dialogs.messages[0].title, QString("Data is incorrect"));
    QCOMPARE(dialogs.messages[0].text,
             QString("These settings from the device or the file cannot be shown as they are:\nMode: unknown "
                     "(255)\nModbus address: 200\nChoose a value for each of them or reset defaults. Nothing was "
                     "written to the device!"));

    QByteArray text = "kept";
    QCOMPARE(page.write_config(&text), DevOperCancelled);
    QCOMPARE(text, QByteArray("kept"));
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY(dialogs.messages[1].text.endsWith("Nothing was saved!"));

    // The series' own wording titles the box.
    page.title = "Configuration data error";
    QCOMPARE(page.write_cfg_to_device(mem.get()), DevOperCancelled);
    QCOMPARE(dialogs.messages.last().title, QString("Configuration data error"));

    // The user chooses and types; then what the page holds goes out exactly.
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.markedRows(), QStringList{"Modbus address: 200"});
    typeInto(page.address, "42");
    QVERIFY(page.markedRows().isEmpty());
    QCOMPARE(page.mode->currentIndex(), 0);
    QCOMPARE(page.write_cfg_to_device(mem.get()), DevOperOk);
    QCOMPARE(dialogs.messages.size(), 3);
    QCOMPARE(mem->memory.mid(1, 6).toHex(), QByteArray("002af4010114"));
}

void TestMarks::refusalNamesRowsByWhatTheUserSees()
{
    ScriptedDialogs dialogs;
    MarksModel page;
    QList<QPair<QString, QString>> keys{{"Activation", "250"}, {"Window", "0"}};
    for (int i = 1; i <= extraRows; ++i)
        keys << qMakePair(QString("Extra %1").arg(i), QString("10"));
    QCOMPARE(page.read_config(fileWith(keys), false), DevOperOk);
    // A label without its markup, mnemonic or colon; a row without one by its
    // file key; in page order.
    QStringList rows{"Activation time: 0.25 s", "Window: 0"};
    for (int i = 1; i <= extraRows; ++i)
        rows << QString("Extra %1: 10").arg(i);
    QCOMPARE(page.markedRows(), rows);
    QByteArray text;
    QCOMPARE(page.write_config(&text), DevOperCancelled);
    // Twelve names at most, then how many more.
    QVERIFY(dialogs.messages[0].text.contains("\nExtra 10: 10\nand 4 more\n"));
    QVERIFY(!dialogs.messages[0].text.contains("Extra 11"));
}

void TestMarks::clearedByEachPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("left"); // still marked afterwards
    // Mode erased (no item) and the address 200 (127 shown), both marked.
    QTest::newRow("choosing an item") << "choose" << QStringList{"Modbus address: 200"};
    QTest::newRow("choosing the item shown") << "choose same" << QStringList{"Modbus address: 200"};
    QTest::newRow("typing a number") << "type" << QStringList{"Mode: unknown (255)"};
    QTest::newRow("typing the number shown") << "type same" << QStringList{"Mode: unknown (255)"};
    QTest::newRow("stepping") << "step" << QStringList{"Mode: unknown (255)"};
    QTest::newRow("reset defaults") << "defaults" << QStringList();
    // The defaults give values but clear no mark: only clearMarks does.
    QTest::newRow("reset defaults, series without clearMarks") << "defaults only"
                                                                 << QStringList{"Mode: unknown (255)", "Modbus address: 0"};
    QTest::newRow("a later read") << "read" << QStringList();
    QTest::newRow("a later read that holds the same")
        << "read same" << QStringList{"Mode: unknown (255)", "Modbus address: 200"};
    QTest::newRow("a later file") << "file" << QStringList();
    // A section the file lacks gives its rows their defaults, which the
    // editors hold.
    QTest::newRow("a later file without their section") << "file elsewhere" << QStringList();
}

void TestMarks::clearedByEachPath()
{
    QFETCH(QString, path);
    QFETCH(QStringList, left);
    auto mem = device({{1, 0xFF}, {2, 200}});
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (255)", "Modbus address: 200"}));
    if (path == "choose") {
        page.mode->setFocus();
        QTest::keyClick(page.mode, Qt::Key_Down);
        QVERIFY(page.mode->currentIndex() >= 0);
    } else if (path == "choose same") {
        // A box left on an item but marked (a series that refuses a value
        // keeps the box's item): choosing that item is a choice too.
        {
            const QSignalBlocker quiet(page.mode);
            page.mode->setCurrentIndex(1);
        }
        QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (255)", "Modbus address: 200"}));
        emit page.mode->activated(1);
    } else if (path == "type") {
        typeInto(page.address, "17");
    } else if (path == "type same") {
        QCOMPARE(page.address->value(), 127);
        typeInto(page.address, "127");
        QCOMPARE(page.address->value(), 127);
    } else if (path == "step") {
        page.address->setFocus();
        QTest::keyClick(page.address, Qt::Key_Down);
        QCOMPARE(page.address->value(), 126);
    } else if (path == "defaults" || path == "defaults only") {
        page.resetClears = path == "defaults";
        if (!page.resetClears) {
            // A read of 0 leaves the box on 1, its default.
            auto low = device({{1, 0xFF}, {2, 0}});
            QCOMPARE(page.read_cfg_from_device(low.get()), DevOperOk);
        }
        QVERIFY(page.set_fixed_config(0));
    } else if (path == "read") {
        QCOMPARE(page.read_cfg_from_device(device().get()), DevOperOk);
    } else if (path == "read same") {
        QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);
    } else if (path == "file") {
        QCOMPARE(page.read_config(fileWith({}), false), DevOperOk);
    } else if (path == "file elsewhere") {
        QByteArray text = fileWith({});
        text.replace("[Main]", "[Other]");
        QCOMPARE(page.read_config(text, false), DevOperOk);
    }
    QCOMPARE(page.markedRows(), left);
    QCOMPARE(page.mode->styleSheet() == QString(outOfRangeStyle), !left.filter("Mode").isEmpty());
    QCOMPARE(page.address->styleSheet() == QString(outOfRangeStyle), !left.filter("Modbus address").isEmpty());
}

void TestMarks::keptUntilHeld()
{
    auto mem = device({{1, 0xFF}, {2, 200}});
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);
    const QStringList both{"Mode: unknown (255)", "Modbus address: 200"};

    // Another row edited, a comparison shown and left, a refused write.
    typeInto(page.level, "45");
    QCOMPARE(page.level->styleSheet(), QString("color: red"));
    QCOMPARE(page.compare_to_device(mem.get()), DevOperOk);
    page.leave(true);
    {
        ScriptedDialogs dialogs;
        QCOMPARE(page.write_cfg_to_device(mem.get()), DevOperCancelled);
    }
    QCOMPARE(page.markedRows(), both);

    // A series' rule that moves a marked editor while it loads keeps it.
    {
        kunheld::LoadScope load;
        page.address->setValue(100);
    }
    QCOMPARE(page.markedRows(), both);
    // The value the load left is the one the mark stands for: an edit of
    // another row does not take it for the user's.
    typeInto(page.level, "46");
    QCOMPARE(page.markedRows(), both);

    // A box emptied of its item by the page is no choice.
    page.mode->setCurrentIndex(-1);
    QCOMPARE(page.markedRows(), both);

    // clearMarks clears only what marks set: the page's own warning stays.
    page.clearMarks();
    QVERIFY(page.markedRows().isEmpty());
    QVERIFY(page.mode->styleSheet().isEmpty());
    QCOMPARE(page.level->styleSheet(), QString("color: red"));

    // A mark a series set by the style alone is cleared by a value held.
    page.mode->setStyleSheet(outOfRangeStyle);
    QCOMPARE(page.read_cfg_from_device(device().get()), DevOperOk);
    QVERIFY(page.mode->styleSheet().isEmpty());
}

// Two marked rows of one caption (a setting of two ports) are told apart by
// the section each sits in.
void TestMarks::rowsOfOneCaptionNamedBySection()
{
    ScriptedDialogs dialogs;
    auto mem = device({{1, 0xFF}, {2, 200}});
    MarksModel page;
    auto* grid = static_cast<QGridLayout*>(page.face->layout());
    int port = 0;
    for (QWidget* editor : {static_cast<QWidget*>(page.mode), static_cast<QWidget*>(page.address)}) {
        auto* box = new QGroupBox(QString("Port &%1").arg(++port));
        (new QVBoxLayout(box))->addWidget(editor);
        grid->addWidget(box, 20 + port, 0);
    }
    for (QLabel* label : page.face->findChildren<QLabel*>())
        if (label->text() == "Mode:" || label->text() == "Modbus &address")
            label->setText("Speed");
    QCOMPARE(page.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(page.markedRows(), (QStringList{"Port 1 › Speed: unknown (255)", "Port 2 › Speed: 200"}));
}

// Rows named as the user finds them: tab, heading, group box, the row a
// label-less editor belongs to; a row the page does not let the user edit
// now says how to reach it.
void TestMarks::refusalNamesWhereTheUserFindsThem()
{
    ScriptedDialogs dialogs;
    MarksModel page(true);
    const QByteArray text = fileWith(
        {{"Address", "200"}, {"Level", "60"}, {"Extra 1", "10"}, {"Window", "0"}, {"Extra 2", "10"}});
    QCOMPARE(page.read_config(text, false), DevOperOk);
    // In the page's order: the tabs in turn, each page as it is read (the
    // group box of the extras sits above the rows of the main tab).
    QCOMPARE(page.markedRows(), (QStringList{"Main › Extras › Extra 2: 10", "Main › Modbus address: 200",
                                             "Limits › Thresholds › Level: 60 %",
                                             "Limits › Thresholds › Level › Hysteresis: 10",
                                             "Limits › Thresholds › Window: 0"}));
    QByteArray saved;
    QCOMPARE(page.write_config(&saved), DevOperCancelled);
    QVERIFY(dialogs.messages.last().text.endsWith(
        "\nChoose a value for each of them or reset defaults. Nothing was saved!"));

    // Locked, hidden, and locked with the series' own way to it.
    page.level->setEnabled(false);
    page.window->hide();
    kunheld::setReach(page.address, "choose a mode first");
    page.address->setEnabled(false);
    QCOMPARE(page.markedRows(),
             (QStringList{"Main › Extras › Extra 2: 10", "Main › Modbus address: 200 (choose a mode first)",
                          "Limits › Thresholds › Level: 60 % (cannot be changed now; reset defaults to clear it)",
                          "Limits › Thresholds › Level › Hysteresis: 10",
                          "Limits › Thresholds › Window: 0 (not shown on the page now; reset defaults to clear it)"}));
    QCOMPARE(page.write_config(&saved), DevOperCancelled);
    QVERIFY(dialogs.messages.last().text.endsWith("\nChoose a value for each of them, doing first what the "
                                                   "brackets say, or reset defaults. Nothing was saved!"));
    // Hidden by its tree (a view that leaves it out) is hidden as well.
    page.window->show();
    page.nodes.at(rWindow)->hide();
    QVERIFY(page.markedRows().at(4).endsWith("(not shown on the page now; reset defaults to clear it)"));
}

// A marked number box says what the source gave: its tooltip while the
// mark lasts, and the refusal; a later load names its own value.
void TestMarks::markSaysWhatTheSourceGave()
{
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    QCOMPARE(kunheld::given(page.address), QString("200"));
    QCOMPARE(page.address->toolTip(),
             QString("Bus address\nThe device or the file gave 200, which this box cannot hold."));
    QCOMPARE(page.read_cfg_from_device(device({{2, 0}}).get()), DevOperOk);
    QCOMPARE(page.address->toolTip(),
             QString("Bus address\nThe device or the file gave 0, which this box cannot hold."));
    QCOMPARE(page.read_config(fileWith({{"Activation", "250"}}), false), DevOperOk);
    QCOMPARE(page.activation->toolTip(), QString("The device or the file gave 0.25 s, which this box cannot hold."));
    QCOMPARE(page.markedRows(), (QStringList{"Activation time: 0.25 s"}));

    // Held: the box's own tooltip is back.
    typeInto(page.activation, "0.3");
    QVERIFY(page.activation->toolTip().isEmpty());
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    typeInto(page.address, "17");
    QCOMPARE(page.address->toolTip(), QString("Bus address"));

    // Marked again right after its load by a rule that does not say what
    // the source gave: the load's value is still named. Marked by a later
    // load that does not say: the earlier value is not.
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    kunheld::mark(page.address);
    QCOMPARE(page.markedRows(), (QStringList{"Modbus address: 200"}));
    {
        const kunheld::LoadScope later;
        kunheld::mark(page.address);
    }
    QCOMPARE(page.markedRows(), (QStringList{"Modbus address"}));
    QCOMPARE(page.address->toolTip(), QString("Bus address"));
}

void TestMarks::userActionClears_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("cleared");
    // The address marked (200); a choice of the mode runs the page's rule.
    // A rule never clears a mark by a value of its own, whatever way it
    // puts the value in.
    QTest::newRow("a rule moves it, its signals blocked") << "blocked" << false;
    QTest::newRow("a rule moves it, its signals sent") << "sent" << false;
    QTest::newRow("a rule leaves it as it was") << "same" << false;
    QTest::newRow("a rule sets the bits of a marked bit widget") << "bits" << false;
    QTest::newRow("an edit of another row") << "other" << false;
    QTest::newRow("the user clicks a bit of the marked bit widget") << "click bits" << true;
    QTest::newRow("reset defaults, a mark outside the trees") << "defaults bits" << true;
}

// Only the user's own input into a marked editor clears its mark; a rule
// that gives it a value of its own leaves the mark (the refusal still names
// what the source gave); Reset defaults clears every mark of the page.
void TestMarks::userActionClears()
{
    QFETCH(QString, how);
    QFETCH(bool, cleared);
    MarksModel page;
    // A marked widget outside the trees (a series' own).
    auto* relays = new KBitWidget(2, false, QString());
    static_cast<QGridLayout*>(page.face->layout())->addWidget(relays, 50, 1);
    kunheld::setRowName(relays, "Relays");
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    QWidget* target = page.address;
    if (how.contains("bits")) {
        kunheld::mark(relays);
        target = relays;
        QCOMPARE(page.markedRows(), (QStringList{"Modbus address: 200", "Relays"}));
    }
    if (how == "blocked") {
        page.follow = [&page] {
            const QSignalBlocker quiet(page.address);
            page.address->setValue(50);
        };
    } else if (how == "sent") {
        page.follow = [&page] { page.address->setValue(50); };
    } else if (how == "same") {
        page.follow = [&page] {
            const QSignalBlocker quiet(page.address);
            page.address->setValue(page.address->value());
        };
    } else if (how == "bits") {
        page.follow = [relays] { relays->setBit(1, true); };
    }
    if (how == "other") {
        typeInto(page.level, "30");
    } else if (how == "defaults bits") {
        QVERIFY(page.set_fixed_config(0));
    } else if (how == "click bits") {
        relays->getCheckBox(1)->click();
    } else {
        page.mode->setFocus();
        QTest::keyClick(page.mode, Qt::Key_Down);
    }
    QCOMPARE(kunheld::isMarked(target), !cleared);
    QCOMPARE(target->styleSheet() == QString(outOfRangeStyle), !cleared);
    QCOMPARE(page.markedRows().contains("Relays"), how.contains("bits") && !cleared);
    // What stays marked still names what the source gave.
    if (target == page.address && !cleared)
        QCOMPARE(page.markedRows(), QStringList{"Modbus address: 200"});
}

// A marked number box keeps what its source gave: a rule that widens its
// range gives the value back, unmarked; one that narrows it again marks it
// again; the user's own word ends it.
void TestMarks::sourceComesBackWithItsRange()
{
    MarksModel page;
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    QCOMPARE(page.address->value(), 127);
    // The page's rule: the mode sets the address's range.
    page.follow = [&page] { page.address->setMaximum(page.mode->currentIndex() == 2 ? 247 : 127); };
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.mode->currentIndex(), 2);
    QCOMPARE(page.address->value(), 200);
    QVERIFY(page.markedRows().isEmpty());
    QVERIFY(page.address->styleSheet().isEmpty());
    QCOMPARE(page.address->toolTip(), QString("Bus address"));
    QCOMPARE(page.saved().contains("Address = 200\r\n"), true);

    // Narrowed again: what the box keeps is still the source's.
    QTest::keyClick(page.mode, Qt::Key_Up);
    QCOMPARE(page.address->value(), 127);
    QCOMPARE(page.markedRows(), QStringList{"Modbus address: 200"});
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.address->value(), 200);
    QVERIFY(page.markedRows().isEmpty());

    // The user's own number: the source's is gone.
    typeInto(page.address, "210");
    QTest::keyClick(page.mode, Qt::Key_Up);
    QCOMPARE(page.address->value(), 127);
    QVERIFY(page.markedRows().isEmpty());

    // Reset defaults drops a source value a box keeps unmarked.
    QCOMPARE(page.read_cfg_from_device(device({{2, 200}}).get()), DevOperOk);
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.address->value(), 200);
    QVERIFY(page.set_fixed_config(0));
    QCOMPARE(page.address->value(), 1);
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.address->value(), 1);
    QVERIFY(page.markedRows().isEmpty());
}

void TestMarks::compareSaysWhatTheSourceHolds()
{
    MarksModel page;
    // A fresh page shows the form's placeholders; a comparison replaces
    // every one of them.
    QCOMPARE(page.cmp(rMode)->text(), QString("Compare 1"));
    auto mem = device({{1, 0xFF}, {2, 200}, {3, 250}, {4, 0}, {6, 30}});
    QCOMPARE(page.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(page.cmp(rMode)->text(), QString("unknown (255)"));
    QCOMPARE(page.cmp(rAddress)->text(), QString("200"));
    QCOMPARE(page.cmp(rActivation)->text(), QString("0.25 s"));
    QCOMPARE(page.cmp(rLevel)->text(), QString("30 %"));
    QVERIFY(page.differs(rMode) && page.differs(rAddress) && page.differs(rActivation) && page.differs(rLevel));
    QVERIFY(!page.differs(rInverted));
    page.leave(true);

    // Equal values with their units are equal.
    auto same = device({{3, 44}, {4, 1}, {6, 20}});
    page.activation->setValue(0.3);
    QCOMPARE(page.compare_to_device(same.get()), DevOperOk);
    QCOMPARE(page.cmp(rMode)->text(), QString("Slow"));
    QCOMPARE(page.cmp(rActivation)->text(), QString("0.3 s"));
    QCOMPARE(page.cmp(rLevel)->text(), QString("20 %"));
    for (int row : {rMode, rAddress, rActivation, rInverted, rLevel})
        QVERIFY2(!page.differs(row), qPrintable(QString::number(row)));
    // The page changes under the comparison: the mark follows.
    page.level->setValue(21);
    page.nodes.at(rLevel)->update(1);
    QVERIFY(page.differs(rLevel));
    page.leave(true);

    // A compare text a series writes itself is compared as a number.
    page.level->setValue(20);
    QCOMPARE(page.compare_to_device(same.get()), DevOperOk);
    page.cmp(rLevel)->setText("20");
    page.nodes.at(rLevel)->update(1);
    QVERIFY(!page.differs(rLevel));
    page.cmp(rLevel)->setText("25");
    page.nodes.at(rLevel)->update(1);
    QVERIFY(page.differs(rLevel));
}

void TestMarks::compareOfAMissingKey()
{
    MarksModel page;
    page.mode->setCurrentIndex(2);
    // A device comparison first: its texts must not survive.
    auto mem = device({{1, 2}, {2, 9}});
    QCOMPARE(page.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(page.cmp(rMode)->text(), QString("Fast"));
    page.leave(true);

    // The file lacks Mode and Address, and has no section "Limits": every
    // one of them shows its default, as opening the file would put it, the
    // rows of the missing section as well.
    QByteArray text = fileWith({{"Mode", QString()}, {"Address", QString()}});
    text.replace("[Limits]", "[Elsewhere]");
    QFile file(fileOf(text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    page.level->setValue(33);
    QCOMPARE(page.compare_to_file(file), DevOperOk);
    QCOMPARE(page.cmp(rMode)->text(), QString("Slow"));
    QVERIFY(page.differs(rMode)); // the page shows Fast
    QCOMPARE(page.cmp(rAddress)->text(), QString("1"));
    QVERIFY(!page.differs(rAddress));
    QCOMPARE(page.cmp(rLevel)->text(), QString("20 %"));
    QVERIFY(page.differs(rLevel)); // the page shows 33
    page.leave(true);

    // Opening that file puts on the page what the comparison showed.
    QCOMPARE(page.read_config(text, false), DevOperOk);
    QCOMPARE(page.mode->currentText(), QString("Slow"));
    QCOMPARE(page.level->value(), 20);

    // A value that is no number is named as the file holds it.
    QFile junk(fileOf(fileWith({{"Address", "junk"}})));
    QVERIFY(junk.open(QIODevice::ReadOnly));
    QCOMPARE(page.compare_to_file(junk), DevOperOk);
    QCOMPARE(page.cmp(rAddress)->text(), QString("unknown (junk)"));
    QVERIFY(page.differs(rAddress));
}

void TestMarks::compareNeverModifies()
{
    MarksModel page;
    QSignalSpy modified(&page, &KDevice::modified);
    auto equal = device();
    auto other = device({{1, 2}, {2, 50}});
    QCOMPARE(page.compare_to_device(equal.get()), DevOperOk);
    page.leave(true);
    QCOMPARE(page.compare_to_device(other.get()), DevOperOk);
    page.leave(true);
    QFile file(fileOf(fileWith({{"Mode", "0"}, {"Level", QString()}})));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(page.compare_to_file(file), DevOperOk);
    page.leave(true);
    QCOMPARE(modified.count(), 0);

    // Whatever a series' hook does to the page while the column is filled,
    // the page is not taken for edited.
    page.pokeOnCompare = true;
    QCOMPARE(page.compare_to_device(other.get()), DevOperOk);
    page.leave(true);
    QCOMPARE(modified.count(), 0);
    page.pokeOnCompare = false;

    // An edit is one still.
    typeInto(page.address, "7");
    QVERIFY(modified.count() > 0);
}

// The read-then-write harness the series instantiate: it holds on a page
// that refuses what it cannot hold, and finds a write that does not.
void TestMarks::propertyHarness()
{
    bool refuses = true;
    ReadWriteProperty p;
    p.memorySize = 64;
    p.make = [&refuses] {
        auto* page = new MarksModel;
        page->refuses = refuses;
        return page;
    };
    QCOMPARE(p.defaultImage().mid(1, 6).toHex(), DefaultSpan.toHex());
    QCOMPARE(p.imageAddresses(), (QList<int>{1, 2, 3, 4, 5, 6}));
    ReadWriteProperty::Report images = p.images();
    QVERIFY2(images.violations.isEmpty(), qPrintable(images.summary()));
    QVERIFY(images.exact > 1 && images.refused > 10);
    QCOMPARE(images.cases, images.exact + images.refused);
    const ReadWriteProperty::Report files = p.files();
    QVERIFY2(files.violations.isEmpty(), qPrintable(files.summary()));
    QVERIFY(files.refused > 10);
    // One page for every case, as the program keeps it: the same answers.
    ReadWriteProperty one = p;
    one.oneModel = true;
    const ReadWriteProperty::Report oneImages = one.images();
    QVERIFY2(oneImages.violations.isEmpty(), qPrintable(oneImages.summary()));
    QCOMPARE(oneImages.exact, images.exact);
    QCOMPARE(one.files().refused, files.refused);

    refuses = false;
    images = p.images();
    QVERIFY(images.violations.contains("byte 2 = 0x00: written back changed at 2: 00 -> 01"));
    QCOMPARE(images.refused, 0);
    // Bits the format leaves to the write may differ.
    p.unusedBits.insert(2, 0x01);
    p.skipImage = [](int address, uint8_t) { return address != 2; };
    p.values = {0x00};
    images = p.images();
    QVERIFY2(images.violations.isEmpty(), qPrintable(images.summary()));
    QCOMPARE(images.exact, 2);

    // Big images are sampled, the same way each run.
    p.everyAddressUpTo = 4;
    p.sampled = 3;
    const QList<int> sample = p.imageAddresses();
    QCOMPARE(sample.size(), 3);
    QCOMPARE(p.imageAddresses(), sample);
}

// A hidden row the refusal names says which choices show it, of each row
// above it that hides it now, and the page's view in the series' words;
// reset defaults only where no choice does. What it says is the way: done,
// the row shows and the bracket goes.
void TestMarks::hiddenRowSaysWhatShowsIt()
{
    ReachModel page;
    const QByteArray text = fileWith({{"Mode", "0"},
                                      {"Level", "60"},
                                      {"Window", "12"},
                                      {"Address", "200"},
                                      {"Activation", "250"},
                                      {"Extra 2", "10"},
                                      {"Extra 3", "10"},
                                      {"Extra 4", "10"}});
    QCOMPARE(page.read_config(text, false), DevOperOk);
    QCOMPARE(page.markedRows(),
             (QStringList{"Rows › Level: 60 (shown when Mode is not Off)",
                          "Rows › Window: 12 (shown when Mode is Fast)",
                          "Rows › Address: 200 (shown when Mode is Slow or Fast)",
                          "Rows › Filtered extra: 10 (shown in the wide view, when Filter is Yes)",
                          "Rows › Activation: 0.25 s (shown in the wide view)",
                          "Rows › Never: 10 (not shown on the page now; reset defaults to clear it)",
                          "Later › Later extra: 10"}));

    // As the brackets say: a mode, then the wide view, then the filter.
    page.face->show();
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.mode->currentText(), QString("Fast"));
    page.setWidgetRootVisibility(1);
    QCOMPARE(page.markedRows(),
             (QStringList{"Rows › Level: 60", "Rows › Window: 12", "Rows › Address: 200",
                          "Rows › Filtered extra: 10 (shown when Filter is Yes)", "Rows › Activation: 0.25 s",
                          "Rows › Never: 10 (not shown on the page now; reset defaults to clear it)",
                          "Later › Later extra: 10"}));
    page.filter->setFocus();
    QTest::keyClick(page.filter, Qt::Key_Down);
    QVERIFY(page.markedRows().contains("Rows › Filtered extra: 10"));
    QVERIFY(page.extras.at(0)->isVisibleTo(page.face));
    // "Turbo" hides the address again: its way is named anew.
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QVERIFY(page.markedRows().contains("Rows › Address: 200 (shown when Mode is Slow or Fast)"));
}

// The refusal names rows in the page's order, whatever the order of its
// trees: the tabs as the tab bar has them, and on a page the left column
// before the right, each top down.
void TestMarks::rowsInThePagesOrder()
{
    ReachModel page;
    page.setWidgetRootVisibility(1);
    page.mode->setCurrentIndex(2);
    const QByteArray text = fileWith(
        {{"Mode", "2"}, {"Window", "12"}, {"Extra 1", "7"}, {"Extra 2", "10"}, {"Extra 4", "10"}, {"Level", "60"}});
    QCOMPARE(page.read_config(text, false), DevOperOk);
    QCOMPARE(page.markedRows(),
             (QStringList{"Rows › Level: 60", "Rows › Window: 12", "Rows › Filter: unknown (7)",
                          "Rows › Filtered extra: 10 (shown when Filter is Yes)", "Later › Later extra: 10"}));
}

// A list marked for what a source gave names it, by its entry or as
// "unknown (n)", in the refusal and in its tooltip; a number box as before.
void TestMarks::listSaysWhatTheSourceGave()
{
    MarksModel page;
    page.mode->setToolTip("Speed of the bus");
    QCOMPARE(page.read_cfg_from_device(device({{1, 7}}).get()), DevOperOk);
    QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (7)"}));
    QCOMPARE(page.mode->toolTip(),
             QString("Speed of the bus\nFrom the device or the file: unknown (7)\nThis list cannot show it."));
    // A file's number as the file holds it, also a fraction.
    QCOMPARE(page.read_config(fileWith({{"Mode", "1.5"}}), false), DevOperOk);
    QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (1.5)"}));
    // A series that marks a list for an entry it holds but may not show
    // names the entry.
    kunheld::mark(page.mode, "Fast");
    QCOMPARE(page.markedRows(), (QStringList{"Mode: Fast"}));
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QCOMPARE(page.mode->toolTip(), QString("Speed of the bus"));
}

// The real box of a refusal is as wide as its longest row path, up to
// about two thirds of the screen; Qt's own box would wrap at half of it.
void TestMarks::boxWideEnoughForARowPath()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Qt's own box stops at 1000 pixels on a screen wider than 1024: the
    // box of a refusal goes on to two thirds of any screen (seen on a
    // 1920-pixel screen too, where the platform has one).
    QString path = "Settings › Nominal voltage › Input 1: unknown (9)";
    QMessageBox probe(QMessageBox::Critical, "Data is incorrect", QString());
    const QFontMetrics metrics(probe.findChild<QLabel*>("qt_msgbox_label")->font());
    // A path about 60 % of the screen wide.
    while (metrics.horizontalAdvance(path + " › Input 1") < screen.width() * 3 / 5)
        path += " › Input 1";
    const std::unique_ptr<QMessageBox> box(kdialogs::wideBox(
        nullptr, QMessageBox::Critical, "Data is incorrect",
        "These settings cannot be shown as they are:\n" + path + "\nChoose a value."));
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get(), 30000));
    QVERIFY2(label->width() >= metrics.horizontalAdvance(path),
             qPrintable(QString("%1 < %2").arg(label->width()).arg(metrics.horizontalAdvance(path))));
    QVERIFY2(box->width() <= screen.width() * 2 / 3 + 1, qPrintable(QString::number(box->width())));
    // The path on one line: the box is no higher than its three lines and
    // the button need.
    QVERIFY2(label->height() < 4 * metrics.lineSpacing(), qPrintable(QString::number(label->height())));
    box->hide();

    // A path wider than that wraps inside two thirds of the screen.
    const std::unique_ptr<QMessageBox> wide(
        kdialogs::wideBox(nullptr, QMessageBox::Critical, "Data is incorrect", path + path));
    wide->show();
    QVERIFY(QTest::qWaitForWindowExposed(wide.get(), 30000));
    QVERIFY2(wide->width() <= screen.width() * 2 / 3 + 1, qPrintable(QString::number(wide->width())));
}

QTEST_MAIN(TestMarks)
#include "test_cfgdevice_marks.moc"

// A marked number box shows what the source held, or nothing where the mark
// does not say, never the value the load left in it; the user edits the
// box's own text, and once the mark goes the box shows its value again.
void TestMarks::markedBoxShowsWhatTheSourceHeld_data()
{
    QTest::addColumn<QString>("key");        // of the file
    QTest::addColumn<QString>("value");      // the file holds
    QTest::addColumn<QString>("shown");      // while marked
    QTest::addColumn<QString>("typed");      // by the user
    QTest::addColumn<QString>("typedShown"); // then
    QTest::newRow("above the range") << "Address" << "200" << "200" << "42" << "42";
    QTest::newRow("below the range") << "Address" << "0" << "0" << "127" << "127";
    QTest::newRow("finer than the box shows") << "Activation" << "250" << "0.25 s" << "0.4" << "0.4 s";
    QTest::newRow("a fraction in a whole-number box") << "Address" << "4.5" << "4.5" << "4" << "4";
    QTest::newRow("no number") << "Address" << "junk" << "\"junk\"" << "9" << "9";
    // The series' hook refuses the row and marks its box without a word.
    QTest::newRow("nothing the mark says") << "Address" << "refused 5" << "" << "3" << "3";
}

void TestMarks::markedBoxShowsWhatTheSourceHeld()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, typedShown);
    MarksModel page;
    QAbstractSpinBox* box = key == "Address" ? static_cast<QAbstractSpinBox*>(page.address) : page.activation;
    page.face->show();
    page.face->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.face, 30000));
    page.level->setFocus();
    page.refuseAddress = value.startsWith("refused");
    const QByteArray marking = fileWith({{key, value.section(' ', -1)}});

    QCOMPARE(page.read_config(marking, false), DevOperOk);
    QVERIFY(kunheld::isMarked(box));
    QCOMPARE(shownnumber::text(box), shown);
    // Whatever value the box holds beneath, none of it reaches the eye.
    const QImage seen = shownnumber::image(box);
    {
        kunheld::LoadScope rule;
        const QString was = box->text();
        box->stepBy(-1);
        if (box->text() == was)
            box->stepBy(1);
        QVERIFY(box->text() != was);
    }
    QVERIFY(kunheld::isMarked(box));
    QCOMPARE(shownnumber::image(box), seen);

    // In the box, the user edits its own text; left without typing, the
    // box is marked and says what the source held again.
    for (const Qt::FocusReason in : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::BacktabFocusReason}) {
        box->setFocus(in);
        QVERIFY(box->hasFocus());
        QCOMPARE(shownnumber::text(box), box->text());
        page.level->setFocus(Qt::TabFocusReason);
        QVERIFY(kunheld::isMarked(box));
        QCOMPARE(shownnumber::text(box), shown);
        QCOMPARE(shownnumber::image(box), seen);
    }
    // The focus given back by the program (a dialog closed) is no edit;
    // the user's key in the box is.
    box->setFocus(Qt::ActiveWindowFocusReason);
    QCOMPARE(shownnumber::text(box), shown);
    QTest::keyClick(box, Qt::Key_End);
    QVERIFY(kunheld::isMarked(box));
    QCOMPARE(shownnumber::text(box), box->text());
    page.level->setFocus(Qt::MouseFocusReason);
    QCOMPARE(shownnumber::text(box), shown);

    // The user's number: shown as typed, in the box and, once they leave
    // it there, out of it, unmarked.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(shownnumber::text(box), typedShown);
    page.level->setFocus(Qt::TabFocusReason);
    QVERIFY(!kunheld::isMarked(box));
    QCOMPARE(shownnumber::text(box), typedShown);

    // A later load that marks it, then one it holds; a load that marks the
    // box the user was in shows what the source held there too.
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(page.read_config(marking, false), DevOperOk);
    QVERIFY(box->hasFocus());
    QCOMPARE(shownnumber::text(box), shown);
    page.level->setFocus(Qt::TabFocusReason);
    const bool refused = page.refuseAddress;
    page.refuseAddress = false;
    QCOMPARE(page.read_config(fileWith({}), false), DevOperOk);
    QVERIFY(!kunheld::isMarked(box));
    QCOMPARE(shownnumber::text(box), key == "Address" ? QString("1") : QString("0.5 s"));

    // Reset defaults.
    page.refuseAddress = refused;
    QCOMPARE(page.read_config(marking, false), DevOperOk);
    QCOMPARE(shownnumber::text(box), shown);
    QVERIFY(page.set_fixed_config(0));
    QCOMPARE(shownnumber::text(box), key == "Address" ? QString("1") : QString("0.5 s"));
}

// Disabled, hidden while it is marked, in compare mode, under a style the
// page sets itself, marked again by its range: the box shows what the
// source held all the same, readable as the enabled one.
void TestMarks::markedBoxShownInEveryState()
{
    MarksModel page;
    page.face->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.face, 30000));
    QCOMPARE(page.read_config(fileWith({{"Address", "200"}, {"Level", "60"}}), false), DevOperOk);
    QCOMPARE(shownnumber::text(page.address), QString("200"));
    const QImage enabled = shownnumber::image(page.address);
    page.address->setEnabled(false);
    QCOMPARE(shownnumber::text(page.address), QString("200"));
    QCOMPARE(shownnumber::image(page.address), enabled);
    page.address->setEnabled(true);

    page.address->hide();
    QCOMPARE(page.read_config(fileWith({{"Address", "300"}, {"Level", "60"}}), false), DevOperOk);
    page.address->show();
    QCOMPARE(shownnumber::text(page.address), QString("300"));

    // A comparison lays the page out anew; the box shows the source's still.
    QFile file(fileOf(fileWith({{"Address", "5"}})));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(page.compare_to_file(file), DevOperOk);
    QCOMPARE(shownnumber::text(page.address), QString("300"));
    page.address->resize(page.address->width() + 40, page.address->height());
    QCOMPARE(shownnumber::text(page.address), QString("300"));
    page.leave(true);

    // The page's own warning style over a marked box hides nothing of it.
    QVERIFY(kunheld::isMarked(page.level));
    QCOMPARE(shownnumber::text(page.level), QString("60 %"));
    page.level->setStyleSheet("color: red");
    QCOMPARE(shownnumber::text(page.level), QString("60 %"));

    // A range that holds the source's value gives it back, unmarked; one
    // narrowed again marks it, and the box says so again.
    page.follow = [&page] { page.address->setMaximum(page.mode->currentIndex() == 2 ? 300 : 127); };
    page.mode->setFocus();
    QTest::keyClick(page.mode, Qt::Key_Down);
    QVERIFY(!kunheld::isMarked(page.address));
    QCOMPARE(page.address->value(), 300);
    QCOMPARE(shownnumber::text(page.address), QString("300"));
    QTest::keyClick(page.mode, Qt::Key_Up);
    QVERIFY(kunheld::isMarked(page.address));
    QCOMPARE(page.address->value(), 127);
    QCOMPARE(shownnumber::text(page.address), QString("300"));
}

// A list given a code no entry has, a fraction among them, a text or no
// number shows no entry, marked, whatever the page showed before (its
// defaults, the user's choice, another file's entry, an earlier mark); the
// refusal names what the file held.
void TestMarks::listsShowNoEntryWhateverCameBefore_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("row");
    QTest::newRow("a fraction") << "1.5" << "Mode: unknown (1.5)";
    QTest::newRow("a fraction below the first") << "-0.5" << "Mode: unknown (-0.5)";
    QTest::newRow("a code beyond the list") << "7" << "Mode: unknown (7)";
    QTest::newRow("a text") << "junk" << "Mode: \"junk\"";
    QTest::newRow("a hexadecimal text") << "0x10" << "Mode: \"0x10\"";
    // "Mode = = 0": a key with a blank value.
    QTest::newRow("a blank") << "= 0" << "Mode: \"\"";
    QTest::newRow("not a number") << "nan" << "Mode: unknown (nan)";
}

void TestMarks::listsShowNoEntryWhateverCameBefore()
{
    ScriptedDialogs dialogs;
    QFETCH(QString, value);
    QFETCH(QString, row);
    const QByteArray text = fileWith({{"Mode", value}});
    const QList<QPair<QString, std::function<void(MarksModel&)>>> before{
        {"fresh", [](MarksModel&) {}},
        {"the user's Fast", [](MarksModel& page) { choose(page.mode, 2); }},
        {"a file's Off", [](MarksModel& page) { page.read_config(fileWith({{"Mode", "0"}}), false); }},
        {"a mark before", [](MarksModel& page) { page.read_config(fileWith({{"Mode", "9"}}), false); }},
    };
    for (const auto& state : before) {
        MarksModel page;
        state.second(page);
        QCOMPARE(page.read_config(text, false), DevOperOk);
        QVERIFY2(page.mode->currentIndex() == -1, qPrintable(state.first));
        QVERIFY2(page.mode->currentText().isEmpty(), qPrintable(state.first));
        QCOMPARE(page.markedRows(), QStringList{row});
        QVERIFY2(page.mode->toolTip().contains(row.section(": ", 1)), qPrintable(page.mode->toolTip()));
        QVERIFY2(page.saved().isEmpty(), qPrintable(state.first));
        // The user's entry ends it.
        choose(page.mode, 0);
        QVERIFY(page.markedRows().isEmpty());
        QVERIFY(page.saved().contains("Mode = 0\r\n"));
    }
}

// A number box given a text is marked on the row's default, whatever the
// page showed before: what the user meets on entering it and stepping it
// is the same after every earlier page.
void TestMarks::boxGivenTextHoldsItsDefault()
{
    ScriptedDialogs dialogs;
    const QByteArray text = fileWith({{"Address", "junk"}});
    const QList<QPair<QString, std::function<void(MarksModel&)>>> before{
        {"fresh", [](MarksModel&) {}},
        {"the user's 9", [](MarksModel& page) { page.address->setValue(9); }},
        {"a file's 42", [](MarksModel& page) { page.read_config(fileWith({{"Address", "42"}}), false); }},
        {"a mark before", [](MarksModel& page) { page.read_config(fileWith({{"Address", "200"}}), false); }},
    };
    for (const auto& state : before) {
        MarksModel page;
        state.second(page);
        QCOMPARE(page.read_config(text, false), DevOperOk);
        QCOMPARE(page.markedRows(), QStringList{"Modbus address: \"junk\""});
        QVERIFY2(page.address->value() == 1, qPrintable(state.first + ": " + QString::number(page.address->value())));
        page.address->setFocus();
        QTest::keyClick(page.address, Qt::Key_Up);
        QVERIFY2(page.saved().contains("Address = 2\r\n"), qPrintable(state.first));
    }
}

// A wheel turn over a marked box or list the user is not in changes
// nothing and goes on to the page (which scrolls), also where the program
// gave it the focus; such an editor takes no focus from the wheel. Once the
// user is in it, the wheel steps it, and the user's value ends the mark.
void TestMarks::wheelOverAMarkedEditor()
{
    ScriptedDialogs dialogs;
    MarksModel page;
    WheelCount page_;
    page.face->installEventFilter(&page_);
    page.face->show();
    page.face->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.face, 30000));
    QCOMPARE(page.read_config(fileWith({{"Address", "200"}, {"Mode", "1.5"}}), false), DevOperOk);
    QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (1.5)", "Modbus address: 200"}));
    QCOMPARE(page.address->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(page.mode->focusPolicy(), Qt::StrongFocus);
    QLineEdit* line = shownnumber::lineOf(page.address);
    page.level->setFocus(Qt::TabFocusReason);
    for (QWidget* over : {static_cast<QWidget*>(page.address), static_cast<QWidget*>(line),
                          static_cast<QWidget*>(page.mode)}) {
        for (int delta : {-120, 120}) {
            const int turns = page_.turns;
            turnWheel(over, delta);
            QCOMPARE(page_.turns, turns + 1);
        }
    }
    // Given the focus by the program (a dialog closed): not the user's.
    page.address->setFocus(Qt::ActiveWindowFocusReason);
    turnWheel(page.address, -120);
    page.mode->setFocus(Qt::ActiveWindowFocusReason);
    turnWheel(page.mode, -120);
    QCOMPARE(page.address->value(), 127);
    QCOMPARE(shownnumber::text(page.address), QString("200"));
    QCOMPARE(page.mode->currentIndex(), -1);
    QCOMPARE(page.markedRows(), (QStringList{"Mode: unknown (1.5)", "Modbus address: 200"}));
    QVERIFY(page.saved().isEmpty());

    // The user in the box: the wheel steps the value the box shows then.
    page.address->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownnumber::text(page.address), QString("127"));
    QVERIFY(turnWheel(page.address, -120));
    QCOMPARE(page.address->value(), 126);
    page.mode->setFocus(Qt::MouseFocusReason);
    QVERIFY(turnWheel(page.mode, -120));
    QCOMPARE(page.mode->currentIndex(), 0);
    QVERIFY(page.markedRows().isEmpty());
    QCOMPARE(page.address->focusPolicy(), Qt::WheelFocus);
    QCOMPARE(page.mode->focusPolicy(), Qt::WheelFocus);
    const QByteArray saved = page.saved();
    QVERIFY(saved.contains("Address = 126\r\n") && saved.contains("Mode = 0\r\n"));
}

// A marked box the user empties or half types and leaves holds no value of
// the user's: it gives back what the source held, marked. The digits the
// user types, also those of the value beneath, end the mark.
void TestMarks::emptiedBoxGivesBackItsMark()
{
    ScriptedDialogs dialogs;
    MarksModel page;
    page.face->show();
    page.face->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.face, 30000));
    QCOMPARE(page.read_config(fileWith({{"Address", "200"}, {"Activation", "250"}}), false), DevOperOk);
    const QStringList marked{"Modbus address: 200", "Activation time: 0.25 s"};
    QCOMPARE(page.markedRows(), marked);

    for (const QString& typed : {QString(), QString("0"), QString("-")}) {
        for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(page.address),
                                      static_cast<QAbstractSpinBox*>(page.activation)}) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, typed);
            QVERIFY2(kunheld::isMarked(box), qPrintable(typed));
            page.level->setFocus(Qt::TabFocusReason);
            QVERIFY2(kunheld::isMarked(box), qPrintable(typed));
        }
        QCOMPARE(shownnumber::text(page.address), QString("200"));
        QCOMPARE(shownnumber::text(page.activation), QString("0.25 s"));
        QCOMPARE(page.address->value(), 127);
        QCOMPARE(page.markedRows(), marked);
        QVERIFY(page.saved().isEmpty());
    }

    // The clamp's own digits, typed, are the user's value.
    typeInto(page.address, "127");
    typeInto(page.activation, "0.4");
    QVERIFY(page.markedRows().isEmpty());
    const QByteArray saved = page.saved();
    QVERIFY(saved.contains("Address = 127\r\n") && saved.contains("Activation = 400\r\n"));
}

// A file's number with more digits than a decimal box shows: the load, the
// save and the comparison with that very file judge it alike. A number the
// box shows as it is loads unmarked, is saved as the file held it and
// compares equal; a finer one (which a save would cut to six digits) is
// marked, refused and compared as different.
void TestMarks::finerFileNumbersJudgedOneWay_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("held");
    QTest::newRow("as the box shows it") << "500" << true;
    QTest::newRow("its digits written out") << "600.000" << true;
    QTest::newRow("a seventh digit") << "500.0005" << false;
    QTest::newRow("an eighth digit") << "500.00005" << false;
    QTest::newRow("beyond the box's decimals, six digits") << "550.001" << false;
}

void TestMarks::finerFileNumbersJudgedOneWay()
{
    ScriptedDialogs dialogs;
    QFETCH(QString, value);
    QFETCH(bool, held);
    MarksModel page;
    const QByteArray text = fileWith({{"Activation", value}});
    QCOMPARE(page.read_config(text, false), DevOperOk);
    QCOMPARE(kunheld::isMarked(page.activation), !held);
    const QByteArray saved = page.saved();
    QCOMPARE(saved.isEmpty(), !held);
    if (held)
        QVERIFY(saved.contains("Activation = " + QByteArray::number(value.toDouble(), 'g', 6) + "\r\n"));
    else
        QVERIFY2(page.markedRows().first().startsWith("Activation time: 0.5"), qPrintable(page.markedRows().first()));
    QFile file(fileOf(text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(page.compare_to_file(file), DevOperOk);
    QCOMPARE(page.differs(rActivation), !held);
    page.leave(true);
}
