/*
 * Shared helpers of the program shell: the start-up globals and command-line options, translations
 * and the default locale, the first and loading window rectangles, text helpers, and the switch
 * picture for a bus address. The functions do not depend on one another or on any call order.
 */
#include "kshell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <cstring>

bool serviceMode = false;
const QString product_version = QStringLiteral("4.0.2");
const std::wstring applicationName = L"VRT_Config";
QString appName;
const KResultMessages deviceErrorTable{};
QWidget* startWin = nullptr;

const char* const modbus_addr[KMultidevManager::busSize] = {
    ":/switches/addr8",  ":/switches/addr9",  ":/switches/addr10", ":/switches/addr11",
    ":/switches/addr12", ":/switches/addr13", ":/switches/addr14", ":/switches/addr15",
};

const char* busAddressPicture(unsigned address)
{
    // Addresses outside the bus range return here, so the subtraction below always indexes inside
    // the table.
    if (!KMultidevManager::isBusAddress(address))
        return nullptr;
    return modbus_addr[address - KMultidevManager::firstAddress];
}

QString wrappableName(const QString& name)
{
    QString shown;
    shown.reserve(name.size() + name.size() / wrapRun);
    int run = 0;
    for (const QChar c : name) {
        if (c.isSpace()) {
            run = 0;
        } else {
            // Never between the two halves of one character.
            if (run >= wrapRun && !c.isLowSurrogate()) {
                // With wrapRun 40, a 100-character name with no blanks gets a break before its
                // 41st and 81st characters. A blank resets the count, and a low surrogate only
                // moves the break one character later.
                shown += QChar(0x200B);
                run = 0;
            }
            ++run;
        }
        shown += c;
    }
    return shown;
}

QString getCT(ECommonText which)
{
    switch (which) {
    case ctConfigureDevice:
        return QObject::tr("configure this device");
    case ctConnectedSerial:
        return QObject::tr("Connected to Serial");
    case ctConnectedUsb:
        return QObject::tr("Connected to USB");
    }
    // A value outside the enum gives an empty string.
    return QString();
}

void delayQt(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The loop ends when the clock says ms have passed, so ms of zero or less returns at once.
    // Each pass sleeps at most 2 ms so the loop does not spin.
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(qMin<qint64>(left, 100)));
        // processEvents returns at once when nothing is pending
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 2)));
    }
}

KOptions scanOptions(int argc, char* const* argv)
{
    KOptions o;
    // argv[0] is skipped, unknown arguments are ignored, and a repeated option changes nothing.
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (std::strcmp(argv[i], "-s") == 0)
            o.service = true;
        else if (std::strcmp(argv[i], "-l") == 0)
            o.log = true;
    }
    return o;
}

void msgHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const char* format = nullptr;
    switch (type) {
    case QtDebugMsg:
        format = "Debug: %s\n";
        break;
    case QtWarningMsg:
        format = "Warning: %s\n";
        break;
    case QtCriticalMsg:
        format = "Critical: %s\n";
        break;
    case QtFatalMsg:
        format = "Fatal: %s\n";
        break;
    case QtInfoMsg:
        format = "Info: %s\n";
        break;
    }
    // A message type not listed leaves format null, so nothing is printed.
    if (!format)
        return;
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stdout, format, text.constData());
    std::fflush(stdout);
}

bool installProgramTranslations(const QString& folder, QTranslator* core, QTranslator* qt)
{
    const bool russian = core->load(folder + "core_ru");
    // Both translators are installed whatever the load result. Only the core catalogue decides the
    // locale; the result of loading qt_ru is not checked.
    qt->load(folder + "qt_ru");
    QCoreApplication::installTranslator(core);
    QCoreApplication::installTranslator(qt);
    if (russian)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return russian;
}

QRect startGeometry(const QRect& available)
{
    // The margins are 1/24 of the width and 1/12 of the height, and each is dropped if it would
    // leave less than 1201 by 701. A 1920x1080 area keeps 80 and 90. A 1280x800 area would keep
    // only 1174 and 668, so both margins become 0.
    const int w = available.right() + 1 - available.left();
    const int h = available.bottom() + 1 - available.top();
    int mx = w / 24;
    int my = h / 12;
    if (w - 2 * mx < 1201)
        mx = 0;
    if (h - 2 * my < 701)
        my = 0;
    return available.adjusted(mx, my, -mx, -my);
}

QRect loadingGeometry(const QRect& screen)
{
    const int w = screen.width();
    const int h = screen.height();
    // On a screen 1920 wide, m is 711, so the zero-height bar is 498 wide and starts at x 711.
    const int m = int(w / 2.7);
    return QRect(screen.left() + m, screen.top() + h / 2, w - 2 * m, 0);
}

// One instance per user is not enforced on this platform.
bool isFirstInstance(const std::wstring&)
{
    return true;
}

void closeFirstInstance() {}

void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}
