/*
 * Composes the VRT-670 data-path picture as SVG bytes. A template read once from the resources is
 * copied, and each step asks a KVRT670DiagramSource for the page's choices and splices a few "use"
 * lines of the template's symbols in after its </defs>. Output labels replace placeholders in the
 * template. display() hands the finished bytes to up to two SVG widgets and skips the load when
 * the same bytes and language already sit in the same widgets.
 */
#include "kvrt670diagram.h"

#include "ksensordata.h"

#include <QFile>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#endif

// Resources of a static library register only when asked to; outside any
// namespace, as Q_INIT_RESOURCE requires.
void initVrt670Pictures()
{
    // A static local is initialized once, even across threads, so the resources are registered
    // once however often this runs.
    static const bool done = [] {
        Q_INIT_RESOURCE(vrt_670_diagram);
        return true;
    }();
    (void)done;
}

namespace {

// Indexed by rConn, where 0 is two-wire and 1 is three-wire; thermoresistance uses the first two
// entries and plain resistance the last two.
const char* const inR1c[] = {"r2t", "r3t", "r2", "r3"};
const char* const inTC1c[] = {"tc"};
const char* const inBat1c[] = {"battery"};
const QString emptyStr;

const QByteArray defsEnd("</defs>\n");

// Output text goes into SVG character data.
QString xmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// The second channel's symbols sit 270 units lower: a sensor drawn at y 30 for the first channel
// is drawn at y 300 for the second.
const int KVRT670Diagram::channelYOffset[2] = {0, 270};

KVRT670Diagram::KVRT670Diagram(const KVRT670DiagramSource* source)
    : src(source)
{
    initVrt670Pictures();
}

namespace {

// The template's bytes, read once (the resources are compressed); null when
// it cannot be opened.
const QByteArray& templateFor(int channels)
{
    static const auto read = [](const QString& path) {
        initVrt670Pictures();
        QFile f(path);
        // Text mode turns CRLF line ends into line feeds, so the search for "</defs>" plus a line
        // feed also matches such templates; a failed open gives a null array, which hasTemplate
        // reports as false.
        return f.open(QIODevice::ReadOnly | QIODevice::Text) ? f.readAll() : QByteArray();
    };
    static const QByteArray one = read(QStringLiteral(":/vrt670/modes/1xx"));
    static const QByteArray two = read(QStringLiteral(":/vrt670/modes/2xx"));
    return channels < 2 ? one : two;
}

} // namespace

bool KVRT670Diagram::hasTemplate(int channels)
{
    return !templateFor(channels).isNull();
}

bool KVRT670Diagram::loadTemplate(int channels)
{
    if (!hasTemplate(channels))
        return false;
    doc = templateFor(channels);
    return true;
}

bool KVRT670Diagram::hasChannel(int channel) const
{
    return src && (channel == 0 || channel == 1) && channel < src->diagramChannels();
}

int KVRT670Diagram::formPictDataBegin() const
{
    const int at = doc.indexOf(defsEnd);
    // A match at position 0 is refused too; otherwise the result points past the line feed, e.g.
    // 508 for a match at 500.
    if (at <= 0)
        return -1;
    return at + defsEnd.size();
}

int KVRT670Diagram::insert(const QString& text)
{
    const int pos = formPictDataBegin();
    // When nothing follows the line feed, there is no byte for the text to replace.
    if (pos < 0 || pos >= doc.size())
        return -1;
    // Exactly one byte is replaced: the leading space of the previous step's text, so the new
    // lines land before the older ones.
    doc.replace(pos, 1, text.toUtf8());
    return pos;
}

QString KVRT670Diagram::getSensorCmd(int channel) const
{
    if (!hasChannel(channel) || src->inputMode(channel) <= 0)
        return emptyStr;
    const int conn = src->rConn(channel);
    const char* id = nullptr;
    // E.g. a three-wire thermoresistance (rConn 1) draws "r3t", while rConn 3 (no connection)
    // leaves id null and draws nothing.
    switch (src->sensorKind(channel)) {
    case scThermoresistance:
        if (conn == 0 || conn == 1)
            id = inR1c[conn];
        break;
    case scThermocouple:
        id = inTC1c[0];
        break;
    case scVoltage:
        id = inBat1c[0];
        break;
    case scResistance:
        if (conn == 0 || conn == 1)
            id = inR1c[2 + conn];
        break;
    default:
        break;
    }
    if (!id)
        return emptyStr;
    const int y0 = channelYOffset[channel];
    return QStringLiteral("<use xlink:href=\"#%1\" x=\"50\" y=\"%2\"/>\n"
                          "<use xlink:href=\"#arrowRight\" x=\"375\" y=\"%3\"/>\n")
        .arg(QLatin1String(id))
        .arg(y0 + 30)
        .arg(y0 + 130);
}

QString KVRT670Diagram::getOutputCmd(int channel, QString& text) const
{
    if (!hasChannel(channel) || src->outputMode(channel) <= 0)
        return emptyStr;
    text = src->outputText(channel);
    return QStringLiteral("<use xlink:href=\"#out%1\" x=\"750\" y=\"%2\"/>\n")
        .arg(channel + 1)
        .arg(channelYOffset[channel] + 30);
}

QString KVRT670Diagram::getOutputConnCmd(int channel) const
{
    // Only whether an output is drawn matters here; its label is dropped.
    QString text;
    if (getOutputCmd(channel, text).isEmpty())
        return emptyStr;
    const int id = src->diagramDevId();
    if (channel == 1 && (id == 84 || id == 85))
        return emptyStr;  // output 2 of a one-input model has no input of its own
    return QStringLiteral("<use xlink:href=\"#arrowRight\" x=\"725\" y=\"%1\"/>\n")
        .arg(channelYOffset[channel] + 130);
}

int KVRT670Diagram::formInputAndDSPPictData(int channel)
{
    if (formPictDataBegin() < 0 || !hasChannel(channel))
        return -1;
    // The DSP block is drawn for every existing channel, even when the sensor part is empty.
    return insert(QLatin1Char(' ') + getSensorCmd(channel)
                  + QStringLiteral("<use xlink:href=\"#dsp\" x=\"400\" y=\"%1\"/>\n")
                        .arg(channelYOffset[channel] + 30));
}

int KVRT670Diagram::formOutputPictData(int channel)
{
    if (formPictDataBegin() < 0)
        return -1;
    QString text;
    const QString cmd = getOutputCmd(channel, text);
    // An empty command still inserts its lone space, so the next step's replacement lands at the
    // same place; the label placeholder is filled only when the output is drawn.
    const int pos = insert(QLatin1Char(' ') + cmd);
    if (pos >= 0 && !cmd.isEmpty())
        setOutputText(channel, text);
    return pos;
}

int KVRT670Diagram::formOutputConnPictData()
{
    if (formPictDataBegin() < 0 || !src)
        return -1;
    const int channels = src->diagramChannels();
    const int id = src->diagramDevId();
    if (channels >= 2) {
        const bool out1 = src->outputMode(0) > 0;
        const bool out2 = src->outputMode(1) > 0;
        if (out1 && out2) {
            for (int c = 0; c < 2; ++c) {
                // With both outputs on, the first splitting channel draws one split symbol instead
                // of the per-channel arrows.
                if (src->splitting(c) > 0)
                    return insert(QStringLiteral(" <use xlink:href=\"#split%1\" x=\"725\" y=\"%2\"/>\n")
                                      .arg(c + 1)
                                      .arg(130));
            }
        }
        // Channel 1's signal to output 2 alone.
        if ((id == 84 || id == 85) && src->splitting(0) > 0 && !out1 && out2)
            return insert(QStringLiteral(" <use xlink:href=\"#conn1to2\" x=\"725\" y=\"130\"/>\n"));
    }
    // Because pos starts at the insertion point, a model that draws no arrow still gets a
    // non-negative result.
    int pos = formPictDataBegin();
    for (int c = 0; c < channels && c < 2; ++c) {
        const QString cmd = getOutputConnCmd(c);
        if (!cmd.isEmpty())
            pos = insert(QLatin1Char(' ') + cmd);
    }
    return pos;
}

int KVRT670Diagram::formCompPictData(int channel)
{
    if (channel < 0 || channel > 1 || !src || src->diagramChannels() < 2)
        return -1;
    if (formPictDataBegin() < 0)
        return -1;
    const QString arrow = QStringLiteral(" <use xlink:href=\"#arrow%1\" x=\"%2\" y=\"%3\"/>\n");
    QString text = channel == 0 ? arrow.arg(QLatin1String("Up")).arg(500).arg(245)
                                : arrow.arg(QLatin1String("Down")).arg(500).arg(286);
    text += QStringLiteral(" <use xlink:href=\"#tcComp\" x=\"460\" y=\"%1\"/>\n").arg(channel == 0 ? 180 : 300);
    return insert(text);
}

void KVRT670Diagram::setOutputText(int channel, const QString& text)
{
    if (channel != 0 && channel != 1)
        return;
    const QByteArray key = channel == 0 ? QByteArrayLiteral("$$out1Text") : QByteArrayLiteral("$$out2Text");
    const int at = doc.indexOf(key);
    // Only the first occurrence is replaced, and a missing placeholder leaves the document as it
    // is.
    if (at > 0)
        doc.replace(at, key.size(), xmlEscaped(text).toUtf8());
}

void KVRT670Diagram::display(KSvgWidget* channel1, KSvgWidget* channel2, bool english)
{
#ifdef TESSALINE_DIAGRAMS
    // Most changes of a page leave the picture as it is; parsing it again
    // would only cost time.
    if (doc == shown && english == shownEnglish && channel1 == shownIn[0] && channel2 == shownIn[1])
        return;
    // Only the loaded copy is translated; doc keeps its own language, so the next comparison sees
    // the same bytes.
    const QByteArray bytes = english ? KSvgWidget::toEnglish(doc) : doc;
    if (channel1)
        channel1->load(bytes, false);
    if (channel2)
        channel2->load(bytes, false);
    shown = doc;
    shownEnglish = english;
    // Null widgets are remembered as null, so handing over a widget later forces a load.
    shownIn[0] = channel1;
    shownIn[1] = channel2;
#else
    (void)channel1;
    (void)channel2;
    (void)english;
#endif
}
