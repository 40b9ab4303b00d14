/*
 * Turns game numbers into display text and parses frame lists into image animations. Money is
 * formatted from a 64-bit magnitude, with the sign handled separately, and times are cut to whole
 * seconds. The frame parser splits its text at commas and reads each piece with a helper that
 * consumes what it read, so a frame and its delay come from one view.
 */
#include "game/app/NumberFormats.h"

#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Kova {

DualString FormatMoney(int32_t value, bool money)
{
    // The magnitude in 64 bits: negating the smallest int would overflow.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    DualString digits = FormatThousands64(magnitude);
    if (money)
        return GameStrings::Format(value >= 0 ? StringId::kMoney : StringId::kMoneyNegative, digits);
    if (value >= 0)
        return digits;
    DualString text("-");
    text += digits;
    return text;
}

DualString FormatTime(int32_t hundredths)
{
    // These are running totals, reduced by % 60 when printed: 366100 gives s 3661, m 61 and h 1,
    // shown as 1:01:01.
    int32_t s = hundredths / 100;
    int32_t m = hundredths / 6000;
    int32_t h = hundredths / 360000;
    char text[48];
    if (hundredths <= 5999)
        std::snprintf(text, sizeof(text), "0:%02d", s);
    else if (hundredths <= 359999)
        std::snprintf(text, sizeof(text), "%d:%02d", m, s % 60);
    else
        std::snprintf(text, sizeof(text), "%d:%02d:%02d", h, m % 60, s % 60);
    return DualString(text);
}

namespace {

// The leading integer of text as "%d" reads it (blanks skipped, an optional
// sign); 0 when there is none or it does not fit. Advances text past it.
int ReadLeadingInt(std::string_view& text)
{
    size_t pos = text.find_first_not_of(" \t\r\n");
    if (pos == std::string_view::npos) {
        text = {};
        return 0;
    }
    text.remove_prefix(pos);
    // from_chars accepts a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow end still lies past the digits, so a following colon is found; without digits
    // nothing is consumed.
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return error == std::errc() ? value : 0;
}

// Sum of frame numbers kept within int: the pieces come from data files.
int AddClamped(int a, int b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

std::unique_ptr<ImageAnim> ParseFrameSequence(std::string_view text, int frameOffset, int secondOffset)
{
    auto anim = std::make_unique<ImageAnim>();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view piece = text.substr(start, end - start);
        // After the last piece this is size + 1, which ends the loop.
        start = end + 1;
        if (piece.empty())
            continue;
        int frame = ReadLeadingInt(piece);
        int duration = 0;
        if (!piece.empty() && piece.front() == ':') {
            piece.remove_prefix(1);
            duration = ReadLeadingInt(piece);
        }
        frame = AddClamped(frame, frameOffset);
        // A frame that is 0 after the first offset skips the second: with offsets 10 and 100, 5
        // becomes 115 but -10 stays 0.
        if (frame != 0)
            frame = AddClamped(frame, secondOffset);
        anim->mFrameMap.push_back(frame);
        anim->mPerFrameDelay.push_back(duration);
    }
    return anim;
}

} // namespace Kova
