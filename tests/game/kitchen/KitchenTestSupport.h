#pragma once
// Shared by the kitchen station tests: an item with a fixed hit rectangle
// and top offset, so that distance and overlap rules can be checked without
// pictures; sound ids for a scope; a board in a lesson.

#include "game/app/GameQueries.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/resources/ResourceIds.h"

#include <utility>
#include <vector>

namespace KovaTest {

/// A plain item whose hit rectangle is w x h centred on its position and whose top lies `top` above it.
class BoxItem : public Kova::Item
{
public:
    BoxItem(Kova::ItemType type, float x, float y, int w = 20, int h = 20, int top = 10)
        : Item(type), mW(w), mH(h), mTop(top)
    {
        SetXY(x, y);
    }
    Kova::Rect GetHitRect() override
    {
        return Kova::Rect(int(mX) - mW / 2, int(mY) - mH / 2, mW, mH);
    }
    int GetTopOffset() override { return mTop; }
    bool HitTestPixel(int x, int y) override { return ContainsPoint(x, y); }
    bool ContainsPoint(int x, int y) override
    {
        const Kova::Rect r = GetHitRect();
        return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
    }

    int mW;
    int mH;
    int mTop;
};

/// Gives sound ids distinct values for the length of a scope (they are all
/// unset until the game's resources load), and puts the old ones back.
class ScopedSoundIds
{
public:
    ScopedSoundIds(std::initializer_list<Kova::ResourceId> ids)
    {
        int value = 500;
        for (Kova::ResourceId id : ids) {
            int* slot = Kova::ResourceIds::GetSoundSlotById(id);
            mSaved.emplace_back(slot, *slot);
            *slot = value++;
        }
    }
    ~ScopedSoundIds()
    {
        for (auto& [slot, value] : mSaved)
            *slot = value;
    }
    ScopedSoundIds(const ScopedSoundIds&) = delete;
    ScopedSoundIds& operator=(const ScopedSoundIds&) = delete;

private:
    std::vector<std::pair<int*, int>> mSaved;
};

/// A board whose lesson step runs, for the lesson lengths.
class LessonBoard : public Kova::BoardState
{
public:
    bool IsPaused() const override { return false; }
    bool IsLevelRunning() const override { return true; }
    int GetLevelMode() const override { return 0; }
    Kova::TutorialMgr2* GetTutorialMgr() const override { return const_cast<Kova::TutorialMgr2*>(&mTutorial); }
    bool IsTutorialStepActive() const override { return true; }
    Kova::TutorialMgr2 mTutorial{nullptr};
};

} // namespace KovaTest
