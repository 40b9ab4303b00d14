#pragma once

#include "KovaAppFramework/resources/Localizer.h"

#include <string>

namespace Kova {

class ResourceHost;

// Layout numbers the board adds to the x of two labels: the challengedx and
// relaxdx parameters of string 26 and the rx parameter of string 27; 0 when
// absent.
extern int gChallengeDx;
extern int gRelaxDx;
extern int gRx;

// The game's string table: one Localizer for the whole run, read by index.
namespace GameStrings {

// The table itself.
Localizer& Instance();
// Loads the table and the layout numbers; false with the table's error text
// (file and line) when the file cannot be read or parsed.
[[nodiscard]] bool TryLoad(const std::string& path);
// Loads the table; a failure is fatal: the host shows the error text and
// ends the program with a failure status.
void Load(const std::string& path, ResourceHost& host);

// The text of a string; empty out of range.
const DualString& Get(int index);
// The text with %s1..%s4 replaced by the arguments.
DualString Format(int index, const DualString& arg1 = DualString(), const DualString& arg2 = DualString(),
                  const DualString& arg3 = DualString(), const DualString& arg4 = DualString());
// The stored id of a string.
const std::string& GetId(int index);
// Number of parameters of a string.
int GetParamCount(int index);
// An integer parameter; the default when absent.
int GetInt(int index, const char* name, int defaultValue = 0);
// A text parameter; empty when absent.
const std::string& GetParam(int index, const char* name);

// Empties the define set that selects the "@" replacement strings.
void ClearDefines();
// Adds a symbol; an empty one is ignored.
void AddDefine(const std::string& symbol);
// ClearDefines, then AddDefine.
void SetDefine(const std::string& symbol);

} // namespace GameStrings

} // namespace Kova
