#pragma once

#include <QSettings>
#include <QString>

// The user settings file (vrtcfg.ini in the program's folder): four flags,
// each stored as "Yes" or "No" in the program's group. The main window
// shows and changes them (KUserSettings); this is where they are kept.
class KSettingsStore
{
public:
    explicit KSettingsStore(const QString& path);

    // Reads the four flags from the group, which later stores use too: a
    // missing key or any text but "Yes" reads as off.
    void load(const QString& group);
    // Stores the flags in the order of the keys, each flag set right after
    // its key, then applies the language choice to the translations folder.
    // False, with nothing stored or changed, when the file cannot be written.
    bool store(bool readFromConnected, bool min, bool max, bool english);

    bool readFromConnected() const { return readFromConnectedOn; }
    bool minimalSize() const { return minimalSizeOn; }
    bool maximized() const { return maximizedOn; }
    bool english() const { return englishOn; }
    QString fileName() const { return settings.fileName(); }

private:
    const QString readFromConnectedKey, minKey, maxKey, englishKey;
    bool readFromConnectedOn = false;
    bool minimalSizeOn = false;
    bool maximizedOn = false;
    bool englishOn = false;
    QSettings settings;
};

// Renames translations/ru to ru_ (English) or back, in the program's folder;
// failures are silent. The translators are loaded before the main window, so
// the choice takes effect at the next start.
void renameTransDir(bool english);
