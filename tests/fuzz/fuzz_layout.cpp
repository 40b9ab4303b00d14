// Feeds arbitrary bytes to the kitchen layout reader as a file, building
// into one board, with an active list and a few active ids, then walks the
// stations it built.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/LayoutParser.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

KOVA_FUZZ_TARGET(layout)
{
    static Kova::Fuzz::NamedInput input("kitchen.xml");
    static const bool ready = (Kova::InitItemDatabase(), true);
    // The board's menu button comes from the dialog skin. It is kept alive to
    // the end, as the board is: its pictures must not be freed while the
    // exit handlers tear down the image registry they belong to.
    static Kova::DialogSkinDef* skin = new Kova::DialogSkinDef();
    static const bool skinned = (skin->AddRef(), Kova::gDialogSkin = skin, true);
    static Kova::Board* board = new Kova::Board(nullptr, nullptr);
    (void)skinned;
    (void)ready;
    input.Set(data, size);
    Kova::LayoutParser parser(board);
    parser.mActiveLayout = "lunch";
    if (size > 0 && data[0] % 2 == 0) {
        parser.AddDefine("nothing");
        parser.AddDefine("cola");
        parser.AddDefine("tipmeter");
    }
    (void)parser.LoadFile(input.Folder() + "kitchen.xml", false);
    long sum = 0;
    for (const auto& station : board->mTargets)
        sum += station->mX + station->mY + station->mMachineType + long(station->mName.size());
    if (board->mTipMeter)
        sum += long(board->mTipMeter->GetFill());
    return sum == 42 ? 0 : 0;
}
