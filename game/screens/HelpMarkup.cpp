/*
 * Draws help pages from string-table entries whose attributes arrive as text and pass through
 * ParseMarkupInt, ReadCoordinate or ReadIndentList. DrawMarkupEntries walks consecutive ids from a
 * start such as MarkupGroupStartId gives, drawing an entry's picture and then its text, until
 * EndsPage stops it. It carries each entry's place over to the next, so that coordinates can be
 * relative. The font and colour set for an entry must survive its picture, because the text is
 * drawn afterwards.
 */
#include "game/screens/HelpMarkup.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/TextBlock.h"
#include "KovaAppFramework/graphics/Transform.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/TextUtil.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <memory>

namespace Kova {

namespace {

struct MarkupFont
{
    // Address of the global font pointer rather than its value, so the table follows whatever the
    // global holds at drawing time; that may be null, which DrawMarkupEntries checks.
    Font** mFont;
    int mLineSpacing;
};

const std::array<MarkupFont, 3> kFonts = {{{&FONT_SMALL, 14}, {&FONT_SMALL_PLUS, 15}, {&FONT_MEDIUM, 17}}};
constexpr std::array<uint32_t, 2> kColors = {0xA75B31, 0x6F2E0A};
constexpr std::array<int, 7> kGroupStarts = {1769, 1772, 1778, 1785, 1795, 1802, 1809};

/// A number attribute of an entry, read with the checked conversion.
int ReadNumber(int id, const char* key, int defaultValue)
{
    // Only an empty attribute gives the default; text without leading digits, such as "abc", gives
    // 0.
    const std::string text = GameStringParam(id, key);
    return text.empty() ? defaultValue : ParseMarkupInt(text.c_str());
}

// Asked about the following id, not the one being drawn, so a start entry whose own id begins with
// "Page" does not end its page at once.
bool EndsPage(int nextId)
{
    const std::string& idText = GameStrings::GetId(nextId);
    return idText.empty() || GameStrings::Get(nextId).Length() == 0 || StartsWithNoCase(idText.c_str(), "Page");
}

void DrawAnimated(Graphics& g, Image* image, int x, int y, int animation)
{
    if (!image)
        return;
    // The floor of 1 keeps the modulo below from dividing by zero. With 3 rows, animation 13 gives
    // 13 / 4 = 3, which wraps to row 0.
    const int rows = std::max(1, image->mNumRows);
    g.DrawImageCell(image, x, y, 0, (animation / 4) % rows);
}

void DrawTreatTray(Graphics& g, int px, int py)
{
    if (IMAGE_SNACKTRAY_BASE)
        g.DrawImage(IMAGE_SNACKTRAY_BASE, px, py);
    if (IMAGE_SNACKTRAY_PLATE)
        g.DrawImage(IMAGE_SNACKTRAY_PLATE, px + 2, py);
    Image* treat = GetItemImage(ITEM_Treat);
    if (!treat)
        return;
    const Point offset = GetItemOffset(ITEM_Treat);
    for (int n = 0; n < 4; ++n) {
        const Point at = TreatTrayTreatPoint(px, py, n);
        g.DrawImage(treat, at.mX - offset.mX, at.mY - offset.mY);
    }
}

} // namespace

void DrawMainMenuPicture(Graphics& g)
{
    // DrawMarkupEntries sets the entry's font and colour before asking for the picture, so both
    // are put back for the text.
    Font* savedFont = g.GetFont();
    const Color savedColor = g.mColor;
    // The four translations cancel out by hand: 12 - 262 + 262 - 12 in x, 25 - 135 + 135 - 25 in
    // y. Change one only together with its counterpart.
    g.Translate(12, 25);
    g.PushScaleAbout(0.56f, 0.56f, 0.0f, 0.0f);
    g.Translate(-262, -135);
    if (IMAGE_MM_MENU)
        g.DrawImage(IMAGE_MM_MENU, 237, 148);
    if (IMAGE_MM_WELCOMEBACK)
        g.DrawImage(IMAGE_MM_WELCOMEBACK, 297, 175);
    auto* app = dynamic_cast<MyApp*>(gKovaApp);
    TozzleProfile* profile = app ? app->GetCurrentProfile() : nullptr;
    if (profile && FONT_LABEL) {
        g.SetFont(FONT_LABEL);
        g.SetColor(Color(0xBE4244u));
        DrawStringCentered(g, profile->mName, 405, 240);
    }
    if (FONT_MAINMENU_BUTTON) {
        std::unique_ptr<Font> font = FONT_MAINMENU_BUTTON->Duplicate();
        font->SetLayerColor("Outline", Color(0x383838u));
        g.SetFont(font.get());
        g.SetColor(Color(0xFFFFFFu));
        // Relies on the five menu strings having consecutive ids from kMenuPlay; before the ascent
        // is added, the rows lie at 265, 323, 381, 439 and 497.
        for (int i = 0; i < 5; ++i)
            DrawStringCentered(g, GameStrings::Get(StringId::kMenuPlay + i), 405, 265 + 58 * i + font->GetAscent());
        // The duplicate is destroyed at the end of this block, so the Graphics must stop pointing
        // at it first.
        g.SetFont(savedFont);
    }
    g.PopTransform();
    g.Translate(262, 135);
    g.Translate(-12, -25);
    g.SetFont(savedFont);
    g.SetColor(savedColor);
}

namespace {

void DrawKeywordPicture(Graphics& g, const std::string& keyword, int px, int py, int animation)
{
    auto is = [&keyword](const char* name) { return CompareNoCase(keyword.c_str(), name) == 0; };
    if (is("workstation") && IMAGE_CONVEYOR_WORKTABLE)
        g.DrawImage(IMAGE_CONVEYOR_WORKTABLE, px, py);
    else if (is("tozzlebot") && IMAGE_TOZZLEBOT_DORMANT)
        g.DrawImage(IMAGE_TOZZLEBOT_DORMANT, px, py);
    else if (is("treattray"))
        DrawTreatTray(g, px, py);
    else if (is("pow_speed"))
        DrawAnimated(g, IMAGE_POWERUP_SPEED, px, py, animation);
    else if (is("pow_happy"))
        DrawAnimated(g, IMAGE_POWERUP_ALLHAPPY, px, py, animation);
    else if (is("pow_money"))
        DrawAnimated(g, IMAGE_POWERUP_MONEY, px, py, animation);
    else if (is("pow_cookie"))
        DrawAnimated(g, IMAGE_POWERUP_COOKIE, px, py, animation);
    else if (is("mainmenu"))
        DrawMainMenuPicture(g);
}

struct IllustrationItem
{
    int mX;
    int mY;
    const char* mName;
};

constexpr IllustrationItem kIllustration[] = {
    {67, 142, "Lettuce"},     {117, 158, "LargeSideCont"}, {171, 150, "BeefPatty"},   {222, 146, "LargeDrinkCont"},
    {271, 123, "PlateEntree"}, {339, 117, "SteakRaw"},     {388, 134, "EggFried"},    {349, 154, "TopBun"},
    {294, 167, "Cheese"},     {248, 203, "Bread"},         {289, 218, "RibSteakRaw"}, {339, 230, "Donut"},
};

/// The robot with a stream of ingredients, on the welcome page.
void DrawRobotIllustration(Graphics& g)
{
    g.PushScaleAbout(0.55f, 0.55f, 0.0f, 0.0f);
    if (IMAGE_TOZZLETRON_LEFT)
        g.DrawImage(IMAGE_TOZZLETRON_LEFT, -1, 0);
    if (IMAGE_TOZZLETRON_RIGHT)
        g.DrawImage(IMAGE_TOZZLETRON_RIGHT, 226, 149);
    g.PopTransform();
    for (const IllustrationItem& item : kIllustration) {
        const ItemType type = GetItemIdByName(item.mName);
        Image* image = GetItemImage(type);
        if (!image)
            continue;
        const Point offset = GetItemOffset(type);
        const float w = float(image->GetWidth());
        const float h = float(image->GetHeight());
        // The table's point is scaled first: Lettuce at x 67 gives 52.6. Taking off the offset
        // gives the picture's left edge, and half the unscaled width then leads to its centre.
        const float cx = float(item.mX) * 0.7857f - float(offset.mX) + w / 2;
        const float cy = float(item.mY) * 0.7857f - float(offset.mY) + h / 2;
        Transform2D quarterSmaller;
        quarterSmaller.Scale(0.75f, 0.75f);
        g.DrawImageTransform(image, quarterSmaller, cx, cy);
    }
}

} // namespace

int ParseMarkupInt(const char* text)
{
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        // Holding the value at INT_MAX + 1 keeps long digit runs from overflowing, yet leaves room
        // for -2147483648. A positive 2147483648 is brought down to 2147483647 by the final clamp.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ReadCoordinate(const std::string& text, int defaultValue, int previous, int extra)
{
    auto add = [](long long a, long long b) { return int(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); };
    if (text.empty())
        return defaultValue;
    // Must come before the plain "+" case, which would read "b5" as 0. With previous 40 and extra
    // 30, "+b5" gives 75, "+5" gives 45 and "+-5" gives 35, while "-5" is the absolute -5.
    if (text.size() >= 2 && text[0] == '+' && (text[1] == 'b' || text[1] == 'B'))
        return add(add(previous, extra), ParseMarkupInt(text.c_str() + 2));
    if (text[0] == '+')
        return add(previous, ParseMarkupInt(text.c_str() + 1));
    return ParseMarkupInt(text.c_str());
}

std::vector<int> ReadIndentList(const std::string& text)
{
    std::vector<int> indents;
    size_t at = 0;
    // "10,,-0x1F" gives 10, 0 and -31: an empty item between commas counts as 0, but a trailing
    // comma adds nothing because the loop ends there.
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(at, end - at);
        bool negative = !item.empty() && item[0] == '-';
        if (negative)
            item.erase(0, 1);
        long long value = 0;
        if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
            for (size_t i = 2; i < item.size() && std::isxdigit(static_cast<unsigned char>(item[i])); ++i) {
                const int c = std::tolower(static_cast<unsigned char>(item[i]));
                // Capped after each digit, so a long hex number stays at INT_MAX and negating it
                // cannot overflow.
                value = std::min<long long>(value * 16 + (std::isdigit(c) ? c - '0' : c - 'a' + 10), INT_MAX);
            }
        } else {
            value = ParseMarkupInt(item.c_str());
        }
        indents.push_back(int(negative ? -value : value));
        at = end + 1;
    }
    return indents;
}

Point TreatTrayTreatPoint(int px, int py, int n)
{
    constexpr std::array<Point, 4> kSpots = {Point(40, 5), Point(24, 13), Point(70, 9), Point(54, 17)};
    const Point spot = kSpots[size_t(std::clamp(n, 0, 3))];
    return Point(px + 2 + spot.mX, py + spot.mY);
}

int MarkupGroupStartId(int group)
{
    return group >= 0 && group < int(kGroupStarts.size()) ? kGroupStarts[size_t(group)] : -1;
}

void DrawMarkupGroupPicture(Graphics& g, int group, int pageHeight)
{
    if (group == 0) {
        DrawRobotIllustration(g);
    } else if (group == 1) {
        // If the global is null, the picture is loaded by id, which needs both the app and its
        // resource manager.
        Image* bubble = IMAGE_HELP_ORDERBUBBLE;
        if (!bubble && gKovaApp && gKovaApp->mResourceManager)
            bubble = ResourceIds::LoadImageById(*gKovaApp->mResourceManager, IMAGE_HELP_ORDERBUBBLE_ID);
        if (bubble)
            g.DrawImage(bubble, 2, pageHeight - bubble->GetHeight() - 2);
    }
}

std::vector<MarkupEntryPlace> DrawMarkupEntries(Graphics& g, int startId, int pageWidth, int animation)
{
    std::vector<MarkupEntryPlace> places;
    int previousX = 0;
    int previousY = 0;
    int previousHeight = 0;
    for (int id = startId;; ++id) {
        MarkupEntryPlace place;
        place.mId = id;
        place.mX = ReadCoordinate(GameStringParam(id, "x"), 10, previousX, 0);
        // previousHeight is the drawn height of the text above, so "+b6" leaves a gap of 6 under
        // it: y 40 and height 30 give 76.
        place.mY = ReadCoordinate(GameStringParam(id, "y"), 0, previousY, previousHeight);
        const MarkupFont& font = kFonts[size_t(std::clamp(ReadNumber(id, "font", 0), 0, 2))];
        g.SetColor(Color(kColors[size_t(std::clamp(ReadNumber(id, "color", 0), 0, 1))]));
        g.SetFont(*font.mFont);
        // The default right margin equals x up to 10: on a page 400 wide, x 30 gives 360 and x 4
        // gives 392.
        place.mWidth = ReadNumber(id, "width", pageWidth - place.mX - std::min(place.mX, 10));
        const std::string image = GameStringParam(id, "image");
        // The picture goes first so that the text lies over it. Its "+N" coordinates count from
        // this entry's place, plain ones from the page's corner.
        if (!image.empty())
            DrawKeywordPicture(g, image, ReadCoordinate(GameStringParam(id, "imgx"), 0, place.mX, 0),
                               ReadCoordinate(GameStringParam(id, "imgy"), 0, place.mY, 0), animation);
        TextBlock block(Rect(place.mX, place.mY, place.mWidth, 0));
        block.mLineSpacing = font.mLineSpacing + ReadNumber(id, "spacing", 0);
        block.mBlankLineSpacing = ReadNumber(id, "return", -1);
        block.mJustification = ReadNumber(id, "justify", -1);
        block.mLeftIndents = ReadIndentList(GameStringParam(id, "li"));
        block.mRightIndents = ReadIndentList(GameStringParam(id, "ri"));
        // Without a font the entry takes no height but still gets a place in the result.
        place.mHeight = *font.mFont ? block.Draw(g, GameStrings::Get(id)) : 0;
        places.push_back(place);
        if (EndsPage(id + 1))
            break;
        previousX = place.mX;
        previousY = place.mY;
        previousHeight = place.mHeight;
    }
    return places;
}

} // namespace Kova
