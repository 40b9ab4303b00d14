#pragma once
// One high-score list (best first) and its entries, with their form in the
// high-score file.

#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <cstdint>
#include <vector>

namespace Kova {

class DataSync;

/// One entry of a high-score list; -1 (-1.0 for the rating) marks a field
/// the list does not use, and such a field is not written to the file.
class HighScoreInfo : public RefCount
{
public:
    HighScoreInfo() = default;
    ~HighScoreInfo() override = default;

    /// Reads or writes the entry's fields; reading starts from a fresh entry.
    void SyncHighScoreInfo(DataSync& sync);
    /// Reads or writes one entry of a list as an object reference: -1 and
    /// its fields for an entry not met before in the stream, else the number
    /// it was first written under. Reading a number no entry was read under
    /// (-2, no entry, included: a list shows no empty place) throws
    /// OruException naming the list position.
    static void SyncRef(DataSync& sync, RefHandle<HighScoreInfo>& entry, int32_t position);

    float mRating = -1.0f;  ///< average level rating (adventure)
    uint8_t mGame = 0;      ///< 0 base game, 1 second game
    int32_t mProfileId = -1;
    int32_t mLevel = -1;    ///< round (challenge) or current level (adventure)
    DualString mName;
    int32_t mServed = -1;   ///< customers served (challenge, relax)
    int32_t mScore = -1;
    int32_t mPlayThrough = -1; ///< how often the game was started again (adventure)
    int32_t mTime = -1;     ///< relax play time in hundredths of a second
};

class HighScoreList
{
public:
    /// Places shown and open to new entries.
    static constexpr int kCapacity = 10;

    virtual ~HighScoreList() = default;
    /// Reads or writes the count and every entry; an entry may refer back to
    /// one met earlier in the stream (the same entry again). A count the
    /// remaining bytes cannot hold, an empty entry or a reference to no entry
    /// read before throws OruException.
    void Sync(DataSync& sync);
    /// Holds fewer entries than its capacity (defaults fill it up).
    bool IsShort() const { return mEntries.size() < static_cast<size_t>(mCapacity); }

    int mCapacity = kCapacity;
    std::vector<RefHandle<HighScoreInfo>> mEntries; ///< best score first; may exceed the capacity
};

} // namespace Kova
