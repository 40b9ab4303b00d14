// Reads arbitrary bytes through DataSync as a record with every kind of field
// (vectors, texts, tags, flags, nested records, shared objects), then writes
// what was read and reads it back. Malformed input may only throw OruException.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OruLib/DataSync.h"

namespace {

struct Leaf : Kova::RefCount
{
    Kova::DualString mName;
    void Sync(Kova::DataSync& sync) { sync.SyncWideText(mName); }
};

struct Branch : Kova::RefCount
{
    int32_t mValue = 0;
    Branch* mNext = nullptr; // the sync's read table keeps it alive
    Leaf* mLeaf = nullptr;
    void Sync(Kova::DataSync& sync)
    {
        sync.SyncPackedInt(mValue);
        sync.SyncRefCount(mNext);
        sync.SyncRefCount(mLeaf);
    }
};

struct Record
{
    std::string mText;
    Kova::DualString mWide;
    std::vector<int32_t> mNumbers;
    std::vector<std::string> mTexts;
    std::vector<bool> mFlags;
    int32_t mBits = 0;
    int64_t mBig = 0;
    float mRatio = 0;
    Branch* mRoot = nullptr;
    Leaf* mOther = nullptr;
    std::string mInnerText;

    // A nested record holding one text.
    void SyncInner(Kova::DataSync& sync)
    {
        Kova::DataSync inner;
        if (!sync.IsReading()) {
            inner.InitWrite(16);
            inner.SyncText(mInnerText);
            sync.SyncSync(inner);
            return;
        }
        sync.SyncSync(inner);
        Kova::DataSync innerReader;
        innerReader.InitRead(inner);
        innerReader.SyncText(mInnerText);
    }

    void Sync(Kova::DataSync& sync)
    {
        if (!sync.SyncTag("REC") || !sync.SyncVersion(2, 1, -1))
            return;
        sync.SyncText(mText);
        sync.SyncWideText(mWide);
        sync.SyncVector(mNumbers, [](Kova::DataSync& s, int32_t& v) { s.SyncInt32(v); });
        sync.SyncVector(mTexts, [](Kova::DataSync& s, std::string& v) { s.SyncText(v); });
        sync.SyncBoolVector(mFlags);
        sync.SyncBits(mBits, 5);
        sync.AlignBits();
        sync.SyncInt64(mBig);
        sync.SyncFloat32(mRatio);
        sync.SyncRefCount(mRoot);
        sync.SyncRefCount(mOther);
        SyncInner(sync);
    }
};

void ReadRawFields(const uint8_t* data, size_t size)
{
    Kova::DataReader reader;
    reader.Open(data, static_cast<int32_t>(size), false);
    try {
        // Every step consumes at least its selector byte, so the loop ends.
        while (reader.BytesLeft() > 0) {
            const uint8_t selector = reader.ReadUInt8();
            const uint8_t operand = reader.BytesLeft() > 0 ? reader.ReadUInt8() : 0;
            switch (selector % 6) {
            case 0: reader.ReadPackedInt(); break;
            case 1: reader.ReadWideText(); break;
            case 2: reader.ReadBits(operand % 40); break;
            case 3: reader.Seek(reader.GetPos() + operand); break;
            case 4: reader.Skip(reader.ReadInt32()); break;
            default: reader.ReadInt32BE(); break;
            }
        }
    } catch (const Kova::OruException&) {
    }
}

} // namespace

KOVA_FUZZ_TARGET(datasync)
{
    if (size > (1u << 20))
        return 0;
    ReadRawFields(data, size);
    Kova::DataSync reader;
    reader.InitRead(data, static_cast<int32_t>(size), false);
    Record record;
    try {
        record.Sync(reader);
    } catch (const Kova::OruException&) {
        return 0;
    }
    // What was read must write and read back without error.
    Kova::DataSync writer;
    writer.InitWrite(64);
    record.Sync(writer);
    Kova::DataSync again;
    again.InitRead(writer);
    Record copy;
    copy.Sync(again);
    return 0;
}
