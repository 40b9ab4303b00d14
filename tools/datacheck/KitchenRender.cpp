#include "tools/datacheck/KitchenRender.h"
#include "tools/datacheck/DishRender.h"
#include "tools/datacheck/ItemRender.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/app/GameGlobals.h"
#include "game/board/Board.h"
#include "game/board/OrderLineLayout.h"
#include "game/items/ComplexItem.h"
#include "game/items/SpecialItems.h"
#include "game/items/CoordParser.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/CookingMachines.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/ImageStation.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/MachineType.h"
#include "game/kitchen/StationFactory.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/TozzleTron.h"
#include "game/kitchen/TreatStation.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "tools/itemsheet/ItemPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace DataCheck {

namespace {

using Kova::RefHandle;

constexpr int kBoardWidth = 800, kBoardHeight = 600;
// A pixel a player sees as the picture's own: shadows, glows and soft rims stay below it.
constexpr int kSolidAlpha = 200;

// A pixel a shadow visibly darkens.
constexpr int kShadowAlpha = 40;

// The pixels of at least `alpha` whatever `draw` paints on an empty board.
std::vector<bool> SolidPixels(const std::function<void(Kova::Graphics&)>& draw, int alpha = kSolidAlpha)
{
    Kova::MemoryImage canvas;
    canvas.Create(kBoardWidth, kBoardHeight);
    {
        Kova::Graphics g(&canvas);
        draw(g);
    }
    const uint32_t* bits = canvas.GetBits();
    std::vector<bool> solid(size_t(kBoardWidth) * kBoardHeight);
    for (size_t i = 0; i < solid.size(); ++i)
        solid[i] = int(bits[i] >> 24) >= alpha;
    return solid;
}

// The box of the solid pixels of a board.
ScreenBox BoxOf(const std::vector<bool>& solid)
{
    int x0 = kBoardWidth, y0 = kBoardHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x)
            if (solid[size_t(y) * kBoardWidth + size_t(x)]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? ScreenBox{} : ScreenBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The box of the solid pixels whatever `draw` paints on an empty board.
ScreenBox SolidBox(const std::function<void(Kova::Graphics&)>& draw)
{
    return BoxOf(SolidPixels(draw));
}

// The solid pixels whatever `draw` paints on an empty board, within their box.
PlacedItem SolidShape(const std::string& name, const std::function<void(Kova::Graphics&)>& draw)
{
    const std::vector<bool> solid = SolidPixels(draw);
    PlacedItem shape{name, BoxOf(solid), {}};
    const ScreenBox& box = shape.mBox;
    shape.mSolid.reserve(size_t(box.mW) * size_t(std::max(0, box.mH)));
    for (int y = box.mY; y < box.mY + box.mH; ++y)
        for (int x = box.mX; x < box.mX + box.mW; ++x)
            shape.mSolid.push_back(solid[size_t(y) * kBoardWidth + size_t(x)]);
    return shape;
}

// The boxes of the separate solid shapes `draw` paints (a trash can's
// chute and bin, a meter and its robot), specks left out.
std::vector<ScreenBox> ShapeBoxes(const std::function<void(Kova::Graphics&)>& draw)
{
    constexpr int kSpeck = 20;
    std::vector<bool> solid = SolidPixels(draw);
    std::vector<ScreenBox> boxes;
    std::vector<int> stack;
    for (int start = 0; start < kBoardWidth * kBoardHeight; ++start) {
        if (!solid[size_t(start)])
            continue;
        int x0 = kBoardWidth, y0 = kBoardHeight, x1 = -1, y1 = -1, count = 0;
        solid[size_t(start)] = false;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % kBoardWidth, y = at / kBoardWidth;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            ++count;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kBoardWidth || ny >= kBoardHeight ||
                        !solid[size_t(ny) * kBoardWidth + size_t(nx)])
                        continue;
                    solid[size_t(ny) * kBoardWidth + size_t(nx)] = false;
                    stack.push_back(ny * kBoardWidth + nx);
                }
        }
        if (count >= kSpeck)
            boxes.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
    return boxes;
}

// Every cel of the part: an animation's arm or stream moves within its cels.
ScreenBox PartBox(const Kova::ImageInfo* part)
{
    if (!part || !part->mImage)
        return {};
    return SolidBox([part](Kova::Graphics& g) {
        for (int cel = 0; cel < std::max(1, part->mCelCount); ++cel)
            part->DrawCel(g, cel);
    });
}

std::string StationName(const Kova::Station& station)
{
    if (!station.mName.empty())
        return station.mName;
    if (dynamic_cast<const Kova::ConveyorBelt*>(&station))
        return "belt";
    return "station" + std::to_string(station.mMachineType);
}

void AddPiece(KitchenLayout& kitchen, const std::string& station, const char* piece, const ScreenBox& box)
{
    if (!box.IsEmpty())
        kitchen.mPieces.push_back({station, piece, box});
}

// A machine's pieces one by one: its pictures, its saucer, what pours and
// moves, and the light under the saucer; shadows are left out.
void AddMachinePieces(KitchenLayout& kitchen, const std::string& name, const Kova::FillingStation& machine)
{
    ScreenBox picture;
    for (const auto& part : machine.mBackParts)
        picture = Union(picture, PartBox(part.Get()));
    for (const auto& part : machine.mFrontParts)
        picture = Union(picture, PartBox(part.Get()));
    AddPiece(kitchen, name, "picture", picture);
    AddPiece(kitchen, name, "saucer", PartBox(machine.mPlatform.Get()));
    AddPiece(kitchen, name, "pour", Union(PartBox(machine.mPourAnim.Get()), PartBox(machine.mPourAnim2.Get())));
    AddPiece(kitchen, name, "light", PartBox(machine.mProgressLight.Get()));
}

// The cooking lights an oven or a pot shows while it cooks.
ScreenBox LightsBox(Kova::Image* lights, const Kova::Point& at)
{
    if (!lights)
        return {};
    return SolidBox([lights, at](Kova::Graphics& g) { g.DrawImage(lights, at.mX, at.mY); });
}

// The treat tray's bowl lying in its place on the tray, as full of treats as it gets.
ScreenBox TrayBowlBox(Kova::TreatStation& tray)
{
    if (!tray.mTray)
        return {};
    const Kova::FPoint at = tray.GetTrayPoint();
    tray.mTray->SetXY(at.mX, at.mY);
    const int treats = tray.mTray->mTreatCount;
    tray.mTray->mTreatCount = Kova::SamplerItem::kMaxTreats;
    const ScreenBox box = SolidBox([&tray](Kova::Graphics& g) { tray.mTray->Draw(g); });
    tray.mTray->mTreatCount = treats;
    return box;
}

// The speed power-up's bolt on a machine it hastens: an oven, a pot or a toaster.
Kova::Image* BoltPicture(const Kova::Station& station)
{
    if (dynamic_cast<const Kova::Oven*>(&station))
        return Kova::IMAGE_OVEN_BOLT;
    if (dynamic_cast<const Kova::BoilingPot*>(&station))
        return Kova::IMAGE_BOILINGPOT_BOLT;
    if (dynamic_cast<const Kova::Toaster*>(&station))
        return Kova::IMAGE_TOASTER_BOLT;
    return nullptr;
}

// The bolt in both its cels: each of those machines draws it with its
// corner at the point the boost's flight ends.
ScreenBox BoltBox(Kova::Station& station)
{
    Kova::Image* bolt = BoltPicture(station);
    Kova::FPoint at;
    if (!bolt || !station.GetBoostTarget(&at, 0))
        return {};
    return SolidBox([bolt, at](Kova::Graphics& g) {
        for (int cel = 0; cel < std::max(1, bolt->GetCellCount()); ++cel)
            g.DrawImageCell(bolt, int(at.mX), int(at.mY), cel);
    });
}

// Every cel of a picture drawn with its top-left at the point.
ScreenBox CelsBox(Kova::Image* picture, const Kova::Point& at)
{
    if (!picture)
        return {};
    return SolidBox([picture, at](Kova::Graphics& g) {
        for (int cel = 0; cel < std::max(1, picture->GetCellCount()); ++cel)
            g.DrawImageCell(picture, at.mX, at.mY, cel);
    });
}

void AddStationPieces(KitchenLayout& kitchen, Kova::Station& station)
{
    const std::string name = StationName(station);
    AddPiece(kitchen, name, "bolt", BoltBox(station));
    // The full meter's button and its label show only with the helper robot owned.
    if (const auto* meter = dynamic_cast<const Kova::TipMeter*>(&station)) {
        AddPiece(kitchen, name, "button", CelsBox(Kova::IMAGE_TOZZLEBOT_20_BUTTON, meter->GetButtonPoint()));
        AddPiece(kitchen, name, "label", CelsBox(Kova::IMAGE_TOZZLEBOT_20_LABEL, meter->GetLabelPoint()));
    }
    if (const auto* machine = dynamic_cast<const Kova::FillingStation*>(&station)) {
        AddMachinePieces(kitchen, name, *machine);
        if (const auto* oven = dynamic_cast<const Kova::Oven*>(&station))
            AddPiece(kitchen, name, "lights", LightsBox(Kova::IMAGE_OVEN_LIGHTS, oven->GetLightsPoint()));
        if (const auto* pot = dynamic_cast<const Kova::BoilingPot*>(&station))
            AddPiece(kitchen, name, "lights", LightsBox(Kova::IMAGE_BOILINGPOT_LIGHTS, pot->GetLightsPoint()));
        return;
    }
    if (const auto* picture = dynamic_cast<const Kova::ImageStation*>(&station)) {
        AddPiece(kitchen, name, "picture", PartBox(picture->mPicture.Get()));
        return;
    }
    // The sample tray also draws the belt's items: its own picture is its
    // back layer, and its bowl is drawn on its own.
    auto* treats = dynamic_cast<Kova::TreatStation*>(&station);
    const bool tray = treats != nullptr;
    if (treats)
        AddPiece(kitchen, name, "bowl", TrayBowlBox(*treats));
    for (const ScreenBox& box : ShapeBoxes([&station, tray](Kova::Graphics& g) {
             station.DrawBackLayer(g);
             if (!tray)
                 station.Draw(g);
         }))
        AddPiece(kitchen, name, "picture", box);
}

// "Sandwich BottomBun BeefPatty TopBun": the type and its parts in their order.
std::string ItemName(Kova::Item& item)
{
    const char* type = Kova::GetItemName(item.mType);
    std::string name = type ? type : "type" + std::to_string(item.mType);
    if (item.IsComplex())
        for (const RefHandle<Kova::Item>& part : static_cast<Kova::ComplexItem&>(item).mParts)
            name += " " + ItemName(*part);
    return name;
}

// The label words of each machine picture by its id, from the picture generator's notes.
using LabelBoxes = std::map<std::string, std::vector<ScreenBox>>;

bool ReadLabelBoxes(const std::string& dataFolder, LabelBoxes& labels, std::string& error)
{
    std::ifstream in(dataFolder + "/" + kMachineLabelFile);
    if (!in) {
        error = std::string(kMachineLabelFile) + ": not found (the picture generator writes it)";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id;
        ScreenBox box;
        if (!(fields >> id >> box.mX >> box.mY >> box.mW >> box.mH) || box.IsEmpty()) {
            error = std::string(kMachineLabelFile) + ":" + std::to_string(number) + ": needs ID x y w h";
            return false;
        }
        labels[id].push_back(box);
    }
    return true;
}

// Every product the machine makes from a plain input, done, where a copy of
// it standing where the layout put it holds it.
std::vector<PlacedItem> DoneProducts(const Kova::FillingStation& machine)
{
    std::vector<PlacedItem> products;
    for (const auto& [input, recipe] : machine.mRecipes) {
        if (input >= Kova::ITEM_TYPE_NONE || recipe.mParking || recipe.mMatchByPrimaryType)
            continue;
        const RefHandle<Kova::Station> station = Kova::CreateStation(machine.mMachineType);
        auto* copy = dynamic_cast<Kova::FillingStation*>(station.Get());
        if (!copy)
            continue;
        copy->SetBasePosition(machine.mX, machine.mY);
        copy->ApplyPositionChange();
        RefHandle<Kova::Item> item(new Kova::Item(input));
        item->SetXY(float(copy->mX), float(copy->mY));
        if (!copy->DropItem(item.Get(), false, nullptr) || !copy->GetProduct())
            continue;
        for (int tick = 0; !copy->IsDone() && tick < 100000; ++tick)
            copy->Update();
        Kova::Item* product = copy->GetProduct();
        products.push_back(SolidShape(ItemName(*product), [product](Kova::Graphics& g) { product->Draw(g); }));
    }
    return products;
}

// The machine's body, saucer, shadow, label words and products as the board draws them.
void AddMachineFace(KitchenLayout& kitchen, const Kova::FillingStation& machine, const LabelBoxes& labels)
{
    MachineFace face;
    face.mStation = StationName(machine);
    for (const auto& part : machine.mBackParts) {
        face.mBody = Union(face.mBody, PartBox(part.Get()));
        for (const auto& [id, boxes] : labels)
            if (part->mImage && Kova::ResourceIds::GetImageById(Kova::ResourceIds::IdFromName(id.c_str())) == part->mImage)
                for (const ScreenBox& box : boxes)
                    face.mLabels.push_back({part->mX + box.mX, part->mY + box.mY, box.mW, box.mH});
    }
    face.mSaucer = PartBox(machine.mPlatform.Get());
    if (const Kova::ImageInfo* shadow = machine.mShadow.Get(); shadow && shadow->mImage)
        face.mShadow = BoxOf(SolidPixels([shadow](Kova::Graphics& g) { shadow->Draw(g); }, kShadowAlpha));
    if (!face.mLabels.empty())
        face.mProducts = DoneProducts(machine);
    kitchen.mMachines.push_back(std::move(face));
}

PlacedItem DishShape(Kova::Item& dish)
{
    return SolidShape(ItemName(dish), [&dish](Kova::Graphics& g) { dish.DrawPlatformScaled(g); });
}

// What the robot builds for the dishes: the type each part, and a dish that
// is one item, begins as, where the belt brings it.
std::set<Kova::ItemType> RobotTypes(const std::vector<RefHandle<Kova::Item>>& dishes)
{
    std::set<Kova::ItemType> types;
    const auto add = [&types](Kova::ItemType type) {
        const Kova::ItemType root = Kova::GetRootItemType2(type);
        if (Kova::IsValidItemType(root) && Kova::GetItemCoords(root).mConveyor)
            types.insert(root);
    };
    for (const RefHandle<Kova::Item>& dish : dishes) {
        if (!dish->IsComplex()) {
            add(dish->mType);
            continue;
        }
        for (const RefHandle<Kova::Item>& part : static_cast<Kova::ComplexItem&>(*dish).mParts)
            add(part->mType);
    }
    return types;
}

// Each dish at its largest as the work table holds it.
void AddTableDishes(KitchenLayout& kitchen, Kova::Station& table, const std::vector<RefHandle<Kova::Item>>& dishes)
{
    std::set<std::string> seen;
    for (const RefHandle<Kova::Item>& menuDish : dishes) {
        const std::string name = ItemName(*menuDish);
        if (!seen.insert(name).second)
            continue;
        RefHandle<Kova::Item> dish(menuDish->Clone());
        RefHandle<Kova::Item> handBack;
        if (table.DropItem(dish.Get(), false, &handBack))
            kitchen.mTableDishes.push_back(DishShape(*dish));
        table.Clear();
    }
}

// Each item the belt can bring at every place where waiting items pack at
// its end: the last one spacing before the end, the others one spacing
// apart upstream.
void AddWaitingItems(KitchenLayout& kitchen, const Kova::ConveyorBelt& belt,
                     const std::vector<RefHandle<Kova::Item>>& items)
{
    const int spacing = Kova::ConveyorBelt::GetSpacing();
    for (int index = belt.PointCount() - spacing; index >= 0; index -= spacing) {
        const Kova::FPoint at = belt.PositionAt(float(index));
        std::vector<PlacedItem> place;
        for (const RefHandle<Kova::Item>& item : items) {
            item->SetXY(at.mX, at.mY);
            place.push_back(DishShape(*item));
        }
        kitchen.mWaiting.push_back(std::move(place));
    }
}

// The dishes on the work table and the items waiting at the belt's end.
void AddWaitingDishes(KitchenLayout& kitchen, Kova::Board& board, const std::vector<RefHandle<Kova::Item>>& dishes)
{
    Kova::Station* table = board.FindStationByName("workstation");
    const Kova::ConveyorBelt* belt = board.mBelt.Get();
    if (!table || !belt)
        return;
    AddTableDishes(kitchen, *table, dishes);
    std::vector<RefHandle<Kova::Item>> waiting;
    for (Kova::ItemType type : RobotTypes(dishes)) {
        RefHandle<Kova::Item> item(new Kova::Item(type));
        item->InitEffects();
        item->SetDisplayName("belt", "");
        waiting.push_back(item);
    }
    AddWaitingItems(kitchen, *belt, waiting);
}

// Every coin the item shows on the belt (each kind, each cel), with the
// item at (kCoinItemX, kCoinItemY).
PlacedItem BeltCoins(Kova::Item& item)
{
    constexpr int kCelTicks = 20, kMostCels = 16, kLongTicks = 100000;
    item.SetXY(float(kCoinItemX), float(kCoinItemY));
    return SolidShape(ItemName(item), [&item](Kova::Graphics& g) {
        for (int kind = 0; kind < Kova::POWERUP_KIND_COUNT; ++kind)
            for (int cel = 0; cel < kMostCels; ++cel) {
                item.AddPowerup(kind, kLongTicks + kCelTicks * cel);
                item.DrawPowerupIcons(g, Kova::TruncPos(float(item.mIconOffsetX) + item.mX),
                                      Kova::TruncPos(float(item.mIconOffsetY) + item.mY) +
                                          Kova::ConveyorBelt::PowerupDrop(item));
                item.ClearPowerup(kind);
            }
    });
}

// What a coin riding the belt must stay off: each station but the belt, its
// robot and the work table, drawn alone; and the places the items ride at.
void AddCoinChecks(KitchenLayout& kitchen, Kova::Board& board, const std::vector<RefHandle<Kova::Item>>& dishes)
{
    const Kova::ConveyorBelt* belt = board.mBelt.Get();
    if (!belt)
        return;
    for (const RefHandle<Kova::Station>& station : board.mTargets) {
        Kova::Station* s = station.Get();
        if (s == static_cast<Kova::Station*>(board.mRobot.Get()) || s == static_cast<const Kova::Station*>(belt) ||
            StationName(*s) == "workstation")
            continue;
        kitchen.mStationShapes.push_back(SolidShape(StationName(*s), [s](Kova::Graphics& g) {
            s->DrawBackLayer(g);
            s->Draw(g);
        }));
    }
    for (int i = 0; i < belt->PointCount(); ++i) {
        const Kova::FPoint at = belt->PositionAt(float(i));
        kitchen.mBeltPlaces.emplace_back(Kova::TruncPos(at.mX), Kova::TruncPos(at.mY));
    }
    for (Kova::ItemType type : RobotTypes(dishes)) {
        if (!Kova::GetItemCoords(type).mAllowPowerup)
            continue;
        RefHandle<Kova::Item> item(new Kova::Item(type));
        item->InitEffects();
        item->SetDisplayName("belt", "");
        kitchen.mCoins.push_back(BeltCoins(*item));
    }
}

// The band the picture generator draws along the belt's points: the rubber,
// its rails and their edge (49 px across) and the round end roller (radius 23
// and its 2 px rim), as tools/artgen/BeltArt.cpp paints them.
void AddBeltBand(KitchenLayout& kitchen, const Kova::ConveyorBelt& belt)
{
    constexpr int kBandReach = 24;
    const int count = belt.PointCount();
    if (count < 1)
        return;
    kitchen.mBeltBand = SolidShape("belt band", [&belt, count](Kova::Graphics& g) {
        g.SetColor(Kova::Color(0xFFFFFFu, 255));
        for (int i = 0; i < count; ++i) {
            const Kova::FPoint p = belt.PositionAt(float(i));
            const int x = int(p.mX + 0.5f), y = int(p.mY + 0.5f);
            for (int dy = -kBandReach; dy <= kBandReach; ++dy) {
                const int dx = int(std::sqrt(float(kBandReach * kBandReach - dy * dy)));
                g.FillRect(x - dx, y + dy, 2 * dx + 1, 1);
            }
        }
    });
    const Kova::FPoint end = belt.PositionAt(float(count - 1));
    const int ex = int(end.mX + 0.5f), ey = int(end.mY + 0.5f);
    AddPiece(kitchen, "belt", "end roller", {ex - kBandReach, ey - kBandReach, 2 * kBandReach + 1, 2 * kBandReach + 1});
}

// Each counter slot's order bubble, at its picture's size and grown as far
// as the board lets it grow there, at every place it may stand (moved right
// for the customers whose faces reach further), for each number of slots
// the kitchen's levels open.
void AddGrownBubbles(KitchenLayout& kitchen, Kova::Board& board, const std::set<int>& slotCounts)
{
    Kova::Image* bubble = Kova::IMAGE_SPEECHBUBBLE_PERFECT;
    if (!bubble)
        return;
    for (int n : slotCounts) {
        board.SetupCustomerSlots(n);
        for (int i = 0; i < n; ++i) {
            const int x = Kova::Board::CustomerSlotX(n, i) + Kova::kSpeechBubbleDX;
            const int y = Kova::Board::kCustomerSlotY + Kova::kSpeechBubbleDY - Kova::Board::OrderBubbleRise(n);
            const int shift = n >= 4 ? 0 : Kova::kMostBubbleShift;
            const auto drawn = [bubble, x, y, shift](int up) {
                return SolidBox([bubble, x, y, shift, up](Kova::Graphics& g) {
                    Kova::DrawSpeechBubble(g, bubble, x, y, up);
                    Kova::DrawSpeechBubble(g, bubble, x + shift, y, up);
                });
            };
            const std::string slot = "counter slot " + std::to_string(i + 1) + " of " + std::to_string(n);
            kitchen.mUngrownBubbles[slot] = drawn(0);
            AddPiece(kitchen, slot, "grown bubble", drawn(board.mSlots[size_t(i)].mBubbleRoomUp));
        }
    }
}

// The layout reader finds the belt's spline below the working folder, as
// the game finds it in its pak: the folder is the data folder while it reads.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : mSaved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(mSaved); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path mSaved;
};

bool BuildKitchen(Kova::Board& board, const std::string& dataFolder, const std::vector<RefHandle<Kova::Item>>& dishes,
                  const std::set<int>& slotCounts, const LabelBoxes& labels, KitchenLayout& kitchen, std::string& error)
{
    Kova::LayoutParser parser(&board);
    bool loaded = false;
    {
        InFolder inData(dataFolder);
        loaded = parser.LoadFile("levels/" + kitchen.mFile, false);
    }
    if (!loaded) {
        error = kitchen.mFile + ": " + parser.GetErrorText().ToNarrow();
        return false;
    }
    // The robot's belt runs under the machines by design.
    for (const RefHandle<Kova::Station>& station : board.mTargets) {
        if (station.Get() == static_cast<Kova::Station*>(board.mRobot.Get()) ||
            station.Get() == static_cast<Kova::Station*>(board.mBelt.Get()))
            continue;
        AddStationPieces(kitchen, *station);
        if (const auto* machine = dynamic_cast<const Kova::FillingStation*>(station.Get()))
            AddMachineFace(kitchen, *machine, labels);
    }
    AddWaitingDishes(kitchen, board, dishes);
    if (board.mBelt)
        AddBeltBand(kitchen, *board.mBelt);
    AddCoinChecks(kitchen, board, dishes);
    AddGrownBubbles(kitchen, board, slotCounts);
    if (Kova::gHasIceCreamTank && Kova::IMAGE_ICECREAM_TANK)
        AddPiece(kitchen, "icecream tank", "freezer", SolidBox([](Kova::Graphics& g) {
                     g.DrawImage(Kova::IMAGE_ICECREAM_TANK, Kova::gIceCreamTankX + 674, Kova::gIceCreamTankY);
                 }));
    board.mTargets.clear();
    Kova::gHasIceCreamTank = false;
    return true;
}

// Each layout file the levels of the game files use, with the numbers of
// counter slots those levels open.
bool ReadLayoutFiles(const std::string& dataFolder, std::map<std::string, std::set<int>>& layouts, std::string& error)
{
    for (const char* file : {"Game.xml", "GameExp.xml"}) {
        Kova::LevelParser game;
        game.mChoiceLookup = [](const std::string&) { return 0; }; // the menus are not read here
        if (!game.LoadGameFile(dataFolder + "/levels/" + file)) {
            error = std::string(file) + ": " + game.GetErrorText().ToNarrow();
            return false;
        }
        for (const Kova::LevelSettings& level : game.mLevels)
            // A Challenge or Relax round takes its meal's kitchen.
            for (const std::string* file :
                 {&level.mLayoutFile, &level.mLayoutFileBreakfast, &level.mLayoutFileLunch, &level.mLayoutFileDinner})
                if (!file->empty())
                    layouts[*file].insert(level.mCustomerSlots);
    }
    return true;
}

} // namespace

bool DrawKitchens(const DataTable::ResourceTable& table, const std::string& dataFolder,
                  std::vector<KitchenLayout>& kitchens, std::string& error)
{
    std::map<std::string, std::set<int>> layouts;
    if (!ReadLayoutFiles(dataFolder, layouts, error))
        return false;
    Kova::CoordParser coords;
    if (!PrepareDishDrawing(dataFolder, coords, error))
        return false;
    const auto pictures = Kova::LoadItemPictures(table, dataFolder);
    std::vector<RefHandle<Kova::Item>> dishes;
    if (!ReadEveryMenuDish(dataFolder, dishes, error))
        return false;
    LabelBoxes labels;
    if (!ReadLabelBoxes(dataFolder, labels, error))
        return false;
    // The board makes its menu button from the dialog skin.
    const RefHandle<Kova::DialogSkin> savedSkin = Kova::gDialogSkin;
    Kova::gDialogSkin = new Kova::DialogSkinDef();
    const bool shadows = Kova::gMachineShadows;
    Kova::gMachineShadows = true;
    bool ok = true;
    {
        auto board = std::make_unique<Kova::Board>(nullptr, nullptr);
        for (const auto& [file, slotCounts] : layouts) {
            KitchenLayout kitchen;
            kitchen.mFile = file;
            if (!BuildKitchen(*board, dataFolder, dishes, slotCounts, labels, kitchen, error)) {
                ok = false;
                break;
            }
            kitchens.push_back(std::move(kitchen));
        }
    }
    Kova::gMachineShadows = shadows;
    Kova::gDialogSkin = savedSkin;
    Kova::gItemCombiner.Clear();
    Kova::SetItemDisplayTypeSource(nullptr);
    Kova::gItemCoords = nullptr;
    return ok;
}

} // namespace DataCheck
