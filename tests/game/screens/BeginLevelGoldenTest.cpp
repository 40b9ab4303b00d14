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
#include "tests/game/screens/LevelScreenFixtures.h"

namespace {

using namespace Kova;
using KovaTest::RunUpdates;
using KovaTest::ScreenGolden;

class BeginLevelGoldenTest : public KovaTest::BeginLevelFixture {
protected:
    void ExpectScreen(const std::string& name) { KovaTest::ExpectScreenMatchesGolden(*mApp, name); }
};

TEST_F(BeginLevelGoldenTest, CharactersPageWithElevenTypes)
{
    BeginLevelScreen* screen = OpenElevenTypes();
    if (!mApp)
        return;
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mCharWidgets.size(), 11u);
    EXPECT_EQ(screen->mCharWidgets[6]->mY - screen->mCharWidgets[0]->mY, 62) << "rows of 6 and 5";
    EXPECT_EQ(screen->mInfoBox->mType, 0) << "the first NEW type is shown";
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
    KovaTest::ExpectMatchesGoldenPng(shot.GetBits(), 800, 600, ScreenGolden("customer_intro_dogbag"));
}

} // namespace
