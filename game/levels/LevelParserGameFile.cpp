// The game-file language: levels with their defaults, stages and the menus
// of the Challenge and Relax levels.

#include "game/board/CustomerTypeId.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelTextUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Kova {

namespace {

// The position is the index into a level's powerup arrays and the name is the attribute suffix, as
// in PowerupFreq_Cookie. Order and spelling both matter.
constexpr std::array<const char*, POWERUP_KIND_COUNT> kPowerupNames = {"Cookie", "AllHappy", "Money",
                                                                     "Speed",  "CloseSlot", "HappyGas"};

// The first attribute at or after the prefix, in the map's case-blind order,
// must begin with the prefix spelled exactly; only then does the group apply.
bool HasAttributeGroup(const XMLNode& element, const char* prefix)
{
    // With Medal_Gold and Medal_Silver present, the bound for "Medal" lands on Medal_Gold, so one
    // lookup answers for the whole group.
    auto it = element.mAttributes.lower_bound(prefix);
    return it != element.mAttributes.end() && it->first.compare(0, std::strlen(prefix), prefix) == 0;
}

void ReadString(const XMLNode& element, const char* name, std::string& out)
{
    (void)element.FindAttr(name, out);
}

// Only a name given in this element is checked. One copied from the defaults was checked when
// DefVals was read.
void ReadFileName(const XMLNode& element, const char* name, std::string& out)
{
    if (element.FindAttr(name, out))
        CheckDataFileName(out);
}

// The goal as a strict integer, negated when the text holds a '%' anywhere.
void ReadGoal(const XMLNode& element, const char* name, int32_t& out)
{
    const std::string& text = element.GetAttr(name);
    // Without a goal the level keeps the one copied from the defaults.
    if (text.empty())
        return;
    const int value = ParseIntValue(text, name, true, 0);
    // The sign is the only record of the percent mark: a parsed 50 is stored as -50 with the mark
    // and as 50 without it.
    out = text.find('%') != std::string::npos ? -value : value;
}

// The position is the mode number kept in mMode, so the order must agree with the LEVEL_MODE
// constants that the checks and the stage tables compare it with.
int ParseMode(const std::string& text)
{
    static const char* const kModes[] = {"Adventure", "Challenge", "Relax", "Test"};
    for (int mode = 0; mode < 4; ++mode)
        if (CompareNoCase(text.c_str(), kModes[mode]) == 0)
            return mode;
    ThrowOruException("Unknown mode: %s", text.c_str());
}

void ReadPowerups(const XMLNode& element, LevelSettings& level)
{
    int freq = 0;
    // The general frequency fills all kinds first, and the attributes of single kinds then
    // override it. A negative general value is ignored.
    if (element.FindAttrInt("PowerupFreq", freq) && freq >= 0)
        level.mPowerupFreq.fill(freq);
    // Durations start from 30 on each call and are not taken from the defaults. If DefVals set 60
    // and a level gives just PowerupFreq, that level's durations become 30.
    int duration = 30;
    (void)element.FindAttrInt("PowerupDuration", duration);
    for (size_t kind = 0; kind < kPowerupNames.size(); ++kind)
    {
        const std::string name = kPowerupNames[kind];
        (void)element.FindAttrInt(("PowerupFreq_" + name).c_str(), level.mPowerupFreq[kind]);
        (void)element.FindAttrInt(("PowerupLevel_" + name).c_str(), level.mPowerupLevel[kind]);
        // The common duration goes in first so that the kind's own attribute can replace it.
        level.mPowerupDuration[kind] = duration;
        (void)element.FindAttrInt(("PowerupDuration_" + name).c_str(), level.mPowerupDuration[kind]);
    }
}

} // namespace

// File order matters: DefVals acts on the levels after it, and a Mode must precede the levels that
// name it in ModeItems.
void LevelParser::ReadGameDocument()
{
    while (NextElement(true))
    {
        if (mElement.mType != XML_START)
            ThrowExpecting(XML_START);
        const std::string name = mElement.mValue.ToNarrow();
        if (name == "Level" || name == "DefVals")
            ReadLevelElement(name == "DefVals");
        else if (name == "GameSettings")
            ExpectEnd(true);
        else if (name == "Mode")
            ReadMode();
        else if (name == "IncludeFile")
            CheckedIncludeFile();
        else if (name == "IfDef")
            DoIfDef();
        else
            ThrowOruException("Unexpected element: %s", name.c_str());
    }
    // Runs after the last element, since the count of a stage is known only once its levels have
    // all been read.
    BuildStageTables();
}

// One reader for both: DefVals fills the defaults, Level a copy of them.
void LevelParser::ReadLevelElement(bool defVals)
{
    // The copy is taken now, so a later DefVals does not reach levels already read.
    if (!defVals)
        mLevels.push_back(mDefaults);
    LevelSettings& level = defVals ? mDefaults : mLevels.back();
    mCurLevel = nullptr; // the vector may have moved its records
    if (defVals)
    {
        // The three meal layouts are read for the defaults alone; CheckNewLevel deals them out to
        // levels without a layout.
        ReadFileName(mElement, "LayoutFileBreakfast", level.mLayoutFileBreakfast);
        ReadFileName(mElement, "LayoutFileLunch", level.mLayoutFileLunch);
        ReadFileName(mElement, "LayoutFileDinner", level.mLayoutFileDinner);
    }
    else
    {
        // The record is already in the vector when the count is taken, so the first level without
        // an id becomes "Level 1".
        level.mId = mElement.GetAttr("id");
        if (level.mId.empty())
            level.mId = FormatNarrow("Level %d", GetLevelCount());
    }
    const std::string& mode = mElement.GetAttr("Mode");
    if (!mode.empty())
        level.mMode = ParseMode(mode);
    // The stage later serves as a vector index in BuildStageTables, hence the range check at this
    // point.
    if (mElement.FindAttrInt("Stage", level.mStage) && (level.mStage < 0 || level.mStage > kMaxStage))
        ThrowOruException("Invalid stage: %d", level.mStage);
    ReadCommonLevelAttributes(level);
    ReadOptionalLevelGroups(level);
    // Defaults may be incomplete. A level is checked once all its attributes are in, because the
    // checks look at files, customer id, mode and mode items together.
    if (!defVals)
        CheckNewLevel(level);
    // Has to come last, as it moves mElement off the start tag that holds the attributes.
    ReadLevelContent(level);
}

// Shared with the Level element of customer files.
void LevelParser::ReadCommonLevelAttributes(LevelSettings& level)
{
    const XMLNode& e = mElement;
    ReadFileName(e, "LayoutFile", level.mLayoutFile);
    ReadFileName(e, "RoomImage", level.mRoomImage);
    ReadFileName(e, "CloudImage1", level.mCloudImage1);
    ReadFileName(e, "CloudImage2", level.mCloudImage2);
    ReadFileName(e, "CustomerFile", level.mCustomerFile);
    ReadString(e, "CustomerId", level.mCustomerId);
    ReadString(e, "ActiveLayout", level.mActiveLayout);
    if (e.FindAttrInt("CustomerSlots", level.mCustomerSlots) && (level.mCustomerSlots < 1 || level.mCustomerSlots > 4))
        ThrowOruException("Invalid CustomerSlots: %d", level.mCustomerSlots);
    (void)e.FindAttrInt("SlotWaitMin", level.mSlotWaitMin);
    (void)e.FindAttrInt("MinPatience", level.mMinPatience);
    (void)e.FindAttrInt("InitCustomerDelay", level.mInitCustomerDelay);
    (void)e.FindAttrInt("Seed", level.mSeed);
    (void)e.FindAttrInt("MaxLookAhead", level.mMaxLookAhead);
    if (e.FindAttrInt("TipMeterFull", level.mTipMeterFull) && level.mTipMeterFull < 1)
        ThrowOruException("Invalid TipMeterFull: %d", level.mTipMeterFull);
    (void)e.FindAttrInt("TipMeterDec", level.mTipMeterDec);
    int shadow = 0;
    // Read as a signed integer and converted bit for bit, so -1 becomes 0xFFFFFFFF.
    if (e.FindAttrInt("ShadowColor", shadow))
        level.mShadowColor = uint32_t(shadow);
    (void)e.FindAttrInt("SpecialDraw", level.mSpecialDraw);
    (void)e.FindAttrInt("TestLevelNum", level.mTestLevelNum);
    (void)e.FindAttrBool("SlideCustomersRight", level.mSlideCustomersRight);
    (void)e.FindAttrBool("PruneByLayout", level.mPruneByLayout);
    ReadString(e, "LevelBalance", level.mLevelBalance);
    // Rejects infinities and NaN; zero and negative factors pass.
    if (e.FindAttrFloat("PatienceMult", level.mPatienceMult) && !std::isfinite(level.mPatienceMult))
        ThrowOruException("Invalid PatienceMult: %s", e.GetAttr("PatienceMult").c_str());
    // The mode must have been defined already. The lookup is made only when the attribute is
    // present.
    if (e.FindAttr("ModeItems", level.mModeItems) && !mModes.count(level.mModeItems))
        ThrowOruException("Mode items not found: %s", level.mModeItems.c_str());
}

void LevelParser::ReadOptionalLevelGroups(LevelSettings& level)
{
    const std::string& intro = mElement.GetAttr("CustomerIntro");
    if (!intro.empty())
    {
        level.mCustomerIntro = GetCustomerTypeId(intro);
        if (level.mCustomerIntro < 0)
            ThrowOruException("Invalid Customer Type: %s", intro.c_str());
    }
    if (HasAttributeGroup(mElement, "SampleTray"))
    {
        (void)mElement.FindAttrInt("SampleTray_Level", level.mSampleTrayLevel);
        (void)mElement.FindAttrBool("SampleTray_SinglePickup", level.mSampleTraySinglePickup);
    }
    // A level without powerup attributes skips the call and so keeps the copied durations, which
    // ReadPowerups would reset.
    if (HasAttributeGroup(mElement, "Powerup"))
        ReadPowerups(mElement, level);
    if (HasAttributeGroup(mElement, "Medal"))
    {
        (void)mElement.FindAttrInt("Medal_Gold", level.mMedalGold);
        (void)mElement.FindAttrInt("Medal_Silver", level.mMedalSilver);
        (void)mElement.FindAttrInt("Medal_Bronze", level.mMedalBronze);
    }
    ReadGoal(mElement, "EarningGoal", level.mEarningGoal);
    ReadGoal(mElement, "ExpertGoal", level.mExpertGoal);
}

void LevelParser::CheckNewLevel(LevelSettings& level)
{
    level.mLevelIndex = GetLevelCount() - 1;
    // The level began as a copy of the defaults, so a LayoutFile in DefVals already rules out the
    // meal files.
    if (level.mLayoutFile.empty())
    {
        const std::string* meals[] = {&mDefaults.mLayoutFileBreakfast, &mDefaults.mLayoutFileLunch,
                                      &mDefaults.mLayoutFileDinner};
        // Meals alternate over all levels, whatever their stage: index 0 is breakfast, 1 lunch, 2
        // dinner and 3 breakfast again.
        level.mLayoutFile = *meals[level.mLevelIndex % 3];
    }
    // Tested a second time because the chosen meal file may itself be empty.
    if (level.mLayoutFile.empty())
        ThrowOruException("LayoutFile required");
    if (level.mCustomerFile.empty())
        ThrowOruException("Customer File required");
    if (level.mCustomerId.empty())
        ThrowOruException("Customer Id required");
    if (level.mMode == LEVEL_MODE_CHALLENGE && level.mModeItems.empty())
        ThrowOruException("Challenge level needs mode items");
}

// Accepts an immediate end tag, or one text followed by the end tag. A nested element or the end
// of the input falls through to the exception. Without text the copied description stays.
void LevelParser::ReadLevelContent(LevelSettings& level)
{
    if (NextElement(true))
    {
        if (mElement.mType == XML_END)
            return;
        if (mElement.mType == XML_TEXT)
        {
            level.mDescription = mElement.mValue.ToNarrow();
            if (NextElement(true) && mElement.mType == XML_END)
                return;
        }
    }
    ThrowOruException("Expecting either end element or description text.");
}

void LevelParser::ReadMode()
{
    const std::string id = mElement.RequireAttr("id");
    // The subscript creates the entry if it is new, so the id is known from here on, with an empty
    // list.
    std::vector<uint8_t>& items = mModes[id];
    // What marks a duplicate is a non-empty list; the mere presence of the id does not.
    if (!items.empty())
        ThrowOruException("Mode id already exists: %s", id.c_str());
    const std::string& copy = mElement.GetAttr("copy");
    if (!copy.empty())
    {
        const std::vector<uint8_t>* source = GetModeItems(copy);
        if (!source)
            ThrowOruException("Mode copy not found: %s", copy.c_str());
        // The items of the text are appended to the copied ones: a source of 4, 7 and a token with
        // index 9 give 4, 7, 9.
        items = *source; // a mode copying itself finds its own list empty
    }
    RequireElement(XML_TEXT, true);
    for (const std::string& token : SplitNameList(mElement.mValue.ToNarrow()))
    {
        // With no lookup set, each token yields -1 and is refused below. The upper limit of 255
        // comes from storing the index in one byte.
        const int index = mChoiceLookup ? mChoiceLookup(token) : -1;
        if (index < 0 || index > 255)
            ThrowOruException("Invalid mode item: %s", token.c_str());
        items.push_back(uint8_t(index));
    }
    ExpectEnd(true);
}

// Stage numbers are 0..kMaxStage, so the count vector stays small.
void LevelParser::BuildStageTables()
{
    // Number is the level's place within its stage, from 1. Stages 1, 1, 2 give the counts 0, 2, 1
    // for stages 0 to 2, and first levels 0 and 2 for stages 1 and 2. A stage's levels must stand
    // together: a stage that returns later overwrites its earlier count and first level.
    int previous = 0;
    int number = 1;
    auto recordCount = [this](int stage, int count) {
        // Grows only as needed; stages that are jumped over keep a count of 0.
        if (mStageLevelCounts.size() <= size_t(stage))
            mStageLevelCounts.resize(size_t(stage) + 1, 0);
        mStageLevelCounts[size_t(stage)] = count;
    };
    for (size_t index = 0; index < mLevels.size(); ++index, ++number)
    {
        LevelSettings& level = mLevels[index];
        if (level.mStage != previous)
        {
            // The loop has already stepped number past the last level of the old stage, hence the
            // minus one.
            recordCount(previous, number - 1);
            mStageFirstLevel[level.mStage] = int(index);
            number = 1;
            previous = level.mStage;
        }
        level.mLevelIndex = int(index);
        level.mStageLevel = number;
        if (level.mMode == LEVEL_MODE_CHALLENGE || level.mMode == LEVEL_MODE_RELAX)
        {
            // The n-th level of a mode stage looks like the first level of stage n.
            const int source = std::clamp(GetStageFirstLevel(number), 0, GetLevelCount() - 1);
            // First levels are recorded as the loop goes, so the stage whose look is wanted must
            // come earlier in the file. The clamp keeps the index inside the vector.
            level.CopyRoomVisualsFrom(mLevels[size_t(source)]);
        }
    }
    // The last stage has no change of stage after it to record its count, so that is done here.
    if (!mLevels.empty())
        recordCount(previous, number - 1);
}

} // namespace Kova
