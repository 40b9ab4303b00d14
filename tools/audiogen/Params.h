#pragma once
// The key=value words of one sound recipe, read with defaults. Every key
// read is remembered, so words that no generator reads are reported.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace AudioGen {

// Recipe parameters; the first problem found is kept in Error().
class Params {
public:
    explicit Params(std::map<std::string, std::string> words) : mWords(std::move(words)) {}
    // A number in low..high, or the fallback when absent.
    double Num(const std::string& key, double fallback, double low, double high);
    // A comma list of numbers in low..high, or the fallback when absent.
    std::vector<double> List(const std::string& key, const std::vector<double>& fallback, double low, double high);
    // One of the given words, or the fallback when absent.
    std::string Choice(const std::string& key, const std::string& fallback, const std::vector<std::string>& options);
    // Text value, or the fallback.
    std::string Str(const std::string& key, const std::string& fallback);
    // The sound's length (the "len" word, 0.01..10 s, or the fallback). A
    // looping sound is rendered `pad` seconds longer at each end, so that its
    // start and release lie outside the loop; see Looping().
    double Len(double fallback);
    // Asks for the padding of a looping sound.
    void SetLoopPad(double pad) { mLoopPad = pad; }
    // Whether the sound is rendered for looping: steady, without a shape over time.
    [[nodiscard]] bool Looping() const { return mLoopPad > 0; }
    // The length Len() read (without the padding), 0 when it was not asked for.
    [[nodiscard]] double LoopLength() const { return mLen; }
    // Keys present but never read, as "a, b".
    [[nodiscard]] std::string Unused() const;
    [[nodiscard]] const std::string& Error() const { return mError; }

private:
    void Fail(const std::string& why);

    std::map<std::string, std::string> mWords;
    std::set<std::string> mRead;
    std::string mError;
    double mLoopPad = 0;
    double mLen = 0;
};

} // namespace AudioGen
