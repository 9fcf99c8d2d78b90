#include "kvrt640device.h"

#include "kbitwidget.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "kwidgettreeitem.h"
#include "kvrt640_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStyle>
#include <cmath>

namespace {

// A "Barrier" row: the module id of a place, stored in the image.
bool isBarrierRow(int row)
{
    return row > vrt640RowFaultReset && row < paramsQnty && params[row].address != noAddress;
}

// The combo item of module id `id`: 0 for none, -1 for an id of no module.
int moduleItemForId(int id)
{
    if (id == moduleNone)
        return 0;
    const int row = moduleRowForId(id);
    return row < 0 ? -1 : row + 1;
}

// The same for a stored value as a transfer brings it, which may be any
// number a file holds.
int moduleItemForValue(float value)
{
    if (value == 0)
        return 0;
    for (int r = 0; r < moduleDescrQnty; ++r)
        if (float(moduleDescr[r].id) == value)
            return r + 1;
    return -1;
}

int defaultItem(int row)
{
    return moduleItemForId(int(params[row].defaultValue()));
}

// Grid row of the channel checks of place p (from 0).
int checksRow(int p)
{
    return p < 8 ? 21 + 3 * p : 26 + 3 * p;
}

} // namespace

// Outside any namespace, as Q_INIT_RESOURCE requires.
void initVrt640Pictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vrt_640);
        return true;
    }();
    (void)done;
}

KVRT640::KVRT640(EVRTDevId devId, QString name)
    : KCfgDevice(devId), KSerialDataFace(false), devName(std::move(name)), channelsQnty(devId == DevIdVrt640x32 ? 32 : 16),
      ui(new Ui_KVRT640), grp1Checks(new KBitWidget(2, true, QString())),
      grp2Checks(new KBitWidget(2, true, QString()))
{
    // No firmware upgrade on the bus, no manufacturing number.
    caps = KDeviceCaps::configurable();
    initVrt640Pictures();
    QStackedLayout* pages = initMultitabFace();
    addTab(tr("Slots"));
    auto* page = new QWidget(face);
    ui->setupUi(page);
    pages->addWidget(page);
    addTab(KSerialDataFace::title);
    pages->addWidget(createSerialFace(face));

#ifdef TESSALINE_DIAGRAMS
    QSizePolicy policy = ui->background_label->sizePolicy();
    policy.setHeightForWidth(true);
    ui->slots_label->setSizePolicy(policy);
    ui->background_label->setSizePolicy(policy);
    ui->background_label->load(places() == 16 ? QStringLiteral(":/vrt640/modes/background16")
                                              : QStringLiteral(":/vrt640/modes/background8"),
                               false);
    // The picture takes what the settings leave of the page's width, as
    // large as its proportions let it be in the page's height.
    ui->picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui->squirrel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->mainLayout->setStretchFactor(ui->squirrel, 1);
    new KPictureFit(ui->squirrel, ui->picture, ui->background_label);
#endif

    construct_slots();
    // Nothing is connected yet: only the settings change.
    set_fixed_config(0);

    if (places() == 8) {
        ui->conf_type2_label->hide();
        ui->conf_type2_combo->hide();
        ui->grp2_barrier_label->hide();
        ui->grp2_barrier_combo->hide();
        grp2Checks->hide();
    }

    hideExtendedModbusWidgets();
    setSpeedMinimum();
    appendSerialWidgetsToCfgTree(root, vrt640RowModbusAddress, vrt640RowBaudRate, vrt640RowParity,
                                 vrt640RowStopBits, vrt640RowInterval, -1, -1);
    root->addChild("1", new KWidgetTreeItem(vrt640RowFaultReset, 0, ui->fault_status_label, ui->fault_status_combo,
                                            ui->fault_status_h, ui->fault_status_cmp, false, true));
    const QByteArray channelString = moduleChannelString();
    addGrpWidgets(0, channelString);
    addGrpWidgets(1, channelString);

    Ui_KSerial* serial = KSerialDataFace::ui;
    const auto comboSignal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto spinSignal = QOverload<int>::of(&QSpinBox::valueChanged);
    for (QComboBox* combo : {serial->baud_rate_combo, serial->parity_combo, serial->stop_bits_combo,
                             serial->line_term_combo, serial->mb_crc_errors_reaction_combo,
                             serial->mb_link_check_combo, serial->mb_fault_status_combo})
        connect(combo, comboSignal, this, &KVRT640::serialParamChanged);
    for (QSpinBox* spin : {serial->mb_address_spin, serial->mb_interval_spin, serial->mb_break_spin})
        connect(spin, spinSignal, this, &KVRT640::serialParamChanged);
    connect(ui->fault_status_combo, comboSignal, this, &KVRT640::commonParamChanged);
    connect(ui->conf_type_combo, comboSignal, this, &KVRT640::conf_type_changed);
    connect(ui->grp_barrier_combo, comboSignal, this, &KVRT640::grp1_barrier_changed);
    connect(grp1Checks, &KBitWidget::bit_clicked, this, &KVRT640::grp1_check_changed);
    if (places() == 16) {
        connect(ui->conf_type2_combo, comboSignal, this, &KVRT640::conf_type2_changed);
        connect(ui->grp2_barrier_combo, comboSignal, this, &KVRT640::grp2_barrier_changed);
        connect(grp2Checks, &KBitWidget::bit_clicked, this, &KVRT640::grp2_check_changed);
    }

    for (QComboBox* combo : {ui->fault_status_combo, ui->conf_type_combo, ui->conf_type2_combo,
                             ui->grp_barrier_combo, ui->grp2_barrier_combo})
        combo->installEventFilter(&wheelFilter);

    const QString comboTip = tr("Select the module you have put into this slot");
    const QString checkTip = tr("When set, this error is accounted for in global module error indication");
    for (slot_t& s : slot) {
        s.combo->setToolTip(comboTip);
        for (int bit = 0; bit < 2; ++bit)
            s.checks->getCheckBox(bit)->setToolTip(checkTip);
        connect(s.combo, comboSignal, this, &KVRT640::barrier_combo_changed);
        connect(s.checks, &KBitWidget::bit_clicked, this, &KVRT640::barrier_check_changed);
        s.combo->installEventFilter(&wheelFilter);
        s.combo->installEventFilter(&placeholderPainter);
    }

    ui->cmp_dest->hide();
    root->set_compare_mode(false);
    cfgChanged(-1);
    paint_slots();
    for (int column = 0; column < ui->config_lay->columnCount(); ++column)
        ui->config_lay->setColumnStretch(column, column == 2 ? 0 : 1);
    // The settings never give way to the picture: no text of theirs is cut.
    // Every combo box sizes to its items now, not at its first show, and is
    // never narrower than its longest item.
    for (QComboBox* combo : ui->scrollAreaWidgetContents->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizePolicy(QSizePolicy::Minimum, combo->sizePolicy().verticalPolicy());
    }
#ifdef TESSALINE_DIAGRAMS
    new KSettingsWidth(ui->scrollArea, ui->squirrel);
#else
    new KSettingsWidth(ui->scrollArea, nullptr);
#endif
}

KVRT640::~KVRT640()
{
    delete ui;
}

void KVRT640::construct_slots()
{
    const QVector<QLabel*> labels = ui->placeLabels();
    const QVector<QComboBox*> combos = ui->placeCombos();
    const QVector<QLabel*> marks = ui->placeMarks();
    const QVector<QLabel*> cmps = ui->placeCompareLabels();
    const QVector<QLabel*> chMarks = ui->channelMarks();
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        slot[p].label = labels.at(p);
        slot[p].combo = combos.at(p);
        slot[p].mark = marks.at(p);
        slot[p].cmp = cmps.at(p);
        slot[p].chMark = chMarks.at(p);
    }

    QStringList names;
    for (const KVRT640ModuleDescr& module : moduleDescr)
        names << module.getName();
    ui->grp_barrier_combo->addItems(names);
    ui->grp2_barrier_combo->addItems(names);
    ui->config_lay->addWidget(grp1Checks, 18, 1);
    ui->config_lay->addWidget(grp2Checks, 47, 1);
    for (KBitWidget* checks : {grp1Checks, grp2Checks}) {
        checks->setText(0, QStringLiteral("1"));
        checks->setText(1, QStringLiteral("2"));
    }

    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        slot_t& s = slot[p];
        s.combo->addItems(names);
        s.checks = new KBitWidget(2, true, QString());
        s.cmpChecks = new KBitWidget(2, true, QString());
        for (KBitWidget* checks : {s.checks, s.cmpChecks}) {
            checks->setText(0, QStringLiteral("1"));
            checks->setText(1, QStringLiteral("2"));
        }
        ui->config_lay->addWidget(s.checks, checksRow(p), 1);
        ui->config_lay->addWidget(s.cmpChecks, checksRow(p), 3);
    }
    // The refusal of marked rows names the checks after their place.
    for (KBitWidget* checks : {grp1Checks, grp2Checks})
        kunheld::setRowName(checks, tr("Channels"));
    for (const slot_t& s : slot)
        kunheld::setRowName(s.checks, tr("Channels"));
}

void KVRT640::addGrpWidgets(unsigned char group, const QByteArray& channelString)
{
    const bool second = group != 0;
    auto* groupItem = new KWidgetTreeItem(-1, 2, second ? ui->conf_type2_label : ui->conf_type_label,
                                          second ? ui->conf_type2_combo : ui->conf_type_combo, nullptr, nullptr,
                                          false, true);
    // The 8-place model keeps the widgets of places 9 to 16 but never shows them.
    root->addChild(second && places() == 8 ? "0" : "1", groupItem);

    auto* moduleItem = new KWidgetTreeItem(-1, moduleDescrQnty + 1,
                                           second ? ui->grp2_barrier_label : ui->grp_barrier_label,
                                           second ? ui->grp2_barrier_combo : ui->grp_barrier_combo, nullptr,
                                           nullptr, false, true);
    groupItem->addChild("10", moduleItem);
    moduleItem->addChild(channelString.constData(), new KWidgetTreeItem(-1, 0, nullptr, groupChecks(group), nullptr,
                                                                        nullptr, false, true));

    for (int p = 8 * group; p < 8 * group + 8; ++p) {
        slot_t& s = slot[p];
        auto* placeItem = new KWidgetTreeItem(vrt640RowBarrier(p), moduleDescrQnty + 1, s.label, s.combo, s.mark,
                                              s.cmp, false, true);
        groupItem->addChild("01", placeItem);
        auto* channelItem =
            new KWidgetTreeItem(vrt640RowChannels(p), 0, nullptr, s.checks, s.chMark, s.cmpChecks, false, true);
        placeItem->addChild(channelString.constData(), channelItem);
        placeItems[p] = placeItem;
        channelItems[p] = channelItem;
        s.cmpChecks->setEnabled(false);
    }
}

QString KVRT640::dev_name() const
{
    return devName;
}

QString KVRT640::vis_name() const
{
    return dev_name();
}

QString KVRT640::description() const
{
    return places() == 16 ? tr("Module with 16 places.") : tr("Module with 8 places.");
}

QString KVRT640::picture() const
{
    return places() == 16 ? QStringLiteral(":/vrt640/vrt-640-202") : QStringLiteral(":/vrt640/vrt-640-102");
}

bool KVRT640::correctExtractingValue(const QWidget*, int row, float& value) const
{
    // A channel number the checks cannot hold goes back as it came.
    const int channelsPlace = vrt640ChannelsPlace(row);
    if (channelsPlace >= 0 && keptMasks[channelsPlace]) {
        value = keptMasks[channelsPlace]->value;
        return true;
    }
    if (!isBarrierRow(row))
        return true;
    // An id of no module goes back as it came.
    float id = 0;
    if (unknownModule(vrt640BarrierPlace(row), &id)) {
        value = id;
        return true;
    }
    if (value == 0)
        return true;
    if (!(value >= 1 && value <= moduleDescrQnty))
        return false;
    value = float(moduleDescr[int(value) - 1].id);
    return true;
}

bool KVRT640::correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const
{
    const int channelsPlace = vrt640ChannelsPlace(row);
    if (channelsPlace >= 0) {
        // The place's two channel bits, 0 to 3; a file may hold any number,
        // also none (nan) or an infinity.
        const bool finite = std::isfinite(value);
        const bool inRow = finite && value >= 0 && value <= 3 && value == std::trunc(value);
        int bits = 0;
        if (finite) {
            double low = std::fmod(std::trunc(double(value)), 4.0);
            if (low < 0)
                low += 4;
            bits = int(low);
        } else {
            // No bits of its own: the channels of the module it comes with,
            // as choosing that module sets them (for a comparison, the
            // compared module the walk has just named).
            const slot_t& s = slot[channelsPlace];
            const int item = forCompare ? s.combo->findText(s.cmp->text(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                                        : s.combo->currentIndex();
            bits = (1 << qBound(0, moduleChannelsForItem(item), 2)) - 1;
        }
        const float number = value;
        value = float(bits);
        if (forCompare)
            return true;
        keptMasks[channelsPlace] = inRow ? std::nullopt : std::optional<KeptNumber>(KeptNumber{number, QString()});
        if (inRow)
            return true;
        // Its bits go to the checks, as the format reads them, and the
        // number is kept for a save. Where the user sees the checks they
        // are marked: what they show is not what the file holds. A place the
        // page never shows, or whose module has no channel, is not: the user
        // could neither find nor set it, and nothing of it is lost.
        KBitWidget* checks = slot[channelsPlace].checks;
        checks->setBit(0, bits & 1);
        checks->setBit(1, bits & 2);
        if (checksReachable(channelsPlace))
            kunheld::mark(editor, unknownCompareText(keditortext::numberText(double(number))));
        else
            kunheld::clear(checks);
        return false;
    }
    if (!isBarrierRow(row))
        return true;
    const int p = vrt640BarrierPlace(row);
    // Any number that names no module is one (nan and the infinities too):
    // none is only a place that holds a module.
    const int item = moduleItemForValue(value);
    if (forCompare) {
        comparedUnknownIds[p] = item >= 0 ? std::nullopt : std::optional<float>(value);
        if (item >= 0) {
            value = float(item);
            return true;
        }
        // Named by showComparedUnknown once the walk is over.
        value = -1;
        return false;
    }
    if (item >= 0) {
        unknownIds[p].reset();
        value = float(item);
        return true;
    }
    // Its text comes with the file's once the walk is over (keepFileTexts).
    unknownIds[p] = KeptNumber{value, QString()};
    // A place this model never shows is not marked: the load leaves it
    // blank once its walk is over (settleHiddenPlaces), and its id goes back
    // as it came.
    if (p >= places())
        return false;
    // No item: the place is blank (its module change clears its checks),
    // says what it holds, and stays marked until a module is chosen; a write
    // or a save refuses meanwhile.
    slot[p].combo->setCurrentIndex(-1);
    kunheld::mark(editor, unknownModuleText(value));
    return false;
}

bool KVRT640::unknownModule(int p, float* id) const
{
    if (p < 0 || p >= vrt640MaxPlaces || !unknownIds[p])
        return false;
    if (id)
        *id = unknownIds[p]->value;
    return true;
}

QVariant KVRT640::KeptNumber::saved() const
{
    return text.isEmpty() ? QVariant(value) : QVariant(text);
}

QString KVRT640::KeptNumber::named() const
{
    return text.isEmpty() ? keditortext::numberText(double(value)) : text;
}

bool KVRT640::checksReachable(int p) const
{
    return p >= 0 && p < places() && moduleChannelsForItem(slot[p].combo->currentIndex()) > 0;
}

QString KVRT640::maskKey(const std::optional<float>& mask)
{
    // Nine digits tell every float from every other.
    return mask ? QString::number(double(*mask), 'g', 9) : QString();
}

void KVRT640::keepFileTexts(const KConfigTreeItem& file)
{
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        if (unknownIds[p])
            if (const KConfigTreeItem* key = fileKey(file, vrt640RowBarrier(p)))
                unknownIds[p]->text = key->value.toString();
        if (keptMasks[p])
            if (const KConfigTreeItem* key = fileKey(file, vrt640RowChannels(p)))
                keptMasks[p]->text = key->value.toString();
    }
}

void KVRT640::prepareWriteCfgData(wtc_t& save)
{
    KCfgDevice::prepareWriteCfgData(save);
    KConfigTreeItem* file = save.context();
    if (!file)
        return;
    // What the places keep goes back as it came, not as six digits of it
    // (2147483648 is no 2.14748e+09).
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        const std::pair<int, const std::optional<KeptNumber>*> rows[] = {{vrt640RowBarrier(p), &unknownIds[p]},
                                                                         {vrt640RowChannels(p), &keptMasks[p]}};
        for (const auto& row : rows)
            if (*row.second)
                if (auto* key = const_cast<KConfigTreeItem*>(fileKey(*file, row.first)))
                    key->value = (*row.second)->saved();
    }
}

void KVRT640::checksSetByUser(int p)
{
    keptMasks[p].reset();
    if (!kunheld::loading())
        kunheld::clear(slot[p].checks);
}

void KVRT640::beginLoad()
{
    if (comparing)
        leave(true);
    clearMarks();
}

void KVRT640::markTextMasks(const KConfigTreeItem& file)
{
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        const KConfigTreeItem* key = fileKey(file, vrt640RowChannels(p));
        bool number = false;
        if (!key || (key->value.toFloat(&number), number))
            continue;
        // No bits of its own: the channels of the place's module, whatever
        // the page showed before, marked (the load's judging names the
        // text) and so never grouped out of sight.
        KBitWidget* checks = slot[p].checks;
        const int channels = moduleChannelsForItem(slot[p].combo->currentIndex());
        for (int bit = 0; bit < 2; ++bit)
            checks->setBit(bit, bit < channels);
        kunheld::mark(checks);
    }
}

void KVRT640::markUnknownModules()
{
    for (int p = 0; p < places(); ++p)
        if (unknownModule(p) && slot[p].combo->currentIndex() < 0)
            kunheld::mark(slot[p].combo, placeUnknownText(p));
}

QString KVRT640::unknownModuleText(float id)
{
    return tr("unknown (%1)").arg(keditortext::numberText(double(id)));
}

QString KVRT640::placeUnknownText(int p) const
{
    return unknownIds[p] ? tr("unknown (%1)").arg(unknownIds[p]->named()) : QString();
}

void KVRT640::showUnknownModule(int p)
{
    QComboBox* combo = slot[p].combo;
    // The mark is the framework's: set by the load, cleared by a choice.
    if (p < places() && unknownModule(p) && combo->currentIndex() < 0)
        combo->setPlaceholderText(placeUnknownText(p));
    else
        combo->setPlaceholderText(QString());
}

void KVRT640::showUnknownModules()
{
    for (int p = 0; p < vrt640MaxPlaces; ++p)
        showUnknownModule(p);
}

void KVRT640::settleHiddenPlaces(bool fromCarrier)
{
    for (int p = places(); p < vrt640MaxPlaces; ++p) {
        slot_t& s = slot[p];
        if (unknownModule(p)) {
            const QSignalBlocker quiet(s.combo);
            s.combo->setCurrentIndex(-1);
        }
        // The carrier keeps no checks for them: they follow the module, as
        // a module change sets them, whatever the page held before.
        if (fromCarrier) {
            keptMasks[p].reset();
            const int channels = moduleChannelsForItem(s.combo->currentIndex());
            for (int bit = 0; bit < 2; ++bit) {
                s.checks->setBit(bit, bit < channels);
                s.checks->set_visible(bit, bit < channels);
            }
            kunheld::clear(s.checks);
        }
    }
    showUnknownModules();
}

void KVRT640::cfgChanged(int)
{
    if (comparing)
        syncCompareChecks();
    KCfgDevice::cfgChanged(-1);
    if (comparing)
        settleCompareMarks();
}

void KVRT640::commonParamChanged(int)
{
    cfgChanged(-1);
}

void KVRT640::serialParamChanged(int)
{
    serialDataChangingHandler();
    cfgChanged(-1);
}

int KVRT640::checkBits(const KBitWidget* checks)
{
    return (checks->testBit(0) ? 1 : 0) | (checks->testBit(1) ? 2 : 0);
}

bool KVRT640::bitShown(const KBitWidget* checks, int bit)
{
    return !checks->getCheckBox(bit)->isHidden();
}

void KVRT640::showChecksFor(KBitWidget* checks, int item)
{
    const int channels = moduleChannelsForItem(item);
    checks->set_visible(0, channels >= 1);
    checks->set_visible(1, channels >= 2);
}

void KVRT640::barrier_combo_changed(int)
{
    int p = 0;
    while (p < vrt640MaxPlaces && slot[p].combo != sender())
        ++p;
    if (p == vrt640MaxPlaces)
        return;
    KBitWidget* checks = slot[p].checks;
    const int item = slot[p].combo->currentIndex();
    // A module chosen: the unknown id is gone.
    if (item >= 0)
        unknownIds[p].reset();
    showUnknownModule(p);
    const int channels = item <= 0 ? 0 : moduleChannelsForItem(item);
    if (!kunheld::loading() && kunheld::isMarked(checks)) {
        // Checks marked for a source's channel number keep it and their
        // mark: a module chosen gives them no value of the page's own.
        for (int bit = 0; bit < 2; ++bit)
            checks->set_visible(bit, bit < channels);
    } else if (channels == 0 || channels == 1 || channels == 2) {
        // Every channel the new module has is accounted for.
        for (int bit = 0; bit < 2; ++bit) {
            checks->setBit(bit, bit < channels);
            checks->set_visible(bit, bit < channels);
        }
        checksSetByUser(p);
    }
    paint_slots();
    cfgChanged(-1);
}

void KVRT640::barrier_check_changed()
{
    for (int p = 0; p < vrt640MaxPlaces; ++p)
        if (slot[p].checks == sender())
            checksSetByUser(p);
    paint_slots();
    cfgChanged(-1);
}

bool KVRT640::are_slots_same(unsigned char first, unsigned char last) const
{
    if (first >= places() || last >= places())
        return false;
    const int low = qMin(first, last);
    const int high = qMax(first, last);
    const slot_t& base = slot[low];
    // A place without a module (an id of no module), or one marked, is
    // never grouped away: the group would hide it.
    if (low < high) {
        for (int p = low; p <= high; ++p)
            if (slot[p].combo->currentIndex() < 0 || kunheld::isMarked(slot[p].combo)
                || kunheld::isMarked(slot[p].checks))
                return false;
    }
    for (int p = low + 1; p <= high; ++p) {
        const slot_t& s = slot[p];
        if (s.combo->currentIndex() != base.combo->currentIndex() || s.checks->testBit(0) != base.checks->testBit(0)
            || s.checks->testBit(1) != base.checks->testBit(1))
            return false;
    }
    return true;
}

void KVRT640::mirrorGroup(unsigned char group)
{
    const slot_t& first = slot[8 * group];
    QComboBox* module = group ? ui->grp2_barrier_combo : ui->grp_barrier_combo;
    KBitWidget* checks = groupChecks(group);
    {
        const QSignalBlocker quiet(module);
        module->setCurrentIndex(first.combo->currentIndex());
    }
    checks->setBit(0, first.checks->testBit(0));
    checks->setBit(1, first.checks->testBit(1));
    showChecksFor(checks, module->currentIndex());
}

bool KVRT640::doSlotResetRequest() const
{
    return kdialogs::message(nullptr, QMessageBox::Warning, tr("Individual configuration may be lost"),
                             tr("Do you want to set all slots in the group to the same settings?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void KVRT640::confTypeChanged(unsigned char group, int index)
{
    const unsigned char first = 8 * group;
    if (index == 1) {
        resizeSpacers(group, true);
    } else if (index == 0) {
        if (are_slots_same(first, first + 7)) {
            mirrorGroup(group);
            resizeSpacers(group, false);
        } else if (!resetting && doSlotResetRequest()) {
            // The group's checks as they stood, not as the module change
            // leaves them, go to every place.
            KBitWidget* checks = groupChecks(group);
            const bool channel1 = checks->testBit(0);
            const bool channel2 = checks->testBit(1);
            QComboBox* module = group ? ui->grp2_barrier_combo : ui->grp_barrier_combo;
            grpBarrierChanged(module->currentIndex(), first, checks);
            grpCheckChanged(first, 0, channel1);
            grpCheckChanged(first, 1, channel2);
            resizeSpacers(group, false);
        } else {
            // Runs this handler again, for "Individual".
            (group ? ui->conf_type2_combo : ui->conf_type_combo)->setCurrentIndex(1);
        }
    }
    paint_slots();
    cfgChanged(-1);
}

void KVRT640::conf_type_changed(int index)
{
    confTypeChanged(0, index);
}

void KVRT640::conf_type2_changed(int index)
{
    confTypeChanged(1, index);
}

void KVRT640::grpBarrierChanged(int index, unsigned char first, KBitWidget* checks)
{
    if (index < 0 || first + 8 > vrt640MaxPlaces)
        return;
    // A place whose module changes resets its own checks. The user chose
    // the module for every place, also one that holds it already.
    for (int p = first; p < first + 8; ++p) {
        slot[p].combo->setCurrentIndex(index);
        if (!kunheld::loading())
            kunheld::clear(slot[p].combo);
    }
    showChecksFor(checks, index);
    // The group shows exactly what its places now hold.
    mirrorGroup(first / 8);
    paint_slots();
    cfgChanged(-1);
}

void KVRT640::grp1_barrier_changed(int index)
{
    grpBarrierChanged(index, 0, grp1Checks);
}

void KVRT640::grp2_barrier_changed(int index)
{
    grpBarrierChanged(index, 8, grp2Checks);
}

void KVRT640::grpCheckChanged(unsigned char first, int bit, bool value)
{
    if (first + 8 > vrt640MaxPlaces || bit < 0 || bit > 1)
        return;
    groupChecks(first / 8)->setBit(bit, value);
    for (int p = first; p < first + 8; ++p) {
        slot[p].checks->setBit(bit, value);
        checksSetByUser(p);
    }
    paint_slots();
    emit modified();
}

void KVRT640::grp1_check_changed(int bit, bool value)
{
    grpCheckChanged(0, bit, value);
}

void KVRT640::grp2_check_changed(int bit, bool value)
{
    grpCheckChanged(8, bit, value);
}

void KVRT640::resizeSpacers(unsigned char group, bool individual)
{
    const int height = individual ? 20 : 0;
    const QVector<QSpacerItem*> below = ui->placeSpacers();
    QVector<QSpacerItem*> spacers{group == 0 ? ui->grpSpacer : ui->grp2Spacer};
    // The spacers below places 8 and 16 keep their sizes.
    const int from = group == 0 ? 0 : 8;
    for (int p = from; p < from + 7; ++p)
        spacers << below.at(p);
    for (QSpacerItem* spacer : spacers)
        spacer->changeSize(20, height, QSizePolicy::Minimum, QSizePolicy::Minimum);
    ui->config_lay->invalidate();
}

bool KVRT640::set_fixed_config(int variant)
{
    if (variant != 0)
        return false;
    // The defaults are a page of their own: a comparison shown is left.
    if (comparing)
        leave(true);
    resetting = true;
    Ui_KSerial* serial = KSerialDataFace::ui;
    serial->baud_rate_combo->setCurrentIndex(int(params[vrt640RowBaudRate].defaultValue()));
    serial->parity_combo->setCurrentIndex(int(params[vrt640RowParity].defaultValue()));
    serial->stop_bits_combo->setCurrentIndex(int(params[vrt640RowStopBits].defaultValue()));
    serial->mb_address_spin->setValue(int(params[vrt640RowModbusAddress].defaultValue()));
    serial->mb_interval_spin->setValue(int(params[vrt640RowInterval].defaultValue()));
    serial->mb_fault_status_combo->setCurrentIndex(int(params[vrt640RowFaultReset].defaultValue()));
    ui->fault_status_combo->setCurrentIndex(0);

    std::fill(std::begin(unknownIds), std::end(unknownIds), std::nullopt);
    std::fill(std::begin(keptMasks), std::end(keptMasks), std::nullopt);
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        slot[p].combo->setCurrentIndex(defaultItem(vrt640RowBarrier(p)));
        for (int bit = 0; bit < 2; ++bit) {
            slot[p].checks->set_visible(bit, true);
            slot[p].checks->setBit(bit, true);
        }
    }

    ui->conf_type_combo->setCurrentIndex(0);
    resizeSpacers(0, false);
    ui->grp_barrier_combo->setCurrentIndex(defaultItem(vrt640RowBarrier(0)));
    grp1Checks->setBit(0, true);
    grp1Checks->setBit(1, true);
    ui->conf_type2_combo->setCurrentIndex(0);
    resizeSpacers(1, false);
    ui->grp2_barrier_combo->setCurrentIndex(defaultItem(vrt640RowBarrier(8)));
    grp2Checks->setBit(0, true);
    grp2Checks->setBit(1, true);

    showUnknownModules();
    paint_slots();
    resetting = false;
    // Every editor holds its default now, also one that showed it already.
    clearMarks();
    return true;
}

void KVRT640::doResize(bool widen)
{
#ifdef TESSALINE_DIAGRAMS
    const int extra = ui->squirrel->width();
#else
    const int extra = 0;
#endif
    QScrollArea* area = ui->scrollArea;
    if (widen) {
        if (savedWidth == 0) {
            savedWidth = area->width();
            area->setMinimumWidth(savedWidth + extra);
        } else {
            area->setMinimumWidth(area->width());
        }
    } else {
        if (savedWidth != 0) {
            area->setMinimumWidth(savedWidth);
            savedWidth = 0;
        } else {
            area->setMinimumWidth(area->width());
        }
    }
    ui->mainLayout->update();
}

bool KVRT640::masksToPage(const QByteArray& image, bool compare)
{
    QVector<uint8_t> checks;
    if (!vrt640UnpackMasks(image, places(), &checks))
        return false;
    for (int p = 0; p < places(); ++p) {
        KBitWidget* target = compare ? slot[p].cmpChecks : slot[p].checks;
        target->setBit(0, checks.at(p) & 1);
        target->setBit(1, checks.at(p) & 2);
        // The checks hold the carrier's bits now, whatever a file gave them.
        if (!compare) {
            keptMasks[p].reset();
            kunheld::clear(target);
        }
    }
    return true;
}

void KVRT640::groupsFromSlots()
{
    if (are_slots_same(0, 7)) {
        ui->conf_type_combo->setCurrentIndex(0);
        mirrorGroup(0);
    } else {
        ui->conf_type_combo->setCurrentIndex(1);
    }
    if (places() == 16 && are_slots_same(8, 15)) {
        ui->conf_type2_combo->setCurrentIndex(0);
        mirrorGroup(1);
    } else {
        ui->conf_type2_combo->setCurrentIndex(1);
    }
}

void KVRT640::useReadCfgData(ctw_t& load)
{
    beginLoad();
    // Every place gets its channel number anew: from its section, or the
    // default a place the file lacks gets.
    if (load.context())
        std::fill(std::begin(keptMasks), std::end(keptMasks), std::nullopt);
    KCfgDevice::useReadCfgData(load);
    if (load.context())
        keepFileTexts(*load.context());
    markUnknownModules();
    if (load.context())
        markTextMasks(*load.context());
    settleHiddenPlaces(false);
    groupsFromSlots();
    cfgChanged(-1);
    paint_slots();
}
