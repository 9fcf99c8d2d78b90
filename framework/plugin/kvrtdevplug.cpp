/*
 * Loads the plug-in's catalogues from translations/ru beside the program and installs each one
 * that loads. A first catalogue that is null or fails to load sets the static flag that isEnglish
 * reports, and every instance in this framework copy shares that flag.
 */
#include "kvrtdevplug.h"

#include <QCoreApplication>
#include <QTranslator>

bool KVRTDevPlug::ownCatalogueMissing = false;

KVRTDevPlug::KVRTDevPlug(const char* first, const char* second)
    : translator(new QTranslator), folder(QCoreApplication::applicationDirPath() + "/translations/ru/")
{
    if (first && translator->load(folder + QString::fromUtf8(first)))
        QCoreApplication::installTranslator(translator);
    else
        ownCatalogueMissing = true;
    if (second) {
        second_translator = new QTranslator;
        if (second_translator->load(folder + QString::fromUtf8(second))) {
            QCoreApplication::installTranslator(second_translator);
        } else {
            // A second catalogue that fails to load is deleted at once, and the null pointer it
            // leaves makes the destructor's delete do nothing.
            delete second_translator;
            second_translator = nullptr;
        }
    }
}

KVRTDevPlug::~KVRTDevPlug()
{
    // A deleted translator leaves the application's list by itself.
    delete second_translator;
    delete translator;
}

bool KVRTDevPlug::isEnglish()
{
    return ownCatalogueMissing;
}
