#pragma once
// The board's host and level source for the game's benchmarks: one endless
// level at index 0 whose stations and customers the benchmark adds in
// LoadLevelForBoard; everything else the board asks of its host does nothing.
#include "OruLib/DualString.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/levels/LevelSettings.h"

namespace KovaBench {

class BenchBoardHost : public Kova::BoardHost, public Kova::BoardLevelSource {
public:
    Kova::TozzleProfile* GetBoardProfile() override { return nullptr; }
    Kova::BoardLevelSource* GetBoardLevelSource() override { return this; }
    void EndBoardLevel(bool, int) override {}
    void ShowBoardOptions(bool) override {}
    void SelectBoardSong(int) override {}
    void ResetBoardCursor() override {}
    void ClearTrophyQueue() override {}
    bool AddChallengeScore(Kova::TozzleProfile&, int, int, int, int) override { return false; }
    int AskRetry(const Kova::DualString&, const Kova::DualString&) override { return 2; }
    void EndProgram(int) override {}
    Kova::DualString GetLoadErrorText() const override { return Kova::DualString(); }
    const Kova::LevelSettings& GetCurrentSettings() const override { return mSettings; }
    bool HasLevel(int index) const override { return index == 0; }
    bool QueueMoreCustomers(Kova::Board&) override { return false; }

    Kova::LevelSettings mSettings;
};

} // namespace KovaBench
