#pragma once
// The full-screen overlay that runs a screen switch: it covers the screen,
// runs one application operation when the screen is covered, uncovers the
// new screen and removes itself. After a level it can first show a result
// badge. Dialogs handed to it close when the screen is covered.

#include "KovaAppFramework/widgets/Widget.h"

#include <list>

namespace Kova {

class Dialog;
class MyApp;

/// A MyApp operation run when the screen is covered.
using TransitionCallback = void (MyApp::*)();

class TransitionScreen : public Widget
{
public:
    /// Update at which the halves have closed, and the updates they take to open.
    static constexpr int kCloseTime = 19;
    /// Update at which the callback runs.
    static constexpr int kCoverCount = 31;
    /// Update at which the transition removes itself.
    static constexpr int kEndCount = 50;

    /// The callback runs on the application moved by adjust bytes (0 for
    /// every operation of MyApp itself).
    TransitionScreen(MyApp* app, TransitionCallback callback, int adjust, bool playSound);
    ~TransitionScreen() override = default;

    void Update() override;
    void DetachedFromManager(WidgetManager* manager) override;

    /// Shows a result badge first: 1 level up, 2 expert, 3 perfect, 4 a
    /// passed Challenge or Relax level; 0 or below none.
    void SetResultBadge(int badge);
    /// Kills the dialog when the screen is covered (at once from then on).
    void DeferKillDialog(Dialog* dialog);
    /// Kills every queued dialog in queue order.
    void KillDeferredDialogs();
    /// Draws the veil and the zooming badge; true while the badge run goes on.
    bool DrawResultBadge(Graphics* g);
    /// Fills the rectangle with 50-pixel bands of hue 0, 10, 20, ... (full
    /// saturation, middle lightness), then all of it in the last band's colour.
    static void DrawVeilBands(Graphics* g, int x, int y, int width, int height);

    /// The transition's clock: updates counted while no badge runs.
    [[nodiscard]] int GetClock() const { return mUpdateCount; }
    [[nodiscard]] int GetBadge() const { return mBadge; }
    [[nodiscard]] int GetBadgeCount() const { return mBadgeCount; }
    [[nodiscard]] int GetBadgeEnd() const { return mBadgeEnd; }

protected:
    MyApp* mApp;
    TransitionCallback mCallback;
    int mCallbackAdjust;
    int mBadgeCount = 0;
    int mBadgeEnd = 80;
    int mBadge = 0;
    std::list<Dialog*> mDeferredDialogs;
    int mCloseTime = kCloseTime;
    int mCoverCount = kCoverCount;
    bool mPlaySound;
    int mEndCount = kEndCount;

private:
    void RunCallback();
};

/// The game's transition: two halves of a giant bun close over the screen
/// and open on the next one.
class TransitionScreen_Buns : public TransitionScreen
{
public:
    using TransitionScreen::TransitionScreen;
    void Draw(Graphics* g) override;

    /// Top y of the top and the bottom half at a clock value.
    static std::pair<int, int> BunPositions(int clock, int screenHeight, int topHeight, int bottomHeight);
};

/// A transition that draws nothing over the switch; the game never makes one.
class TransitionScreen_TozzleBot : public TransitionScreen {
public:
    using TransitionScreen::TransitionScreen;
    void Draw(Graphics* /*g*/) override {}
};

} // namespace Kova
