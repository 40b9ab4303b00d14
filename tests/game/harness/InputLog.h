#pragma once
// The harness's demo file: the mouse events of a run, one line each,
// "update kind x y click" with kind m (move), d (press) or u (release).
// Lines starting with '#' are notes. Reading checks every line and names the
// first bad one; nothing is played from a file that does not read whole.

#include <sstream>
#include <string>
#include <vector>

namespace KovaTest {

/// One mouse event as the harness sends it, stamped with the application's update count.
struct InputEvent
{
    enum Kind : int { Move, Down, Up };
    int mUpdate = 0;
    Kind mKind = Move;
    int mX = 0;
    int mY = 0;
    int mClick = 0;
};

/// The events as the file's text.
inline std::string FormatInputLog(const std::vector<InputEvent>& events)
{
    std::string text = "# board_harness demo: update kind x y click\n";
    const char kinds[] = {'m', 'd', 'u'};
    for (const InputEvent& e : events)
        text += std::to_string(e.mUpdate) + " " + kinds[e.mKind] + " " + std::to_string(e.mX) + " " +
                std::to_string(e.mY) + " " + std::to_string(e.mClick) + "\n";
    return text;
}

/// Reads the file's text into events (in update order); false with the
/// reason (naming the line) when a line is malformed or goes back in time.
[[nodiscard]] inline bool ParseInputLog(const std::string& text, std::vector<InputEvent>& events,
                                        std::string& error)
{
    events.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        InputEvent e;
        char kind = 0;
        std::string rest;
        std::istringstream fields(line);
        // Stream extraction fails on numbers out of range instead of wrapping.
        fields >> e.mUpdate >> kind >> e.mX >> e.mY >> e.mClick;
        const bool read = !fields.fail() && !(fields >> rest);
        if (!read || (kind != 'm' && kind != 'd' && kind != 'u') || e.mUpdate < 0 ||
            (!events.empty() && e.mUpdate < events.back().mUpdate)) {
            error = "line " + std::to_string(number) + ": expected \"update m|d|u x y click\" in update order";
            events.clear();
            return false;
        }
        e.mKind = kind == 'm' ? InputEvent::Move : kind == 'd' ? InputEvent::Down : InputEvent::Up;
        events.push_back(e);
    }
    return true;
}

} // namespace KovaTest
