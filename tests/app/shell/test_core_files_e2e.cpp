// The main window end to end with the VRT-670 plug-in (and its sensor
// libraries) and the ZKV-460 one in its folder: the words of a file a page
// cannot use, and the title of the box that refuses to save a page, the
// same on an analog page and a ZKV page.
#include "core.h"
#include "e2esession.h"
#include "ktile.h"
#include "ui_core.h"

#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

const char* const blockName = "ZKV-460-110-000-110";

} // namespace

class TestCoreFilesE2e : public QObject, public E2eSession
{
    Q_OBJECT

    // The page of "analog" (the first VRT-670 model) or "zkv" (a ZKV-460
    // block), opened from the device list with no unit.
    void openPageOf(const QString& page)
    {
        QString name = blockName;
        if (page == "analog") {
            name.clear();
            for (KDevice* d : win->deviceModels())
                if (d->id >= 80 && d->id <= 89 && name.isEmpty())
                    name = d->dev_name();
        }
        KAbstractDeviceTile* tile = nullptr;
        for (KAbstractDeviceTile* group : win->groupTiles())
            for (KAbstractDeviceTile* t : group->children())
                if (t->devName == name)
                    tile = t;
        QVERIFY(tile);
        win->tile_clicked(tile);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device()->dev_name(), name);
    }
    QSpinBox* modbusAddress() const { return onPage<QSpinBox>("mb_address_spin"); }
    bool comparisonShown() const
    {
        for (QLabel* l : page()->findChildren<QLabel*>("cmp_dest"))
            if (!l->isHidden())
                return true;
        return false;
    }
    // The page's own file, saved, with its Modbus address line as `line`,
    // and its device section's name line dropped when `named` is false.
    QByteArray ownFile(const QByteArray& line, bool named = true)
    {
        saveFile("own.cfg");
        QList<QByteArray> lines = fileBytes(path("own.cfg")).split('\n');
        for (QByteArray& l : lines) {
            if (l.startsWith("Modbus address ="))
                l = line + "\r";
            if (!named && l.startsWith("name ="))
                l.clear();
        }
        lines.removeAll(QByteArray());
        return lines.join('\n');
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        startSession();
        QVERIFY(folder.addPlugin("libzkv_460_plug.so"));
        QVERIFY(folder.addPlugin("libstock_probes_plug.so"));
        QVERIFY(folder.addPlugin("libprobe_set_1_plug.so"));
    }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // Files a page cannot use, opened or compared on an analog page and on
    // a ZKV page: a file of the page's own model that does not name it, and
    // a plain text file. Nobody is asked whether to use it; one box says
    // what the file lacks, titled as on every page; the page keeps the
    // values the file before gave it, and its edit stays unsaved.
    void fileThePageCannotUse_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file"); // nameless or text
        QTest::addColumn<bool>("compare");
        for (const char* page : {"analog", "zkv"})
            for (const char* file : {"nameless", "text"})
                for (bool compare : {false, true})
                    QTest::addRow("%s page, %s file, %s", page, file, compare ? "compared" : "opened")
                        << page << file << compare;
    }
    void fileThePageCannotUse()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        QFETCH(bool, compare);
        make();
        openPageOf(page);
        write("refused.cfg", file == "nameless" ? ownFile("Modbus address = 7", false)
                                                : QByteArray("Notes for the site visit.\nBring the spare cable.\n"));
        // An earlier file with address 42, then an edit to 43.
        write("earlier.cfg", ownFile("Modbus address = 42"));
        dialogs->files = {path("earlier.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(modbusAddress()->value(), 42);
        typeInto(modbusAddress(), "43");
        QVERIFY(win->isConfigModified());
        expectBarGone();

        dialogs->files = {path("refused.cfg")};
        dialogs->answers = {QMessageBox::Yes};
        if (compare) {
            ui()->compare_btn->click();
            ui()->compare_to_file_btn->click();
        } else {
            ui()->read_config_btn->click();
        }
        const QString told = file == "nameless" ? "Incompatible config file: the file names no model!"
                                                : "Incompatible config file: the file names no device!";
        QCOMPARE(messageTexts(), QStringList{told});
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(modbusAddress()->value(), 43);
        QVERIFY(win->isConfigModified());
        QVERIFY(!comparisonShown());
        QVERIFY(ui()->pbar->isHidden());
    }

    // The same nameless file from the device list: the list stays, and the
    // box says what the file lacks.
    void namelessFileFromTheList()
    {
        make();
        openPageOf("analog");
        write("nameless.cfg", ownFile("Modbus address = 7", false));
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        dialogs->files = {path("nameless.cfg")};
        dialogs->answers = {QMessageBox::Yes};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration file data is incorrect: the file names no model."});
        QCOMPARE(dialogs->messages[0].title, QString("Configuration data checking"));
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
    }

    // The box that refuses to save a page holding a value it cannot show
    // (from a file here) has one title, on an analog page as on a ZKV page.
    void markedRowsRefusalTitle()
    {
        QStringList titles;
        for (const char* page : {"analog", "zkv"}) {
            make();
            openPageOf(page);
            write("zero.cfg", ownFile("Modbus address = 0"));
            dialogs->files = {path("zero.cfg")};
            ui()->read_config_btn->click();
            QCOMPARE(messageTexts(), QStringList());
            dialogs->files = {path("again.cfg")};
            dialogs->fileFilters = {"Configuration (*.cfg)"};
            ui()->write_config_btn->click();
            QCOMPARE(dialogs->messages.size(), 1);
            QVERIFY(!QFile::exists(path("again.cfg")));
            titles << dialogs->messages[0].title;
            dialogs->messages.clear();
            win.reset();
        }
        const QString title = QCoreApplication::translate("KCfgDevice", "Data is incorrect");
        QCOMPARE(titles, QStringList({title, title}));
    }
};

QTEST_MAIN(TestCoreFilesE2e)
#include "test_core_files_e2e.moc"
