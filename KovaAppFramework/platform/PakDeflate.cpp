#include "KovaAppFramework/platform/PakDeflate.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <utility>
#include <zlib.h>

namespace Kova {

namespace {

constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr int kMaxChain = 4096;
// A 3-byte match from further back costs more bits than its literals.
constexpr size_t kTooFar = 4096;
constexpr int kHashBits = 15;
// Symbols per block, as zlib's default memory level: each block gets codes
// fitted to its own stretch of the data.
constexpr size_t kBlockSymbols = 16383;
constexpr size_t kStoredMax = 65535;

constexpr int kLitLenSymbols = 286;
constexpr int kFixedLitLenSymbols = 288;
constexpr int kDistanceSymbols = 30;
constexpr int kEndOfBlock = 256;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code-length code's lengths.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

int LengthCode(size_t length)
{
    return int(std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) - kLengthBase.begin()) - 1;
}

int DistanceCode(size_t distance)
{
    return int(std::upper_bound(kDistanceBase.begin(), kDistanceBase.end(), distance) - kDistanceBase.begin()) - 1;
}

// An inflater copies a match a machine word at a time; from a distance that
// is a multiple of the word each read lines up with one earlier write.
bool FastDistance(size_t distance)
{
    return distance % 8 == 0;
}

// Shorter matches keep the nearest distance: a farther one costs extra bits
// on every match (0.7% on the game's XML) for little time saved.
constexpr size_t kFastDistanceFrom = 32;

struct Match {
    size_t mLength = 0;
    size_t mDistance = 0;
};

// Hash chains over the last 32 KiB, as zlib keeps them.
class Matcher {
public:
    Matcher(const uint8_t* data, size_t size)
        : mData(data), mSize(size), mHead(size_t(1) << kHashBits, kNone), mPrev(kWindow, kNone)
    {
    }

    // The best match for pos among the places before it; then enters pos.
    Match FindAndInsert(size_t pos)
    {
        const Match best = Find(pos);
        Insert(pos);
        return best;
    }

    void Insert(size_t pos)
    {
        if (pos + kMinMatch > mSize)
            return;
        const uint32_t hash = Hash(pos);
        mPrev[pos % kWindow] = mHead[hash];
        mHead[hash] = pos;
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    uint32_t Hash(size_t pos) const
    {
        const uint32_t three = uint32_t(mData[pos]) | uint32_t(mData[pos + 1]) << 8 | uint32_t(mData[pos + 2]) << 16;
        return (three * 2654435761u) >> (32 - kHashBits);
    }

    size_t Length(size_t from, size_t pos, size_t limit) const
    {
        size_t length = 0;
        while (length < limit && mData[from + length] == mData[pos + length])
            ++length;
        return length;
    }

    // The longest match; of equally long ones (32 bytes or more) the first at
    // a fast distance.
    Match Find(size_t pos) const
    {
        if (pos + kMinMatch > mSize)
            return {};
        const size_t limit = std::min(kMaxMatch, mSize - pos);
        Match best;
        int steps = 0;
        for (size_t from = mHead[Hash(pos)]; from != kNone && pos - from <= kWindow && steps < kMaxChain;
             from = mPrev[from % kWindow], ++steps) {
            const size_t distance = pos - from;
            const bool couldBeFaster = best.mLength >= kFastDistanceFrom && FastDistance(distance) &&
                                       !FastDistance(best.mDistance);
            // A place that differs at the best length's end cannot beat it, only tie.
            if (best.mLength > 0 && best.mLength < limit && mData[from + best.mLength] != mData[pos + best.mLength] &&
                !couldBeFaster)
                continue;
            const size_t length = Length(from, pos, limit);
            if (length > best.mLength || (length == best.mLength && couldBeFaster))
                best = {length, distance};
            if (best.mLength == limit && (limit < kFastDistanceFrom || FastDistance(best.mDistance)))
                break;
        }
        if (best.mLength < kMinMatch || (best.mLength == kMinMatch && best.mDistance > kTooFar))
            return {};
        return best;
    }

    const uint8_t* mData;
    size_t mSize;
    std::vector<size_t> mHead; // the latest place of each hash
    std::vector<size_t> mPrev; // the place before it with the same hash, by place modulo the window
};

// Writes bits from the lowest up, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : mOut(out) {}

    void Put(uint32_t bits, int count)
    {
        mBits |= uint64_t(bits) << mCount;
        mCount += count;
        for (; mCount >= 8; mCount -= 8, mBits >>= 8)
            mOut.push_back(uint8_t(mBits));
    }
    void AlignToByte()
    {
        if (mCount > 0)
            Put(0, 8 - mCount);
    }
    // Whole bytes after AlignToByte.
    void PutBytes(const uint8_t* bytes, size_t size) { mOut.insert(mOut.end(), bytes, bytes + size); }

private:
    std::vector<uint8_t>& mOut;
    uint64_t mBits = 0;
    int mCount = 0;
};

// Huffman code lengths for the frequencies (zero for unused symbols).
std::vector<uint8_t> HuffmanLengths(const std::vector<uint32_t>& freq)
{
    struct Node {
        uint64_t mWeight;
        int mParent;
    };
    using Item = std::pair<uint64_t, int>; // weight, node
    std::vector<Node> nodes;
    std::vector<int> leafOf(freq.size(), -1);
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (size_t s = 0; s < freq.size(); ++s) {
        if (freq[s] == 0)
            continue;
        leafOf[s] = int(nodes.size());
        heap.emplace(freq[s], int(nodes.size()));
        nodes.push_back({freq[s], -1});
    }
    while (heap.size() > 1) {
        const Item a = heap.top();
        heap.pop();
        const Item b = heap.top();
        heap.pop();
        const int parent = int(nodes.size());
        nodes.push_back({a.first + b.first, -1});
        nodes[size_t(a.second)].mParent = parent;
        nodes[size_t(b.second)].mParent = parent;
        heap.emplace(a.first + b.first, parent);
    }
    std::vector<uint8_t> lengths(freq.size(), 0);
    for (size_t s = 0; s < freq.size(); ++s)
        for (int node = leafOf[s]; node >= 0 && nodes[size_t(node)].mParent >= 0; node = nodes[size_t(node)].mParent)
            ++lengths[s];
    return lengths;
}

// A complete code of at most maxBits per symbol over at least two symbols,
// the shape every inflater accepts.
std::vector<uint8_t> CodeLengths(std::vector<uint32_t> freq, int maxBits)
{
    int used = int(std::count_if(freq.begin(), freq.end(), [](uint32_t f) { return f > 0; }));
    for (size_t s = 0; used < 2 && s < freq.size(); ++s)
        if (freq[s] == 0) {
            freq[s] = 1;
            ++used;
        }
    for (;;) {
        std::vector<uint8_t> lengths = HuffmanLengths(freq);
        if (*std::max_element(lengths.begin(), lengths.end()) <= maxBits)
            return lengths;
        // Flatter frequencies give a shallower tree; all equal fit any limit here.
        for (uint32_t& f : freq)
            f = f == 0 ? 0 : (f + 1) / 2;
    }
}

// The canonical codes for the lengths, bit-reversed for writing lowest bit first.
std::vector<uint16_t> CanonicalCodes(const std::vector<uint8_t>& lengths)
{
    std::array<uint16_t, kMaxCodeBits + 2> count{};
    for (uint8_t length : lengths)
        ++count[length];
    count[0] = 0;
    std::array<uint16_t, kMaxCodeBits + 2> next{};
    for (int bits = 1, code = 0; bits <= kMaxCodeBits; ++bits) {
        code = (code + count[size_t(bits - 1)]) << 1;
        next[size_t(bits)] = uint16_t(code);
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        const int length = lengths[s];
        if (length == 0)
            continue;
        const uint16_t code = next[size_t(length)]++;
        uint16_t reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed = uint16_t(reversed | (((code >> bit) & 1) << (length - 1 - bit)));
        codes[s] = reversed;
    }
    return codes;
}

// One literal (mDistance 0: mValue is the byte) or one match (mValue is its length).
struct Symbol {
    uint16_t mValue;
    uint16_t mDistance;
};

// One entry of the run-length coded list of code lengths.
struct LengthToken {
    uint8_t mSymbol; // 0-15 a length; 16 repeats the last, 17 and 18 repeat zero
    uint8_t mExtra;  // the repeat count's extra bits
};

constexpr std::array<uint8_t, 19> kTokenExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

std::vector<LengthToken> RunLengthTokens(const std::vector<uint8_t>& lengths)
{
    std::vector<LengthToken> tokens;
    for (size_t i = 0; i < lengths.size();) {
        const uint8_t value = lengths[i];
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == value)
            ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<size_t>(run, 138))
                tokens.push_back({18, uint8_t(std::min<size_t>(run, 138) - 11)});
            if (run >= 3) {
                tokens.push_back({17, uint8_t(run - 3)});
                run = 0;
            }
        } else {
            tokens.push_back({value, 0});
            for (--run; run >= 3; run -= std::min<size_t>(run, 6))
                tokens.push_back({16, uint8_t(std::min<size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run)
            tokens.push_back({value, 0});
    }
    return tokens;
}

// The codes one block is written with.
struct BlockCodes {
    std::vector<uint8_t> mLitLenLengths;
    std::vector<uint8_t> mDistanceLengths;
};

BlockCodes FixedCodes()
{
    BlockCodes codes;
    codes.mLitLenLengths.assign(kFixedLitLenSymbols, 8);
    std::fill(codes.mLitLenLengths.begin() + 144, codes.mLitLenLengths.begin() + 256, 9);
    std::fill(codes.mLitLenLengths.begin() + 256, codes.mLitLenLengths.begin() + 280, 7);
    codes.mDistanceLengths.assign(kDistanceSymbols, 5);
    return codes;
}

// Gathers the symbols of one stretch of the data and writes them as the
// cheapest of a dynamic, a fixed or a stored block.
class BlockWriter {
public:
    BlockWriter(const uint8_t* data, BitWriter& bits) : mData(data), mBits(bits) {}

    bool Full() const { return mSymbols.size() >= kBlockSymbols; }
    void Literal(size_t pos)
    {
        mSymbols.push_back({mData[pos], 0});
        mEnd = pos + 1;
    }
    void Copy(size_t pos, const Match& match)
    {
        mSymbols.push_back({uint16_t(match.mLength), uint16_t(match.mDistance)});
        mEnd = pos + match.mLength;
    }

    void Flush(bool final)
    {
        std::vector<uint32_t> litLenFreq(kLitLenSymbols, 0), distanceFreq(kDistanceSymbols, 0);
        for (const Symbol& symbol : mSymbols) {
            if (symbol.mDistance == 0) {
                ++litLenFreq[symbol.mValue];
            } else {
                ++litLenFreq[size_t(257 + LengthCode(symbol.mValue))];
                ++distanceFreq[size_t(DistanceCode(symbol.mDistance))];
            }
        }
        litLenFreq[kEndOfBlock] = 1;
        BlockCodes dynamic{CodeLengths(litLenFreq, kMaxCodeBits), CodeLengths(distanceFreq, kMaxCodeBits)};
        const Header header = MakeHeader(dynamic);
        const BlockCodes fixed = FixedCodes();
        const uint64_t dynamicBits = header.mBits + DataBits(litLenFreq, distanceFreq, dynamic);
        const uint64_t fixedBits = DataBits(litLenFreq, distanceFreq, fixed);
        const size_t raw = mEnd - mStart;
        const uint64_t storedBits = (std::max<size_t>(1, (raw + kStoredMax - 1) / kStoredMax)) * 48 + uint64_t(raw) * 8;
        if (storedBits < std::min(dynamicBits, fixedBits)) {
            WriteStored(final);
        } else {
            mBits.Put(final ? 1 : 0, 1);
            if (dynamicBits < fixedBits) {
                mBits.Put(2, 2);
                WriteHeader(header);
                WriteSymbols(dynamic);
            } else {
                mBits.Put(1, 2);
                WriteSymbols(fixed);
            }
        }
        mSymbols.clear();
        mStart = mEnd;
    }

private:
    struct Header {
        int mLitLenCount = 0;
        int mDistanceCount = 0;
        int mOrderCount = 0;
        std::vector<LengthToken> mTokens;
        std::vector<uint8_t> mTokenLengths;
        uint64_t mBits = 0;
    };

    static Header MakeHeader(const BlockCodes& codes)
    {
        Header header;
        header.mLitLenCount = kLitLenSymbols;
        while (header.mLitLenCount > 257 && codes.mLitLenLengths[size_t(header.mLitLenCount - 1)] == 0)
            --header.mLitLenCount;
        header.mDistanceCount = kDistanceSymbols;
        while (header.mDistanceCount > 1 && codes.mDistanceLengths[size_t(header.mDistanceCount - 1)] == 0)
            --header.mDistanceCount;
        std::vector<uint8_t> lengths(codes.mLitLenLengths.begin(), codes.mLitLenLengths.begin() + header.mLitLenCount);
        lengths.insert(lengths.end(), codes.mDistanceLengths.begin(),
                       codes.mDistanceLengths.begin() + header.mDistanceCount);
        header.mTokens = RunLengthTokens(lengths);
        std::vector<uint32_t> tokenFreq(kCodeLengthOrder.size(), 0);
        for (const LengthToken& token : header.mTokens)
            ++tokenFreq[token.mSymbol];
        header.mTokenLengths = CodeLengths(tokenFreq, kMaxCodeLengthBits);
        header.mOrderCount = int(kCodeLengthOrder.size());
        while (header.mOrderCount > 4 && header.mTokenLengths[kCodeLengthOrder[size_t(header.mOrderCount - 1)]] == 0)
            --header.mOrderCount;
        header.mBits = 5 + 5 + 4 + 3 * uint64_t(header.mOrderCount);
        for (const LengthToken& token : header.mTokens)
            header.mBits += header.mTokenLengths[token.mSymbol] + kTokenExtraBits[token.mSymbol];
        return header;
    }

    static uint64_t DataBits(const std::vector<uint32_t>& litLenFreq, const std::vector<uint32_t>& distanceFreq,
                             const BlockCodes& codes)
    {
        uint64_t bits = 0;
        for (size_t s = 0; s < litLenFreq.size(); ++s)
            bits += uint64_t(litLenFreq[s]) * (codes.mLitLenLengths[s] + (s > 256 ? kLengthExtra[s - 257] : 0));
        for (size_t s = 0; s < distanceFreq.size(); ++s)
            bits += uint64_t(distanceFreq[s]) * (codes.mDistanceLengths[s] + kDistanceExtra[s]);
        return bits;
    }

    void WriteHeader(const Header& header)
    {
        mBits.Put(uint32_t(header.mLitLenCount - 257), 5);
        mBits.Put(uint32_t(header.mDistanceCount - 1), 5);
        mBits.Put(uint32_t(header.mOrderCount - 4), 4);
        for (int i = 0; i < header.mOrderCount; ++i)
            mBits.Put(header.mTokenLengths[kCodeLengthOrder[size_t(i)]], 3);
        const std::vector<uint16_t> codes = CanonicalCodes(header.mTokenLengths);
        for (const LengthToken& token : header.mTokens) {
            mBits.Put(codes[token.mSymbol], header.mTokenLengths[token.mSymbol]);
            mBits.Put(token.mExtra, kTokenExtraBits[token.mSymbol]);
        }
    }

    void WriteSymbols(const BlockCodes& lengths)
    {
        const std::vector<uint16_t> litLen = CanonicalCodes(lengths.mLitLenLengths);
        const std::vector<uint16_t> distance = CanonicalCodes(lengths.mDistanceLengths);
        for (const Symbol& symbol : mSymbols) {
            if (symbol.mDistance == 0) {
                mBits.Put(litLen[symbol.mValue], lengths.mLitLenLengths[symbol.mValue]);
                continue;
            }
            const int lengthCode = LengthCode(symbol.mValue);
            const size_t lengthSymbol = size_t(257 + lengthCode);
            mBits.Put(litLen[lengthSymbol], lengths.mLitLenLengths[lengthSymbol]);
            mBits.Put(uint32_t(symbol.mValue - kLengthBase[size_t(lengthCode)]), kLengthExtra[size_t(lengthCode)]);
            const int distanceCode = DistanceCode(symbol.mDistance);
            mBits.Put(distance[size_t(distanceCode)], lengths.mDistanceLengths[size_t(distanceCode)]);
            mBits.Put(uint32_t(symbol.mDistance - kDistanceBase[size_t(distanceCode)]),
                      kDistanceExtra[size_t(distanceCode)]);
        }
        mBits.Put(litLen[kEndOfBlock], lengths.mLitLenLengths[kEndOfBlock]);
    }

    // The block's bytes as they are, in pieces of at most 65535 bytes.
    void WriteStored(bool final)
    {
        size_t pos = mStart;
        do {
            const size_t piece = std::min(kStoredMax, mEnd - pos);
            const bool last = pos + piece == mEnd;
            mBits.Put(final && last ? 1 : 0, 1);
            mBits.Put(0, 2);
            mBits.AlignToByte();
            mBits.Put(uint32_t(piece), 16);
            mBits.Put(uint32_t(piece) ^ 0xFFFFu, 16);
            mBits.PutBytes(mData + pos, piece);
            pos += piece;
        } while (pos < mEnd);
    }

    const uint8_t* mData;
    BitWriter& mBits;
    std::vector<Symbol> mSymbols;
    size_t mStart = 0; // the data the gathered symbols stand for
    size_t mEnd = 0;
};

// Lazy matching as zlib does it at its best level: a match is taken only
// when the next place does not start a longer one.
void Parse(const uint8_t* data, size_t size, BlockWriter& blocks)
{
    Matcher matcher(data, size);
    auto next = [&](size_t pos) { return pos < size ? matcher.FindAndInsert(pos) : Match{}; };
    size_t pos = 0;
    Match current = next(pos);
    while (pos < size) {
        if (blocks.Full())
            blocks.Flush(false);
        if (current.mLength < kMinMatch) {
            blocks.Literal(pos);
            current = next(++pos);
            continue;
        }
        size_t entered = pos + 1;
        if (current.mLength < kMaxMatch && pos + 1 < size) {
            const Match later = matcher.FindAndInsert(pos + 1);
            if (later.mLength > current.mLength) {
                blocks.Literal(pos++);
                current = later;
                continue;
            }
            entered = pos + 2;
        }
        blocks.Copy(pos, current);
        pos += current.mLength;
        for (; entered < pos; ++entered)
            matcher.Insert(entered);
        current = next(pos);
    }
    blocks.Flush(true);
}

} // namespace

std::vector<uint8_t> DeflateForFastInflate(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out = {0x78, 0xDA}; // deflate with a 32 KiB window, best compression
    BitWriter bits(out);
    BlockWriter blocks(data, bits);
    Parse(data, size, blocks);
    bits.AlignToByte();
    const uLong adler = adler32_z(adler32(0, nullptr, 0), data, size);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(adler >> shift));
    return out;
}

} // namespace Kova
