/*
 * KQuorl speaks its protocol through the backend. Each configuration byte is one report of a
 * command and a 16-bit address, and a read takes the first byte of one answer report. Multi-byte
 * reads and writes loop over consecutive addresses and stop at the first failure. Every operation
 * needs backend_connected to have marked the link attached. The manufacturing number is eight
 * ASCII digits on vrt820Id devices. Other devices keep six digits, and the third and fourth digits
 * of the number must be zero.
 */
#include "kquorl.h"

#include "klinkutil.h"
#include "kvrtbackend.h"
#include "zkvnameid.h"

#include <QTextCodec>

namespace {

// Only the low 16 bits of the address are sent, high byte first, so 0x1234 becomes cmd, 0x12,
// 0x34.
QByteArray addressed(EQuorlCmd cmd, unsigned address)
{
    QByteArray r;
    r.append(static_cast<char>(cmd));
    r.append(static_cast<char>(address >> 8));
    r.append(static_cast<char>(address));
    return r;
}

} // namespace

bool KQuorl::isDeprecatedId(EVRTDevId signedId)
{
    const unsigned id = static_cast<unsigned>(signedId);
    return id <= 8 || (id >= 13 && id <= 16) || (id >= 30 && id <= 33);
}

KQuorl::KQuorl()
    : wait(sleepWait)
{
}

void KQuorl::setWait(KWait w)
{
    wait = w ? std::move(w) : KWait(sleepWait);
}

bool KQuorl::send(const QByteArray& report)
{
    // There is no backend check here because every caller checks it first.
    return backend->write(report, reportSize);
}

void KQuorl::backend_connected()
{
    if (!backend || !backend->is_ZKV_connected())
        return;
    is_attached = true;
    emit attached(this);
}

bool KQuorl::read_cfg_data(unsigned address, char* byte)
{
    if (!backend || !byte || !is_attached)
        return false;
    QByteArray answer;
    if (!send(addressed(QuorlReadByte, address)) || !backend->read(&answer, reportSize) || answer.isEmpty())
        return false;
    *byte = answer.at(0);
    return true;
}

bool KQuorl::write_cfg_data(unsigned address, char byte)
{
    if (!backend || !is_attached)
        return false;
    QByteArray report = addressed(QuorlWriteByte, address);
    report.append(byte);
    if (!send(report))
        return false;
    // No answer is read for a byte write; the pause takes its place.
    wait(writePause);
    return true;
}

bool KQuorl::read_cfg_data(unsigned address, QByteArray* bytes)
{
    if (!bytes)
        return false;
    // The size of bytes sets how many bytes are read. On failure the earlier bytes are already
    // overwritten, and an empty array succeeds with no traffic.
    for (int i = 0; i < bytes->size(); ++i) {
        char c;
        if (!read_cfg_data(address + unsigned(i), &c))
            return false;
        (*bytes)[i] = c;
    }
    return true;
}

bool KQuorl::write_cfg_data(unsigned address, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        if (!write_cfg_data(address + unsigned(i), bytes.at(i)))
            return false;
    return true;
}

bool KQuorl::write_firmware(const QByteArray* block)
{
    if (!backend || !block || !is_attached || block->isEmpty())
        return false;
    const qint64 size = block->size();
    // Each report carries one pieceSize slice after the command byte. An answer is read only after
    // the last slice, and the block counts as written only if that answer starts with
    // blockAccepted.
    for (qint64 offset = 0; offset < size; offset += pieceSize) {
        QByteArray report(1, static_cast<char>(QuorlFwBlock));
        report.append(block->mid(int(offset), pieceSize));
        if (!send(report))
            return false;
        wait(writePause);
        if (offset + pieceSize >= size) {
            QByteArray answer;
            return backend->read(&answer, reportSize) && !answer.isEmpty()
                   && static_cast<uchar>(answer.at(0)) == blockAccepted;
        }
    }
    return false;
}

bool KQuorl::read_fw_version(version* v)
{
    if (!backend || !v || !is_attached)
        return false;
    // One request goes out per component, with the index in the third byte. On failure, the
    // components already read stay set in v.
    for (char component = 0; component < 3; ++component) {
        QByteArray report(1, static_cast<char>(QuorlVersion));
        report.append('\0');
        report.append(component);
        if (!send(report))
            return false;
        wait(versionPause);
        QByteArray answer;
        if (!backend->read(&answer, reportSize) || answer.isEmpty())
            return false;
        const uint8_t value = static_cast<uchar>(answer.at(0));
        if (component == 0)
            v->set_major(value);
        else if (component == 1)
            v->set_minor(value);
        else
            v->set_patch(value);
    }
    return true;
}

bool KQuorl::read_bl_version(version* v)
{
    if (!v || !is_attached)
        return false;
    char c;
    if (!read_cfg_data(blVersionAddress, &c))
        return false;
    v->set_major(static_cast<uchar>(c));
    if (!read_cfg_data(blVersionAddress + 1, &c))
        return false;
    v->set_minor(static_cast<uchar>(c));
    if (!read_cfg_data(blVersionAddress + 2, &c))
        return false;
    v->set_patch(static_cast<uchar>(c));
    return true;
}

bool KQuorl::read_dev_string(QString& text)
{
    EVRTDevId signedId;
    if (!read_dev_id(&signedId))
        return false;
    // Compared unsigned: an id byte of 0x80 or more is no known device.
    const unsigned id = static_cast<unsigned>(signedId);
    // A deprecated id answers before the name table is consulted. Only vrt820Id falls back to the
    // string in configuration memory.
    if (isDeprecatedId(signedId)) {
        text = tr("deprecated");
        return true;
    }
    if (getZKVNameById(signedId, text))
        return true;
    if (id != vrt820Id)
        return false;
    return readIdString(this, text);
}

bool KQuorl::read_mfg_number(unsigned* n)
{
    EVRTDevId id;
    if (!n || !read_dev_id(&id))
        return false;
    QByteArray digits;
    if (id == vrt820Id) {
        digits = QByteArray(8, '\0');
        if (!read_cfg_data(mfgAddress820, &digits))
            return false;
    } else {
        digits = QByteArray(6, '\0');
        if (!read_cfg_data(mfgAddress, &digits))
            return false;
        if (digits == QByteArray(6, '\xFF')) {
            *n = mfgNumberErased;
            return true;
        }
        // "00" is inserted after the first two digits so both layouts parse alike: "123456" reads
        // as 12003456.
        digits.insert(2, "00");
    }
    if (digits == QByteArray(8, '\xFF')) {
        *n = mfgNumberErased;
        return true;
    }
    // Anything but digits (a byte erased, a letter) is no number: still a
    // successful read, never taken for 0.
    unsigned value = 0;
    for (char c : qAsConst(digits)) {
        if (c < '0' || c > '9') {
            *n = mfgNumberNotNumber;
            return true;
        }
        value = value * 10 + unsigned(c - '0');
    }
    *n = value;
    return true;
}

bool KQuorl::keepsMfgNumber(EVRTDevId id, unsigned n)
{
    // More than eight digits would overrun the field.
    if (n > maxMfgNumber)
        return false;
    // The third and fourth of eight digits are (n / 10000) % 100. For 12003456 this gives 0, so
    // the number fits. For 12345678 it gives 34, so only a vrt820Id device can keep it.
    return id == vrt820Id || (n / 10000) % 100 == 0;
}

QString KQuorl::mfg_number_refusal(unsigned n)
{
    if (n > maxMfgNumber)
        return tr("A serial number has at most eight digits.");
    EVRTDevId id;
    // An id that cannot be read gives no refusal text. The suggestion zeroes the two digits, so
    // 12345678 suggests 12005678.
    if (!read_dev_id(&id) || keepsMfgNumber(id, n))
        return QString();
    return tr("This device keeps only serial numbers whose third and fourth digits are 0, such as %1: "
              "it cannot store %2.")
        .arg(QString::number(n - (n / 10000) % 100 * 10000).rightJustified(8, '0'),
             QString::number(n).rightJustified(8, '0'));
}

bool KQuorl::write_mfg_number(unsigned n)
{
    // A number the device would not read back whole is not written at all.
    EVRTDevId id;
    if (n > maxMfgNumber || !read_dev_id(&id) || !keepsMfgNumber(id, n))
        return false;
    QByteArray text = QByteArray::number(n).rightJustified(8, '0');
    if (id == vrt820Id)
        return write_cfg_data(mfgAddress820, text);
    // The dropped digits are zero here, so 12005678 is stored as "125678" and is read back whole.
    text.remove(2, 2);
    return write_cfg_data(mfgAddress, text);
}
