// The configuration image of the analog transducers: what the family puts
// into it besides the page's values, its CRC, and its transfer in blocks.
#include "kadcgain.h"
#include "kaniodevice.h"
#include "kboundunit.h"
#include "kconfigtreeitem.h"
#include "kcrc.h"
#include "kdialogs.h"
#include "klinearizer.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"
#include "kx7xtables.h"

#include <QSet>
#include <QVector>

#include <memory>

namespace {

// Transfers to and from the device go in blocks of this many bytes, and the progress bar counts
// one step per block; for example, an image of 512 bytes takes 8 steps.
const int blockSize = 64;

// Puts bytes at a configuration address; false when the image does not
// reach that far (nothing is written then).
bool putBytes(QByteArray* image, uint32_t address, const QByteArray& bytes)
{
    // Comparing the address first keeps the subtraction from wrapping. For example, with a
    // 100-byte image, address 98 and 4 bytes, 2 < 4, so the call fails and the image is left
    // unchanged.
    if (address > uint32_t(image->size()) || uint32_t(image->size()) - address < uint32_t(bytes.size()))
        return false;
    image->replace(int(address), bytes.size(), bytes);
    return true;
}

// The per-channel rows of one parameter sit one after another in the params table, starting at
// `first`. The call gives null when `first + channel` runs past the table.
const KParamDescr* channelRow(uint32_t first, uint8_t channel)
{
    const uint32_t index = first + channel;
    return index < uint32_t(paramsQnty) ? &params[index] : nullptr;
}

// Writes the segment count, then each segment's breakpoint, slope and intercept into three float
// tables. Each entry takes 4 bytes: channels are 4 bytes apart and segments 8 apart, so the two
// channels interleave in every table. A failed write does not stop the rest; the result is false
// if any write failed.
bool storeSegments(const KDevDescr& d, uint8_t channel, const QVector<KLinSegment>& seg, QByteArray* image)
{
    bool ok = true;
    QByteArray bytes;
    // The stored count is one less than the number of segments plus the device's base; for
    // example, 5 segments with base 0 store 4. If the count cannot be encoded, nothing is written
    // and the result becomes false.
    if (byte_to_ee(float(seg.size() - 1 + d.segCountBase), &bytes))
        ok = putBytes(image, d.segCountAddr + channel, bytes) && ok;
    else
        ok = false;
    for (int j = 0; j < seg.size(); ++j) {
        // For example, channel 1 and segment 2 give offset 4 + 16 = 20 from each table's start.
        const uint32_t offset = 4 * channel + 8 * uint32_t(j);
        float_to_ee(seg[j].breakpoint, &bytes);
        ok = putBytes(image, d.breakpointTableAddr + offset, bytes) && ok;
        float_to_ee(float(seg[j].slope), &bytes);
        ok = putBytes(image, d.slopeTableAddr + offset, bytes) && ok;
        float_to_ee(float(seg[j].intercept), &bytes);
        ok = putBytes(image, d.interceptTableAddr + offset, bytes) && ok;
    }
    return ok;
}

} // namespace

bool KAnIODevice::rowBytes(const QByteArray* image, const KParamDescr& row, QByteArray* bytes)
{
    // A row with no address, or one that would run past the image, gives false and leaves `bytes`
    // untouched.
    if (row.address == noAddress || row.address + row.width() > image->size())
        return false;
    *bytes = image->mid(row.address, row.width());
    return true;
}

// Uses the reflected CRC-16 with start value 0xFFFF and polynomial 0xA001, as in Modbus. A check
// runs the CRC over the whole image including its stored CRC, low byte first; the result is zero
// only when the two match. Writing expects the last two bytes to be the CRC slot: it drops them
// and appends the fresh CRC, low byte first.
bool KAnIODevice::use_crc(QByteArray* image, bool check) const
{
    if (!image)
        return false;
    if (check)
        return crc16(image->constData(), image->size(), 0xFFFF, 0xA001) == 0;
    image->chop(2);
    const uint16_t crc = crc16(image->constData(), image->size(), 0xFFFF, 0xA001);
    image->append(char(crc & 0xFF));
    image->append(char(crc >> 8));
    return true;
}

// Converts a channel's stored input connection code between device form (toDevice) and page form.
// Thermocouple and voltage get their fixed device codes on the way out and 0 on the way in.
// Resistance adds the base on the way out and subtracts it on the way in. For example, a stored 6
// with base 4 reads as 2 on the page.
void KAnIODevice::correctIC(bool toDevice, uint8_t channel, const KSensor* sensor, QByteArray* image) const
{
    if (!devDescr || !image || !sensor)
        return;
    const KParamDescr* row = channelRow(devDescr->inputConnParam, channel);
    QByteArray bytes;
    if (!row || !rowBytes(image, *row, &bytes))
        return;
    float v = 0;
    // A value that cannot be decoded is taken as 0.
    if (!row->value_from_ee(bytes, &v))
        v = 0;
    // With exactly one resistance connection listed, that connection replaces the page value
    // before the kind rules below apply. For resistance, the base is then added on top of it.
    if (toDevice && devDescr->resistanceConns.count == 1)
        v = float(devDescr->resistanceConns.conn[0]);
    switch (sensor->data.kind) {
    case scThermocouple:
        v = toDevice ? devDescr->tcInputCode : 0;
        break;
    case scVoltage:
        v = toDevice ? devDescr->voltageInputCode : 0;
        break;
    case scResistance:
        v = toDevice ? v + devDescr->resistanceInputBase : v - devDescr->resistanceInputBase;
        break;
    default:
        break;
    }
    // The value is written back only if it encodes; a row that does not fit is skipped silently.
    if (row->value_to_ee(v, &bytes))
        putBytes(image, row->address, bytes);
}

// Gives the channel's input code exactly as stored, without the correction that correctIC makes.
// It gives nullopt when there is no description or row, or the bytes do not decode.
std::optional<float> KAnIODevice::storedInputCode(uint8_t channel, const QByteArray& image) const
{
    const KParamDescr* row = devDescr ? channelRow(devDescr->inputConnParam, channel) : nullptr;
    QByteArray bytes;
    float code = 0;
    if (!row || !rowBytes(&image, *row, &bytes) || !row->value_from_ee(bytes, &code))
        return std::nullopt;
    return code;
}

// Tests a code in device form against a sensor kind: thermocouple and voltage must match their
// single codes. Thermoresistance must be a listed connection, and resistance must be a listed
// connection once its base is removed.
bool KAnIODevice::inputCodeFits(int kind, float code) const
{
    if (!devDescr)
        return false;
    auto listed = [](float connection) {
        for (unsigned i = 0; i < devDescr->resistanceConns.count; ++i)
            if (connection == float(devDescr->resistanceConns.conn[i]))
                return true;
        return false;
    };
    switch (kind) {
    case scThermocouple:
        return code == float(devDescr->tcInputCode);
    case scVoltage:
        return code == float(devDescr->voltageInputCode);
    case scThermoresistance:
        return listed(code);
    case scResistance:
        return listed(code - float(devDescr->resistanceInputBase));
    default:
        return false;
    }
}

// Reads the channel's sensor id from the image and looks up its sensor. The image's input code is
// then turned into page form in place, so the id is read before the code is changed. The call
// gives null when any step fails.
const KSensorMap* KAnIODevice::preprocessNoWidgetRdData(uint8_t channel, QByteArray* image, const char* tag) const
{
    (void)tag;
    if (!devDescr || !image)
        return nullptr;
    const KParamDescr* row = channelRow(devDescr->sensorIdParam, channel);
    QByteArray bytes;
    float id = 0;
    if (!row || !rowBytes(image, *row, &bytes) || !row->value_from_ee(bytes, &id))
        return nullptr;
    // Written as a negation so that a NaN id, which fails both comparisons, is also rejected.
    if (!(id >= 0 && id <= 0xFFFF))
        return nullptr;
    const KSensorMap* entry = lookupSensor(uint16_t(id));
    if (!entry)
        return nullptr;
    correctIC(false, channel, entry->sensor, image);
    return entry;
}

bool KAnIODevice::linearize(uint8_t channel, QByteArray* image) const
{
    float inLow, inHigh, outLow, outHigh, span;
    // Only channels 0 and 1 have tables. The limits come from getLinearizationData, and the fit
    // stays within the device description; the callback advances the progress bar once per step of
    // the fit.
    if (channel > 1 || !devDescr || !getLinearizationData(channel, inLow, inHigh, outLow, outHigh, span))
        return false;
    QVector<KLinSegment> seg;
    if (!linearizeWithin(channelSensor[channel], inLow, inHigh, outLow, outHigh, span, *devDescr, &seg,
                         [this] { inc_pbar(1); }))
        return false;
    return storeSegments(*devDescr, channel, seg, image);
}

// Like linearize, but takes the limits and tolerance as given and allows at most the device's
// maxSegments segments.
bool KAnIODevice::linearize_to(uint8_t channel, double inLow, double inHigh, double outLow, double outHigh,
                               double tolerance, QByteArray* image) const
{
    if (channel > 1 || !devDescr || !image)
        return false;
    QVector<KLinSegment> seg;
    if (!linearizeSegments(channelSensor[channel], inLow, inHigh, outLow, outHigh, tolerance, devDescr->maxSegments,
                           &seg))
        return false;
    return storeSegments(*devDescr, channel, seg, image);
}

// Gives an EGainResult as an int. GainNoRange means the limits were not available. Otherwise the
// chooser's result is passed on, and the code is written at gainAddr + channel only when the
// chooser reports GainStored.
int KAnIODevice::operating_range_to_ee(uint8_t channel, QByteArray* image) const
{
    float inLow, inHigh, outLow, outHigh, span;
    if (channel > 1 || !devDescr || !getLinearizationData(channel, inLow, inHigh, outLow, outHigh, span))
        return GainNoRange;
    int code = -1;
    const EGainResult r = chooseGainCode(*devDescr, channelSensor[channel], inLow, inHigh, getRConn(channel),
                                         channel < inputCount, &code);
    if (r != GainStored || code < 0)
        return r;
    QByteArray bytes;
    // A code that cannot be encoded or placed gives GainEncodeFailed.
    if (!byte_to_ee(float(code), &bytes) || !putBytes(image, devDescr->gainAddr + channel, bytes))
        return GainEncodeFailed;
    return GainStored;
}

void KAnIODevice::holdAbsentBytes(const QByteArray* image)
{
    // Keeps a copy of the image last read, so a later write can give back what this model does not
    // edit. Null clears the copy.
    absentSource = image ? *image : QByteArray();
}

// Builds a map over the whole buffer, from address 0 to the image's end, marking the bytes this
// model leaves alone. First, for each channel from inputCount up to 1, it marks the unused
// per-channel data. Then it unmarks every row a widget carries, so a widget's bytes are written
// even inside a marked area.
QVector<bool> KAnIODevice::absentAddresses() const
{
    QVector<bool> absent(devDescr ? int(min_address + devDescr->imageSize) : 0, false);
    if (!devDescr)
        return absent;
    QSet<int> carried;
    const auto visit = [&](const KWidgetTreeItem* node) {
        if (node->param >= 0)
            carried.insert(node->param);
    };
    for (const KWidgetTreeItem* tree : widgetRoots())
        if (tree)
            tree->walk(visit);
    // Each run is clipped at the end of the map.
    auto put = [&absent](uint32_t address, int width, bool value) {
        for (uint32_t a = address; a < address + uint32_t(width) && a < uint32_t(absent.size()); ++a)
            absent[int(a)] = value;
    };
    // When inputCount is 2 or more, this loop does not run and nothing is marked.
    for (uint8_t c = inputCount; c < 2; ++c) {
        const KParamDescr* sensorRow = channelRow(devDescr->sensorIdParam, c);
        if (!sensorRow)
            continue;
        // Every addressed row of the channel's sensor section that no widget shows.
        for (int r = 0; r < paramsQnty; ++r)
            if (params[r].section == sensorRow->section && params[r].address != noAddress && !carried.contains(r))
                put(params[r].address, params[r].width(), true);
        put(devDescr->gainAddr + c, 1, true);
        put(devDescr->segCountAddr + c, 1, true);
        for (uint32_t j = 0; j < devDescr->maxSegments; ++j)
            for (uint32_t table : {devDescr->breakpointTableAddr, devDescr->slopeTableAddr,
                                   devDescr->interceptTableAddr})
                put(table + 4 * c + 8 * j, 4, true);
    }
    for (int r : carried)
        if (r < paramsQnty && params[r].address != noAddress)
            put(params[r].address, params[r].width(), false);
    return absent;
}

EDevOperResult KAnIODevice::beginImageWrite(QByteArray& image)
{
    if (!devDescr)
        return DevOperWriteFailed;
    // The write starts from an image of 0xFF bytes the size of the buffer.
    image = QByteArray(min_address + devDescr->imageSize, char(0xFF));
    // What this model lacks goes back as the device that was read holds it.
    if (absentSource.size() == image.size()) {
        const QVector<bool> absent = absentAddresses();
        for (int a = int(min_address); a < image.size(); ++a)
            if (absent.at(a))
                image[a] = absentSource.at(a);
    }
    // Six steps per channel for endImageWrite plus one per block sent; for example, 2 channels and
    // 512 bytes give 12 + 8 = 20.
    set_pbar_max(6 * channelCount + devDescr->imageSize / blockSize);
    return DevOperOk;
}

// Expects the buffer from beginImageWrite. For each of up to two channels, in order, it stores the
// sensor id, puts the input code into device form, stores the gain and linearizes input channels.
// Then it seals the image with its CRC. A gain problem asks whether to go on; a failed
// linearization cancels.
EDevOperResult KAnIODevice::endImageWrite(QByteArray& buffer)
{
    for (uint8_t c = 0; c < channelCount && c < 2; ++c) {
        if (const KParamDescr* row = channelRow(devDescr->sensorIdParam, c)) {
            QByteArray bytes;
            // rowBytes here only checks that the row fits; its bytes are then replaced by the
            // encoded id.
            if (rowBytes(&buffer, *row, &bytes) && row->value_to_ee(float(channelSensor[c].data.id), &bytes))
                putBytes(&buffer, row->address, bytes);
        }
        correctIC(true, c, &channelSensor[c], &buffer);
        const int r = operating_range_to_ee(c, &buffer);
        if (r != GainStored) {
            QString reason;
            switch (r) {
            case GainNoRange:
                reason = tr("unable to make the piecewise linear approximation table");
                break;
            case GainNoConnection:
                reason = tr("incorrect connection type for resistance sensor");
                break;
            case GainAboveRange:
                reason = tr("high limit of ADC range is exceeded");
                break;
            case GainBadKind:
                reason = tr("sensor type is incorrect");
                break;
            default:
                reason = tr("ADC gain is incorrect");
                break;
            }
            const QString text = tr("Channel %1: ").arg(c + 1) + reason
                + tr(". The device may not work properly. Write data to device?");
            // No is the default, and any answer but Yes cancels. The buffer is left partly
            // prepared.
            if (kdialogs::message(nullptr, QMessageBox::Warning, tr("Attention!"), text,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
                return DevOperCancelled;
        }
        // Channels at or past inputCount get no linearization tables.
        if (c < inputCount && !linearize(c, &buffer)) {
            kdialogs::message(nullptr, QMessageBox::Warning, tr("Attention!"),
                              tr("Unable to linearize. Change upper or lower limit of the channel %1.").arg(c + 1),
                              QMessageBox::Ok, QMessageBox::NoButton);
            return DevOperCancelled;
        }
    }
    // The bar is set to the channels' full share, however many steps the linearization took.
    set_pbar_value(6 * channelCount);

    // The CRC covers the image region only; its last two bytes are the slot that use_crc
    // overwrites.
    QByteArray image = buffer.mid(min_address, devDescr->imageSize);
    use_crc(&image, false);
    buffer.replace(min_address, image.size(), image);
    inc_pbar(1);
    return DevOperOk;
}

// Sends the image from min_address in blocks of blockSize bytes, each at its own address; the last
// block may be shorter. The first failure stops the transfer, and blocks already sent stay
// written.
bool KAnIODevice::sendImage(KProto* proto, const QByteArray& buffer)
{
    if (!proto)
        return false;
    // The progress step between two blocks processes events: a unit that
    // took the link meanwhile gets no part of this image.
    const KBoundUnit unit(proto);
    const QByteArray image = buffer.mid(min_address);
    for (int offset = 0; offset < image.size(); offset += blockSize) {
        if (!unit.held() || !proto->write_cfg_data(min_address + offset, image.mid(offset, blockSize)))
            return false;
        inc_pbar(1);
    }
    return true;
}

EDevOperResult KAnIODevice::readImage(KProto* proto, QByteArray& image)
{
    EDevOperResult result = DevOperReadFailed;
    // On failure the reader sets `result`; the unique_ptr frees the buffer it returns.
    const std::unique_ptr<QByteArray> read(readCfgDataBufFromDevice(proto, result));
    if (!read)
        return result;
    image = *read;
    return DevOperOk;
}

// The caller owns the returned buffer. Bytes below min_address stay 0xFF, and null is returned
// with `result` set when a block fails or the CRC does not check.
QByteArray* KAnIODevice::readCfgDataBufFromDevice(KProto* proto, EDevOperResult& result) const
{
    const int imageSize = devDescr ? devDescr->imageSize : 0;
    const int end = min_address + imageSize;
    auto* buffer = new QByteArray(end, char(0xFF));
    set_pbar_max(imageSize / blockSize);
    // The image is read from one unit: one that took the link between two
    // blocks (the progress step processes events) fails the read.
    const KBoundUnit unit(proto);
    for (int address = min_address; address < end; address += blockSize) {
        // The last block is shorter when the size is not a multiple of the block size; for
        // example, 200 bytes read as 64, 64, 64 and 8.
        const int length = qMin(blockSize, end - address);
        QByteArray block(length, char(0xFF));
        // A short answer is a failed read; a long one is cut to the block.
        if (!proto || !devDescr || !unit.held() || !proto->read_cfg_data(unsigned(address), &block)
            || block.size() < length) {
            result = DevOperReadFailed;
            delete buffer;
            return nullptr;
        }
        buffer->replace(address, length, block.left(length));
        inc_pbar(1);
    }
    // Only the part from min_address is checked, so the 0xFF filler below it plays no part.
    QByteArray image = buffer->mid(min_address);
    if (!use_crc(&image, true)) {
        result = DevOperBadChecksum;
        delete buffer;
        return nullptr;
    }
    inc_pbar(1);
    result = DevOperOk;
    return buffer;
}

// Before the base class writes the file, this adds one section per channel (at most two) holding
// that channel's sensor id to the file's root node.
void KAnIODevice::prepareWriteCfgData(wtc_t& save)
{
    KConfigTreeItem* fileRoot = save.context();
    if (devDescr && fileRoot) {
        for (uint8_t c = 0; c < channelCount && c < 2; ++c) {
            const KParamDescr* row = channelRow(devDescr->sensorIdParam, c);
            if (!row || c >= uint32_t(paramsQnty))
                continue;
            auto* section = new KConfigTreeItem(params[c].fullSectionName(true), 0);
            section->children.append(new KConfigTreeItem(row->name, int(channelSensor[c].data.id)));
            fileRoot->children.append(section);
        }
    }
    KCfgDevice::prepareWriteCfgData(save);
}

// There is nothing on this page to prepare for a comparison.
void KAnIODevice::prepareUiForCmp(QString source)
{
    (void)source;
}
