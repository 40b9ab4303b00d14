// Every kitchen's machines over every room, as the board draws them at a
// level's start, and the tip meter's robot as it rises and hovers over a full
// meter, owned or not, its eyes dark or lit: no machine may stand over a
// room's wall decoration (its name board, window, clock, shelf), under the
// top bar's panels in any mode or over another machine. With
// KOVA_KITCHEN_SHOTS=<folder> the test also writes each room with each
// kitchen's machines there, for a look at 1:1.

#include "game/app/GameGlobals.h"
#include "game/board/Board.h"
#include "game/board/CustomerAnim.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/TipMeter.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tools/artgen/RoomLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kova;

constexpr int kRoomTestW = 800, kRoomTestH = 600;
// A pixel a player sees as the machine's own: shadows and glows stay below it.
constexpr int kRoomTestSolidAlpha = 200;
// The board's slots of the room's pictures: the room, the window (or first cloud strip), its cloud.
constexpr size_t kRoomTestPictureSlot = 0, kRoomTestCloud1Slot = 1, kRoomTestCloud2Slot = 2;

const char* const kRoomTestLayouts[] = {"kitchen_breakfast", "kitchen_lunch", "kitchen_dinner"};

// Machines made to stand together: the robot's belt runs under the trash
// can, the sample tray (which draws the belt's items) and the work table;
// the milkshake mixer stands in its frame (the panel, which holds no other
// machine).
const std::set<std::pair<std::string, std::string>> kMachinesStandingTogether = {
    {"tozzletron", "trash"}, {"tozzletron", "samples"}, {"tozzletron", "workstation"}, {"fudgebg", "milkshake"}};

struct RoomTestMachine {
    std::string mName;
    std::vector<uint8_t> mSolid; // kRoomTestW x kRoomTestH, 1 where solid
};

std::string RoomTestMachineName(const Station& station, size_t index)
{
    return station.mName.empty() ? "station" + std::to_string(index) : station.mName;
}

// Only the solid pixels touch the mask: the robot's pictures are drawn
// hundreds of times on an almost empty screen. Bytes rather than bits: the
// sanitizer build walks these masks pixel by pixel many times over.
void AddSolidPixelsOf(std::vector<uint8_t>& solid, const uint32_t* bits)
{
    const size_t count = solid.size();
    uint8_t* out = solid.data();
    for (size_t i = 0; i < count; ++i)
        if (int(bits[i] >> 24) >= kRoomTestSolidAlpha)
            out[i] = 1;
}

std::vector<uint8_t> RoomTestSolidPixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    std::vector<uint8_t> solid(size_t(kRoomTestW) * kRoomTestH);
    AddSolidPixelsOf(solid, bits);
    return solid;
}

void AddSolidPixels(std::vector<uint8_t>& solid, MemoryImage& image) { AddSolidPixelsOf(solid, image.GetBits()); }

// The robot of a full meter, owned and not: each step of its rise, then
// hovering round its circle, with its eyes lit and dark.
void AddFullMeterRobot(TipMeter& meter, std::vector<uint8_t>& solid)
{
    // One picture cleared for each frame: a fresh whole-screen picture for
    // each of the hundreds of frames was most of the time under the sanitizer.
    MemoryImage image;
    image.Create(kRoomTestW, kRoomTestH);
    uint32_t* bits = image.GetBits();
    for (const bool owned : {false, true}) {
        meter.SetRobotEnabled(owned);
        meter.FillUp(true);
        for (int rise = 1; rise <= 20; ++rise)
            for (int tick = 0; tick < 360; tick += rise == 20 ? 10 : 360)
                for (const int attention : {0, 20}) {
                    meter.mRise = rise;
                    meter.mAttentionTicks = attention;
                    gLevelTick = tick;
                    std::fill(bits, bits + size_t(kRoomTestW) * kRoomTestH, 0u);
                    Graphics g(&image);
                    meter.Draw(g);
                    AddSolidPixels(solid, image);
                }
    }
    gLevelTick = 0;
}

// Each machine of the kitchen drawn alone, and the ice-cream tank the board draws behind them.
std::vector<RoomTestMachine> DrawEachKitchenMachine(Board& board)
{
    std::vector<RoomTestMachine> machines;
    for (size_t i = 0; i < board.mTargets.size(); ++i) {
        MemoryImage image;
        image.Create(kRoomTestW, kRoomTestH);
        Graphics g(&image);
        board.mTargets[i]->DrawBackLayer(g);
        board.mTargets[i]->Draw(g);
        machines.push_back({RoomTestMachineName(*board.mTargets[i], i), RoomTestSolidPixels(image)});
        if (auto* meter = dynamic_cast<TipMeter*>(board.mTargets[i].Get()))
            AddFullMeterRobot(*meter, machines.back().mSolid);
    }
    if (gHasIceCreamTank && IMAGE_ICECREAM_TANK) {
        MemoryImage image;
        image.Create(kRoomTestW, kRoomTestH);
        Graphics g(&image);
        g.DrawImage(IMAGE_ICECREAM_TANK, gIceCreamTankX + 674, gIceCreamTankY);
        machines.push_back({"icecream tank", RoomTestSolidPixels(image)});
    }
    return machines;
}

bool IsListedPair(const std::set<std::pair<std::string, std::string>>& pairs, const std::string& a, const std::string& b)
{
    return pairs.count({a, b}) || pairs.count({b, a});
}

int SharedSolidPixels(const RoomTestMachine& a, const RoomTestMachine& b)
{
    int shared = 0;
    const uint8_t* first = a.mSolid.data();
    const uint8_t* second = b.mSolid.data();
    for (size_t i = 0; i < a.mSolid.size(); ++i)
        shared += first[i] & second[i];
    return shared;
}

// Each pair of machines whose solid pixels meet though they are not made to stand together.
std::vector<std::string> MachineOverlapFaults(const std::vector<RoomTestMachine>& machines)
{
    std::vector<std::string> found;
    for (size_t a = 0; a < machines.size(); ++a)
        for (size_t b = a + 1; b < machines.size(); ++b) {
            const std::string &first = machines[a].mName, &second = machines[b].mName;
            if (IsListedPair(kMachinesStandingTogether, first, second))
                continue;
            if (const int shared = SharedSolidPixels(machines[a], machines[b]); shared > 0)
                found.push_back(first + " / " + second + " overlap: " + std::to_string(shared) + " pixels");
        }
    return found;
}

struct RoomTestHud {
    const char* mMode;
    Image* mLeft;
    Image* mRight;
};

// The top bar's two panels of one mode, drawn where the board draws them.
RoomTestMachine DrawHudPanels(const RoomTestHud& hud)
{
    MemoryImage image;
    image.Create(kRoomTestW, kRoomTestH);
    Graphics g(&image);
    if (hud.mLeft)
        g.DrawImage(hud.mLeft, 0, 0);
    if (hud.mRight)
        g.DrawImage(hud.mRight, kRoomTestW - hud.mRight->GetWidth(), 0);
    return {std::string(hud.mMode) + " top bar", RoomTestSolidPixels(image)};
}

// Each machine whose solid pixels lie under a solid pixel of a mode's top bar.
std::vector<std::string> MachinesUnderHud(const std::vector<RoomTestMachine>& machines)
{
    const RoomTestHud huds[] = {{"adventure", IMAGE_INTERFACE_NORMAL_LEFT, IMAGE_INTERFACE_NORMAL_RIGHT},
                                {"challenge", IMAGE_INTERFACE_CHALLENGE_LEFT, IMAGE_INTERFACE_CHALLENGE_RIGHT},
                                {"relax", IMAGE_INTERFACE_RELAX_LEFT, IMAGE_INTERFACE_RELAX_RIGHT}};
    std::vector<std::string> found;
    for (const RoomTestHud& hud : huds) {
        if (!hud.mLeft || !hud.mRight) {
            found.push_back(std::string(hud.mMode) + " top bar pictures missing");
            continue;
        }
        const RoomTestMachine bar = DrawHudPanels(hud);
        for (const RoomTestMachine& m : machines)
            if (const int shared = SharedSolidPixels(m, bar); shared > 0)
                found.push_back(m.mName + " under the " + bar.mName + ": " + std::to_string(shared) + " pixels");
    }
    return found;
}

// "machine over box n: pixels" for each decoration box a machine's solid pixels reach.
std::vector<std::string> CoveredRoomDecorations(const std::vector<RoomTestMachine>& machines,
                                            const std::vector<RoomLayout::Box>& boxes)
{
    std::vector<std::string> found;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const RoomLayout::Box& box = boxes[k];
        for (const RoomTestMachine& m : machines) {
            int inside = 0;
            for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, kRoomTestH); ++y)
                for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, kRoomTestW); ++x)
                    inside += m.mSolid[size_t(y) * kRoomTestW + size_t(x)];
            if (inside > 0)
                found.push_back(m.mName + " over decoration " + std::to_string(k) + " (" + std::to_string(box.x) + "," +
                                std::to_string(box.y) + " " + std::to_string(box.w) + "x" +
                                std::to_string(box.h) + "): " + std::to_string(inside) + " pixels");
        }
    }
    return found;
}

// The room's decorations: the wall things its picture paints, and the
// window the board draws over it when the room's levels have one.
std::vector<RoomLayout::Box> RoomDecorationBoxes(const LevelSettings& room)
{
    std::vector<RoomLayout::Box> boxes(std::begin(RoomLayout::kDecorations), std::end(RoomLayout::kDecorations));
    Image* window = gRoomImages[kRoomTestCloud1Slot];
    if (room.mSpecialDraw == 2 && window)
        boxes.push_back({kRoomTestW - window->GetWidth(), 0, window->GetWidth(), window->GetHeight()});
    return boxes;
}

// The room as the board draws it at a level's start, with the kitchen's machines.
void WriteKitchenRoomShot(Board& board, const std::string& path)
{
    MemoryImage frame;
    frame.Create(kRoomTestW, kRoomTestH);
    Graphics g(&frame);
    board.DrawBackground(g, false);
    for (const auto& station : board.mTargets)
        station->Draw(g);
    KovaTest::WritePicturePng(frame.GetBits(), kRoomTestW, kRoomTestH, path);
}

class KitchenRoomTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KitchenRoomTest, NoMachineCoversADecorationOrAnotherMachineOrLiesUnderTheTopBar)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(true);
    KovaTest::BoardHarness h;
    LayoutParser parser(h.mBoard);
    ASSERT_TRUE(parser.LoadFile(std::string("levels/") + GetParam() + ".xml", false))
        << parser.GetErrorText().ToNarrow();
    const std::vector<RoomTestMachine> machines = DrawEachKitchenMachine(*h.mBoard);
    for (const std::string& fault : MachineOverlapFaults(machines))
        ADD_FAILURE() << GetParam() << ": " << fault;
    for (const std::string& fault : MachinesUnderHud(machines))
        ADD_FAILURE() << GetParam() << ": " << fault;
    LevelParser game;
    // Only the rooms' pictures are read here: any mode item will do.
    game.mChoiceLookup = [](const std::string&) { return 0; };
    ASSERT_TRUE(game.LoadGameFile("levels/Game.xml")) << game.GetErrorText().ToNarrow();
    const char* shots = std::getenv("KOVA_KITCHEN_SHOTS");
    for (int stage = 1; stage <= 8; ++stage) {
        const LevelSettings* room = game.GetLevel(game.GetStageFirstLevel(stage));
        ASSERT_NE(room, nullptr) << stage;
        h.mBoard->mSettings = std::make_unique<LevelSettings>(*room);
        LoadRoomImage(gRoomImages[kRoomTestPictureSlot], room->mRoomImage);
        LoadRoomImage(gRoomImages[kRoomTestCloud1Slot], room->mCloudImage1);
        LoadRoomImage(gRoomImages[kRoomTestCloud2Slot], room->mCloudImage2);
        const std::string name = room->mRoomImage.substr(0, room->mRoomImage.find('.'));
        for (const std::string& covered : CoveredRoomDecorations(machines, RoomDecorationBoxes(*room)))
            ADD_FAILURE() << GetParam() << " in " << name << ": " << covered;
        if (shots)
            WriteKitchenRoomShot(*h.mBoard, std::string(shots) + "/" + name + "_" + (GetParam() + 8) + ".png");
    }
    FreeRoomImages();
    h.mBoard->mTargets.clear();
#endif
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenRoomTest, ::testing::ValuesIn(kRoomTestLayouts));

} // namespace
