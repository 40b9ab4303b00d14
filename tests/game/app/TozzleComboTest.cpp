// The drop-down selector: the closing click does not reopen the list in the
// same update, selection by a clicked line, and the drawing of an empty box.

#include "game/app/TozzleCombo.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/PopupList.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/app/TestApp.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

struct Chosen : TozzleComboListener
{
    void ComboSelected(int comboId, int line, int value) override
    {
        mId = comboId;
        mLine = line;
        mValue = value;
    }
    int mId = -1, mLine = -1, mValue = -1;
};

class TozzleComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mCombo.Resize(100, 100, 120, 24);
        for (const char* line : {"Breakfast", "Lunch", "Dinner"})
            mCombo.AddLine(DualString(line));
        mApp.mWidgetManager->AddChild(&mCombo);
    }
    void TearDown() override
    {
        // A test may end with the list still shown, as the first one does. The box is then taken
        // out of the manager, because mCombo is destroyed before mApp and the manager would be
        // left with a dangling pointer.
        mCombo.GetPopup()->Close();
        mApp.mWidgetManager->RemoveChild(&mCombo);
    }

    KovaTest::TestApp mApp;
    Chosen mChosen;
    TozzleCombo mCombo{7, &mChosen};
};

TEST_F(TozzleComboTest, ClosingClickDoesNotReopenInTheSameUpdate)
{
    mCombo.MouseDown(5, 5, 1);
    ASSERT_TRUE(mCombo.GetPopup()->IsShown());
    mCombo.GetPopup()->Close(); // as a click outside closes it
    mCombo.MouseDown(5, 5, 1);
    EXPECT_FALSE(mCombo.GetPopup()->IsShown()) << "the same update's click is the one that closed it";
    // The update ends the hold set by the closing click; the same press that was ignored before it
    // now opens the list.
    mCombo.Update();
    mCombo.MouseDown(5, 5, 1);
    EXPECT_TRUE(mCombo.GetPopup()->IsShown());
}

TEST_F(TozzleComboTest, ClickedLineIsSelectedAndReported)
{
    mCombo.LineClicked(7, 2, 1);
    EXPECT_EQ(mCombo.GetSelected(), 2);
    EXPECT_EQ(mChosen.mId, 7);
    EXPECT_EQ(mChosen.mLine, 2);
    EXPECT_EQ(mChosen.mValue, 1);
    // With three lines the valid ones are 0 to 2. Values below and above leave the selection at 2
    // instead of clamping or clearing it.
    for (int line : {-1, 3, 9})
    {
        mCombo.SetSelected(line);
        EXPECT_EQ(mCombo.GetSelected(), 2) << line;
    }
}

TEST_F(TozzleComboTest, EmptyBoxDrawsOnlyItsFrame)
{
    mCombo.Clear();
    MemoryImage canvas;
    canvas.Create(120, 24);
    Graphics g(&canvas);
    mCombo.Draw(&g);
    const uint32_t* bits = canvas.GetBits();
    int black = 0;
    int white = 0;
    for (int i = 0; i < 120 * 24; ++i)
    {
        // The mask drops the alpha byte, so only the colour counts.
        black += (bits[i] & 0xFFFFFF) == 0;
        white += (bits[i] & 0xFFFFFF) == 0xFFFFFF;
    }
    // Two full rows of 120 and two sides of 22 make 284 black pixels. With the 2596 white ones
    // that is 2880, all of 120 by 24, so no other colour can occur.
    EXPECT_EQ(black, 2 * 120 + 2 * 22) << "the one-pixel frame";
    EXPECT_EQ(white, 118 * 22);
}

} // namespace
