// The place picture: the carrier's places as the page sets them, drawn as an
// SVG document in memory over the backplane picture.
#include "kvrt640device.h"

#include "kbitwidget.h"
#include "kvrt640_form.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#ifdef TESSALINE_DIAGRAMS
#include <QBuffer>
#include <QSvgGenerator>
#endif

namespace {

const QPen black_pen(QBrush(QColor("black")), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
const QPen black_tick_pen(QBrush(QColor("black")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
const QColor black_tag("black");
const QColor blue_tag("#1E50E6");
const QColor purple_tag("#BE54B3");

// The texts are as large as the place's width lets them be, so that their
// capitals stand at least 9 pixels high at the smallest size the page gives
// the picture on a 1366 x 768 screen, in either language (the 16-place
// carrier beside the Russian settings). Only the edition with diagrams draws
// them.
[[maybe_unused]] constexpr int channelNumberSize = 30;
constexpr int nameSize = 30;
[[maybe_unused]] constexpr int channelBox = 10;
// The channel boxes below the top latch, one under the other, clear of the
// name that runs up from the foot.
[[maybe_unused]] constexpr int channelTop = 30;
[[maybe_unused]] constexpr int channelPitch = 34;

QFont textFont(int points)
{
    QFont font(QStringLiteral("Arial"), points, QFont::Normal, false);
    return font;
}

} // namespace

void KVRT640::paint_tag(const QColor& colour, QPainter* painter)
{
    QPainterPath path(QPointF(0, 0));
    path.lineTo(0, -35);
    path.arcTo(QRectF(-48.32, -134.97, 100, 100), -92, 60);
    path.lineTo(45, 0);
    path.lineTo(41, 0);
    path.lineTo(41, -2);
    path.lineTo(4, -2);
    path.lineTo(4, 0);
    path.closeSubpath();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->drawPath(path);
    painter->restore();
}

void KVRT640::paint_name(QString name, QPainter* painter)
{
    painter->save();
    painter->rotate(-90);
    painter->setPen(black_pen);
    painter->setFont(textFont(nameSize));
    // Along the middle of the body.
    painter->drawText(QPointF(75, 33), name);
    painter->restore();
}

#ifdef TESSALINE_DIAGRAMS

QByteArray KVRT640::slotsSvg()
{
    const bool wide = channelsQnty == 32;
    const QSize size = wide ? QSize(1000, 700) : QSize(600, 700);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return QByteArray();
    painter.translate(175, 170);
    for (uchar p = 0; p < channelsQnty / 2; ++p) {
        painter.save();
        paint_slot(p, &painter);
        painter.restore();
        // The two groups stand apart on the backplane.
        painter.translate(p == 7 ? 82 : 47, 0);
    }
    painter.end();
    return buffer.data();
}

void KVRT640::paint_slots()
{
    ui->slots_label->load(slotsSvg(), false);
}

void KVRT640::paint_slot(uchar place, QPainter* painter)
{
    if (place >= vrt640MaxPlaces)
        return;
    painter->setPen(black_pen);
    painter->setFont(textFont(channelNumberSize));
    const int item = slot[place].combo->currentIndex();
    // A module id of no module: a module sits there all the same.
    const bool unknown = item < 0 && unknownModule(place);
    if (!unknown && (item <= 0 || item > moduleDescrQnty)) {
        // An empty connector.
        painter->drawRect(15, 85, 20, 60);
        painter->drawLine(25, 85, 25, 145);
        for (int y = 95; y <= 135; y += 10)
            painter->drawLine(15, y, 35, y);
        return;
    }
    painter->setBrush(QBrush(QColor("white"), Qt::SolidPattern));
    painter->drawRect(0, 0, 45, 435);
    painter->drawRect(4, -18, 37, 20);
    for (int s : {7, 26}) {
        painter->drawEllipse(QRect(s, -11, 12, 12));
        painter->drawArc(QRect(s, -7, 12, 12), 30 * 16, 120 * 16);
        painter->drawLine(s + 8, -6, s + 2, 0);
        painter->drawLine(s + 9, -5, s + 3, 0);
    }
    painter->drawRect(4, 434, 37, 20);
    for (int s : {7, 26}) {
        painter->drawEllipse(QRect(s, 434, 12, 12));
        painter->drawArc(QRect(s, 430, 12, 12), -30 * 16, -120 * 16);
        painter->drawLine(s + 3, 441, s + 9, 435);
        painter->drawLine(s + 2, 440, s + 8, 434);
    }
    if (unknown) {
        // Its channels and class are unknown: a question mark, no tag.
        painter->setFont(textFont(nameSize));
        painter->drawText(QRectF(0, channelTop - 10, 45, 2 * channelPitch), Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    const int row = item - 1;
    painter->save();
    painter->translate(7, channelTop);
    paint_channel(place, row, 0, painter);
    painter->translate(0, channelPitch);
    paint_channel(place, row, 1, painter);
    painter->restore();

    painter->translate(0, 435);
    const KVRT640ModuleDescr& module = moduleDescr[row];
    QColor tag;
    switch (module.moduleClass) {
    case KVRT640ModuleDescr::classVrt670:
        tag = black_tag;
        break;
    case KVRT640ModuleDescr::classVrt735:
        tag = blue_tag;
        break;
    case KVRT640ModuleDescr::classVrt5XX:
        tag = purple_tag;
        break;
    default:
        return; // the generic entries carry neither tag nor name
    }
    paint_tag(tag, painter);
    paint_name(module.getName().replace(QLatin1String("-"), QLatin1String(" - ")), painter);
}

void KVRT640::paint_channel(uchar place, int row, int channel, QPainter* painter)
{
    painter->setPen(black_pen);
    if (place >= vrt640MaxPlaces || row < 0 || row >= moduleDescrQnty || channel < 0
        || channel >= moduleDescr[row].channels)
        return;
    painter->drawRect(0, 0, channelBox, channelBox);
    // The number's middle level with the box's.
    painter->drawText(QPointF(channelBox + 6, 16), QString::number(channel + 1));
    painter->setPen(black_tick_pen);
    if (slot[place].checks->testBit(channel)) {
        painter->drawLine(-2, -2, 4, 10);
        painter->drawLine(4, 10, 14, -6);
    }
}

#else

// The edition without pictures has no picture column.
QByteArray KVRT640::slotsSvg()
{
    return QByteArray();
}

void KVRT640::paint_slots() {}

void KVRT640::paint_slot(uchar, QPainter*) {}

void KVRT640::paint_channel(uchar, int, int, QPainter*) {}

#endif
