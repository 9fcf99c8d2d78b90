#pragma once

#include "kdevtypes.h"
#include "kmultidevmanager.h"

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <string>

class QTranslator;
class QWidget;


// The program's own short texts (the plug-ins have a different table).
enum ECommonText {
    ctConfigureDevice = 0,
    ctConnectedSerial = 1,
    ctConnectedUsb = 2,
};
QString getCT(ECommonText which);

// Program-wide state filled at start-up.
extern bool serviceMode;
extern const QString product_version;
extern const std::wstring applicationName;
extern QString appName;
// The messages of the failure codes of device operations, read as
// deviceErrorTable[code]: the text of codes 1 to 6 (core::resultMessage,
// translated when read), empty for any other code.
struct KResultMessages
{
    QString operator[](int code) const;
};
extern const KResultMessages deviceErrorTable;
extern QWidget* startWin;

// Resource paths of the address switch pictures, index = bus address - the
// bus manager's first address.
extern const char* const modbus_addr[KMultidevManager::busSize];
// The address switch picture of a bus address; null for any other address.
const char* busAddressPicture(unsigned address);

// A name a unit or a file gives, for a box: as given, but with an invisible
// break opportunity (U+200B) after every wrapRun characters without a blank,
// so that a long name wraps in the box instead of running out of it.
constexpr int wrapRun = 40;
QString wrappableName(const QString& name);

// Returns after ms milliseconds, processing the application's events
// meanwhile, at most 100 ms per processing step (the window's start-up).
void delayQt(int ms);

// Command line: "-s" service mode, "-l" Qt messages to standard output.
struct KOptions
{
    bool service = false;
    bool log = false;
};
KOptions scanOptions(int argc, char* const* argv);

void msgHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Installs the program's own catalogues from `folder` (core_ru, qt_ru),
// loaded into the two translators. With the Russian one in force the
// program's numbers read with its decimal comma from here on: the default
// locale becomes Russian, so every widget made later takes it. True when
// the Russian catalogue was loaded.
bool installProgramTranslations(const QString& folder, QTranslator* core, QTranslator* qt);

// The first window rectangle inside the available screen area (inclusive
// right and bottom edges, as QRect keeps them).
QRect startGeometry(const QRect& available);
// The loading window: a title bar across the middle of the screen.
QRect loadingGeometry(const QRect& screen);

bool isFirstInstance(const std::wstring& name);
void closeFirstInstance();

// Registers the program's compiled-in pictures (needed once per process).
void initShellResources();
