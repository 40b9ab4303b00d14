/*
 * Shows the player's screen mode and volume choices and applies them. The constructor builds the
 * controls and fills them from gKovaApp, and Resize lays them out around the Ok button. Slider
 * moves reach the application at once through SliderMoved, while the checkboxes take effect when
 * ButtonActivated handles Ok and calls ApplyScreenMode. In between, Update carries a mode switch
 * made elsewhere into the full-screen box and plays the delayed sound preview. CheckboxToggled
 * answers a choice that cannot be honoured with a message dialog, which DialogButtonActivated
 * closes.
 */
#include "KovaAppFramework/app/SimpleOptionsDialog.h"

#include <algorithm>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

// The order is fixed, because the code picks texts by number: 0 is the title, 1 to 7 go to the
// controls in MakeControls, and 8/9, 10/11 and 12/13 are title and text pairs for Refuse. Adjacent
// literals without a comma form one entry.
DualString SimpleOptionsDialog::sStrings[kStringCount] = {
    "Options",
    "Back to Main Menu",
    "Help",
    "Credits",
    "Full Screen",
    "3D Acceleration",
    "Music Volume",
    "Sound Effects",
    "No Windowed Mode",
    "Windowed mode is only available if your desktop is running in either 16 bit or 32 bit color mode and if the "
    "desktop resolution allows the whole window to fit on screen.",
    "Not Supported",
    "Hardware Acceleration cannot be enabled on this computer.\nYour video card does not meet the minimum "
    "requirements for this game.",
    "Warning",
    "Your video card may not fully support this feature.\nIf you experience slower performance, please disable "
    "Hardware Acceleration.",
};

void SimpleOptionsDialog::LoadStrings(const StringSource& source, int firstId, int lastId)
{
    if (lastId < firstId)
        return;
    // Both ids are inclusive, hence the + 1. Ids 100 to 104 replace entries 0 to 4 and leave the
    // rest as they were; ids 100 to 120 would be 21 strings and are cut to 14.
    const int count = std::min(lastId - firstId + 1, kStringCount);
    for (int i = 0; i < count; ++i)
        sStrings[i] = source(firstId + i);
}

SimpleOptionsDialog::SimpleOptionsDialog(int id, bool showBackButton)
    : SimpleDialog(id, true, sStrings[0], DualString(), DialogOkLabel, FooterButton), mWasLetterboxed(IsLetterboxed())
{
    // The controls must exist before the values below are set, and before this class's Resize
    // runs, which uses them without checking.
    MakeControls();
    KovaAppBase* app = gKovaApp;
    mMusicSlider->SetValue(app->mMusicVolume);
    mSfxSlider->SetValue(app->mSfxVolume);
    mShownWindowed = app->mIsWindowed;
    mFullScreenCheckbox->SetChecked(!app->mIsWindowed, false);
    m3DCheckbox->SetChecked(app->Is3D(), false);
    if (mWidth == 0)
        Resize(mX, mY, 400, 240);
    // Back has the height of Ok, so hiding it frees that height plus the gap of 10. It is hidden
    // before the Resize call because Resize looks at its visibility.
    if (!showBackButton) {
        mBackButton->SetVisible(false);
        Resize(mX, mY, mWidth, mHeight - mYesButton->mHeight - 10);
    }
    mHelpButton->SetVisible(false);
    mCreditsButton->SetVisible(false);
}

void SimpleOptionsDialog::MakeControls()
{
    mBackButton.reset(mSkin->MakeButton(OptionsBackButton, this, sStrings[1], nullptr));
    mHelpButton.reset(mSkin->MakeButton(OptionsHelpButton, this, sStrings[2], nullptr));
    mCreditsButton.reset(mSkin->MakeButton(OptionsCreditsButton, this, sStrings[3], nullptr));
    mFullScreenCheckbox.reset(mSkin->MakeCheckbox(sStrings[4], OptionsFullScreen, this));
    m3DCheckbox.reset(mSkin->MakeCheckbox(sStrings[5], Options3D, this));
    mMusicSlider.reset(mSkin->MakeSlider(OptionsMusicSlider, this));
    mSfxSlider.reset(mSkin->MakeSlider(OptionsSfxSlider, this));
    mMusicLabel.reset(mSkin->MakeLabel(sStrings[6], nullptr));
    mSfxLabel.reset(mSkin->MakeLabel(sStrings[7], nullptr));
    for (Widget* control : Controls())
        AddChild(control);
}

std::array<Widget*, 9> SimpleOptionsDialog::Controls() const
{
    return {mBackButton.get(),         mHelpButton.get(), mCreditsButton.get(),
            mFullScreenCheckbox.get(), m3DCheckbox.get(), mMusicSlider.get(),
            mSfxSlider.get(),          mMusicLabel.get(), mSfxLabel.get()};
}

SimpleOptionsDialog::~SimpleOptionsDialog()
{
    // The controls are owned by this class's members, which are destroyed after this body but
    // before the base class. Removing them here keeps the base from holding pointers to deleted
    // widgets.
    for (Widget* control : Controls())
        RemoveChild(control);
}

bool SimpleOptionsDialog::IsLetterboxed()
{
    // Full screen without stretching shows bars when the desktop is wider than the picture.
    const KovaAppBase* app = gKovaApp;
    if (!app || app->mDisplayWindowed || app->mWSStretch || !app->mPlatform)
        return false;
    const PlatformSize desktop = app->mPlatform->GetDesktopSize(false);
    // Compares the two aspect ratios by cross-multiplying, which avoids division; 64 bits keep the
    // products from overflowing. A 1920x1080 desktop with an 800x600 picture gives 1152000 >
    // 864000, so there are bars; a 1280x1024 desktop gives 768000 > 819200, so there are none.
    return int64_t(desktop.mWidth) * app->mHeight > int64_t(desktop.mHeight) * app->mWidth;
}

void SimpleOptionsDialog::ApplyScreenMode(bool force)
{
    const bool fullScreen = IsFullScreenChecked();
    const bool is3D = Is3DChecked();
    // The conditional binds more loosely than &&, so without force this is true only when the
    // letterbox state changed and both 3D and full screen are ticked.
    const bool f = force || (IsLetterboxed() != mWasLetterboxed && is3D ? fullScreen : false);
    gKovaApp->SetScreenMode(!fullScreen, is3D, f);
}

int SimpleOptionsDialog::MeasureHeight(int /*width*/)
{
    return mHeight;
}

void SimpleOptionsDialog::Resize(int x, int y, int w, int h)
{
    // The base goes first, since the layout below is derived from where the Ok button ends up.
    SimpleDialog::Resize(x, y, w, h);
    if (!mYesButton)
        return;
    // The Ok button is a top-level widget: its position is made relative to the dialog.
    const Rect ok(mYesButton->mX - mX, mYesButton->mY - mY, mYesButton->mWidth, mYesButton->mHeight);
    // The rows stack upwards from Ok. With Ok at y 200 and 30 high, Back lands at 160 and Help at
    // 120; when Back is hidden, Help takes its place at 160.
    mBackButton->Resize(ok.mX, ok.mY - 10 - ok.mHeight, ok.mWidth, ok.mHeight);
    const Rect back = mBackButton->GetRect();
    const int helpY = mBackButton->mVisible ? back.mY - 10 - back.mHeight : back.mY;
    // Two halves with a gap of 10: a Back width of 300 gives 145 for Help, and Credits starts at
    // 155 and ends flush at 300.
    mHelpButton->Resize(back.mX, helpY, back.mWidth / 2 - 5, back.mHeight);
    mCreditsButton->Resize(back.mX + mHelpButton->mWidth + 10, helpY, mHelpButton->mWidth, back.mHeight);
    // Both sliders start after the wider label, so they line up. Labels 90 and 110 wide with a
    // Back width of 300 leave sliders of 180.
    const int sliderX = back.mX + std::max(mMusicLabel->mWidth, mSfxLabel->mWidth) + 10;
    const int sliderW = back.mX + back.mWidth - sliderX;
    mMusicSlider->Resize(sliderX, 50, sliderW, mMusicSlider->mHeight);
    mSfxSlider->Resize(sliderX, 50 + mMusicSlider->mHeight + 10, sliderW, mMusicSlider->mHeight);
    mMusicLabel->Move(back.mX, mMusicSlider->mY + mMusicSlider->mHeight - 8 - mMusicLabel->mHeight);
    mSfxLabel->Move(back.mX, mSfxSlider->mY + mSfxSlider->mHeight - 8 - mSfxLabel->mHeight);
    const int boxY = mSfxSlider->mY + mSfxSlider->mHeight + 20;
    mFullScreenCheckbox->Move(back.mX, boxY);
    m3DCheckbox->Move(back.mX + back.mWidth / 2, boxY);
}

void SimpleOptionsDialog::SliderMoved(int id, double value)
{
    if (id == OptionsMusicSlider) {
        gKovaApp->SetMusicVolume(value);
    } else if (id == OptionsSfxSlider) {
        gKovaApp->SetSfxVolume(value);
        // Each move sets this to 1 again rather than adding to it, so a long drag still ends in a
        // single preview.
        mSfxPreviewDelay = 1;
    }
}

void SimpleOptionsDialog::Update()
{
    SimpleDialog::Update();
    FollowScreenMode();
    if (mSfxPreviewDelay <= 0 || (mManager && mManager->IsLeftButtonDown()))
        return;
    // One preview after each release of the slider.
    if (--mSfxPreviewDelay == 0 && mSfxPreviewSound != -1)
        gKovaApp->PlaySample(mSfxPreviewSound);
}

// Alt+Enter switches the mode while the dialog is open. The box follows the
// switch, or Ok would apply the mode the dialog opened with and switch back;
// a box the player ticked is left alone while the mode stays as it was.
void SimpleOptionsDialog::FollowScreenMode()
{
    const bool windowed = gKovaApp->mIsWindowed;
    if (windowed == mShownWindowed)
        return;
    mShownWindowed = windowed;
    // ApplyScreenMode compares against this value, so it has to describe the mode now in use, not
    // the one the dialog opened with.
    mWasLetterboxed = IsLetterboxed();
    mFullScreenCheckbox->SetChecked(!windowed, true);
}

int SimpleOptionsDialog::GetIdleUpdates()
{
    // Returning 0 while a preview is pending overrides the base's idle value until Update has
    // counted the delay down.
    return mSfxPreviewDelay > 0 ? 0 : SimpleDialog::GetIdleUpdates();
}

void SimpleOptionsDialog::Refuse(int titleIndex, int textIndex)
{
    Dialog* message = gKovaApp->DoDialog(1000, true, sStrings[titleIndex], sStrings[textIndex], DialogOkLabel,
                                         FooterButton);
    // Makes the answer arrive at DialogButtonActivated, which closes the message by the id it is
    // given.
    message->mDialogListener = this;
}

void SimpleOptionsDialog::CheckboxToggled(int id, bool checked)
{
    // Only ticking 3D or unticking full screen is examined. The corrections made below go the
    // opposite way, so they match neither branch if they are reported back here.
    if (id == Options3D && checked) {
        if (!Is3DSupported()) {
            m3DCheckbox->SetChecked(false, true);
            Refuse(10, 11);
        } else if (!Is3DRecommended()) {
            Refuse(12, 13);
        }
    } else if (id == OptionsFullScreen && !checked && gKovaApp->mForceFullscreen) {
        Refuse(8, 9);
        mFullScreenCheckbox->SetChecked(true, true);
    }
}

// The display answers both; before it exists there is no 3D to offer.
bool SimpleOptionsDialog::Is3DSupported()
{
    return gKovaApp && gKovaApp->Is3DAvailable();
}

bool SimpleOptionsDialog::Is3DRecommended()
{
    return gKovaApp && gKovaApp->Is3DRequired();
}

void SimpleOptionsDialog::DialogButtonActivated(int dialogId, int /*buttonId*/)
{
    gKovaApp->KillDialog(dialogId);
}

void SimpleOptionsDialog::ButtonActivated(int id)
{
    if (id == DialogButtonYes) {
        if (mApplyOnOk)
            ApplyScreenMode(false);
        // Ok is where a player expects the settings kept; a failure is told.
        (void)gKovaApp->SaveSettingsFile();
        // When Ok closes the dialog, the listener is not told. With mKillOnOk off, Ok falls
        // through and is reported like the other ids, after the mode and settings have been
        // handled.
        if (mKillOnOk) {
            gKovaApp->KillDialog(mId);
            return;
        }
    }
    // Unlike a plain Dialog, every id is passed on.
    if (mDialogListener)
        mDialogListener->DialogButtonActivated(mId, id);
}

} // namespace Kova
