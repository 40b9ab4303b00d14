#pragma once
// The game's options dialog: the kit's options with the game's recipe index,
// jukebox and, inside a level, a level button, a screen-stretch checkbox,
// the game's own layout and four fixed sparkles.

#include "KovaAppFramework/app/SimpleOptionsDialog.h"

#include <memory>

namespace Kova {

class TozzleProfile;

class MySimpleOptionsDialog : public SimpleOptionsDialog
{
public:
    /// The options dialog's id.
    static constexpr int kId = 5;
    /// Ids of the game's controls.
    enum : int
    {
        kRecipeButton = 8,
        kJukeboxButton = 9,
        kRestartButton = 10,
        kModeButton = 11,
        kStretchCheckbox = 12
    };

    /// mode: the running level's mode (LEVEL_MODE_*), -1 outside a level.
    MySimpleOptionsDialog(int id, int mode);
    ~MySimpleOptionsDialog() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleOptionsDialog::Resize;
    void ButtonActivated(int id) override;
    void CheckboxToggled(int id, bool checked) override;
    /// Checked by the stretch state; shown only with full screen and 3D both checked.
    void UpdateStretchCheckbox();

    std::unique_ptr<SimpleCheckbox> mStretchCheckbox;
    std::unique_ptr<DialogButton> mJukeboxButton;
    std::unique_ptr<DialogButton> mRecipeButton;
    std::unique_ptr<DialogButton> mLevelButton;

private:
    void ShowRecipeIndex();
    void FitWidth();
    void PlaceFixedSparkles();
};

/// The build is not a touch build.
bool IsDesktopBuild();
/// The application's current player profile, or null.
TozzleProfile* GetPlayerProfile();

} // namespace Kova
