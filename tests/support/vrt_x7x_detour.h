#pragma once

#include "kversion.h"
#include "vrt_x7x_models.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

// The detour property of the analog pages: a source loaded into two pages,
// the same user steps on both, and on one of them besides detours of a
// channel through other sensor classes and characteristics that end back
// at the class the load gave. Whenever both pages show the same sensor
// types, they hold the same rows, the same marks and save the same file;
// at the end they also write the same image. Everything is drawn from a
// fixed seed, so a run is the same every time. Header only: a test links
// the series' device library.
namespace x7xdetour {

using x7xtest::form;

// The editors of a channel page that hold its rows, by name.
inline QList<QWidget*> rowEditors(const Ui::KVRTx7x* f)
{
    return {f->inputCombo,          f->sensorTypeCombo,     f->sensorCharCombo,      f->sensor_base_combo,
            f->t_max_spin,          f->t_min_spin,          f->v_max_spin,           f->v_min_spin,
            f->r_max_spin,          f->r_min_spin,          f->conn_combo,           f->tc_comp_combo,
            f->tc_temp_spin,        f->wire_comp_combo,     f->wire_res_spin,        f->threshold_combo,
            f->high_threshold_spin, f->low_threshold_spin,  f->splitting_combo,      f->out_combo,
            f->threshold_delay_spin, f->freq_combo,         f->output_action_combo,  f->filter_combo,
            f->avg_window_spin,     f->ab_alpha_spin,       f->ab_beta_spin,         f->glitch_combo,
            f->glitch_duration_spin};
}

// What a page shows and holds, hidden rows included: every row editor's
// value and mark, the rows its refusal names, and its save. A series
// without threshold rows never shows nor stores its threshold boxes.
inline QStringList pageState(KVRTx7xDevice& dev, bool thresholds)
{
    QStringList state;
    for (int c = 0; c < dev.getFaces().size(); ++c)
        for (QWidget* w : rowEditors(form(dev, c))) {
            const Ui::KVRTx7x* f = form(dev, c);
            if (!thresholds
                && (w == f->threshold_combo || w == f->high_threshold_spin || w == f->low_threshold_spin
                    || w == f->threshold_delay_spin))
                continue;
            QString value;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                value = QString("%1 \"%2\"").arg(combo->currentIndex()).arg(combo->currentText());
            else if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
                value = box->text();
            if (kunheld::isMarked(w))
                value += " marked " + kunheld::given(w);
            state << QString("%1/%2 = %3").arg(c + 1).arg(w->objectName(), value);
        }
    state << "refused: " + dev.markedRows().join(" | ");
    state << "saved:\n" + QString::fromUtf8(x7xtest::fileText(dev));
    return state;
}

// The first line two states differ in, both ways.
inline QString difference(const QStringList& a, const QStringList& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        if (a.at(i) != b.at(i))
            return QString("with the way: %1\nstraight:     %2").arg(a.at(i), b.at(i));
    return QString("%1 lines against %2").arg(a.size()).arg(b.size());
}

// One step of a list with the arrow keys, as a user takes it.
inline void stepKey(QComboBox* combo, Qt::Key key)
{
    combo->setFocus();
    QTest::keyClick(combo, key);
}

// A number typed over a box's text in one go (pasted), as a user does:
// the box takes it whole, with no value on the way.
inline void paste(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Enter);
}

inline bool shown(const Ui::KVRTx7x* f, const QWidget* w)
{
    return w->isVisibleTo(f->scrollAreaWidgetContents) && w->isEnabledTo(f->scrollAreaWidgetContents);
}

// What the run draws from.
struct Draw
{
    QRandomGenerator random;
    explicit Draw(quint32 seed) : random(seed) {}
    int below(int n) { return n > 0 ? int(random.bounded(quint32(n))) : 0; }
    bool chance(int percent) { return below(100) < percent; }
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
};

// A source: a fresh page of the model set by a user, each input first to a
// sensor of a random class with a random range and thresholds, often then
// to a sensor of another class with its own range (the first class's rows
// stay in the source, hidden), and random rows besides.
inline void makeSource(KVRTx7xDevice& src, Draw& d, bool thresholds)
{
    const int inputs = std::min<int>(src.inputCount, src.getFaces().size());
    for (int c = 0; c < inputs; ++c) {
        Ui::KVRTx7x* f = form(src, c);
        const int passes = d.chance(50) ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            f->sensorTypeCombo->setCurrentIndex(d.below(f->sensorTypeCombo->count()));
            f->sensorCharCombo->setCurrentIndex(d.below(f->sensorCharCombo->count()));
            if (f->sensor_base_combo->isVisibleTo(f->scrollAreaWidgetContents))
                f->sensor_base_combo->setCurrentIndex(d.below(f->sensor_base_combo->count()));
            // A range of at least the sensor's least span, inside its limits.
            auto range = [&d](QDoubleSpinBox* high, QDoubleSpinBox* low, int span) {
                const int lo = int(std::ceil(low->minimum()));
                const int hi = int(std::floor(high->maximum()));
                if (hi - lo < span)
                    return;
                const int from = d.between(lo, hi - span);
                const int to = d.between(from + span, hi);
                high->setValue(to);
                low->setValue(from);
            };
            range(f->t_max_spin, f->t_min_spin, 500);
            range(f->v_max_spin, f->v_min_spin, 15);
            range(f->r_max_spin, f->r_min_spin, 15);
            if (f->tc_comp_combo->isVisibleTo(f->scrollAreaWidgetContents))
                f->tc_comp_combo->setCurrentIndex(d.below(f->tc_comp_combo->count()));
            if (f->conn_combo->isVisibleTo(f->scrollAreaWidgetContents) && f->conn_combo->count() > 1)
                f->conn_combo->setCurrentIndex(d.below(f->conn_combo->count()));
            if (thresholds) {
                f->threshold_combo->setCurrentIndex(d.below(4));
                const int lo = f->low_threshold_spin->minimum();
                const int hi = f->high_threshold_spin->maximum();
                const int low = d.between(lo, hi);
                f->high_threshold_spin->setValue(d.between(low, hi));
                f->low_threshold_spin->setValue(low);
            }
        }
    }
    for (int c = 0; c < src.getFaces().size(); ++c) {
        Ui::KVRTx7x* f = form(src, c);
        if (f->out_combo->isEnabled() && d.chance(30))
            f->out_combo->setCurrentIndex(d.below(f->out_combo->count()));
        if (f->tc_temp_spin->isEnabled() && d.chance(30))
            f->tc_temp_spin->setValue(d.between(-40, 100) / 2.0);
        // Free only where the other channel's thermocouple is compensated
        // by this one.
        if (f->output_action_combo->isEnabled() && d.chance(50))
            f->output_action_combo->setCurrentIndex(d.below(f->output_action_combo->count()));
    }
}

// One run: the page that takes the detours and the straight one, what the
// run draws from, and the steps taken so far.
struct Run
{
    Run(KVRTx7xDevice& away, KVRTx7xDevice& straight, Draw& d, bool thresholds)
        : away(away), straight(straight), d(d), thresholds(thresholds)
    {
    }

    KVRTx7xDevice& away;
    KVRTx7xDevice& straight;
    Draw& d;
    bool thresholds;
    // The sensor type each input was loaded with: a detour starts there.
    int loaded[2] = {-1, -1};
    QStringList log;
    // The first difference found, with the steps that led to it.
    QString failure;

    int inputs() const { return std::min<int>(away.inputCount, away.getFaces().size()); }
    int typeOf(KVRTx7xDevice& dev, int c) const { return form(dev, c)->sensorTypeCombo->currentIndex(); }
    // Both pages show the same types: they must hold the same.
    bool inStep() const
    {
        for (int c = 0; c < inputs(); ++c)
            if (typeOf(away, c) != typeOf(straight, c))
                return false;
        return true;
    }

    void check(const char* when)
    {
        if (!failure.isEmpty() || !inStep())
            return;
        const QStringList a = pageState(away, thresholds);
        const QStringList b = pageState(straight, thresholds);
        if (a != b)
            failure = QString("%1 differs %2\n%3").arg(when).arg(difference(a, b), log.join("\n"));
    }

    // A key on a channel's list, on the page with the way or on both.
    void key(int c, bool type, Qt::Key k, bool both)
    {
        log << QString("%1 channel %2 %3 %4").arg(both ? "both:" : "way: ").arg(c + 1).arg(type ? "type" : "char")
                   .arg(k == Qt::Key_Down ? "down" : "up");
        for (KVRTx7xDevice* dev : {&away, &straight}) {
            if (dev == &straight && !both)
                continue;
            Ui::KVRTx7x* f = form(*dev, c);
            stepKey(type ? f->sensorTypeCombo : f->sensorCharCombo, k);
        }
    }

    // A key that moves the list: down, or up at its end.
    Qt::Key moving(QComboBox* combo)
    {
        if (combo->currentIndex() <= 0)
            return Qt::Key_Down;
        if (combo->currentIndex() + 1 >= combo->count())
            return Qt::Key_Up;
        return d.chance(50) ? Qt::Key_Down : Qt::Key_Up;
    }

    // A detour of channel c on the page with the way: away from the loaded
    // type, some steps of types and characteristics, and back. Other steps
    // may come in between (`between`).
    void detour(int c, const std::function<void()>& between)
    {
        QComboBox* type = form(away, c)->sensorTypeCombo;
        QComboBox* chars = form(away, c)->sensorCharCombo;
        if (type->count() < 2)
            return;
        key(c, true, moving(type), false);
        const int steps = d.between(0, 4);
        for (int s = 0; s < steps; ++s) {
            if (d.chance(30))
                between();
            // Passing the loaded type again is a return: a characteristic
            // chosen there is one the straight way chooses too.
            if (d.chance(50) && chars->count() > 1 && type->currentIndex() != loaded[c])
                key(c, false, moving(chars), false);
            else
                key(c, true, moving(type), false);
        }
        if (d.chance(30))
            between();
        // Back: each key a step of its own; a pass through the loaded type
        // on the way is a return and a new way out.
        while (type->currentIndex() != loaded[c])
            key(c, true, type->currentIndex() < loaded[c] ? Qt::Key_Down : Qt::Key_Up, false);
        check("back");
    }

    // A value both pages' users type or choose, in a row both pages show:
    // one their ranges both hold, pasted whole; a list's entry by keys.
    void typed(int c)
    {
        Ui::KVRTx7x* a = form(away, c);
        Ui::KVRTx7x* b = form(straight, c);
        QList<int> candidates;
        const QList<QWidget*> ea = rowEditors(a);
        const QList<QWidget*> eb = rowEditors(b);
        static const QStringList names{"t_max_spin",         "t_min_spin",        "v_max_spin",     "v_min_spin",
                                       "r_max_spin",         "r_min_spin",        "tc_temp_spin",   "high_threshold_spin",
                                       "low_threshold_spin", "sensor_base_combo", "tc_comp_combo",  "conn_combo",
                                       "threshold_combo",    "out_combo",         "splitting_combo", "wire_comp_combo",
                                       "wire_res_spin",      "output_action_combo", "filter_combo",  "threshold_delay_spin"};
        for (int i = 0; i < ea.size(); ++i)
            if (names.contains(ea.at(i)->objectName()) && shown(a, ea.at(i)) && shown(b, eb.at(i)))
                candidates << i;
        if (candidates.isEmpty())
            return;
        const int i = candidates.at(d.below(candidates.size()));
        QWidget* wa = ea.at(i);
        QWidget* wb = eb.at(i);
        if (auto* ca = qobject_cast<QComboBox*>(wa)) {
            auto* cb = qobject_cast<QComboBox*>(wb);
            const int count = std::min(ca->count(), cb->count());
            if (count < 1)
                return;
            const int to = d.below(count);
            log << QString("both: channel %1 %2 to %3").arg(c + 1).arg(wa->objectName()).arg(to);
            choose(ca, to);
            choose(cb, to);
            return;
        }
        auto* sa = qobject_cast<QAbstractSpinBox*>(wa);
        auto* sb = qobject_cast<QAbstractSpinBox*>(wb);
        double lo = 0, hi = 0, step = 1;
        if (auto* da = qobject_cast<QDoubleSpinBox*>(wa)) {
            auto* db = qobject_cast<QDoubleSpinBox*>(wb);
            lo = std::max(da->minimum(), db->minimum());
            hi = std::min(da->maximum(), db->maximum());
            step = da->decimals() > 0 ? 0.5 : 1;
        } else {
            auto* ia = qobject_cast<QSpinBox*>(wa);
            auto* ib = qobject_cast<QSpinBox*>(wb);
            lo = std::max(ia->minimum(), ib->minimum());
            hi = std::min(ia->maximum(), ib->maximum());
        }
        const int from = int(std::ceil(lo / step));
        const int to = int(std::floor(hi / step));
        if (to < from)
            return;
        const double value = d.between(from, to) * step;
        const QString text = QString::number(value);
        log << QString("both: channel %1 %2 typed %3").arg(c + 1).arg(wa->objectName(), text);
        paste(sa, text);
        paste(sb, text);
        // Both took it.
        auto holds = [value](QAbstractSpinBox* box) {
            if (auto* spin = qobject_cast<QSpinBox*>(box))
                return spin->value() == int(value);
            return std::fabs(qobject_cast<QDoubleSpinBox*>(box)->value() - value) < 1e-9;
        };
        if (failure.isEmpty() && (!holds(sa) || !holds(sb)))
            failure = QString("%1 not typed\n%2").arg(text, log.join("\n"));
    }

    // The firmware of a unit attached to both pages (no unit: 255.255.255),
    // which offers some rows only from a version on.
    void firmware()
    {
        static const KVersion versions[] = {KVersion(1, 4, 4), KVersion(1, 4, 5), KVersion(2, 0, 0),
                                            KVersion(255, 255, 255)};
        const KVersion& v = versions[d.below(int(std::size(versions)))];
        log << QString("both: firmware %1.%2.%3").arg(v.major()).arg(v.minor()).arg(v.patch());
        away.assign_version(v, DevSoftFirmware);
        straight.assign_version(v, DevSoftFirmware);
    }

    // A step both pages take: a value typed, or a characteristic within
    // the type both show, or now and then another unit's firmware.
    void common()
    {
        if (d.chance(4)) {
            firmware();
            return;
        }
        const int c = d.below(away.getFaces().size());
        if (c < inputs() && d.chance(25)) {
            QComboBox* chars = form(away, c)->sensorCharCombo;
            if (chars->count() > 1 && typeOf(away, c) == typeOf(straight, c)) {
                key(c, false, moving(chars), true);
                return;
            }
        }
        typed(c);
    }

    // The whole run: steps both take, detours of the page with the way,
    // then final choices both make.
    void play(int steps)
    {
        for (int c = 0; c < inputs(); ++c)
            loaded[c] = typeOf(away, c);
        check("loaded");
        for (int s = 0; s < steps && failure.isEmpty(); ++s) {
            const int c = d.below(std::max(1, inputs()));
            if (c < inputs() && loaded[c] >= 0 && d.chance(60))
                detour(c, [this] { common(); });
            else
                common();
        }
        // Final choices: a type or a characteristic on each input, both pages.
        for (int c = 0; c < inputs() && failure.isEmpty(); ++c) {
            if (d.chance(50))
                key(c, true, moving(form(away, c)->sensorTypeCombo), true);
            if (d.chance(30) && form(away, c)->sensorCharCombo->count() > 1)
                key(c, false, moving(form(away, c)->sensorCharCombo), true);
        }
        check("after the final choices");
    }
};

// `runs` runs of the model from `seed` on: each a source drawn and saved
// (or written), opened (or read) by a page that then takes detours and one
// that does not, left as the run before left them; both give the same page,
// marks, save and write. The first failure, or nothing.
template <class M>
QString detours(const char* suffix, quint32 seed, int runs, bool fromFile)
{
#ifdef __SANITIZE_ADDRESS__
    // A sample of the runs under the sanitizers, which are many times slower.
    runs = std::max(1, runs / 5);
#endif
    auto away = M::make(suffix);
    auto straight = M::make(suffix);
    // Where the sources are drawn: Reset defaults begins each anew.
    auto src = M::make(suffix);
    if (!away || !straight || !src)
        return "no such model";
    const bool thresholds = QByteArray(suffix).startsWith("-670");
    int done = 0;
    // One run on its own (X7X_DETOUR_RUN=n): a load begins the whole page
    // anew, so it ends as it does after the runs before it.
    const int only = qEnvironmentVariableIsSet("X7X_DETOUR_RUN") ? qEnvironmentVariableIntValue("X7X_DETOUR_RUN") : -1;
    for (int run = 0; run < runs; ++run) {
        if (only >= 0 && run != only)
            continue;
        Draw d(seed + quint32(run));
        src->set_fixed_config(0);
        makeSource(*src, d, thresholds);
        x7xtest::Source s{x7xtest::written(*src, M::memorySize), x7xtest::fileText(*src)};
        // Now and then a file holds what the page cannot: its box is
        // marked, keeps the file's value, and takes it back where a range
        // holds it.
        if (fromFile && d.chance(25)) {
            static const char* const beyond[][2] = {
                {"Temperature max", "5000"},  {"Temperature min", "-400"},   {"Voltage max", "300"},
                {"Resistance min", "1"},      {"Low threshold value", "-3000"}, {"High threshold value", "3000"},
                {"Cold junction comp", "7"},  {"Sensor R", "9"},
            };
            const auto& edit = beyond[d.below(int(std::size(beyond)))];
            const QByteArray section = "Channel " + QByteArray::number(1 + d.below(std::max(1, int(src->inputCount))));
            x7xtest::setSectionKey(s.text, section.constData(), edit[0], edit[1]);
        }
        // A source the page refuses to give (a range the sensor cannot
        // take, a compensation by a channel without a thermoresistance)
        // is no source of this property.
        if ((fromFile ? s.text : s.memory).isEmpty())
            continue;
        if (!x7xtest::loadSource(*away, s, fromFile, M::memorySize)
            || !x7xtest::loadSource(*straight, s, fromFile, M::memorySize))
            return QString("run %1 (seed %2): not loaded").arg(run).arg(seed + quint32(run));
        // The additional settings shown on both, now and then.
        if (d.chance(30)) {
            away->toggle_advanced();
            straight->toggle_advanced();
        }
        Run r(*away, *straight, d, thresholds);
        if (d.chance(20))
            r.firmware();
        r.play(d.between(3, 10));
        if (r.failure.isEmpty() && x7xtest::written(*away, M::memorySize) != x7xtest::written(*straight, M::memorySize))
            r.failure = "the writes differ\n" + r.log.join("\n");
        if (!r.failure.isEmpty())
            return QString("%1, run %2 (seed %3), %4: %5")
                .arg(suffix)
                .arg(run)
                .arg(seed + quint32(run))
                .arg(fromFile ? "file" : "image", r.failure);
        ++done;
    }
    // Most sources drawn are ones the page gives.
    if (only < 0 && done <= runs / 2)
        return QString("%1: %2 of %3 runs played").arg(suffix).arg(done).arg(runs);
    return QString();
}

} // namespace x7xdetour
