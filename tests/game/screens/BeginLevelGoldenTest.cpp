// Screenshots of the begin-level screen drawn in software and compared with
// committed pictures: the characters page with eleven customer types (rows
// of six and five), the choice page with three offers, the roulette at its
// sixtieth update, and the introduction of the dog-bag customer with its NEW
// mark.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/screens/BeginLevelCharWidget.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

/// Updates a transition runs from request to its end.
constexpr int kTransition = 50;

std::string Golden(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png";
}

class BeginLevelGoldenTest : public MenuFixture {
protected:
    /// The begin-level screen of the play level, with the generator seeded.
    BeginLevelScreen* Open(int newest, int play)
    {
        StartGame(newest);
        if (!mApp)
            return nullptr;
        FinishIntro();
        mProfile->mPlayLevel = play;
        RandomSeed(4242);
        mApp->GoToLevelStart();
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return dynamic_cast<BeginLevelScreen*>(mApp->mBeginLevelScreen);
    }
    void ExpectScreen(const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight, Golden(name));
    }
};

TEST_F(BeginLevelGoldenTest, CharactersPageWithElevenTypes)
{
    BeginLevelScreen* screen = Open(20, 14);
    if (!mApp)
        return;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mBoard, nullptr);
    ASSERT_GE(screen->mBoard->mQueue.size(), 11u);
    int type = 0;
    for (auto& customer : screen->mBoard->mQueue)
        customer->mType = type++ % 11;
    screen->BuildCharWidgets();
    ASSERT_EQ(screen->mCharWidgets.size(), 11u);
    EXPECT_EQ(screen->mCharWidgets[6]->mY - screen->mCharWidgets[0]->mY, 62) << "rows of 6 and 5";
    EXPECT_EQ(screen->mInfoBox->mType, 0) << "the first NEW type is shown";
    ASSERT_TRUE(RunUpdates(*mApp, 5));
    ExpectScreen("beginlevel_characters");
}

TEST_F(BeginLevelGoldenTest, ChoicePageWithThreeOffers)
{
    BeginLevelScreen* screen = Open(7, 7);
    if (!mApp)
        return;
    ASSERT_NE(screen, nullptr);
    auto* choice = dynamic_cast<ItemChooseDialog*>(mApp->GetDialog(ItemChooseDialog::kId));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->mRows.size(), 3u);
    ExpectScreen("beginlevel_choice");

    // The roulette, sixty updates after the random button.
    KovaTest::ClickWidget(*mApp, screen->mRandomButton);
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    EXPECT_TRUE(choice->mRandomPick);
    ExpectScreen("beginlevel_roulette");
}

TEST_F(BeginLevelGoldenTest, DogBagIntroductionWithItsNewMark)
{
    StartGame(4);
    if (!mApp)
        return;
    FinishIntro();
    CustomerIntroDialog intro(CUSTOMER_DOGBAG);
    BeginLevelCharWidget box(nullptr, CUSTOMER_DOGBAG);
    box.mIsNew = true;
    intro.ShowCharacter(&box);
    MemoryImage shot;
    shot.Create(800, 600);
    Graphics g(&shot);
    g.SetColor(Color(0x203040));
    g.FillRect(0, 0, 800, 600);
    g.Translate((800 - intro.mWidth) / 2, 80);
    intro.Draw(&g);
    KovaTest::ExpectMatchesGoldenPng(shot.GetBits(), 800, 600, Golden("customer_intro_dogbag"));
}

} // namespace
