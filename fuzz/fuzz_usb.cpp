// Answers of USB devices, through the program's own USB link: the HID
// transport on a node (a SOCK_SEQPACKET socket pair stands in for hidraw, one
// message per report, as in the tests), with the analog transducer protocol
// bound first and the ZKV protocol second, as the main window binds them.
// Both attach decisions (ZKV probe, capability query) run on every plug.
//
// The input is a run of groups: the answers for the attach sequence, then
// for each operation an operation byte, its arguments and its answers. The
// device end answers each request the program sends with the group's next
// answer, as a device answers: after the request, never before it (the
// transport drops what waits in the node before it sends). A zero-length
// message is a report that never came, which ends the program's read at
// once; when the group runs out, every further request gets one. A firmware
// piece of the analog protocol, whose answer the program reads again after
// a report that never came, takes answers until one is not empty. What an
// operation leaves unread is dropped after it. The protocol pauses wait
// until the device end has answered every request sent so far, so a run is
// repeatable.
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

#include <algorithm>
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

// Every request is answered (a report that never came ends a wait at once),
// so the read timeout only bounds a broken run.
constexpr int readTimeoutMs = 1000;
constexpr int maxAnswers = 40;
constexpr int maxAnswerBytes = 300;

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

// A firmware piece of the analog protocol, as the program sends it.
bool isZemtakPiece(const QByteArray& r)
{
    return r.size() == KZemtak::reportSize && zemtakValid(r)
           && (at(r, 1) == ZemtakCmdFw32 || at(r, 1) == ZemtakCmdFw16);
}

// The device end of the node. A thread of its own takes every report the
// program sends and answers it at once; the protocol pauses do the same in
// the program's thread, so that an answer is in the node before the program
// goes on. A socket holds only a few messages: what does not fit waits in
// a queue that the thread keeps feeding.
struct Link
{
    KUsbHid usb;
    KZemtak zemtak;
    KQuorl quorl;
    int host = -1;   // owned by the transport once adopted
    int device = -1; // ours

    Link()
    {
        const KWait answered = [this](int) { serveNow(); };
        usb.setReadTimeout(readTimeoutMs);
        usb.setWait(answered);
        zemtak.setWait(answered);
        quorl.setWait(answered);
        zemtak.set_backend(&usb);
        quorl.set_backend(&usb);
    }

    // The answers to the next requests, in order.
    void queueAnswers(const QList<QByteArray>& answers)
    {
        std::lock_guard<std::mutex> hold(lock);
        pending = answers;
    }

    // Stops the answers and drops what the operation left unread.
    void settle()
    {
        std::lock_guard<std::mutex> hold(lock);
        take();
        pending.clear();
        outgoing.clear();
        char buf[512];
        while (host >= 0 && ::recv(host, buf, sizeof buf, MSG_DONTWAIT) >= 0) {
        }
    }

    // The reports the program sent since the last call, and the answers
    // each of them got, in order.
    QList<QByteArray> requests(QList<QList<QByteArray>>* answers = nullptr)
    {
        std::lock_guard<std::mutex> hold(lock);
        take();
        QList<QByteArray> out;
        out.swap(received);
        QList<QList<QByteArray>> given;
        given.swap(answered);
        if (answers)
            *answers = given;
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
            answered.clear();
            outgoing.clear();
        }
        woken.notify_one();
        queueAnswers(answers);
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
        outgoing.clear();
        FUZZ_CHECK(!zemtak.isAttached() && !quorl.isAttached());
    }

    // The device end's thread, for the whole run.
    void start()
    {
        worker = std::thread([this] { serve(); });
        worker.detach();
    }

private:
    void serveNow()
    {
        std::lock_guard<std::mutex> hold(lock);
        take();
    }

    // Takes the requests waiting and answers each. Lock held.
    void take()
    {
        if (device < 0)
            return;
        char buf[512];
        for (;;) {
            // 0: the program closed the node (it never sends empty reports).
            const ssize_t n = ::recv(device, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0)
                break;
            const QByteArray request(buf, int(n));
            received << request;
            answer(request);
        }
        stock();
    }

    // The answers to one request. Lock held.
    void answer(const QByteArray& request)
    {
        const bool piece = isZemtakPiece(request);
        QList<QByteArray> given;
        for (;;) {
            QByteArray a;
            if (!pending.isEmpty())
                a = pending.takeFirst();
            else if (piece && !given.isEmpty())
                a = QByteArray(1, '\0'); // one the piece loop must refuse ends it
            given << a;
            outgoing << a;
            if (!piece || !a.isEmpty())
                break;
        }
        answered << given;
    }

    // Lock held.
    void stock()
    {
        while (!outgoing.isEmpty() && device >= 0) {
            const QByteArray& a = outgoing.first();
            if (::send(device, a.constData(), size_t(a.size()), MSG_DONTWAIT | MSG_NOSIGNAL) != a.size())
                break;
            outgoing.removeFirst();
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
            ::poll(&p, 1, 1);
            std::lock_guard<std::mutex> hold(lock);
            if (device != fd)
                continue; // unplugged meanwhile
            take();
        }
    }

    std::mutex lock;
    QList<QByteArray> pending;  // the group's answers not given yet
    QList<QByteArray> outgoing; // given, not yet in the node
    QList<QByteArray> received;
    QList<QList<QByteArray>> answered;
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

// The attach sequence: KZemtak's probe, its capability query when the probe
// was not answered as by a ZKV device, KQuorl's probe.
void checkAttach()
{
    QList<QList<QByteArray>> given;
    const QList<QByteArray> requests = usb->requests(&given);
    FUZZ_CHECK(requests.size() == given.size());
    FUZZ_CHECK(!usb->usb.isLost());
    auto answerTo = [&](int i) { return given.value(i).value(0); };
    const QByteArray probe = answerTo(0);
    const bool probeSaysAnalog = probe.isEmpty() || (at(probe, 0) == 0x02 && at(probe, 1) == 0xFE);
    if (usb->zemtak.isAttached()) {
        FUZZ_CHECK(requests.size() == 3 && probeSaysAnalog);
        const QByteArray caps = asRead(answerTo(1), KZemtak::reportSize);
        FUZZ_CHECK(zemtakValid(caps) && at(caps, 0) == 5 && at(caps, 1) == 0xFF);
        FUZZ_CHECK(usb->zemtak.capabilities() == (at(caps, 2) << 8 | at(caps, 3)));
    }
    if (usb->quorl.isAttached()) {
        const QByteArray last = answerTo(requests.size() - 1);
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
    usb->queueAnswers(answers);
    // Every request but a firmware piece gets one answer: the first.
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
        QList<QList<QByteArray>> given;
        const QList<QByteArray> requests = usb->requests(&given);
        checkZemtakRequests(requests);
        const int body = block.size() - 4;
        const int pieces = body > 0 ? (body + KZemtak::pieceSize - 1) / KZemtak::pieceSize : 0;
        if (ok) {
            FUZZ_CHECK(block.size() >= 4 && requests.size() == pieces);
            FUZZ_CHECK(caps & (ZemtakCapFw32 | ZemtakCapFw16));
            // Each piece taken on its command echoed with status 0.
            for (int i = 0; i < requests.size(); ++i) {
                const QByteArray a = asRead(given.value(i).value(given.value(i).size() - 1), KZemtak::reportSize);
                FUZZ_CHECK(zemtakValid(a) && at(a, 0) >= 4 && at(a, 1) == at(requests[i], 1) && at(a, 2) == 0);
            }
        }
        FUZZ_CHECK(requests.size() <= pieces);
        const quint8 cmd = (caps & ZemtakCapFw32) ? ZemtakCmdFw32 : ZemtakCmdFw16;
        for (const QByteArray& r : requests)
            FUZZ_CHECK(at(r, 1) == cmd);
        if (!attached)
            FUZZ_CHECK(!ok && requests.isEmpty());
        usb->settle();
        FUZZ_CHECK(!usb->usb.isLost());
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
        // An erased field (all 0xFF) reads as erased; one decimal digit per
        // byte as that number; any other byte makes the field no number.
        bool erased = true;
        bool digits = true;
        unsigned expected = 0;
        for (int i = 0; i < 8; ++i) {
            erased = erased && at(first, 3 + i) == 0xFF;
            digits = digits && at(first, 3 + i) <= 9;
            expected = expected * 10 + (at(first, 3 + i) <= 9 ? at(first, 3 + i) : 0);
        }
        if (erased)
            FUZZ_CHECK(n == KProto::mfgNumberErased);
        else if (!digits)
            FUZZ_CHECK(n == KProto::mfgNumberNotNumber);
        else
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
    FUZZ_CHECK(!usb->usb.isLost());
}

// One operation of the ZKV protocol. Each report gets the next answer of
// the group, the writes and all but the last firmware piece too (unread,
// those are dropped before the next report).
void quorlOp(FuzzedDataProvider& in, uint8_t op)
{
    KQuorl& q = usb->quorl;
    const bool attached = q.isAttached();
    const unsigned address = in.ConsumeIntegral<uint32_t>();
    const int count = in.ConsumeIntegralInRange<int>(0, 12);
    const QList<QByteArray> answers = takeAnswers(in);
    usb->queueAnswers(answers);
    bool ok = false;
    int sent = 0;
    auto report = [&] {
        const QList<QByteArray> requests = usb->requests();
        for (const QByteArray& r : requests)
            FUZZ_CHECK(r.size() == KQuorl::reportSize);
        return requests;
    };
    switch (op % 6) {
    case 0: { // read count bytes, one report each
        QByteArray out(count, char(0xA5));
        ok = q.read_cfg_data(address, &out);
        sent = report().size();
        FUZZ_CHECK(out.size() == count);
        if (ok) {
            FUZZ_CHECK(sent == count);
            for (int i = 0; i < count; ++i)
                FUZZ_CHECK(!answers.value(i).isEmpty() && out.at(i) == answers.value(i).at(0));
        }
        break;
    }
    case 1: { // write count bytes: nothing is read
        ok = q.write_cfg_data(address, QByteArray(count, char(op)));
        const QList<QByteArray> requests = report();
        sent = requests.size();
        if (attached || count == 0)
            FUZZ_CHECK(ok);
        if (attached)
            FUZZ_CHECK(sent == count);
        for (const QByteArray& r : requests)
            FUZZ_CHECK(at(r, 0) == QuorlWriteByte);
        break;
    }
    case 2: { // firmware version, one report per component
        version v(7, 7, 7);
        ok = q.read_fw_version(&v);
        sent = report().size();
        if (ok) {
            FUZZ_CHECK(sent == 3);
            FUZZ_CHECK(v.is_equal(version(at(answers.value(0), 0), at(answers.value(1), 0), at(answers.value(2), 0))));
        }
        break;
    }
    case 3: { // a firmware block: the answer to its last piece decides
        QByteArray block(count * 23, char(op));
        ok = q.write_firmware(&block);
        const QList<QByteArray> requests = report();
        sent = requests.size();
        const int pieces = (block.size() + KQuorl::pieceSize - 1) / KQuorl::pieceSize;
        if (ok) {
            FUZZ_CHECK(!block.isEmpty());
            FUZZ_CHECK(at(answers.value(pieces - 1), 0) == KQuorl::blockAccepted);
        }
        if (attached && !block.isEmpty())
            FUZZ_CHECK(sent == pieces);
        for (const QByteArray& r : requests)
            FUZZ_CHECK(at(r, 0) == QuorlFwBlock);
        break;
    }
    case 4: { // identification string, boot-loader version
        if (count & 1) {
            version v(7, 7, 7);
            ok = q.read_bl_version(&v);
            sent = report().size();
            if (ok) {
                FUZZ_CHECK(sent == 3);
                FUZZ_CHECK(v.is_equal(version(at(answers.value(0), 0), at(answers.value(1), 0), at(answers.value(2), 0))));
            }
        } else {
            QString text;
            ok = q.read_dev_string(text);
            sent = report().size();
            if (ok)
                FUZZ_CHECK(sent >= 1 && text.size() <= 32);
        }
        break;
    }
    default: { // manufacturing number, read or written
        if (count & 1) {
            unsigned n = 4711;
            ok = q.read_mfg_number(&n);
            sent = report().size();
            if (!ok) {
                FUZZ_CHECK(n == 4711);
                break;
            }
            // The device id (one report), then the field one byte a report:
            // a VRT-820's eight digits, any other device's six with "00"
            // after the first two. An erased field (all 0xFF) reads as
            // erased; one of digits as their number; any other byte makes
            // the field no number.
            const bool vrt820 = at(answers.value(0), 0) == KQuorl::vrt820Id;
            const int width = vrt820 ? 8 : 6;
            FUZZ_CHECK(sent == 1 + width);
            QByteArray field;
            for (int i = 1; i <= width; ++i) {
                FUZZ_CHECK(!answers.value(i).isEmpty());
                field += char(at(answers.value(i), 0));
            }
            if (field == QByteArray(width, char(0xFF))) {
                FUZZ_CHECK(n == KProto::mfgNumberErased);
                break;
            }
            if (!vrt820)
                field.insert(2, "00");
            bool digits = true;
            unsigned expected = 0;
            for (char c : qAsConst(field)) {
                digits = digits && c >= '0' && c <= '9';
                expected = expected * 10 + unsigned(c >= '0' && c <= '9' ? c - '0' : 0);
            }
            FUZZ_CHECK(n == (digits ? expected : KProto::mfgNumberNotNumber));
            FUZZ_CHECK(!digits || n <= KQuorl::maxMfgNumber);
        } else {
            ok = q.write_mfg_number(in.ConsumeIntegral<uint32_t>());
            sent = report().size();
        }
        break;
    }
    }
    if (!attached)
        FUZZ_CHECK(sent == 0);
    Q_UNUSED(ok);
    usb->settle();
    FUZZ_CHECK(!usb->usb.isLost());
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
    checkAttach();
    usb->settle();

    int ops = 0;
    while (in.remaining_bytes() > 0 && ops++ < 32) {
        const uint8_t op = in.ConsumeIntegral<uint8_t>();
        if (op >= 0xF0) { // unplugged, and maybe plugged in again
            answers = takeAnswers(in);
            if (op & 1) {
                usb->unplug();
            } else {
                usb->plug(answers);
                checkAttach();
                usb->settle();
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
