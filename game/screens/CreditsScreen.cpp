/*
 * Lays the credits out as one tall column of entries and moves a window over it. BuildCredits
 * fills mEntries from top to bottom, with mTotalHeight as the writing position that each Add
 * method reads and then moves below its entry. Update, dragging and the developer keys only change
 * mScroll, between mMinScroll and mMaxScroll. Draw shifts the drawing by that amount, draws the
 * entries that reach into view and covers the edges with black bands. Pictures must be loaded
 * before the layout runs, because their sizes decide where the text goes.
 */
#include "game/screens/CreditsScreen.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/CustomerAnim.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/StoryDialog.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/render/X3DInterfaceImpl.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace Kova {

namespace {

const Color kRed(0xC00000u);
const Color kBlack(0, 0, 0);
const Color kPageColor(0xEEEEEEu);
/// The black bands above and below the roll.
constexpr int kBarHeight = 60;
/// The content shown beyond the top of the screen when the roll stops.
constexpr int kEndMargin = 320;
/// JumpToEnd shows the content from this far above the mark.
constexpr int kJumpLead = 500;
// Draw uses this height to skip entries that start below the screen.
constexpr int kVisibleHeight = 600;
/// Pictures sit this far from the left; their titles at least kTextLeft.
constexpr int kPictureLeft = 20;
constexpr int kTextLeft = 200;
constexpr int kTextRight = 780;
/// The cast in its order of appearance: picture and first string of its triple.
struct CastMember {
    // The address of the image variable, not its value: the picture is read when the cast is laid
    // out, not when this table is initialised.
    Image** mPicture;
    int mId;
};
// Each number starts a run of three strings: title, text and the text for the second game. 1140,
// for example, uses 1140, 1141 and 1142.
const CastMember kCast[] = {
    {&IMAGE_CUSTOMER_RED, 1140},        {&IMAGE_CUSTOMER_BIZCHICK, 1143},
    {&IMAGE_CUSTOMER_OLDCHAP, 1185},    {&IMAGE_CUSTOMER_MIMIC, 1188},
    {&IMAGE_CUSTOMER_DOGBAG, 1191},     {&IMAGE_CUSTOMER_SKATER, 1194},
    {&IMAGE_CUSTOMER_COWBOY, 1146},     {&IMAGE_CUSTOMER_COWGIRL, 1149},
    {&IMAGE_CUSTOMER_BIZDUDE, 1152},    {&IMAGE_CUSTOMER_PUNK, 1155},
    {&IMAGE_CUSTOMER_CLOWN, 1158},      {&IMAGE_CUSTOMER_SCHOOLGIRLS, 1161},
    {&IMAGE_CUSTOMER_MOMANDKID, 1164},  {&IMAGE_CUSTOMER_SPORTSFAN, 1167},
    {&IMAGE_CUSTOMER_SPORTSCHICK, 1170}, {&IMAGE_CUSTOMER_ANNOYING, 1197},
    {&IMAGE_CUSTOMER_HIPPY, 1173},      {&IMAGE_CUSTOMER_SURFER, 1176},
    {&IMAGE_CUSTOMER_SUMO, 1179},       {&IMAGE_CUSTOMER_NINJA, 1200},
    {&IMAGE_STORYEND_CREDIT_ALIENS, 1182},
};
constexpr int kStoryEntryCount = 6;

// Should high be less than low, low is returned.
int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

CreditEntry::CreditEntry() = default;
CreditEntry::~CreditEntry() = default;

CreditsScreen::CreditsScreen(MyApp* app, bool titleMode) : mApp(app), mTitleMode(titleMode)
{
    mScroller = std::make_unique<TouchScrollWidget>(this);
    // The drag area runs from y 60 to 540, so it ends above the back button at 550.
    mScroller->Resize(0, kBarHeight, kScreenWidth, 480);
    mScroller->mScrollListener = this;
    AddChild(mScroller.get());
    const DualString& label = GameStrings::Get(StringId::kCreditsBack);
    mBackButton.reset(gDialogSkin->MakeButton(kBackId, this, label, nullptr));
    const int labelWidth = mBackButton->GetLabelWidth();
    // The right edge stays at 780 for every label: one 100 wide gives x 630 and width 150.
    mBackButton->Resize(730 - labelWidth, 550, labelWidth + 50, mBackButton->mHeight);
    AddChild(mBackButton.get());
    // Outlines are changed on copies, so other users of the shared fonts keep theirs.
    mPlainLabelFont = FONT_LABEL->Duplicate();
    mPlainLabelFont->SetLayerColor("Outline", Color::White);
    mPlainMediumFont = FONT_MEDIUM->Duplicate();
    mPlainMediumFont->SetLayerColor("Outline", Color::White);
    (void)ResourceIds::LoadImageById(*app->mResourceManager, IMAGE_STORYEND_CREDIT_ALIENS_ID);
    (void)ResourceIds::LoadImageById(*app->mResourceManager, IMAGE_STORYEND_CREDIT_ALIENS_2_ID);
    // Must come after the pictures are loaded and the scroll and font members are set, since the
    // layout measures the pictures.
    BuildCredits(true, true);
}

CreditsScreen::~CreditsScreen()
{
    // The children belong to this class's unique_ptrs, which are destroyed before the Widget base.
    // Taking them off the child list first keeps the base from holding dangling pointers.
    RemoveChild(mScroller.get());
    RemoveChild(mBackButton.get());
}

void CreditsScreen::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    // The lower-case name is no group of the game, so the story's pictures
    // stay loaded for the screens that use them.
    mApp->mResourceManager->DeleteResources("story");
}

// --- Layout ---

void CreditsScreen::BuildCredits(bool reset, bool refresh)
{
    mEntries.clear();
    mTotalHeight = 0;
    mJumpMark = 0;
    // At -540 the first row of content is drawn at y 540, the upper edge of the lower band on a
    // 600 high screen, so the roll rises from behind it.
    if (reset)
        mScroll = kStartScroll;
    // Without refresh mSecondGame keeps its value, which lets the 'e' key show the other game's
    // cast. With refresh, a missing profile counts as the first game.
    if (refresh) {
        TozzleProfile* profile = mApp->GetCurrentProfile();
        mSecondGame = profile && profile->mCurGame != 0;
    }
    if (mTitleMode)
        AddTitleLine(DualString("Pelmorra 2"), false);
    else
        AddCastSection();
    AddCreditLines();
    mTotalHeight += 200;
    AddTitleLine(GameStrings::Get(StringId::kCreditsClosing), false);
    // With 5000 pixels of content the roll stops at 4680, where the end of the content stands 320
    // below the top of the screen.
    mMaxScroll = mTotalHeight - kEndMargin;
    // Only a reset sets the lower limit; a rebuild that keeps the position must not turn the
    // current position into the start.
    if (reset)
        mMinScroll = static_cast<int>(mScroll);
    mApp->ResetFrameTiming(false);
}

void CreditsScreen::AddCreditLines()
{
    // The first empty string ends the list, so the ids must follow each other without a gap.
    for (int id = StringId::kCreditLineFirst; !GameStrings::Get(id).IsEmpty(); ++id) {
        const int type = GameStrings::GetInt(id, "type", 0);
        // The extra space is added before the line is placed, and also for a type that adds no
        // line, so such a string works as a mere spacer.
        mTotalHeight += GameStrings::GetInt(id, "yadd", 0);
        const DualString& text = GameStrings::Get(id);
        switch (type) {
        case 1: AddLine(text, 0, 0, kRed, FONT_LABEL); break;
        case 2: AddNameLine(text, false); break;
        case 3: AddNameLine(text, true); break;
        case 4: AddLine(text, -1, 20, kBlack, FONT_MEDIUM); break;
        default: break;
        }
    }
}

CreditEntry& CreditsScreen::NewEntry()
{
    // Entries live on the heap, so the returned reference stays valid when the vector grows.
    // AddPictureEntry relies on this: it still reads the title's entry after adding the text's.
    mEntries.push_back(std::make_unique<CreditEntry>());
    return *mEntries.back();
}

int CreditsScreen::MeasureHeight(const CreditEntry& entry)
{
    // Measuring needs no target image, but the entry's font, text, width and line spacing must be
    // set before this is called.
    Graphics g(nullptr);
    g.SetFont(entry.mFont);
    return g.MeasureWrappedHeight(entry.mWidth, entry.mText, entry.mLineSpacing);
}

void CreditsScreen::AddTitleLine(const DualString& text, bool underline)
{
    CreditEntry& entry = NewEntry();
    entry.mFont = FONT_TITLE;
    entry.mText = text;
    entry.mUnderline = underline;
    entry.mY = mTotalHeight;
    entry.mWidth = kScreenWidth;
    entry.mHeight = MeasureHeight(entry);
    mTotalHeight = entry.mY + entry.mHeight + 20;
}

void CreditsScreen::AddLine(const DualString& text, int justification, int spaceAfter, Color color, Font* font)
{
    CreditEntry& entry = NewEntry();
    entry.mFont = font ? font : FONT_LABEL;
    entry.mColor = color;
    entry.mText = text;
    entry.mX = 40;
    entry.mY = mTotalHeight;
    entry.mWidth = 720;
    entry.mJustification = justification;
    entry.mHeight = MeasureHeight(entry);
    mTotalHeight = entry.mY + entry.mHeight + spaceAfter;
    // The medium font's lines carry room below them that the roll does not need.
    if (entry.mFont == FONT_MEDIUM)
        mTotalHeight -= 4;
}

void CreditsScreen::AddNameLine(const DualString& text, bool groupEnd)
{
    // After the 4 pixels that AddLine takes back for the medium font, names stand 1 pixel apart
    // and a group ends with a gap of 16.
    AddLine(text, 0, groupEnd ? 20 : 5, kBlack, FONT_MEDIUM);
}

void CreditsScreen::AddCastSection()
{
    AddTitleLine(GameStrings::Get(StringId::kCastTitle), false);
    if (mSecondGame) {
        AddLine(GameStrings::Get(StringId::kCastIntroSecond), -1, 20, kRed, FONT_LABEL);
    } else {
        AddLine(GameStrings::Get(StringId::kCastIntroFirst), -1, 20, kRed, FONT_LABEL);
        // The first intro string was added above in red, so the loop starts with the one after it.
        for (int id = StringId::kCastIntroFirst + 1; id <= StringId::kCastIntroLast; ++id)
            AddLine(GameStrings::Get(id), -1, 20, kBlack, FONT_LABEL);
    }
    mTotalHeight += 50;
    AddTitleLine(GameStrings::Get(StringId::kCastHeading), true);
    mTotalHeight += 30;
    for (const CastMember& member : kCast)
        AddCastEntry(*member.mPicture, member.mId);
    // Story scenes have two strings each, hence the step of 2. AddCastEntry still passes the
    // string at id + 2, here the next scene's title, as the alternative text; it is not used
    // because that text is taken only in the second game, where this loop does not run.
    if (!mSecondGame)
        for (int i = 0; i < kStoryEntryCount; ++i)
            AddCastEntry(nullptr, StringId::kStoryCreditFirst + 2 * i);
    // The mark lies between the last cast entry and the line below: if the cast ends at 3000, the
    // mark is 3010 and the line starts at 3030. JumpToEnd can therefore drop entries by comparing
    // their tops with it.
    mJumpMark = mTotalHeight + 10;
    mTotalHeight += 30;
    AddLine(GameStrings::Get(StringId::kCreditsJumpLine), -1, 10, kRed, FONT_LABEL);
    mTotalHeight += 20;
}

Image* CreditsScreen::LoadStoryPicture(int id, Rect& source)
{
    // A string that names no image gives a null picture, and the entry then consists of text
    // alone.
    const std::string name = GameStringParam(id, "image");
    if (name.empty())
        return nullptr;
    // The name comes from the string table and is checked before it becomes part of a file path.
    if (!IsSafeStoryPicture(name)) {
        LogText("Credits picture refused: %s", name.c_str());
        return nullptr;
    }
    const std::string path = "images/story/" + name;
    ImageRequest request(path);
    bool created = false;
    SharedImageHandle handle = mApp->GetSharedImage(request, "", created);
    Image* image = handle.GetImage();
    if (!image)
        return nullptr;
    // The entry keeps only a plain pointer, so the handle is stored here to hold the image for as
    // long as the screen may draw it.
    mStoryImages[path] = handle;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // The corner is limited first because the room left for the size depends on it: in a picture
    // 200 wide, x 150 and width 100 give a width of 50. A missing width becomes 0, which makes
    // PictureSource fall back to the cell.
    source.mX = Clamp(GameStringInt(id, "x", 0), 0, width);
    source.mY = Clamp(GameStringInt(id, "y", 0), 0, height);
    source.mWidth = Clamp(GameStringInt(id, "width", 0), 0, width - source.mX);
    source.mHeight = Clamp(GameStringInt(id, "height", 0), 0, height - source.mY);
    return image;
}

void CreditsScreen::AddCastEntry(Image* picture, int id)
{
    Rect source(0, 0, 0, 0);
    // A null picture means that the string itself names the image to load.
    if (!picture)
        picture = LoadStoryPicture(id, source);
    AddPictureEntry(picture, GameStrings::Get(id), GameStrings::Get(id + 1), GameStrings::Get(id + 2), source);
}

void CreditsScreen::AddPictureEntry(Image* picture, const DualString& title, const DualString& text,
                                    const DualString& altText, const Rect& source)
{
    CreditEntry& head = NewEntry();
    head.mFont = FONT_TITLE;
    head.mText = title;
    // Cell 0 is shown when no source rectangle is given.
    head.mCell = 0;
    int w = 0;
    int h = 0;
    if (picture) {
        head.mPicture = picture;
        head.mPictureX = kPictureLeft;
        head.mPictureY = mTotalHeight + 20;
        head.mSourceRect = source;
        if (picture == IMAGE_CUSTOMER_DOGBAG)
            head.mAnim = std::make_unique<CustomerAnim>(IMAGE_CUSTOMER_DOGBAG_DOG_ID);
        // A customer picture is a strip of cels: its size is one cel's.
        const Rect shown = PictureSource(head);
        w = shown.mWidth;
        h = shown.mHeight;
    }
    // The text moves right only for wide pictures: a width of 150 would give 190, so 200 is used,
    // while 300 gives 340 and leaves 440 for the title.
    head.mX = std::max(kTextLeft, kPictureLeft + w + 20);
    head.mY = mTotalHeight;
    head.mWidth = kTextRight - head.mX;
    head.mJustification = -1;
    head.mHeight = MeasureHeight(head);

    CreditEntry& body = NewEntry();
    body.mFont = FONT_LABEL;
    body.mColor = kRed;
    // An empty alternative text falls back to the normal one, even in the second game.
    body.mText = mSecondGame && !altText.IsEmpty() ? altText : text;
    body.mX = head.mX;
    body.mY = head.mY + head.mHeight + 10;
    body.mWidth = head.mWidth - 20;
    body.mJustification = -1;
    body.mHeight = MeasureHeight(body);
    // The next entry starts below whichever reaches lower, text or picture. Without a picture the
    // second value is 0 and the text decides.
    mTotalHeight = std::max(body.mY + body.mHeight, head.mPictureY + h) + 50;
}

void CreditsScreen::JumpToEnd()
{
    // This places the mark 500 pixels below the top of the screen.
    mScroll = static_cast<float>(mJumpMark - kJumpLead);
    // The remaining entries keep their positions, so mMaxScroll still fits. The dropped ones come
    // back with the next BuildCredits.
    std::erase_if(mEntries, [this](const auto& entry) { return entry->mY < mJumpMark; });
    mApp->ResetFrameTiming(false);
}

// --- Input ---

bool CreditsScreen::TouchScroll(float delta)
{
    mScroll += delta;
    // Landing exactly on a limit already counts as stopped.
    if (mScroll <= static_cast<float>(mMinScroll)) {
        mScroll = static_cast<float>(mMinScroll);
        return false;
    }
    if (mScroll >= static_cast<float>(mMaxScroll)) {
        mScroll = static_cast<float>(mMaxScroll);
        return false;
    }
    return true;
}

void CreditsScreen::ButtonActivated(int id)
{
    if (id != kBackId)
        return;
    if (mApp->mFromGameEnd)
        mApp->GoToMapOrStory(false, -1);
    else
        mApp->GoToMainMenu();
}

void CreditsScreen::KeyChar(uint16_t ch)
{
    // The range check also protects std::tolower below, which is defined only for EOF and values
    // that fit an unsigned char.
    if (!IsCheatModeOn() || ch > 127)
        return;
    switch (std::tolower(ch)) {
    case 'e':
        mSecondGame = !mSecondGame;
        // No refresh here, or the profile's game would overwrite the switch just made.
        BuildCredits(false, false);
        break;
    case 'm': mScroll = std::max(mScroll - 200, static_cast<float>(mMinScroll)); break;
    case 'n': mScroll = std::min(mScroll + 200, static_cast<float>(mMaxScroll)); break;
    case 'p': mPaused = !mPaused; break;
    case 'q': mApp->GoToMainMenu(); break;
    case 'r': BuildCredits(true, true); break;
    default: break;
    }
}

// --- Updates and drawing ---

void CreditsScreen::Update()
{
    Widget::Update();
    if (gRebuildScreens) {
        // Lays the strings out anew but keeps the scroll position and the chosen cast.
        BuildCredits(false, false);
        MarkDirty();
    }
    if (!mApp->mHasFocus || mPaused)
        return;
    // While a finger holds the roll the automatic scroll rests, so that it does not add to the
    // drag.
    const bool held = mScroller && mScroller->mTouchIndex >= 0;
    // At 0.2 per update the picture moves one pixel every five updates, since Draw uses whole
    // pixels.
    if (!held && mScroll < static_cast<float>(mMaxScroll))
        mScroll += kScrollSpeed;
    MarkDirty();
}

Font* CreditsScreen::DrawingFont(const CreditEntry& entry) const
{
    // White text, such as the titles with their default colour, keeps its font's own outline.
    // Fonts are compared by pointer, so only the two shared fonts are replaced by their copies.
    if (entry.mColor == Color::White)
        return entry.mFont;
    if (entry.mFont == FONT_LABEL)
        return mPlainLabelFont.get();
    if (entry.mFont == FONT_MEDIUM)
        return mPlainMediumFont.get();
    return entry.mFont;
}

void CreditsScreen::DrawText(Graphics* g, const CreditEntry& entry) const
{
    g->SetFont(DrawingFont(entry));
    g->SetColor(entry.mColor);
    int widest = 0;
    (void)g->DrawStringWrapped(Rect(entry.mX, entry.mY, entry.mWidth, entry.mHeight), entry.mText,
                               entry.mLineSpacing, entry.mJustification, &widest);
    if (!entry.mUnderline)
        return;
    g->SetColor(kRed);
    // The bar is centred in the entry's width and so matches only centred text, as titles are: 300
    // wide text in a width of 800 puts it 250 from the entry's left.
    g->FillRect(entry.mX + (entry.mWidth - widest) / 2, entry.mY + entry.mHeight - 5, widest, 4);
}

Rect CreditsScreen::PictureSource(const CreditEntry& entry)
{
    // The entry must have a picture unless it has a source rectangle; the callers check for one
    // first.
    if (entry.mSourceRect.mWidth > 0)
        return entry.mSourceRect;
    if (entry.mCell >= 0)
        return entry.mPicture->GetCellRect(entry.mCell);
    return Rect(0, 0, entry.mPicture->GetWidth(), entry.mPicture->GetHeight());
}

void CreditsScreen::DrawPicture(Graphics* g, const CreditEntry& entry, const Rect& source) const
{
    const int x = entry.mPictureX;
    const int y = entry.mPictureY;
    // The picture, the dog and the frame keep the filter that is set.
    const bool applyFilter = std::exchange(gApplyBlitFilter, false);
    // The frame is an opaque box, so it goes under the picture as a mat.
    g->DrawImageTiledBox(Rect(x - 9, y - 9, source.mWidth + 21, source.mHeight + 21), IMAGE_DIALOG_INNER_WINDOW);
    // White shows through wherever the picture is transparent.
    g->SetColor(Color::White);
    g->FillRect(x, y, source.mWidth, source.mHeight);
    g->DrawImage(entry.mPicture, x, y + 1, source);
    if (entry.mAnim)
        entry.mAnim->Draw(*g, x, y);
    // The flag is global, so it must be restored on every way out of this method, or later drawing
    // would lose the filter.
    gApplyBlitFilter = applyFilter;
}

void CreditsScreen::Draw(Graphics* g)
{
    g->SetColor(kPageColor);
    g->FillRect(0, 0, mWidth, mHeight);
    // One whole number serves both translations, so the second cancels the first exactly.
    const int scroll = static_cast<int>(mScroll);
    g->Translate(0, -scroll);
    for (const auto& entry : mEntries) {
        // At scroll 1000 an entry is drawn if it starts at 1600 or above and ends at 1000 or
        // below.
        if (entry->mFont && entry->mY <= scroll + kVisibleHeight && entry->mY + entry->mHeight >= scroll)
            DrawText(g, *entry);
        if (!entry->mPicture)
            continue;
        const Rect source = PictureSource(*entry);
        // Tested apart from the text, because a picture can reach far below its title and must
        // stay visible after the title has left the screen.
        if (entry->mPictureY <= scroll + kVisibleHeight && entry->mPictureY + source.mHeight >= scroll)
            DrawPicture(g, *entry, source);
    }
    // The bands are placed in screen coordinates and drawn last, so that they cover the roll's
    // edges.
    g->Translate(0, scroll);
    g->SetColor(kBlack);
    g->FillRect(0, 0, mWidth, kBarHeight);
    g->FillRect(0, mHeight - kBarHeight, mWidth, kBarHeight);
}

} // namespace Kova
