#pragma once

#include <QString>

class QTranslator;

// Private base of every device plug-in's root class: installs the plug-in's
// own Russian catalogue (and optionally a second, shared one) from
// "translations/ru" beside the program, and remembers when its own is missing.
class KVRTDevPlug
{
public:
    // second may be null.
    KVRTDevPlug(const char* first, const char* second);
    ~KVRTDevPlug();
    KVRTDevPlug(const KVRTDevPlug&) = delete;
    KVRTDevPlug& operator=(const KVRTDevPlug&) = delete;

    // True when this plug-in's own catalogue (the first) could not be
    // loaded: its own texts and diagram labels are English. A shared second
    // catalogue may still be in force (second_translator is then set).
    static bool isEnglish();

protected:
    QTranslator* translator = nullptr;
    QTranslator* second_translator = nullptr;
    QString folder;

private:
    // Each plug-in's framework copy has its own.
    static bool ownCatalogueMissing;
};
