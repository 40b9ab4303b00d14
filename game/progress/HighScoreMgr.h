#pragma once
// Stand-in of the high-score lists.

#include "game/app/StandIn.h"

namespace Kova {

class KovaAppBase;

class HighScoreMgr : public StandIn
{
public:
    explicit HighScoreMgr(KovaAppBase* app) : mApp(app) {}
    const char* StandInName() const override { return "HighScoreMgr"; }
    /// Reads the high-score file and fills short lists; nothing is read yet.
    void LoadWithDefaults() { ++mLoads; }
    /// Writes the file when it changed; nothing is written yet.
    void SaveIfDirty() { ++mSaves; }

    KovaAppBase* mApp;
    int mLoads = 0;
    int mSaves = 0;
};

} // namespace Kova
