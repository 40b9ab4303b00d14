/*
 * Gives the game one shared string table, read by index, and three label offsets taken from its
 * parameters. The accessors all go through Instance to the same Localizer. Symbols have to be
 * added before loading, because "@" strings are kept or skipped while the table is parsed. Loading
 * also fills the offsets, which stay 0 until a load succeeds.
 */
#include "KovaAppFramework/resources/GameStrings.h"

#include "KovaAppFramework/resources/ResourceHost.h"

namespace Kova {

int gChallengeDx = 0;
int gRelaxDx = 0;
int gRx = 0;

namespace GameStrings {

namespace {

// Strings that carry the board's layout numbers.
constexpr int kModeLabelString = 26;
constexpr int kRelaxLabelString = 27;

} // namespace

Localizer& Instance()
{
    static Localizer table;
    return table;
}

bool TryLoad(const std::string& path)
{
    Localizer& table = Instance();
    if (!table.LoadFile(path, false))
        return false;
    // Reached only after a successful load; a failed one leaves the earlier offsets in place.
    gChallengeDx = table.GetIntParam(kModeLabelString, "challengedx", 0);
    gRelaxDx = table.GetIntParam(kModeLabelString, "relaxdx", 0);
    gRx = table.GetIntParam(kRelaxLabelString, "rx", 0);
    return true;
}

void Load(const std::string& path, ResourceHost& host)
{
    if (!TryLoad(path))
        host.ShowFatalError(Instance().GetErrorText());
}

const DualString& Get(int index)
{
    // A negative index wraps to a huge one, -1 to 4294967295, and so counts as out of range.
    return Instance().GetString(static_cast<uint32_t>(index));
}

DualString Format(int index, const DualString& arg1, const DualString& arg2, const DualString& arg3,
                  const DualString& arg4)
{
    DualString out;
    Instance().FormatString(out, static_cast<uint32_t>(index), arg1, arg2, arg3, arg4);
    return out;
}

const std::string& GetId(int index)
{
    return Instance().GetId(static_cast<uint32_t>(index));
}

int GetParamCount(int index)
{
    return Instance().GetParamCount(static_cast<uint32_t>(index));
}

int GetInt(int index, const char* name, int defaultValue)
{
    return Instance().GetIntParam(static_cast<uint32_t>(index), name, defaultValue);
}

const std::string& GetParam(int index, const char* name)
{
    return Instance().GetStringParam(static_cast<uint32_t>(index), name);
}

void ClearDefines()
{
    Instance().ClearDefines();
}

void AddDefine(const std::string& symbol)
{
    Instance().AddDefine(symbol);
}

void SetDefine(const std::string& symbol)
{
    // Clearing first leaves no symbol from an earlier choice.
    ClearDefines();
    AddDefine(symbol);
}

} // namespace GameStrings

} // namespace Kova
