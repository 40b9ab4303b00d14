#pragma once
// The credits roll: the customers as a cast with their pictures, scenes of
// the story and the team's lines, laid out from the string table in one long
// column that scrolls up by itself and can be dragged. In title mode the
// product's title stands in for the cast.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/SharedImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/touch/TouchScrollWidget.h"
#include "OruLib/DualString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class CustomerAnim;
class DialogButton;
class Image;
class MyApp;

/// One line, text block or picture of the roll.
struct CreditEntry {
    CreditEntry();
    ~CreditEntry();
    CreditEntry(const CreditEntry&) = delete;
    CreditEntry& operator=(const CreditEntry&) = delete;

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mLineSpacing = -1;   ///< -1: the font's
    int mJustification = 0;  ///< -1 left, 0 centred, 1 right
    int mCell = -1;          ///< picture cell when no source rectangle is given; -1 the whole picture
    Color mColor = Color::White;
    Font* mFont = nullptr;   ///< null: no text
    Image* mPicture = nullptr;
    std::unique_ptr<CustomerAnim> mAnim; ///< drawn over the picture
    int mPictureX = 0;
    int mPictureY = 0;
    Rect mSourceRect;        ///< width 0 or less: the cell or the whole picture
    DualString mText;
    bool mUnderline = false; ///< a red bar under the text
};

class CreditsScreen : public Widget, public ButtonListener, public TouchScrollListener {
public:
    /// The back button's id.
    static constexpr int kBackId = 0;
    /// Where the roll starts: the content this far below the top of the screen.
    static constexpr int kStartScroll = -540;
    /// Pixels per update of the automatic scroll.
    static constexpr float kScrollSpeed = 0.2f;

    /// Builds the roll from the string table; title mode begins with the product title.
    CreditsScreen(MyApp* app, bool titleMode);
    ~CreditsScreen() override;

    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    /// Developer keys (cheat mode only): e m n p q r.
    void KeyChar(uint16_t ch) override;
    void ButtonActivated(int id) override;
    /// Moves the roll; false when it stopped at either end.
    bool TouchScroll(float delta) override;

    /// Lays the roll out again; reset starts it from the bottom, refresh re-reads the player's game.
    void BuildCredits(bool reset, bool refresh);
    /// BuildCredits keeping the scroll position.
    void RebuildCredits() { BuildCredits(false, true); }
    /// Skips the cast: shows the roll from just below it and drops the entries above.
    void JumpToEnd();

    int mTotalHeight = 0;
    MyApp* mApp;
    int mMinScroll = kStartScroll;
    std::vector<std::unique_ptr<CreditEntry>> mEntries;
    int mMaxScroll = 0;
    bool mSecondGame = false;
    std::map<std::string, SharedImageHandle, NoCaseLess> mStoryImages;
    bool mTitleMode;
    bool mPaused = false;
    /// Just below the cast; 0 when there is no cast (title mode), so a jump keeps everything.
    int mJumpMark = 0;
    float mScroll = kStartScroll;
    std::unique_ptr<TouchScrollWidget> mScroller;
    std::unique_ptr<DialogButton> mBackButton;
    /// FONT_LABEL and FONT_MEDIUM with a white outline, for dark text on the light roll.
    std::unique_ptr<Font> mPlainLabelFont;
    std::unique_ptr<Font> mPlainMediumFont;

private:
    CreditEntry& NewEntry();
    void AddTitleLine(const DualString& text, bool underline);
    void AddLine(const DualString& text, int justification, int spaceAfter, Color color, Font* font);
    void AddNameLine(const DualString& text, bool groupEnd);
    void AddCreditLines();
    void AddCastSection();
    void AddCastEntry(Image* picture, int id);
    void AddPictureEntry(Image* picture, const DualString& title, const DualString& text, const DualString& altText,
                         const Rect& source);
    /// The story picture named by the entry's "image"; its part to show in source.
    Image* LoadStoryPicture(int id, Rect& source);
    /// The entry's height as its text wraps in its width.
    static int MeasureHeight(const CreditEntry& entry);
    /// The font the entry's text is drawn in: dark text loses the dark outline.
    Font* DrawingFont(const CreditEntry& entry) const;
    void DrawText(Graphics* g, const CreditEntry& entry) const;
    /// The part of the entry's picture that is drawn.
    static Rect PictureSource(const CreditEntry& entry);
    void DrawPicture(Graphics* g, const CreditEntry& entry, const Rect& source) const;
};

} // namespace Kova
