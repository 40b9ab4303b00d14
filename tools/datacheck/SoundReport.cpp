/*
 * Turns the songs and sounds of a data folder into two files for a listener: a text table and one
 * mono Ogg file. WriteSoundReport decodes one file at a time, has it measured and formatted as a
 * table line, and appends its samples to the reel, songs first and then the table's sounds in row
 * order. Finished sound lines are also kept sorted by loudness, which gives the span and the
 * loudest and quietest lists. Both outputs grow in memory and are written at the end, the reel
 * before the report.
 */
#include "SoundReport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "DataChecker.h"
#include "SoundMeasure.h"
#include "tools/audiogen/OggWriter.h"

namespace DataCheck {

namespace {

// The resampling step, the half-second gaps and the encoder call all use this one rate. If they
// differed, the reel would play at the wrong speed.
constexpr int kReelRate = 22050;

// Appends the sound to the mono reel, mixed down and resampled (nearest frame) to the reel's rate.
void AppendToReel(const Kova::PcmSound& sound, std::vector<float>& reel)
{
    const size_t frames = sound.FrameCount(), ch = size_t(sound.mChannels);
    const double step = double(sound.mFrequency) / kReelRate;
    // The position stays fractional and is cut down to a whole frame at each read, so rounding
    // does not add up. From 32000 Hz the step is about 1.45 and frames 0, 1, 2, 4, 5 are taken;
    // from 11025 Hz it is 0.5 and each frame is taken twice.
    for (double at = 0; size_t(at) < frames; at += step) {
        float sum = 0;
        for (size_t c = 0; c < ch; ++c)
            sum += sound.mSamples[size_t(at) * ch + c] / 32768.0f;
        reel.push_back(sum / float(ch));
    }
    // Half a second of silence, 11025 zeros, separates this piece from the next.
    reel.insert(reel.end(), kReelRate / 2, 0.0f);
}

} // namespace

namespace {

// A sound's line of the table; for songs also the sections, the range of
// the 2 s window levels before the ending, and the ending's ring-out.
std::string ReportLine(const std::string& id, const std::string& path, const Kova::PcmSound& sound, bool song)
{
    const SoundStats s = Measure(sound);
    std::string songText;
    if (song) {
        const std::vector<double> at = SectionStarts(sound), windows = WindowLevels(sound, kSongWindowSeconds);
        // The limits start at the wrong ends so that the first window replaces both. When no
        // window ends before the ring-out, they are printed as they stand, 0.0..-200.0.
        double low = 0, high = -200;
        // A window counts when its end, not its start, lies before the ring-out. With 2 s windows
        // and a ring-out from 61 s, the window ending at 60 s is the last one in; the one from 60
        // to 62 s would mix in the fading end.
        for (size_t k = 0; k < windows.size() && double(k + 1) * kSongWindowSeconds <= s.mRingOutFrom; ++k)
            low = std::min(low, windows[k]), high = std::max(high, windows[k]);
        char text[96];
        std::snprintf(text, sizeof text, "windows %.1f..%.1f (spread %.1f)  ring-out %.2f s  sections %zu at", low,
                      high, SectionSpreadDb(windows, kSongWindowSeconds, s.mRingOutFrom), s.mRingOut, at.size());
        songText = text;
        for (double t : at) {
            std::snprintf(text, sizeof text, " %.0f", t);
            songText += text;
        }
    }
    // Stays "mono" unless there are exactly two channels, since the measured correlation is 1 for
    // mono and would look like a real result.
    char correlation[16] = "mono";
    if (s.mChannels == 2)
        std::snprintf(correlation, sizeof correlation, "%.3f", s.mCorrelation);
    char line[600];
    // The column widths match the header text in WriteSoundReport, so change both together. The
    // onset is printed in milliseconds, so a sound that never passes the onset level shows -1000.
    std::snprintf(line, sizeof line, "%-28s %-36s %7.3f  %7.1f  %7.1f  %6.1f  %5.0f%%  %5.0f%%  %8.1f  %-6s  %s\n",
                  id.c_str(), path.c_str(), s.Seconds(), s.mLoudnessDb, s.mRmsDb, ToDb(s.mPeak), s.mShareBelow250 * 100,
                  s.mShareBelow125 * 100, s.mOnset * 1000, correlation, songText.c_str());
    return line;
}

// Appends the stretch from..to (seconds) of a song to the reel.
void AppendExcerpt(const Kova::PcmSound& sound, double from, double to, std::vector<float>& reel)
{
    // Copying the whole sound carries over its rate and channel count, which AppendToReel needs;
    // the samples are then replaced by the stretch.
    Kova::PcmSound part = sound;
    const size_t ch = size_t(sound.mChannels), frames = sound.FrameCount();
    // Both ends are clamped to the sound. For a 4 s song the last six seconds would start at -2 s
    // and start at 0 instead, and an end of 12 s becomes 4 s. Multiplying by the channel count
    // afterwards keeps the cut on a frame boundary.
    const size_t a = std::min(frames, size_t(std::max(0.0, from) * sound.mFrequency));
    const size_t b = std::min(frames, size_t(std::max(0.0, to) * sound.mFrequency));
    part.mSamples.assign(sound.mSamples.begin() + std::ptrdiff_t(a * ch),
                         sound.mSamples.begin() + std::ptrdiff_t(b * ch));
    AppendToReel(part, reel);
}

} // namespace

bool WriteSoundReport(const DataTable::ResourceTable& table, const std::string& dataFolder,
                      const std::vector<std::string>& songs, const std::string& reportPath, const std::string& reelPath,
                      std::string& error)
{
    const std::string header =
        "# id                         file                                 seconds    dB(A)     dBFS    peak   "
        "<250Hz <125Hz  first ms  L/R     (songs) windows dB(A), ring-out, sections (start s)\n";
    std::string text =
        "# Loudness: RMS over the active part, A-weighted (dB(A)) and not (dBFS). <250Hz, <125Hz: shares\n"
        "# of the energy below, which small speakers barely or do not play. First: the first sample\n"
        "# above -40 dBFS. Windows: the 2 s windows' levels before the ending (their spread from the 10th\n"
        "# to the 90th percentile). Ring-out: from 10 to 40 dB below the loudness at the end. Sections:\n"
        "# where the octaves' levels change between 2 s windows.\n# Songs\n" +
        header;
    std::vector<float> reel(kReelRate / 2, 0.0f);
    for (const std::string& path : songs) {
        Kova::PcmSound sound;
        std::string why;
        // A file that does not decode becomes a line of the report and the run goes on. The
        // function returns false only when encoding the reel or writing one of the two files
        // fails.
        if (!DecodeSoundFile(dataFolder + "/" + path, sound, why)) {
            text += "song " + path + " does not decode: " + why + "\n";
            continue;
        }
        text += ReportLine("song", path, sound, true);
        // The reel gets each song's beginning and its ending.
        const double seconds = double(sound.FrameCount()) / std::max(1, sound.mFrequency);
        // In a song shorter than 18 s the two excerpts overlap: one of 10 s is heard whole, then
        // again from 4 s.
        AppendExcerpt(sound, 0, 12, reel);
        AppendExcerpt(sound, seconds - 6, seconds, reel);
    }
    text += "# Sounds\n" + header;
    // A multimap, because two sounds can have the same loudness and both must stay in the lists.
    std::multimap<double, std::string> byLoudness;
    for (const DataTable::Row& row : table.Rows()) {
        if (row.mKind != "sound" || row.mPath.empty())
            continue;
        Kova::PcmSound sound;
        std::string why;
        std::string line;
        if (!DecodeSoundFile(dataFolder + "/" + row.mPath, sound, why)) {
            line = row.mName + " " + row.mPath + " does not decode: " + why + "\n";
        } else {
            line = ReportLine(row.mName, row.mPath, sound, false);
            // Measured a second time because ReportLine returns text only. Sounds that failed to
            // decode are not entered, so they affect neither the span nor the ten loudest and
            // quietest.
            byLoudness.emplace(Measure(sound).mLoudnessDb, line);
            AppendToReel(sound, reel);
        }
        text += line;
    }
    if (!byLoudness.empty()) {
        char spread[120];
        std::snprintf(spread, sizeof spread, "# The sounds span %.1f dB(A), %.1f to %.1f\n",
                      byLoudness.rbegin()->first - byLoudness.begin()->first, byLoudness.begin()->first,
                      byLoudness.rbegin()->first);
        text += spread;
    }
    text += "# The ten loudest sounds\n" + header;
    int count = 0;
    // The map is sorted from quiet to loud, so walking it backwards gives the loudest first. With
    // fewer than twenty sounds, some appear in both lists.
    for (auto it = byLoudness.rbegin(); it != byLoudness.rend() && count < 10; ++it, ++count)
        text += it->second;
    text += "# The ten quietest sounds\n" + header;
    count = 0;
    for (auto it = byLoudness.begin(); it != byLoudness.end() && count < 10; ++it, ++count)
        text += it->second;
    std::vector<uint8_t> ogg;
    // The second call runs only if the encoding worked, and a failure of either returns before the
    // report is written.
    if (!AudioGen::EncodeOgg(reel, 1, kReelRate, 0.4f, 1, ogg, error) || !AudioGen::WriteBytes(reelPath, ogg, error))
        return false;
    return AudioGen::WriteBytes(reportPath, std::vector<uint8_t>(text.begin(), text.end()), error);
}

} // namespace DataCheck
