// Configuration files as a user may hand-edit them, read by the VRT-670
// series' own device model: its reader with the series' sections and sensor
// keys, the load into the page (with the page's own rules running as values
// arrive), and the comparison with a file.
//
// Input: the model's row (1 byte), a mode byte (bit 0: answer Yes to the
// questions), then the file's bytes.
// Promises checked beyond "no crash":
// - the check alone and the load agree on whether the file is this model's;
// - a file the model refuses, to load or to compare with, leaves the page as
//   it was: it saves the same text;
// - a comparison shows, it changes nothing: the page saves the same text
//   before and after it;
// - a loaded file gives a page whose saved text loads into a fresh page that
//   saves it again unchanged.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's saved default file there as a seed (how the default_* seeds
// of corpus/fuzz_vrt_670_cfg were made) and leaves.

#include "fuzzsupport.h"

#include "kdialogs.h"
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The boxes the operations show: answered at once, Yes or the default.
class Answers : public KDialogSeam
{
public:
    bool yes = false;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (yes && (buttons & QMessageBox::Yes))
            return QMessageBox::Yes;
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return (buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    int execDialog(QDialog*) override { return 0; }
};

QStringList* names;
Answers* answers;
QTemporaryDir* folder;
// Per model: the page under test and a fresh page for the round trip.
KVRT670Device* pages[attr670Qnty];
KVRT670Device* fresh[attr670Qnty];

KVRT670Device* page(int row)
{
    if (!pages[row]) {
        pages[row] = createVrt670Device(row, &names->at(row));
        fresh[row] = createVrt670Device(row, &names->at(row));
    }
    return pages[row];
}

// The page's state as its file text shows it; empty when the page refuses
// to be saved (its check found the settings unusable and said so).
QByteArray saved(KVRT670Device* dev)
{
    QByteArray text;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == DevOperOk || (r == DevOperCancelled && text.isEmpty()));
    return text;
}

void report(const char* what, const QByteArray& before, const QByteArray& after)
{
    fprintf(stderr, "before %s:\n%s\nafter:\n%s\n", what, before.constData(), after.constData());
}

void writeSeeds(const QString& into)
{
    QDir().mkpath(into);
    for (int row = 0; row < attr670Qnty; ++row) {
        KVRT670Device* dev = page(row);
        dev->set_fixed_config(0);
        const QByteArray text = saved(dev);
        QFile f(QDir(into).filePath(QString("default_%1").arg(QString::fromUtf8(attr670[row].suffix).mid(5))));
        if (!text.isEmpty() && f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, char(row)) + char(0) + text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    const QDir libraries(QCoreApplication::applicationDirPath() + "/plugins");
    if (libraries.entryList({"libstock_probes_plug.so"}, QDir::Files).isEmpty()) {
        fprintf(stderr, "fuzz_vrt_670_cfg: no sensor libraries in %s\n", qPrintable(libraries.path()));
        exit(1);
    }
    answers = new Answers;
    kdialogs::installSeam(answers);
    names = new QStringList;
    for (const devattr_t& a : attr670)
        *names << QString::fromUtf8(a.name);
    folder = new QTemporaryDir;
    if (qEnvironmentVariableIsSet("TESS_FUZZ_SEEDS")) {
        writeSeeds(qEnvironmentVariable("TESS_FUZZ_SEEDS"));
        exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % attr670Qnty;
    answers->yes = data[1] & 1;
    const QByteArray text(reinterpret_cast<const char*>(data + 2), int(size - 2));
    KVRT670Device* dev = page(row);
    dev->set_fixed_config(0);
    const QByteArray before = saved(dev);

    const EDevOperResult checked = dev->read_config(text, true);
    FUZZ_CHECK(checked == DevOperOk || checked == DevOperIncompatibleConfig);
    if (saved(dev) != before) {
        report("a check", before, saved(dev));
        FUZZ_CHECK(!"a check changes nothing");
    }

    // The comparison, from a file as the program hands it over.
    QFile file(folder->filePath("input.cfg"));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(text) == text.size());
    file.close();
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const EDevOperResult compared = dev->compare_to_file(file);
    file.close();
    FUZZ_CHECK((compared == DevOperOk) == (checked == DevOperOk));
    if (compared == DevOperOk)
        dev->leave(true);
    const QByteArray afterCompare = saved(dev);
    if (afterCompare != before) {
        report("a comparison", before, afterCompare);
        FUZZ_CHECK(!"a comparison changes nothing");
    }

    const EDevOperResult loaded = dev->read_config(text, false);
    FUZZ_CHECK(loaded == checked);
    const QByteArray after = saved(dev);
    if (loaded != DevOperOk) {
        if (after != before) {
            report("a refused load", before, after);
            FUZZ_CHECK(!"a refused file leaves the page unchanged");
        }
        return 0;
    }

    // What the loaded page saves loads back exactly; a combo box on no
    // item (saved as -1) gets the page's own choice.
    if (after.isEmpty())
        return 0;
    fresh[row]->set_fixed_config(0);
    FUZZ_CHECK(fresh[row]->read_config(after, false) == DevOperOk);
    const QByteArray again = saved(fresh[row]);
    const QList<QByteArray> lines = after.split('\n');
    const QList<QByteArray> linesAgain = again.split('\n');
    bool same = lines.size() == linesAgain.size();
    for (int i = 0; same && i < lines.size(); ++i)
        same = lines.at(i) == linesAgain.at(i) || lines.at(i).trimmed().endsWith(" = -1");
    if (!same) {
        report("saving and loading back", after, again);
        FUZZ_CHECK(!"a saved file loads back as saved");
    }
    return 0;
}
