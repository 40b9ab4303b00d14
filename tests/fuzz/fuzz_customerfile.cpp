// Feeds arbitrary bytes to the customer-file reader, with the definition
// lists kept when the first byte is odd (as for ComplexItems.xml), a level
// current for Level elements, then dumps every definition tree it read.
#include "FuzzXml.h"

#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/EvalDump.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelReport.h"

namespace {

template <class Map>
size_t DumpAll(const Map& map)
{
    size_t sum = 0;
    for (const auto& [id, node] : map)
        sum += Kova::DumpEvalTree(*node).size();
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kova::Fuzz::NamedInput input("cust.xml");
    static const bool ready = (Kova::InitItemDatabase(), Kova::gItemCombiner.CreatePrototypes(), true);
    (void)ready;
    if (size == 0)
        return 0;
    input.Set(data + 1, size - 1);
    Kova::LevelParser parser;
    parser.mKeepDefinitionLists = data[0] & 1;
    parser.AddDefine("Lunch");
    Kova::LevelSettings level;
    parser.mCurLevel = &level;
    (void)parser.LoadFile(input.Folder() + "cust.xml", false);
    size_t sum = DumpAll(parser.mItems) + DumpAll(parser.mFlairs) + DumpAll(parser.mCustomers) +
                 DumpAll(parser.mCustomerTimes) + DumpAll(parser.mCustomerImages) + DumpAll(parser.mPickNums);
    sum += Kova::DescribeDefinitionCounts(parser).size() + Kova::DescribeLevel(level).size();
    sum += size_t(parser.FindItemDef("cola", true) != nullptr) + size_t(parser.FindFlairDef("Top", false) != nullptr);
    parser.mCurLevel = nullptr;
    Kova::gItemChoose = false;
    return sum == 42 ? 0 : 0;
}
