// Feeds arbitrary bytes to the properties reader the way the application
// reads properties/params.xml at every start: the whole file in a buffer,
// decoded as UTF-8. A read is told as a success with no error text or as a
// failure with one, and a parser that failed on another document before
// gives the same values and the same answer as a fresh one.
#include "FuzzTarget.h"
#include "OruLib/Buffer.h"
#include "OruLib/xml/PropertiesParser.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Every value read, in the order of the application's four maps.
class RecordingStore : public Kova::PropertyStore {
public:
    void SetString(const std::string& id, const Kova::DualString& value) override { mText[id] = value.ToUtf8(); }
    void SetBoolean(const std::string& id, bool value) override { mText["b:" + id] = value ? "1" : "0"; }
    void SetInteger(const std::string& id, int value) override { mText["i:" + id] = std::to_string(value); }
    void SetDouble(const std::string& id, double value) override { mText["d:" + id] = std::to_string(value); }

    std::map<std::string, std::string> mText;
};

} // namespace

KOVA_FUZZ_TARGET(properties)
{
    Kova::Buffer buffer;
    buffer.Assign(data, int32_t(size));
    // The parser first fails on another document, leaving an error behind.
    static const std::string damaged = "<Properties><Integer id=\"n\">x</Integer>";
    Kova::Buffer before;
    before.Assign(damaged.data(), int32_t(damaged.size()));
    RecordingStore first;
    Kova::PropertiesParser parser(&first);
    if (parser.ParseBuffer(before))
        __builtin_trap();
    const bool read = parser.ParseBuffer(buffer);
    const std::string error = parser.GetErrorText().ToUtf8();
    if (read != error.empty())
        __builtin_trap();

    RecordingStore second;
    Kova::PropertiesParser fresh(&second);
    if (fresh.ParseBuffer(buffer) != read || fresh.GetErrorText().ToUtf8() != error || second.mText != first.mText)
        __builtin_trap();
    return 0;
}
