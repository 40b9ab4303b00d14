// The application as the board's host.

#include "game/app/MyApp.h"

#include "game/app/GameQueries.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/LevelParser.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/TrophyMgr.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/ModeIntroDialog.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

// Carries out what a running board asks of the application. Requests about levels, scores,
// trophies and the cursor pass on to the application's own code, while the dialog makers build the
// game's dialogs and hand them back. Dialogs travel as the base Dialog type, so code needing a
// concrete kind casts first.
BoardLevelSource* MyApp::GetBoardLevelSource() { return GetLevelParser(); }

void MyApp::EndBoardLevel(bool passed, int badge)
{
    EndLevel(passed, badge);
}

void MyApp::ShowBoardOptions(bool slideIn)
{
    ShowOptionsDialog(slideIn);
}

Dialog* MyApp::MakeModeIntroDialog(const LevelSettings& level)
{
    return new ModeIntroDialog(level, -1);
}

void MyApp::SlideInDialog(Dialog* dialog)
{
    SlideInDialogUnlessTransition(dialog);
}

void MyApp::SlideDialogInFromTop(Dialog* dialog)
{
    // A null dialog or one that is no SimpleDialog fails the cast and is left as it was.
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->SlideInFromTop();
}

void MyApp::ResetBoardCursor() { ResetCursor(); }

void MyApp::ClearTrophyQueue()
{
    mTrophyMgr->ClearNewlyEarned();
}

void MyApp::AddAdventureScore(TozzleProfile& profile)
{
    [[maybe_unused]] const bool placed = mHighScoreMgr->AddAdventureScore(profile);
}

bool MyApp::AddChallengeScore(TozzleProfile& profile, int level, int score, int round, int served)
{
    return mHighScoreMgr->AddChallengeScore(profile, level, score, round, served);
}

Dialog* MyApp::MakeItemChooseDialog(bool history, bool showAll, int lastKey)
{
    auto* dialog = new ItemChooseDialog(this);
    if (history)
        dialog->ShowHistory();
    if (showAll)
        dialog->ShowAllChoices(lastKey);
    // Tested only after the history and show-all steps have run. An empty dialog is deleted here,
    // so callers must expect null.
    if (!dialog->HasChoices())
    {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

int MyApp::GetChosenItemChoice(Dialog* dialog) const
{
    const auto* choose = dynamic_cast<ItemChooseDialog*>(dialog);
    // -1 also answers a null dialog or one of another kind.
    return choose ? choose->mChosenId : -1;
}

Dialog* MyApp::MakeCustomerIntroDialog(int type)
{
    return new CustomerIntroDialog(type);
}

} // namespace Kova
