#include "SoundReport.h"

#include <cstdio>

#include "DataChecker.h"
#include "SoundMeasure.h"
#include "tools/audiogen/OggWriter.h"

namespace DataCheck {

namespace {

constexpr int kReelRate = 22050;

// Appends the sound to the mono reel, mixed down and resampled (nearest frame) to the reel's rate.
void AppendToReel(const Kova::PcmSound& sound, std::vector<float>& reel)
{
    const size_t frames = sound.FrameCount(), ch = size_t(sound.mChannels);
    const double step = double(sound.mFrequency) / kReelRate;
    for (double at = 0; size_t(at) < frames; at += step) {
        float sum = 0;
        for (size_t c = 0; c < ch; ++c)
            sum += sound.mSamples[size_t(at) * ch + c] / 32768.0f;
        reel.push_back(sum / float(ch));
    }
    reel.insert(reel.end(), kReelRate / 2, 0.0f);
}

} // namespace

bool WriteSoundReport(const DataTable::ResourceTable& table, const std::string& dataFolder,
                      const std::string& reportPath, const std::string& reelPath, std::string& error)
{
    std::string text = "# id                            file                                  seconds  peak dBFS  DC %   "
                       "first %  last %\n";
    std::vector<float> reel(kReelRate / 2, 0.0f);
    for (const DataTable::Row& row : table.Rows()) {
        if (row.mKind != "sound" || row.mPath.empty())
            continue;
        Kova::PcmSound sound;
        std::string why;
        char line[256];
        if (!DecodeSoundFile(dataFolder + "/" + row.mPath, sound, why)) {
            std::snprintf(line, sizeof line, "%-32s %-38s does not decode: %s\n", row.mName.c_str(), row.mPath.c_str(),
                          why.c_str());
        } else {
            const SoundStats s = Measure(sound);
            std::snprintf(line, sizeof line, "%-32s %-38s %7.3f  %9.2f  %5.3f  %7.3f  %6.3f\n", row.mName.c_str(),
                          row.mPath.c_str(), s.Seconds(), ToDb(s.mPeak), s.mDc * 100, s.mFirst * 100, s.mLast * 100);
            AppendToReel(sound, reel);
        }
        text += line;
    }
    std::vector<uint8_t> ogg;
    if (!AudioGen::EncodeOgg(reel, 1, kReelRate, 0.4f, 1, ogg, error) || !AudioGen::WriteBytes(reelPath, ogg, error))
        return false;
    return AudioGen::WriteBytes(reportPath, std::vector<uint8_t>(text.begin(), text.end()), error);
}

} // namespace DataCheck
