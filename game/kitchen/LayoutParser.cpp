/*
 * Turns a stream of XML elements into kitchen stations. ParseLayout resets the state and hands
 * each top-level element to ParseTopElement, which sends station names to ParseLayoutStation and
 * the rest to their own readers. File order matters: the active list and Trans affect the stations
 * after them, automatic positions build on the previous station, and links by id find stations
 * already built. The readers share mElement, so attributes are read before the parser moves on to
 * text, children or the end tag. An error thrown midway leaves the board partly filled.
 */
#include "game/kitchen/LayoutParser.h"

#include "game/app/BuildSwitches.h"
#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/kitchen/SandwichStation.h"
#include "game/kitchen/StationFactory.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/TozzleTron.h"
#include "game/kitchen/TrashCan.h"
#include "game/kitchen/TreatStation.h"
#include "game/levels/LevelSettings.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <cstdlib>
#include <cstring>

namespace Kova {

bool gLayoutClickAreas = false;

namespace {

struct ElementKind
{
    const char* mName;
    int mKind;
};

constexpr ElementKind kStationElements[] = {
    {"WorkStation", LAYOUT_WORKSTATION},     {"TrashCan", LAYOUT_TRASHCAN},
    {"IceCreamMachine", LAYOUT_ICECREAM},    {"SodaMachine", LAYOUT_SODA},
    {"SidesMachine", LAYOUT_SIDES},          {"ToppingMachine", LAYOUT_TOPPING},
    {"MilkShakeMachine", LAYOUT_MILKSHAKE},  {"CondimentMachine", LAYOUT_CONDIMENT},
    {"TipMeter", LAYOUT_TIPMETER},           {"TreatTray", LAYOUT_TREATTRAY},
    {"FudgeBG", LAYOUT_FUDGEBG},             {"Toaster", LAYOUT_TOASTER},
    {"Oven", LAYOUT_OVEN},                   {"BoilingPot", LAYOUT_BOILINGPOT},
};

struct TypeName
{
    const char* mName;
    int mType;
};

// The numbers are the MachineType values written out (22 is MACHINE_Vanilla) and go straight to
// the machine factories, so these tables and that enum must change together.
constexpr TypeName kIceCreamTypes[] = {{"vanilla", 22}, {"chocolate", 23}, {"strawberry", 24}};
constexpr TypeName kSodaTypes[] = {{"cola", 7}, {"orange", 8}, {"lemonlime", 9},
                                   {"coffee", 10}, {"oj", 11}, {"milk", 12}};
constexpr TypeName kSidesTypes[] = {{"fries", 13},       {"onionrings", 14}, {"curlyfries", 15},
                                    {"flakes", 16},      {"fruityos", 17},   {"oatmeal", 18},
                                    {"chickensoup", 19}, {"potatosoup", 20}, {"tomatosoup", 21}};
constexpr TypeName kToppingTypes[] = {{"hotfudge", 3}};
constexpr TypeName kCondimentTypes[] = {{"ketchup", 25}, {"mustard", 26}, {"ranch", 27},
                                        {"syrup", 28},   {"whipcream", 29}, {"gravy", 30}};

// The small-screen layout's per-kind shift: the names of its x and y values.
struct KindShift
{
    int mKind;
    const char* mX;
    const char* mY;
};

constexpr KindShift kKindShifts[] = {
    {LAYOUT_TRASHCAN, "TrashDX", "TrashDY"},         {LAYOUT_ICECREAM, "IceCreamDX", "IceCreamDY"},
    {LAYOUT_SODA, "DrinkDX", "DrinkDY"},             {LAYOUT_SIDES, "SideDX", "SideDY"},
    {LAYOUT_TOPPING, "FudgeDX", "FudgeDY"},          {LAYOUT_MILKSHAKE, "FudgeDX", "FudgeDY"},
    {LAYOUT_FUDGEBG, "FudgeDX", "FudgeDY"},          {LAYOUT_CONDIMENT, "CondimentDX", "CondimentDY"},
    {LAYOUT_TOASTER, "ToasterDX", "ToasterDY"},      {LAYOUT_OVEN, "OvenDX", "OvenDY"},
};

// A flavour's side of its family on the small screen: the family's spacing
// moves the left flavours left and the right ones right.
struct FlavourSide
{
    const char* mId;
    const char* mSpacing;
    int mSign;
};

// Matched against the station's id, not its type. Flavours not listed stay put: an IceCreamSpacing
// of 6 moves vanilla 6 left, strawberry 6 right and chocolate not at all.
constexpr FlavourSide kFlavourSides[] = {
    {"vanilla", "IceCreamSpacing", -1},   {"strawberry", "IceCreamSpacing", 1},
    {"orange", "DrinkSpacing", -1},       {"milk", "DrinkSpacing", -1},
    {"lemonlime", "DrinkSpacing", 1},     {"coffee", "DrinkSpacing", 1},
    {"onionrings", "SideSpacing", -1},    {"flakes", "SideSpacing", -1},
    {"chickensoup", "SideSpacing", -1},   {"curlyfries", "SideSpacing", 1},
    {"oatmeal", "SideSpacing", 1},        {"potatosoup", "SideSpacing", 1},
    {"hotfudge", "FudgeSpacing", -1},     {"milkshake", "FudgeSpacing", 1},
    {"mustard", "CondimentSpacing", -1},  {"whipcream", "CondimentSpacing", -1},
    {"mayo", "CondimentSpacing", 1},      {"ranch", "CondimentSpacing", 1},
};

// ParseLayoutStation casts stations of these kinds to FillingStation unchecked, so a kind may be
// accepted here only if its station derives from that class. The range test relies on the enum
// keeping ice cream to condiment (3 to 8) together.
bool IsMachineKind(int kind)
{
    return (kind >= LAYOUT_ICECREAM && kind <= LAYOUT_CONDIMENT) || kind == LAYOUT_OVEN || kind == LAYOUT_BOILINGPOT;
}

// The machine type the `type` attribute names (ignoring case); throws the family's message otherwise.
template <size_t N>
int LookUpType(const TypeName (&table)[N], const std::string& text, const char* message)
{
    for (const TypeName& row : table)
        if (CompareNoCase(row.mName, text.c_str()) == 0)
            return row.mType;
    ThrowOruException(message, text.c_str());
}

// Splits on any of the separator characters, dropping empty pieces.
std::vector<std::string> SplitIds(const std::string& text, const char* separators)
{
    std::vector<std::string> ids;
    size_t start = 0;
    // For "a, b" split on ", " the first piece ends at index 1, the space at 2 yields an empty
    // piece that is skipped, and "b" runs to the end of the text.
    while (start < text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            ids.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return ids;
}

// Four integers, each optionally followed by a comma ("L, R, T, B").
bool ReadFourInts(const std::string& text, int (&out)[4])
{
    const char* p = text.c_str();
    // Commas are optional and text after the fourth number is ignored. On failure earlier slots
    // may already be overwritten, so callers may use them only when the result is true.
    for (int& value : out) {
        while (*p == ' ' || *p == '\t')
            ++p;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // end == p means no digits were found. The bounds also reject strtol's overflow results
        // and keep the callers' sums well within int.
        if (end == p || v < -100000 || v > 100000)
            return false;
        value = static_cast<int>(v);
        p = end;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == ',')
            ++p;
    }
    return true;
}

bool IsIceCreamFlavour(const std::string& id)
{
    return id == "vanilla" || id == "chocolate" || id == "strawberry";
}

} // namespace

LayoutParser::LayoutParser(Board* board) : mBoard(board) {}

LayoutParser::~LayoutParser() = default;

// While the set is empty all stations are active, so the first id added switches the filter on.
bool LayoutParser::AddDefine(const std::string& id)
{
    return mActiveIds.insert(id).second;
}

Station* LayoutParser::GetStationById(const std::string& id) const
{
    return FindById(id);
}

Station* LayoutParser::FindById(const std::string& id) const
{
    const auto it = mStationsById.find(id);
    return it == mStationsById.end() ? nullptr : it->second.Get();
}

// Unnamed stations and ids starting with an underscore bypass the filter. With just "vanilla" in
// the set, "_bg" is active, but "cola" and "Vanilla" are not, as the match is case-sensitive.
bool LayoutParser::IsActive(const std::string& id) const
{
    return mActiveIds.empty() || id.empty() || id[0] == '_' || mActiveIds.count(id) > 0;
}

// The tank globals describe a station on the board, so they are cleared with it. The parser's own
// handles stay until ResetDocument, so stations can outlive this call.
void LayoutParser::ClearBoardKitchen()
{
    mBoard->mBelt.Reset();
    mBoard->mRobot.Reset();
    mBoard->mTipMeter.Reset();
    mBoard->mTreatTray.Reset();
    mBoard->mTrashCan.Reset();
    mBoard->mTargets.clear();
    gHasIceCreamTank = false;
    gIceCreamTankX = gIceCreamTankY = 0;
}

// mActiveIds is kept, so ids added through AddDefine before the read still count. mPrevX and
// mPrevY need no reset: with mPrevKind at LAYOUT_NONE an automatic position throws before reading
// them.
void LayoutParser::ResetDocument()
{
    ClearBoardKitchen();
    mSmallScreenAdjust = XMLNode();
    mPrevKind = LAYOUT_NONE;
    mPrevStation.Reset();
    mLastOfKind.clear();
    mStationsById.clear();
    mTransX = mTransY = 0;
}

void LayoutParser::ParseDocument()
{
    ParseLayout();
}

void LayoutParser::ParseLayout()
{
    ResetDocument();
    if (IsSmallScreen())
        mElement.mAttrSuffix = "_s";
    while (ExpectElement(XML_START))
        ParseTopElement();
    // Checked after the loop because the belt may stand anywhere in the file.
    if (!mBoard->mBelt)
        throw OruException("Need <ConveyorBelt>");
}

void LayoutParser::ParseTopElement()
{
    const std::string name = mElement.mValue.ToNarrow();
    for (const ElementKind& row : kStationElements) {
        if (name == row.mName) {
            ParseLayoutStation(row.mKind);
            return;
        }
    }
    if (name == "ConveyorBelt")
        ParseConveyorBelt();
    else if (name == "ActiveList")
        ParseActiveList();
    else if (name == "SmallScreen")
        ExpectEnd(true);
    else if (name == "Trans")
        ParseTrans();
    else
        ThrowOruException("Unexpected element: %s", name.c_str());
}

// The text content of the current element, which then must end.
std::string LayoutParser::ReadText()
{
    RequireElement(XML_TEXT, true);
    std::string text = mElement.mValue.ToNarrow();
    ExpectEnd(true);
    return text;
}

// A later Trans replaces the earlier one rather than adding to it; stations already placed do not
// move.
void LayoutParser::ParseTrans()
{
    const int x = mElement.RequireAttrInt("x");
    const int y = mElement.RequireAttrInt("y");
    ExpectEnd(true);
    mTransX = x;
    mTransY = y;
}

void LayoutParser::ParseActiveList()
{
    const std::string id = mElement.RequireAttr("id");
    // Read even when the list belongs to another layout, so that the parser gets past the element
    // either way.
    const std::string text = ReadText();
    if (CompareNoCase(id.c_str(), mActiveLayout.c_str()) != 0)
        return;
    for (const std::string& station : SplitIds(text, " \t\r\n"))
        mActiveIds.insert(station);
}

void LayoutParser::ParseConveyorBelt()
{
    if (mBoard->mBelt)
        throw OruException("Only one conveyor belt allowed");
    const int x = mElement.RequireAttrInt("x");
    const int y = mElement.RequireAttrInt("y");
    const std::string image = mElement.GetAttrOr("image", std::string());
    const int spacing = mElement.GetAttrInt("spacing", 0);
    RequireElement(XML_TEXT, true);
    const std::string splineFile = mElement.mValue.ToNarrow();

    RefHandle<TozzleTron> robot(new TozzleTron(mBoard));
    robot->SetBasePosition(x, y);
    RefHandle<ConveyorBelt> belt(new ConveyorBelt());
    // SetSpacing is static, so the value is not tied to this belt; a missing or zero spacing skips
    // the call.
    if (spacing > 0)
        ConveyorBelt::SetSpacing(spacing);
    // Both go on the board before the path is loaded, so when LoadPath fails they are still there
    // until ClearBoardKitchen takes them off.
    mBoard->mRobot = robot;
    mBoard->mBelt = belt;
    mBoard->mTargets.emplace_back(robot.Get());
    std::string error;
    if (!belt->LoadPath("levels/" + splineFile, error))
        throw OruException(DualString(error.c_str()));
    mBoard->mTargets.emplace_back(belt.Get());
    robot->SetBelt(belt.Get());
    if (!image.empty() && gKovaApp) {
        ImageRequest request("images/" + image);
        robot->SetImage(gKovaApp->GetImage(request, true, true));
    }
    ExpectEnd(true);
}

// The step depends on the previous element's kind; the new kind matters only after a topping
// machine, a milkshake machine or an oven. After a work station at (100, 200) an automatic station
// lands at (52, 215).
Point LayoutParser::GetAutoOffset(int kind) const
{
    switch (mPrevKind) {
    case LAYOUT_WORKSTATION: return Point(-48, 15);
    case LAYOUT_ICECREAM: return Point(31, 9);
    case LAYOUT_SODA: return Point(25, 7);
    case LAYOUT_SIDES: return Point(-30, 9);
    case LAYOUT_TOPPING: return kind == LAYOUT_MILKSHAKE ? Point(28, 9) : Point(28, 8);
    case LAYOUT_MILKSHAKE: return kind == LAYOUT_TOPPING ? Point(28, 9) : Point(10, 10);
    case LAYOUT_CONDIMENT: return Point(-39, 11);
    case LAYOUT_OVEN:
        // From the oven's picture offset (55, 100) and the pot's (38, 16).
        if (kind == LAYOUT_BOILINGPOT)
            return Point(1, -140);
        return kind == LAYOUT_OVEN ? Point(0, -95) : Point(10, 10);
    case LAYOUT_BOILINGPOT: return Point(69, 5);
    default: return Point(10, 10);
    }
}

// One station element, read top to bottom: position (given or chained on
// the previous element), the station, its attributes, the machine's
// children and links, then its place on the board when active.
void LayoutParser::ParseLayoutStation(int kind)
{
    int x = mElement.GetAttrInt("x", kNoPosition);
    int y = mElement.GetAttrInt("y", kNoPosition);
    const bool alwaysDraw = mElement.GetAttrBool("alwaysdraw", false);
    const std::string id = mElement.GetAttrOr("id", std::string());
    const int dropPriority = mElement.GetAttrInt("DropPri", 0);
    const bool active = IsActive(id);
    // One missing coordinate drops the other too: with just x given, both come from the previous
    // station.
    const bool autoPlaced = x == kNoPosition || y == kNoPosition;
    if (autoPlaced) {
        // The first station element has no previous position to chain on.
        if (mPrevKind == LAYOUT_NONE)
            throw OruException("Automatic position needs a previous station");
        const Point offset = GetAutoOffset(kind);
        x = mPrevX + offset.mX;
        y = mPrevY + offset.mY;
    }
    // A pot placed after an oven sits above it, but neither links to an oven.
    const bool mayLink = autoPlaced && kind != LAYOUT_OVEN && mPrevKind != LAYOUT_OVEN;
    // Stored without Trans and the small-screen shift, or the next automatic position would get
    // them twice. The offset and mayLink above need the old values, so this comes after them.
    // Inactive stations are recorded too and so keep their place in the chain.
    mPrevX = x;
    mPrevY = y;
    mPrevKind = kind;

    RefHandle<Station> station = CreateStation(kind, active);
    if (!id.empty())
        station->mName = id;
    if (gLayoutClickAreas)
        ParseClickArea(*station, x, y);
    station->mDropPriority = dropPriority;
    station->mAlwaysDraw = alwaysDraw;

    // Both branches read through the element's end tag. The children must be parsed before
    // mLastOfKind is updated below, or a machine would copy its fill times from itself.
    if (IsMachineKind(kind))
        ParseMachineChildren(static_cast<FillingStation&>(*station), kind, active, mayLink);
    else
        ExpectEnd(true);
    mLastOfKind[kind] = station;
    const Point shift = IsSmallScreen() ? GetSmallScreenShift(kind, id) : Point();
    station->SetBasePosition(x + mTransX + shift.mX, y + mTransY + shift.mY);
    station->ApplyPositionChange();
    // The tank position goes by the id, not the kind, and is taken from inactive stations too; the
    // last flavour read wins. AddStation sets gHasIceCreamTank separately.
    if (IsIceCreamFlavour(id)) {
        gIceCreamTankX = station->mHomeOffsetX;
        gIceCreamTankY = station->mHomeOffsetY;
    }
    AddStation(*station, kind, active, id);
}

void LayoutParser::AddStation(Station& station, int kind, bool active, const std::string& id)
{
    // Clearing the previous station keeps the next automatic machine from linking across the gap,
    // although its position still chains on.
    if (!active) {
        mPrevStation.Reset();
        return;
    }
    mPrevStation = RefHandle<Station>(&station);
    // With a repeated id, lookups find the later station, though both stay targets. Unnamed
    // stations share the empty key, which links never reach because SplitIds drops empty pieces.
    mStationsById[id] = RefHandle<Station>(&station);
    mBoard->mTargets.emplace_back(&station);
    if (kind == LAYOUT_ICECREAM)
        gHasIceCreamTank = true;
}

void LayoutParser::ParseClickArea(Station& station, int x, int y)
{
    const std::string click = mElement.GetAttrOr("click", std::string());
    int v[4] = {};
    if (click.empty() || !ReadFourInts(click, v))
        return;
    // The numbers are distances to the left, right, top and bottom. At (100, 200), "10, 20, 5, 15"
    // gives a 30 by 20 area starting at (90, 195).
    station.mClickRect = Rect(x - v[0], y - v[2], v[0] + v[1], v[2] + v[3]);
}

RefHandle<Station> LayoutParser::ParseToppingType(const std::string& text)
{
    LookUpType(kToppingTypes, text, "Invalid topping type: %s");
    return MakeHotFudgeMachine();
}

// Missing adjustments count as 0. An ice-cream machine with the id "vanilla", IceCreamDX 4 and
// IceCreamSpacing 6 shifts by 4 - 6 = -2 in x.
Point LayoutParser::GetSmallScreenShift(int kind, const std::string& id) const
{
    Point shift;
    for (const KindShift& row : kKindShifts) {
        if (row.mKind == kind) {
            shift.mX = mSmallScreenAdjust.GetAttrInt(row.mX, 0);
            shift.mY = mSmallScreenAdjust.GetAttrInt(row.mY, 0);
        }
    }
    for (const FlavourSide& row : kFlavourSides)
        if (id == row.mId)
            shift.mX += row.mSign * mSmallScreenAdjust.GetAttrInt(row.mSpacing, 0);
    return shift;
}

RefHandle<Station> LayoutParser::CreateStation(int kind, bool active)
{
    // Called per case, so kinds without a type need not give one.
    const auto type = [this]() { return mElement.RequireAttr("type"); };
    switch (kind) {
    case LAYOUT_WORKSTATION: return RefHandle<Station>(new SandwichStation());
    case LAYOUT_TRASHCAN: {
        RefHandle<TrashCan> can(new TrashCan(mBoard));
        mBoard->mTrashCan = can;
        return RefHandle<Station>(can.Get());
    }
    case LAYOUT_ICECREAM: return MakeIceCreamMachine(LookUpType(kIceCreamTypes, type(), "Invalid ice cream type: %s"));
    case LAYOUT_SODA: return MakeDrinkMachine(LookUpType(kSodaTypes, type(), "Invalid soda type: %s"));
    case LAYOUT_SIDES: return MakeSideMachine(LookUpType(kSidesTypes, type(), "Invalid sides type: %s"));
    case LAYOUT_TOPPING: return ParseToppingType(type());
    case LAYOUT_MILKSHAKE: return MakeMilkshakeMachine();
    case LAYOUT_CONDIMENT:
        return MakeCondimentMachine(LookUpType(kCondimentTypes, type(), "Invalid condiment type: %s"));
    case LAYOUT_TIPMETER: {
        // Tests the board's meter, which just an active one fills, so inactive meters before it do
        // not count.
        if (mBoard->mTipMeter)
            throw OruException("Only one tip meter allowed.");
        RefHandle<TipMeter> meter(new TipMeter(mBoard));
        if (active)
            mBoard->mTipMeter = meter;
        return RefHandle<Station>(meter.Get());
    }
    case LAYOUT_TREATTRAY: {
        RefHandle<TreatStation> tray(new TreatStation(mBoard));
        if (mSettings && mSettings->mSampleTraySinglePickup)
            tray->SetSingleTreatMode(true);
        // The tray is given the belt only when the ConveyorBelt element came earlier in the file.
        if (mBoard->mBelt)
            tray->SetDrawnBelt(mBoard->mBelt.Get(), active);
        if (active)
            mBoard->mTreatTray = tray;
        return RefHandle<Station>(tray.Get());
    }
    case LAYOUT_FUDGEBG: return MakeFudgeBG(active);
    case LAYOUT_TOASTER: return MakeToaster();
    case LAYOUT_OVEN: return MakeOven(mElement.GetAttrBool("bottom", false));
    default: return MakeBoilingPot();
    }
}

// The counter picture under the shake and fudge machines; an active one
// marks the machines named in `dirty` and may repaint only a part of itself.
RefHandle<Station> LayoutParser::MakeFudgeBG(bool active)
{
    RefHandle<ImageStation> station(MakeFudgeBase());
    OnPictureStationBuilt();
    OnPictureStationBuilt();
    if (!active)
        return RefHandle<Station>(station.Get());
    // FindById knows the active stations read so far, so the machines named must come before the
    // picture; other ids are skipped silently.
    for (const std::string& id : SplitIds(mElement.GetAttrOr("dirty", std::string()), ", \t"))
        if (Station* found = FindById(id))
            found->mDirtyPicture = station.Get();
    const std::string rectText = mElement.GetAttrOr("dirtyrect", std::string());
    int v[4] = {};
    Image* picture = station->mPicture ? station->mPicture->mImage : nullptr;
    if (rectText.empty() || !ReadFourInts(rectText, v))
        return RefHandle<Station>(station.Get());
    const int w = picture ? picture->GetWidth() : 0, h = picture ? picture->GetHeight() : 0;
    // A negative left or top edge counts as 0 rather than leaving the edge unset.
    const int left = std::max(v[0], 0), top = std::max(v[2], 0);
    // Zero or more is an inset from the far edge, a negative value a position from the near edge.
    // On a picture 200 wide with left 10, a right value of 20 ends at 180 (170 wide) and -50 ends
    // at 50 (40 wide).
    const int right = v[1] >= 0 ? w - v[1] : -v[1];
    const int bottom = v[3] >= 0 ? h - v[3] : -v[3];
    // Otherwise the width stays 0, which makes Draw repaint the whole picture.
    if (left < right && top < bottom)
        station->mDirtyRect = Rect(left, top, right - left, bottom - top);
    return RefHandle<Station>(station.Get());
}

// Fill times come from a positive `time`, from Time children or, lacking both, from the last
// machine of the same kind, active or not.
void LayoutParser::ParseMachineChildren(FillingStation& machine, int kind, bool active, bool linkPrevious)
{
    if (active) {
        ParseDrawBackground(machine);
        ParseDrawForeground(machine);
    }
    const int time = mElement.GetAttrInt("time", -1);
    const std::string in = mElement.GetAttrOr("in", std::string());
    const std::string add = mElement.GetAttrOr("add", std::string());
    if (!in.empty() && !add.empty()) {
        const ItemType input = GetItemIdByName(in), output = GetItemIdByName(add);
        // The existing recipes are cleared only once both names are known, so an unknown item
        // leaves them as they were.
        if (input != ITEM_TYPE_NONE && output != ITEM_TYPE_NONE) {
            machine.ClearRecipes();
            machine.AddRecipe(input, output);
        }
    }
    // Without children this step already lands on the machine's end tag, so no ExpectEnd follows.
    if (!NextElement(true) || (mElement.mType != XML_END && mElement.mType != XML_START))
        ThrowExpecting(XML_END);
    const bool hasTimes = mElement.mType == XML_START;
    if (hasTimes)
        ParseTimes(machine);
    if (time > 0) {
        machine.SetDefaultDuration(time);
    } else if (!hasTimes) {
        const auto last = mLastOfKind.find(kind);
        if (last != mLastOfKind.end())
            machine.CopyDurations(static_cast<FillingStation&>(*last->second));
    }
    // After an inactive station mPrevStation is null and the cast yields null, so nothing is
    // linked; the same goes for a previous station that is not a FillingStation.
    if (active && linkPrevious)
        if (auto* previous = dynamic_cast<FillingStation*>(mPrevStation.Get())) {
            machine.AddFrontPartner(previous);
            previous->mDrawsOwnFront = false;
        }
}

void LayoutParser::ParseDrawBackground(FillingStation& machine)
{
    // The link runs backwards: the machine being read becomes the partner of the earlier ones it
    // names.
    for (const std::string& id : SplitIds(mElement.GetAttrOr("drawbackground", std::string()), ", "))
        if (auto* found = dynamic_cast<FillingStation*>(FindById(id)))
            found->SetBackLayerPartner(&machine);
}

void LayoutParser::ParseDrawForeground(FillingStation& machine)
{
    for (const std::string& id : SplitIds(mElement.GetAttrOr("drawforeground", std::string()), ", ")) {
        Station* found = FindById(id);
        if (auto* filling = dynamic_cast<FillingStation*>(found)) {
            machine.AddFrontPartner(filling);
            filling->mDrawsOwnFront = false;
        } else if (auto* picture = dynamic_cast<ImageStation*>(found)) {
            // ImageStation::Draw uses this pointer to have the machine repaint its back layer; it
            // does not keep the machine alive.
            picture->mForegroundOwner = &machine;
        }
    }
}

// The Time children: each sets the fill length of the recipes whose input
// (or its root type) is the named item.
void LayoutParser::ParseTimes(FillingStation& machine)
{
    // Entered on the first child's start tag. Each pass reads one Time element and steps to the
    // next tag, returning on the machine's end tag, so the caller has nothing left to close.
    for (;;) {
        const std::string name = mElement.mValue.ToNarrow();
        if (name != "Time")
            ThrowOruException("Unexpected element: %s", name.c_str());
        const std::string typeName = mElement.RequireAttr("type");
        const int ticks = mElement.RequireAttrInt("val");
        const ItemType type = GetItemIdByName(typeName);
        if (type == ITEM_TYPE_NONE)
            ThrowOruException("Unknown type: %s", typeName.c_str());
        // A length below 1 would end the fill before it starts.
        if (ticks < 1)
            ThrowOruException("Time must be above 0: %d", ticks);
        // Recipes from `in` and `add` are already in place, so the times are matched against
        // those.
        if (!machine.SetRecipeDuration(ticks, type))
            ThrowOruException("Innapropriate type for this machine: %s", typeName.c_str());
        ExpectEnd(true);
        if (!NextElement(true))
            ThrowExpecting(XML_END);
        if (mElement.mType == XML_END)
            return;
        if (mElement.mType != XML_START)
            ThrowExpecting(XML_END);
    }
}

} // namespace Kova
