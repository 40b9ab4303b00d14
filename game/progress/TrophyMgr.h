#pragma once
// Stand-in of the trophy table.

#include "game/app/StandIn.h"
#include "OruLib/DualString.h"

namespace Kova {

class KovaAppBase;
class TozzleProfile;

class TrophyMgr : public StandIn
{
public:
    explicit TrophyMgr(KovaAppBase* app) : mApp(app) {}
    const char* StandInName() const override { return "TrophyMgr"; }
    /// Reads the trophy table; nothing is read yet.
    [[nodiscard]] bool LoadTrophies();
    /// Why the last load failed.
    DualString GetErrorText() const { return mErrorText; }
    /// Drops the trophy pictures before the table is rebuilt.
    void ReleasePictures() { ++mReleases; }
    /// Re-evaluates the trophies for a profile; -1 for no level mode.
    void CheckTrophies(TozzleProfile* /*profile*/, int /*mode*/) { ++mChecks; }
    /// Every trophy is earned.
    bool AreAllEarned() const { return mAllEarned; }

    KovaAppBase* mApp;
    DualString mErrorText;
    int mLoads = 0;
    int mReleases = 0;
    int mChecks = 0;
    bool mAllEarned = false;
};

} // namespace Kova
