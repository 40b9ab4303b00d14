#pragma once
// The comic page of the story screen: one panel of a story at a time (its
// picture in a frame, narration texts and speech bubbles) with arrows to
// page through the panels. The office picture gets a running clock, and the
// ending's panels show the ship's bridge: a scrolling starfield, a porthole
// and the blinking eyes of the three critics.

#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "game/board/AnimHelper.h"
#include "game/progress/StoryParser.h"
#include "game/screens/StoryItems.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Kova {

class Font;
class Image;
class StoryScreen;

class StoryDialog : public SimpleDialog {
public:
    static constexpr int kId = 11;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 520;
    /// The arrow buttons' ids.
    static constexpr int kPrevId = 0;
    static constexpr int kNextId = 1;

    /// A non-modal dialog of the screen's story, at panel 0 of story 0 until shown.
    explicit StoryDialog(StoryScreen* screen);
    ~StoryDialog() override;

    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
    void Draw(Graphics* g) override;
    void KeyChar(uint16_t ch) override;
    using SimpleDialog::MouseDown;
    /// Clicks on the page do nothing; only the arrows page.
    void MouseDown(int x, int y, int button, int clickCount) override;
    void ButtonActivated(int id) override;

    /// Shows the panel of the story (an empty panel outside the file).
    void ShowPanel(int story, int panel);
    /// Leaves the story for what follows it.
    void FinishStory();

    float mClockTime = 0.0f;         ///< minutes shown by the office clock
    bool mShowClock = false;         ///< the picture gets the clock hands
    bool mAliensEnding = false;      ///< the panel is the ship scene
    bool mAliensStarted = false;     ///< the ship's pictures and animations are set up
    bool mSecondGame = false;        ///< the current player plays the second game
    std::array<AnimHelper, 3> mEyes; ///< left, centre and right critic
    Image* mPanelImage = nullptr;
    std::map<std::string, SharedImageHandle> mImageCache; ///< every picture shown, by path
    std::unique_ptr<DialogButton> mNextButton;
    int mPanelCount = 1;
    std::unique_ptr<DialogButton> mPrevButton;
    StoryScreen* mScreen;
    float mSpaceScroll = 0.0f;
    std::list<StoryBubbleItem> mBubbles;
    std::list<StoryTextItem> mTexts;
    int mStory = 0;
    int mPanel = 0;
    /// The story font with its outline in the bubbles' white, for dark text on bubbles.
    std::unique_ptr<Font> mBubbleFont;

private:
    void LoadPanel(const StoryPanel& elements);
    void LoadPicture(const std::string& name);
    void StartAliens();
    void UpdateAliens();
    void DrawPanel(Graphics* g);
    void DrawAliens(Graphics* g);
    void DrawBubble(Graphics* g, const StoryBubbleItem& item);
    void DrawText(Graphics* g, const StoryTextItem& item, int px, int w, int h);
};

/// True when a picture name from the story file stays inside the story
/// picture folder: no "..", no leading '/' and no '\\'.
[[nodiscard]] bool IsSafeStoryPicture(const std::string& name);

} // namespace Kova
