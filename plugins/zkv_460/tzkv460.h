#pragma once

#include "taddrvalidator.h"
#include "tzkvdevice.h"
#include "ui_zkv_460.h"

#include <QStringList>

// The ZKV-460 communication block: the "Master settings" tab (slave
// quantity, the slave address table, polling time), the serial face of the
// link to the ZKV-3xx blocks (the inherited one, where the block is the
// master) and a second face for the link to the PLC. The slave address
// list lies outside the parameter table: every read, write and compare
// carries it beside the configuration span. Include this header, not
// ui_zkv_460.h.
class TZKV460 : public TZKVDevice
{
    Q_OBJECT
public:
    explicit TZKV460(QString name);
    ~TZKV460() override;

    QString description() const override;
    QString picture() const override;
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    EDevOperResult write_cfg_to_device(KProto* link) override;
    EDevOperResult read_config(QByteArray text, bool checkOnly) override;
    EDevOperResult write_config(QByteArray* text) override;
    EDevOperResult compare_to_file(QFile& file) override;
    EDevOperResult compare_to_device(KProto* link) override;
    void leave(bool inCompare) override;
    void prepareUiForCmp(QString caption) override;
    void doResetDefaults() override;

    // Resizes the address table to count columns and fills it: with list,
    // every cell from it; without, only the new cells, numbered.
    void slavesQntyChangedHandler(int count, const QStringList* list);
    // The addresses of a configuration file's address list, as the file
    // holds them; false when the text holds no list section. The key line
    // is read as every key is; a section without it holds no address.
    bool convertTextToAddrList(const QByteArray& text, QStringList& list) const;
    // The table's addresses in order; false, after telling the user in the
    // words of the operation refused, when any cell is empty, no address or
    // repeated (every such cell is named).
    bool fillAddrListForWriting(QStringList& list, MarkedRowsTarget target = WriteToDevice) const;
    // Brings the cell of column (from 0) into sight on its tab and gives it
    // the keyboard focus: the cell a message names.
    void showAddrCell(int column) const;
    // Shows a compared list in the table's second row, beside the page's
    // own cells; kept up to date while the cells change.
    void useAddrListForCmp(const QStringList& other);
    // The count addresses the device holds, an erased byte as an empty
    // text; false when the device did not give all count bytes.
    // ended: how many bytes the memory held when it ended before count (a
    // file does), else -1.
    bool readAddrList(KProto* link, QStringList& list, int count, int* ended = nullptr) const;
    // Cells that cannot be written: empty, no address from 1 to 247, or an
    // address another cell holds too. Each is marked (kunheld) as soon as
    // it is so, from a file, a device or typing.
    QList<int> badAddrCells() const;
    // Why the table's cells cannot go out, a line for each kind of fault
    // (cells holding no address from 1 to 247 with what they hold, each
    // address more than one cell holds, empty cells), each named where the
    // user finds it ("Master settings › Slave addresses › No. 16: no
    // address"), in the order of their first cells; empty when they can.
    // first: the cell to show the user (the first without an address, else
    // the first repeat).
    QStringList addrListFaults(int* first) const;

    // The forms, for those who drive the page.
    Ui_zkv_460* masterForm() const { return form; }
    Ui_KSerial* zkvForm() const { return ui; }
    Ui_KSerial* plcForm() const { return plcFace->ui; }
    const TAddrValidator* validator() const { return &addrValidator; }

    // The two literals of the address list's file section.
    static QString sectionLine();
    static QString keyText();

public slots:
    void slavesQntyChanged(int count);
    void slavesAddrChanged();

protected:
    // While rows are marked, the refusal names the list's faults too.
    QStringList refusedBesideRows() const override;
    // Named where the list stands: on the first tab, before the links' rows.
    const QWidget* refusedBesideAt() const override;
    // The slave address list, as many bytes as the device's quantity says.
    QList<QPair<unsigned, int>> settingsBesideSpan(const QByteArray& image) const override;
    // The list is read with the configuration span, as one read: a list
    // that cannot be read fails the read or the comparison, before anything
    // reaches the page.
    EDevOperResult readImage(KProto* link, QByteArray& image) override;
    // The list read goes into the table as part of the load, so that a
    // read stopped after the load leaves the page whole.
    void endImageLoad(const QByteArray& image) override;

private:
    // What the table takes for a list a file or a device holds for a
    // quantity: an empty cell for every slave the list lacks, when the page
    // can hold the quantity.
    static QStringList forQuantity(QStringList list, int quantity);
    // The list a parsed file holds (convertTextToAddrList).
    static bool addrListOf(const KConfigTreeItem* tree, QStringList& list);
    // The quantity the tree's file gives (its default when the file lacks
    // it); 0 for one the page cannot hold.
    static int quantityOf(const KConfigTreeItem* tree);
    // The quantity byte of a configuration image as the device keeps it;
    // 0 when the image does not reach it.
    static int quantityInImage(const QByteArray& image);
    // What opening text puts into the table: its list for its quantity, or
    // without one, the slaves numbered up to that quantity (or to the
    // quantity's default when the file's cannot be held). listSize: how
    // many addresses the file's list holds.
    QStringList addrListOfFile(const QByteArray& text, int* listSize) const;
    // Cells by their numbers: "No. 3, No. 4", runs of three or more as
    // "No. 7–12".
    static QString cellNumbers(const QList<int>& numbers);
    // Where the user finds the list: its tab and caption.
    QString addrListPlace() const;
    // Marks every bad cell and clears the others.
    void judgeAddrList();

    // How many cells the page holds: the table's columns outside a
    // comparison, which may widen the table beyond them.
    int pageColumns() const;
    QStringList addrTexts() const;
    void showAddrCompare();
    QLineEdit* newCell(const QString& text);
    // Lets the page size the table again after its cells changed.
    void fitAddrTable() const;
    void undoCompare();

    KSerialDataFace* plcFace;
    Ui_zkv_460* form;
    TAddrValidator addrValidator;
    // The table as last reported: a cell visited but not changed is no change.
    QStringList knownAddrs;
    // The list a comparison shows beside the cells, while it is shown.
    QStringList cmpAddrs;
    // The list the last image read brought, for the table or the comparison.
    QStringList linkAddrs;
    bool addrCmpShown = false;
};

// Registers the series' pictures (the plug-in's resources).
void initZkv460Pictures();
