/*
 * Shows newly earned trophies, or a single chosen one, together with the player's rank, in a
 * dialog as tall as its contents. Layout picks the sections and finds the height by running Draw
 * on a scratch Graphics; each section moves mCursorY down, so measuring and drawing can't drift
 * apart. Application events carry the sharing of a trophy from login through the post to the mark
 * in the profile.
 */
#include "game/screens/TrophyDialog.h"

#include "game/app/DrawUtils.h"
#include "game/app/FacebookWaitDialog.h"
#include "game/app/GameQueries.h"
#include "game/app/GameTexts.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/InkFont.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/platform/SocialPost.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

constexpr uint32_t kSectionColor = 0xAB4D0F;
constexpr uint32_t kSeparatorColor = 0xCC0C0C;
constexpr uint32_t kHeadingColor = 0x210303;
constexpr uint32_t kDescriptionColor = 0x9E0F0F;
/// Trophies shown side by side at most.
constexpr int kMaxShown = 4;
/// Width of the dialog's button.
constexpr int kButtonWidth = 165;
/// Space below the sections for the button.
constexpr int kBottomSpace = 60 + 42;
/// The trophy pictures' bottom below the heading, the captions' top, and the
/// section's height.
constexpr int kPictureBottom = 105;
constexpr int kCaptionTop = TrophyDialog::kCaptionTop;
constexpr int kCaptionWidth = TrophyDialog::kCaptionWidth;
constexpr int kCaptionLineSpacing = TrophyDialog::kCaptionLineSpacing;
constexpr int kTrophyRowHeight = TrophyDialog::kTrophyRowHeight;
/// Where the rank texts stand: left column x, right column from the right edge.
constexpr int kRankLeft = 60;
constexpr int kRankRight = 230;
/// The screen the developer key centres the dialog on.
/// The developer sample modes.
constexpr int kSampleModes = 3;

} // namespace

// A negative singleIndex selects the queue of new trophies, and a negative sampleMode leaves the
// contents to the real data.
TrophyDialog::TrophyDialog(int game, int rankTotal, TrophyMgr* trophyMgr, int sampleMode, int singleIndex)
    : SimpleDialog(kId, true,
                   GameStrings::Get(singleIndex < 0 ? StringId::kTrophyQueueHeader : StringId::kTrophySingleHeader),
                   DualString(), GameStrings::Get(StringId::kTrophyFooter), FooterButton),
      mGame(game), mSampleMode(sampleMode), mRankTotal(rankTotal), mSingleIndex(singleIndex), mTrophyMgr(trophyMgr),
      mInkSmall(MakeInkFont(FONT_SMALL)), mInkTiny(MakeInkFont(FONT_TINY)), mInkLabel(MakeInkFont(FONT_LABEL))
{
    // Must come last: measuring runs Draw, which uses the fonts and the trophy manager set up
    // above.
    Layout();
}

void TrophyDialog::Layout()
{
    // Starts from nothing each time, because the developer key lays the dialog out again.
    mShown.clear();
    if (mSingleIndex < 0) {
        mShown = mTrophyMgr->GetNewlyEarned();
    } else if (TrophyInfo* trophy = mTrophyMgr->GetTrophy(mSingleIndex, true)) {
        // An index without a trophy leaves the list empty, which hides the trophy section.
        mShown.emplace_back(trophy);
    }
    mShowTrophies = !mShown.empty();
    mShowRank = mRankTotal > 0;
    // Mode 0 shows the rank alone, 1 the trophies alone and 2 both.
    if (IsCheatModeOn() && mSampleMode >= 0) {
        mShowTrophies = mSampleMode != 0;
        mShowRank = mSampleMode != 1;
        if (mShowTrophies) {
            mTrophyMgr->QueueSampleTrophies();
            mShown = mTrophyMgr->GetNewlyEarned();
        }
    }
    const int width = mShowTrophies ? kWideWidth : kNarrowWidth;
    // Draw centres its lines by mWidth, so the new width must be in place before the contents are
    // measured.
    mWidth = width;
    Resize(mX, mY, width, MeasureContent() + kBottomSpace);
}

int TrophyDialog::MeasureContent()
{
    // With no image to draw on, the only result wanted from this pass is where mCursorY ends.
    Graphics scratch(nullptr);
    Draw(&scratch);
    return mCursorY;
}

TrophyInfo* TrophyDialog::GetShownTrophy() const
{
    if (mShown.empty())
        return nullptr;
    // Keeps the page inside the list: with three trophies, page -1 gives the first and page 5 the
    // last.
    const size_t page = std::min(static_cast<size_t>(std::max(mPageIndex, 0)), mShown.size() - 1);
    return mShown[page].Get();
}

void TrophyDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
    // While an animation shows the cached picture the sections are skipped, and mCursorY keeps its
    // last value.
    if (mAnimDir != 0 && mCachedImage)
        return;
    g->SetColor(Color(kSectionColor));
    mMargin = 60;
    // Every pass starts from the same height, since the sections only ever add to it.
    mCursorY = 110;
    DrawSeparator(g);
    if (mShowRank)
        DrawRankSection(g);
    if (mShowTrophies)
        DrawTrophySection(g);
}

void TrophyDialog::DrawSeparator(Graphics* g)
{
    // The colour is put back because DrawRankSection sets none of its own and relies on the one
    // from Draw.
    const Color previous = g->GetColor();
    g->SetColor(Color(kSeparatorColor));
    g->FillRect(mMargin, mCursorY, mWidth - 2 * mMargin, 1);
    g->SetColor(previous);
}

// Caps the row: seven earned trophies still draw four.
int TrophyDialog::GetDrawnCount() const
{
    return std::min(static_cast<int>(mShown.size()), kMaxShown);
}

int TrophyDialog::GetTrophyCentreX(int i) const
{
    const int drawn = GetDrawnCount();
    const int spacing = drawn <= 3 ? 200 : 160;
    // Centres the row as a whole. In a dialog 800 wide, two trophies stand at 300 and 500, and
    // four, set closer together, at 160, 320, 480 and 640.
    return spacing / 2 + mWidth / 2 - drawn * spacing / 2 + i * spacing;
}

int TrophyDialog::GetHeadingStringId() const
{
    if (mSingleIndex >= 0)
        return StringId::kTrophySingleHeading;
    return mShown.size() == 1 ? StringId::kTrophyHeadingOne : StringId::kTrophyHeadingMany;
}

void TrophyDialog::DrawTrophySection(Graphics* g)
{
    // If the ink font is missing the plain one takes over. The cursor moves by the plain font's
    // height in both cases, so the layout stays the same.
    g->SetFont(mInkLabel ? mInkLabel.get() : FONT_LABEL);
    g->SetColor(Color(kHeadingColor));
    mCursorY += FONT_LABEL->GetHeight();
    DrawCenteredLine(g, mCursorY, GameStrings::Get(GetHeadingStringId()));
    mCursorY += 10;

    for (int i = 0; i < GetDrawnCount(); ++i) {
        const int x = GetTrophyCentreX(i);
        TrophyInfo& trophy = *mShown[static_cast<size_t>(i)];
        // The picture is fetched when it is first needed. If there is still none, the caption is
        // drawn alone.
        mTrophyMgr->EnsurePicture(trophy);
        if (MemoryImage* picture = trophy.mPicture.get())
            g->DrawImage(picture, x - picture->mWidth / 2, mCursorY + kPictureBottom - trophy.mPictureHeight);
        g->SetFont(mInkTiny ? mInkTiny.get() : FONT_TINY);
        g->SetColor(Color(kDescriptionColor));
        DrawWordWrapped(g, Rect(x - kCaptionWidth / 2, mCursorY + kCaptionTop, kCaptionWidth, 0), trophy.mDescription,
                        kCaptionLineSpacing, 0);
    }
    // The row has a fixed height, so a long description doesn't make the dialog taller.
    mCursorY += kTrophyRowHeight;
    g->SetFont(mInkLabel ? mInkLabel.get() : FONT_LABEL);
    g->SetColor(Color(kHeadingColor));
    DrawCenteredLine(g, mCursorY, GameStrings::Get(StringId::kTrophyFooterLine));
    mCursorY += 10;
    DrawSeparator(g);
}

void TrophyDialog::DrawRankSection(Graphics* g)
{
    g->SetFont(mInkLabel ? mInkLabel.get() : FONT_LABEL);
    mCursorY += FONT_LABEL->GetHeight();
    DrawCenteredLine(g, mCursorY, GameStrings::Get(StringId::kTrophyRankHeading));
    const int y = mCursorY;
    // The cursor goes to the second line of rank texts, while y stays at the heading as the base
    // for both lines.
    mCursorY = y + 55;

    int next = 0;
    DualString previousTitle;
    // One call gives the present title, the title before it and the total needed for the next
    // rank; the null arguments are results not wanted here.
    const DualString title = GetRankTitle(mGame, mRankTotal, &next, &previousTitle, nullptr, nullptr);
    g->SetFont(mInkSmall ? mInkSmall.get() : FONT_SMALL);
    g->DrawString(GameStrings::Format(StringId::kTrophyRankWas, previousTitle), kRankLeft, y + 30);
    g->DrawString(GameStrings::Format(StringId::kTrophyRankNow, title), kRankLeft, y + 55);
    const int right = mWidth - kRankRight;
    g->DrawString(GameStrings::Format(StringId::kTrophyRankTotal, FormatMoney(mRankTotal, true)), right, y + 30);
    // Only a positive amount names a next rank to reach; otherwise the text for the top rank is
    // shown.
    const DualString nextText = next > 0 ? GameStrings::Format(StringId::kTrophyRankNext, FormatMoney(next, true))
                                         : GameStrings::Get(StringId::kTrophyRankTop);
    g->DrawString(nextText, right, y + 55);
    mCursorY += 10;
    DrawSeparator(g);
}

void TrophyDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    // The button stands beside the dialog in the manager, in screen coordinates.
    if (DialogButton* button = mYesButton.get())
        button->Resize(mX + (mWidth - kButtonWidth) / 2, button->mY, kButtonWidth, button->mHeight);
}

void TrophyDialog::HandleAppEvent(int type, AppEvent* event)
{
    SimpleDialog::HandleAppEvent(type, event);
    // The three events are the stages of sharing: login leads to the attempt to post, the post
    // event builds and sends the post, and the done event records it.
    if (type == kLoginEvent)
        PostToFacebookOrWait();
    else if (type == kSocialPostEvent)
        PostShownTrophy();
    else if (type == kPostDoneEvent)
        MarkShownTrophyShared();
}

// No address of a server is built in: the post names the picture file alone.
void TrophyDialog::PostShownTrophy()
{
    const TrophyInfo* trophy = GetShownTrophy();
    if (!trophy)
        return;
    // An empty first name is taken to mean that nobody is logged in. The post is dropped here, and
    // the login event takes sharing up again.
    if (gSocialFirstName.IsEmpty()) {
        SocialBeginLogin();
        return;
    }
    SocialPost post;
    // The post's five texts run body, two left empty, title, picture: the
    // title is the fourth (mLink) and the body the first (mName).
    FormatShareTexts(trophy->mIndex, post.mLink, post.mName);
    // The index is padded to three digits, so 7 gives "trophy_007.png".
    post.mPicture = FormatNarrow("trophy_%03d.png", trophy->mIndex).c_str();
    SocialPostRequest(post);
}

void TrophyDialog::MarkShownTrophyShared()
{
    // Either the application or its current profile may be missing; then nothing is marked.
    auto* app = static_cast<MyApp*>(gKovaApp);
    TozzleProfile* profile = app ? app->GetCurrentProfile() : nullptr;
    const TrophyInfo* trophy = GetShownTrophy();
    // The profile records sharing by the trophy's bit, whereas the post goes by its index.
    if (profile && trophy)
        (void)profile->SetTrophyShared(trophy->mBit);
    // Runs even when there was no profile or trophy to mark.
    ButtonActivated(1001);
}

void TrophyDialog::KeyChar(uint16_t ch)
{
    // Outside cheat mode every key goes to the base dialog; in it, the keys not handled below do.
    if (!IsCheatModeOn()) {
        SimpleDialog::KeyChar(ch);
        return;
    }
    switch (ch) {
    // Switches between game 0 and game 1.
    case 'e': mGame = 1 - mGame; break;
    case 'd':
        // From -1 the first press gives mode 0; after mode 2 it starts at 0 again.
        mSampleMode = (mSampleMode + 1) % kSampleModes;
        Layout();
        // Layout keeps the old corner while the size may change, so the dialog is centred on the
        // screen again.
        Resize((kScreenWidth - mWidth) / 2, (kScreenHeight - mHeight) / 2, mWidth, mHeight);
        break;
    case 'm': StepRank(false); break;
    case 'n': StepRank(true); break;
    default: SimpleDialog::KeyChar(ch); return;
    }
    MarkDirty();
}

// Jumps to the total of the neighbouring rank, as GetRankTitle reports it for the present total.
// Whether the rank section shows isn't decided again here, so stepping down to 0 leaves it visible
// until the next Layout.
void TrophyDialog::StepRank(bool up)
{
    int next = 0;
    int previous = 0;
    (void)GetRankTitle(mGame, mRankTotal, &next, nullptr, &previous, nullptr);
    // A negative next leaves the total unchanged on the way up.
    if (!up)
        mRankTotal = previous;
    else if (next >= 0)
        mRankTotal = next;
}

} // namespace Kova
