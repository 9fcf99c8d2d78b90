/*
 * Starts the program from its command line: options switch on service mode and logging, then the
 * application gets its style sheet, plug-in path and translations, and a main window is sized for
 * the primary screen. Only the first instance runs the event loop. The window's final
 * initialisation, followed by the started callback when one is given, is queued half a second in.
 * Everything made here is deleted after the loop, the window before the application.
 */
#include "kprogram.h"

#include "core.h"
#include "kshell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

int runProgram(int argc, char* argv[], const std::function<void(core*)>& started)
{
    const KOptions options = scanOptions(argc, argv);
    if (options.service)
        serviceMode = true;
    if (options.log)
        qInstallMessageHandler(msgHandler);

    auto* app = new QApplication(argc, argv);
    initShellResources();
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins");
    app->setStyleSheet("QHeaderView { color: rgb(2, 90, 160); }\n"
                       "QHeaderView::section:horizontal { padding-top: 3px; padding-right: 1px; "
                       "padding-bottom: 2px; border: none; background: rgb(230, 237, 246); font-weight: bold; }");

    auto* coreTranslator = new QTranslator;
    auto* qtTranslator = new QTranslator;
    // Before any widget: the page's numbers take the language's decimal sign.
    installProgramTranslations(QCoreApplication::applicationDirPath() + "/translations/ru/", coreTranslator,
                               qtTranslator);

    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1280 by 800 area is assumed.
    const QRect rect = startGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800));
    auto* window = new core(rect, nullptr);
    window->setGeometry(rect);

    int result = 0;
    // A later instance skips the loop and returns 0.
    if (isFirstInstance(applicationName)) {
        if (started)
            QTimer::singleShot(500, window, [window, &started] {
                window->finalInit();
                started(window);
            });
        else
            QTimer::singleShot(500, window, &core::finalInit);
        result = app->exec();
        closeFirstInstance();
    }

    delete window;
    delete coreTranslator;
    delete qtTranslator;
    delete app;
    return result;
}
