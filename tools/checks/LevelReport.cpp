/*
 * Turns parsed level data into plain text: a single line for a level, a line per stage, a line per
 * mode list and one line of definition counts. Each function builds its text in a string stream of
 * its own, reads its argument through a const reference and returns the finished string, so no
 * state passes between calls. Small helpers format arrays, hex values and fields that appear only
 * when set.
 */
#include "tools/checks/LevelReport.h"

#include "game/levels/LevelParser.h"

#include <cstdio>
#include <sstream>

namespace Kova {

namespace {

// The range is tested before the lookup, so a negative or unknown mode prints "?" instead of
// reading outside the four names.
const char* ModeName(int mode)
{
    static const char* const kNames[] = {"Adventure", "Challenge", "Relax", "Test"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "?";
}

template <class Array>
std::string JoinArray(const Array& values)
{
    // The comma goes in front of each value but the first: 3, 0, 5 gives "3,0,5", and an empty
    // array gives an empty string.
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

std::string Hex(uint32_t value)
{
    // "0x", eight digits and the terminator need 11 of the 16 bytes; 255 prints as 0x000000FF.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// A text field shown only when set.
void Field(std::ostringstream& out, const char* name, const std::string& value)
{
    if (!value.empty())
        out << " " << name << "=" << value;
}

} // namespace

std::string DescribeLevel(const LevelSettings& s)
{
    std::ostringstream out;
    out << s.mLevelIndex << " \"" << s.mId << "\" stage=" << s.mStage << "/" << s.mStageLevel
        << " mode=" << ModeName(s.mMode) << " layout=" << s.mLayoutFile << " customers=" << s.mCustomerFile << ":"
        << s.mCustomerId;
    Field(out, "active", s.mActiveLayout);
    Field(out, "modeitems", s.mModeItems);
    Field(out, "room", s.mRoomImage);
    // The comma is added only when at least one image is set, because a lone comma would count as
    // a value and be printed. With just the second image set, the field starts with the comma.
    Field(out, "clouds", s.mCloudImage1.empty() && s.mCloudImage2.empty() ? "" : s.mCloudImage1 + "," + s.mCloudImage2);
    Field(out, "balance", s.mLevelBalance);
    out << " slots=" << s.mCustomerSlots << " seatwait=" << s.mSlotWaitMin << " minpatience=" << s.mMinPatience
        << " patiencemult=" << s.mPatienceMult << " firstdelay=" << s.mInitCustomerDelay << " seed=" << s.mSeed
        << " lookahead=" << s.mMaxLookAhead << " tipmeter=" << s.mTipMeterFull << "/" << s.mTipMeterDec
        << " shadow=" << Hex(s.mShadowColor) << " special=" << s.mSpecialDraw << " testlevels=" << s.mTestLevelNum
        << " goals=" << s.mEarningGoal << "/" << s.mExpertGoal << " medals=" << s.mMedalBronze << "/"
        << s.mMedalSilver << "/" << s.mMedalGold << " sampletray=" << s.mSampleTrayLevel
        << (s.mSampleTraySinglePickup ? "/single" : "") << " powerups=" << JoinArray(s.mPowerupFreq) << ";"
        << JoinArray(s.mPowerupLevel) << ";" << JoinArray(s.mPowerupDuration);
    // Customer 0 is a valid value and is printed; a negative number leaves the field out.
    if (s.mCustomerIntro >= 0)
        out << " intro=" << s.mCustomerIntro;
    if (s.mSlideCustomersRight)
        out << " slide";
    if (s.mPruneByLayout)
        out << " prunebylayout";
    if (!s.mDescription.empty())
        out << " text=\"" << s.mDescription << "\"";
    return out.str();
}

std::string DescribeStages(const LevelParser& parser)
{
    std::ostringstream out;
    for (const auto& [stage, first] : parser.mStageFirstLevel)
        out << "stage " << stage << ": first " << first << ", " << parser.GetStageLevelCount(stage)
            << " levels, last " << parser.GetStageLastLevel(stage) << "\n";
    return out.str();
}

std::string DescribeModes(const LevelParser& parser)
{
    std::ostringstream out;
    for (const auto& [id, items] : parser.mModes)
        out << "mode " << id << ": " << JoinArray(items) << "\n";
    return out.str();
}

std::string DescribeDefinitionCounts(const LevelParser& parser)
{
    std::ostringstream out;
    out << "Item " << parser.mItems.size() << ", Flair " << parser.mFlairs.size() << ", Customer "
        << parser.mCustomers.size() << ", CustomerTime " << parser.mCustomerTimes.size() << ", CustomerImage "
        << parser.mCustomerImages.size() << ", PickNum " << parser.mPickNums.size();
    return out.str();
}

} // namespace Kova
