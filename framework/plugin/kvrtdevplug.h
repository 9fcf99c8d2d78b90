#pragma once

#include <QString>

class QTranslator;

// Private base of every device plug-in's root class: installs the plug-in's
// Russian translation (and optionally a second one) from "translations/ru"
// beside the program, and remembers when the first is missing.
class KVRTDevPlug
{
public:
    // second may be null.
    KVRTDevPlug(const char* first, const char* second);
    ~KVRTDevPlug();
    KVRTDevPlug(const KVRTDevPlug&) = delete;
    KVRTDevPlug& operator=(const KVRTDevPlug&) = delete;

    // True when this plug-in's first translation could not be loaded: its
    // texts (and diagram labels) are English.
    static bool isEnglish();

protected:
    QTranslator* translator = nullptr;
    QTranslator* second_translator = nullptr;
    QString folder;

private:
    // Each plug-in's framework copy has its own.
    static bool rusTransPresent;
};
