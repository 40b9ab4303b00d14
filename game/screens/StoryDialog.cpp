/*
 * Pages through the panels of a story. ShowPanel clears what belongs to the old panel and sorts
 * the parsed elements into narration texts, bubbles and a picture or the ship scene, which the
 * drawing code then reads. The arrows come back through ButtonActivated, which shows a
 * neighbouring panel or ends in FinishStory, where the application is sent on. The picture cache
 * and the ship scene's setup outlive a change of panel, so paging back doesn't load them again.
 */
#include "game/screens/StoryDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Trace.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/StoryScreen.h"

#include <algorithm>

namespace Kova {

namespace {

/// The dialog's own button, hidden; it pages on like the right arrow.
constexpr int kOwnButtonId = 1000;
/// The arrows are at least this wide.
constexpr int kArrowMinWidth = 150;
/// The panel picture that gets the running clock.
constexpr const char* kClockPicture = "tozzlebot_office";
/// The panel "picture" that is the ship scene.
constexpr const char* kShipScene = "!aliens";
/// The last story, which leads to the credits.
constexpr int kLastStory = 8;

// mImage points at the global picture pointer, which StartAliens reads only after the resources
// have been extracted.
struct EyesPlace {
    Image** mImage;
    int mX;
    int mY;
};

} // namespace

// The two dots are looked for anywhere in the name, so "a..b" is refused as well. An empty name
// passes, but LoadPanel doesn't hand one on.
bool IsSafeStoryPicture(const std::string& name)
{
    return name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           (name.empty() || name[0] != '/');
}

StoryDialog::StoryDialog(StoryScreen* screen)
    : SimpleDialog(kId, false, GameStrings::Get(StringId::kStoryHeader), DualString(),
                   GameStrings::Get(StringId::kStoryButton), 3),
      mScreen(screen)
{
    // The white outline goes on a duplicate because FONT_MEDIUM itself still draws the untinted
    // narration.
    mBubbleFont = FONT_MEDIUM->Duplicate();
    mBubbleFont->SetLayerColor("Outline", Color(0xFFFFFFu));
    TozzleProfile* profile = mScreen->mApp->GetCurrentProfile();
    mSecondGame = profile && profile->mCurGame == 1;
    if (mYesButton)
        mYesButton->SetVisible(false);
    mPrevButton.reset(MakeArrowButton(kPrevId, this, true));
    mNextButton.reset(MakeArrowButton(kNextId, this, false));
    for (DialogButton* arrow : {mPrevButton.get(), mNextButton.get()}) {
        arrow->Resize(arrow->mX, arrow->mY, std::max(arrow->mWidth, kArrowMinWidth), arrow->mHeight);
        AddChild(arrow);
    }
    Resize(mX, mY, kWidth, kHeight);
}

StoryDialog::~StoryDialog()
{
    // The unique_ptr members own the arrows and free them after this body, so they must leave the
    // child list first.
    RemoveChild(mPrevButton.get());
    RemoveChild(mNextButton.get());
}

void StoryDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    // The arrows can be placed only once both exist; the constructor's closing Resize does that.
    if (!mPrevButton || !mNextButton)
        return;
    const int arrowY = h - mContentInsets.mBottom - mPrevButton->mHeight;
    mPrevButton->Move(mContentInsets.mLeft + 5, arrowY);
    mNextButton->Move(w - mContentInsets.mRight - mNextButton->mWidth - 5, arrowY);
}

void StoryDialog::ShowPanel(int story, int panel)
{
    MarkDirty();
    mStory = story;
    mPanel = panel;
    // Clearing the picture here and the ending flag below is what lets LoadPanel accept a picture
    // for the new panel.
    mPanelImage = nullptr;
    // A panel that isn't in the file keeps this count of 1, so the right arrow finishes the story
    // there.
    mPanelCount = 1;
    mTexts.clear();
    mBubbles.clear();
    mAliensEnding = false;
    mShowClock = false;
    // Five minutes pass per panel: panel 0 gives 1300, which is 21:40, and panel 3 gives 1315,
    // which is 21:55.
    mClockTime = 1300.0f + 5.0f * float(panel);
    const StoryParser& parser = *mScreen->mApp->mStoryParser;
    if (const StoryPanel* elements = parser.GetPanel(story, panel)) {
        mPanelCount = parser.GetPanelCount(story);
        LoadPanel(*elements);
    }
    mScreen->mApp->ResetFrameTiming(false);
    mPrevButton->SetVisible(panel > 0);
}

void StoryDialog::LoadPanel(const StoryPanel& elements)
{
    for (const RefHandle<StoryElement>& element : elements) {
        // The first picture that loads wins. After a refused or failed one, the next element with
        // a picture gets its turn.
        if (!mPanelImage && !mAliensEnding && !element->mImage.empty())
            LoadPicture(element->mImage);
        // An element that brought the picture still becomes a text or a bubble too.
        if (element->mIsText)
            mTexts.push_back(MakeStoryText(*element));
        else
            mBubbles.push_back(MakeStoryBubble(*element, FONT_MEDIUM));
    }
}

// The panel's picture, from the story folder; the ship scene instead for its
// mark. A name that would leave the folder shows no picture.
void StoryDialog::LoadPicture(const std::string& name)
{
    if (name == kShipScene) {
        mAliensEnding = true;
        StartAliens();
        return;
    }
    if (!IsSafeStoryPicture(name)) {
        LogText("Story picture refused: %s", name.c_str());
        return;
    }
    // Case is ignored in this comparison. The flag is set even if loading then fails, but the
    // hands are drawn only over a picture.
    if (CompareNoCase(PathFileName(name, true).c_str(), kClockPicture) == 0)
        mShowClock = true;
    const std::string path = "images/story/" + name;
    auto cached = mImageCache.find(path);
    if (cached != mImageCache.end()) {
        mPanelImage = cached->second.GetImage();
        return;
    }
    ImageRequest request(path);
    bool created = false;
    SharedImageHandle handle = mScreen->mApp->GetSharedImage(request, "", created);
    if (Image* image = handle.GetImage()) {
        mPanelImage = image;
        // mPanelImage is a bare pointer, so the cached handle keeps its picture held while the
        // dialog lives. A failed load isn't cached and is tried again on the next visit.
        mImageCache[path] = handle;
    }
}

void StoryDialog::StartAliens()
{
    if (mAliensStarted)
        return;
    // Set before loading, so a failure is reported once and not again on each ship panel. It also
    // lets the starfield and the eyes run on from panel to panel.
    mAliensStarted = true;
    MyApp& app = *mScreen->mApp;
    if (!app.mResourceManager->LoadResources("StoryEnd") || !ResourceIds::ExtractStoryEnd(*app.mResourceManager)) {
        app.ShowResourceError(true);
        return;
    }
    const EyesPlace places[] = {{&IMAGE_STORYEND_ALIEN_LEFT_EYES, 70, 103},
                                {&IMAGE_STORYEND_ALIEN_CENTER_EYES, 207, 119},
                                {&IMAGE_STORYEND_ALIEN_RIGHT_EYES, 344, 109}};
    for (size_t i = 0; i < mEyes.size(); ++i) {
        mEyes[i].SetImage(*places[i].mImage, places[i].mX, places[i].mY);
        mEyes[i].Play("pingpong", 300, 300, 10);
    }
    mSpaceScroll = 0.0f;
}

void StoryDialog::Update()
{
    SimpleDialog::Update();
    // While this flag is set the current panel is built again in place, which also measures its
    // bubbles again.
    if (gRebuildScreens)
        ShowPanel(mStory, mPanel);
    // The ship scene stands still while the application is out of focus.
    if (mScreen->mApp->mHasFocus && mAliensEnding)
        UpdateAliens();
}

void StoryDialog::UpdateAliens()
{
    for (AnimHelper& eyes : mEyes)
        if (eyes.Update())
            MarkDirty();
    // The starfield is drawn at whole pixels, so a step of 0.2 needs a redraw only about every
    // fifth update.
    const int before = int(mSpaceScroll);
    mSpaceScroll += 0.2f;
    if (int(mSpaceScroll) != before)
        MarkDirty();
}

void StoryDialog::MouseDown(int, int, int, int) {}

void StoryDialog::ButtonActivated(int id)
{
    if (id == kNextId || id == kOwnButtonId) {
        ++mPanel;
        if (mPanel >= mPanelCount)
            FinishStory();
        else
            ShowPanel(mStory, mPanel);
        return;
    }
    // Every other id counts as the left arrow; at panel 0 it just shows that panel again.
    if (mPanel > 0)
        --mPanel;
    ShowPanel(mStory, mPanel);
}

// Reached from the last panel and from the screen's skip link. A middle story such as 3 passes 4
// on in normal play, but -1 in a replay.
void StoryDialog::FinishStory()
{
    MyApp& app = *mScreen->mApp;
    const bool replay = mScreen->mReplay;
    if (mStory == 0) {
        if (replay)
            app.GoToMapOrStory(false, -1);
        else
            app.GoToLevelStart();
    } else if (mStory == kLastStory) {
        app.GoToCredits(replay, false);
    } else {
        app.GoToMapOrStory(false, replay ? -1 : mStory + 1);
    }
}

void StoryDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    if (ch >= '1' && ch <= '9') {
        // Keys count from 1 and stories from 0, so '3' opens story 2.
        ShowPanel(ch - '1', 0);
    } else if (ch == 'e' || ch == 18) {
        // Both keys restart the story, but only 'e' flips the flag that decides on the porthole.
        if (ch == 'e')
            mSecondGame = !mSecondGame;
        ShowPanel(mStory, 0);
    } else if (ch == 'm') {
        if (mPanel > 0)
            ShowPanel(mStory, mPanel - 1);
    } else if (ch == 'n') {
        // Unlike the right arrow, this key stops at the last panel instead of finishing the story.
        if (mPanel + 1 < mPanelCount)
            ShowPanel(mStory, mPanel + 1);
    } else if (ch == 'r') {
        ShowPanel(mStory, mPanel);
    } else if (ch == 'q') {
        mScreen->mApp->GoToMainMenu();
    }
}

} // namespace Kova
