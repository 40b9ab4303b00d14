/*
 * Supplies the frame lists, single cels and cel offsets for a customer's looks by type number, and
 * builds an ImageAnim from a list. The data sits in constant tables, so the lookups share no
 * changing state, and a type outside them gets a plain default. Order matters in one place: the
 * impatient animation has to exist before the reaction one, because GetReactionCelOffset may
 * measure its largest cel to find the offset for the reaction list.
 */
#include "game/board/CustomerSequences.h"

#include "game/app/NumberFormats.h"
#include "KovaAppFramework/graphics/ImageAnim.h"

#include <algorithm>
#include <iterator>

namespace Kova {

namespace {

// The row number is the customer type, so rows must keep their order: row 15, for example, has to
// stay the one for kOldChap.
constexpr CustomerSequenceStrings kSequences[] = {
    {"1:200,2,3,4:200,3,2,1:200,2,3,4:300,3,2", "1,2,5,6,5,6,5,6,5:75,2,1", "1", "8,9,10,11,10,11,10,11"},
    {"2:10,3:10,2:10,3:200,2:10,3:300", "1:50,2,3:100,2,1", "1", "1,2,3,2,4,2,4"},
    {"2,3,2,4,2,3,2:200", "1,2,3,2,4,2,3,2:500", "1", "1,2,3,4,5,6,7,6,5,4,5,6,7,6,5,4,3"},
    {"1:200,2,3:100,2,1:300,2,3:150,2", "1,4,5,6,7:200", "1", "1,2,3,4,5,4,3,6,3,4,5,4,3"},
    {"1:250,2,3,4:80,2,1:200,2,3,4:30,2,1", "1,2,3,4:50,2,5,6,1", "1", "1,2,3,2,1,4,5,4,1,2,3,2,1"},
    {"5:200,4,3,2,1:150,2,3,4,5:300,4,3,2,1:200,2,3,4", "1,2,3,4,5:300", "1", "1,2,3,4,3,4,3,4"},
    {"1:200,5,6,7:200,6,5,1:300,5,6,7:150,6,5", "1,2,3,4:100,3,2,1", "1", "1,2,3,4,5,4,5,4,5"},
    {"3:225,2,1:150,2,3:250,2,1:130,2", "3,2,1:500", "3", "1,2,1,3,1,2,1,3,1"},
    {"3:200,4,5:40,4,3:250,4,5:70,4,2,1:150,2", "2,3:500", "1", "4,5,6,5,4,5,6"},
    {"1:200,4:100,1:100,5:100,1:100,4:200,5:100", "1,2,3,2,1,4,1,2,3,2,1", "1", "1,5,6,7,6,7,6,7,8"},
    {"3:200,2,1:75,2,3:300,2,1:100,2", "1,2,3:100,2", "1", "1,2,3,4,5,4,5,4,5,4,3,2,1"},
    {"1:200,2,3:200,2,1:200,2,3,4:300,3,2", "1,2,3,4,5,4,3,2,1,2,3,4,5,4,3,2,1", "1",
     "6,7,8,9,8,10,8,9,8,10,8,9,8,10"},
    {"1:200,7:20,1:200,7:20,1:20,7:20", "1,2,3,4,5,6:500", "1", "1,7,8,7,1,9,10,9"},
    {"1:100,8,9:200,8,1:200", "1,2,3,2,1,4,5,4,1,2,3,2,1:500", "1", "1,6,1,7,1,6,1,7,1"},
    {"2,3:40,4,5:200,2,3:70,4,5:250", "2,3:150,4,5:500", "5", "1,2,3,2,1,2,3,2,1"},
    {"1:200,2,3,4:50,3,2,1:100", "12,11,10,11,12,11,10,11,12,11,10,11,12:500", "9,10,11,12", "14:6,15:6,16:50,15"},
    {"1:200,2,3,4:20,2,1:100", "11,13,11,12,11,13,11,12,11,13,11:500", "9,10,11",
     "8:4,9:4,14:4,15:4,16:4,15:4,14:4,13"},
    {"1:200,2,3:100,2,1:100", "8,9,10,11,12,11,10,11,12,11,10,11,12,11,10,9,8,1:500", "1",
     "8:4,9:4,13:4,14:4,15:4,16"},
    {"1:200,2,3,4:100,3,2", "12,11,10,11,12,11,10,11,12,11,10,11,12:500", "9,10,11,12", "8:4,9:4,14:4,15:4,16"},
    {"1:200,2,3,4,5,6,7", "12,11,10,11,12,11,10,11,12:500", "9,10,11,12", "8:4,9:4,13,14,15,16,15,14,13"},
    {"2:200,2,3,4:300,3", "10,11,10,12,10,11,10,12,10,11:500", "8,9,10",
     "8:4,9:4,13:4,14:4,15:4,14:4,13:4,14:4,15:4"},
    {"1:200,2,3,4:100,3,2", "12,11,10,11,12,11,10,11,12,11,10,11,12:500", "9,10,11,12", "8:4,9:4,14:4,15:4,16"},
};
constexpr CustomerSequenceStrings kStill = {"1", "1", "1", "1"};
// One cel per row of kSequences. GetUnhappyPaidCel checks its index only against kSequenceTypes,
// so a row added there needs an entry here too, or the read runs past the end.
constexpr int kUnhappyPaidCels[] = {4, 0, 0, 6, 0, 3, 3, 2, 0, 0, 0, 0, 5, 0, 4, 0, 0, 0, 0, 0, 10, 0};
constexpr int kSequenceTypes = static_cast<int>(std::size(kSequences));

constexpr int kOldChap = 15;
constexpr int kPunk = 8;
constexpr int kPunkReactionOffset = 5;

bool IsKnownType(int type) { return type >= 0 && type < kSequenceTypes; }

// The types whose reaction cels follow the last impatient cel in the strip.
bool ReactsPastImpatience(int type)
{
    return (type >= 1 && type <= 7) || type == 10 || type == 14;
}

} // namespace

const CustomerSequenceStrings& GetCustomerSequenceStrings(int type)
{
    return IsKnownType(type) ? kSequences[type] : kStill;
}

const char* GetCustomerMenuString(int type)
{
    return type == kOldChap ? "17:4,18:4,19:4,20:4,21:200,20:4,19:4,18:4,17:85" : "1";
}

int GetUnhappyPaidCel(int type) { return IsKnownType(type) ? kUnhappyPaidCels[type] : 0; }

bool HasImpatientRest(int type) { return type >= 0 && type <= kOldChap; }

int GetReactionCelOffset(int type, const ImageAnim& impatient)
{
    // Fixed, whatever the impatient animation shows: reaction frames 4 to 6 land on cels 8 to 10.
    if (type == kPunk)
        return kPunkReactionOffset;
    // Type 1 has impatient frames up to 3, so its largest cel is 2; with offset 2, reaction frame
    // 1 is cel 2 again and frame 2 is cel 3, the first new one.
    return ReactsPastImpatience(type) ? GetLargestCel(impatient) : 0;
}

int GetLargestCel(const ImageAnim& anim)
{
    // An empty map has no maximum to dereference; the cels are then taken to run from 0 to
    // mNumFrames - 1.
    if (anim.mFrameMap.empty())
        return anim.mNumFrames - 1;
    return *std::max_element(anim.mFrameMap.begin(), anim.mFrameMap.end());
}

std::unique_ptr<ImageAnim> MakeFrameSequence(std::string_view text, int mode, int frameDelay, int offset,
                                             int celCount)
{
    std::unique_ptr<ImageAnim> anim = ParseFrameSequence(text, -1, offset);
    anim->mType = mode;
    anim->mFrameDelay = frameDelay;
    // Comes last so that it sees the mode and the default delay set above.
    anim->Compute(celCount, 0, 0);
    return anim;
}

} // namespace Kova
