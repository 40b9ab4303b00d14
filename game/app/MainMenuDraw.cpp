// Drawing of the main menu: the background (one blit from its cache in
// software), the greeting and locks, the neon signs, the flags, and the
// intro in which the panel drops in and shakes.

#include "game/app/DrawUtils.h"
#include "game/app/MainMenu.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "OruLib/Tween.h"

namespace Kova {

namespace {

/// A resource picture and where it stands.
struct PicturePlace
{
    // Points at the global picture pointer, not at the picture: the globals are filled by loading
    // and go null again at shutdown, so each draw has to read the present value.
    Image* const* mImage;
    int mX, mY;
};

const PicturePlace kSigns[3] = {{&IMAGE_MM_TOZZLE_ON, 56, 31}, {&IMAGE_MM_VARNO_ON, 432, 12}, {&IMAGE_MM_TWO_ON, 661, 15}};

// The ribbons hang on the awnings, clear of the customers' faces in the windows below.
const PicturePlace kFlags[3] = {{&IMAGE_FLAG_STORY, 16, 177}, {&IMAGE_FLAG_EXPERT, 662, 177}, {&IMAGE_FLAG_SUPER, 128, 177}};

void DrawIfLoaded(Graphics* g, Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

} // namespace

void MainMenu::Draw(Graphics* g)
{
    if (mIntroCount > 0)
    {
        g->PushState();
        DrawIntro(g);
        DrawFlags(g);
        g->PopState();
        return;
    }
    DrawBackground(g);
    DrawGreeting(g);
    if (mShowLevelLabel && FONT_LABEL)
    {
        g->SetFont(FONT_LABEL);
        g->SetColor(Color(255, 255, 255));
        g->DrawString(mLevelLabel, 20, 30);
    }
    DrawSigns(g, 0);
    DrawFlags(g);
}

void MainMenu::DrawBackground(Graphics* g)
{
    // The last test matters while CreateBackgroundCache fills the cache: mBackgroundCache is
    // already set then, and without the test the cache would be drawn onto itself instead of
    // receiving the pictures.
    if (!g->mDestImage->IsHardwareImage() && mBackgroundCache && g->mDestImage != mBackgroundCache.get())
    {
        g->DrawImage(mBackgroundCache.get(), 0, 0);
        return;
    }
    DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
    DrawIfLoaded(g, IMAGE_MM_MENU, kPanelX, kPanelY);
}

void MainMenu::DrawGreeting(Graphics* g)
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (profile && mProfileButton && mProfileButton->mVisible && FONT_LABEL_SMALL)
    {
        // Dark red bold letters without a rim on the light panel: the label
        // font's black rim ran into them.
        g->SetFont(FONT_LABEL_SMALL);
        g->SetColor(Color(0xA00000));
        DrawStringCentered(*g, FONT_LABEL_SMALL->WithMissingCharsReplaced(profile->mName, '?'), 405, 240);
        if (profile->mGames[0].mMaxLevel > 0 || profile->mCurGame != 0)
            DrawIfLoaded(g, IMAGE_MM_WELCOMEBACK, 297, 175);
        else
            DrawIfLoaded(g, IMAGE_MM_WELCOME, 330, 177);
    }
    if (mModesLocked)
    {
        DrawLock(g, mChallengeButton);
        DrawLock(g, mRelaxButton);
    }
    if (mSecondGameLocked)
        DrawLock(g, mSecondGameButton);
}

void MainMenu::DrawLock(Graphics* g, ButtonWidget* button)
{
    if (button && IMAGE_MM_LOCK)
        g->DrawImage(IMAGE_MM_LOCK, button->mX - IMAGE_MM_LOCK->mWidth, button->mY + 9);
}

// Mode 1 draws all three signs, 0 those whose timer has mOn false, and a negative mode none.
void MainMenu::DrawSigns(Graphics* g, int mode)
{
    if (mode < 0)
        return;
    for (int i = 0; i < 3; ++i)
        if (mode == 1 || !mSignTimers[i].mOn)
            DrawIfLoaded(g, *kSigns[i].mImage, kSigns[i].mX, kSigns[i].mY);
}

Rect MainMenu::SignRect(int i)
{
    const Image* sign = *kSigns[i].mImage;
    return sign ? Rect(kSigns[i].mX, kSigns[i].mY, sign->mWidth, sign->mHeight) : Rect();
}

void MainMenu::DrawFlags(Graphics* g)
{
    // An mFlagDrop of 0 hides the flags, a negative value shows them at rest, and a positive one
    // counts the steps of the drop.
    if (mFlagDrop == 0)
        return;
    for (int a = 1; a <= 3; ++a)
    {
        Image* flag = *kFlags[a - 1].mImage;
        if (mFlagCount < a || !flag)
            continue;
        int y = kFlags[a - 1].mY;
        // Each flag starts 10 steps after the one before and falls for 20. At drop 15 flag 1 is on
        // step 15, flag 2 on 5 and flag 3 still on -5; flag 3 lands at drop 40.
        if (mFlagDrop > 0)
            y = TweenIntEaseIn(mFlagDrop - 10 * a + 10, -flag->mHeight, y, 20);
        g->DrawImage(flag, kFlags[a - 1].mX, y);
    }
}

void MainMenu::DrawIntro(Graphics* g)
{
    if (!mPanelImage)
        CreatePanelSnapshot();
    const int count = mIntroCount;
    const int dy = count >= 30 && count <= 40 ? TweenInt2(count - 30, 0, -3, 0, 5, 5) : 0;
    // The shake lifts the whole picture: the unmoved one stays under it, so
    // the rows it leaves at the bottom are not bare black.
    if (dy != 0)
        DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
    g->Translate(0, dy);
    DrawIfLoaded(g, IMAGE_MM_BACKGROUND, 0, 0);
    if (mApp->GetDialogCount() != 0)
    {
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(0, 0, mWidth, mHeight);
        return;
    }
    // Up to count 20 the signs blink, four steps lit and four dark: lit at 8 to 11, dark at 12 to
    // 15. From 21 they stay lit.
    DrawSigns(g, count > 20 || (count / 4) % 2 == 0 ? 1 : -1);
    // The origin moves a second time, so the panel, and the flags drawn after it, shake twice as
    // far as the background and signs: 6 rows up when dy is -3.
    g->Translate(0, dy);

    MemoryImage* panel = mPanelImage.get();
    const int t = count - 10;
    if (t < 0 || !panel)
        return;
    // The size also sets the pivots of the two rocks after landing: about 2 degrees on the lower
    // right corner, then 1 degree the other way on the lower left.
    const float w = float(panel->mWidth);
    const float h = float(panel->mHeight);
    if (t <= 20)
    {
        const float f = float(t) / 20.0f;
        // The square makes the fall speed up: halfway in time (t = 10) a panel 300 high has gone a
        // quarter of the way, from -300 to -188, and at t = 20 it stands at kPanelY.
        g->DrawImage(panel, kPanelX, int(-h + (float(kPanelY) + h) * f * f));
    }
    else if (count >= 31 && count <= 39)
        g->DrawImageRotated(panel, float(kPanelX), float(kPanelY),
                            TweenFloat2(count - 30, 0.0f, -0.0349066f, 0.0f, 5, 5), w, h);
    else if (count >= 40 && count <= 49)
        g->DrawImageRotated(panel, float(kPanelX), float(kPanelY),
                            TweenFloat2(count - 40, 0.0f, 0.0174533f, 0.0f, 5, 5), 0.0f, h);
    else
        g->DrawImage(panel, kPanelX, kPanelY);
}

void MainMenu::CreateBackgroundCache()
{
    mBackgroundCache = std::make_unique<MemoryImage>();
    mBackgroundCache->Create(800, 600);
    Graphics g(mBackgroundCache.get());
    DrawBackground(&g);
    mApp->ResetFrameTiming(false);
}

void MainMenu::CreatePanelSnapshot()
{
    Image* menu = IMAGE_MM_MENU;
    mPanelImage = std::make_unique<MemoryImage>();
    // Without the menu picture a 1 by 1 image is made, so mPanelImage is set and DrawIntro does
    // not come back here on each frame.
    mPanelImage->Create(menu ? menu->mWidth : 1, menu ? menu->mHeight : 1);
    Graphics g(mPanelImage.get());
    auto drawPanel = [this, menu](Graphics& target) {
        DrawIfLoaded(&target, menu, 0, 0);
        // Greeting and buttons draw at screen positions; the shift brings them into the image, so
        // the name centred at 405, 240 lands at 168, 92.
        target.Translate(-kPanelX, -kPanelY);
        DrawGreeting(&target);
        // Covers the ids kPlay to kProfile; a new button id needs a higher bound to appear in the
        // intro.
        for (int id = 0; id < 8; ++id)
        {
            ButtonWidget* button = GetButton(id);
            if (button && button->mVisible)
                DrawWidgetTranslated(target, *button);
        }
        // Undone because drawPanel runs once for each render piece, and the shifts must not add
        // up.
        target.Translate(kPanelX, kPanelY);
    };
    if (g.BeginRenderToImage(true))
    {
        // The first texture piece is bound already: draw it, then each further one.
        do
            drawPanel(g);
        while (g.NextRenderPiece());
    }
    else
        drawPanel(g);
    mApp->ResetFrameTiming(false);
}

} // namespace Kova
