/*
 * Speaks the analog transducers' checksummed frame protocol over a backend: each request frame
 * starts with its own length, gets a checksum appended and goes out as one 256-byte report, and
 * its answer is read back after a pause. backend_connected must succeed first, reading the
 * capability word; until then is_attached stays false and every request is refused. Each operation
 * then checks its capability bit and accepts only answers whose checksum holds and that echo the
 * command.
 */
#include "kzemtak.h"

#include "klinkutil.h"
#include "kvrtbackend.h"

#include <QElapsedTimer>
#include <QTextCodec>

namespace {

inline uchar at(const QByteArray& a, int i)
{
    return static_cast<uchar>(a.at(i));
}

// Answers are looked at by position; a transport that returned fewer bytes
// than a report is read as the zero-filled report.
void fillReport(QByteArray& answer)
{
    if (answer.size() < KZemtak::reportSize)
        answer.append(QByteArray(KZemtak::reportSize - answer.size(), '\0'));
}

} // namespace

KZemtak::KZemtak()
    : wait(spinWait)
{
}

void KZemtak::setWait(KWait w)
{
    wait = w ? std::move(w) : KWait(spinWait);
}

// The checksum is the negated byte sum, so the whole frame sums to 0 mod 256: 03 FF sums to 0x02
// and gets FE, and 03 FF FE sums to 0x200. A frame over 254 bytes gets none.
void KZemtak::append_crc(QByteArray& frame)
{
    if (frame.size() > 254)
        return;
    uchar sum = 0;
    for (char c : qAsConst(frame))
        sum += static_cast<uchar>(c);
    frame.append(static_cast<char>(-sum));
}

// Byte 0 counts the frame's bytes including the checksum, and only those are summed, so a report's
// zero padding never counts.
bool KZemtak::check_crc(const QByteArray& frame)
{
    if (frame.size() < 2)
        return false;
    const int len = at(frame, 0);
    if (len < 2 || len > frame.size())
        return false;
    uchar sum = 0;
    for (int i = 0; i < len; ++i)
        sum += at(frame, i);
    return sum == 0;
}

// On success frame holds the answer padded to 256 bytes; an answer with a bad checksum is also
// left in frame, but false is returned.
bool KZemtak::exchange(QByteArray& frame)
{
    append_crc(frame);
    if (!backend || !backend->write(frame, reportSize))
        return false;
    wait(answerWait);
    QByteArray answer;
    if (!backend->read(&answer, reportSize))
        return false;
    fillReport(answer);
    frame = answer;
    return check_crc(frame);
}

bool KZemtak::read(EZemtakCaps cap, EZemtakFunc func, QByteArray& frame)
{
    if (!is_attached || !has(cap))
        return false;
    // A query is three bytes: length 3, the function code and the checksum.
    frame = QByteArray(1, 0x03);
    frame.append(static_cast<char>(func));
    return exchange(frame) && at(frame, 1) == func;
}

bool KZemtak::readVersion(EZemtakCaps cap, EZemtakFunc func, version* v)
{
    QByteArray frame;
    // A version answer is six bytes: length, function, major, minor, patch and checksum.
    if (!v || !read(cap, func, frame) || at(frame, 0) != 6)
        return false;
    v->set_major(at(frame, 2));
    v->set_minor(at(frame, 3));
    v->set_patch(at(frame, 4));
    return true;
}

void KZemtak::backend_connected()
{
    // A device that answers the ZKV probe is not taken; the capability query goes out unchecked,
    // since no capability word is known yet.
    if (!backend || backend->is_ZKV_connected())
        return;
    QByteArray frame(1, 0x03);
    frame.append(static_cast<char>(ZemtakFnCaps));
    if (!exchange(frame) || at(frame, 0) != 5 || at(frame, 1) != ZemtakFnCaps)
        return;
    // The word comes big-endian: bytes 10 4C give 0x104C, which lists Fw32, FwVersion, Write and
    // Read.
    caps = static_cast<quint16>(at(frame, 2) << 8 | at(frame, 3));
    is_attached = true;
    emit attached(this);
}

bool KZemtak::write_cfg_data(unsigned address, const QByteArray& bytes)
{
    if (!is_attached || bytes.size() > maxWrite || !has(ZemtakCapWrite))
        return false;
    const int n = bytes.size();
    QByteArray frame;
    // Length n+5 counts the length byte, command, two address bytes, data and checksum; only the
    // low 16 bits of address are sent, and the answer must echo the command and the byte count.
    frame.append(static_cast<char>(n + 5));
    frame.append(static_cast<char>(ZemtakCmdWrite));
    frame.append(static_cast<char>(address >> 8));
    frame.append(static_cast<char>(address));
    frame.append(bytes);
    return exchange(frame) && at(frame, 1) == ZemtakCmdWrite && at(frame, 2) == n;
}

bool KZemtak::write_cfg_data(unsigned address, char byte)
{
    return write_cfg_data(address, QByteArray(1, byte));
}

bool KZemtak::read_cfg_data(unsigned address, QByteArray* bytes)
{
    if (!bytes || !is_attached || !has(ZemtakCapRead))
        return false;
    const int n = bytes->size();
    QByteArray frame;
    frame.append(0x06);
    frame.append(static_cast<char>(ZemtakCmdRead));
    frame.append(static_cast<char>(n));
    frame.append(static_cast<char>(address >> 8));
    frame.append(static_cast<char>(address));
    if (!exchange(frame) || at(frame, 1) != ZemtakCmdRead || at(frame, 2) != n)
        return false;
    // Data are bytes 3 .. LEN-2; an answer short of the asked count fails.
    const int carried = at(frame, 0) - 4;
    // Asking for 8 bytes, the answer's length byte must be at least 12: length, command, count,
    // eight data bytes and checksum.
    if (carried < n)
        return false;
    *bytes = frame.mid(3, n);
    return true;
}

bool KZemtak::read_cfg_data(unsigned address, char* byte)
{
    if (!byte)
        return false;
    QByteArray b(1, '\0');
    if (!read_cfg_data(address, &b))
        return false;
    *byte = b.at(0);
    return true;
}

bool KZemtak::write_firmware(const QByteArray* block)
{
    if (!backend || !block || !is_attached || block->size() < 4 || !(has(ZemtakCapFw32) || has(ZemtakCapFw16)))
        return false;
    // The first four bytes are the base address, least significant first; the rest goes in
    // 192-byte pieces, the last possibly shorter. A block of only four bytes sends nothing and
    // succeeds.
    const quint32 base = quint32(at(*block, 0)) | quint32(at(*block, 1)) << 8 | quint32(at(*block, 2)) << 16
                         | quint32(at(*block, 3)) << 24;
    const int size = block->size() - 4;
    for (int offset = 0; offset < size; offset += pieceSize) {
        // Base 0x1000 gives pieces at 0x1000, 0x10C0, 0x1180 and so on.
        const quint32 address = base + quint32(offset);
        QByteArray frame;
        // The 32-bit form wins when both capabilities are listed; otherwise only the address's low
        // 16 bits go, high byte first.
        if (has(ZemtakCapFw32)) {
            frame.append(static_cast<char>(ZemtakCmdFw32));
            frame.append(static_cast<char>(address >> 24));
            frame.append(static_cast<char>(address >> 16));
        } else {
            frame.append(static_cast<char>(ZemtakCmdFw16));
        }
        frame.append(static_cast<char>(address >> 8));
        frame.append(static_cast<char>(address));
        frame.append(block->mid(4 + offset, pieceSize));
        // The length counts this byte and the checksum still to come: a full 32-bit piece of 197
        // bytes gets 199.
        frame.prepend(static_cast<char>(frame.size() + 2));
        append_crc(frame);
        if (!backend->write(frame, reportSize))
            return false;
        QElapsedTimer clock;
        clock.start();
        QByteArray answer;
        bool got = backend->read(&answer, reportSize);
        // No pause before a piece's answer: reads are retried until pieceAnswerTime ms have
        // passed, each one waiting as long as the backend's read does.
        while (!got && clock.elapsed() <= pieceAnswerTime)
            got = backend->read(&answer, reportSize);
        if (!got)
            return false;
        fillReport(answer);
        // Taken only as the answer to this piece: its command echoed with a
        // status byte of 0. The device's 02 FE (no such command, or a
        // malformed frame) and any other frame refuse the piece.
        if (!check_crc(answer) || at(answer, 0) < 4 || at(answer, 1) != at(frame, 1) || at(answer, 2) != 0)
            return false;
    }
    return true;
}

bool KZemtak::read_dev_string(QString& text)
{
    if (!is_attached)
        return false;
    return readIdString(this, text);
}

bool KZemtak::read_fw_version(version* v)
{
    return readVersion(ZemtakCapFwVersion, ZemtakFnFwVersion, v);
}

bool KZemtak::read_bl_version(version* v)
{
    return readVersion(ZemtakCapBlVersion, ZemtakFnBlVersion, v);
}

uint8_t KZemtak::read_fw_kind()
{
    QByteArray frame;
    // The answer is four bytes: length, function, the kind and checksum; 0xFF is returned on any
    // failure.
    if (!read(ZemtakCapFwKind, ZemtakFnFwKind, frame) || at(frame, 0) != 4)
        return 0xFF;
    return at(frame, 2);
}

bool KZemtak::read_mfg_number(unsigned* n)
{
    if (!n)
        return false;
    QByteArray digits(8, '\0');
    if (!read_cfg_data(mfgAddress, &digits))
        return false;
    if (digits == QByteArray(8, '\xFF')) {
        *n = mfgNumberErased;
        return true;
    }
    unsigned value = 0;
    // Most significant digit first: 00 00 01 02 03 04 05 06 reads as 123456.
    for (int i = 0; i < 8; ++i) {
        // One decimal digit per byte. Anything else (a byte erased) makes
        // the field no number: taken for 0 or carried into the next digit,
        // it would make up a number the device never held.
        if (at(digits, i) > 9) {
            *n = mfgNumberNotNumber;
            return true;
        }
        value = value * 10 + at(digits, i);
    }
    *n = value;
    return true;
}

bool KZemtak::write_mfg_number(unsigned n)
{
    // More than eight digits would not fit the device's field.
    if (n > maxMfgNumber)
        return false;
    // Inverse of read_mfg_number: 123456 becomes 00 00 01 02 03 04 05 06, leading digits zero.
    QByteArray digits(8, '\0');
    for (int i = 7; i >= 0; --i, n /= 10)
        digits[i] = static_cast<char>(n % 10);
    return write_cfg_data(mfgAddress, digits);
}
