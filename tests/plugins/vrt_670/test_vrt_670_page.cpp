// The VRT-670 pages as a user meets them: typed limits are taken when
// editing ends, texts are never cut in either language, the channel form's
// columns hold still, the calculator keeps its limits apart and shows only
// numbers, the edition without diagrams shows no legend, and the Russian
// texts say one thing one way.
#include "kdevdescr.h"
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"
#include "kwidgettreeitem.h"
#include "kunheld.h"
#include "pagefit.h"
#include "shownnumber.h"
#include "ktools_form.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

const QStringList& modelNames()
{
    static QStringList names;
    if (names.isEmpty())
        for (const devattr_t& a : attr670)
            names << QString::fromUtf8(a.name);
    return names;
}

int rowOf(const char* suffix)
{
    for (int row = 0; row < attr670Qnty; ++row)
        if (std::strcmp(attr670[row].suffix, suffix) == 0)
            return row;
    return -1;
}

using pagefit::programStyleSheet;

// A device model shown as the program shows it: its page in a host under the
// program's style sheets, at the size the workspace has on a screen, and
// built with or without the Russian translation.
struct Page
{
    std::unique_ptr<QTranslator> russian;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<KVRT670Device> dev;

    Page(const char* suffix, bool inRussian, QSize size = QSize(1020, 640))
    {
        if (inRussian) {
            russian.reset(new QTranslator);
            if (russian->load(QCoreApplication::applicationDirPath() + "/translations/ru/vrt-x7x_ru.qm"))
                QCoreApplication::installTranslator(russian.get());
            else
                russian.reset();
        }
        const int row = rowOf(suffix);
        dev.reset(createVrt670Device(row, &modelNames().at(row)));
        host.reset(new QWidget);
        host->setObjectName("centralWidget");
        host->setStyleSheet(programStyleSheet());
        auto* lay = new QVBoxLayout(host.get());
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(dev->tabs);
        lay->addWidget(dev->face, 1);
        host->resize(size);
        host->show();
    }
    ~Page()
    {
        // The page's widgets go with the device, not with the host.
        if (dev) {
            dev->tabs->setParent(nullptr);
            dev->face->setParent(nullptr);
        }
        dev.reset();
        if (russian)
            QCoreApplication::removeTranslator(russian.get());
    }
    bool translated() const { return russian != nullptr; }
    Ui::KVRTx7x* form(int channel) const { return dev->getFaces().at(channel); }
    Ui::KTOOLS* tools() const { return dev->tools; }
    // Shows a tab and lets the layouts settle.
    void showTab(int index) const
    {
        dev->tabs->setCurrentIndex(index);
        settle();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool activate() const
    {
        QApplication::setActiveWindow(host.get());
        return QTest::qWaitForWindowActive(host.get(), 30000);
    }
};

// How a user ends typing into a box.
enum Finish { FinishTab, FinishEnter, FinishFocusOut };

// Types `text` over a box's contents as a user does, then ends the editing.
void typeInto(QAbstractSpinBox* spin, const QString& text, Finish finish, QWidget* elsewhere)
{
    spin->setFocus(Qt::MouseFocusReason);
    spin->selectAll();
    QTest::keyClicks(spin, text);
    switch (finish) {
    case FinishTab:
        QTest::keyClick(spin, Qt::Key_Tab);
        break;
    case FinishEnter:
        QTest::keyClick(spin, Qt::Key_Return);
        break;
    case FinishFocusOut:
        elsewhere->setFocus(Qt::MouseFocusReason);
        break;
    }
}

// Every cut text among the shown widgets of a page, every widget the page
// cuts at its side, and sideways scrolling.
QStringList cutTexts(QWidget* page)
{
    return pagefit::faults(page);
}

// Where a channel form's label and editor columns and its diagram stand.
QList<int> formColumns(const Ui::KVRTx7x* f)
{
    const QRect label = f->config_lay->cellRect(1, 0);
    const QRect editor = f->config_lay->cellRect(1, 2);
    return {label.left(), label.width(), editor.left(), editor.width(), f->squirrel->x()};
}

bool isNumberText(const QString& text)
{
    return !text.contains("nan", Qt::CaseInsensitive) && !text.contains("inf", Qt::CaseInsensitive);
}

} // namespace

class TestVrt670Page : public QObject
{
    Q_OBJECT

private slots:
    // The pages are looked at under the main window form's own style sheet.
    void initTestCase() { QVERIFY(programStyleSheet().contains("QWidget#centralWidget")); }
    void typedLimitTakenWhenEditingEnds_data();
    void typedLimitTakenWhenEditingEnds();
    void halfTypedLimitChangesNothing();
    void arrowStepTakenAtOnce();
    void calculatorLimitsStayApart_data();
    void calculatorLimitsStayApart();
    void noTextCut_data();
    void noTextCut();
    void columnsHoldStill_data();
    void columnsHoldStill();
    void calculatorHoldsStill_data() { columnsHoldStill_data(); }
    void calculatorHoldsStill();
    void legendOnlyWithDiagrams();
    void russianWording();
    void russianDecimalCommas();
    void markedBoxShowsWhatTheFileHeld_data();
    void markedBoxShowsWhatTheFileHeld();
};

void TestVrt670Page::typedLimitTakenWhenEditingEnds_data()
{
    QTest::addColumn<int>("type");      // sensor type of channel 1
    QTest::addColumn<int>("mode");      // threshold mode
    QTest::addColumn<int>("lowStart");  // the thresholds before
    QTest::addColumn<int>("highStart");
    QTest::addColumn<QString>("box");   // the box typed into
    QTest::addColumn<QString>("text");  // what is typed
    QTest::addColumn<int>("finish");    // how the editing ends
    QTest::addColumn<double>("taken");  // the box's value afterwards
    QTest::addColumn<int>("low");       // the thresholds afterwards
    QTest::addColumn<int>("high");

    // Each typed prefix ("2", "20"; "-4"; "1", "12") would narrow the
    // thresholds' range below a threshold, or push the other threshold.
    // Thermoresistance -50..150 °C:
    QTest::newRow("T max, Tab") << 0 << 1 << -50 << 150 << "t_max_spin" << "200" << int(FinishTab) << 200.0
                                << -50 << 150;
    QTest::newRow("T max, Enter") << 0 << 1 << -50 << 150 << "t_max_spin" << "200" << int(FinishEnter) << 200.0
                                  << -50 << 150;
    QTest::newRow("T max, focus out") << 0 << 1 << -50 << 150 << "t_max_spin" << "200" << int(FinishFocusOut)
                                      << 200.0 << -50 << 150;
    QTest::newRow("T min, Tab") << 0 << 2 << -30 << 150 << "t_min_spin" << "-40" << int(FinishTab) << -40.0 << -30
                                << 150;
    // Voltage -140..140 mV and resistance 5..260 Ohm:
    QTest::newRow("U max, Tab") << 2 << 1 << -140 << 100 << "v_max_spin" << "120" << int(FinishTab) << 120.0
                                << -140 << 100;
    QTest::newRow("U min, Enter") << 2 << 2 << -100 << 140 << "v_min_spin" << "-120" << int(FinishEnter) << -120.0
                                  << -100 << 140;
    QTest::newRow("R max, Tab") << 3 << 1 << 5 << 200 << "r_max_spin" << "250" << int(FinishTab) << 250.0 << 5
                                << 200;
    // Both thresholds:
    QTest::newRow("high threshold, Tab") << 0 << 3 << 100 << 150 << "high_threshold_spin" << "120"
                                         << int(FinishTab) << 120.0 << 100 << 120;
    QTest::newRow("low threshold, Enter") << 0 << 3 << -50 << -5 << "low_threshold_spin" << "-10"
                                          << int(FinishEnter) << -10.0 << -10 << -5;
}

// On a VRT-670-220, channel 1 with a threshold mode: a limit typed digit by
// digit narrows the thresholds' range only to the value typed, and only when
// the editing ends; a threshold typed digit by digit pushes the other one only
// by the value typed.
void TestVrt670Page::typedLimitTakenWhenEditingEnds()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, lowStart);
    QFETCH(int, highStart);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, finish);
    QFETCH(double, taken);
    QFETCH(int, low);
    QFETCH(int, high);

    Page page("-670-220", false);
    page.showTab(1);
    QVERIFY(page.activate());
    Ui::KVRTx7x* f = page.form(0);
    f->sensorTypeCombo->setCurrentIndex(type);
    f->threshold_combo->setCurrentIndex(mode);
    f->low_threshold_spin->setValue(lowStart);
    f->high_threshold_spin->setValue(highStart);
    QCOMPARE(f->low_threshold_spin->value(), lowStart);
    QCOMPARE(f->high_threshold_spin->value(), highStart);
    Page::settle();

    auto* spin = f->scrollAreaWidgetContents->findChild<QAbstractSpinBox*>(box);
    QVERIFY(spin && spin->isVisible());
    typeInto(spin, text, Finish(finish), f->threshold_combo);
    QCOMPARE(spin->property("value").toDouble(), taken);
    QCOMPARE(f->low_threshold_spin->value(), low);
    QCOMPARE(f->high_threshold_spin->value(), high);
}

// While digits are typed, nothing else moves and the value is the old one.
void TestVrt670Page::halfTypedLimitChangesNothing()
{
    Page page("-670-220", false);
    page.showTab(1);
    QVERIFY(page.activate());
    Ui::KVRTx7x* f = page.form(0);
    f->threshold_combo->setCurrentIndex(1);
    f->t_max_spin->setFocus(Qt::MouseFocusReason);
    f->t_max_spin->selectAll();
    QTest::keyClicks(f->t_max_spin, "2");
    QCOMPARE(f->t_max_spin->value(), 150.0);
    QCOMPARE(f->high_threshold_spin->maximum(), 150);
    QCOMPARE(f->high_threshold_spin->value(), 150);
    QTest::keyClicks(f->t_max_spin, "0");
    QCOMPARE(f->high_threshold_spin->value(), 150);
    QTest::keyClick(f->t_max_spin, Qt::Key_Tab);
    QCOMPARE(f->t_max_spin->value(), 20.0);
    // The value meant does narrow the range.
    QCOMPARE(f->high_threshold_spin->maximum(), 20);
    QCOMPARE(f->high_threshold_spin->value(), 20);
}

// An arrow step is a finished edit: it is taken at once.
void TestVrt670Page::arrowStepTakenAtOnce()
{
    Page page("-670-220", false);
    page.showTab(1);
    QVERIFY(page.activate());
    Ui::KVRTx7x* f = page.form(0);
    f->t_max_spin->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f->t_max_spin, Qt::Key_Up);
    QCOMPARE(f->t_max_spin->value(), 155.0); // thermoresistance step 5
    QCOMPARE(f->high_threshold_spin->maximum(), 155);
    QTest::keyClick(f->t_min_spin, Qt::Key_Down);
    QCOMPARE(f->low_threshold_spin->minimum(), -55);
}

void TestVrt670Page::calculatorLimitsStayApart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("R min to the top") << 3 << "r_min_spin" << "9999";
    QTest::newRow("R max to the bottom") << 3 << "r_max_spin" << "0";
    QTest::newRow("U min to the top") << 2 << "v_min_spin" << "999";
    QTest::newRow("U max to the bottom") << 2 << "v_max_spin" << "-999";
    QTest::newRow("T min to the top") << 0 << "t_min_spin" << "9999";
    QTest::newRow("T max to the bottom") << 0 << "t_max_spin" << "-999";
}

// Whatever is typed, each pair keeps at least its minimal span, and the
// calculator and its table show numbers only.
void TestVrt670Page::calculatorLimitsStayApart()
{
    QFETCH(int, type);
    QFETCH(QString, box);
    QFETCH(QString, text);
    Page page("-670-220", false);
    page.showTab(0);
    QVERIFY(page.activate());
    Ui::KTOOLS* t = page.tools();
    t->sensorTypeCombo->setCurrentIndex(type);
    Page::settle();
    auto* spin = t->horizontalLayout->parentWidget()->findChild<QDoubleSpinBox*>(box);
    QVERIFY(spin && spin->isVisible());
    // Typed, then pushed on to the end with the page keys.
    typeInto(spin, text, FinishTab, nullptr);
    spin->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(spin, box.endsWith("min_spin") ? Qt::Key_PageUp : Qt::Key_PageDown);

    const double minSpan = type == 0   ? double(page.dev->toolsMinSpan)
                           : type == 2 ? double(devDescr->getMinSpan(sidULin))
                                       : double(devDescr->getMinSpan(sidRLin));
    QDoubleSpinBox* lo = type == 0 ? t->t_min_spin : type == 2 ? t->v_min_spin : t->r_min_spin;
    QDoubleSpinBox* hi = type == 0 ? t->t_max_spin : type == 2 ? t->v_max_spin : t->r_max_spin;
    QVERIFY2(hi->value() - lo->value() >= minSpan - 1e-9,
             qPrintable(QString("%1..%2").arg(lo->value()).arg(hi->value())));

    // Every output and every cell is a number.
    for (QLabel* l : {t->calc_out_top_value, t->calc_out_bot_value})
        QVERIFY2(isNumberText(l->text()), qPrintable(l->text()));
    for (QAbstractSpinBox* s : std::initializer_list<QAbstractSpinBox*>{t->calc_temp_spin, t->calc_input_spin,
                                                                        t->calc_out_spin})
        QVERIFY2(isNumberText(s->text()), qPrintable(s->text()));
    QVERIFY(t->tableWidget->rowCount() > 0);
    for (int r = 0; r < t->tableWidget->rowCount(); ++r)
        for (int c = 0; c < t->tableWidget->columnCount(); ++c) {
            const QTableWidgetItem* item = t->tableWidget->item(r, c);
            QVERIFY2(item && isNumberText(item->text()) && !item->text().trimmed().isEmpty(),
                     qPrintable(QString("row %1 column %2: %3").arg(r).arg(c).arg(item ? item->text() : "none")));
        }
}

void TestVrt670Page::noTextCut_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("model");
    for (bool russian : {false, true})
        for (const char* model : {"-670-220", "-670-110", "-670-120", "-670-200", "-670-100"})
            QTest::addRow("%s %s", russian ? "ru" : "en", model) << russian << QString(model);
}

// Every label, combo item, box text and table header of every page, in the
// normal and the additional view and with every sensor type, shows whole, in
// the workspace at 1366 x 768 and at 1920 x 1080: the window less the button
// column, which is wider in Russian. One page is looked at in both.
void TestVrt670Page::noTextCut()
{
    QFETCH(bool, russian);
    QFETCH(QString, model);
    const QList<QSize> sizes{QSize(russian ? 975 : 1025, 640), QSize(russian ? 1480 : 1530, 800)};
    Page page(qPrintable(model), russian, sizes.first());
    if (russian && !page.translated())
        QSKIP("translation not built");
    QStringList cut;
    for (const QSize size : sizes) {
        page.host->resize(size);
        const QString at = QString("%1x%2, ").arg(size.width()).arg(size.height());
        auto check = [&](const QString& where) {
            Page::settle();
            for (const QString& why : cutTexts(page.dev->face))
                cut << at + where + ": " + why;
            // The page fits the workspace: a window grows to what its page needs.
            if (page.host->width() > size.width())
                cut << QString("%1%2: the page needs %3 of %4")
                           .arg(at, where)
                           .arg(page.host->width())
                           .arg(size.width());
        };
        for (int tab = 0; tab < page.dev->tabs->count(); ++tab) {
            page.showTab(tab);
            const QString name = page.dev->tabs->tabText(tab);
            check(name);
            QList<QComboBox*> types;
            for (QComboBox* combo : page.dev->face->findChildren<QComboBox*>("sensorTypeCombo"))
                if (combo->isVisible())
                    types << combo;
            for (QComboBox* combo : types)
                for (int type = 0; type < combo->count(); ++type) {
                    combo->setCurrentIndex(type);
                    check(QString("%1, type %2").arg(name).arg(type));
                }
            if (page.dev->can_advanced_settings()) {
                page.dev->toggle_advanced();
                check(name + ", additional settings");
                page.dev->toggle_advanced();
            }
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestVrt670Page::columnsHoldStill_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("en") << false;
    QTest::newRow("ru") << true;
}

// The form's columns and the diagram beside them stand where they stood,
// whatever the sensor type, the view and the channel.
void TestVrt670Page::columnsHoldStill()
{
    QFETCH(bool, russian);
    for (const char* model : {"-670-220", "-670-120"}) {
        Page page(model, russian);
        if (russian && !page.translated())
            QSKIP("translation not built");
        page.showTab(1);
        Ui::KVRTx7x* f = page.form(0);
        const QList<int> first = formColumns(f);
        for (int type = 0; type < f->sensorTypeCombo->count(); ++type) {
            f->sensorTypeCombo->setCurrentIndex(type);
            Page::settle();
            QCOMPARE(formColumns(f), first);
            page.dev->toggle_advanced();
            Page::settle();
            QCOMPARE(formColumns(f), first);
            page.dev->toggle_advanced();
        }
        f->inputCombo->setCurrentIndex(0);
        Page::settle();
        QCOMPARE(formColumns(f), first);
        // The second channel, even when it only has an output, lines up.
        page.showTab(2);
        QCOMPARE(formColumns(page.form(1)), first);
    }
}

// The calculator's rows and the table stand where they stood, whatever the
// sensor type.
void TestVrt670Page::calculatorHoldsStill()
{
    QFETCH(bool, russian);
    Page page("-670-220", russian);
    if (russian && !page.translated())
        QSKIP("translation not built");
    page.showTab(0);
    Ui::KTOOLS* t = page.tools();
    auto where = [&] {
        const QWidget* face = page.dev->face;
        return QList<int>{t->sensorTypeCombo->mapTo(face, QPoint()).x(), t->sensorTypeCombo->width(),
                          t->tableWidget->mapTo(face, QPoint()).x(), t->tableWidget->width()};
    };
    const QList<int> first = where();
    for (int type = 0; type < t->sensorTypeCombo->count(); ++type) {
        t->sensorTypeCombo->setCurrentIndex(type);
        Page::settle();
        QCOMPARE(where(), first);
    }
}

// Without diagrams the legend has nothing to explain.
void TestVrt670Page::legendOnlyWithDiagrams()
{
    Page page("-670-220", false);
    page.showTab(1);
    Ui::KVRTx7x* f = page.form(0);
#ifdef TESSALINE_DIAGRAMS
    QVERIFY(f->squirrel_desc->isVisible());
    QVERIFY(f->squirrel_underline->isVisible());
#else
    QVERIFY(!f->squirrel_desc->isVisible());
    QVERIFY(!f->squirrel_underline->isVisible());
    // Not even after a comparison shows the column again.
    page.dev->leave(true);
    Page::settle();
    QVERIFY(!f->squirrel_desc->isVisible());
#endif
}

// One meaning, one word: switched off is the same word on every page, and
// the interval's unit agrees with its number.
void TestVrt670Page::russianWording()
{
    Page page("-670-220", true);
    if (!page.translated())
        QSKIP("translation not built");
    Ui_KSerial* s = page.dev->serialForm();
    const QStringList offOn{QString::fromUtf8("Выкл."), QString::fromUtf8("Вкл.")};
    auto items = [](const QComboBox* c) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        return texts;
    };
    QCOMPARE(items(s->mb_crc_errors_reaction_combo), offOn);
    QCOMPARE(items(s->mb_link_check_combo), offOn);
    QCOMPARE(items(page.form(0)->inputCombo), offOn);
    QCOMPARE(items(page.form(0)->glitch_combo), offOn);
    QCOMPARE(page.form(0)->threshold_combo->itemText(0), offOn.at(0));
    QCOMPARE(page.form(0)->out_combo->itemText(0), offOn.at(0));

    page.showTab(page.dev->tabs->count() - 1);
    QVERIFY(page.activate());
    QCOMPARE(s->mb_interval_spin->text(), QString::fromUtf8("4 байта"));
    const struct
    {
        const char* typed;
        const char* shown;
    } counts[] = {{"5", "5 байт"}, {"21", "21 байт"}, {"22", "22 байта"}, {"11", "11 байт"}, {"4", "4 байта"}};
    for (const auto& c : counts) {
        typeInto(s->mb_interval_spin, QString::fromLatin1(c.typed), FinishEnter, nullptr);
        QCOMPARE(s->mb_interval_spin->text(), QString::fromUtf8(c.shown));
    }
}

// A number in a Russian text the page shows has a decimal comma, as the
// program's number locale follows its language: the characteristics'
// names, the sample frequencies, and the compare column naming them.
void TestVrt670Page::russianDecimalCommas()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Restore
    {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    Page page("-670-220", true);
    if (!page.translated())
        QSKIP("translation not built");
    // A decimal sign between two digits.
    const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    const QRegularExpression comma(QStringLiteral("\\d,\\d"));
    auto items = [](const QComboBox* c) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        return texts;
    };
    Ui::KVRTx7x* f = page.form(0);
    for (const QComboBox* combo : {static_cast<const QComboBox*>(f->sensorCharCombo),
                                   static_cast<const QComboBox*>(f->freq_combo),
                                   static_cast<const QComboBox*>(page.tools()->sensorCharCombo)}) {
        const QStringList texts = items(combo);
        QVERIFY2(texts.filter(point).isEmpty(), qPrintable(combo->objectName() + ": " + texts.join(" | ")));
        QVERIFY2(!texts.filter(comma).isEmpty(), qPrintable(combo->objectName() + ": " + texts.join(" | ")));
    }
    QCOMPARE(f->sensorCharCombo->currentText(), QString::fromUtf8("Pt α=0,00385"));
    QCOMPARE(f->freq_combo->itemText(0), QString::fromUtf8("4,17 Гц"));

    // Compared with its own file: named alike, no difference.
    QTemporaryDir folder;
    QCOMPARE(pagefit::compareWithOwnFile(page.dev.get(), folder.path()), 0);
    QCOMPARE(f->sensorCharCmp->text(), f->sensorCharCombo->currentText());
    QVERIFY(f->sensorCharH->isHidden());
    page.dev->leave(true);
}

void TestVrt670Page::markedBoxShowsWhatTheFileHeld_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QSize>("size"); // the workspace at 1366 x 768, at 1920 x 1080
    for (bool russian : {false, true})
        for (const QSize size : {QSize(russian ? 975 : 1025, 640), QSize(russian ? 1480 : 1530, 800)})
            QTest::addRow("%s %dx%d", russian ? "ru" : "en", size.width(), size.height()) << russian << size;
}

// A file's threshold and T max that the boxes cannot hold: each box shows
// the file's number whole, not the clamp the load left in it, until the
// user types there; in the box the user edits its own text.
void TestVrt670Page::markedBoxShowsWhatTheFileHeld()
{
    QFETCH(bool, russian);
    QFETCH(QSize, size);
    Page page("-670-220", russian, size);
    if (russian && !page.translated())
        QSKIP("translation not built");
    QVERIFY(page.activate());
    Ui::KVRTx7x* f = page.form(0);
    f->threshold_combo->setCurrentIndex(3);
    QByteArray text;
    QCOMPARE(page.dev->write_config(&text), DevOperOk);
    auto setKey = [&text](const QByteArray& key, const QByteArray& value) {
        const int section = text.indexOf("[Channel 1]");
        const int at = text.indexOf("\n" + key + " =", section);
        QVERIFY(section >= 0 && at > section);
        text.replace(at + 1, text.indexOf("\r\n", at) - at - 1, key + " = " + value);
    };
    setKey("High threshold value", "99999");
    setKey("Temperature max", "5000");
    QCOMPARE(page.dev->read_config(text, false), DevOperOk);
    page.showTab(1);
    QSpinBox* high = f->high_threshold_spin;
    QDoubleSpinBox* tmax = f->t_max_spin;
    QVERIFY(kunheld::isMarked(high) && kunheld::isMarked(tmax));
    QVERIFY(high->value() != 99999 && tmax->value() != 5000);
    QCOMPARE(shownnumber::text(high), "99999" + high->suffix());
    QCOMPARE(shownnumber::text(tmax), "5000" + tmax->suffix());
    const QStringList cut = cutTexts(page.dev->face);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

    high->setFocus(Qt::MouseFocusReason);
    Page::settle();
    QCOMPARE(shownnumber::text(high), high->text());
    f->low_threshold_spin->setFocus(Qt::TabFocusReason);
    Page::settle();
    QVERIFY(kunheld::isMarked(high));
    QCOMPARE(shownnumber::text(high), "99999" + high->suffix());

    high->setFocus(Qt::MouseFocusReason);
    high->selectAll();
    QTest::keyClicks(high, "100");
    QTest::keyClick(high, Qt::Key_Tab);
    Page::settle();
    QVERIFY(!kunheld::isMarked(high));
    QCOMPARE(shownnumber::text(high), "100" + high->suffix());
    QCOMPARE(shownnumber::text(tmax), "5000" + tmax->suffix());

    // A marked low threshold above the high one: the page's red for the
    // pair leaves the marked box showing the file's number, readable.
    setKey("Low threshold value", "99999");
    setKey("High threshold value", "100");
    QCOMPARE(page.dev->read_config(text, false), DevOperOk);
    Page::settle();
    QSpinBox* low = f->low_threshold_spin;
    QVERIFY(kunheld::isMarked(low) && !kunheld::isMarked(high));
    QCOMPARE(high->styleSheet(), QString("color: red"));
    QCOMPARE(shownnumber::text(low), "99999" + low->suffix());
    low->setStyleSheet("color: red");
    QCOMPARE(shownnumber::text(low), "99999" + low->suffix());
}

QTEST_MAIN(TestVrt670Page)
#include "test_vrt_670_page.moc"
