/*
 * Moves a record in either direction: the Sync methods read from mReader when it is set and
 * otherwise write through mWriter, so one of the two must be set before they are called. The Init
 * methods make and own a stream, the Set methods borrow one, and both kinds go through Close
 * first, which also empties the object tables. Those tables number shared objects in order of
 * first appearance, so reading must meet them in the order they were written.
 */
#include "OruLib/DataSync.h"

#include <cstring>
#include <memory>

#include "OruLib/Buffer.h"

namespace Kova {

DataSync::~DataSync()
{
    Close();
}

void DataSync::InitRead(const void* data, int32_t size, bool takeOwnership)
{
    Close();
    auto reader = std::make_unique<DataReader>();
    reader->Open(data, size, takeOwnership);
    mReader = reader.release();
    mOwnsStream = true;
}

void DataSync::InitRead(const Buffer& buffer)
{
    InitRead(buffer.GetDataStart(), buffer.ByteSize(), false);
}

void DataSync::InitRead(const std::vector<uint8_t>& bytes)
{
    InitRead(bytes.data(), static_cast<int32_t>(bytes.size()), false);
}

// Opened without ownership, so the other sync's block must stay in place while this one reads;
// more writing there may reallocate it.
void DataSync::InitRead(const DataSync& other)
{
    const DataWriter* writer = other.mReader ? nullptr : other.mWriter;
    const void* data = writer ? writer->GetData() : nullptr;
    const int32_t size = writer ? writer->GetLength() : 0;
    InitRead(data, size, false);
}

void DataSync::InitWrite(int32_t initialCapacity)
{
    Close();
    auto writer = std::make_unique<DataWriter>();
    writer->Open(initialCapacity);
    mWriter = writer.release();
    mOwnsStream = true;
}

void DataSync::SetReader(DataReader* reader)
{
    Close();
    mReader = reader;
}

void DataSync::SetWriter(DataWriter* writer)
{
    Close();
    mWriter = writer;
}

void DataSync::ResetRead()
{
    if (mReader) {
        mReader->Rewind();
        // Rewind moves only the byte position, so without this the first flag could still come
        // from the old bit byte.
        mReader->AlignBits();
    }
    mReadObjects.clear();
    mWriteIds.clear();
    mObjectDepth = 0;
}

void DataSync::ResetWrite()
{
    if (mWriter && !mReader) {
        // Flushed before the length is cut, because SetLength leaves pending bits alone and they
        // would otherwise lead the next record.
        mWriter->AlignBits();
        mWriter->SetLength(0);
    }
    mReadObjects.clear();
    mWriteIds.clear();
    mObjectDepth = 0;
}

void DataSync::Close()
{
    mReadObjects.clear();
    mWriteIds.clear();
    if (mOwnsStream) {
        delete mReader;
        delete mWriter;
    }
    mOwnsStream = false;
    mReader = nullptr;
    mWriter = nullptr;
    mVersion = 0;
    mObjectDepth = 0;
}

void DataSync::AlignBits()
{
    if (mReader)
        mReader->AlignBits();
    else
        mWriter->AlignBits();
}

void DataSync::SyncFlag(bool& flag)
{
    if (mReader)
        flag = mReader->ReadFlag();
    else
        mWriter->WriteFlag(flag);
}

void DataSync::SyncFlag(uint8_t& flag)
{
    if (mReader)
        flag = mReader->ReadFlag() ? 1 : 0;
    else
        mWriter->WriteFlag(flag != 0);
}

void DataSync::SyncFlagInverted(bool& flag)
{
    if (mReader)
        flag = !mReader->ReadFlag();
    else
        mWriter->WriteFlag(!flag);
}

void DataSync::SyncBits(int32_t& value, int32_t count)
{
    if (mReader)
        value = static_cast<int32_t>(mReader->ReadBits(count));
    else
        mWriter->WriteBits(static_cast<uint32_t>(value), count);
}

// Builds the value from the last byte down: 34 12 gives 0x12, then 0x1234. n may be at most 8, the
// width of the result.
uint64_t DataSync::ReadLittleEndian(int32_t n)
{
    const uint8_t* bytes = mReader->Take(n);
    uint64_t value = 0;
    for (int32_t i = n; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

void DataSync::WriteLittleEndian(uint64_t value, int32_t n)
{
    uint8_t bytes[8];
    for (int32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    mWriter->WriteRaw(bytes, n);
}

void DataSync::SyncInt64(int64_t& value)
{
    if (mReader)
        value = mReader->ReadInt64();
    else
        mWriter->WriteInt64(value);
}

void DataSync::SyncFloat32(float& value)
{
    if (mReader)
        value = mReader->ReadFloat32();
    else
        mWriter->WriteFloat32(value);
}

void DataSync::SyncPackedInt(int32_t& value)
{
    if (mReader)
        value = mReader->ReadPackedInt();
    else
        mWriter->WritePackedInt(value);
}

void DataSync::SyncRaw(void* data, int32_t n)
{
    if (mReader)
        mReader->ReadRaw(data, n);
    else
        mWriter->WriteRaw(data, n);
}

void DataSync::SyncText(std::string& text)
{
    if (mReader)
        text = mReader->ReadText();
    else
        mWriter->WriteText(text);
}

void DataSync::SyncWideText(DualString& text)
{
    if (mReader)
        text = mReader->ReadWideText();
    else
        mWriter->WriteWideText(text);
}

namespace {

// Reads a tag: up to four bytes ended by a 0 byte, or 0, a length byte and that many bytes.
std::string ReadTag(DataReader& reader)
{
    const uint8_t first = reader.ReadUInt8();
    // A leading 0 announces a length byte, so HELLO arrives as 00 05 and its five letters.
    if (first == 0)
        return reader.ReadRawText(reader.ReadUInt8());
    std::string name(1, static_cast<char>(first));
    // A four-letter tag has no closing 0, so the loop stops after three more bytes instead of
    // running into the next value.
    for (int i = 0; i < 3; ++i) {
        const uint8_t c = reader.ReadUInt8();
        if (c == 0)
            break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

void WriteTag(DataWriter& writer, const std::string& name)
{
    if (name.size() > 255)
        throw OruException("DataWriter: tag too long.");
    if (name.size() > 4) {
        writer.WriteUInt8(0);
        writer.WriteUInt8(static_cast<uint32_t>(name.size()));
        writer.WriteBlock(name);
        return;
    }
    writer.WriteBlock(name);
    if (name.size() < 4)
        writer.WriteUInt8(0);
}

} // namespace

// A mismatch does not throw, but the tag's bytes are consumed by then, so the caller cannot simply
// try another name at the same position.
bool DataSync::SyncTag(const char* name)
{
    if (!mReader) {
        WriteTag(*mWriter, name);
        return true;
    }
    return ReadTag(*mReader) == name;
}

// The value is kept in mVersion even when it is out of range. With current 5, min 3 and max left
// at -1, versions 3 to 5 pass.
bool DataSync::SyncVersion(int32_t current, int32_t min, int32_t max)
{
    if (mReader)
        mVersion = mReader->ReadInt32();
    else
        mWriter->WriteInt32(mVersion = current);
    const int32_t low = min == -1 ? current : min;
    const int32_t high = max == -1 ? current : max;
    return mVersion >= low && mVersion <= high;
}

int32_t DataSync::SyncVectorCount(int32_t count)
{
    if (!mReader) {
        mWriter->WriteInt32(count);
        if (count > 50)
            mWriter->WriteRaw("TCEV", 4);
        return count;
    }
    count = mReader->ReadInt32();
    // The unsigned compare brings negative counts here too, and they are refused before any tag
    // bytes are read. Counts 0 to 50 carry no tag.
    if (static_cast<uint32_t>(count) >= 51) {
        // A negative count is never valid, tag or not.
        if (count < 0 || mReader->ReadRawText(4) != "TCEV")
            throw OruException("DataSync: Invalid stl vector");
    }
    return count;
}

void DataSync::SyncBoolVector(std::vector<bool>& flags)
{
    const int32_t count = SyncVectorCount(static_cast<int32_t>(flags.size()));
    if (mReader) {
        // The limit below adds 8 for bits that may still be pending from a byte already read: with
        // 2 bytes left a count of 24 passes and 25 throws.
        flags.clear();
        // One bit per flag: a count the remaining bytes cannot hold is damaged data.
        if (count > 0 && static_cast<int64_t>(count) > static_cast<int64_t>(mReader->BytesLeft()) * 8 + 8)
            throw OruException("DataReader: attempt to read past end.");
        flags.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            flags.push_back(mReader->ReadFlag());
    } else {
        for (bool flag : flags)
            mWriter->WriteFlag(flag);
    }
    AlignBits();
}

void DataSync::SyncSync(DataSync& inner)
{
    if (!mReader) {
        const DataWriter* writer = inner.mReader ? nullptr : inner.mWriter;
        const int32_t length = writer ? writer->GetLength() : 0;
        mWriter->WriteInt32(length);
        if (length > 0)
            mWriter->WriteRaw(writer->GetData(), length);
        return;
    }
    const int32_t length = mReader->ReadInt32();
    if (length < 0)
        throw OruException("DataSync::SyncSync aNumBytes<0");
    // Taken before InitWrite, so a length beyond the block throws before inner is closed or memory
    // is allocated for it.
    const uint8_t* bytes = mReader->Take(length);
    // inner ends up as a writer holding the bytes; to decode them, pass it to InitRead of another
    // sync.
    inner.InitWrite(length);
    inner.mWriter->WriteRaw(bytes, length);
}

void DataSync::AddRefCountForRead(RefCount* object)
{
    mReadObjects.emplace_back(object);
}

RefCount* DataSync::GetRefCountForRead(int32_t id) const
{
    // The cast turns a negative id into a huge one, so one compare rejects both ends.
    if (static_cast<uint32_t>(id) >= mReadObjects.size())
        ThrowOruException("DataSync: GetRefCountForRead id not found - %d", id);
    return mReadObjects[static_cast<size_t>(id)].Get();
}

// The first new object gets id 0 and the second id 1, though both calls return -1; meeting the
// first again returns 0. These ids equal the indexes in the read table only if the reader calls
// AddRefCountForRead once for each -1, before reading the body.
int32_t DataSync::GetRefCountIdForWrite(RefCount* object)
{
    const RefHandle<RefCount> key(object);
    const auto found = mWriteIds.find(key);
    if (found != mWriteIds.end())
        return found->second;
    mWriteIds.emplace(key, static_cast<int32_t>(mWriteIds.size()));
    return -1;
}

} // namespace Kova
