// The play area with the game's pictures: a busy frame (the lunch kitchen,
// four customers with four-line orders, particles and the moving clouds)
// drawn in software (aim: at most 1.5 ms), a whole play frame (update and
// draw, aim: at most 2 ms) in software, and the busy frame drawn through the OpenGL device
// (Mesa's software driver under Xvfb; aim: at most 1 ms of CPU, each frame
// ended with glFinish; run under xvfb-run -a -s "-screen 0 1920x1080x24
// +extension GLX"), the cached background's rebuild at level start (aim: at
// most 20 ms); and the
// customers' side of a board tick: four seated customers with four-line dish
// orders, each ticked and tested with the held dish (aim: at most 5 us).

#include "BenchGLWindow.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/render/SoftwarePresenter.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/KitchenStations.h"
#include "game/board/ParticleMgr.h"
#include "game/items/DinnerItem.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/StationFactory.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kova;

const char* const kOrders[4][4] = {
    {"LargeCola", "SmallFries", "SmallChocolateSundae", "LargeOnionRings"},
    {"SmallOrangeSoda", "LargeCurlyFries", "LargeVanillaShake", "SmallCola"},
    {"LargeLemonLimeSoda", "SmallOnionRings", "SmallStrawberryShake", "LargeFries"},
    {"SmallCola", "LargeFries", "SmallVanillaSundae", "SmallCurlyFries"},
};

// A customer of the slot with four plain items.
RefHandle<Customer> PlainOrders(size_t slot)
{
    RefHandle<Customer> c(new Customer);
    for (const char* name : kOrders[slot]) {
        RefHandle<Item> item(new Item(GetItemIdByName(name)));
        c->AddOrderItem(item.Get(), false);
    }
    return c;
}

// The lunch level started in the harness with four seated four-line customers.
class BusyBoard {
public:
    explicit BusyBoard(const std::function<RefHandle<Customer>(size_t)>& makeCustomer = PlainOrders)
        : mPictures(PELMORRA_PAK, PELMORRA_DATA_DIR)
    {
        if (!mPictures.Ready() || !GameStrings::TryLoad("properties/strings.xml")) {
            std::fprintf(stderr, "play: %s\n", mPictures.Error().c_str());
            return;
        }
        gLanguageFont = FONT_NANO; // the label font the game picks for Latin scripts
        gMachineShadows = gShadowsOn = true;
        mHarness = std::make_unique<KovaTest::BoardHarness>(7);
        KovaTest::ScriptedLevel level;
        level.mSettings.mCustomerSlots = 4;
        level.mSettings.mRoomImage = "room1";
        level.mSettings.mCloudImage1 = "sky1";
        level.mSettings.mCloudImage2 = "sky2";
        level.mSettings.mSpecialDraw = 1;
        level.mSettings.mPatienceMult = 1.0e6f;
        level.mBuild = [](Board& b) {
            LayoutParser parser(&b);
            if (!parser.LoadFile("levels/kitchen_lunch.xml", false))
                std::fprintf(stderr, "play: %s\n", parser.GetErrorText().ToNarrow().c_str());
            b.mQueue.emplace_back(new Customer);
        };
        mHarness->Start(mHarness->AddLevel(level));
        Board& b = *mHarness->mBoard;
        b.mQueue.clear();
        for (size_t slot = 0; slot < b.mSlots.size(); ++slot) {
            RefHandle<Customer> c = makeCustomer(slot);
            c->mType = int(slot) * 5;
            b.mSlots[slot].SeatCustomer(c.Get());
            mSeated.push_back(c);
        }
        mHarness->Tick(200);
        for (int i = 0; i < 20; ++i)
            b.GetParticleMgr().AddMoneyPopup(FPoint(200.0f + 20.0f * float(i), 300), 10 + i);
        mFrame.Create(800, 600);
    }
    ~BusyBoard()
    {
        mHarness.reset();
        FreeRoomImages();
        gLanguageFont = nullptr;
    }
    bool Ready() const { return mHarness != nullptr; }

    KovaTest::MachinePictures mPictures;
    std::unique_ptr<KovaTest::BoardHarness> mHarness;
    std::vector<RefHandle<Customer>> mSeated;
    MemoryImage mFrame;
};

void BM_BusyFrameSoftware(benchmark::State& state)
{
    BusyBoard busy;
    if (!busy.Ready()) {
        state.SkipWithError("no game data");
        return;
    }
    Board& board = *busy.mHarness->mBoard;
    for (auto _ : state) {
        Graphics g(&busy.mFrame);
        board.Draw(&g);
        ++gLevelTick; // the clouds move
    }
}
BENCHMARK(BM_BusyFrameSoftware)->Unit(benchmark::kMillisecond);

// A play frame as the game runs it without 3D: one update pass of the
// application over the busy board, then the board drawn in software (aim: at
// most 2 ms of one core). The customers seated at the end are counted, so a
// board that emptied while the frames ran shows.
void BM_PlayFrameSoftware(benchmark::State& state)
{
    BusyBoard busy;
    if (!busy.Ready()) {
        state.SkipWithError("no game data");
        return;
    }
    Board& board = *busy.mHarness->mBoard;
    for (auto _ : state) {
        busy.mHarness->Tick();
        Graphics g(&busy.mFrame);
        board.Draw(&g);
    }
    const auto seated = std::count_if(board.mSlots.begin(), board.mSlots.end(),
                                      [](const CustomerSlot& slot) { return slot.mCustomer != nullptr; });
    state.counters["seated"] = static_cast<double>(seated);
}
BENCHMARK(BM_PlayFrameSoftware)->Unit(benchmark::kMillisecond);

// A play frame as the player sees it without 3D: the update and the drawing
// above, then the frame shown in an 800x600 window through the software
// display's presenter (under Xvfb; aim: at most 2 ms a frame). The window is
// made as the game makes it: its surface kept in plain memory
// (SDL_FRAMEBUFFER_ACCELERATION off, as the platform layer sets it; an
// environment variable of that name overrides it for a comparison). Wall
// time: the window system's share is part of the frame.
void BM_PlayFramePresentedSoftware(benchmark::State& state)
{
    // The board first: its harness starts and stops SDL's video itself.
    BusyBoard busy;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // X11 video stays up once started (it does not start twice in a
    // process), so the OpenGL benchmarks may run before or after this one.
    std::string error;
    if (!Kova::Test::SwitchVideoToX11(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_SHOWN);
    SoftwarePresenter presenter;
    if (!window || !busy.Ready() || !presenter.Attach(window, error)) {
        error = !window ? SDL_GetError() : busy.Ready() ? error : "no game data";
        state.SkipWithError(error.c_str());
    } else {
        Board& board = *busy.mHarness->mBoard;
        int64_t sent = 0;
        std::chrono::steady_clock::duration presenting{};
        for (auto _ : state) {
            busy.mHarness->Tick();
            Graphics g(&busy.mFrame);
            board.Draw(&g);
            SDL_PumpEvents();
            const auto start = std::chrono::steady_clock::now();
            if (!presenter.Present(busy.mFrame, Rect(0, 0, 800, 600), 800, 600)) {
                state.SkipWithError("the present failed");
                break;
            }
            presenting += std::chrono::steady_clock::now() - start;
            for (const Rect& r : presenter.GetLastUpdate())
                sent += int64_t(r.mWidth) * r.mHeight;
        }
        state.counters["sent_px"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
        // The present's own share of a frame, in milliseconds (wall time).
        state.counters["present_ms"] = benchmark::Counter(std::chrono::duration<double, std::milli>(presenting).count(),
                                                          benchmark::Counter::kAvgIterations);
    }
    presenter.Detach();
    if (window)
        SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlayFramePresentedSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildBackground(benchmark::State& state)
{
    BusyBoard busy;
    if (!busy.Ready()) {
        state.SkipWithError("no game data");
        return;
    }
    for (auto _ : state)
        busy.mHarness->mBoard->BuildBackground();
}
BENCHMARK(BM_BuildBackground)->Unit(benchmark::kMillisecond);

// A dinner plate of the entree and the given parts.
RefHandle<Item> Dinner(std::initializer_list<ItemType> parts)
{
    RefHandle<DinnerItem> dish(new DinnerItem());
    dish->AddNewPart(ITEM_PlateEntreeSmall, false);
    for (ItemType t : parts)
        dish->AddNewPart(t, false);
    return RefHandle<Item>(dish.Get());
}

void BM_CustomerTick(benchmark::State& state)
{
    // Plates stay apart: four lines, each a different dinner.
    BusyBoard busy([](size_t) {
        RefHandle<Customer> c(new Customer);
        c->AddOrderItem(Dinner({ITEM_CornCob}).Get(), false);
        c->AddOrderItem(Dinner({ITEM_Parsley}).Get(), false);
        c->AddOrderItem(Dinner({ITEM_Meatloaf, ITEM_CornCob}).Get(), false);
        c->AddOrderItem(Dinner({ITEM_SteakFries, ITEM_Parsley}).Get(), false);
        return c;
    });
    if (!busy.Ready() || busy.mSeated.size() != 4 || busy.mSeated[0]->mOrder.size() != 4) {
        state.SkipWithError("no game data, or the customers are not as planned");
        return;
    }
    // Nobody wants it: every line of every order is compared.
    RefHandle<Item> held = Dinner({ITEM_Meatloaf, ITEM_SteakFries, ITEM_Parsley});
    for (auto _ : state) {
        for (const RefHandle<Customer>& c : busy.mSeated) {
            c->Update();
            benchmark::DoNotOptimize(c->DropItem(held.Get(), true, nullptr));
        }
    }
}
BENCHMARK(BM_CustomerTick)->Unit(benchmark::kMicrosecond);

// --- Through OpenGL ---

// The lunch level as the kitchen bench builds it: a board with no application.
class LunchHost : public BoardHost, public BoardLevelSource {
public:
    TozzleProfile* GetBoardProfile() override { return nullptr; }
    BoardLevelSource* GetBoardLevelSource() override { return this; }
    void EndBoardLevel(bool, int) override {}
    void ShowBoardOptions(bool) override {}
    void SelectBoardSong(int) override {}
    void ResetBoardCursor() override {}
    void ClearTrophyQueue() override {}
    bool AddChallengeScore(TozzleProfile&, int, int, int, int) override { return false; }
    int AskRetry(const DualString&, const DualString&) override { return 2; }
    void EndProgram(int) override {}
    bool LoadLevelForBoard(Board& board, int) override
    {
        LayoutParser parser(&board);
        if (!parser.LoadFile("levels/kitchen_lunch.xml", false))
            return false;
        board.mQueue.emplace_back(new Customer);
        board.SetupCustomerSlots(4);
        return true;
    }
    DualString GetLoadErrorText() const override { return DualString(); }
    const LevelSettings& GetCurrentSettings() const override { return mSettings; }
    bool HasLevel(int index) const override { return index == 0; }
    bool QueueMoreCustomers(Board&) override { return false; }
    LevelSettings mSettings;
};

// A room picture read straight from the built data (no application loads it here).
Image* ReadRoomPicture(const char* name)
{
    ImageRequest request;
    auto decoded = ReadPngImage(std::string(PELMORRA_DATA_DIR) + "/images/diners/" + name + ".png", request);
    if (!decoded)
        return nullptr;
    auto* image = new MemoryImage();
    image->SetFromDecodedImage(*decoded, nullptr);
    return image;
}

void BM_BusyFrameOpenGL(benchmark::State& state)
{
    KovaBench::GLWindow window;
    if (!window.mError.empty()) {
        state.SkipWithError(window.mError.c_str());
        return;
    }
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_DATA_DIR);
    if (!pictures.Ready() || !GameStrings::TryLoad("properties/strings.xml")) {
        state.SkipWithError("no game data");
        return;
    }
    gLanguageFont = FONT_NANO;
    gMachineShadows = gShadowsOn = true;
    gDialogSkin = new DialogSkinDef();
    LunchHost host;
    host.mSettings.mPatienceMult = 1.0e6f;
    host.mSettings.mSpecialDraw = 1;
    {
        Board board(nullptr, &host);
        board.StartLevel();
        gRoomImages[0] = ReadRoomPicture("room1");
        gRoomImages[1] = ReadRoomPicture("sky1");
        gRoomImages[2] = ReadRoomPicture("sky2");
        board.mQueue.clear();
        for (size_t slot = 0; slot < board.mSlots.size(); ++slot) {
            RefHandle<Customer> c = PlainOrders(slot);
            c->mType = int(slot) * 5;
            board.mSlots[slot].SeatCustomer(c.Get());
        }
        for (int i = 0; i < 200; ++i)
            board.UpdateGame();
        for (int i = 0; i < 20; ++i)
            board.GetParticleMgr().AddMoneyPopup(FPoint(200.0f + 20.0f * float(i), 300), 10 + i);
        const auto frame = [&] {
            X3DImage screen(window.mDevice.get(), 800, 600);
            Graphics g(&screen);
            board.Draw(&g);
            window.mDevice->EndScene();
            ++gLevelTick;
        };
        // Untimed: the first frames upload every picture as a texture, which
        // a level does once; the frames of play that follow are measured.
        for (int i = 0; i < 3; ++i)
            frame();
        for (auto _ : state)
            frame();
        state.counters["gl_draw_calls"] = window.mDevice->mDrawCalls;
        if (!KovaBench::GLWindow::FrameHasPixels())
            state.SkipWithError("the frame came back black");
    }
    FreeRoomImages();
    gDialogSkin = nullptr;
    gLanguageFont = nullptr;
}
BENCHMARK(BM_BusyFrameOpenGL)->Unit(benchmark::kMillisecond);

} // namespace
