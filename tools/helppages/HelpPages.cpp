#include "HelpPages.h"

#include <algorithm>

#include "HelpCanvas.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "game/kitchen/MachineType.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/HelpMarkup.h"
#include "tools/artgen/RoomLayout.h"

namespace Kova {

namespace {

// Mood cells of the customer strips (the "moods" of their picture rows).
constexpr int kCalm = 0;          // every strip
constexpr int kRedImpatient = 1;  // red: n i i b l h j h
constexpr int kCowboyAngry = 4;   // cowboy: n b l l a a j h j h
constexpr int kCowboyHappy = 7;
constexpr int kBizchickHappy = 4; // bizchick: n b l j h h

void Orders(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 200);
    c.Heading("Customers and Their Orders");
    // The customers stand as at the counter: the page's bottom edge hides
    // where their pictures end, as the counter does on the board.
    constexpr int kFeet = kHelpPageHeight + 12;
    // The first customer stands left of the room's name board, not over it.
    c.Customer(IMAGE_CUSTOMER_RED, kCalm, 30, kFeet, 1.0f);
    c.OrderBubble(60, 166, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun});
    c.Customer(IMAGE_CUSTOMER_BIZCHICK, kBizchickHappy, 430, kFeet, 0.8f);
    int y = c.Text("Customers come up to the counter. The bubble over each one shows the order.", 210, 44, 180);
    y = c.Text("Make that dish or drink in the kitchen and give it to them.", 210, y + 6, 180);
    // Every rating but Awful tips a share of the price (Poor a tenth, which rounds to nothing on a cheap
    // order): the wait sets the tip, not a mood.
    c.Text("Every order served pays its price and a tip: the shorter the wait, the bigger the tip. A long wait "
           "tips nothing.",
           210, y + 6, 180, true);
}

void Hand(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 72);
    c.Heading("Picking Up and Dropping");
    c.Item(70, 150, 1.2f, {ITEM_BeefPatty});
    c.Picture(IMAGE_CURSOR_HAND, 84, 166, 1.0f);
    c.Arrow(112, 150, 196, 150);
    c.Picture(IMAGE_CONVEYOR_WORKTABLE, 260, 170, 1.0f);
    c.Item(260, 148, 1.2f, {ITEM_BeefPatty});
    c.Picture(IMAGE_CURSOR_HAND, 276, 162, 1.0f);
    int y = c.Text("Click an item to pick it up. It follows the mouse.", 330, 44, 160);
    y = c.Text("Click a place to drop it: a customer, a machine, the work table or the trash can.", 330, y + 6, 160);
    c.Text("Right-click sends an item straight to the customer who ordered it, or raw food into the oven, the pot or the toaster.", 12,
           214, 300, true);
}

void Build(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 72);
    c.Heading("Building a Dish");
    // The dish grows in the hand: the bun is held, each part joins it there.
    c.Item(60, 114, 1.0f, {ITEM_BottomBun});
    c.Picture(IMAGE_CURSOR_HAND, 74, 128, 1.0f);
    c.Symbol("+", 118, 112);
    c.Item(160, 112, 1.0f, {ITEM_BeefPatty});
    c.Symbol("+", 204, 112);
    c.Item(246, 112, 1.0f, {ITEM_Lettuce});
    c.Symbol("+", 290, 112);
    c.Item(332, 110, 1.0f, {ITEM_TopBun});
    c.Symbol("=", 376, 112);
    c.Item(434, 108, 1.2f, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Lettuce, ITEM_TopBun});
    c.Picture(IMAGE_CURSOR_HAND, 452, 130, 1.0f);
    int y = c.Text("Pick up a bun, a plate or a bowl, then click the next part with it: on the belt, in a "
                   "machine or on the work table.",
                   12, 160, 236);
    // The full-width note goes below the taller of the two beside each other.
    y = std::max(y, c.Text("The part joins the dish in your hand. Add the others the same way, in any order.", 252,
                           160, 236));
    c.Text("The work table holds a dish while you fetch a part. A finished dish is served in one piece.", 12, y + 8,
           476, true);
}

void Machines(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("Drinks, Sides and Desserts");
    c.MachineWithProduct(MACHINE_Cola, 80, 120, 0.7f, ITEM_LargeCola);
    c.MachineWithProduct(MACHINE_Fries, 250, 120, 0.7f, ITEM_LargeFries);
    c.MachineWithProduct(MACHINE_Vanilla, 420, 120, 0.7f, ITEM_LargeVanillaSundae);
    int y = c.Text("Drop an empty cup, box or dish on its machine. The machine fills it by itself.", 12, 212, 236);
    c.Text("Filling takes a moment. Take it out when it is full, or drop the next one on it to swap.", 252, 212,
           236);
    (void)y;
}

void Cooking(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("Oven, Pot and Toaster");
    c.Machine(MACHINE_Oven, 90, 110, 0.55f);
    c.Machine(MACHINE_Pot, 250, 110, 0.6f);
    c.Machine(MACHINE_Toaster, 410, 110, 0.7f);
    c.Item(60, 178, 0.9f, {ITEM_SteakRaw});
    c.Arrow(84, 178, 102, 178);
    c.Item(128, 178, 0.9f, {ITEM_SteakGrilled});
    c.Item(218, 178, 0.7f, {ITEM_PastaRaw});
    c.Arrow(244, 178, 262, 178);
    c.Item(288, 178, 0.8f, {ITEM_PastaBoiled});
    c.Item(382, 178, 0.9f, {ITEM_Bread});
    c.Arrow(404, 178, 422, 178);
    c.Item(446, 178, 0.9f, {ITEM_Toast});
    int y = c.Text("Raw food cooks in the oven, the pot or the toaster. Drop it in and wait.", 12, 210, 236);
    c.Text("Take it out when it is done. Nothing burns: cooked food waits in the machine for you.", 252, 210, 236,
           true);
    (void)y;
}

void Toppings(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("Toppings and Condiments");
    c.Item(60, 110, 1.0f, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun});
    c.Symbol("+", 112, 108);
    c.Machine(MACHINE_Ketchup, 170, 100, 0.8f);
    c.Symbol("=", 226, 108);
    c.Item(280, 110, 1.0f, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun, ITEM_Ketchup});
    c.Machine(MACHINE_WhipCream, 420, 100, 0.8f);
    int y = c.Text("Ketchup, mustard and ranch: take a sandwich, fries or a salad to the condiment machine.", 12,
                   160, 236);
    y = std::max(y, c.Text("Whipped cream, syrup, fudge and gravy come from machines too.", 252, 160, 236));
    c.Text("Add a topping only when the order shows it: a customer wants exactly what is in the bubble.", 12, y + 14,
           476, true);
}

void Robot(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("The Conveyor Robot");
    // The robot's two pictures meet where the game places them (226, 149
    // apart); together 613 x 393, scaled to stay inside the page beside the texts.
    constexpr float kScale = 0.5f;
    c.PictureAt(IMAGE_TOZZLETRON_LEFT, 4, 40, kScale);
    c.PictureAt(IMAGE_TOZZLETRON_RIGHT, 4 + int(226 * kScale), 40 + int(149 * kScale), kScale);
    c.Item(99, 103, 0.8f, {ITEM_Lettuce});
    c.Item(164, 122, 0.8f, {ITEM_BottomBun});
    c.Item(244, 165, 0.8f, {ITEM_BeefPatty});
    int y = c.Text("The robot builds the ingredients your customers need and puts them on the conveyor belt.", 330, 44,
                   160);
    y = c.Text("Take what you need from the belt. Items wait at its end until you pick them up.", 330, y + 6, 160);
    c.Text("You can put an item back on the belt too.", 330, y + 6, 160, true);
}

void Moods(HelpCanvas& c, const HelpPageArt& art)
{
    // The counter a little high, so the wall's stripe runs above the hats
    // rather than along their brims like a second hat.
    c.Room(art.mRoom, 125);
    c.Heading("Moods, Patience and Tips");
    // The robot sits on the counter between the room's name board and its
    // outlook, its meter beside it, and the customers stand on the wall right
    // of the outlook: nobody covers the name board or the outlook.
    const RoomLayout::Box& board = RoomLayout::kNameBoard;
    const RoomLayout::Box& outlook = RoomLayout::kOutlook;
    const int robot = (c.RoomX(board.x + board.w) + c.RoomX(outlook.x)) / 2 - 6;
    // A gap after the outlook, so that the first label clears its frame.
    const int left = c.RoomX(outlook.x + outlook.w) + 12, step = (kHelpPageWidth - 8 - left) / 4;
    auto at = [&](int i) { return left + step / 2 + step * i; };
    // Their feet on the texts' top edge, so the labels of the lower row clear the hats.
    constexpr int kFeet = 190;
    c.Customer(IMAGE_CUSTOMER_COWBOY, kCowboyHappy, at(0), kFeet, 0.75f);
    c.Customer(IMAGE_CUSTOMER_RED, kCalm, at(1), kFeet, 0.8f);
    c.Customer(IMAGE_CUSTOMER_RED, kRedImpatient, at(2), kFeet, 0.8f);
    c.Customer(IMAGE_CUSTOMER_COWBOY, kCowboyAngry, at(3), kFeet, 0.75f);
    const char* moods[] = {"happy", "calm", "impatient", "angry"};
    // Every other label a row lower: side by side they would run together.
    // The rows stack under the heading without overlapping.
    for (int i = 0; i < 4; ++i)
        c.Label(moods[i], at(i), i % 2 ? 55 : 32);
    c.Picture(IMAGE_TOZZLEBOT_DORMANT, robot, 95, 1.0f);
    c.Picture(IMAGE_TOZZLEBOT_METER, robot + 38, 96, 1.0f, 8);
    int y = c.Text("A waiting customer grows impatient. Serve quickly: happy customers pay the best tips.", 12, 190,
                   236);
    c.Text("Tips fill the robot's meter. Once full, drop the robot on a customer: it serves that whole order. Turbo "
           "adds a button that brings every waiting customer one item.",
           252, 190, 236, true);
    (void)y;
}

void Treats(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("Treats and Power-Ups");
    c.Picture(IMAGE_SNACKTRAY_BASE, 80, 100, 1.0f);
    c.Picture(IMAGE_SNACKTRAY_PLATE, 82, 94, 1.0f);
    for (int i = 0; i < 3; ++i)
        c.Item(60 + 20 * i, 90, 1.0f, {ITEM_Treat});
    c.Text("Take the treat tray to a waiting customer: a free treat cheers them up. The tray and each power-up "
           "come once you pick them as menu items.",
           160, 44, 328);
    // Every kind a belt item may carry, in a row under the tray.
    Image* powerups[] = {IMAGE_POWERUP_SPEED, IMAGE_POWERUP_ALLHAPPY, IMAGE_POWERUP_MONEY,
                         IMAGE_POWERUP_COOKIE, IMAGE_POWERUP_CLOSESLOT, IMAGE_POWERUP_HAPPYGAS};
    const char* names[] = {"Speed", "Happy", "Money", "Cookie", "Break", "Cheer-Up"};
    for (int i = 0; i < 6; ++i) {
        c.Picture(powerups[i], 45 + 82 * i, 146, 1.2f);
        c.Label(names[i], 45 + 82 * i, 166);
    }
    c.Text("Now and then a belt item carries a power-up. Serve that item to set it off. Speed: the machines work "
           "fast. Happy: nobody loses patience for a while. Money: extra cash. Cookie: treats for the tray. "
           "Break: a counter seat closes for a while. Cheer-Up: the customer you serve calms right down.",
           12, 194, 476);
}

void Modes(HelpCanvas& c, const HelpPageArt& art)
{
    c.Room(art.mRoom, 40);
    c.Heading("Ways to Play");
    DrawMainMenuPicture(c.mG);
    int y = c.Text("Play follows the story. Challenge gets faster every round, and the first customer who walks "
                   "out ends it. In Relax nobody walks out, but waiting customers tip less.",
                   200, 40, 290);
    y = c.Text("Before most levels you pick a new item for your menu. From the fifth level on, an item that "
               "has a recipe shows it when you pick it. The Options hold every recipe.",
               200, y + 6, 290);
    c.Text("Earn trophies for your best work and find them in the Hall of Fame.", 200, y + 6, 220, true);
    c.Picture(IMAGE_TROPHY_TROPHY1, 458, 236, 0.6f); // beside the text, not on its panel
}

using PageFn = void (*)(HelpCanvas&, const HelpPageArt&);
constexpr PageFn kPages[kHelpPageCount] = {Orders,   Hand,  Build, Machines, Cooking,
                                           Toppings, Robot, Moods, Treats,   Modes};

} // namespace

void DrawHelpPage(HelpCanvas& canvas, const HelpPageArt& art, int page)
{
    if (page >= 0 && page < kHelpPageCount)
        kPages[page](canvas, art);
}

} // namespace Kova
