#pragma once
// The customers' looks as tables: the frame lists of each type's idle,
// impatient, complaining and reaction animations, the cel a customer shows
// when it paid unhappily, and how its reaction cels are offset in the strip.

#include <memory>
#include <string_view>

namespace Kova {

class ImageAnim;

/// The frame lists of one customer type (frames counted from 1).
struct CustomerSequenceStrings
{
    const char* mIdle;
    const char* mImpatient;
    const char* mComplain;
    const char* mReact;
};

/// The lists of a type; every list is "1" for a type outside 0..21.
const CustomerSequenceStrings& GetCustomerSequenceStrings(int type);
/// The menu-reading list: OldChap's own, "1" for everybody else.
const char* GetCustomerMenuString(int type);
/// The cel shown instead of the reaction after an unhappy payment.
int GetUnhappyPaidCel(int type);
/// Types 0..15 end their impatient animation with a rest on cel 0.
bool HasImpatientRest(int type);
/// How far the reaction cels are moved: fixed, or past the impatient cels.
int GetReactionCelOffset(int type, const ImageAnim& impatient);
/// The largest cel the animation shows.
int GetLargestCel(const ImageAnim& anim);

/// A finished animation from a frame list: frame 1 is cel 0, frame f is cel
/// f - 1 + offset; mode is ImageAnim's type (once, loop); frames without
/// ticks last frameDelay.
std::unique_ptr<ImageAnim> MakeFrameSequence(std::string_view text, int mode, int frameDelay, int offset,
                                             int celCount);

} // namespace Kova
