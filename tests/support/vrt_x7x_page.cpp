/*
 * Builds test devices from the linked series' model table. makeDevice points the device
 * description at the series, then gives TestDevice a row, a recording policy and name strings. The
 * constructor passes that row's id and the series flags on to the family device.
 */
#include "vrt_x7x_page.h"

#include "kdevdescr.h"

namespace x7xpage {

TestDevice::TestDevice(int row, KVRTx7xProxy* proxy, const QString* modelName, const QString* visibleName)
    : KVRTx7xDevice(x7xpage::models[row].id, x7xpage::modelCount, x7xpage::models, row, seriesHasInputMode(), seriesHasThresholds(),
                    seriesFixedConnection(), proxy, modelName, visibleName)
{
}

bool TestDevice::getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                                      float& span) const
{
    // When the page gives no range, the outputs are left untouched.
    if (!getUIDataForLinearization(channel, inLow, inHigh))
        return false;
    outLow = inLow;
    outHigh = inHigh;
    // The output range equals the input range, e.g. 0..150 gives span 150.
    span = inHigh - inLow;
    return true;
}

int rowOf(const char* suffix)
{
    // The first row whose suffix ends so wins; "220" finds "-670-220".
    for (int r = 0; r < modelCount; ++r)
        if (QString::fromUtf8(models[r].suffix).endsWith(QString::fromLatin1(suffix)))
            return r;
    return -1;
}

TestDevice* makeDevice(int row, bool rules, bool suppressSplitWarning)
{
    useSeriesDescription();
    // The series mark thermoresistance-only models with a 1 in the middle.
    const QString suffix = QString::fromUtf8(models[row].suffix);
    // For "-271-111" the character at index 6 is '1'; for "-271-201" it is '0'.
    const bool trOnly = series() == 271 && suffix.size() >= 7 && suffix.at(6) == '1';
    // Static, so the name pointer handed to the device outlives this call; it is filled once.
    static QList<QString> names;
    if (names.isEmpty())
        for (int r = 0; r < modelCount; ++r)
            names << QString::fromUtf8(models[r].name);
    const QString visible = QStringLiteral("VRT") + suffix;
    return new TestDevice(row, new TestProxy(trOnly, suppressSplitWarning, rules), &names.at(row), &visible);
}

} // namespace x7xpage
