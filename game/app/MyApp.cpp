#include "game/app/MyApp.h"

#include "game/app/DerivedImages.h"
#include "game/app/GameGlobals.h"
#include "game/app/LoadingScreen.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemTypeUtils.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/StoryParser.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/X3DSharedTexture.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>

namespace Kova {

bool gIsMacBuild = false;
bool gLocalize = false;
std::string gLanguage;
std::atomic<Font*> gLanguageFont{nullptr};
bool gRebuildScreens = false;

namespace {

/// The application event that asks the screens to rebuild.
constexpr int kRebuildScreensEvent = 12;

/// The game's own id at the social network; it switches the social login on
/// (whose platform calls do nothing here) and with it its settings.
constexpr const char* kSocialAppId = "kelvo-pelmorra2";

// Empties the resource globals (pictures and fonts null, sounds 0, as before
// the first load) and the label font: they named the objects just deleted.
void ClearResourceGlobals()
{
    for (const ResourceSlot& slot : gResourceSlots) {
        if (slot.mImage)
            *slot.mImage = nullptr;
        if (slot.mFont)
            *slot.mFont = nullptr;
        if (slot.mSound)
            *slot.mSound = 0;
    }
    gIdFromPointerStale = true;
    gLanguageFont.store(nullptr, std::memory_order_release);
}

} // namespace

MyApp::MyApp()
{
    mCompanyName = "Kelvo";
    mFullCompanyName = "Kelvo";
    mRegKey = "Kelvo\\Pelmorra2";
    mDemoPrefix = "demos/Pelmorra2-";
    mDemoFileName = mDemoPrefix + ".dmo";
    mProdName = "Pelmorra2";

    gAllowDirUnderscoreAlpha = false;
    gSharedTexturesEnabled = false;
    gSocialAppId = kSocialAppId;

    mDefaultIs3D = true;
    mAudio->mPauseMusicWhenMuted = true;
    mIdleWaits = true;
    mWidth = 800;
    mHeight = 600;

    mScreenSlots = {&mBeginLevelScreen, &mBoard,       &mCreditsScreen, &mEndLevelScreen, &mFameScreen,
                    &mLoadingScreen,    &mMainMenu,    &mMapScreen,     &mModeScreen,     &mStoryScreen};

    mProfileMgr = std::make_unique<MyProfileMgr>(this);
    mHighScoreMgr = std::make_unique<HighScoreMgr>(GetProfileHost());
    mGameParser = std::make_unique<LevelParser>();
    mGameExpParser = std::make_unique<LevelParser>();
    mComplexItemsParser = std::make_unique<LevelParser>();
    mCoordParser = std::make_unique<CoordParser>();
    mStoryParser = std::make_unique<StoryParser>();
    mTrophyMgr = std::make_unique<TrophyMgr>(this, mGameParser.get());
    mComplexItemsParser->mKeepDefinitionLists = true;
    // The game files' mode menus name items of the catalogue, built before they are read.
    for (LevelParser* parser : {mGameParser.get(), mGameExpParser.get()})
        parser->mChoiceLookup = [](const std::string& name) { return gItemChoiceMgr.FindChoiceIndex(name); };

    SetTitle();
    ConfigureResources();
}

void MyApp::SetTitle()
{
    DualString title("Pelmorra 2 v");
    title += mPlatform ? mPlatform->GetAppVersion() : std::string();
    mTitle = title;
}

void MyApp::ConfigureResources()
{
    mResourceManager->SetParamSub("sounds", "sounds");
    mResizable = true;
    mDefaultWindowScale = 0.55f;
}

MyApp::~MyApp()
{
    // The coordinate records and display types die with their parser: nothing may read them after.
    if (gItemCoords == mCoordParser->GetItems().data()) {
        gItemCoords = nullptr;
        SetItemDisplayTypeSource(nullptr);
    }
    mProfileMgr.reset();
    mHighScoreMgr.reset();
    mGameParser.reset();
    mGameExpParser.reset();
    mComplexItemsParser.reset();
    mCoordParser.reset();
    mStoryParser.reset();
    mTrophyMgr.reset();
    // The id belongs to this application: a later one starts with the feature off.
    gSocialAppId.Clear();
}

void MyApp::UpdateFrames()
{
    KovaAppBase::UpdateFrames();
    UpdateMusic();
    ShowSaveNotices();
    if (gRebuildScreens)
        gRebuildScreens = false;
}

// The settings file is saved too, so the quit dialog, which asks after this,
// counts a settings file that cannot be written.
void MyApp::SaveUserState()
{
    [[maybe_unused]] bool saved = mProfileMgr->SaveUsers();
    mHighScoreMgr->SaveIfDirty();
    saved = SaveSettingsFile();
}

void MyApp::ShutdownHook()
{
    RemoveScreens();
    RemoveTransition();
    DialogSkin::ReleaseCurrent();
    mResourceManager->DeleteResources("");
    ClearResourceGlobals();
    FreeGrayImageCache();
    FreeRoomImages();
    ReleaseDerivedCache();
    ClearItemGlobals();
}

void MyApp::ReadSettings()
{
    KovaAppBase::ReadSettings();
    SocialLoadState();
}

void MyApp::WriteSettings()
{
    KovaAppBase::WriteSettings();
    SocialSaveState();
}

// The chosen player goes with the settings.
bool MyApp::SaveSettingsFile()
{
    if (mProfileMgr && !mPlayingDemo && !mRecordingDemo)
        mProfileMgr->WriteCurrentChoice();
    return KovaAppBase::SaveSettingsFile();
}

void MyApp::SettingsLoaded()
{
    if (!mIsWindowed)
        mPlatform->ShowCursor(false);
}

void MyApp::GotFocus()
{
    KovaAppBase::GotFocus();
    if (mBoard)
        mBoard->MarkDirty();
}

void MyApp::LostFocus()
{
    KovaAppBase::LostFocus();
    if (mBoard)
        mBoard->MarkDirty();
}

void MyApp::EnterBackground()
{
    KovaAppBase::EnterBackground();
    if (GetDialogCount() == 0 && mBoard && !mTransition)
        static_cast<Board*>(mBoard)->HandleAppDeactivated();
}

void MyApp::HandleAppEvent(int code, AppEvent* event)
{
    KovaAppBase::HandleAppEvent(code, event);
    if (code == kRebuildScreensEvent)
        gRebuildScreens = true;
}

Dialog* MyApp::NewDialog(int id, bool modal, const DualString& title, const DualString& lines,
                         const DualString& footer, int buttonMode)
{
    auto* dialog = new SimpleDialog(id, modal, title, lines, footer, buttonMode);
    int w = std::max(dialog->mWidth, 500);
    int h = dialog->MeasureHeight(w);
    int y = h <= 400 ? 100 : (mHeight - h) / 2;
    if (h > 600)
        y = 600 - h;
    int x = (mWidth - w) / 2;
    dialog->Resize(x, y, w, h);
    return dialog;
}

TozzleProfile* MyApp::GetCurrentProfile()
{
    return static_cast<TozzleProfile*>(mProfileMgr->mCurrentProfile.Get());
}

LevelParser* MyApp::GetLevelParser()
{
    TozzleProfile* profile = GetCurrentProfile();
    if (profile && profile->mCurGame == 1)
        return mGameExpParser.get();
    return mGameParser.get();
}

void MyApp::EndProgram(int status)
{
    ExitNow(status);
}

int MyApp::AskRetry(const DualString& text, const DualString& title)
{
    return MsgBox(text, title, MsgBoxButtons_RetryCancel);
}

void MyApp::LoadingFinished()
{
    mYieldToLoader = false;
    mWaitForVSync = false;
    mHandedOver = true;
    ShowMainMenu(true);
    if (mTimeLoad)
        HandleDebugKey(KEY_F1 + 1);
}

} // namespace Kova
