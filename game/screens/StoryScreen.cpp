/*
 * Holds the frame around a story: it loads the pictures, opens the StoryDialog once a widget
 * manager is there, and closes it again on detaching. The dialog keeps a pointer back to this
 * screen and reads the application and the replay flag through it. A click on the skip link ends
 * the story by the same route as its last panel.
 */
#include "game/screens/StoryScreen.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/StoryDialog.h"

namespace Kova {

namespace {

/// The skip link's id.
constexpr int kSkipId = 0;
/// The screen behind the dialog.
constexpr uint32_t kBackground = 0x000040;

} // namespace

StoryScreen::StoryScreen(MyApp* app, int story, bool replay) : mApp(app), mReplay(replay), mStory(story)
{
    // Cleared on opening, so leaving halfway doesn't leave the story pending. There may be no
    // current profile.
    if (TozzleProfile* profile = mApp->GetCurrentProfile())
        profile->SetStoryPending(false);

    mSkipLink = std::make_unique<HyperlinkWidget>(kSkipId, this);
    mSkipLink->SetFont(FONT_MEDIUM);
    mSkipLink->mLabel = GameStrings::Get(StringId::kStorySkip);
    mSkipLink->mColor = Color(0xFFFFFF);
    mSkipLink->mOverColor = Color(0x88FF88);
    mSkipLink->mTextOffsetY = -2;
    mSkipLink->mUnderlineSize = 0;
    if (gDialogSkin)
        mSkipLink->mClickSound = gDialogSkin->mClickSoundId;
    const int width = mSkipLink->GetLabelWidth();
    const int height = FONT_MEDIUM->GetHeight() + 20;
    // The right edge stays at 780 and the bottom at 590 whatever the label's length: a label 100
    // wide starts at 680.
    mSkipLink->Resize(780 - width, 590 - height, width, height);
    AddChild(mSkipLink.get());

    if (!mApp->mResourceManager->LoadResources("Story") || !ResourceIds::ExtractStory(*mApp->mResourceManager))
        mApp->ShowResourceError(true);
    OnScreenCreated();
}

StoryScreen::~StoryScreen()
{
    // The unique_ptr frees the link after this body, so it must no longer be a child by then.
    RemoveChild(mSkipLink.get());
}

void StoryScreen::AttachedToManager(WidgetManager* manager)
{
    Widget::AttachedToManager(manager);
    auto* dialog = new StoryDialog(this);
    dialog->Resize((mApp->mWidth - StoryDialog::kWidth) / 2, 20, StoryDialog::kWidth, StoryDialog::kHeight);
    // The panel is filled in before the dialog is handed to the application, and the focus set
    // afterwards sends key presses to it.
    dialog->ShowPanel(mStory, 0);
    mApp->AddDialog(StoryDialog::kId, dialog);
    manager->SetFocus(dialog);
}

void StoryScreen::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    // The dialog goes first because it draws with the pictures released next. "StoryEnd" is loaded
    // by the dialog, on its first ship panel, but released here.
    mApp->KillDialog(StoryDialog::kId);
    mApp->mResourceManager->DeleteResources("Story");
    mApp->mResourceManager->DeleteResources("StoryEnd");
}

void StoryScreen::Draw(Graphics* g)
{
    g->SetColor(Color(kBackground));
    g->FillRect(0, 0, mWidth, mHeight);
}

void StoryScreen::ButtonActivated(int id)
{
    if (id != kSkipId)
        return;
    // Without an open dialog the click does nothing.
    if (StoryDialog* dialog = GetDialog())
        dialog->FinishStory();
}

void StoryScreen::RestartPanel()
{
    if (StoryDialog* dialog = GetDialog())
        dialog->ShowPanel(dialog->mStory, dialog->mPanel);
}

StoryDialog* StoryScreen::GetDialog() const
{
    // The cast gives null both when no dialog has this id and when one of another type does.
    return dynamic_cast<StoryDialog*>(mApp->GetDialog(StoryDialog::kId));
}

} // namespace Kova
