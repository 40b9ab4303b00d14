// The overlay picture that follows a customer (the DogBag's dog), the room
// pictures of a level and the developer report on the customer strips.

#include "game/board/CustomerAnim.h"

#include "game/app/DrawUtils.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSequences.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"

#include <cstdio>
#include <map>

namespace Kova {

// Picks a cel for a picture tied to a customer by reading that customer's state at draw time, so
// the overlay keeps no clock of its own. The constructor builds the sequences once,
// GetCelForCustomer turns the draw phase and one of the customer's counters into a frame, and
// DrawCel checks the range and paints. Room loading is separate: LoadRoomImage owns the picture in
// the caller's slot and remembers its path, so flipping this switch changes the path and the next
// call reloads.
bool gOldRoomImages = false;

namespace {

constexpr int kFirstCustomerImage = 313;
// One past the highest customer type 21, so the dog's picture id is 313 + 22 = 335.
constexpr int kDogType = 22;
constexpr int kAppearLevel = 64;

std::unique_ptr<ImageAnim> Still(int mode, int delay) { return MakeFrameSequence("1", mode, delay, 0, 1); }

} // namespace

CustomerAnim::CustomerAnim(int imageId) : mType(imageId - kFirstCustomerImage)
{
    Image* image = GetImage();
    // A missing picture counts as one cel, so the sequences are still built; DrawCel then paints
    // nothing.
    const int cels = image ? image->GetCellCount() : 1;
    // Returning here leaves the intro null and both offsets at 0.
    if (mType != kDogType) {
        mImpatientAnim = Still(ImageAnim::Anim_Loop, 8);
        mComplainAnim = Still(ImageAnim::Anim_Once, 4);
        mReactAnim = Still(ImageAnim::Anim_Once, 8);
        mIdleAnim = Still(ImageAnim::Anim_Loop, 8);
        mMenuAnim = Still(ImageAnim::Anim_Loop, 8);
        return;
    }
    mImpatientAnim = MakeFrameSequence("1:20,2,1,2,1:500", ImageAnim::Anim_Loop, 8, 0, cels);
    mReactAnim = MakeFrameSequence("1:40,11,12,13,14,15,14,13,12,11,12,13,14,15", ImageAnim::Anim_Once, 8, 0, cels);
    mIdleAnim = MakeFrameSequence("2,3,4:20,5,6,7:100,8,9,10,11,12,13,14,15,2:100", ImageAnim::Anim_Loop, 8, 0, cels);
    mIntroAnim = MakeFrameSequence("2:50,1:25,2", ImageAnim::Anim_Once, 8, 0, cels);
    mMenuAnim = MakeFrameSequence("1", ImageAnim::Anim_Loop, 8, 0, cels);
    mComplainAnim = MakeFrameSequence("1", ImageAnim::Anim_Once, 4, 0, cels);
    mOffsetX = -5;
    mOffsetY = 62;
}

CustomerAnim::~CustomerAnim() = default;

Image* CustomerAnim::GetImage() const
{
    return ResourceIds::GetImageById(static_cast<ResourceId>(kFirstCustomerImage + mType));
}

void CustomerAnim::Draw(Graphics& g, int x, int y) const { DrawCel(g, mIdleAnim->GetFrame(0), x, y, false); }

int CustomerAnim::GetCelForCustomer(const Customer& c) const
{
    // The intro overrides every draw phase until the customer's age reaches its total time.
    if (mIntroAnim && c.mAge < mIntroAnim->mTotalTime)
        return mIntroAnim->GetFrame(c.mAge);
    switch (c.GetDrawPhase()) {
    case CustomerDrawPhase::Menu:
        // Delay minus timer gives the clock: 500 - 480 = 20.
        return mMenuAnim->GetFrame(c.mSecondOrderDelay - c.mSecondOrderTimer);
    case CustomerDrawPhase::Idle:
    case CustomerDrawPhase::ReactionDelayed:
        return mIdleAnim->GetFrame(c.mAge);
    case CustomerDrawPhase::ComplaintDone:
        return 0;
    case CustomerDrawPhase::Complaint:
        // A warning timer of 120 or 370 is past the loud part and gives the impatient clock 20.
        return c.InComplainPart() ? mComplainAnim->GetFrame(c.mWarnTimer)
                                  : mImpatientAnim->GetFrame(c.GetImpatientClock());
    case CustomerDrawPhase::Reaction:
        // Once the waiting counter reaches the third threshold (2400 by default), the reaction is
        // replaced by the first cel.
        return c.mWaitCounter < c.mThresholds[2] ? mReactAnim->GetFrame(c.mReactTimer) : 0;
    }
    return 0;
}

void CustomerAnim::DrawForCustomer(Graphics& g, const Customer& customer, int x, int y) const
{
    DrawCel(g, GetCelForCustomer(customer), x, y, customer.mHighlighted);
}

void CustomerAnim::DrawCel(Graphics& g, int cel, int x, int y, bool glow) const
{
    Image* image = GetImage();
    if (!image || cel < 0 || cel >= image->GetCellCount())
        return;
    DrawImageCelWithGlow(g, image, x + mOffsetX, y + mOffsetY, image->GetCellRect(cel), kAppearLevel, glow);
}

// --- Room pictures ---

namespace {

// The path each slot was loaded from: an image keeps only its file's last name.
std::map<Image**, std::string>& LoadedPaths()
{
    static std::map<Image**, std::string> paths;
    return paths;
}

} // namespace

void LoadRoomImage(Image*& slot, const std::string& name, bool forceReload)
{
    const std::string path = (gOldRoomImages ? "images/diners/old/" : "images/diners/") + name;
    // A new slot gets an empty entry here; the reference lets the lines below update the map
    // directly.
    std::string& loaded = LoadedPaths()[&slot];
    if (slot && !forceReload && CompareNoCase(loaded.c_str(), path.c_str()) == 0)
        return;
    // The slot must own its picture, because the old one is destroyed before the new one loads.
    // Other pointers to it dangle.
    delete slot;
    slot = nullptr;
    loaded.clear();
    if (name.empty() || !gKovaApp)
        return;
    ImageRequest request(path);
    slot = gKovaApp->GetImage(request, true, true);
    // Recorded only on success, so a failed load is tried again on the next call.
    if (slot)
        loaded = path;
}

// --- Developer report ---

bool WriteCustomerImageStats()
{
    // Written with the user's other files: the working folder may be the
    // read-only install folder.
    const std::string path = GetUserDataFolder() + "_customers.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (int type = 0; type <= 20; ++type) {
        const auto id = static_cast<ResourceId>(kFirstCustomerImage + type);
        Image* image = ResourceIds::GetImageById(id);
        const int needed = 135 - Customer::GetBodyOffset(type).mY;
        const int celHeight = image ? image->GetCellHeight() : 0;
        const int width = image ? image->GetWidth() : 0;
        const int rows = image ? image->mNumRows : 0;
        // With 115 rows needed and a cel height of 150, 35 are unused; at width 600 and 2 rows of
        // cels that saves 42000 pixels. A missing picture gives a negative unused value and zero
        // savings.
        const int unused = celHeight - needed;
        std::fprintf(file, "%s\tNeeded=%d\tUnused=%d\tSavings=%d\n", ResourceIds::NameFromId(id), needed, unused,
                     unused * width * rows);
    }
    // Closing flushes buffered text, so a write error that shows only now still returns false.
    return std::fclose(file) == 0;
}

} // namespace Kova
