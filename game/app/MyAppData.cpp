// Start-up data: the pak, the parameters, the string table and the data
// files the game reads before anything is drawn.

#include "game/app/GameGlobals.h"
#include "game/app/BuildSwitches.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/ToasterItem.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/StringIds.h"
#include "game/levels/LevelParser.h"
#include "game/progress/StoryParser.h"
#include "game/progress/TrophyMgr.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/app/SimpleOptionsDialog.h"
#include "OruLib/TextScanner.h"
#include "OruLib/TextUtil.h"

#include <climits>

namespace Kova {

namespace {

/// The status the program ends with when a data file cannot be had.
constexpr int kDataFailureStatus = 1;

bool gStringsLoaded = false;

} // namespace

std::vector<int> ParseSongOrder(const std::string& text)
{
    std::vector<int> order;
    if (text.empty())
        return order;
    TextScanner scanner(text);
    for (;;) {
        scanner.SkipWhitespace();
        int n = scanner.ReadInt(0);
        // n + 9 must stay a number; such songs do not exist anyway.
        if (n > 0 && n <= INT_MAX - 9)
            order.push_back(n + 9);
        scanner.SkipWhitespace();
        size_t pos = static_cast<size_t>(scanner.GetPos());
        if (pos >= text.size() || text[pos] != ',')
            break;
        scanner.SkipSeparator();
        if (scanner.IsAtEnd())
            break;
    }
    return order;
}

void MyApp::InitFileSystem()
{
    // Without the pak every file is read from the disk. The game's packer
    // always ends its pak with a check block, so one without is not whole.
    [[maybe_unused]] bool opened = OpenPak("Pelmorra2.pak", 0, PakCheckBlock::Required);
}

bool MyApp::LoadParams()
{
    return LoadProperties(IsTouchBuild() ? "properties/params_touch.xml" : "properties/params.xml", true, false, true);
}

void MyApp::LoadSongOrder()
{
    mSongOrder = ParseSongOrder(GetNarrowString("SongOrder", ""));
}

void MyApp::LoadWithRetry(const std::function<bool()>& load, const std::function<DualString()>& errorText,
                          const std::string& title)
{
    while (!load()) {
        if (AskRetry(errorText(), DualString(title)) == MsgBoxResult_Cancel) {
            EndProgram(kDataFailureStatus);
            return;
        }
    }
}

void MyApp::LoadStringTable()
{
    GameStrings::SetDefine(gIsMacBuild ? "mac" : "");
    if (!GameStrings::TryLoad("properties/strings.xml")) {
        Popup(GameStrings::Instance().GetErrorText(), false);
        EndProgram(kDataFailureStatus);
    }
}

void MyApp::SetCheatMode(bool on)
{
    gCheatSwitch = on;
    // A touch build's developer keys follow the switch both ways.
    if (on || IsTouchBuild())
        mDebugKeysEnabled = on;
}

void MyApp::CopyExpansionVisuals(LevelParser* parser)
{
    if (parser && parser == mGameExpParser.get())
        mGameParser->CopyRoomVisualsTo(*parser);
}

void MyApp::LoadStrings()
{
    if (gStringsLoaded)
        mTrophyMgr->ReleasePictures();
    LoadStringTable();
    mStartSteps.push_back("strings");
    OnStringsLoadedHook();
    if (gStringsLoaded)
        gItemChoiceMgr.BuildItemChoices(this);
    else
        gStringsLoaded = true;

    TrophyMgr& trophies = *mTrophyMgr;
    while (!trophies.LoadTrophies()) {
        if (AskRetry(trophies.GetErrorText(), DualString("TrophyMgr error")) == MsgBoxResult_Cancel) {
            EndProgram(kDataFailureStatus);
            return;
        }
        LoadStringTable();
    }

    // The framework's dialogs never see the table, only a lookup by index over it.
    const auto lookup = StringLookup(GameStrings::Instance());
    SimpleOptionsDialog::LoadStrings(lookup, StringId::kOptionsFirst, StringId::kOptionsLast);
    ProfileMgr::LoadProfileStrings(lookup, StringId::kProfileFirst, StringId::kProfileLast);

    StoryParser& story = *mStoryParser;
    LoadWithRetry([&story] { return story.LoadFile("properties/story.xml", false); },
                  [&story] { return story.GetErrorText(); }, "Story.xml error");

    SetString("HARDWARE_ACCEL_NOT_WORKING", GameStrings::Get(StringId::kHardwareAccelNotWorking));
    SetString("HARDWARE_ACCEL_CONFIRMATION", GameStrings::Get(StringId::kHardwareAccelConfirmation));
    SetString("HARDWARE_ACCEL_SWITCHED_ON", GameStrings::Get(StringId::kHardwareAccelSwitchedOn));
    SetString("FATAL_ERROR", GameStrings::Get(StringId::kFatalError));
    SetString("PLEASE_SET_COLOR_DEPTH", GameStrings::Get(StringId::kPleaseSetColorDepth));

    Dialog::DialogYesLabel = GameStrings::Get(StringId::kYes);
    Dialog::DialogNoLabel = GameStrings::Get(StringId::kNo);
    Dialog::DialogOkLabel = GameStrings::Get(StringId::kOk);
    Dialog::DialogCancelLabel = GameStrings::Get(StringId::kCancel);
    Dialog::DialogSwapButtons = SwapsDialogButtons();
    const DualString& separator = GameStrings::Get(StringId::kThousandsSeparator);
    gThousandsSeparator = separator.IsEmpty() ? 0 : static_cast<uint16_t>(separator.CharAt(0));
}

void MyApp::LoadData()
{
    InitItemDatabase();
    mStartSteps.push_back("itemdb");
    if (!LoadParams()) {
        // The base has shown what failed; a game without its parameters cannot run.
        EndProgram(kDataFailureStatus);
        return;
    }
    mStartSteps.push_back("params");
    mPartner = GetNarrowString("Partner", "");
    LoadSongOrder();
    SetupFolders();
    LoadStrings();

    CoordParser& coords = *mCoordParser;
    LoadWithRetry([&coords] { return coords.LoadFile("levels/Coords.xml", false); },
                  [&coords] { return coords.GetErrorText(); }, "Coords.xml error");
    mStartSteps.push_back("coords");
    gItemCoords = coords.GetItems().data();
    // The belt's and the toaster's looks of an item come from the same file.
    SetItemDisplayTypeSource(&coords);
    // The prototypes' nested-kind links read the belt flags of the records.
    gItemCombiner.Clear();
    RegisterToasterItem();
    gItemCombiner.CreatePrototypes();

    LevelParser& complexItems = *mComplexItemsParser;
    LoadWithRetry([&complexItems] { return complexItems.LoadFile("levels/ComplexItems.xml", false); },
                  [&complexItems] { return complexItems.GetErrorText(); }, "ComplexItems.xml error");
    mStartSteps.push_back("complexitems");
    gItemChoiceMgr.BuildItemChoices(this);

    LevelParser& game = *mGameParser;
    LoadWithRetry([&game] { return game.LoadGameFile("levels/Game.xml"); }, [&game] { return game.GetErrorText(); },
                  "Game.xml error");
    LevelParser& gameExp = *mGameExpParser;
    LoadWithRetry([&gameExp] { return gameExp.LoadGameFile("levels/GameExp.xml"); },
                  [&gameExp] { return gameExp.GetErrorText(); }, "GameExp.xml error");
    game.CopyRoomVisualsTo(gameExp);

    mIsWindowed = !GetBoolean("FullScreen", false);
    mFullScreenStretch = GetBoolean("FullScreenStretch", false);
    gLocalize = GetBoolean("Localize", false);
    mLoadingMusic = GetBoolean("LoadingMusic", false);
    SetCheatMode(GetBoolean("Cheat", false));
    mStartSteps.push_back("data");
}

} // namespace Kova
