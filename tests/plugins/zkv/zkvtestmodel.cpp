/*
 * Builds a small test device on the TZKVDevice base: a table of nine parameter descriptions, an
 * I/O page of four editors with their compare widgets, and the base's serial face, all hung on one
 * widget tree. build() lays out both pages, resets every editor to its default and only then
 * connects the change signals, so the defaults count as no change. The value hooks convert the
 * interframe interval to and from a pause code at the page's or the compared baud rate, except in
 * file mode. The overrides record what the base passed them in public lists that tests read
 * afterwards.
 */
#include "zkvtestmodel.h"

#include "kparamdescr.h"
#include "kwidgettreeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedLayout>

// Addresses 1..13: mode, flag and level share byte 2, the delay is 16 bits
// in tenths, 5..6 are a gap, the serial rows follow, and the pause code
// takes 11..13.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 1, "I/O", "Mode", 0, 0, 1),                  // combo of 3
    KParamDescr(ptBool, 2, 1, "I/O", "Flag", 0x01, 0, 1),                // check box
    KParamDescr(ptUByte, 2, 2, "I/O", "Level", 0x06, 0, 1),              // spin 0..3
    KParamDescr(ptUInt, 3, 500, "I/O", "Delay", 0, 0, 10),               // 50.0 s in tenths
    KParamDescr(ptUByte, 7, 1, "Serial", "Address", 0, 0, 1),            // serial face rows
    KParamDescr(ptUByte, 8, 4, "Serial", "Baud rate", 0, 0, 1),          // 19200
    KParamDescr(ptUByte, 9, 0, "Serial", "Parity", 0, 0, 1),
    KParamDescr(ptUByte, 10, 0, "Serial", "Stop bit index", 0, 0, 1),
    KParamDescr(ptU24, 11, 4, "Serial", "Interframe interval", 0, 0, 1), // pause code in the image
};
// Nine rows, so nine here. The rows follow the order of the Row enum, which is how doResetDefaults
// and the value hooks find a row's description by index.
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

// Both constructors only pass their arguments to the base and then build the same page.
TestZkv::TestZkv(const QString& name) : TZKVDevice(name)
{
    build();
}

TestZkv::TestZkv(const QString& name, const QString& faceTitle) : TZKVDevice(name, faceTitle)
{
    build();
}

void TestZkv::build()
{
    // Each page goes into the stack just before addTab names it: the I/O page first, the serial
    // face second.
    QStackedLayout* pages = initMultitabFace();
    ioPage = new QWidget;
    auto* grid = new QGridLayout(ioPage);
    mode = new QComboBox;
    mode->addItems({"Off", "Pulse", "Level"});
    flag = new QCheckBox;
    level = new QSpinBox;
    level->setRange(0, 3);
    delay = new QDoubleSpinBox;
    delay->setRange(0, 6000);
    delay->setDecimals(1);
    modeCmp = new QLabel;
    flagCmp = new QCheckBox;
    flagCmp->setEnabled(false);
    levelCmp = new QLabel;
    delayCmp = new QLabel;
    // Parallel arrays: entry i of each is one grid row and one tree item. i runs 0..3, which are
    // RowMode to RowDelay, so the tree item's first argument is that row's index into params.
    QWidget* editors[] = {mode, flag, level, delay};
    QWidget* cmps[] = {modeCmp, flagCmp, levelCmp, delayCmp};
    const char* captions[] = {"Mode", "Flag", "Level", "Delay"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(captions[i]);
        auto* mark = new QLabel("!!!");
        grid->addWidget(label, i, 0);
        grid->addWidget(editors[i], i, 2);
        // Grid columns 0, 2, 4 and 6 hold the caption, the editor, the "!!!" mark and the compare
        // widget; the odd columns stay empty.
        grid->addWidget(mark, i, 4);
        grid->addWidget(cmps[i], i, 6);
        root->addChild("11", new KWidgetTreeItem(i, 0, label, editors[i], mark, cmps[i], false, true));
    }
    pages->addWidget(ioPage);
    addTab("I/O");
    pages->addWidget(createSerialFace());
    addTab(KSerialDataFace::title);
    hideExtendedModbusWidgets();
    // The five serial rows are passed by their Row values (4 to 8), which ties the serial face's
    // editors to the params entries at those indices.
    appendSerialWidgetsToCfgTree(root, RowAddress, RowBaud, RowParity, RowStopBits, RowInterval, -1, -1);

    doResetDefaults();
    // The reset made inside build is not counted, so resets counts only the resets a test makes.
    resets = 0;
    set_widget_tree_compare(false);
    // Only now: the defaults are no change.
    connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TZKVDevice::commonParamChanged);
    connect(flag, &QCheckBox::stateChanged, this, &TZKVDevice::commonParamChanged);
    connect(level, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::commonParamChanged);
    // The delay is a double spin box, so it reports through doubleParamChanged; the int editors
    // use commonParamChanged.
    connect(delay, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TZKVDevice::doubleParamChanged);
    for (QComboBox* c : {ui->baud_rate_combo, ui->parity_combo, ui->stop_bits_combo})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &TZKVDevice::serialParamChanged);
    for (QSpinBox* s : {ui->mb_address_spin, ui->mb_interval_spin})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::serialParamChanged);
}

bool TestZkv::correctExtractingValue(const QWidget*, int row, float& value) const
{
    // Records fileMode on every call, through const_cast because the hook is const, so a test can
    // see whether the base called it while reading a file or the device.
    const_cast<TestZkv*>(this)->hookFileModes << fileMode;
    // Only the ptU24 row (RowInterval) is converted, and only outside file mode, using the baud
    // rate the page shows. Every other row keeps its value, and the hook reports success.
    if (params[row].type == ptU24 && !fileMode)
        return getPauseCodeForExtracting(value, ui->baud_rate_combo->currentText());
    return true;
}

bool TestZkv::correctImplantingValue(const QWidget*, int row, float& value, bool forCompare) const
{
    const_cast<TestZkv*>(this)->hookFileModes << fileMode;
    // For a comparison the rate comes from the compare column, so a source's code is decoded at
    // the source's rate rather than the page's.
    if (params[row].type == ptU24 && !fileMode)
        return getPauseValueForImplanting(value,
                                          forCompare ? ui->baud_rate_cmp->text() : ui->baud_rate_combo->currentText());
    return true;
}

void TestZkv::leave(bool fromCompare)
{
    // Leaving an edit does nothing; leaving a comparison turns the tree's compare state off before
    // calling leaveCompare.
    if (!fromCompare)
        return;
    set_widget_tree_compare(false);
    leaveCompare();
}

void TestZkv::prepareUiForCmp(QString source)
{
    // Each source is recorded before it is passed on, so a test can check what was prepared.
    cmpSources << source;
    prepareCmpData(source);
}

void TestZkv::doResetDefaults()
{
    // Counts the reset, then sets each editor from its params default. Combos take the stored
    // default as an index.
    ++resets;
    mode->setCurrentIndex(int(params[RowMode].defaultValue()));
    flag->setChecked(params[RowFlag].defaultValue() != 0);
    level->setValue(int(params[RowLevel].defaultValue()));
    delay->setValue(double(params[RowDelay].defaultValue()));
    ui->mb_address_spin->setValue(int(params[RowAddress].defaultValue()));
    ui->baud_rate_combo->setCurrentIndex(int(params[RowBaud].defaultValue()));
    ui->parity_combo->setCurrentIndex(int(params[RowParity].defaultValue()));
    ui->stop_bits_combo->setCurrentIndex(int(params[RowStopBits].defaultValue()));
    ui->mb_interval_spin->setValue(int(params[RowInterval].defaultValue()));
}

QString pageValues(const TestZkv& dev)
{
    // The baud rate appears as its combo text and the other combos as indices, so a test can
    // compare the whole page in one string.
    return QString("%1 %2 %3 %4 | %5 %6 %7 %8 %9")
        .arg(dev.mode->currentIndex())
        .arg(dev.flag->isChecked())
        .arg(dev.level->value())
        .arg(dev.delay->value())
        .arg(dev.serial()->mb_address_spin->value())
        .arg(dev.serial()->baud_rate_combo->currentText())
        .arg(dev.serial()->parity_combo->currentIndex())
        .arg(dev.serial()->stop_bits_combo->currentIndex())
        .arg(dev.serial()->mb_interval_spin->value());
}
