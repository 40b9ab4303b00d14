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
    // Text value, or the fallback.
    std::string Str(const std::string& key, const std::string& fallback);
    // Keys present but never read, as "a, b".
    [[nodiscard]] std::string Unused() const;
    [[nodiscard]] const std::string& Error() const { return mError; }

private:
    void Fail(const std::string& why);

    std::map<std::string, std::string> mWords;
    std::set<std::string> mRead;
    std::string mError;
};

} // namespace AudioGen
