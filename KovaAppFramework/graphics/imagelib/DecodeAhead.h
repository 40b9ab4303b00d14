#pragma once
// Pictures decoded ahead of their loads. While the program does other work
// (makes its window, fades its loading screen in), worker threads run the
// image loader over a planned list of requests, in the list's order. A later
// load of an equal request takes the decoded result instead of reading the
// file again, so the loads themselves keep their order, their one-at-a-time
// progress and their results; only the wait for the decoder is gone.

#include <functional>
#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

namespace Kova {

class DecodeAhead {
public:
    /// Makes the list of requests to decode; runs on the first worker.
    using Plan = std::function<std::vector<ImageRequest>()>;

    /// Starts `threads` workers (at least one): the first runs plan, then all
    /// decode what it returned, in order. Requests equal to an earlier one
    /// are decoded once. False (nothing started) while one already runs.
    static bool Start(Plan plan, int threads);
    /// Adds workers until `threads` run (the cap of Start applies): a start
    /// with few workers leaves the processor to other work that comes first,
    /// a widening then takes the spare cores. Nothing when none runs.
    static void Widen(int threads);
    /// Stops the workers (a decode under way finishes first) and drops every
    /// result not taken. Also runs at exit.
    static void Stop();
    /// The decoded result of a planned request equal to this one and not yet
    /// taken, with the loader's texts (error, name found) copied into request;
    /// waits for the plan and for a worker busy with it. found is false (and
    /// the result null) when nothing planned matches, when no worker has
    /// begun it yet (the caller is quicker decoding it itself), or when the
    /// loader's settings changed since the decode began.
    static std::unique_ptr<ImageLib::Image> Take(ImageRequest& request, bool& found);
    /// Workers for this machine: all cores but the one the caller keeps busy.
    static int DefaultThreads();
};

} // namespace Kova
