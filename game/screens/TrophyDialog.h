#pragma once
// The dialog that shows trophies: those a level just earned (the trophy
// manager's queue) or one trophy of the trophy case, each as its composed
// picture with its description below, and a button to close it. It posts the
// shown trophy to the social network when the application forwards those
// events. Developer keys add a rank section and sample trophies.

#include "game/progress/TrophyInfo.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include <memory>
#include <vector>

namespace Kova {

class TrophyMgr;

class TrophyDialog : public SimpleDialog
{
public:
    static constexpr int kId = 18;
    /// Width with the trophy section, and without it.
    static constexpr int kWideWidth = 720;
    static constexpr int kNarrowWidth = 600;
    /// A trophy's caption: its top below the section's heading, its width and
    /// line step; and the section's height, whose footer line ends it.
    static constexpr int kCaptionTop = 150;
    static constexpr int kCaptionWidth = 140;
    static constexpr int kCaptionLineSpacing = 14;
    static constexpr int kTrophyRowHeight = 230;
    /// The application event that marks the shown trophy as posted.
    static constexpr int kPostDoneEvent = 9;
    /// The application event that asks the social login to start.
    static constexpr int kLoginEvent = 7;

    /// Shows the trophy at table position singleIndex, or the queue for -1;
    /// a rank total above 0 adds the rank section of that game's titles.
    TrophyDialog(int game, int rankTotal, TrophyMgr* trophyMgr, int sampleMode, int singleIndex);
    ~TrophyDialog() override = default;

    /// Fills the shown trophies, chooses the sections and measures the dialog.
    void Layout();
    /// The trophy of the current page (the last when past the end), or null.
    TrophyInfo* GetShownTrophy() const;
    /// Trophies drawn side by side: the first four at most.
    int GetDrawnCount() const;
    /// The centre x of drawn trophy i in the dialog.
    int GetTrophyCentreX(int i) const;
    /// The string above the trophies: one or several new ones, or the trophy case's.
    int GetHeadingStringId() const;
    /// Posts the shown trophy, or starts the login first.
    void PostShownTrophy();
    /// Marks the shown trophy as posted in the current profile.
    void MarkShownTrophyShared();

    void Draw(Graphics* g) override;
    void HandleAppEvent(int type, AppEvent* event) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    void KeyChar(uint16_t ch) override;

    int mGame;
    int mCursorY = 0;
    int mSampleMode;
    int mPageIndex = 0;
    int mPageCount = 1;
    bool mShowRank = false;
    bool mShowTrophies = false;
    int mMargin = 60;
    int mRankTotal;
    int mSingleIndex;
    std::vector<RefHandle<TrophyInfo>> mShown;
    TrophyMgr* mTrophyMgr;
    /// The small and tiny fonts with a white rim, dark on the light dialog:
    /// the rank lines and the trophies' captions.
    std::unique_ptr<Font> mInkSmall;
    std::unique_ptr<Font> mInkTiny;
    std::unique_ptr<Font> mInkLabel; ///< the dark headings on the light dialog

private:
    void DrawSeparator(Graphics* g);
    void DrawTrophySection(Graphics* g);
    void DrawRankSection(Graphics* g);
    /// The sections drawn without a picture, for the height they take.
    int MeasureContent();
    void StepRank(bool up);
};

} // namespace Kova
