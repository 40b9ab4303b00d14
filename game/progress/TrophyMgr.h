#pragma once
// Stand-in of the trophy table.

#include "game/app/StandIn.h"
#include "OruLib/DualString.h"

namespace Kova {

class KovaAppBase;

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

    KovaAppBase* mApp;
    DualString mErrorText;
    int mLoads = 0;
    int mReleases = 0;
};

} // namespace Kova
