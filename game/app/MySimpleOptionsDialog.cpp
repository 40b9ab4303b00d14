#include "game/app/MySimpleOptionsDialog.h"

#include "game/app/BuildSwitches.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/MyDialogSkin.h"
#include "game/screens/TutorialDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <initializer_list>

namespace Kova {

namespace {

constexpr int kGap = 5;
/// Left edge of the column of checkboxes.
constexpr int kCheckboxX = 66;

MyApp* App()
{
    return static_cast<MyApp*>(gKovaApp);
}

// The widest label among the visible buttons.
int MaxLabelWidth(std::initializer_list<ButtonWidget*> buttons)
{
    int widest = 0;
    for (ButtonWidget* button : buttons)
        if (button && button->mVisible && button->mFont)
            widest = std::max(widest, button->mFont->StringWidth(button->mLabel));
    return widest;
}

// Places the widget with the size and left edge of `below`, its bottom kGap
// above it; returns where it went.
Rect StackAbove(Widget* widget, const Rect& below)
{
    widget->Resize(below.mX, below.mY - kGap - below.mHeight, below.mWidth, below.mHeight);
    return widget->GetRect();
}

} // namespace

MySimpleOptionsDialog::MySimpleOptionsDialog(int id, int mode) : SimpleOptionsDialog(id, mode >= 0)
{
    const bool inside = mode >= 0;
    const int width = std::max(mWidth, GameStrings::GetInt(StringId::kOptionsFirst, "dlgwidth", 365));
    int height = inside ? 580 : 540;
    if (gKovaApp->mDisplay && gKovaApp->mDisplay->IsAlways3D())
    {
        height -= 30;
        m3DCheckbox->SetVisible(false);
    }
    if (IsTouchBuild())
        height -= 30;
    mWidth = width;
    mHeight = height;
    mSfxPreviewSound = SOUND_POWERUP;
    mCreditsButton->SetVisible(!inside);
    mHelpButton->SetVisible(true);

    mRecipeButton.reset(mSkin->MakeButton(kRecipeButton, this, GameStrings::Get(StringId::kOptionsRecipes), nullptr));
    mJukeboxButton.reset(mSkin->MakeButton(kJukeboxButton, this, GameStrings::Get(StringId::kOptionsJukebox), nullptr));
    mStretchCheckbox.reset(mSkin->MakeCheckbox(GameStrings::Get(StringId::kOptionsStretch), kStretchCheckbox, this));
    UpdateStretchCheckbox();
    if (inside)
    {
        const bool round = mode == LEVEL_MODE_CHALLENGE || mode == LEVEL_MODE_RELAX;
        mLevelButton.reset(mSkin->MakeButton(round ? kModeButton : kRestartButton, this,
                                             GameStrings::Get(round ? StringId::kOptionsChangeLevel : StringId::kOptionsRestartLevel), nullptr));
        AddChild(mLevelButton.get());
    }
    AddChild(mRecipeButton.get());
    AddChild(mJukeboxButton.get());
    AddChild(mStretchCheckbox.get());
    FitWidth();
    if (auto* inst = dynamic_cast<MyDialogSkinInst*>(mSkinInst.Get()))
        inst->mSparklesEnabled = 0;
}

MySimpleOptionsDialog::~MySimpleOptionsDialog()
{
    for (Widget* child : {static_cast<Widget*>(mLevelButton.get()), static_cast<Widget*>(mRecipeButton.get()),
                          static_cast<Widget*>(mJukeboxButton.get()), static_cast<Widget*>(mStretchCheckbox.get())})
        if (child)
            RemoveChild(child);
}

void MySimpleOptionsDialog::FitWidth()
{
    ButtonWidget* ok = mYesButton.get();
    int w = 0;
    if (mRecipeButton->mVisible)
        w = std::max(MaxLabelWidth({mBackButton.get(), ok}) + 50,
                     2 * MaxLabelWidth({mHelpButton.get(), mRecipeButton.get()}) + 100);
    else
        w = MaxLabelWidth({mHelpButton.get(), ok, mBackButton.get()}) + 50;
    // The checkboxes' labels, with their light rim, end inside the buttons'
    // right edge, which keeps the content insets' mean from the side (Resize).
    int boxes = 0;
    for (const SimpleCheckbox* box : {m3DCheckbox.get(), mFullScreenCheckbox.get(), mStretchCheckbox.get()})
        boxes = std::max(boxes, box->mWidth);
    const int buttonMargin = (mContentInsets.mLeft + mContentInsets.mRight) / 2;
    const int wanted = std::max(mContentInsets.mLeft + w + mContentInsets.mRight, kCheckboxX + boxes + kGap + buttonMargin);
    if (mWidth < wanted)
        mWidth = wanted;
}

void MySimpleOptionsDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
}

void MySimpleOptionsDialog::Resize(int x, int y, int w, int h)
{
    SimpleOptionsDialog::Resize(x, y, w, h);
    if (!mYesButton || !mStretchCheckbox)
        return;
    const int left = mContentInsets.mLeft;
    const int right = mContentInsets.mRight;
    const int inner = w - left - right;

    // The sliders are 30 px apart, or further when the sound row's label
    // needs the room: each label sits over its slider and clear of the one above.
    const int rowStep = std::max(30, mSfxLabel->mHeight + mMusicSlider->mHeight + kGap);
    mMusicSlider->Resize(left, 125, inner, mMusicSlider->mHeight);
    mSfxSlider->Resize(left, mMusicSlider->mY + rowStep, inner, mMusicSlider->mHeight);
    mMusicLabel->Move((w - mMusicLabel->mWidth) / 2, mMusicSlider->mY - mMusicLabel->mHeight);
    mSfxLabel->Move((w - mSfxLabel->mWidth) / 2, mSfxSlider->mY - mSfxLabel->mHeight);

    m3DCheckbox->Move(kCheckboxX, 230);
    const int fullY = m3DCheckbox->mVisible ? m3DCheckbox->mY + m3DCheckbox->mHeight + kGap : m3DCheckbox->mY + kGap;
    mFullScreenCheckbox->Move(m3DCheckbox->mX, fullY);
    mStretchCheckbox->Move(m3DCheckbox->mX, mFullScreenCheckbox->mY + mFullScreenCheckbox->mHeight + kGap);

    // Ok lives in the manager's coordinates; the rest are children of the dialog.
    mYesButton->Resize(x + (left + right) / 2, y + h - 80, inner, mYesButton->mHeight);
    Rect last(mYesButton->mX - x, mYesButton->mY - y, mYesButton->mWidth, mYesButton->mHeight);
    if (mLevelButton)
    {
        last = StackAbove(mBackButton.get(), last);
        last = StackAbove(mLevelButton.get(), last);
    }
    last = StackAbove(mJukeboxButton.get(), last);
    if (mCreditsButton->mVisible)
        last = StackAbove(mCreditsButton.get(), last);
    StackAbove(mHelpButton.get(), last);
    if (mRecipeButton->mVisible)
    {
        mHelpButton->Resize(mHelpButton->mX, mHelpButton->mY, inner / 2, mHelpButton->mHeight);
        mRecipeButton->Resize(mHelpButton->mX + mHelpButton->mWidth, mHelpButton->mY, mHelpButton->mWidth,
                              mHelpButton->mHeight);
    }
    PlaceFixedSparkles();
}

void MySimpleOptionsDialog::PlaceFixedSparkles()
{
    auto* inst = dynamic_cast<MyDialogSkinInst*>(mSkinInst.Get());
    if (!inst || !inst->mSparkles.empty())
        return;
    // Fixed places, whatever the dialog's size: no random placement.
    inst->mSparklesEnabled = 0;
    const int middle = (mMusicSlider->mY + mMusicSlider->mHeight + mSfxSlider->mY) / 2;
    inst->mSparkles = {{mWidth - 60, mFullScreenCheckbox->mY, 4},
                       {60, middle, 2},
                       {mWidth - 60, middle, 3},
                       {80, mMusicSlider->mY - 10, 2}};
}

void MySimpleOptionsDialog::ButtonActivated(int id)
{
    switch (id)
    {
    case OptionsCreditsButton:
        // The roll takes the whole screen: the dialog goes once the transition covers it.
        App()->GoToCredits(false, true);
        App()->KillDialogAfterTransition(mId);
        break;
    case kJukeboxButton: App()->ShowJukebox(); break;
    case kRecipeButton: ShowRecipeIndex(); break;
    default: SimpleOptionsDialog::ButtonActivated(id); break;
    }
}

void MySimpleOptionsDialog::ShowRecipeIndex()
{
    MyApp* app = App();
    TozzleProfile* profile = app->GetCurrentProfile();
    if (!profile)
        return;
    auto* dialog = new TutorialDialog(false);
    (void)dialog->ShowRecipeIndex(profile);
    const int x = (app->mWidth - dialog->mWidth) / 2;
    if (dialog->mHeight + 20 < app->mHeight)
    {
        dialog->Move(x, 20);
        dialog->SlideInFromTop();
    }
    else
        dialog->Move(x, (app->mHeight - dialog->mHeight) / 2);
    app->AddDialog(dialog);
    app->mWidgetManager->SetFocus(dialog);
}

void MySimpleOptionsDialog::CheckboxToggled(int id, bool checked)
{
    SimpleOptionsDialog::CheckboxToggled(id, checked);
    if (id == kStretchCheckbox)
        gKovaApp->mWSStretch = !checked;
    else
        UpdateStretchCheckbox();
}

void MySimpleOptionsDialog::UpdateStretchCheckbox()
{
    if (!mStretchCheckbox)
        return;
    // Checked means the picture keeps its shape (bars at the sides). The box
    // shows the setting it writes: the display's own state lags behind while
    // "Full Screen" is ticked but not yet applied, and would show it unchecked.
    mStretchCheckbox->SetChecked(!gKovaApp->mWSStretch, false);
    mStretchCheckbox->SetVisible(!IsTouchBuild() && IsFullScreenChecked() && Is3DChecked());
}

bool IsDesktopBuild()
{
    return !IsTouchBuild();
}

TozzleProfile* GetPlayerProfile()
{
    return App()->GetCurrentProfile();
}

} // namespace Kova
