/*
 * Builds the kitchen's machines in code: a maker creates the station, registers its recipes and
 * sounds, hangs picture parts on it at fixed screen positions and sets its home point.
 * CreateStation picks the maker from a type number. A maker that covers several types refuses a
 * number outside its range with a null handle, then makes two separate choices, one for recipes
 * and sounds and one for the housing, because types with different products share a spot. Many
 * item numbers are computed from the machine type, so renumbering either side means changing both.
 */
#include "game/kitchen/StationFactory.h"

#include "game/board/BubbleSystem.h"
#include "game/items/ItemTypes.h"
#include "game/kitchen/CookingMachines.h"
#include "game/kitchen/Toaster.h"
#include "game/kitchen/FillingStation.h"
#include "game/resources/ResourceIds.h"

#include <initializer_list>

namespace Kova {

// The drink, side and ice-cream makers look at this while they build, so it has to be set before
// they run; changing it later adds or removes no mShadow part here. The milkshake, hot fudge and
// condiment makers add their shadow whatever it says, and the oven goes by hasBottom.
bool gMachineShadows = false;

namespace {

// Fills the places of AddParkingRecipe for which a machine has no further item.
constexpr ItemType kNone = ITEM_TYPE_NONE;

// One picture part; cels 1 and no loop unless given.
RefHandle<ImageInfo> Part(Image* image, int x, int y, int cels = 1, int loopFirst = -1, int loopEnd = -1,
                          bool idle = false, int speed = 60)
{
    RefHandle<ImageInfo> part(new ImageInfo(image, x, y, cels, loopFirst, loopEnd, idle));
    // The constructor call carries no speed, so it is stored afterwards. Parts that name none get
    // 60; the oven's grill asks for 15 and the drink streams for 30.
    part->mSpeed = speed;
    return part;
}

void SetHome(Station& station, int x, int y)
{
    // Home, last and current position all get the same point, so a new machine starts without a
    // difference between them. The makers give their parts coordinates that belong to this home,
    // so moving one without the other shifts the pictures against the machine's point.
    station.mHomeX = station.mLastX = station.mX = x;
    station.mHomeY = station.mLastY = station.mY = y;
}

void SetSounds(FillingStation& m, int loop, int done, int lead, bool repeats = false)
{
    // Only these four fields are written. A machine with a start sound or a later loop start, such
    // as the oven, sets those itself after this call.
    m.mLoopSoundId = loop;
    m.mDoneSound = done;
    m.mDoneCueLead = lead;
    m.mLoopSoundRepeats = repeats;
}

void AddToppingOn(FillingStation& m, ItemType added, std::initializer_list<ItemType> inputs)
{
    // One added type is registered for many inputs. The order turns round here: the helper takes
    // the added type first, AddToppingRecipe takes the input first. AddToppingOn(m, 31, {118,
    // 119}) thus registers (118, 31) and (119, 31).
    for (ItemType input : inputs)
        m.AddToppingRecipe(input, added);
}

// The positions the drink machines share by pairs.
struct DrinkSpot
{
    // The tables in MakeDrinkMachine fill these fields by position, so a field that is moved or
    // inserted here must be moved or inserted in all three tables too. Many neighbours are plain
    // ints, and the compiler would accept a swapped pair without a word.
    Image* mShadow;
    int mShadowX, mShadowY;
    int mBackX;
    int mFrontX;
    int mPourX, mPourY;
    Image* mPlatform;
    int mPlatformX, mPlatformY;
    Image* mLight;
    int mLightX, mLightY;
    int mHomeX, mHomeY;
};

} // namespace

RefHandle<Station> MakeMilkshakeMachine()
{
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(2);
    SetSounds(*m, SOUND_MILKSHAKE, SOUND_MILKSHAKE_DONE, 30);
    m->mHighlightPour = true;
    m->mShadowAsAnim = false;
    // Six inputs map to the six numbers that follow them: 106 gives 112 and 111 gives 117. The
    // inputs are what the ice-cream makers 22 to 24 produce from items 19 and 20, so the two
    // ranges have to stay in step.
    for (ItemType t = 106; t <= 111; ++t)
        m->AddRecipe(t, t + 6);
    m->mPlatform = Part(IMAGE_PLATFORM_SHAKE, 710, 333, 3);
    m->mShadow = Part(IMAGE_SHAKE_PLATFORM_SHADOW, 710, 333);
    m->mPourAnim = Part(IMAGE_SHAKEMIXERANIM, 722, 234, 45, 6, 39, true);
    m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_SHAKE, 711, 343, 4);
    SetHome(*m, 739, 339);
    return m;
}

RefHandle<Station> MakeHotFudgeMachine()
{
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(3);
    SetSounds(*m, SOUND_FUDGE_FILL, SOUND_FUDGE_FILL_DONE, 20);
    m->mShadowAsAnim = false;
    // 118 to 123 are the items the ice-cream machines make from 23 and 24; an item added there
    // needs an entry here to take this topping.
    AddToppingOn(*m, 31, {118, 119, 120, 121, 122, 123, 261, 56, 248});
    // Together with the recipes of drink machine 12 this allows either order: 37 becomes 134 here
    // and then 132 there, or 133 there and then 132 here. Changing one result breaks the match
    // with the other path.
    m->AddRecipe(37, 134);
    m->AddRecipe(133, 132);
    m->mBackParts.push_back(Part(IMAGE_HOTFUDGEMACHINE, 666, 220));
    m->mPlatform = Part(IMAGE_PLATFORM_HOTFUDGE, 652, 317, 3);
    m->mShadow = Part(IMAGE_HOTFUDGE_PLAFORM_SHADOW, 652, 317);
    // The fudge stream loops over cels 20..39 where the other streams use 20..40.
    m->mPourAnim = Part(IMAGE_HOTFUDGESTREAM, 679, 261, 61, 20, 40);
    m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_HOTFUDGE, 654, 327, 4);
    SetHome(*m, 685, 325);
    return m;
}

RefHandle<Station> MakeOven(bool hasBottom)
{
    RefHandle<Oven> m(new Oven(hasBottom));
    SetSounds(*m, SOUND_SIDE_FILL, SOUND_OVEN_OPEN, 20, true);
    // Set after SetSounds, which leaves both of these fields alone.
    m->mStartSound = SOUND_OVEN_CLOSE;
    m->mLoopSoundStart = 20;
    // Input 67 is also accepted by the boiling pot, but gives 142 here and 143 there, so the
    // machine decides the result and not the item alone.
    const std::pair<ItemType, ItemType> recipes[] = {{69, 145}, {70, 146}, {71, 147}, {72, 148}, {73, 149}, {67, 142}};
    for (const auto& [in, out] : recipes)
        m->AddRecipe(in, out);
    // Without the bottom there are neither feet nor shadow, only the body. The feet go into
    // mBackParts ahead of the body, and the body is added in both cases.
    if (hasBottom) {
        m->mBackParts.push_back(Part(IMAGE_OVEN_FEET, -1, 107));
        m->mShadow = Part(IMAGE_OVEN_SHADOW, -25, 109);
    }
    m->mBackParts.push_back(Part(IMAGE_OVEN, 0, 0));
    m->mPourAnim = Part(IMAGE_OVENANIM_GRILL, 10, 30, 11, 0, 10, false, 15);
    // The home lies inside the artwork, not at its corner: the body starts at (0, 0) and the feet
    // at (-1, 107), while the machine's point is (55, 100).
    SetHome(*m, 55, 100);
    return m;
}

RefHandle<Station> MakeBoilingPot()
{
    RefHandle<BoilingPot> m(new BoilingPot);
    SetSounds(*m, SOUND_BOILINGPOT, SOUND_BOILINGPOT_END, 20);
    const std::pair<ItemType, ItemType> recipes[] = {{65, 140}, {66, 141}, {67, 143}, {68, 144}};
    for (const auto& [in, out] : recipes)
        m->AddRecipe(in, out);
    m->mBackParts.push_back(Part(IMAGE_BOILINGPOT, 0, 0));
    // The home point comes from GetBoilingPotHome instead of being written here, so the pot's
    // place is changed there and not in this maker.
    const Point home = GetBoilingPotHome();
    SetHome(*m, home.mX, home.mY);
    return m;
}

RefHandle<Station> MakeDrinkMachine(int type)
{
    // The range check also protects the code below, where the last branches take whatever is left:
    // without it type 13 would be built with the milk recipes and the coffee pictures.
    if (type < 7 || type > 12)
        return {};
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(type);
    if (type <= 9)
        SetSounds(*m, SOUND_SODA_FILL, SOUND_SODA_FILL_DONE, 40);
    else
        SetSounds(*m, SOUND_DRINK_FILL, SOUND_DRINK_FILL_DONE, 40);

    if (type <= 9) {
        // Each soda type owns two neighbouring results: type 7 gives 92 and 93, type 8 gives 94
        // and 95, type 9 gives 96 and 97. Input 19 gives the even number, 20 the odd one.
        m->AddRecipe(19, 2 * type + 78);
        m->AddRecipe(20, 2 * type + 79);
        if (type == 7) {
            // The other half of a pair of recipes in MakeIceCreamMachine. Type 22 turns 92 into 98
            // and this machine turns 106 into 98, so either filling order ends on the same item;
            // 99 is reached the same way from 93 or 107.
            m->AddRecipe(106, 98);
            m->AddRecipe(107, 99);
        }
    } else if (type == 10) {
        m->AddRecipe(37, 131);
    } else if (type == 11) {
        m->AddRecipe(36, 136);
    } else {
        // Several of these close a two-step path that may be walked in either order. Item 57
        // becomes 124 here and 128 at side machine 16, or 125 there and 128 here. 126 with 129 and
        // 127 with 130 do the same for types 17 and 18.
        const std::pair<ItemType, ItemType> milk[] = {{36, 135},  {57, 124},  {125, 128}, {126, 129},
                                                      {127, 130}, {37, 133},  {134, 132}};
        for (const auto& [in, out] : milk)
            m->AddRecipe(in, out);
        m->SetMatchByPrimaryType(ITEM_Cereal);
        m->AddParkingRecipe(ITEM_MugDish, kNone, kNone, kNone);
    }

    // Cola and orange juice, orange soda and milk, lemon-lime and coffee stand on the same spots.
    // Each shadow lies at the machine's foot, from its left edge under the saucer.
    const DrinkSpot cola = {IMAGE_COLA_MACHINE_SHADOW, 506, 92, 504, 506, 529, 42, IMAGE_PLATFORM_COLA, 509, 99,
                            IMAGE_PLATFORMLIGHT_COLA, 512, 107, 530, 104};
    // Used by types 8 and 12. The milk machine's front part sits at 460 instead of the 459 given
    // here, which is what frontX is for.
    const DrinkSpot orange = {IMAGE_ORANGE_MACHINE_SHADOW, 461, 92, 461, 459, 470, 39, IMAGE_PLATFORM_ORANGE, 448, 96,
                              IMAGE_PLATFORMLIGHT_ORANGE, 449, 104, 472, 101};
    const DrinkSpot lime = {IMAGE_LEMONLIME_MACHINE_SHADOW, 551, 92, 533, 549, 583, 39, IMAGE_PLATFORM_LIME, 564, 96,
                            IMAGE_PLATFORMLIGHT_LIME, 572, 102, 585, 99};
    Image* back = nullptr;
    Image* front = nullptr;
    Image* pour = nullptr;
    const DrinkSpot* spot = &cola;
    // Zero means that the spot's own mFrontX is used, so an override can't ask for x 0.
    int frontX = 0;
    switch (type) {
    case 7: back = IMAGE_COLA_MACHINE, front = IMAGE_COLA_NOZZLE, pour = IMAGE_COLA_ANIM; break;
    case 11: back = IMAGE_OJ_MACHINE, front = IMAGE_OJ_NOZZLE, pour = IMAGE_ORANGE_ANIM; break;
    case 8:
        spot = &orange, back = IMAGE_ORANGE_MACHINE, front = IMAGE_ORANGE_NOZZLE, pour = IMAGE_ORANGE_ANIM;
        break;
    case 12:
        spot = &orange, back = IMAGE_MILK_MACHINE, front = IMAGE_MILK_NOZZLE, pour = IMAGE_MILK_ANIM, frontX = 460;
        break;
    case 9: spot = &lime, back = IMAGE_LEMONLIME_MACHINE, front = IMAGE_LEMONLIME_NOZZLE, pour = IMAGE_LIME_ANIM; break;
    // After the range check only type 10 gets here. It has its own body and nozzle but pours with
    // the cola animation.
    default: spot = &lime, back = IMAGE_COFFEE_MACHINE, front = IMAGE_COFFEE_NOZZLE, pour = IMAGE_COLA_ANIM; break;
    }
    if (gMachineShadows)
        m->mShadow = Part(spot->mShadow, spot->mShadowX, spot->mShadowY);
    m->mBackParts.push_back(Part(back, spot->mBackX, 0));
    m->mFrontParts.push_back(Part(front, frontX ? frontX : spot->mFrontX, 0));
    // Bubbles belong to the three sodas only. Type 11 stands on the cola spot and gets none, which
    // is why this goes by type and not by spot.
    if (type == 7)
        m->mExtraAnim = new BubbleSystem(509, 0, 40, 73, 40, 20, 0.2f, 0.1f, 50, 50);
    else if (type == 8)
        m->mExtraAnim = new BubbleSystem(468, 0, 36, 68, 40, 20, 0.2f, 0.1f, 30, 50);
    else if (type == 9)
        m->mExtraAnim = new BubbleSystem(553, 0, 33, 69, 50, 10, 0.2f, 0.1f, 30, 30);
    m->mPourAnim = Part(pour, spot->mPourX, spot->mPourY, 7, 0, 6, false, 30);
    m->mPlatform = Part(spot->mPlatform, spot->mPlatformX, spot->mPlatformY, 3);
    m->mProgressLight = Part(spot->mLight, spot->mLightX, spot->mLightY, 4);
    SetHome(*m, spot->mHomeX, spot->mHomeY);
    return m;
}

RefHandle<Station> MakeSideMachine(int type)
{
    // The recipe and housing choices below both end in a plain else, so an unchecked type would be
    // built as a soup machine on the third housing.
    if (type < 13 || type > 21)
        return {};
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(type);
    if (type <= 15) {
        SetSounds(*m, SOUND_SIDE_FILL, SOUND_SIDE_FILL_DONE, 20);
        // Type 13 makes 100 and 101, type 14 makes 102 and 103, type 15 makes 104 and 105. The
        // condiment list for types 25 to 27 names all six, so new results here need entries there.
        m->AddRecipe(21, 2 * type + 74);
        m->AddRecipe(22, 2 * type + 75);
        m->AddParkingRecipe(ITEM_FryPack, 2 * type + 74, 2 * type + 75, kNone);
    } else if (type <= 17) {
        SetSounds(*m, SOUND_CEREAL_LOOP, SOUND_CEREAL_DONE, 20, true);
        // Two results per cereal: the bowl filled from 57, and the one filled from 124, which is
        // what drink machine 12 makes of 57. Type 16 gives 125 and 128, type 17 gives 126 and 129.
        const ItemType bowl = type == 16 ? 125 : 126, milkBowl = type == 16 ? 128 : 129;
        m->AddRecipe(57, bowl);
        m->AddRecipe(124, milkBowl);
        // The recipe for 124 gets a done sound of its own. FindRecipe's result is used unchecked,
        // so the AddRecipe call for 124 has to come first.
        m->FindRecipe(124)->mDoneSound = SOUND_CEREAL_MILK_DONE;
        m->AddParkingRecipe(ITEM_Cereal, milkBowl, kNone, kNone);
    } else if (type == 18) {
        SetSounds(*m, SOUND_OATMEAL_LOOP, SOUND_OATMEAL_DONE, 20, true);
        m->AddParkingRecipe(ITEM_Cereal, 130, 127, kNone);
        m->AddRecipe(57, 127);
        m->AddRecipe(124, 130);
    } else {
        // The soups end on the oatmeal machine's done cue.
        SetSounds(*m, SOUND_SOUP, SOUND_OATMEAL_DONE, 20, true);
        // Type 19 gives 150, type 20 gives 151 and type 21 gives 152.
        m->AddRecipe(57, type + 131);
        m->AddParkingRecipe(ITEM_Soup, type + 131, kNone, kNone);
    }

    // The housing goes by place, not by product: 13, 17 and 21 share this one, 14, 16 and 19 the
    // next, and 15, 18 and 20 the last. Only oatmeal and the soups, types 18 to 21, get a pour
    // animation; for the others mPourAnim isn't set here.
    if (type == 13 || type == 17 || type == 21) {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_FRENCHFRY_MACHINE_SHADOW, 196, 0);
        m->mBackParts.push_back(Part(IMAGE_FRENCHFRY_MACHINE, 247, 0));
        m->mPlatform = Part(IMAGE_PLATFORM_FRIES, 267, 97, 3);
        if (type == 13) {
            m->mBackParts.push_back(Part(IMAGE_CAGEBACK_FRIES, 262, 0));
            m->mFrontParts.push_back(Part(IMAGE_CAGE_FRIES, 262, 0));
        } else if (type == 17) {
            m->mFrontParts.push_back(Part(IMAGE_FRUITYOS_SHAKE, 260, 0, 4));
        } else {
            m->mFrontParts.push_back(Part(IMAGE_TOMATOSOUP_SHAKE, 260, -2, 4));
            m->mPourAnim = Part(IMAGE_TOMATOSOUP_POUR, 282, 20, 26);
        }
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_COLA, 269, 105, 4);
        SetHome(*m, 287, 101);
    } else if (type == 14 || type == 16 || type == 19) {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_ONIONRING_MACHINE_SHADOW, 173, 0);
        m->mBackParts.push_back(Part(IMAGE_ONIONRING_MACHINE, 212, 0));
        m->mPlatform = Part(IMAGE_PLATFORM_ONIONRING, 212, 97, 3);
        if (type == 14) {
            m->mBackParts.push_back(Part(IMAGE_CAGEBACK_ONIONRINGS, 209, 0));
            m->mFrontParts.push_back(Part(IMAGE_CAGE_ONIONRINGS, 209, 0));
        } else if (type == 16) {
            m->mFrontParts.push_back(Part(IMAGE_FLAKES_SHAKE, 210, 0, 4));
        } else {
            m->mFrontParts.push_back(Part(IMAGE_CHICKENSOUP_SHAKE, 210, 0, 4));
            m->mPourAnim = Part(IMAGE_CHICKENSOUP_POUR, 229, 20, 26);
        }
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_ORANGE, 213, 104, 4);
        SetHome(*m, 234, 101);
    } else {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_CURLYFRY_MACHINE_SHADOW, 212, 0);
        m->mBackParts.push_back(Part(IMAGE_CURLYFRY_MACHINE, 289, 0));
        m->mPlatform = Part(IMAGE_PLATFORM_CURLYFRIES, 316, 93, 3);
        if (type == 15) {
            m->mBackParts.push_back(Part(IMAGE_CAGEBACK_CURLYFRIES, 313, 0));
            m->mFrontParts.push_back(Part(IMAGE_CAGE_CURLYFRIES, 314, 0));
        } else if (type == 18) {
            m->mFrontParts.push_back(Part(IMAGE_OATMEAL_SHAKE, 310, 0, 4));
            m->mPourAnim = Part(IMAGE_OATMEAL_POUR, 330, 20, 26);
        } else {
            m->mFrontParts.push_back(Part(IMAGE_POTATOSOUP_SHAKE, 310, -2, 4));
            m->mPourAnim = Part(IMAGE_POTATOSOUP_POUR, 337, 20, 26);
        }
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_LIME, 323, 99, 4);
        SetHome(*m, 342, 96);
    }
    return m;
}

RefHandle<Station> MakeIceCreamMachine(int type)
{
    if (type < 22 || type > 24)
        return {};
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(type);
    SetSounds(*m, SOUND_ICECREAM_FILL, SOUND_ICECREAM_FILL_DONE, 30);
    // Results again come in pairs per type: 19 and 20 give 106 and 107 at type 22, 108 and 109 at
    // type 23, 110 and 111 at type 24. These are the milkshake machine's inputs.
    m->AddRecipe(19, 2 * type + 62);
    m->AddRecipe(20, 2 * type + 63);
    if (type == 22) {
        // Mirrors the 106 and 107 recipes of drink machine 7, so that both filling orders end on
        // 98 or 99.
        m->AddRecipe(92, 98);
        m->AddRecipe(93, 99);
    }
    // The second pair of inputs gives 118 and 119 at type 22 and goes up by two per type to 122
    // and 123. The parking recipe repeats the same two results and has to change with them.
    m->AddRecipe(23, 2 * type + 74);
    m->AddRecipe(24, 2 * type + 75);
    m->AddParkingRecipe(ITEM_SundaeDish, 2 * type + 74, 2 * type + 75, kNone);

    // Each shadow lies at the machine's foot, from its left edge under the saucer.
    if (type == 23) {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_CHOCOLATE_MACHINE_SHADOW, 677, 127);
        m->mBackParts.push_back(Part(IMAGE_CHOCOLATE_MACHINE, 677, 35));
        m->mPlatform = Part(IMAGE_PLATFORM_CHOCOLATE, 675, 143, 3);
        m->mPourAnim = Part(IMAGE_STREAM_CHOCOLATE, 685, 73, 41, 20, 41, true);
        m->mPourAnim2 = Part(IMAGE_KNOB_CHOCOLATE, 680, 44, 51, -1, -1, true);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_CHOCOLATE, 676, 151, 4);
        SetHome(*m, 698, 150);
    } else if (type == 24) {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_STRAWBERRY_MACHINE_SHADOW, 731, 128);
        m->mBackParts.push_back(Part(IMAGE_STRAWBERRY_MACHINE, 729, 36));
        m->mPlatform = Part(IMAGE_PLATFORM_STRAWBERRY, 737, 143, 3);
        m->mPourAnim = Part(IMAGE_STREAM_STRAWBERRY, 750, 74, 41, 20, 41, true);
        m->mPourAnim2 = Part(IMAGE_KNOB_STRAWBERRY, 743, 45, 51, -1, -1, true);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_STRAWBERRY, 743, 152, 4);
        SetHome(*m, 765, 150);
    } else {
        if (gMachineShadows)
            m->mShadow = Part(IMAGE_VANILLA_MACHINE_SHADOW, 638, 124);
        m->mBackParts.push_back(Part(IMAGE_VANILLA_MACHINE, 638, 32));
        m->mPlatform = Part(IMAGE_PLATFORM_VANILLA, 617, 136, 3);
        m->mPourAnim = Part(IMAGE_STREAM_VANILLA, 628, 66, 41, 20, 41, true);
        m->mPourAnim2 = Part(IMAGE_KNOB_VANILLA, 625, 37, 51, -1, -1, true);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_VANILLA, 618, 142, 4);
        SetHome(*m, 643, 142);
    }
    return m;
}

RefHandle<Station> MakeCondimentMachine(int type)
{
    if (type < 25 || type > 30)
        return {};
    RefHandle<FillingStation> m(new FillingStation);
    m->SetMachineType(type);
    // Condiment machines register toppings only, no AddRecipe.
    m->mPourMode = true;
    if (type <= 27) {
        SetSounds(*m, SOUND_CONDIMENT_FILL, SOUND_CONDIMENT_FILL_DONE, 30);
        m->mPourFadeStart = -20;
        m->mSplashImage = type == 25 ? IMAGE_SPLOOGE_KETCHUP : type == 26 ? IMAGE_SPLOOGE_MUSTARD : IMAGE_SPLOOGE_RANCH;
        // One list serves all three sauces; only the added type differs, 32 for type 25, 33 for 26
        // and 34 for 27. An item added to the list can take every one of them.
        AddToppingOn(*m, type + 7, {253, 256, 257, 259, 258, 261, 0,   1,   2,  3,  4, 5,  6,  7,  100, 101, 102,
                                    103, 104, 105, 119, 121, 123, 22,  13,  8,  9,  10, 89, 90, 11, 64,  12,  57});
    } else {
        if (type == 29)
            SetSounds(*m, SOUND_WHIPCREAM_FILL, SOUND_WHIPCREAM_END, 40);
        else
            SetSounds(*m, SOUND_CONDIMENT_FILL, SOUND_CONDIMENT_FILL_DONE, 30);
        m->mPourFadeStart = 20;
        m->mPourOnSurface = true;
        if (type == 28)
            AddToppingOn(*m, 48, {246, 42, 138});
        else if (type == 29)
            AddToppingOn(*m, 49, {246, 42, 138, 83, 84, 85, 86, 87, 88, 251, 132, 255, 252, 145, 146, 147, 149, 148,
                                  256, 150, 151, 152, 260});
        else
            AddToppingOn(*m, 35, {252, 145, 146, 143, 147, 149});
    }

    // Types that share a place are never told apart by it: 25, 28 and 30 use the same platform,
    // light and home and differ in body and stream. The stream test singles out type 25, so 28 and
    // 30 both pour the syrup stream.
    if (type == 25 || type == 28 || type == 30) {
        m->mShadow = Part(IMAGE_KETCHUP_MACHINE_SHADOW, 84, 334);
        Image* const back = type == 25 ? IMAGE_KETCHUP_MACHINE : type == 28 ? IMAGE_SYRUP_MACHINE : IMAGE_GRAVY_MACHINE;
        m->mBackParts.push_back(Part(back, 59, 238));
        m->mPlatform = Part(IMAGE_PLATFORM_KETCHUP, 118, 339, 3);
        m->mPourAnim = Part(type == 25 ? IMAGE_STREAM_KETCHUP : IMAGE_STREAM_SYRUP, 130, 265, 61, 20, 41);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_KETCHUP, 124, 351, 4);
        SetHome(*m, 142, 347);
    } else if (type == 26 || type == 29) {
        m->mShadow = Part(IMAGE_MUSTARD_MACHINE_SHADOW, 0, 364);
        m->mBackParts.push_back(Part(type == 26 ? IMAGE_MUSTARD_MACHINE : IMAGE_WHIPCREAM_MACHINE, 0, 257));
        m->mPlatform = Part(IMAGE_PLATFORM_MUSTARD, 42, 360, 3);
        m->mPourAnim = Part(type == 26 ? IMAGE_STREAM_MUSTARD : IMAGE_STREAM_WHIP, 47, 284, 61, 20, 41);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_MUSTARD, 54, 371, 4);
        SetHome(*m, 69, 367);
    } else {
        m->mShadow = Part(IMAGE_RANCH_MACHINE_SHADOW, 182, 320);
        m->mBackParts.push_back(Part(IMAGE_RANCH_MACHINE, 174, 233));
        m->mPlatform = Part(IMAGE_PLATFORM_RANCH, 191, 334, 3);
        m->mPourAnim = Part(IMAGE_STREAM_RANCH, 212, 260, 61, 20, 41);
        m->mProgressLight = Part(IMAGE_PLATFORMLIGHT_RANCH, 195, 346, 4);
        SetHome(*m, 215, 342);
    }
    return m;
}

RefHandle<Station> CreateStation(int type)
{
    // Rejects bad numbers before the range tests below, which check upper limits only; a type of 1
    // would otherwise go to MakeDrinkMachine.
    if (type < 2 || type > 30)
        return {};
    switch (type) {
    case 2: return MakeMilkshakeMachine();
    case 3: return MakeHotFudgeMachine();
    case 4: return MakeToaster();
    case 5: return MakeOven(true);
    case 6: return MakeBoilingPot();
    default: break;
    }
    // The switch has already taken 2 to 6, so this means 7 to 12. The tests have to stay in rising
    // order, as each relies on the one before it for its lower limit.
    if (type <= 12)
        return MakeDrinkMachine(type);
    if (type <= 21)
        return MakeSideMachine(type);
    if (type <= 24)
        return MakeIceCreamMachine(type);
    return MakeCondimentMachine(type);
}

RefHandle<Station> MakeToaster()
{
    return RefHandle<Station>(new Toaster());
}

} // namespace Kova
