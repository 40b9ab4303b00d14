#pragma once
// The introduction of a Challenge or Relax level before its first round:
// the level's name, a few words on the mode and, for Challenge, the three
// medal goals with their pictures; for Relax the money a money power-up
// pays, with a turning coin, and a line on perfect serves.

#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include <memory>

namespace Kova {

class Font;
class LevelSettings;
class TozzleProfile;

/// The mode introduction, dialog id 13.
class ModeIntroDialog : public SimpleDialog {
public:
    static constexpr int kId = 13;
    static constexpr int kMinWidth = 575;

    /// For the level; index < 0 gives one OK button, a mode level index an
    /// OK (labelled as the mode screen's start) and a cancel button.
    ModeIntroDialog(const LevelSettings& level, int index);
    ~ModeIntroDialog() override;

    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
    void Draw(Graphics* g) override;

    /// Title and body for the level; widens the dialog for a long title and
    /// sets its height for the medal rows or the Relax lines.
    void MakeTexts();

    const LevelSettings& mLevel;
    int mIndex = 0; ///< the mode level index, 0..7 (a negative index counts as 0)
    bool mIsChallenge = false;
    int mContentHeight = 0; ///< title, body and buttons at the dialog's width
    int mCoinClock = 0;     ///< Relax: updates the coin has turned
    TozzleProfile* mProfile = nullptr; ///< the current profile
    /// The Relax lines' small font with a white rim: dark text on the cream
    /// page, where the font's own dark rim smears the letters together.
    std::unique_ptr<Font> mInkSmall;

private:
    void DrawMedalRows(Graphics* g);
    void DrawRelaxLines(Graphics* g);
};

} // namespace Kova
