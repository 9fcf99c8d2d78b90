// Answers on the serial bus, through the program's own serial link: the bus
// manager with its eight bus protocol objects on the serial transport, which
// opens the slave side of a pseudo-terminal as it would open a port. The
// target plays the carriers on the master side.
//
// The transport's waits go through its sleep seam. The target uses them to
// answer at once: the first wait after a request takes the request off the
// line and puts the next answer of the input on it, and returns only when
// the whole answer is readable, so runs are repeatable and fast.
//
// Input: a run of operations, each an operation byte, its arguments and the
// answers (0..3) to its requests; an empty answer is silence. An answer may
// begin with the request itself, as behind an adapter that echoes the line.
// Promises checked beyond "no crash": the echo is never taken for an
// answer; only an answer whose CRC-16 holds, that names the bus address and
// the command of the request and whose length agrees with what it says is
// taken, and what is taken is exactly what it carries; a failed read leaves
// its output alone; a refused request and a request without an active
// carrier send nothing; the manager reports a carrier present only when it
// answered its last poll.

#include "fuzzsupport.h"

#include "kmultidev.h"
#include "kmultidevmanager.h"
#include "kserial.h"

#include <QCoreApplication>
#include <QList>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr int maxAnswerBytes = 1100; // past what the transport collects
// The transport's wait for a quiet line at 9600 baud: the read's waits.
constexpr int quietWait = 3000000 / 9600;

uchar at(const QByteArray& a, int i)
{
    return i < a.size() ? static_cast<uchar>(a.at(i)) : 0;
}

// CRC-16/MODBUS, written out here so that the check does not lean on the
// code it checks.
uint16_t modbus(const QByteArray& bytes)
{
    uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<uchar>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

bool crcHolds(const QByteArray& a)
{
    return a.size() >= 4 && modbus(a) == 0;
}

// An answer [address, command, count, data, CRC] whose count agrees with its
// length.
bool countedHolds(const QByteArray& a)
{
    return crcHolds(a) && a.size() == 5 + at(a, 2);
}

// What the program may take for the answer to request: the bytes behind the
// request's echo, and only from the carrier asked, for the command sent.
QByteArray answerTo(const QByteArray& request, QByteArray delivered)
{
    if (!request.isEmpty() && delivered.startsWith(request))
        delivered.remove(0, request.size());
    return delivered;
}

bool fromWhomAsked(const QByteArray& request, const QByteArray& a)
{
    return request.size() >= 2 && a.size() >= 2 && a.at(0) == request.at(0) && a.at(1) == request.at(1);
}

class Line
{
public:
    Line()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        FUZZ_CHECK(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        char name[128];
        FUZZ_CHECK(ptsname_r(master, name, sizeof name) == 0);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        watch = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        FUZZ_CHECK(watch >= 0);
        serial.setSleep([this](int ms) { onWait(ms); });
        FUZZ_CHECK(serial.selectPath(name));
        manager.set_backend(&serial);
        QObject::connect(&manager, &KProto::attached, [this](KProto* p) { onSignal(p, true); });
        QObject::connect(&manager, &KProto::detached, [this](KProto* p) { onSignal(p, false); });
    }

    // The answers to the next requests, in order.
    void expect(const QList<QByteArray>& list)
    {
        answers = list;
        requests = 0;
        delivered.clear();
        sent.clear();
    }

    // What the program may take from the answer to request i (see answerTo).
    QByteArray answer(int i) const { return answerTo(sent.value(i), delivered.value(i)); }
    QByteArray request(int i) const { return sent.value(i); }

    KSerial serial;
    KMultidevManager manager;
    int requests = 0;
    QList<QByteArray> delivered; // what each request got (empty: silence)
    QList<QByteArray> sent;      // each request, as the line carried it
    QList<QPair<int, bool>> signals_; // bus address, attached

private:
    void onSignal(KProto* p, bool attached)
    {
        auto* d = qobject_cast<KMultidev*>(p);
        FUZZ_CHECK(d && d != static_cast<KProto*>(&manager));
        signals_ << qMakePair(int(d->address), attached);
    }

    void onWait(int ms)
    {
        if (ms == quietWait) {
            // A read's wait: the next write wait belongs to a new request.
            expectingRequest = true;
            return;
        }
        if (!expectingRequest)
            return;
        expectingRequest = false;
        // The request reaches the master side a moment after it was written.
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        char buf[512];
        QByteArray request;
        for (;;) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            request.append(buf, int(n));
        }
        sent << request;
        ++requests;
        const QByteArray answer = answers.isEmpty() ? QByteArray() : answers.takeFirst();
        delivered << answer;
        if (answer.isEmpty())
            return;
        // The line may take the answer in pieces when the machine is busy.
        int sent = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sent < answer.size() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = ::write(master, answer.constData() + sent, size_t(answer.size() - sent));
            if (n > 0)
                sent += int(n);
            else
                ::usleep(200);
        }
        FUZZ_CHECK(sent == answer.size());
        // Back only when all of it can be read on the slave side. The line
        // hands it over in pieces, later when the machine is busy: wait by
        // the clock (polling the slave side would return at once after the
        // first piece).
        while (std::chrono::steady_clock::now() < deadline) {
            int n = 0;
            if (::ioctl(watch, FIONREAD, &n) == 0 && n >= answer.size())
                return;
            ::usleep(200);
        }
        FUZZ_CHECK(!"the answer never reached the slave side");
    }

    int master = -1;
    int watch = -1;
    bool expectingRequest = true;
    QList<QByteArray> answers;
};

Line* line;
bool present[8];

QList<QByteArray> takeAnswers(FuzzedDataProvider& in)
{
    QList<QByteArray> out;
    const int n = in.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        const int len = in.ConsumeIntegralInRange<int>(0, maxAnswerBytes);
        const std::string bytes = in.ConsumeBytesAsString(size_t(len));
        out << QByteArray(bytes.data(), int(bytes.size()));
    }
    return out;
}

void tick()
{
    line->signals_.clear();
    line->manager.tick();
    // A poll step may be dropped while beats are held; they are released by
    // the event loop.
    QCoreApplication::processEvents();
    FUZZ_CHECK(line->requests <= 1);
    if (line->requests == 0) {
        FUZZ_CHECK(line->signals_.isEmpty());
        return;
    }
    const QByteArray a = line->answer(0);
    const bool answered = crcHolds(a) && a.size() == 5 && fromWhomAsked(line->request(0), a);
    FUZZ_CHECK(line->signals_.size() <= 1);
    for (const auto& s : qAsConst(line->signals_)) {
        FUZZ_CHECK(s.first >= 8 && s.first <= 15);
        FUZZ_CHECK(s.second == answered);
        FUZZ_CHECK(present[s.first - 8] != s.second);
        present[s.first - 8] = s.second;
    }
}

void forwarded(FuzzedDataProvider& in, uint8_t op)
{
    KMultidevManager& m = line->manager;
    const bool active = m.active() != KMultidevManager::noneActive;
    const unsigned address = in.ConsumeIntegralInRange<unsigned>(0, 0x1FFFF);
    const int count = in.ConsumeIntegralInRange<int>(0, 210);
    line->expect(takeAnswers(in));
    bool ok = false;
    bool refused = !active;
    // Whatever is taken, it came from the carrier asked, for the command
    // sent, and behind the echo if there was one.
    auto answer = [] {
        const QByteArray a = line->answer(0);
        FUZZ_CHECK(fromWhomAsked(line->request(0), a));
        return a;
    };
    switch (op % 8) {
    case 0: { // read count bytes
        const QByteArray before(count, char(0xA5));
        QByteArray out = before;
        ok = m.read_cfg_data(address, &out);
        refused = refused || count > KMultidev::maxData || address > 0xFFFF;
        if (!ok) {
            FUZZ_CHECK(out == before);
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(countedHolds(a) && at(a, 2) == count && out == a.mid(3, count));
        break;
    }
    case 1: { // read one byte
        char c = 'x';
        ok = m.read_cfg_data(address, &c);
        refused = refused || address > 0xFFFF;
        if (!ok) {
            FUZZ_CHECK(c == (active ? '\0' : 'x'));
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(countedHolds(a) && at(a, 2) == 1 && c == a.at(3));
        break;
    }
    case 2: { // write count bytes
        ok = m.write_cfg_data(address, QByteArray(count, char(op)));
        refused = refused || count > KMultidev::maxData || address > 0xFFFF;
        if (ok)
            FUZZ_CHECK(crcHolds(answer()));
        break;
    }
    case 3: { // device id
        EVRTDevId id = EVRTDevId(1234);
        ok = m.read_dev_id(&id);
        if (!ok) {
            FUZZ_CHECK(id == 1234);
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(crcHolds(a) && a.size() == 5 && id == static_cast<signed char>(a.at(2)));
        break;
    }
    case 4: { // identification string
        QString s = "unchanged";
        ok = m.read_dev_string(s);
        if (!ok) {
            FUZZ_CHECK(s == "unchanged");
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(countedHolds(a));
        QByteArray text = a.mid(3, at(a, 2));
        if (text.indexOf('\0') >= 0)
            text.truncate(text.indexOf('\0'));
        FUZZ_CHECK(s == QString::fromUtf8(text));
        break;
    }
    case 5: { // versions
        const bool fw = count & 1;
        version v(7, 7, 7);
        ok = fw ? m.read_fw_version(&v) : m.read_bl_version(&v);
        if (!ok) {
            FUZZ_CHECK(v.is_equal(version(7, 7, 7)));
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(countedHolds(a));
        const int k = at(a, 2);
        FUZZ_CHECK(v.is_equal(version(k >= 1 ? at(a, 3) : 0xFF, k >= 2 ? at(a, 4) : 0xFF, k >= 3 ? at(a, 5) : 0xFF)));
        break;
    }
    case 6: { // manufacturing number
        unsigned n = 4711;
        ok = m.read_mfg_number(&n);
        if (!ok) {
            FUZZ_CHECK(n == 4711);
            break;
        }
        const QByteArray a = answer();
        FUZZ_CHECK(countedHolds(a));
        break;
    }
    default: { // the bus has no firmware upgrade and no number writes
        QByteArray block(count, '\0');
        FUZZ_CHECK(!m.write_firmware(&block));
        FUZZ_CHECK(!m.write_mfg_number(unsigned(address)));
        refused = true;
        break;
    }
    }
    FUZZ_CHECK(line->requests <= 1);
    if (refused)
        FUZZ_CHECK(!ok && line->requests == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, false);
    line = new Line;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Every run starts from an empty bus, polled from address 8.
    line->manager.set_backend(&line->serial);
    QCoreApplication::processEvents();
    for (bool& p : present)
        p = false;

    int ops = 0;
    while (in.remaining_bytes() > 0 && ops++ < 24) {
        const uint8_t op = in.ConsumeIntegral<uint8_t>();
        if (op < 0x40) {
            line->expect(takeAnswers(in));
            tick();
        } else if (op < 0x50) {
            line->manager.set_active(uint8_t(op - 0x40 + 4)); // 4..19: some outside the bus
        } else {
            forwarded(in, op);
        }
    }
    return 0;
}
