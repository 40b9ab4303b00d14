// The demo stream and file formats. Everything read from a demo is bounded by
// what is left of it, so a damaged file ends playback instead of reading
// past its end or allocating what its counts claim.

#include "KovaAppFramework/app/DemoStream.h"

#include <algorithm>
#include <cstring>

namespace Kova {

namespace {
// Delta, form bit and the one-bit command number of the short form: 6 bits.
constexpr int kHeaderBitsShort = 4 + 1 + 1;

/// Shortest payload of each command in bits (the fixed part of variable ones).
int MinPayloadBits(bool shortForm, int command)
{
    // For short forms, and for long commands of fixed size, SkipDemoPayload reads exactly this
    // many bits, so the numbers must be the true sizes and not just lower bounds.
    if (shortForm)
        return command == DemoShort_MouseMove ? 12 : 4;
    switch (command) {
    case DemoCmd_MousePosition:
        return 24;
    case DemoCmd_Minimize:
    case DemoCmd_KeyDown:
    case DemoCmd_KeyUp:
    case DemoCmd_Wheel:
        return 8;
    case DemoCmd_Char:
        // One width bit and an 8-bit character. A 16-bit character needs 17 bits, which
        // SkipDemoPayload checks once it has read the width bit.
        return 9;
    case DemoCmd_Focus:
    case DemoCmd_RegistryEnum:
    case DemoCmd_RegistryRead:
    case DemoCmd_RegistryWrite:
    case DemoCmd_RegistryErase:
    case DemoCmd_FileExists:
    case DemoCmd_FileRead:
    case DemoCmd_FileWrite:
        return 1;
    case DemoCmd_Value:
    case DemoCmd_NoteInt:
        return 32;
    case DemoCmd_NoteText:
    case DemoCmd_DisplayMode:
        return 16;
    default:
        // Commands without a payload, such as the filler, and also unknown command numbers, which
        // are therefore skipped as empty.
        return 0;
    }
}

/// Little-endian reads over a byte range that fail instead of running past it.
class ByteCursor {
public:
    // Keeps the pointer without copying, so the bytes must outlive the cursor.
    ByteCursor(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    // Cannot wrap below zero, because no method moves mPos beyond mSize.
    size_t Left() const { return mSize - mPos; }
    [[nodiscard]] bool U32(uint32_t& value) { return Le(value, 4); }
    [[nodiscard]] bool U16(uint32_t& value) { return Le(value, 2); }
    [[nodiscard]] bool Bytes(size_t count, std::string& out)
    {
        if (count > Left())
            return false;
        out.assign(reinterpret_cast<const char*>(mData + mPos), count);
        mPos += count;
        return true;
    }
    // Stops at the end instead of failing; the next read then reports the shortage.
    void Skip(size_t count) { mPos += count < Left() ? count : Left(); }
    const uint8_t* Here() const { return mData + mPos; }

private:
    [[nodiscard]] bool Le(uint32_t& value, size_t bytes)
    {
        // A failed read changes neither the value nor the position. As an example of the byte
        // order, the bytes 34 12 (hex) read as two give 0x1234.
        if (bytes > Left())
            return false;
        value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= uint32_t(mData[mPos + i]) << (8 * i);
        mPos += bytes;
        return true;
    }

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

/// The marker block: int32 count, then (name, update count) pairs; false when
/// the block holds fewer markers than its count.
bool ParseMarkers(const uint8_t* data, size_t size, std::vector<std::pair<std::string, int>>& markers)
{
    ByteCursor cursor(data, size);
    uint32_t count = 0;
    if (!cursor.U32(count) || int32_t(count) < 0)
        return false;
    // Nothing is reserved from the count, so a false one costs no memory: the loop ends at the
    // first marker that is not there.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        uint32_t update = 0;
        std::string name;
        if (!cursor.U16(length) || !cursor.Bytes(length, name) || !cursor.U32(update))
            return false;
        markers.emplace_back(std::move(name), int32_t(update));
    }
    return true;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    // The length field has 16 bits, so longer text is cut to 65535 bytes.
    size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
    PutLe(out, uint32_t(length), 2);
    out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
}
} // namespace

void WriteDemoDelta(Buffer& stream, int delta)
{
    // A gap too large for one header is split over filler commands. With a delta of twice
    // kDemoMaxDelta plus 3, two fillers are written and then 3; a delta of exactly kDemoMaxDelta
    // needs none. Only the delta of the real command is written at the end, so WriteDemoForm must
    // follow. Negative deltas become 0.
    for (; delta > kDemoMaxDelta; delta -= kDemoMaxDelta) {
        stream.WriteBits(kDemoMaxDelta, 4);
        WriteDemoForm(stream, false, DemoCmd_Filler);
    }
    stream.WriteBits(uint32_t(delta < 0 ? 0 : delta), 4);
}

void WriteDemoForm(Buffer& stream, bool shortForm, int command)
{
    stream.WriteBits(shortForm ? 1 : 0, 1);
    stream.WriteBits(uint32_t(command), shortForm ? 1 : 5);
}

DemoCommandHeader ReadDemoCommandHeader(Buffer& stream)
{
    DemoCommandHeader header;
    header.mDelta = stream.ReadBits(4, false);
    header.mShortForm = stream.ReadBits(1, false) != 0;
    // The form bit decides the width of the command number, so it has to be read first. The widths
    // match those in WriteDemoForm.
    header.mCommand = stream.ReadBits(header.mShortForm ? 1 : 5, false);
    return header;
}

int64_t DemoBitsLeft(const Buffer& stream)
{
    int64_t left = int64_t(stream.mDataBitSize) - stream.mReadBitPos;
    // A read position past the end counts as nothing left.
    return left < 0 ? 0 : left;
}

bool DemoHeaderFits(const Buffer& stream)
{
    return DemoBitsLeft(stream) >= kHeaderBitsShort;
}

bool DemoPayloadFits(const Buffer& stream, bool shortForm, int command)
{
    return DemoBitsLeft(stream) >= MinPayloadBits(shortForm, command);
}

bool ReadDemoBytes(Buffer& stream, int64_t count, std::vector<uint8_t>& bytes)
{
    // Dividing what is left avoids an overflow from multiplying the count. Only whole bytes count:
    // 15 bits left allow 1 byte. The check comes before the resize, so a damaged count cannot
    // cause a large allocation.
    if (count < 0 || count > DemoBitsLeft(stream) / 8)
        return false;
    bytes.resize(size_t(count));
    if (count > 0)
        stream.ReadRaw(bytes.data(), int32_t(count));
    return true;
}

bool ReadDemoText(Buffer& stream, std::string& text)
{
    if (DemoBitsLeft(stream) < 16)
        return false;
    int64_t length = stream.ReadBits(16, false);
    std::vector<uint8_t> bytes;
    if (!ReadDemoBytes(stream, length, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadDemoBlock(Buffer& stream, std::vector<uint8_t>& bytes)
{
    if (DemoBitsLeft(stream) < 32)
        return false;
    // A negative length is turned down by ReadDemoBytes.
    return ReadDemoBytes(stream, stream.ReadInt32(), bytes);
}

bool ReadDemoNames(Buffer& stream, bool& ok, std::vector<std::string>& names)
{
    names.clear();
    if (DemoBitsLeft(stream) < 1)
        return false;
    // Two results are kept apart: the return value says whether the stream could be read, and ok
    // is the recorded outcome. A recorded failure is a good read with no names after it.
    ok = stream.ReadBits(1, false) != 0;
    if (!ok)
        return true;
    if (DemoBitsLeft(stream) < 32)
        return false;
    int32_t count = stream.ReadInt32();
    // Every name takes at least its 16-bit length.
    if (count < 0 || count > DemoBitsLeft(stream) / 16)
        return false;
    // Filled apart from the caller's vector, which stays empty if any name fails. The check above
    // bounds the size: 40 bits left allow at most 2 names.
    std::vector<std::string> read(static_cast<size_t>(count));
    for (std::string& name : read) {
        if (!ReadDemoText(stream, name))
            return false;
    }
    names = std::move(read);
    return true;
}

bool ReadDemoData(Buffer& stream, bool withType, bool& ok, int& type, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (DemoBitsLeft(stream) < 1)
        return false;
    ok = stream.ReadBits(1, false) != 0;
    // A recorded failure has no type and no data behind it, so type keeps the caller's value.
    if (!ok)
        return true;
    if (withType) {
        if (DemoBitsLeft(stream) < 32)
            return false;
        type = stream.ReadInt32();
    }
    return ReadDemoBlock(stream, bytes);
}

// Has to consume exactly what the command occupies, or the next header would be read from the
// middle of a payload. After a false result the position may lie inside the payload, so reading
// cannot go on from there.
bool SkipDemoPayload(Buffer& stream, bool shortForm, int command)
{
    if (!DemoPayloadFits(stream, shortForm, command))
        return false;
    if (shortForm) {
        stream.ReadBits(MinPayloadBits(true, command), false);
        return true;
    }
    bool ok = false;
    int type = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    std::string text;
    switch (command) {
    case DemoCmd_Char: {
        int bits = stream.ReadBits(1, false) != 0 ? 16 : 8;
        if (DemoBitsLeft(stream) < bits)
            return false;
        stream.ReadBits(bits, false);
        return true;
    }
    case DemoCmd_RegistryEnum:
        return ReadDemoNames(stream, ok, names);
    case DemoCmd_RegistryRead:
        return ReadDemoData(stream, true, ok, type, bytes);
    case DemoCmd_FileRead:
        return ReadDemoData(stream, false, ok, type, bytes);
    case DemoCmd_Value:
        return ReadDemoBlock(stream, bytes);
    case DemoCmd_NoteText:
        return ReadDemoText(stream, text);
    default:
        stream.ReadBits(MinPayloadBits(false, command), false);
        return true;
    }
}

bool ParseDemoFile(const uint8_t* data, size_t size, const std::string& productVersion, DemoFileContents& out,
                   std::string& error)
{
    const std::string invalid = "Invalid demo file.";
    ByteCursor cursor(data, size);
    // Everything is parsed into a local object, so the caller's contents change only on success
    // and the error text only on failure.
    DemoFileContents read;
    uint32_t magic = 0;
    uint32_t textLength = 0;
    if (!cursor.U32(magic) || magic != kDemoMagic || !cursor.U32(read.mVersion) || !cursor.U32(read.mSeed) ||
        !cursor.U16(textLength)) {
        error = invalid;
        return false;
    }
    // Only the first 255 bytes of a longer text are compared; the rest is skipped.
    size_t kept = textLength > uint32_t(kDemoMaxVersionText) ? size_t(kDemoMaxVersionText) : textLength;
    if (!cursor.Bytes(kept, read.mVersionText)) {
        error = invalid;
        return false;
    }
    // A version is text: control bytes mean a damaged length reached into
    // the binary data that follows, and they are not shown as a version.
    const bool text = std::none_of(read.mVersionText.begin(), read.mVersionText.end(),
                                   [](char c) { return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F; });
    if (!text) {
        error = invalid;
        return false;
    }
    if (read.mVersionText != productVersion) {
        error = "This demo file appears to be for '" + read.mVersionText + "'";
        return false;
    }
    // Passes over the part of a long version text that was not compared, so that the cursor stands
    // at the next field.
    cursor.Skip(textLength - kept);
    // Version 2 and every later one carry the marker block.
    if (read.mVersion >= 2) {
        uint32_t blockLength = 0;
        // The block must be smaller than what is left, as the length and the stream still have to
        // follow it.
        if (!cursor.U32(blockLength) || int64_t(blockLength) >= int64_t(cursor.Left()) ||
            !ParseMarkers(cursor.Here(), blockLength, read.mMarkers)) {
            error = invalid;
            return false;
        }
        // Moves by the stated length, not by what the markers used, so extra bytes at the block's
        // end are passed over.
        cursor.Skip(blockLength);
    }
    uint32_t length = 0;
    // A demo without any stream bytes is invalid too.
    if (!cursor.U32(length) || cursor.Left() == 0) {
        error = invalid;
        return false;
    }
    read.mLength = int32_t(length);
    read.mStream.assign(cursor.Here(), cursor.Here() + cursor.Left());
    out = std::move(read);
    return true;
}

std::vector<uint8_t> BuildDemoFile(const DemoFileContents& contents)
{
    // Built separately because the block's byte length is written ahead of it. With no markers the
    // block is still there: 4 bytes holding the count 0.
    std::vector<uint8_t> markers;
    PutLe(markers, uint32_t(contents.mMarkers.size()), 4);
    for (const auto& [name, update] : contents.mMarkers) {
        PutText(markers, name);
        PutLe(markers, uint32_t(update), 4);
    }
    std::vector<uint8_t> file;
    PutLe(file, kDemoMagic, 4);
    // The current format version is written whatever contents.mVersion says, since the layout
    // below always includes the marker block.
    PutLe(file, kDemoVersion, 4);
    PutLe(file, contents.mSeed, 4);
    PutText(file, contents.mVersionText);
    PutLe(file, uint32_t(markers.size()), 4);
    file.insert(file.end(), markers.begin(), markers.end());
    PutLe(file, uint32_t(contents.mLength), 4);
    file.insert(file.end(), contents.mStream.begin(), contents.mStream.end());
    return file;
}

} // namespace Kova
