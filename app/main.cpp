/*
 * Starts the application: installs the Russian translations from translations/ru beside the
 * executable when they load, then shows an empty main window titled through the "core" context.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString ru = QCoreApplication::applicationDirPath() + "/translations/ru/";
    QTranslator core;
    // A translation file that does not load is skipped, and the text stays untranslated.
    if (core.load(ru + "core_ru"))
        app.installTranslator(&core);
    QTranslator qt;
    if (qt.load(ru + "qt_ru"))
        app.installTranslator(&qt);

    QMainWindow window;
    window.setWindowTitle(QCoreApplication::translate("core", "Device configurator"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
