// Telling the player about the save files: a damaged file (copied aside or
// left alone), a file that could not be opened for reading, a link to a file
// that holds no save, a save that could not be written, or a save folder
// that cannot be locked. The notices wait
// until a screen between levels is up with no dialog open, then come one
// message box at a time.

#include "game/app/MyApp.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/resources/StringIds.h"
#include "OruLib/TextUtil.h"

namespace Kova {

bool MyApp::CanShowSaveNotice()
{
    if (GetDialogCount() != 0 || mTransition || mLoadingScreen || mBoard)
        return false;
    return mMainMenu || mMapScreen || mModeScreen || mEndLevelScreen;
}

void MyApp::ShowNextSaveNotice()
{
    SaveNotice notice;
    if (!GetSaveNotices().TakeNext(notice))
        return;
    const DualString file(notice.mFile);
    int title = StringId::kSaveDamagedTitle;
    DualString text;
    switch (notice.mKind)
    {
    case SaveNotice::Kind::Damaged:
        text = GameStrings::Format(StringId::kSaveDamagedText, file, DualString(notice.mDetail));
        break;
    case SaveNotice::Kind::Kept: text = GameStrings::Format(StringId::kSaveKeptText, file); break;
    case SaveNotice::Kind::Unreadable:
        // Nothing says such a file is damaged: it may only be locked or not ours to read.
        title = StringId::kSaveNotReadTitle;
        text = GameStrings::Format(StringId::kSaveNotReadText, file);
        break;
    case SaveNotice::Kind::WriteFailed:
        title = StringId::kSaveFailedTitle;
        text = GameStrings::Format(StringId::kSaveFailedText, file, DualString(notice.mDetail));
        break;
    case SaveNotice::Kind::Withheld:
        title = StringId::kSaveFailedTitle;
        text = GameStrings::Format(StringId::kSaveWithheldText, file);
        break;
    case SaveNotice::Kind::Restored:
        text = GameStrings::Format(StringId::kSaveRestoredText, file, Utf8ToText(notice.mDetail.c_str()));
        break;
    case SaveNotice::Kind::Missing:
        text = GameStrings::Format(StringId::kSaveMissingText, file, Utf8ToText(notice.mDetail.c_str()));
        break;
    case SaveNotice::Kind::LinkKept:
        title = StringId::kSaveNotReadTitle; // nothing says it is damaged: it holds something else
        text = GameStrings::Format(StringId::kSaveLinkKeptText, file, DualString(notice.mDetail));
        break;
    case SaveNotice::Kind::Unlocked:
        title = StringId::kSaveUnlockedTitle;
        text = GameStrings::Format(StringId::kSaveUnlockedText, file);
        break;
    case SaveNotice::Kind::FolderUnreadable:
        title = StringId::kSaveUnreadableTitle;
        text = GameStrings::Format(StringId::kSaveUnreadableText, file, DualString(notice.mDetail));
        break;
    }
    Dialog* dialog = DoDialog(kSaveNoticeDialogId, true, GameStrings::Get(title), text,
                              GameStrings::Get(StringId::kOk), 3);
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->SlideInFromTop();
}

void MyApp::ShowSaveNotices()
{
    if (GetSaveNotices().HasPending() && CanShowSaveNotice())
        ShowNextSaveNotice();
}

} // namespace Kova
