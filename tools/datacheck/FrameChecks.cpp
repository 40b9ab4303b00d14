/*
 * Finds the cells of a strip that repeat an earlier cell pixel for pixel, and turns frame letters
 * into words for messages. Past the end of the frame list the two differ: the copy search sees no
 * '=' there, while the naming falls back on the last letter.
 */
#include "tools/datacheck/FrameChecks.h"

#include <algorithm>

namespace DataCheck {

namespace {

char FrameLetter(const std::string& frameList, int frame)
{
    if (frameList.empty())
        return 'n';
    // With the list "nb", frame 5 reads index min(5, 1) = 1 and is a 'b'; the empty list must be
    // gone by here, or size() - 1 would wrap.
    return frameList[std::min(size_t(frame), frameList.size() - 1)];
}

bool SameCell(const Pixels& picture, int cellW, int cellH, int cols, int a, int b)
{
    const int ax = (a % cols) * cellW, ay = (a / cols) * cellH, bx = (b % cols) * cellW, by = (b / cols) * cellH;
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x)
            if (picture.At(ax + x, ay + y) != picture.At(bx + x, by + y))
                return false;
    return true;
}

} // namespace

std::vector<CopiedFrame> FindCopiedFrames(const Pixels& picture, int cols, int rows, const std::string& frameList)
{
    std::vector<CopiedFrame> copies;
    // A grid that does not divide the picture evenly gives an empty result, the same as no copies.
    if (cols <= 0 || rows <= 0 || picture.mWidth % cols || picture.mHeight % rows)
        return copies;
    const int cellW = picture.mWidth / cols, cellH = picture.mHeight / rows, count = cols * rows;
    for (int frame = 1; frame < count; ++frame) {
        if (size_t(frame) < frameList.size() && frameList[size_t(frame)] == '=')
            continue;
        // Searching upwards names the earliest twin: equal frames 2, 5 and 7 give {5, 2} and {7,
        // 2}.
        for (int earlier = 0; earlier < frame; ++earlier)
            if (SameCell(picture, cellW, cellH, cols, frame, earlier)) {
                copies.push_back({frame, earlier});
                break;
            }
    }
    return copies;
}

std::string FrameName(const std::string& frameList, int frame)
{
    switch (FrameLetter(frameList, frame)) {
    case 'n':
        return "calm";
    case 'b':
        return "blink";
    case 'l':
        return "look aside";
    case 'i':
        return "impatient";
    case 'a':
        return "angry";
    case 'h':
        return "happy";
    case 'j':
        return "joy";
    case 's':
        return "sad";
    case 'r':
        return "reading";
    case 'w':
        return "waving";
    case '=':
        return "the same as the frame before";
    default:
        return "unknown";
    }
}

} // namespace DataCheck
