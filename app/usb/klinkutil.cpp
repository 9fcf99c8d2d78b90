#include "klinkutil.h"

#include "kproto.h"

#include <QTextCodec>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void delayQt(int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(qMin<qint64>(left, 100)));
        // processEvents returns at once when nothing is pending
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 2)));
    }
}

QByteArray insertSpacesToHex(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + text.size() / 2);
    for (int i = 0; i < text.size(); ++i) {
        result += text.at(i);
        if (i % 2 == 1 && i + 1 < text.size())
            result += ' ';
    }
    return result;
}

bool lineMNKCalc(unsigned n, const double* x, const double* y, double& a, double& b)
{
    if (!x || !y || n == 0)
        return false;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (unsigned i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
    }
    a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    b = (sy - a * sx) / n;
    return true;
}

bool readIdString(KProto* proto, QString& text)
{
    QByteArray raw(32, '\0');
    if (!proto->read_cfg_data(0xAF, &raw))
        return false;
    QTextCodec* codec = QTextCodec::codecForName("Windows-1251");
    if (!codec)
        return false;
    const int end = raw.indexOf('\0');
    text = codec->toUnicode(end < 0 ? raw : raw.left(end));
    return true;
}
