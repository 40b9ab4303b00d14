#pragma once
// The kit's options dialog: full screen and 3D checkboxes, music and sound
// volume sliders with their labels, a back button and hidden help and
// credits buttons. Volumes change while a slider moves; the screen mode is
// applied when the dialog is confirmed with Ok.

#include <functional>
#include <memory>

#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/controls/Slider.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

/// Ids of the options dialog's controls.
enum OptionsControlId : int {
    OptionsBackButton = 0,
    OptionsFullScreen = 1,
    Options3D = 2,
    OptionsMusicSlider = 3,
    OptionsSfxSlider = 4,
    OptionsHelpButton = 5,
    OptionsCreditsButton = 6
};

/// A modal SimpleDialog for the screen mode and the volumes.
class SimpleOptionsDialog : public SimpleDialog, public SliderListener, public CheckboxListener, public DialogListener {
public:
    static constexpr int kStringCount = 14;
    /// The dialog's texts by index (title, button, checkbox and label texts, refusal and warning texts).
    static DualString sStrings[kStringCount];
    /// A string table by index (the localizer's GetString).
    using StringSource = std::function<DualString(int)>;

    SimpleOptionsDialog(int id, bool showBackButton);
    ~SimpleOptionsDialog() override;

    /// Copies up to 14 strings from firstId on; nothing when lastId < firstId. Run before making a dialog.
    static void LoadStrings(const StringSource& source, int firstId, int lastId);
    /// A wider desktop shows bars around the picture.
    static bool IsLetterboxed();

    /// One SetScreenMode call with the checkboxes' wishes.
    void ApplyScreenMode(bool force);
    bool Is3DChecked() const { return m3DCheckbox->IsChecked(); }
    bool IsFullScreenChecked() const { return mFullScreenCheckbox->IsChecked(); }

    /// Follows a screen mode switched while the dialog is open, and plays the sound preview.
    void Update() override;
    /// Awake while a sound preview waits to play.
    int GetIdleUpdates() override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    /// The dialog keeps its own height.
    int MeasureHeight(int width) override;
    /// Ok applies, saves the settings file and closes; every other id goes to
    /// the listener, whatever mPassAllButtons says.
    void ButtonActivated(int id) override;
    void SliderMoved(int id, double value) override;
    void CheckboxToggled(int id, bool checked) override;
    /// A refusal or warning was answered: it is closed.
    void DialogButtonActivated(int dialogId, int buttonId) override;

    std::unique_ptr<DialogButton> mBackButton;
    std::unique_ptr<DialogButton> mHelpButton;
    std::unique_ptr<DialogButton> mCreditsButton;
    std::unique_ptr<SimpleCheckbox> mFullScreenCheckbox;
    std::unique_ptr<SimpleCheckbox> m3DCheckbox;
    std::unique_ptr<Slider> mMusicSlider;
    std::unique_ptr<Slider> mSfxSlider;
    std::unique_ptr<SimpleLabel> mMusicLabel;
    std::unique_ptr<SimpleLabel> mSfxLabel;
    int mSfxPreviewSound = -1; ///< played once after the sound slider is released; -1 none
    int mSfxPreviewDelay = 0;
    bool mWasLetterboxed;
    bool mShownWindowed; ///< the application's mode the full-screen box last showed
    bool mKillOnOk = true;
    bool mApplyOnOk = true;

protected:
    /// The display can draw in 3D; asked when 3D is checked.
    virtual bool Is3DSupported();
    /// The display recommends 3D; without that a warning is shown.
    virtual bool Is3DRecommended();

private:
    /// Children in their order of adding.
    std::array<Widget*, 9> Controls() const;
    void MakeControls();
    void Refuse(int titleIndex, int textIndex);
    void FollowScreenMode();
};

} // namespace Kova
