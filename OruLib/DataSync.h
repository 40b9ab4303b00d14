#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "OruLib/DataReader.h"
#include "OruLib/DataWriter.h"
#include "OruLib/DualString.h"
#include "OruLib/OruException.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Buffer;

// The symmetric serialiser: a record is described once as a sequence of Sync
// calls, which write it while the sync holds a writer and read it back while it
// holds a reader. Shared objects travel by id: -2 null, -1 a new object whose
// body follows, otherwise a back-reference to an object met before.
// Malformed data throws OruException.
class DataSync {
public:
    DataSync() = default;
    DataSync(const DataSync&) = delete;
    DataSync& operator=(const DataSync&) = delete;
    virtual ~DataSync();

    // Reads from a block; with takeOwnership it must come from new uint8_t[].
    void InitRead(const void* data, int32_t size, bool takeOwnership);
    // Reads the buffer's bytes in place (neither copied nor owned).
    void InitRead(const Buffer& buffer);
    // Reads the vector's bytes in place.
    void InitRead(const std::vector<uint8_t>& bytes);
    // Reads the bytes the other sync has written (an empty block when it has no writer).
    void InitRead(const DataSync& other);
    // Writes into a growable block of its own.
    void InitWrite(int32_t initialCapacity = 1024);
    // Uses a caller's reader or writer, which the sync never closes or deletes.
    void SetReader(DataReader* reader);
    void SetWriter(DataWriter* writer);
    // Reader back to position 0 / writer back to length 0; both object tables cleared.
    void ResetRead();
    void ResetWrite();
    // Drops the stream (deleting it when the sync made it), the version and the tables.
    void Close();
    bool IsReading() const { return mReader != nullptr; }
    DataReader* GetReader() const { return mReader; }
    DataWriter* GetWriter() const { return mWriter; }
    // Reader: drop pending bits; writer: flush the pending byte.
    void AlignBits();

    void SyncFlag(bool& flag);
    // A byte used as a flag: any nonzero value is written as 1.
    void SyncFlag(uint8_t& flag);
    // One bit holding the inverse of the flag.
    void SyncFlagInverted(bool& flag);
    // count bits, bit 0 first; reading clears the other bits.
    void SyncBits(int32_t& value, int32_t count);
    // 1 byte; reading zero-extends.
    template <class T> void SyncUInt8(T& value) { SyncSized<uint8_t>(value); }
    // 1 byte; reading sign-extends.
    template <class T> void SyncInt8(T& value) { SyncSized<int8_t>(value); }
    // 2 bytes; reading zero-extends.
    template <class T> void SyncUInt16(T& value) { SyncSized<uint16_t>(value); }
    // 2 bytes; reading sign-extends.
    template <class T> void SyncInt16(T& value) { SyncSized<int16_t>(value); }
    // 4 bytes: the value widened to 32 bits by its own signedness; reading truncates to the variable.
    template <class T> void SyncInt32(T& value) { SyncSized<int32_t>(value); }
    void SyncInt64(int64_t& value);
    void SyncFloat32(float& value);
    void SyncPackedInt(int32_t& value);
    void SyncRaw(void* data, int32_t n);
    // uint16 byte count, bytes.
    void SyncText(std::string& text);
    // 8-bit: uint16 count, bytes; 16-bit: 0xFFFF, uint16 count, 16-bit characters.
    void SyncWideText(DualString& text);
    // A short name; returns whether the name read equals name (always true when writing).
    [[nodiscard]] bool SyncTag(const char* name);
    // int32 version kept in mVersion; true when min <= version <= max (-1 stands for current).
    [[nodiscard]] bool SyncVersion(int32_t current, int32_t min = -1, int32_t max = -1);
    // Vector convention, one bit per element, then alignment.
    void SyncBoolVector(std::vector<bool>& flags);
    // The vector convention with syncElement(DataSync&, T&) for each element.
    template <class T, class F> void SyncVector(std::vector<T>& items, F syncElement);
    // A nested record: int32 length, then the inner sync's bytes.
    void SyncSync(DataSync& inner);
    // A shared object by reference id; T derives from RefCount, has a default
    // constructor and a member Sync(DataSync&). After reading, the read table
    // holds the only reference to a new object until the caller takes one.
    template <class T> void SyncRefCount(T*& object);

    // Appends an object to the read table; its id is its index.
    void AddRefCountForRead(RefCount* object);
    // The object of a read id; an unknown id throws OruException.
    RefCount* GetRefCountForRead(int32_t id) const;
    // The id given to object, or -1 after giving it the next id (its body must follow).
    int32_t GetRefCountIdForWrite(RefCount* object);

    // Vector count: int32, then "TCEV" above 50 elements. Reading checks the tag,
    // rejects negative counts and returns the count.
    int32_t SyncVectorCount(int32_t count);

    int32_t mVersion = 0; // the last SyncVersion value

private:
    template <class Wire, class T> void SyncSized(T& value);
    uint64_t ReadLittleEndian(int32_t n);
    void WriteLittleEndian(uint64_t value, int32_t n);
    template <class T> void ReadNewObject(T*& object);

    DataReader* mReader = nullptr;                    // set exactly while reading
    DataWriter* mWriter = nullptr;                    // used when mReader is not set
    bool mOwnsStream = false;                         // the reader or writer was made here and Close deletes it
    std::vector<RefHandle<RefCount>> mReadObjects;    // id = index
    std::map<RefHandle<RefCount>, int32_t> mWriteIds; // by object address
    int32_t mObjectDepth = 0;                         // objects being read inside each other
    static constexpr int32_t kMaxObjectDepth = 1000;
};

template <class Wire, class T> void DataSync::SyncSized(T& value)
{
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "integer or enum variables only");
    using Value = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if (mReader) {
        const Wire wire = static_cast<Wire>(ReadLittleEndian(sizeof(Wire)));
        value = static_cast<T>(static_cast<Value>(wire));
        return;
    }
    // Widen by the variable's own signedness first, then cut to the wire width.
    using Wide = std::conditional_t<std::is_signed_v<Value>, int64_t, uint64_t>;
    const Wire wire = static_cast<Wire>(static_cast<Wide>(static_cast<Value>(value)));
    WriteLittleEndian(static_cast<uint64_t>(wire), sizeof(Wire));
}

template <class T, class F> void DataSync::SyncVector(std::vector<T>& items, F syncElement)
{
    int32_t count = SyncVectorCount(static_cast<int32_t>(items.size()));
    if (mReader) {
        items.clear();
        // A damaged count must not reserve more than the remaining bytes could hold.
        items.reserve(static_cast<size_t>(std::min(count, mReader->BytesLeft())));
        for (int32_t i = 0; i < count; ++i) {
            items.emplace_back();
            syncElement(*this, items.back());
        }
        return;
    }
    for (T& item : items)
        syncElement(*this, item);
}

template <class T> void DataSync::SyncRefCount(T*& object)
{
    static_assert(std::is_base_of_v<RefCount, T>, "SyncRefCount needs a RefCount class");
    if (!mReader) {
        int32_t id = object ? GetRefCountIdForWrite(object) : -2;
        mWriter->WriteInt32(id);
        if (id == -1)
            object->Sync(*this);
        return;
    }
    const int32_t id = mReader->ReadInt32();
    if (id == -2) {
        object = nullptr;
    } else if (id != -1) {
        T* known = dynamic_cast<T*>(GetRefCountForRead(id));
        if (!known)
            ThrowOruException("DataSync: GetRefCountForRead wrong type - %d", id);
        object = known;
    } else {
        ReadNewObject(object);
    }
}

template <class T> void DataSync::ReadNewObject(T*& object)
{
    // Each nested body holds at least its 4-byte id, but a long file could still
    // nest deeply enough to exhaust the stack.
    if (mObjectDepth >= kMaxObjectDepth)
        throw OruException("DataSync: objects nested too deeply.");
    T* created = new T();
    AddRefCountForRead(created); // registered before its body, so cycles resolve
    ++mObjectDepth;
    try {
        created->Sync(*this);
    } catch (...) {
        --mObjectDepth;
        throw;
    }
    --mObjectDepth;
    object = created;
}

} // namespace Kova
