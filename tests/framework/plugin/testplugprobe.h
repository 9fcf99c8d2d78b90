#pragma once

#include <QString>
#include <QtPlugin>

// What the test plug-ins tell about their own framework copy.
class TestPlugProbe
{
public:
    virtual ~TestPlugProbe() = default;
    virtual QString edition() const = 0; // "full" or "r"
    virtual bool english() const = 0;    // the copy's isEnglish()
    virtual bool secondTranslationLoaded() const = 0;
    virtual int tableRows() const = 0;    // paramsQnty as the copy sees it
    virtual QString firstKey() const = 0; // params[0].name as the copy sees it
};
Q_DECLARE_INTERFACE(TestPlugProbe, "tessaline.test.plugprobe/1.0")
