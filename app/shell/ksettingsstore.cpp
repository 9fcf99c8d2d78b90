/*
 * Keeps four user flags in an INI file through QSettings. load reads them into members from a
 * group that stays open. store writes each one back as Yes or No, flushes the file, and renames
 * the translations folder for the chosen language.
 */
#include "ksettingsstore.h"

#include "core.h"

#include <QDir>

KSettingsStore::KSettingsStore(const QString& path)
    : readFromConnectedKey("ReadFromConnected"),
      minKey("Min"),
      maxKey("Max"),
      englishKey("English"),
      settings(path, QSettings::IniFormat)
{
}

void KSettingsStore::load(const QString& group)
{
    settings.beginGroup(group);
    readFromConnectedOn = settings.value(readFromConnectedKey).toString() == "Yes";
    minimalSizeOn = settings.value(minKey).toString() == "Yes";
    maximizedOn = settings.value(maxKey).toString() == "Yes";
    englishOn = settings.value(englishKey).toString() == "Yes";
}

bool KSettingsStore::store(bool readFromConnected, bool min, bool max, bool english)
{
    if (!settings.isWritable())
        return false;
    auto yes = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
    settings.setValue(readFromConnectedKey, yes(readFromConnected));
    readFromConnectedOn = readFromConnected;
    settings.setValue(minKey, yes(min));
    minimalSizeOn = min;
    settings.setValue(maxKey, yes(max));
    maximizedOn = max;
    settings.setValue(englishKey, yes(english));
    englishOn = english;
    // Writes the file now, instead of when the QSettings object is destroyed.
    settings.sync();
    renameTransDir(english);
    return true;
}

void renameTransDir(bool english)
{
    // The folder is found from the program's folder, not from the settings file's path.
    QDir dir(core::programFolder() + "/translations");
    if (english)
        dir.rename("ru", "ru_");
    else
        dir.rename("ru_", "ru");
}
