// Buttons driven through the widget manager: hover, press, release outside,
// double clicks, the left-button-only mode, auto-repeat, the hover fade,
// touches with their slop band, the click sound and the bevel drawing.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::ButtonLog;

// Drives button widgets with scripted mouse, touch and update steps and compares what the listener
// heard, as one string, with the expected log. Table rows run on a fresh button each, while the
// fixture cases share the button set up in ButtonTest and look at counters, sounds, touches and
// fades. Both send input through the widget manager, so hit testing and enter and leave order are
// covered too. The drawing cases at the end need no manager: they set the pressed and hovered
// fields by hand and probe pixels. Buttons that are locals of a test must leave their parent
// before the test body ends.
struct ButtonCase {
    const char* name;
    // Runs after the button has joined the manager and before the script. A plain function pointer
    // is enough because the lambdas in the table capture nothing.
    void (*setup)(ButtonWidget&);
    const char* script; // the button covers (100, 100) .. (180, 130)
    // The full log in order, including the space after each entry; an empty string means that no
    // logged event may arrive.
    const char* log;
};

// Lets rows without special settings still name a function, since the test calls setup without
// checking for null.
void NoSetup(ButtonWidget&) {}

// Click counts are signed, and -1 stands for a single right click, which is still reported to the
// listener as 1. Dragging back onto a held button logs a new enter but no second down. The touch
// rows probe the slop edge: the button starts at x = 100, so x = 71 is 29 pixels out and
// activates, while x = 70 is 30 out and does not. A finger that lifts also ends the hover, hence
// leave after act.
const ButtonCase kButtonCases[] = {
    {"HoverEntersAndLeaves", NoSetup, "m 110 110;m 120 115;m 300 300", "enter(5) leave(5) "},
    {"PressAndReleaseOverActivates", NoSetup, "m 110 110;d 110 110 1;u 110 110 1", "enter(5) down(5,1) act(5) "},
    {"ReleaseOutsideDoesNotActivate", NoSetup, "m 110 110;d 110 110 1;m 300 300;u 300 300 1",
     "enter(5) down(5,1) leave(5) "},
    {"DraggingBackOnActivates", NoSetup, "m 110 110;d 110 110 1;m 300 300;m 120 120;u 120 120 1",
     "enter(5) down(5,1) leave(5) enter(5) act(5) "},
    {"DoubleClickReportsTwoClicks", NoSetup, "m 110 110;d 110 110 1;u 110 110 1;d 110 110 2;u 110 110 2",
     "enter(5) down(5,1) act(5) down(5,2) act(5) "},
    {"RightButtonIgnoredWhenLeftOnly", [](ButtonWidget& b) { b.mLeftButtonOnly = true; },
     "m 110 110;d 110 110 -1;u 110 110 -1", "enter(5) "},
    {"RightButtonPressesOtherwise", NoSetup, "m 110 110;d 110 110 -1;u 110 110 -1", "enter(5) down(5,1) act(5) "},
    {"RepeatAtDelayThenInterval",
     [](ButtonWidget& b) {
         // With 70 updates the repeats fall on updates 50, 60 and 70, which together with the
         // press itself makes four downs.
         b.mRepeatDelay = 50;
         b.mRepeatInterval = 10;
     },
     "m 110 110;d 110 110 1;t 70", "enter(5) down(5,1) down(5,1) down(5,1) down(5,1) "},
    {"RepeatNotYetBeforeTheDelay",
     [](ButtonWidget& b) {
         // The script stops at 49 updates, one short of the first repeat, so only the press is
         // logged.
         b.mRepeatDelay = 50;
         b.mRepeatInterval = 10;
     },
     "m 110 110;d 110 110 1;t 49", "enter(5) down(5,1) "},
    {"RepeatOnlyWhileOver", [](ButtonWidget& b) { b.mRepeatInterval = 10; }, "m 110 110;d 110 110 1;m 300 300;t 40",
     "enter(5) down(5,1) leave(5) "},
    {"IntervalAloneRepeats", [](ButtonWidget& b) { b.mRepeatInterval = 10; }, "m 110 110;d 110 110 1;t 20",
     "enter(5) down(5,1) down(5,1) down(5,1) "},
    {"TouchWithinSlopActivates", NoSetup, "T 0 110 110;T 1 71 110;T 2 71 110", "enter(5) down(5,1) act(5) leave(5) "},
    {"TouchAtSlopDoesNotActivate", NoSetup, "T 0 110 110;T 1 70 110;T 2 70 110", "enter(5) down(5,1) leave(5) "},
    {"TouchAboveWithinSlop", NoSetup, "T 0 110 110;T 1 110 71;T 2 110 71", "enter(5) down(5,1) act(5) leave(5) "},
    {"TouchCancelledNeverActivates", NoSetup, "T 0 110 110;T 3 110 110", "enter(5) down(5,1) leave(5) "},
    {"DisabledButtonIgnoresEverything", [](ButtonWidget& b) { b.SetDisabled(true); },
     "m 110 110;d 110 110 1;u 110 110 1;T 0 110 110", ""},
};

class ButtonScriptTest : public KovaTest::ControlTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonScriptTest, ListenerSeesTheScriptedEvents)
{
    ButtonLog log;
    ButtonWidget button(5, &log);
    button.Resize(100, 100, 80, 30);
    M().AddChild(&button);
    GetParam().setup(button);
    Run(GetParam().script);
    EXPECT_EQ(log.mLog, GetParam().log);
    // The button is a local and dies before TearDown clears the manager, so it has to be taken out
    // here or the manager would keep a dangling pointer.
    M().RemoveChild(&button);
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ButtonScriptTest, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The button is a member and needs no removal in the tests: TearDown empties the manager before
// the members are destroyed. The log is declared ahead of the button that points to it.
class ButtonTest : public KovaTest::ControlTest {
protected:
    void SetUp() override
    {
        mButton.Resize(100, 100, 80, 30);
        M().AddChild(&mButton);
    }
    ButtonLog mLog;
    ButtonWidget mButton{5, &mLog};
};

TEST_F(ButtonTest, HeldEveryUpdateOnlyWhilePressedAndOver)
{
    // Three updates with the button held give three held calls; the next three, with the pointer
    // away, add none.
    Run("m 110 110;d 110 110 1;t 3");
    EXPECT_EQ(mLog.mHeld, 3);
    EXPECT_TRUE(mButton.IsButtonDown());
    Run("m 300 300;t 3");
    EXPECT_EQ(mLog.mHeld, 3);
    EXPECT_FALSE(mButton.IsButtonDown()) << "pressed with the pointer away shows up";
    // Inversion flips the result: the button is pressed but not hovered, so it reads as up, and
    // inverted as down.
    mButton.mInverted = true;
    EXPECT_TRUE(mButton.IsButtonDown());
}

TEST_F(ButtonTest, ClickSoundPlaysOnEveryPressAndRepeatDoesNot)
{
    mButton.mClickSound = 7;
    mButton.mRepeatInterval = 5;
    // Twelve updates at an interval of 5 cause repeats at 5 and 10. Only the mouse press and the
    // touch may add a sample, so the list holds two entries, not four.
    Run("m 110 110;d 110 110 1;t 12;u 110 110 1;T 0 110 110;T 2 110 110");
    EXPECT_EQ(mApp.mSamples, (std::vector<int>{7, 7})) << "a mouse press and a touch";
    mButton.mClickSound = -1;
    Run("d 110 110 1;u 110 110 1");
    EXPECT_EQ(mApp.mSamples.size(), 2u);
}

TEST_F(ButtonTest, TouchPlaysTheClickBeforeTheHoverEnter)
{
    // Records how many samples had been played when the enter call arrived. The start value of 99
    // cannot pass for the expected 1 if that call never comes.
    struct EnterLog : ButtonLog {
        void ButtonHoverEnter(int id) override
        {
            mSoundsAtEnter = mSamples->size();
            ButtonLog::ButtonHoverEnter(id);
        }
        const std::vector<int>* mSamples = nullptr;
        size_t mSoundsAtEnter = 99;
    } log;
    log.mSamples = &mApp.mSamples;
    ButtonWidget button(6, &log);
    button.Resize(300, 300, 40, 20);
    button.mClickSound = 7;
    M().AddChild(&button);
    M().TouchEvent(TOUCH_BEGAN, 0, 310, 310);
    EXPECT_EQ(log.mSoundsAtEnter, 1u) << "the click sounds before the listener hears the hover";
    EXPECT_EQ(log.mLog, "enter(6) down(6,1) ");
    M().TouchEvent(TOUCH_ENDED, 0, 310, 310);
    M().RemoveChild(&button);
}

TEST_F(ButtonTest, HoverMoveReportsButtonCoordinates)
{
    Run("m 110 110;m 130 125");
    // The manager gets (130, 125); less the button's origin of (100, 100) that is (30, 25), after
    // the id 5.
    EXPECT_EQ(mLog.mLastMove, (std::vector<int>{5, 30, 25}));
}

TEST_F(ButtonTest, ActivationNeedsTheApplicationActive)
{
    Run("m 110 110;d 110 110 1");
    // The release reaches a button that is pressed and hovered, so the inactive application is the
    // only reason why no act follows. The flag is set back before the teardown.
    M().mAppActive = false;
    Run("u 110 110 1");
    M().mAppActive = true;
    EXPECT_EQ(mLog.mLog, "enter(5) down(5,1) ");
}

TEST_F(ButtonTest, SecondFingerIsDetachedFromAPressedButton)
{
    M().TouchEvent(TOUCH_BEGAN, 0, 110, 110);
    M().TouchEvent(TOUCH_BEGAN, 1, 120, 110);
    // The first finger holds the button, so the second touch keeps no widget. Lifting the first
    // one then gives a single act.
    EXPECT_EQ(M().GetTouch(1)->mWidget, nullptr);
    M().TouchEvent(TOUCH_ENDED, 0, 110, 110);
    EXPECT_EQ(mLog.mLog, "enter(5) down(5,1) act(5) leave(5) ");
}

// One fade run: the two speeds per update, how many updates to hover and to stay away, and the
// mOverAlpha expected after each stage.
struct FadeCase {
    double fadeIn, fadeOut;
    int hoverUpdates;
    double afterHover;
    double onLeave; // right after leaving
    int leaveUpdates;
    double afterLeave;
};

TEST_F(ButtonTest, HoverFadeMovesAtTheConfiguredSpeeds)
{
    const FadeCase cases[] = {
        {0.1, 0.0, 10, 1.0, 0.0, 0, 0.0}, // fades in over ten updates, drops at once
        {0.1, 0.0, 5, 0.5, 0.0, 1, 0.0},
        {0.0, 0.25, 3, 0.0, 1.0, 2, 0.5}, // no fade-in: leaving starts the fade-out from full
        {0.2, 0.25, 10, 1.0, 1.0, 5, 0.0},
    };
    for (const FadeCase& c : cases) {
        mButton.mOverAlphaFadeInSpeed = c.fadeIn;
        mButton.mOverAlphaFadeOutSpeed = c.fadeOut;
        // The third row ends at 0.5, so the fade is reset before every row. The pointer was left
        // at (300, 300), which makes the next move a real enter.
        mButton.mOverAlpha = 0.0;
        Run("m 110 110;t " + std::to_string(c.hoverUpdates));
        // Adding 0.1 ten times is not exact in binary, hence the tolerance. The fade is held
        // between 0 and 1: ten updates at 0.2 stop at 1.0, and five at 0.25 on the way out stop at
        // 0.0.
        EXPECT_NEAR(mButton.mOverAlpha, c.afterHover, 1e-9) << c.fadeIn << "/" << c.fadeOut;
        Run("m 300 300");
        EXPECT_NEAR(mButton.mOverAlpha, c.onLeave, 1e-9) << c.fadeIn << "/" << c.fadeOut;
        Run("t " + std::to_string(c.leaveUpdates));
        EXPECT_NEAR(mButton.mOverAlpha, c.afterLeave, 1e-9) << c.fadeIn << "/" << c.fadeOut;
    }
}

TEST_F(ButtonTest, FindButtonByIdFindsDirectChildren)
{
    ButtonWidget other(9, &mLog);
    mButton.AddChild(&other);
    EXPECT_EQ(M().FindButtonById(5), &mButton);
    EXPECT_EQ(M().FindButtonById(9), nullptr) << "only direct children";
    EXPECT_EQ(mButton.FindButtonById(9), &other);
    // The second button is destroyed at the end of this body, before the parent, so it is detached
    // first.
    mButton.RemoveChild(&other);
}

// The plain button: a bevel whose light and dark edges swap when pressed,
// and a label that moves by one pixel.
TEST(ButtonDrawTest, BevelInvertsAndLabelMovesWhenDown)
{
    ButtonLog log;
    ButtonWidget button(1, &log);
    KovaTest::CellFont font;
    button.SetFont(&font);
    button.mLabel = "A";
    button.Resize(0, 0, 20, 16);
    MemoryImage image;
    image.Create(20, 16);
    auto draw = [&](bool down) {
        // The down look needs both flags, as a press with the pointer away draws as up. Both draws
        // go into the same image, so the second has to repaint the face where the label was.
        button.mPressed = down;
        button.mHovered = down;
        Graphics g(&image);
        button.Draw(&g);
    };
    auto px = [&](int x, int y) { return KovaTest::PixelAt(image, x, y) & 0xFFFFFFu; };
    draw(false);
    EXPECT_EQ(px(0, 0), 0xFFFFFFu) << "light top-left edge";
    EXPECT_EQ(px(19, 15), 0x000000u) << "dark bottom-right edge";
    EXPECT_EQ(px(18, 5), 0x848484u) << "inner shade right";
    EXPECT_EQ(px(5, 5), 0xD4D4D4u) << "face";
    // Label "A" (6 wide): x = (20 - 6) / 2 = 7, baseline (16 + 9 + (9 / -6) - 1) / 2 = 11; box x+1..x+4, y-7..y-1.
    EXPECT_EQ(px(8, 4), 0x000000u);
    // The two probes sit at opposite corners of the label. Its box first covers x 8 to 11 and rows
    // 4 to 10, then x 9 to 12 and rows 5 to 11, so (8, 4) turns from ink to face and (12, 10) from
    // face to ink.
    EXPECT_EQ(px(12, 10), 0xD4D4D4u);
    draw(true);
    EXPECT_EQ(px(0, 0), 0x000000u) << "dark top-left when down";
    EXPECT_EQ(px(19, 15), 0xFFFFFFu);
    EXPECT_EQ(px(5, 1), 0x848484u) << "inner shade top";
    EXPECT_EQ(px(8, 4), 0xD4D4D4u) << "the label moved right and down";
    EXPECT_EQ(px(12, 10), 0x000000u);
}

// A dialog button whose component image has no cells draws the whole image
// as its box and moves it with the label while pressed.
TEST(ButtonDrawTest, DialogButtonWithoutCellsMovesItsBackground)
{
    ButtonLog log;
    auto skin = KovaTest::MakeImage(9, 9, 0xFF0000FFu);
    DialogButton button(skin.get(), 1, &log);
    button.Resize(0, 0, 30, 20);
    EXPECT_TRUE(button.mHandCursor);
    MemoryImage image;
    // The image is 2 pixels larger than the 30 x 20 button each way. Shifted by one, the box
    // covers x 1 to 30 and rows 1 to 20, leaving an empty pixel to probe beyond both corners.
    image.Create(32, 22);
    button.mPressed = true;
    button.mHovered = true;
    Graphics g(&image);
    button.Draw(&g);
    auto blue = [&](int x, int y) { return (KovaTest::PixelAt(image, x, y) & 0xFFu) > 200; };
    EXPECT_FALSE(blue(0, 0)) << "shifted by the press offset";
    EXPECT_TRUE(blue(1, 1));
    EXPECT_TRUE(blue(30, 20));
    EXPECT_FALSE(blue(31, 21));
}

} // namespace
