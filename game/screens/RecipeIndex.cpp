/*
 * Shows one page of the recipe index: a heading with the page number and two columns of links,
 * with a tick beside the marked ones. SetLinks builds the links anew and measures the columns, and
 * Resize then puts them in place. A link's id is its recipe's position, which a click hands on to
 * the dialog. The links are child widgets and mLinks just points at them, so the two have to be
 * emptied together.
 */
#include "game/screens/RecipeIndex.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "game/app/GameQueries.h"
#include "game/app/DrawUtils.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/InkFont.h"
#include "game/screens/TutorialDialog.h"

#include <algorithm>
#include <string>

namespace Kova {

namespace {

constexpr int kColumnMargin = 20;
constexpr int kLinksTop = 40;
constexpr int kHeadingBaseline = 25;
constexpr uint32_t kLinkColor = 0xAB4D0F;
constexpr uint32_t kLinkOverColor = 0x000080;
constexpr uint32_t kIndexHeadingColor = 0x401500;

DualString Number(int value)
{
    return DualString(std::to_string(value).c_str());
}

} // namespace

RecipeIndex::RecipeIndex(TutorialDialog* dialog, int pageNumber)
    : mDialog(dialog), mPageNumber(pageNumber), mLinkFont(MakeInkFont(FONT_TINY)),
      mHeadingFont(MakeInkFont(FONT_LABEL))
{
    mAcceptsMouse = false;
}

RecipeIndex::~RecipeIndex()
{
    // The links hold a bare pointer to mLinkFont. Members are destroyed after this body, so the
    // links leave while their font still exists.
    RemoveAllChildren(true, false);
}

// Ids count up from first: three names with first 12 get 12, 13 and 14. Entry i of ticked belongs
// to name i.
void RecipeIndex::SetLinks(const std::vector<DualString>& names, int first, const std::vector<uint8_t>& ticked)
{
    RemoveAllChildren(true, false);
    mLinks.clear();
    mTicked = ticked;
    Font* font = mLinkFont.get();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* link = new HyperlinkWidget(first + int(i), this);
        link->SetFont(font);
        link->mColor = Color(kLinkColor);
        link->mOverColor = Color(kLinkOverColor);
        link->mLabel = names[i];
        link->mUnderlineOffset = 2;
        const int width = font ? font->StringWidth(names[i]) : 0;
        link->Resize(0, 0, width, (font ? font->GetHeight() : 0) + 5);
        mLinks.push_back(link);
        AddChild(link);
    }
    // Measure must run first, because placing the right column needs its width. Resizing to the
    // same bounds is what places the new links.
    Measure();
    Resize(mX, mY, mWidth, mHeight);
}

bool RecipeIndex::HasLinkFor(int position) const
{
    return std::any_of(mLinks.begin(), mLinks.end(), [position](const HyperlinkWidget* link) { return link->mId == position; });
}

void RecipeIndex::Measure()
{
    // With an odd count the left column takes the extra link: five split into three and two.
    // PlaceLinks has to split in the same way.
    const size_t half = (mLinks.size() + 1) / 2;
    mLeftWidth = 0;
    mRightWidth = 0;
    for (size_t i = 0; i < mLinks.size(); ++i) {
        int& widest = i < half ? mLeftWidth : mRightWidth;
        widest = std::max(widest, mLinks[i]->mWidth);
    }
}

void RecipeIndex::Resize(int x, int y, int w, int h)
{
    Widget::Resize(x, y, w, h);
    PlaceLinks();
}

void RecipeIndex::PlaceLinks()
{
    const size_t half = (mLinks.size() + 1) / 2;
    int leftY = kLinksTop;
    int rightY = kLinksTop;
    for (size_t i = 0; i < mLinks.size(); ++i) {
        HyperlinkWidget* link = mLinks[i];
        const bool left = i < half;
        int& y = left ? leftY : rightY;
        // The widest link on the right ends 20 pixels from the edge, and the others line up with
        // its left side. On a page 400 wide with a widest link of 130, they start at 250.
        link->Move(left ? kColumnMargin : mWidth - mRightWidth - kColumnMargin, y);
        y += link->mHeight;
    }
}

void RecipeIndex::Draw(Graphics* g)
{
    if (!mHeadingFont)
        return;
    g->SetFont(mHeadingFont.get());
    g->SetColor(Color(kIndexHeadingColor));
    // The total in the heading is fixed at two pages.
    DrawStringCentered(*g, GameStrings::Format(StringId::kRecipeIndexPage, Number(mPageNumber), Number(2)), mWidth / 2,
                       kHeadingBaseline);
    Image* tick = IMAGE_CHECKMARK_MINI;
    if (!tick)
        return;
    // Bounded by both lists, so links beyond the end of mTicked just get no tick.
    for (size_t i = 0; i < mLinks.size() && i < mTicked.size(); ++i) {
        if (!mTicked[i])
            continue;
        const HyperlinkWidget* link = mLinks[i];
        g->DrawImage(tick, link->mX - tick->GetWidth() - 2, link->mY + (link->mHeight - tick->GetHeight()) / 2);
    }
}

void RecipeIndex::LinkActivated(int id)
{
    PlayGameSound(SOUND_BUTTON_CLICK);
    mDialog->ShowRecipeAtPosition(id);
}

} // namespace Kova
