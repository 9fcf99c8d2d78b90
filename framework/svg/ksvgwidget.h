#pragma once

#include <QByteArray>
#include <QSvgWidget>

// An SVG diagram that keeps its aspect ratio and can swap its Russian labels
// for English ones while loading.
class KSvgWidget : public QSvgWidget
{
    Q_OBJECT

public:
    explicit KSvgWidget(QWidget* parent = nullptr);

    void load(const QString& path, bool english);
    void load(const QByteArray& svg, bool english);
    void updateAspect();

    int heightForWidth(int w) const override;
    int widthForHeight(int h) const;

    double getAspect() const { return aspect; }

    static QByteArray toEnglish(QByteArray svg);

private:
    double aspect = -1;
};
