// Feeds arbitrary bytes to the command-list language as a descriptor file.
// Define stores a value; every other command runs each conversion on each
// of its arguments.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "OruLib/xml/DescParser.h"

#include <memory>
#include <vector>

namespace {

class FuzzDesc : public Kova::DescParser {
public:
    // Define releases its values into the table as raw pointers, so whatever is still stored at
    // the end is deleted here.
    ~FuzzDesc() override
    {
        for (auto& entry : mDefineTable)
            delete entry.second;
    }

    bool HandleCommand(Kova::ListDataElement& command) override
    {
        Kova::DualString word;
        if (!GetText(command.mElements[0].get(), word))
            return Error("bad command");
        if (word == "Define" && command.mElements.size() == 3)
            return Define(command);
        // Element 0 is the command word, so the arguments start at 1. A Define without exactly two
        // arguments also lands here and is converted like any other command.
        for (size_t i = 1; i < command.mElements.size(); ++i)
            Convert(command.mElements[i].get());
        // Stop yields false without calling Error, and only after its own arguments have been
        // converted.
        return word != "Stop";
    }

private:
    bool Define(Kova::ListDataElement& command)
    {
        Kova::DualString name;
        if (!GetText(command.mElements[1].get(), name))
            return Error("bad name");
        // Names are stored in upper case, so defining "abc" and then "ABC" fills one entry, not
        // two.
        name.ToUpper();
        std::unique_ptr<Kova::DataElement> value;
        if (command.mElements[2]->mIsList) {
            auto list = std::make_unique<Kova::ListDataElement>();
            // The list is resolved into a fresh one before the table is touched. On failure the
            // unique_ptr frees the partial result and any earlier value of that name stays.
            if (!ResolveList(static_cast<Kova::ListDataElement&>(*command.mElements[2]), *list))
                return false;
            value = std::move(list);
        } else {
            value.reset(command.mElements[2]->Duplicate());
        }
        // For a new name the lookup inserts a null pointer, which delete accepts; for a repeated
        // name this frees the value about to be overwritten.
        delete mDefineTable[name];
        mDefineTable[name] = value.release();
        return true;
    }

    // Results are ignored on purpose: a conversion that refuses the value must not keep the later
    // ones from running on it.
    void Convert(const Kova::DataElement* value)
    {
        Kova::DualString text;
        std::string narrow;
        int32_t number = 0;
        std::vector<Kova::DualString> texts;
        std::vector<int32_t> ints;
        std::vector<double> doubles;
        Kova::ListDataElement list;
        (void)GetText(value, text);
        (void)GetText(value, narrow);
        (void)GetInt(value, number);
        (void)GetTextList(value, texts);
        (void)GetIntList(value, ints);
        (void)GetDoubleList(value, doubles);
        (void)GetList(value, list);
        (void)ElementToText(value);
        (void)StripQuotes(ElementToText(value));
    }
};

} // namespace

KOVA_FUZZ_TARGET(desc)
{
    static Kova::Fuzz::NamedInput input("font.txt");
    input.Set(data, size);
    FuzzDesc parser;
    (void)parser.LoadCommandFile(input.Folder() + "font.txt");
    return 0;
}
