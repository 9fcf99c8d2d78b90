#include "ksvgwidget.h"

#include <QFile>
#include <QSvgRenderer>

KSvgWidget::KSvgWidget(QWidget* parent) : QSvgWidget(parent) {}

void KSvgWidget::load(const QString& path, bool english)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    load(file.readAll(), english);
}

QByteArray KSvgWidget::toEnglish(QByteArray svg)
{
    // A Russian decimal comma before its unit reads as a point in English.
    static const char* const pairs[][2] = {
        {"1,3 мА", "1.3 mA"}, {"мА", "mA"}, {"ЦОС", "DSP"},
        {"ТК", "CJ"}, {"Канал", "Channel"}, {"Порт", "Port"}, {"ВОЛС", "Fiber-optic link"},
    };
    for (const auto& pair : pairs)
        svg.replace(pair[0], pair[1]);
    return svg;
}

void KSvgWidget::load(const QByteArray& svg, bool english)
{
    QSvgWidget::load(english ? toEnglish(svg) : svg);
    updateAspect();
}

void KSvgWidget::updateAspect()
{
    // An unparsable document still reports a default size; it has no aspect.
    const QSize hint = renderer()->isValid() ? sizeHint() : QSize();
    if (hint.width() > 0 && hint.height() > 0)
        aspect = double(hint.height()) / double(hint.width());
    else
        aspect = -1;
}

int KSvgWidget::heightForWidth(int w) const
{
    return aspect > 0 ? int(aspect * w) : -1;
}

int KSvgWidget::widthForHeight(int h) const
{
    return aspect > 0 ? int(h / aspect) : -1;
}
