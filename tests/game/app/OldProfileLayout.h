/*
 * Turns a profile's data into the bytes a given version would hold, appending them to one growing
 * buffer. The order of the calls is the file layout. Fields that came with later versions sit in
 * the middle of the stream behind version tests, so one wrong test shifts all that follows. Lists
 * go out as a count and then their items, built from the same few small writers.
 */
#pragma once
// Builds player files in the layouts of older data versions (102..111) byte
// by byte from the game data block's description, without the profile's own
// serialiser, so that the reader is checked against the layout itself.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/TozzleProfileData.h"

namespace KovaTest {

class OldProfileLayout
{
public:
    /// The whole player file: version word, then the block of that version.
    static std::vector<uint8_t> Build(int32_t v, const Kova::TozzleProfileData& p)
    {
        OldProfileLayout out;
        out.Int32(v);
        for (const Kova::TozzleGameRecord& game : p.mGames)
            out.Record(v, game);
        // Written index by index, one value of each array in turn, not array after array.
        for (int i = 0; i < 8; ++i) {
            out.Int32(p.mChallengeBest[i]);
            out.Int32(p.mRelaxServed[i]);
            out.Int32(p.mRelaxMoney[i]);
            out.Int32(p.mRelaxTime[i]);
            out.Int32(p.mRelaxSessions[i]);
        }
        out.Count(p.mLevelChoices.size());
        out.mBytes.insert(out.mBytes.end(), p.mLevelChoices.begin(), p.mLevelChoices.end());
        out.Flags({p.mExpansionLockSeen, p.mExpansionIntroShown, p.mRepeatTipPending, p.mDogBagTip,
                   p.mAnnoyingTip, p.mModeOption, p.mJukeboxShuffle, p.mStillBackground});
        // The eight flags above fill their byte, so this ninth one takes a byte of its own.
        if (v >= 110)
            out.Flags({p.mProfileOption});
        out.Int32(0); // the unused flag vector
        out.Int32(p.mTotalServed);
        out.Ints(p.mItemsServed);
        out.Ints(p.mServedByType);
        // Before 107 only the list at index 5 is written; from 107 on all six are.
        for (int m = v < 107 ? 5 : 0; m < 6; ++m)
            out.Ints(p.mServedByMood[m]);
        if (v >= 109)
            out.Ints(p.mChallengeTopMood);
        out.Int32(p.mSeenFlags);
        out.Int32(p.mHintCounter);
        if (v >= 105)
            out.Ints(p.mJukeboxExcluded);
        if (v >= 106) {
            out.Int32(p.mModeMeal);
            out.mBytes.push_back(static_cast<uint8_t>(p.mModeLevel));
        }
        if (v >= 108)
            out.Int32(p.mEndLevelHint);
        if (v >= 111)
            out.FlagVector(p.mTrophiesShared);
        return out.mBytes;
    }

    void Record(int32_t v, const Kova::TozzleGameRecord& game)
    {
        Int32(game.mRestartCount);
        Int32(game.mMaxLevel);
        Int32(game.mCurLevel);
        Int32(game.mTotal);
        // Stored in 16 bits, low byte first; any higher bits are dropped.
        mBytes.push_back(static_cast<uint8_t>(game.mTipCarryLevel));
        mBytes.push_back(static_cast<uint8_t>(game.mTipCarryLevel >> 8));
        Ints(game.mLevelScores);
        Count(game.mLevelRatings.size());
        for (float rating : game.mLevelRatings) {
            // The bit pattern is copied, the value is not converted: 1.0f goes out as 0x3F800000,
            // not as 1.
            uint32_t bits = 0;
            std::memcpy(&bits, &rating, 4);
            Int32(static_cast<int32_t>(bits));
        }
        Flags({game.mFinished, game.mStoryPending});
        FlagVector(game.mLevelExpert);
        if (v >= 104)
            Int32(game.mBestTotal);
    }
    void Int32(int32_t value)
    {
        // Low byte first, so 111 gives 6F 00 00 00. The shift works on the unsigned value, so
        // negative numbers keep their two's complement bytes.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
    void Count(size_t count)
    {
        Int32(static_cast<int32_t>(count));
        // Only a count above 50 is followed by these four marker bytes: 50 has none, 51 has them.
        // For flags the count is of bits, not bytes.
        if (count > 50)
            mBytes.insert(mBytes.end(), {'T', 'C', 'E', 'V'});
    }
    void Ints(const std::vector<int32_t>& values)
    {
        Count(values.size());
        for (int32_t value : values)
            Int32(value);
    }
    /// Up to 8 flags in one byte, the first in bit 0.
    void Flags(std::initializer_list<bool> flags)
    {
        FlagBits(std::vector<bool>(flags));
    }
    void FlagVector(const std::vector<bool>& flags)
    {
        Count(flags.size());
        FlagBits(flags);
    }
    void FlagBits(const std::vector<bool>& flags)
    {
        // Ten flags take two bytes, the tenth in bit 1 of the second. Spare high bits stay 0, and
        // an empty list adds nothing.
        for (size_t i = 0; i < flags.size(); i += 8) {
            uint8_t byte = 0;
            for (size_t b = 0; b < 8 && i + b < flags.size(); ++b)
                byte |= static_cast<uint8_t>(flags[i + b] ? 1u << b : 0u);
            mBytes.push_back(byte);
        }
    }

    std::vector<uint8_t> mBytes;
};

} // namespace KovaTest
