// Answers of USB devices, through the program's own USB link: the HID
// transport on a node (a SOCK_SEQPACKET socket pair stands in for hidraw, one
// message per report, as in the tests), with the analog transducer protocol
// bound first and the ZKV protocol second, as the main window binds them.
// Both attach decisions (ZKV probe, capability query) run on every plug.
//
// The input is a run of groups: the answers for the attach sequence, then
// for each operation an operation byte, its arguments and its answers. The
// device end hands the program a group's answers in order, whenever it reads
// (a zero-length message is a report that never came); what the operation
// leaves unread is dropped after it. So a run is repeatable.
//
// Promises checked beyond "no crash": an operation succeeds only on answers
// that its protocol accepts, and reports exactly what they carry; a failed
// one leaves its output alone (where the protocol says so); a refused one
// sends nothing.

#include "fuzzsupport.h"

#include "kquorl.h"
#include "kusbhid.h"
#include "kzemtak.h"

#include <QList>

#include <condition_variable>
#include <cerrno>
#include <mutex>
#include <poll.h>
#include <thread>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Reports that were never answered end every wait at once (see below), so
// the read timeout only bounds a broken run.
constexpr int readTimeoutMs = 1000;
constexpr int maxAnswers = 40;
constexpr int maxAnswerBytes = 300;

const KWait noPause = [](int) {};

uchar at(const QByteArray& a, int i)
{
    return i < a.size() ? static_cast<uchar>(a.at(i)) : 0;
}

// A report as the transport hands it over: at most n bytes, zero-filled to n.
QByteArray asRead(const QByteArray& message, int n)
{
    QByteArray r = message.left(n);
    r.append(QByteArray(n - r.size(), '\0'));
    return r;
}

// The analog transducers' frame rule: LEN 2..size, byte sum of LEN bytes 0.
bool zemtakValid(const QByteArray& a)
{
    const int len = at(a, 0);
    if (a.size() < 2 || len < 2 || len > a.size())
        return false;
    uchar sum = 0;
    for (int i = 0; i < len; ++i)
        sum += at(a, i);
    return sum == 0;
}

// The device end of the node. A thread of its own takes every report the
// program sends, so that the program never waits for room, and keeps the
// program's side stocked with the queued answers (a socket holds only a few
// messages); the program therefore reads the answers in their order,
// whenever it reads.
struct Link
{
    KUsbHid usb;
    KZemtak zemtak;
    KQuorl quorl;
    int host = -1;   // owned by the transport once adopted
    int device = -1; // ours

    Link()
    {
        usb.setReadTimeout(readTimeoutMs);
        usb.setWait(noPause);
        zemtak.setWait(noPause);
        quorl.setWait(noPause);
        zemtak.set_backend(&usb);
        quorl.set_backend(&usb);
    }

    // Queues a group's answers, then reports that never come: each ends one
    // wait at once, so no read sits out its timeout.
    void queueAnswers(const QList<QByteArray>& answers, bool endPieceLoop)
    {
        std::lock_guard<std::mutex> hold(lock);
        pending = answers;
        // The firmware piece loop reads again after a report that never
        // came: one report it must refuse ends it.
        if (endPieceLoop)
            pending << QByteArray(1, '\0');
        for (int i = 0; i < 4; ++i)
            pending << QByteArray();
        delivered = 0;
        stock();
    }

    // Stops the answers and drops what the operation left unread; returns
    // how many messages it read.
    int settle()
    {
        std::lock_guard<std::mutex> hold(lock);
        pending.clear();
        int left = 0;
        char buf[512];
        while (host >= 0 && ::recv(host, buf, sizeof buf, MSG_DONTWAIT) >= 0)
            ++left;
        return delivered - left;
    }

    // The reports the program sent since the last call.
    QList<QByteArray> requests()
    {
        std::lock_guard<std::mutex> hold(lock);
        take();
        QList<QByteArray> out;
        out.swap(received);
        return out;
    }

    // A device found: a fresh node, both protocols told.
    void plug(const QList<QByteArray>& answers)
    {
        unplug();
        int sv[2];
        FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) == 0);
        {
            std::lock_guard<std::mutex> hold(lock);
            host = sv[0];
            device = sv[1];
            received.clear();
        }
        woken.notify_one();
        queueAnswers(answers, false);
        usb.adopt(host);
    }

    void unplug()
    {
        if (usb.isOpen())
            usb.mon_disconnected();
        std::lock_guard<std::mutex> hold(lock);
        host = -1;
        if (device >= 0)
            ::close(device);
        device = -1;
        pending.clear();
        FUZZ_CHECK(!zemtak.isAttached() && !quorl.isAttached());
    }

    // The device end's thread, for the whole run.
    void start()
    {
        worker = std::thread([this] { serve(); });
        worker.detach();
    }

private:
    // Lock held.
    void take()
    {
        char buf[512];
        for (;;) {
            // 0: the program closed the node (it never sends empty reports).
            const ssize_t n = ::recv(device, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0)
                break;
            received << QByteArray(buf, int(n));
        }
    }

    // Lock held.
    void stock()
    {
        while (!pending.isEmpty()) {
            const QByteArray& a = pending.first();
            if (::send(device, a.constData(), size_t(a.size()), MSG_DONTWAIT | MSG_NOSIGNAL) != a.size())
                break;
            pending.removeFirst();
            ++delivered;
        }
    }

    void serve()
    {
        for (;;) {
            int fd;
            {
                std::unique_lock<std::mutex> hold(lock);
                woken.wait(hold, [this] { return device >= 0; });
                fd = device;
            }
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 1);
            std::lock_guard<std::mutex> hold(lock);
            if (device != fd)
                continue; // unplugged meanwhile
            if (r > 0 && (p.revents & POLLIN))
                take();
            stock();
        }
    }

    std::mutex lock;
    QList<QByteArray> pending;
    QList<QByteArray> received;
    int delivered = 0;
    std::condition_variable woken;
    std::thread worker;
};

Link* usb;

QList<QByteArray> takeAnswers(FuzzedDataProvider& in)
{
    QList<QByteArray> out;
    const int n = in.ConsumeIntegralInRange<int>(0, maxAnswers);
    for (int i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        const int len = in.ConsumeIntegralInRange<int>(0, maxAnswerBytes);
        const std::string bytes = in.ConsumeBytesAsString(size_t(len));
        out << QByteArray(bytes.data(), int(bytes.size()));
    }
    return out;
}

void checkAttach(const QList<QByteArray>& answers, int consumed)
{
    // Probe of KZemtak, its capability query, probe of KQuorl.
    const QByteArray probe = consumed > 0 ? answers.value(0) : QByteArray();
    const bool probeSaysAnalog = probe.isEmpty() || (at(probe, 0) == 0x02 && at(probe, 1) == 0xFE);
    if (usb->zemtak.isAttached()) {
        FUZZ_CHECK(consumed >= 2 && probeSaysAnalog);
        const QByteArray caps = asRead(answers.value(1), KZemtak::reportSize);
        FUZZ_CHECK(zemtakValid(caps) && at(caps, 0) == 5 && at(caps, 1) == 0xFF);
        FUZZ_CHECK(usb->zemtak.capabilities() == (at(caps, 2) << 8 | at(caps, 3)));
    }
    if (usb->quorl.isAttached()) {
        const QByteArray last = answers.value(consumed - 1);
        FUZZ_CHECK(!last.isEmpty() && !(at(last, 0) == 0x02 && at(last, 1) == 0xFE));
    }
}

void checkZemtakRequests(const QList<QByteArray>& requests)
{
    for (const QByteArray& r : requests) {
        FUZZ_CHECK(r.size() == KZemtak::reportSize);
        FUZZ_CHECK(zemtakValid(r));
    }
}

// One operation of the analog transducer protocol.
void zemtakOp(FuzzedDataProvider& in, uint8_t op)
{
    KZemtak& z = usb->zemtak;
    const bool attached = z.isAttached();
    const quint16 caps = z.capabilities();
    const unsigned address = in.ConsumeIntegral<uint16_t>();
    const int count = in.ConsumeIntegralInRange<int>(0, 300);
    const QList<QByteArray> answers = takeAnswers(in);
    usb->queueAnswers(answers, op % 8 == 4);
    const QByteArray first = asRead(answers.value(0), KZemtak::reportSize);
    const bool firstCame = !answers.value(0).isEmpty();
    bool ok = false;
    QByteArray out;
    switch (op % 8) {
    case 0: { // read count bytes
        const QByteArray before(count, char(0xA5));
        out = before;
        ok = z.read_cfg_data(address, &out);
        if (!ok) {
            FUZZ_CHECK(out == before);
            break;
        }
        FUZZ_CHECK(firstCame && zemtakValid(first) && at(first, 1) == 0xC9 && at(first, 2) == count);
        FUZZ_CHECK(at(first, 0) - 4 >= count && out == first.mid(3, count));
        FUZZ_CHECK(caps & ZemtakCapRead);
        break;
    }
    case 1: { // write count bytes
        const QByteArray bytes(count, char(op));
        ok = z.write_cfg_data(address, bytes);
        if (ok) {
            FUZZ_CHECK(count <= KZemtak::maxWrite && (caps & ZemtakCapWrite));
            FUZZ_CHECK(firstCame && zemtakValid(first) && at(first, 1) == 0xC8 && at(first, 2) == count);
        }
        break;
    }
    case 2: { // device id (configuration byte 104 through the base)
        EVRTDevId id = EVRTDevId(1234);
        ok = z.read_dev_id(&id);
        if (!ok) {
            FUZZ_CHECK(id == 1234);
            break;
        }
        FUZZ_CHECK(zemtakValid(first) && at(first, 1) == 0xC9 && at(first, 2) == 1 && at(first, 0) >= 5);
        FUZZ_CHECK(id == static_cast<signed char>(at(first, 3)));
        break;
    }
    case 3: { // versions
        const bool fw = count & 1;
        version v(7, 7, 7);
        ok = fw ? z.read_fw_version(&v) : z.read_bl_version(&v);
        if (!ok) {
            FUZZ_CHECK(v.is_equal(version(7, 7, 7)));
            break;
        }
        FUZZ_CHECK(caps & (fw ? ZemtakCapFwVersion : ZemtakCapBlVersion));
        FUZZ_CHECK(zemtakValid(first) && at(first, 0) == 6 && at(first, 1) == (fw ? 0xFD : 0xFC));
        FUZZ_CHECK(v.is_equal(version(at(first, 2), at(first, 3), at(first, 4))));
        break;
    }
    case 4: { // a firmware block: 4 offset bytes and count * 4 bytes
        QByteArray block;
        for (int i = 0; i < count * 4 + (count & 3); ++i)
            block.append(char(i * 7 + op));
        ok = z.write_firmware(&block);
        const QList<QByteArray> requests = usb->requests();
        checkZemtakRequests(requests);
        const int body = block.size() - 4;
        const int pieces = body > 0 ? (body + KZemtak::pieceSize - 1) / KZemtak::pieceSize : 0;
        if (ok) {
            FUZZ_CHECK(block.size() >= 4 && requests.size() == pieces);
            FUZZ_CHECK(caps & (ZemtakCapFw32 | ZemtakCapFw16));
        }
        FUZZ_CHECK(requests.size() <= pieces);
        const quint8 cmd = (caps & ZemtakCapFw32) ? ZemtakCmdFw32 : ZemtakCmdFw16;
        for (const QByteArray& r : requests)
            FUZZ_CHECK(at(r, 1) == cmd);
        usb->settle();
        return;
    }
    case 5: { // identification string and firmware kind
        if (count & 1) {
            const uint8_t kind = z.read_fw_kind();
            if (kind != 0xFF) {
                FUZZ_CHECK(caps & ZemtakCapFwKind);
                FUZZ_CHECK(zemtakValid(first) && at(first, 0) == 4 && at(first, 1) == 0xFE && kind == at(first, 2));
            }
            ok = kind != 0xFF;
        } else {
            QString text = "unchanged";
            ok = z.read_dev_string(text);
            if (!ok)
                FUZZ_CHECK(text == "unchanged");
            else
                FUZZ_CHECK(zemtakValid(first) && at(first, 1) == 0xC9 && at(first, 2) == 32 && text.size() <= 32);
        }
        break;
    }
    case 6: { // manufacturing number
        unsigned n = 4711;
        ok = z.read_mfg_number(&n);
        if (!ok) {
            FUZZ_CHECK(n == 4711);
            break;
        }
        FUZZ_CHECK(zemtakValid(first) && at(first, 1) == 0xC9 && at(first, 2) == 8 && at(first, 0) >= 12);
        // One decimal digit per byte; anything else (0xFF where erased) is 0.
        unsigned expected = 0;
        for (int i = 0; i < 8; ++i)
            expected = expected * 10 + (at(first, 3 + i) <= 9 ? at(first, 3 + i) : 0);
        FUZZ_CHECK(n == expected && n <= KZemtak::maxMfgNumber);
        break;
    }
    default: { // write the manufacturing number
        const unsigned n = in.ConsumeIntegral<uint32_t>();
        ok = z.write_mfg_number(n);
        if (ok)
            FUZZ_CHECK(n <= KZemtak::maxMfgNumber && zemtakValid(first) && at(first, 1) == 0xC8 && at(first, 2) == 8);
        break;
    }
    }
    const QList<QByteArray> requests = usb->requests();
    checkZemtakRequests(requests);
    FUZZ_CHECK(requests.size() <= 1);
    if (!attached)
        FUZZ_CHECK(!ok && requests.isEmpty());
    usb->settle();
}

// One operation of the ZKV protocol.
void quorlOp(FuzzedDataProvider& in, uint8_t op)
{
    KQuorl& q = usb->quorl;
    const bool attached = q.isAttached();
    const unsigned address = in.ConsumeIntegral<uint32_t>();
    const int count = in.ConsumeIntegralInRange<int>(0, 12);
    const QList<QByteArray> answers = takeAnswers(in);
    usb->queueAnswers(answers, false);
    bool ok = false;
    int consumed = 0;
    switch (op % 6) {
    case 0: { // read count bytes, one report each
        QByteArray out(count, char(0xA5));
        ok = q.read_cfg_data(address, &out);
        consumed = usb->settle();
        FUZZ_CHECK(out.size() == count);
        if (ok) {
            FUZZ_CHECK(consumed == count);
            for (int i = 0; i < count; ++i)
                FUZZ_CHECK(!answers.value(i).isEmpty() && out.at(i) == answers.value(i).at(0));
        }
        break;
    }
    case 1: { // write count bytes: nothing is read
        ok = q.write_cfg_data(address, QByteArray(count, char(op)));
        consumed = usb->settle();
        FUZZ_CHECK(consumed == 0);
        if (attached || count == 0)
            FUZZ_CHECK(ok);
        break;
    }
    case 2: { // firmware version, one report per component
        version v(7, 7, 7);
        ok = q.read_fw_version(&v);
        consumed = usb->settle();
        if (ok) {
            FUZZ_CHECK(consumed == 3);
            FUZZ_CHECK(v.is_equal(version(at(answers.value(0), 0), at(answers.value(1), 0), at(answers.value(2), 0))));
        }
        break;
    }
    case 3: { // a firmware block
        QByteArray block(count * 23, char(op));
        ok = q.write_firmware(&block);
        consumed = usb->settle();
        if (ok) {
            FUZZ_CHECK(consumed == 1 && at(answers.value(0), 0) == KQuorl::blockAccepted);
            FUZZ_CHECK(!block.isEmpty());
        }
        const QList<QByteArray> requests = usb->requests();
        if (attached && !block.isEmpty())
            FUZZ_CHECK(requests.size() == (block.size() + KQuorl::pieceSize - 1) / KQuorl::pieceSize);
        for (const QByteArray& r : requests)
            FUZZ_CHECK(r.size() == KQuorl::reportSize && at(r, 0) == QuorlFwBlock);
        if (!attached)
            FUZZ_CHECK(!ok && requests.isEmpty());
        return;
    }
    case 4: { // identification string, boot-loader version
        if (count & 1) {
            version v(7, 7, 7);
            ok = q.read_bl_version(&v);
            consumed = usb->settle();
            if (ok)
                FUZZ_CHECK(consumed == 3);
        } else {
            QString text;
            ok = q.read_dev_string(text);
            consumed = usb->settle();
            if (ok)
                FUZZ_CHECK(consumed >= 1 && text.size() <= 32);
        }
        break;
    }
    default: { // manufacturing number, read or written
        if (count & 1) {
            unsigned n = 0;
            ok = q.read_mfg_number(&n);
            if (ok)
                FUZZ_CHECK(n <= KQuorl::maxMfgNumber);
        } else {
            ok = q.write_mfg_number(in.ConsumeIntegral<uint32_t>());
        }
        consumed = usb->settle();
        break;
    }
    }
    const QList<QByteArray> requests = usb->requests();
    for (const QByteArray& r : requests)
        FUZZ_CHECK(r.size() == KQuorl::reportSize);
    if (!attached)
        FUZZ_CHECK(requests.isEmpty() && consumed == 0);
    Q_UNUSED(ok);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, false);
    usb = new Link;
    usb->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QList<QByteArray> answers = takeAnswers(in);
    usb->plug(answers);
    checkAttach(answers, usb->settle());
    usb->requests();

    int ops = 0;
    while (in.remaining_bytes() > 0 && ops++ < 32) {
        const uint8_t op = in.ConsumeIntegral<uint8_t>();
        if (op >= 0xF0) { // unplugged, and maybe plugged in again
            answers = takeAnswers(in);
            if (op & 1) {
                usb->unplug();
            } else {
                usb->plug(answers);
                checkAttach(answers, usb->settle());
                usb->requests();
            }
        } else if (op & 0x80) {
            quorlOp(in, op & 0x7F);
        } else {
            zemtakOp(in, op);
        }
    }
    usb->unplug();
    return 0;
}
