// The VRT-271 model policies inside the series' device model, driven through
// the channel forms as a user picks items with the keyboard: the layer each
// part of the diagram loaded, the combos the two-channel universal model
// resets, the output action rows it shows, and the layer files themselves.
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271proxy.h"
#include "kvrt271tables.h"
#include "kvrtx7x_form.h"

#include <QFile>
#include <QtTest>
#include <memory>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#include <QSvgRenderer>
#endif

namespace {

// Filled on the first call and kept in static storage, so the name pointer make() hands to
// createVrt271Device stays valid for the whole run. Position i holds the name of attr271 row i.
const QStringList& modelNames()
{
    static QStringList names;
    if (names.isEmpty())
        for (const devattr_t& a : attr271)
            names << QString::fromUtf8(a.name);
    return names;
}

// Searches the model table line by line by suffix. Gives -1 when no row matches, for example a
// misspelt suffix.
int rowOf(const QString& suffix)
{
    for (int row = 0; row < attr271Qnty; ++row)
        if (QString::fromUtf8(attr271[row].suffix) == suffix)
            return row;
    return -1;
}

std::unique_ptr<KVRT271Device> make(const QString& suffix)
{
    const int row = rowOf(suffix);
    // An unknown suffix yields an empty pointer instead of calling modelNames().at(-1), so each
    // test's QVERIFY(dev) fails cleanly.
    return std::unique_ptr<KVRT271Device>(row < 0 ? nullptr : createVrt271Device(row, &modelNames().at(row)));
}

// dynamic_cast gives null when the device's proxy is not a KVRT271Proxy; policyOfModel checks for
// this before using the result.
KVRT271Proxy* policy(const KVRT271Device& dev)
{
    return dynamic_cast<KVRT271Proxy*>(dev.getProxy());
}

Ui::KVRTx7x* form(const KVRT271Device& dev, int channel)
{
    // Channels are counted from 0: form 0 is channel 1 and form 1 is channel 2.
    return dev.getFaces().at(channel);
}

// Picks an item as a user does with the keyboard: to the first item, then
// down to the wanted one. A disabled combo takes no keys.
bool choose(QComboBox* combo, const QString& text)
{
    // A missing item and a disabled combo both make the pick fail. This is how the tests show that
    // the policy disabled a combo.
    const int index = combo->findText(text);
    if (index < 0 || !combo->isEnabled())
        return false;
    // Uses keys rather than setCurrentIndex, so the combo moves through its own event handling and
    // the page reacts as it would to a user. For example, index 3 takes Home and then three Down
    // presses.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // False when the keys left the combo anywhere other than the wanted index.
    return combo->currentIndex() == index;
}

// An empty name maps to an empty path. That is the value loaded() gives for a layer the model
// never drew, such as the second input of a one-channel model.
QString mode(const char* name)
{
    return name[0] ? QStringLiteral(":/vrt271/modes/") + QLatin1String(name) : QString();
}

// One channel's choices; an empty text leaves that combo as it is.
struct Channel {
    // The texts for sensorTypeCombo, conn_combo, out_combo, splitting_combo, tc_comp_combo and
    // output_action_combo, in field order. layers() applies them in a different order.
    const char* sensor;
    const char* conn;
    const char* out;
    const char* split;
    const char* comp;
    const char* action;
};

// Used as the second channel of every one-channel row. layers() never reads it there, because it
// loops only over the model's forms.
const Channel none = {"", "", "", "", "", ""};

} // namespace

// Needed so Channel can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Channel)

class TestVrt271Policy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void policyOfModel_data();
    void policyOfModel();
    void layers_data();
    void layers();
    void thermocoupleLeft();
    void outsideChannels();
    void oldFirmware();
    void fileKeepsOutputAction();
    void tablesNameResources();
#ifdef TESSALINE_DIAGRAMS
    void layerFiles();
    void loadedIntoBothForms();
#endif
};

void TestVrt271Policy::initTestCase()
{
    auto dev = make("-271-201");
    QVERIFY(dev);
    // The rows pick up to four sensor types by text. Fewer items means the sensor libraries were
    // not loaded and every later pick would fail, so this stops the run with a single message.
    QVERIFY2(form(*dev, 0)->sensorTypeCombo->count() >= 4, "sensor libraries missing");
}

void TestVrt271Policy::policyOfModel_data()
{
    // variant names the policy class expected; channels is the number of forms the model must
    // build.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("channels");
    QTest::newRow("101") << "-271-101" << "101" << 1;
    QTest::newRow("111") << "-271-111" << "111" << 1;
    QTest::newRow("201") << "-271-201" << "201" << 2;
    QTest::newRow("211") << "-271-211" << "211" << 2;
}

// Each model gets its policy, which has drawn every layer the model has once
// the device is built.
void TestVrt271Policy::policyOfModel()
{
    QFETCH(QString, suffix);
    QFETCH(QString, variant);
    QFETCH(int, channels);
    auto dev = make(suffix);
    QVERIFY(dev);
    KVRT271Proxy* p = policy(*dev);
    QVERIFY(p);
    // Each variant must map to its own subclass; the last branch covers 211.
    const bool right = variant == "101"   ? dynamic_cast<KVRT271_101*>(p) != nullptr
                       : variant == "111" ? dynamic_cast<KVRT271_111*>(p) != nullptr
                       : variant == "201" ? dynamic_cast<KVRT271_201*>(p) != nullptr
                                          : dynamic_cast<KVRT271_211*>(p) != nullptr;
    QVERIFY(right);
    QCOMPARE(dev->getFaces().size(), channels);
    // One-channel models draw from the 101- layer set and two-channel models from the 201- set,
    // whatever the variant.
    const QString prefix = channels < 2 ? ":/vrt271/modes/101-" : ":/vrt271/modes/201-";
    for (int layer = 0; layer < KVRT271Proxy::LayerCount; ++layer) {
        const QString path = p->loaded(KVRT271Proxy::Layer(layer));
        // The second input and output layers exist only on two-channel models; on 101 and 111 they
        // stay empty.
        const bool second = layer == KVRT271Proxy::InputLayer2 || layer == KVRT271Proxy::OutputLayer2;
        if (second && channels < 2)
            QVERIFY2(path.isEmpty(), qPrintable(path));
        else
            QVERIFY2(path.startsWith(prefix), qPrintable(path));
    }
}

void TestVrt271Policy::layers_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Channel>("one");
    QTest::addColumn<Channel>("two");
    QTest::addColumn<QStringList>("expected"); // input 1, input 2, DSP, output 1, output 2
    // One letter per channel, two letters even for one-channel models, where only the first letter
    // is read.
    QTest::addColumn<QString>("actions");
    // Per channel, the output action combo: e enabled and its row shown in
    // the advanced view, s shown but reset and disabled, d reset, disabled
    // and hidden, - hidden (the models without output actions).

    auto row = [](const char* name, const char* suffix, Channel one, Channel two,
                  std::initializer_list<const char*> paths, const char* actions) {
        // mode() turns each short name into its resource path and "" into an empty path, so
        // one-channel rows can give "" for the second-channel layers.
        QStringList expected;
        for (const char* p : paths)
            expected << mode(p);
        QTest::newRow(name) << suffix << one << two << expected << actions;
    };
    const char* tr = "Thermoresistance";
    const char* tc = "Thermocouple";
    const char* u = "Voltage";
    const char* r = "Resistance";
    const char* w2 = "2 wire";
    const char* w3 = "3 wire";
    const char* w4 = "4 wire";
    const char* up = "4..20 mA";
    const char* down = "20..4 mA";
    const char* other = "Other channel";

    // One channel, every sensor.
    row("101 tr 2w", "-271-101", {tr, w2, up, "", "", ""}, none, {"101-r2t", "", "101-direct", "101-out", ""}, "--");
    // A 20..4 mA output switches the output layer to its r form: 101-outr here, against 101-out at
    // 4..20 mA.
    row("101 tr 3w 20..4", "-271-101", {tr, w3, down, "", "", ""}, none,
        {"101-r3t", "", "101-direct", "101-outr", ""}, "--");
    row("101 tr 4w", "-271-101", {tr, w4, up, "", "", ""}, none, {"101-r4t", "", "101-direct", "101-out", ""}, "--");
    row("101 r lin 2w", "-271-101", {r, w2, up, "", "", ""}, none, {"101-r2", "", "101-direct", "101-out", ""}, "--");
    row("101 r lin 3w", "-271-101", {r, w3, down, "", "", ""}, none,
        {"101-r3", "", "101-direct", "101-outr", ""}, "--");
    row("101 r lin 4w", "-271-101", {r, w4, up, "", "", ""}, none, {"101-r4", "", "101-direct", "101-out", ""}, "--");
    row("101 tc", "-271-101", {tc, "", up, "", "", ""}, none, {"101-tc", "", "101-direct", "101-out", ""}, "--");
    // A voltage input shows its source whatever the connection combo holds.
    row("101 voltage after 4w", "-271-101", {u, w4, up, "", "", ""}, none,
        {"101-b", "", "101-direct", "101-out", ""}, "--");
    // With no connection picked, the voltage input still draws 101-b.
    row("101 voltage 20..4", "-271-101", {u, "", down, "", "", ""}, none,
        {"101-b", "", "101-direct", "101-outr", ""}, "--");

    // One channel, thermoresistances and "R lin" only.
    row("111 tr 2w", "-271-111", {tr, w2, up, "", "", ""}, none, {"101-r2t", "", "101-direct", "101-out", ""}, "--");
    row("111 tr 3w 20..4", "-271-111", {tr, w3, down, "", "", ""}, none,
        {"101-r3t", "", "101-direct", "101-outr", ""}, "--");
    row("111 r lin 4w", "-271-111", {r, w4, up, "", "", ""}, none, {"101-r4", "", "101-direct", "101-out", ""}, "--");
    row("111 r lin 2w 20..4", "-271-111", {r, w2, down, "", "", ""}, none,
        {"101-r2", "", "101-direct", "101-outr", ""}, "--");

    // Two channels, thermoresistances and "R lin" only: no output actions.
    row("211 tr 2w, r lin 3w", "-271-211", {tr, w2, up, "Off", "", ""}, {r, w3, up, "Off", "", ""},
        {"201-r2t1", "201-r32", "201-direct", "201-outs1d", "201-outs2d"}, "--");
    // Without splitting the DSP layer is 201-direct. Each output layer is outs, plus the channel
    // number, plus d for 4..20 mA or r for 20..4 mA, as outs1d and outs2r show.
    row("211 r lin 4w, tr 4w 20..4", "-271-211", {r, w4, up, "", "", ""}, {tr, w4, down, "", "", ""},
        {"201-r41", "201-r4t2", "201-direct", "201-outs1d", "201-outs2r"}, "--");
    // Splitting on channel 1 switches the DSP layer to 201-split1; the outputs still follow each
    // channel's direction.
    row("211 channel 1 splits", "-271-211", {tr, w3, down, "On", "", ""}, {tr, w2, up, "", "", ""},
        {"201-r3t1", "201-r2t2", "201-split1", "201-outs1r", "201-outs2d"}, "--");
    row("211 channel 2 splits", "-271-211", {r, w2, up, "", "", ""}, {r, w3, up, "On", "", ""},
        {"201-r21", "201-r32", "201-split2", "201-outs1d", "201-outs2d"}, "--");

    // Two channels, every sensor.
    row("201 tr, tr", "-271-201", {tr, w3, up, "", "", ""}, {tr, w4, up, "", "", ""},
        {"201-r3t1", "201-r4t2", "201-direct", "201-outs1d", "201-outs2d"}, "dd");
    row("201 voltage, r lin; channel 1 splits", "-271-201", {u, w3, up, "On", "", ""}, {r, w2, down, "", "", ""},
        {"201-b1", "201-r22", "201-split1", "201-outs1d", "201-outs2r"}, "dd");
    // Internal or Manual compensation involves no other channel, so both output actions stay reset
    // and hidden.
    row("201 tc, tc internal", "-271-201", {tc, "", up, "", "Internal", ""}, {tc, "", down, "", "Manual", ""},
        {"201-tc1", "201-tc2", "201-direct", "201-outs1d", "201-outs2r"}, "dd");
    row("201 r lin, voltage; channel 2 splits", "-271-201", {r, w4, up, "", "", ""}, {u, "", up, "On", "", ""},
        {"201-r41", "201-b2", "201-split2", "201-outs1d", "201-outs2d"}, "dd");
    // Channel 1's thermocouple compensated by channel 2.
    row("201 comp 1, analog", "-271-201", {tc, "", up, "", other, ""}, {tr, w3, up, "", "", "Analog"},
        {"201-tc1", "201-r3t2", "201-comp1-direct2", "201-outs1d", "201-outs2d"}, "de");
    // Discrete adds q to the compensating channel's output layer: outs2qd at 4..20 mA.
    row("201 comp 1, discrete", "-271-201", {tc, "", up, "", other, ""}, {tr, w3, up, "", "", "Discrete"},
        {"201-tc1", "201-r3t2", "201-comp1-binary2", "201-outs1d", "201-outs2qd"}, "de");
    // Discrete at 20..4 mA gives outs2qr, and channel 1's own 20..4 mA gives outs1r.
    row("201 comp 1, discrete 20..4", "-271-201", {tc, "", down, "", other, ""}, {tr, w2, down, "", "", "Discrete"},
        {"201-tc1", "201-r2t2", "201-comp1-binary2", "201-outs1r", "201-outs2qr"}, "de");
    // Idle gives outs2i whatever the direction: channel 2 is at 20..4 mA here, yet its layer has
    // no r.
    row("201 comp 1, idle", "-271-201", {tc, "", up, "", other, ""}, {tr, w4, down, "", "", "Idle"},
        {"201-tc1", "201-r4t2", "201-comp1-idle2", "201-outs1d", "201-outs2i"}, "de");
    // When the compensated channel 1 splits, channel 2's action is shown but reset and disabled
    // (s). Its text stays empty because choose() would refuse a disabled combo.
    row("201 comp 1, channel 1 splits", "-271-201", {tc, "", up, "On", other, ""}, {tr, w3, up, "", "", ""},
        {"201-tc1", "201-r3t2", "201-comp1-split1", "201-outs1d", "201-outs2d"}, "ds");
    // When the compensating channel splits itself, its action stays enabled and the DSP layer
    // takes the e form, 201-comp1-split2e.
    row("201 comp 1, channel 2 splits", "-271-201", {tc, "", up, "", other, ""}, {tr, w3, up, "On", "", "Discrete"},
        {"201-tc1", "201-r3t2", "201-comp1-split2e", "201-outs1d", "201-outs2qd"}, "de");
    // Channel 2's thermocouple compensated by channel 1.
    row("201 comp 2, analog", "-271-201", {tr, w2, up, "", "", ""}, {tc, "", up, "", other, ""},
        {"201-r2t1", "201-tc2", "201-comp2-direct1", "201-outs1d", "201-outs2d"}, "ed");
    // The mirror case: channel 1 now compensates, so channel 1's action is enabled (e), and its
    // Discrete at 20..4 mA gives outs1qr.
    row("201 comp 2, discrete 20..4", "-271-201", {tr, w4, down, "", "", "Discrete"}, {tc, "", up, "", other, ""},
        {"201-r4t1", "201-tc2", "201-comp2-binary1", "201-outs1qr", "201-outs2d"}, "ed");
    row("201 comp 2, idle 20..4", "-271-201", {tr, w3, down, "", "", "Idle"}, {tc, "", down, "", other, ""},
        {"201-r3t1", "201-tc2", "201-comp2-idle1", "201-outs1i", "201-outs2r"}, "ed");
    // When channel 2, the compensated channel, splits, channel 1's action becomes s.
    row("201 comp 2, channel 2 splits", "-271-201", {tr, w3, up, "", "", ""}, {tc, "", up, "On", other, ""},
        {"201-r3t1", "201-tc2", "201-comp2-split2", "201-outs1d", "201-outs2d"}, "sd");
    row("201 comp 2, channel 1 splits", "-271-201", {tr, w3, up, "On", "", "Idle"}, {tc, "", up, "", other, ""},
        {"201-r3t1", "201-tc2", "201-comp2-split1e", "201-outs1i", "201-outs2d"}, "ed");
    // Compensation by a channel that measures no thermoresistance: the
    // family marks the error, the picture still shows what was asked.
    row("201 comp 1 by a thermocouple", "-271-201", {tc, "", up, "", other, ""}, {tc, "", up, "", "", ""},
        {"201-tc1", "201-tc2", "201-comp1-direct2", "201-outs1d", "201-outs2d"}, "de");
}

void TestVrt271Policy::layers()
{
    QFETCH(QString, suffix);
    QFETCH(Channel, one);
    QFETCH(Channel, two);
    QFETCH(QStringList, expected);
    QFETCH(QString, actions);
    auto dev = make(suffix);
    QVERIFY(dev);
    KVRT271Proxy* p = policy(*dev);
    const Channel chosen[2] = {one, two};
    const int channels = dev->getFaces().size();
    // Sets one field across every channel before moving to the next field, skipping empty texts.
    // field is a pointer to a Channel member and combo a pointer to a form member, so one lambda
    // serves all six combos.
    auto apply = [&](const char* Channel::*field, KComboBox* Ui_KVRTx7xForm::*combo) {
        for (int c = 0; c < channels; ++c) {
            const char* text = chosen[c].*field;
            if (text[0])
                QVERIFY2(choose(form(*dev, c)->*combo, QString::fromUtf8(text)), text);
        }
    };
    // The order matters. The connection goes before the sensor type, so the voltage row can check
    // that a voltage input ignores it. Compensation comes after every sensor type. The output
    // action comes last, because its combo stays disabled until the other channel picks
    // compensation by it, and choose() refuses disabled combos.
    apply(&Channel::conn, &Ui_KVRTx7x::conn_combo);
    apply(&Channel::sensor, &Ui_KVRTx7x::sensorTypeCombo);
    apply(&Channel::out, &Ui_KVRTx7x::out_combo);
    apply(&Channel::split, &Ui_KVRTx7x::splitting_combo);
    apply(&Channel::comp, &Ui_KVRTx7x::tc_comp_combo);
    apply(&Channel::action, &Ui_KVRTx7x::output_action_combo);

    // Same order as the expected column.
    const KVRT271Proxy::Layer order[] = {KVRT271Proxy::InputLayer1, KVRT271Proxy::InputLayer2,
                                         KVRT271Proxy::DspLayer, KVRT271Proxy::OutputLayer1,
                                         KVRT271Proxy::OutputLayer2};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(p->loaded(order[i]), expected.at(i));
    // The output action belongs to the channel that compensates the other;
    // splitting by the other channel resets and disables it.
    dev->toggle_advanced();
    // The action rows appear only in the advanced view, hence the toggle above.
    for (int c = 0; c < channels; ++c) {
        Ui_KVRTx7x* f = form(*dev, c);
        const char state = actions.at(c).toLatin1();
        // isVisibleTo the content widget tells whether the row would show, without the window ever
        // being shown.
        QCOMPARE(f->output_action_combo->isVisibleTo(f->scrollAreaWidgetContents), state == 'e' || state == 's');
        if (state == '-')
            continue;
        QCOMPARE(f->output_action_combo->isEnabled(), state == 'e');
        // For s and d, the reset puts the combo back on item 0.
        if (state != 'e')
            QCOMPARE(f->output_action_combo->currentIndex(), 0);
    }
}

// Leaving the thermocouple puts the compensation back to "Internal", the
// other channel's output action back to "Analog", disabled and hidden, and
// the DSP layer follows splitting alone.
void TestVrt271Policy::thermocoupleLeft()
{
    auto dev = make("-271-201");
    KVRT271Proxy* p = policy(*dev);
    Ui_KVRTx7x* one = form(*dev, 0);
    Ui_KVRTx7x* two = form(*dev, 1);
    // Channel 2 gets a thermoresistance first, the sensor the compensating channel measures in the
    // valid rows of layers().
    QVERIFY(choose(two->sensorTypeCombo, "Thermoresistance"));
    QVERIFY(choose(one->sensorTypeCombo, "Thermocouple"));
    QVERIFY(choose(one->tc_comp_combo, "Other channel"));
    // Only choosable now: compensating channel 1 by the other channel enables channel 2's output
    // action.
    QVERIFY(choose(two->output_action_combo, "Discrete"));
    QVERIFY(choose(two->splitting_combo, "On"));
    // Discrete on the compensating channel, together with its own splitting, gives the e form of
    // the DSP layer.
    QCOMPARE(p->loaded(KVRT271Proxy::DspLayer), mode("201-comp1-split2e"));
    dev->toggle_advanced();
    QVERIFY(two->output_action_combo->isVisibleTo(two->scrollAreaWidgetContents));

    // The event under test: channel 1 leaves the thermocouple while channel 2 still splits and is
    // set to Discrete.
    QVERIFY(choose(one->sensorTypeCombo, "Thermoresistance"));
    QCOMPARE(one->tc_comp_combo->currentIndex(), 0);
    for (Ui_KVRTx7x* f : {one, two}) {
        QCOMPARE(f->output_action_combo->currentIndex(), 0);
        QVERIFY(!f->output_action_combo->isEnabled());
        QVERIFY(!f->output_action_combo->isVisibleTo(f->scrollAreaWidgetContents));
    }
    // With no compensation, the DSP layer falls back to plain splitting by channel 2.
    QCOMPARE(p->loaded(KVRT271Proxy::DspLayer), mode("201-split2"));
    // The reset to Analog drops the q: outs2d, not outs2qd.
    QCOMPARE(p->loaded(KVRT271Proxy::OutputLayer2), mode("201-outs2d"));
    const QString input = p->loaded(KVRT271Proxy::InputLayer1);
    // Only the kind is checked, a thermoresistance input on channel 1, because the connection part
    // depends on what conn_combo held.
    QVERIFY2(input.startsWith(mode("201-r")) && input.endsWith("t1"), qPrintable(input));
}

// An event for a channel the model lacks draws nothing and resets nothing.
void TestVrt271Policy::outsideChannels()
{
    // Every model is tried; -1 and the channel count are both out of range on each, for example 1
    // on a 101 and 2 on a 201.
    for (const char* suffix : {"-271-101", "-271-111", "-271-201", "-271-211"}) {
        auto dev = make(suffix);
        KVRT271Proxy* p = policy(*dev);
        const int channels = dev->getFaces().size();
        // Snapshot of every layer, compared after each out-of-range call.
        QString before[KVRT271Proxy::LayerCount];
        for (int l = 0; l < KVRT271Proxy::LayerCount; ++l)
            before[l] = p->loaded(KVRT271Proxy::Layer(l));
        if (channels == 2) {
            // Leave a state the next real event would change.
            QVERIFY(choose(form(*dev, 0)->sensorTypeCombo, "Resistance"));
            // Brings the layers into line with the page, so the snapshot matches what a handled
            // event would draw.
            p->uiEvent(0);
            for (int l = 0; l < KVRT271Proxy::LayerCount; ++l)
                before[l] = p->loaded(KVRT271Proxy::Layer(l));
            // Changed with signals blocked, so the page now holds a 20..4 mA output the policy has
            // not drawn. An out-of-range event that fell through to channel 2 would redraw
            // OutputLayer2 and break the comparison. blockSignals returns the old state, which is
            // restored below.
            const bool blocked = form(*dev, 1)->out_combo->blockSignals(true);
            form(*dev, 1)->out_combo->setCurrentIndex(1);
            form(*dev, 1)->out_combo->blockSignals(blocked);
        }
        // uiEvent reports false for an event it did not handle.
        QVERIFY(!p->uiEvent(-1));
        QVERIFY(!p->uiEvent(channels));
        for (int l = 0; l < KVRT271Proxy::LayerCount; ++l)
            QCOMPARE(p->loaded(KVRT271Proxy::Layer(l)), before[l]);
        // The loaders ignore a channel the model lacks.
        p->display_inp_picture(uint8_t(channels), mode("201-b2"));
        p->display_out_picture(uint8_t(channels), mode("201-outs2i"));
        // Both paths are real layers, so a loader that accepted the index would change the
        // snapshot.
        for (int l = 0; l < KVRT271Proxy::LayerCount; ++l)
            QCOMPARE(p->loaded(KVRT271Proxy::Layer(l)), before[l]);
        // The sensor index of an absent channel reads as 0.
        QCOMPARE(p->sensor_X01_index(uint8_t(channels)), 0);
    }
}

// Firmware that offers no output action: the rows stay hidden even where the
// policy asks for them, and the pictures still follow the page.
void TestVrt271Policy::oldFirmware()
{
    auto dev = make("-271-201");
    KVRT271Proxy* p = policy(*dev);
    Ui_KVRTx7x* one = form(*dev, 0);
    Ui_KVRTx7x* two = form(*dev, 1);
    // Version 1.4.5: splitting is offered but the output action is not.
    dev->assign_version(version(1, 4, 5), DevSoftFirmware);
    // Without the output action, the compensation combo loses its Other channel item.
    QCOMPARE(one->tc_comp_combo->findText("Other channel"), -1);
    QVERIFY(choose(two->sensorTypeCombo, "Thermoresistance"));
    QVERIFY(choose(one->sensorTypeCombo, "Thermocouple"));
    QVERIFY(choose(two->splitting_combo, "On"));
    // Channel 1 stays on its default compensation, so splitting on channel 2 draws the plain
    // 201-split2.
    QCOMPARE(p->loaded(KVRT271Proxy::InputLayer1), mode("201-tc1"));
    QCOMPARE(p->loaded(KVRT271Proxy::DspLayer), mode("201-split2"));
    dev->toggle_advanced();
    // Both rows stay hidden even in the advanced view, where layers() expects them.
    for (Ui_KVRTx7x* f : {one, two})
        QVERIFY(!f->output_action_combo->isVisibleTo(f->scrollAreaWidgetContents));
}

// Channel 1's output action, allowed only by channel 2's compensation that
// a file holds after it, survives saving and opening the file.
void TestVrt271Policy::fileKeepsOutputAction()
{
    auto dev = make("-271-201");
    Ui_KVRTx7x* one = form(*dev, 0);
    Ui_KVRTx7x* two = form(*dev, 1);
    QVERIFY(choose(one->sensorTypeCombo, "Thermoresistance"));
    QVERIFY(choose(two->sensorTypeCombo, "Thermocouple"));
    QVERIFY(choose(two->tc_comp_combo, "Other channel"));
    // Enabled only now, because channel 2's compensation by the other channel is what allows
    // channel 1's action.
    QVERIFY(choose(one->output_action_combo, "Discrete"));
    QVERIFY(choose(one->out_combo, "20..4 mA"));
    QByteArray text;
    // The file lists channel 1's section before channel 2's, so reading it must keep channel 1's
    // action until channel 2's compensation arrives.
    QCOMPARE(dev->write_config(&text), DevOperOk);

    auto opened = make("-271-201");
    // A fresh page of the same model, so nothing carried over from dev can pass the checks.
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    // Item 1 is Discrete, the item picked above.
    QCOMPARE(form(*opened, 0)->output_action_combo->currentIndex(), 1);
    QVERIFY(form(*opened, 0)->output_action_combo->isEnabled());
    // Item 2 is Other channel, as picked on dev.
    QCOMPARE(form(*opened, 1)->tc_comp_combo->currentIndex(), 2);
    KVRT271Proxy* p = policy(*opened);
    QCOMPARE(p->loaded(KVRT271Proxy::DspLayer), mode("201-comp2-binary1"));
    // q for Discrete and r for channel 1's 20..4 mA output.
    QCOMPARE(p->loaded(KVRT271Proxy::OutputLayer1), mode("201-outs1qr"));
    QByteArray again;
    QCOMPARE(opened->write_config(&again), DevOperOk);
    // Writing the opened page again must give the same text byte for byte.
    QCOMPARE(again, text);
}

namespace {

// One of the proxy's layer tables: a name, its first path and the number of paths.
struct Table {
    const char* name;
    const QString* paths;
    int count;
};

// N is deduced from the array's size, so each entry's count follows its table without being
// written by hand.
template <std::size_t N>
Table table(const char* name, const QString (&paths)[N])
{
    return {name, paths, int(N)};
}

const QList<Table>& tables()
{
    // Built once: the proxy's twelve static tables, with the one-channel (1c) tables first.
    static const QList<Table> all = {
        table("inR1c", KVRT271Proxy::inR1c),
        table("inTC1c", KVRT271Proxy::inTC1c),
        table("inBat1c", KVRT271Proxy::inBat1c),
        table("commDirect1c", KVRT271Proxy::commDirect1c),
        table("out1c", KVRT271Proxy::out1c),
        table("inR2c", KVRT271Proxy::inR2c),
        table("inTC2c", KVRT271Proxy::inTC2c),
        table("inBat2c", KVRT271Proxy::inBat2c),
        table("out2c", KVRT271Proxy::out2c),
        table("comm2c", KVRT271Proxy::comm2c),
        table("comm2c_comp", KVRT271Proxy::comm2c_comp),
        table("comm2c_comp_split", KVRT271Proxy::comm2c_comp_split),
    };
    return all;
}

} // namespace

// The tables name 50 distinct layers; in the edition with diagrams each is a
// resource of the plug-in.
void TestVrt271Policy::tablesNameResources()
{
    QSet<QString> names;
    int entries = 0;
    for (const Table& t : tables())
        for (int i = 0; i < t.count; ++i) {
            names << t.paths[i];
            ++entries;
        }
    // 52 entries but 50 names, so two entries repeat a path already counted.
    QCOMPARE(entries, 52);
    QCOMPARE(names.size(), 50);
    for (const QString& n : names)
        QVERIFY2(n.startsWith(":/vrt271/modes/"), qPrintable(n));
#ifdef TESSALINE_DIAGRAMS
    auto dev = make("-271-101"); // registers the resources
    for (const QString& n : names)
        QVERIFY2(QFile::exists(n), qPrintable(n));
    // The selection layers belong to no table but must be present too.
    for (const char* sel : {":/vrt271/sel/s1", ":/vrt271/sel/s2"})
        QVERIFY2(QFile::exists(sel), sel);
#endif
}

#ifdef TESSALINE_DIAGRAMS

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, which layerFiles treats as a missing
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool cyrillic(const QByteArray& bytes)
{
    // Cyrillic letters are UTF-8 lead bytes 0xD0 to 0xD3.
    for (char ch : bytes)
        if (uchar(ch) >= 0xD0 && uchar(ch) <= 0xD3)
            return true;
    return false;
}

} // namespace

// Every layer draws on its model's canvas, valid as Qt draws it, and loses
// every Russian label in English.
void TestVrt271Policy::layerFiles()
{
    // Kept alive through the loop, because making a device registers the plug-in's resources.
    auto dev = make("-271-101");
    QStringList files;
    for (const Table& t : tables())
        for (int i = 0; i < t.count; ++i)
            files << t.paths[i];
    // These paths contain no /101-, so they are checked against the two-channel canvas.
    files << ":/vrt271/sel/s1" << ":/vrt271/sel/s2";
    for (const QString& path : files) {
        const QByteArray svg = read(path);
        QVERIFY2(!svg.isEmpty(), qPrintable(path));
        // The canvas follows the model: 1000 by 350 for 101- layers and 1000 by 700 for all
        // others. The widgets' aspects 0.35 and 0.7 are these heights divided by 1000.
        const bool two = !path.contains("/101-");
        QSvgRenderer renderer(svg);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 1000, two ? 700 : 350));
        // The translated file must still parse and must hold no Cyrillic lead byte.
        const QByteArray english = KSvgWidget::toEnglish(svg);
        QVERIFY2(!cyrillic(english), qPrintable(path));
        QVERIFY(QSvgRenderer(english).isValid());
        // Where the Russian label appears, its English form must appear too, with the same markup
        // next to it.
        if (svg.contains("Канал"))
            QVERIFY(english.contains(">Channel "));
        if (svg.contains("мА"))
            QVERIFY(english.contains(" mA<"));
    }
    // The labels the widget switches stand where they should.
    QVERIFY(read(":/vrt271/modes/101-direct").contains(">Канал 1<"));
    QVERIFY(read(":/vrt271/modes/201-tc2").contains(">Канал 2<"));
    QVERIFY(read(":/vrt271/modes/201-comp2-idle1").contains(">ТК<"));
    QVERIFY(read(":/vrt271/modes/201-direct").contains(">ЦОС<"));
    // A Russian decimal comma, an English point.
    QVERIFY(read(":/vrt271/modes/201-outs2i").contains(">1,3 мА<"));
    // Translation also turns the decimal comma into a point: 1,3 becomes 1.3.
    QVERIFY(KSvgWidget::toEnglish(read(":/vrt271/modes/201-outs2i")).contains(">1.3 mA<"));
    QVERIFY(read(":/vrt271/modes/201-outs1qr").contains(">20/4 мА<"));
    QVERIFY(read(":/vrt271/sel/s2").contains("fill=\"#FFF9DB\""));
}

// Both tabs of a two-channel model show the whole device and differ only in
// their selection layer.
void TestVrt271Policy::loadedIntoBothForms()
{
    auto dev = make("-271-201");
    // Voltage on channel 2 changes its input layer before the widgets are checked.
    QVERIFY(choose(form(*dev, 1)->sensorTypeCombo, "Voltage"));
    for (int c = 0; c < 2; ++c) {
        Ui_KVRTx7x* f = form(*dev, c);
        // All six widgets of each tab, including the selection layer, must hold a picture that can
        // be drawn.
        for (KSvgWidget* w : {f->pic_input1_label, f->pic_input2_label, f->pic_dsp_label, f->pic_outs1_label,
                              f->pic_outs2_label, f->pic_selection_label}) {
            QVERIFY2(w->renderer()->isValid(), qPrintable(w->objectName()));
            // 0.7 is the two-channel canvas, 700 divided by 1000.
            QCOMPARE(w->getAspect(), 0.7);
        }
    }
    auto one = make("-271-111");
    Ui_KVRTx7x* f = form(*one, 0);
    // A one-channel model's widgets take the 350-high canvas, which gives 0.35.
    for (KSvgWidget* w : {f->pic_input1_label, f->pic_dsp_label, f->pic_outs1_label})
        QCOMPARE(w->getAspect(), 0.35);
    // The model draws no second input, so this widget holds nothing valid.
    QVERIFY(!f->pic_input2_label->renderer()->isValid());
}

#endif

QTEST_MAIN(TestVrt271Policy)
#include "test_vrt_271_policy.moc"
