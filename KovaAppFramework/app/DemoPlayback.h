#pragma once
// How a demo playback ends when its file fails it: the stream ends before
// the run does, or no longer matches what the run asks of it.

#include <string>

namespace Kova {

class KovaAppBase;

/// Playing: the stream failed (why says where). No answer made up without
/// the stream may reach the game, so the run ends at once: the failure is
/// told with the file's name and the process ends with status 1. Nothing
/// when the stream no longer answers anyway (a live close).
void FailDemoPlayback(KovaAppBase& app, const std::string& why);
/// The why of FailDemoPlayback for a stream that ends at the current update.
std::string DemoEndsText(const KovaAppBase& app);
/// The why of FailDemoPlayback for a stream out of step at the current update.
std::string DemoOutOfStepText(const KovaAppBase& app);

} // namespace Kova
