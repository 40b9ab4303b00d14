/*
 * Measures how far apart the dishes of a meal look, and keeps the list of pairs known to look
 * alike. ForEachDishPair compares each pair alone and crowded and hands the result to a callback;
 * Describe turns such a result into text. KnownAlike stores a pair as one string from PairKey,
 * which Has and Add both use, so lookups match whatever order the dishes come in.
 */
#include "tools/datacheck/DishPairs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace DataCheck {

namespace {

std::string Trimmed(const std::string& text)
{
    // The carriage return is trimmed too, so a list with Windows line ends reads the same. Blank
    // text gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string PairKey(const std::string& meal, const std::string& a, const std::string& b)
{
    // Sorting the two names makes (B, A) and (A, B) at lunch both "lunch|A|B".
    return meal + "|" + std::min(a, b) + "|" + std::max(a, b);
}

std::string DescribeOne(const DishLook& look)
{
    char text[160];
    std::snprintf(text, sizeof text, "Delta E %.1f, %d px clearly apart, %d in patches (%.1f%% of %d drawn)",
                  look.mMeanDeltaE, look.mClearPixels, look.mPatchPixels, look.PatchShare() * 100, look.mDrawnPixels);
    return text;
}

} // namespace

void ForEachDishPair(const MealDishes& meal,
                     const std::function<void(const DishPicture&, const DishPicture&, const DishPairLook&)>& visit)
{
    // Starting j after i visits each pair once and never a dish with itself: 4 dishes give 6
    // visits.
    for (size_t i = 0; i < meal.mDishes.size(); ++i)
        for (size_t j = i + 1; j < meal.mDishes.size(); ++j) {
            const DishPicture &a = meal.mDishes[i], &b = meal.mDishes[j];
            DishPairLook look;
            look.mAlone = CompareDishPictures(a.mAlone, b.mAlone);
            look.mCrowded = CompareDishPictures(a.mCrowded, b.mCrowded);
            look.mGlance = GlanceAtDishes(a.mCrowded, b.mCrowded);
            look.mCrowdedScale = meal.mCrowdedScale;
            visit(a, b, look);
        }
}

bool KnownAlike::Read(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // With no bar at all, first + 1 wraps round to 0 and the second search fails as well, so
        // the line is still rejected below.
        const size_t first = line.find('|'), second = line.find('|', first + 1);
        if (second == std::string::npos || line.find('|', second + 1) != std::string::npos) {
            error = path + ":" + std::to_string(number) + ": not \"meal | dish | dish\"";
            return false;
        }
        // For "a | b | c" the bars are at 2 and 6, so the middle field is the 3 characters from 3,
        // trimmed to "b". Pairs added before a bad line stay in the set.
        Add(Trimmed(line.substr(0, first)), Trimmed(line.substr(first + 1, second - first - 1)),
            Trimmed(line.substr(second + 1)));
    }
    return true;
}

bool KnownAlike::Has(const std::string& meal, const std::string& a, const std::string& b) const
{
    return mPairs.count(PairKey(meal, a, b)) > 0;
}

void KnownAlike::Add(const std::string& meal, const std::string& a, const std::string& b)
{
    mPairs.insert(PairKey(meal, a, b));
}

std::string Describe(const DishPairLook& look)
{
    char scale[40];
    std::snprintf(scale, sizeof scale, "%.2f", double(look.mCrowdedScale));
    char glance[160];
    std::snprintf(glance, sizeof glance, "largest part apart %d px (core %d of at least %d, Delta E %.1f)",
                  look.mGlance.mPartPixels, look.mGlance.mPartCore, kMinGlanceCore, look.mGlance.mPartDeltaE);
    return "crowded (scale " + std::string(scale) + "): " + DescribeOne(look.mCrowded) + "; " + glance +
           "; alone: " + DescribeOne(look.mAlone);
}

} // namespace DataCheck
