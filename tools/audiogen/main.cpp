// audiogen: makes the game's sound effects and music.
//
//   audiogen sound --name ID --line N --recipe "synth=kind key=value ..." --out FILE.ogg
//       renders one sound effect from its recipe in the resource table
//       (--name and --line only label the messages).
//   audiogen song NAME FILE.ogg
//       renders one song: "loading" as a seamless loop, "music1".."music6"
//       from their intros to their endings.
//   audiogen songs
//       lists every song's composer inputs.
//
// Output is deterministic: the same recipe gives the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "KovaAppFramework/audio/OggDecoder.h"
#include "tools/datatable/ResourceTable.h"
#include "OggWriter.h"
#include "Songs.h"
#include "Sounds.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: audiogen sound --name ID --line N --recipe WORDS --out FILE\n"
                         "       audiogen song NAME FILE\n"
                         "       audiogen songs\n");
    return 2;
}

int Fail(const std::string& where, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
    return 1;
}

// How far a decoded loop steps from its last sample to its first, against
// the RMS step of its own samples: the coder's error at the stream's edges
// can make a step there that the rendered loop does not have.
double SeamStepRatio(const std::vector<uint8_t>& bytes)
{
    Kova::PcmSound pcm;
    std::string error;
    if (!Kova::DecodeOgg(bytes.data(), bytes.size(), pcm, error) || pcm.mSamples.size() < 2)
        return 1e9;
    const std::vector<int16_t>& v = pcm.mSamples;
    double steps = 0;
    for (size_t i = 1; i < v.size(); ++i)
        steps += double(v[i] - v[i - 1]) * double(v[i] - v[i - 1]);
    const double rms = std::sqrt(steps / double(v.size() - 1));
    return rms > 0 ? std::fabs(double(v.back() - v.front())) / rms : 0;
}

// A loop coded from the turn of a few that decodes with the smallest step
// at its seam: any turn of a seamless loop is as seamless as its start.
bool EncodeLoop(const AudioGen::Samples& loop, uint32_t serial, std::vector<uint8_t>& bytes, std::string& error)
{
    constexpr int kTurns = 16;
    double best = 1e18;
    for (int k = 0; k < kTurns; ++k) {
        AudioGen::Samples turned(loop.begin() + std::ptrdiff_t(loop.size() * size_t(k) / kTurns), loop.end());
        turned.insert(turned.end(), loop.begin(), loop.begin() + std::ptrdiff_t(loop.size() * size_t(k) / kTurns));
        std::vector<uint8_t> coded;
        if (!AudioGen::EncodeOgg(turned, 1, AudioGen::kSoundRate, 0.4f, serial, coded, error))
            return false;
        if (const double ratio = SeamStepRatio(coded); ratio < best) {
            best = ratio;
            bytes = std::move(coded);
        }
    }
    return true;
}

int MakeSound(const std::map<std::string, std::string>& args)
{
    const auto get = [&](const char* key) {
        const auto it = args.find(key);
        return it == args.end() ? std::string() : it->second;
    };
    const std::string where = "resource_table.tsv:" + get("--line") + ": " + get("--name");
    std::map<std::string, std::string> words;
    std::string error;
    AudioGen::Samples samples;
    std::vector<uint8_t> bytes;
    if (get("--out").empty())
        return Usage();
    if (!DataTable::ParseRecipeWords(get("--recipe"), words, error) || !AudioGen::RenderSound(words, samples, error))
        return Fail(where, error);
    const uint32_t serial = AudioGen::TextHash(get("--name"));
    const bool loops = words.count("loop") > 0 && words.at("loop") == "1";
    if (!(loops ? EncodeLoop(samples, serial, bytes, error)
                : AudioGen::EncodeOgg(samples, 1, AudioGen::kSoundRate, 0.4f, serial, bytes, error)) ||
        !AudioGen::WriteBytes(get("--out"), bytes, error))
        return Fail(where, error);
    return 0;
}

int MakeSong(const std::string& name, const std::string& out)
{
    const AudioGen::SongSpec* song = AudioGen::FindSong(name);
    if (!song)
        return Fail("audiogen", "no song named '" + name + "'");
    std::vector<float> stereo;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AudioGen::RenderSong(*song, stereo, error) ||
        !AudioGen::EncodeOgg(stereo, 2, AudioGen::kMusicRate, 0.3f, AudioGen::TextHash(name), bytes, error) ||
        !AudioGen::WriteBytes(out, bytes, error))
        return Fail("audiogen " + name, error);
    return 0;
}

int ListSongs()
{
    for (const AudioGen::SongSpec& s : AudioGen::Songs())
        std::printf("%s\n", AudioGen::DescribeSong(s).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "sound" && argc % 2 == 0) {
        std::map<std::string, std::string> args;
        for (int i = 2; i + 1 < argc; i += 2)
            args[argv[i]] = argv[i + 1];
        return MakeSound(args);
    }
    if (command == "song" && argc == 4)
        return MakeSong(argv[2], argv[3]);
    if (command == "songs" && argc == 2)
        return ListSongs();
    return Usage();
}
