/*
 * Reads a recipe's words as numbers, lists, choices or text. Each reader marks its key as read
 * before looking it up, and on a bad value records the problem and returns the fallback, so a
 * generator can run on and the caller checks Error() and Unused() afterwards.
 */
#include "Params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace AudioGen {

namespace {

bool ToNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number: "3x" stops at the x, and "inf" and "nan" are
    // refused.
    return !text.empty() && end && *end == 0 && std::isfinite(out);
}

std::string RangeText(double low, double high)
{
    std::ostringstream text;
    text << low << ".." << high;
    return text.str();
}

} // namespace

void Params::Fail(const std::string& why)
{
    if (mError.empty())
        mError = why;
}

double Params::Num(const std::string& key, double fallback, double low, double high)
{
    mRead.insert(key);
    const auto it = mWords.find(key);
    if (it == mWords.end())
        return fallback;
    double v = 0;
    if (!ToNumber(it->second, v) || v < low || v > high) {
        Fail("parameter '" + key + "' is not a number in " + RangeText(low, high) + ": '" + it->second + "'");
        return fallback;
    }
    return v;
}

std::vector<double> Params::List(const std::string& key, const std::vector<double>& fallback, double low, double high)
{
    mRead.insert(key);
    const auto it = mWords.find(key);
    if (it == mWords.end())
        return fallback;
    std::vector<double> out;
    std::istringstream in(it->second);
    std::string item;
    // "1,,2" fails because its middle item is no number, but "1,2," passes, as getline yields
    // nothing after the last comma. A 65th number fails the whole list.
    while (std::getline(in, item, ',')) {
        double v = 0;
        if (!ToNumber(item, v) || v < low || v > high || out.size() >= 64) {
            Fail("parameter '" + key + "' is not a list of up to 64 numbers in " + RangeText(low, high) + ": '" +
                 it->second + "'");
            return fallback;
        }
        out.push_back(v);
    }
    if (out.empty())
        Fail("parameter '" + key + "' is empty");
    return out.empty() ? fallback : out;
}

std::string Params::Str(const std::string& key, const std::string& fallback)
{
    mRead.insert(key);
    const auto it = mWords.find(key);
    return it == mWords.end() ? fallback : it->second;
}

std::string Params::Choice(const std::string& key, const std::string& fallback, const std::vector<std::string>& options)
{
    // The fallback is checked too, so one missing from the options fails even when the key is
    // absent.
    const std::string value = Str(key, fallback);
    if (std::find(options.begin(), options.end(), value) != options.end())
        return value;
    std::string list;
    for (const std::string& option : options)
        list += (list.empty() ? "" : ", ") + option;
    Fail("parameter '" + key + "' is not one of " + list + ": '" + value + "'");
    return fallback;
}

double Params::Len(double fallback)
{
    mLen = Num("len", fallback, 0.01, 10);
    // mLen keeps the bare length for LoopLength(). With len=2 and a pad of 0.5 this returns 3, so
    // SetLoopPad must come before this call.
    return mLen + 2 * mLoopPad;
}

std::string Params::Unused() const
{
    std::string list;
    // Meaningful only once the generator has read its words; before that every key is listed.
    for (const auto& [key, value] : mWords)
        if (!mRead.count(key))
            list += (list.empty() ? "" : ", ") + key;
    return list;
}

} // namespace AudioGen
