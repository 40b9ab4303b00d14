/*
 * Ages, moves and draws short-lived texts that the manager holds by reference. AddText stores each
 * text's width once, and Draw later centres the text with it. Update drops a text as soon as its
 * own Update returns false, so an ended text is not drawn again.
 */
#include "game/board/FloatingText.h"

#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <algorithm>

namespace Kova {

namespace {

Color WithAlpha(uint32_t rgb, int alpha)
{
    return Color(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF),
                 alpha);
}

} // namespace

bool FloatingText::Update()
{
    const int before = mAge++;
    // The age before the increment decides: from -1 the text becomes visible this tick but first
    // moves on the next.
    if (before < 0)
        return true;
    mX += mVX;
    mY += mVY;
    return !(mLifetime > 0 && mAge >= mLifetime);
}

int FloatingText::GetAlpha() const
{
    const int left = mLifetime - mAge;
    // With lifetime 40, age 30 still gives 255, age 35 gives 127 and age 40 gives 0.
    return mLifetime > 0 && left < 10 ? std::max(0, left * 255 / 10) : 255;
}

void FloatingText::Draw(Graphics& g) const
{
    Font* font = ResourceIds::GetFontById(mFontId);
    if (!font)
        return;
    const int alpha = GetAlpha();
    const int top = static_cast<int>(mY) + font->GetAscent() - font->GetHeight() / 2;
    const int x = static_cast<int>(mX) - mWidth / 2;
    const DualString text(mText.c_str());
    g.SetFont(font);
    if (mShadowColor != 0) {
        g.SetColor(WithAlpha(mShadowColor, alpha));
        g.DrawString(text, x + 2, top + 2);
    }
    g.SetColor(WithAlpha(mColor, alpha));
    g.DrawString(text, x + 1, top + 1);
}

FloatingTextMgr::~FloatingTextMgr() = default;

void FloatingTextMgr::AddText(FloatingText* text)
{
    Font* font = ResourceIds::GetFontById(text->mFontId);
    // Changing mText or mFontId after this leaves the width stale and the text off centre.
    text->mWidth = font ? font->StringWidth(DualString(text->mText.c_str())) : 0;
    mTexts.emplace_back(text);
}

void FloatingTextMgr::Update()
{
    std::erase_if(mTexts, [](const RefHandle<FloatingText>& text) { return !text->Update(); });
}

void FloatingTextMgr::Draw(Graphics& g)
{
    g.PushState();
    for (const auto& text : mTexts)
        if (text->mAge >= 0)
            text->Draw(g);
    g.PopState();
}

} // namespace Kova
