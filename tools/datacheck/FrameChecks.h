#pragma once
// The frames of a customer's strip: each one shows what its name in the
// table's frame list says (a blink, a smile, a look aside), so no frame may
// be a pixel copy of another frame of its strip unless the list says it is
// the same picture.

#include <string>
#include <vector>

#include "tools/datacheck/PictureChecks.h"

namespace DataCheck {

// A frame that repeats another frame of its strip pixel for pixel.
struct CopiedFrame {
    int mFrame = 0;  // counted from 0, left to right, top to bottom
    int mSameAs = 0; // the first frame with the same pixels
};

// The frames of a picture of cols x rows cells that copy an earlier frame,
// leaving out those the frame list marks with '=' ("the same as the frame
// before"; frames past the end of the list take its last letter).
[[nodiscard]] std::vector<CopiedFrame> FindCopiedFrames(const Pixels& picture, int cols, int rows,
                                                        const std::string& frameList);

// A frame's name from its letter in the frame list, for messages.
[[nodiscard]] std::string FrameName(const std::string& frameList, int frame);

} // namespace DataCheck
