// The command line: name=value items whose names begin with a dash.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "OruLib/FileUtil.h"

namespace Kova {

namespace {
/// An optional sign and leading digits; 0 when there are none.
int LeadingNumber(const std::string& value)
{
    return std::atoi(value.c_str());
}

/// Empty (the number 0) or a decimal number of at most 9 digits with an
/// optional sign and nothing after it.
bool IsNumberOrEmpty(const std::string& value)
{
    const size_t sign = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    const size_t digits = value.size() - sign;
    return value.empty() ||
           (digits > 0 && digits <= 9 && value.find_first_not_of("0123456789", sign) == std::string::npos);
}

/// Why a folder cannot be made the working folder: the system's reason; empty when it can.
std::string FolderProblem(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    return S_ISDIR(info.st_mode) ? std::string() : std::strerror(ENOTDIR);
}

} // namespace

void KovaAppBase::RefuseCommandLineParam(const std::string& param, const std::string& why)
{
    DualString text = GetString("INVALID_COMMANDLINE_PARAM", DualString("Invalid command line parameter: "));
    text += param;
    if (!why.empty())
        text += " (" + why + ")";
    Popup(text, false);
    ExitNow(1);
}

void KovaAppBase::ParseCommandLine()
{
    mCommandLineParsed = true;
    // Where the process's own arguments are known, each is one item as it
    // stands: split again from one text, a space, a quote or an '=' inside an
    // argument (a game in "My Games", a demo named "a=b.dmo") would break it.
    const std::vector<std::string> args = mPlatform->GetCommandLineArgs();
    if (!args.empty()) {
        for (size_t i = 1; i < args.size(); ++i)
            HandleCommandLineArg(args[i]);
        return;
    }
    std::string text = mPlatform->GetCommandLine();
    size_t rest = 0;
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos)
            return;
        rest = close + 1;
    }
    size_t space = text.find(' ', rest);
    if (space != std::string::npos)
        SplitCommandLine(text.substr(space + 1));
}

void KovaAppBase::HandleCommandLineArg(const std::string& arg)
{
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
    // An empty argument is no item; a value without a name cannot be taken.
    if (!name.empty())
        HandleCommandLineParam(name, value);
    else if (!arg.empty())
        RefuseCommandLineParam(arg);
}

void KovaAppBase::SplitCommandLine(const std::string& text)
{
    std::string name;
    std::string value;
    bool afterEquals = false;
    bool inQuotes = false;
    auto endItem = [&] {
        // An item without a name keeps its buffers for the characters that follow.
        if (name.empty())
            return;
        HandleCommandLineParam(name, value);
        name.clear();
        value.clear();
        afterEquals = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' && !inQuotes) {
            endItem();
        } else if (c == '=') {
            afterEquals = true;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes)
                endItem();
        } else {
            (afterEquals ? value : name) += c;
        }
        if (i + 1 == text.size())
            endItem();
    }
    // What is left had no name (a lone "=", or "=value"): nothing can take it.
    if (afterEquals || !value.empty())
        RefuseCommandLineParam("=" + value);
}

void KovaAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if ((name == "-playnum" || name == "-recnum") && !IsNumberOrEmpty(value)) {
        RefuseCommandLineParam(name + "=" + value, "not a number");
    } else if ((name == "-play" || name == "-record" || name == "-screensaver") && !value.empty()) {
        RefuseCommandLineParam(name + "=" + value, "it takes no value");
    } else if (name == "-play" || name == "-playnum") {
        mPlayingDemo = true;
        mRecordingDemo = false;
        if (name == "-playnum")
            mPlayDemoNumber = std::max(LeadingNumber(value) - 1, 0);
    } else if (name == "-record" || name == "-recnum") {
        mRecordingDemo = true;
        mPlayingDemo = false;
        if (name == "-recnum")
            mRecordDemoNumber = std::max(LeadingNumber(value) - 1, 0);
    } else if (name == "-demofile" && value.empty()) {
        // No file named: without this the user-data folder itself would be the demo file.
        RefuseCommandLineParam(name + "=");
    } else if (name == "-demofile") {
        bool absolute = (value.size() > 1 && value[1] == ':') || (value.size() > 2 && value[2] == '\\') ||
                        (!value.empty() && value[0] == '/');
        mDemoFileName = absolute ? value : GetUserDataFolder() + value;
    } else if (name == "-screensaver") {
        mIsScreenSaver = true;
    } else if (name == "-changedir") {
        // Checked now: a folder that cannot be entered would leave the game
        // in the folder it was started from without a word.
        if (const std::string problem = value.empty() ? "no folder named" : FolderProblem(value); !problem.empty())
            RefuseCommandLineParam(name + "=" + value, problem);
        else
            mChangeDirTo = value;
    } else {
        RefuseCommandLineParam(name);
    }
}

} // namespace Kova
