#pragma once
// The data checker: the staged data set against the resource table. Every
// failure is one line naming the file and the id.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/PcmSound.h"
#include "OruLib/DualString.h"
#include "tools/datacheck/DishPairs.h"
#include "tools/datacheck/KitchenRender.h"
#include "tools/datacheck/PictureChecks.h"
#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// Sound limits, as fractions of full scale.
constexpr double kMaxPeakDb = -1.0;
// A sound starts and ends on silence: a first or last sample above -40 dBFS
// is a step out of silence, heard as a click.
constexpr double kMaxEndLevel = 0.01;
constexpr double kMaxStartLevel = 0.01;
constexpr double kMaxDc = 0.005;
constexpr double kMaxLoopJump = 0.01;
constexpr double kMaxSpectrumCorrelation = 0.95;
// How a sound plays: starts on the click, no clicks, balanced, loops without a hole.
// The click comes after a lead of silence that keeps the coder's noise of it
// off the first sample (6 ms, well inside one buffer of the audio device).
constexpr double kMaxOnsetSeconds = 0.008;
// A sound that holds its level this long lets go of it: its fall from 10 to
// 40 dB below its loudness takes this long at least, as a release of a sixth
// of a second does (the fall takes 30% of an eased or straight release); a
// faster one is heard as a cut.
constexpr double kHeldSeconds = 0.5;
constexpr double kMinLetGoSeconds = 0.05;
constexpr double kMaxFallDb = 20.0;
constexpr double kLoudnessBandDb = 10.0;
constexpr double kSongBandDb = 2.0;
constexpr double kMaxLoopEdgeBelowDb = 20.0; // a loop's first and last 10 ms against its plain level
constexpr double kMaxSongCorrelation = 0.9;
// A song's ending rings out: from its last moment near full level to 40 dB
// below it takes this long at least (a cut takes half a second), and the
// silence after is short.
constexpr double kMinRingOutSeconds = 2.0;
constexpr double kMaxSongTailSeconds = 8.0;
// A song's sections differ in level by what a listener hears: its 2 s
// windows before the ending span this much (10th to 90th percentile).
constexpr double kSongWindowSeconds = 2.0;
constexpr double kMinSectionSpreadDb = 8.0;
// Small speakers play little below 250 Hz: an alert keeps most of its
// energy above, and every other sound at least half of it.
constexpr double kMaxAlertLowShare = 0.2;
constexpr double kMaxLowShare = 0.5;
// Sounds that loop (ambient: machines running, the room) sit below the
// sounds played once, by at least this much against their median.
constexpr double kLoopBelowDb = 2.0;
constexpr double kSilenceDb = -50.0;

// An item type as the game draws it: its container behind, the item, the
// container in front, all at one anchor on a picture of one size.
struct ItemPicture {
    int mType = 0;
    std::string mName;
    Pixels mPixels;
};

class DataChecker {
public:
    DataChecker(const DataTable::ResourceTable& table, std::string dataFolder);

    // properties/resources.xml declares every table id in its group, with its kind and file, in id order.
    void CheckManifest();
    // Every file of the table is present and loads through the game's own
    // loaders; pictures have the table's size, fonts cover Latin-1 and every
    // text of properties/strings.xml, sounds meet the level limits.
    void CheckFiles();
    // No two sounds have near-identical spectra unless the table pairs them with match=.
    void CheckSoundPairs();
    // Sounds sit in one band of loudness (A-weighted), the alerts (alert=1)
    // at its top, the loops below the sounds played once; each keeps enough
    // of its energy where small speakers play.
    void CheckSoundBalance();
    // The songs (paths below the data folder): they decode, start on the
    // beat, have no clicks, are stereo and equally loud; a looping song
    // loops without a jump or a hole, the others end in a tail that decays
    // to silence.
    void CheckSongs(const std::vector<std::string>& paths);
    // Every .xml file below the data folder parses.
    void CheckXmlFiles();
    // No two picture files hold the same pixels unless their rows share one
    // on purpose (run after CheckFiles).
    void CheckCopies();
    // Every two items a customer can order in the same meal's levels (both
    // in one of the sets) look different at a glance: in their mean colour
    // and in a share of clearly different pixels (ItemLook.h).
    void CheckItemPairs(const std::vector<ItemPicture>& items, const std::vector<std::set<int>>& meals);
    // Every two dishes of one meal read apart as the order bubble draws
    // them, alone and in the meal's most crowded bubble, at one height
    // (ItemLook.h's DishLook), except the pairs known to read alike still;
    // a known pair that reads apart fails too, to be taken off the list.
    void CheckDishPairs(const std::vector<MealDishes>& meals, const KnownAlike& known);
    // Every dish a menu can order holds each part its menu entry lists, and
    // its picture shows each part it holds.
    void CheckDishParts(const std::vector<MealDishes>& meals);
    // In every kitchen no piece of one station (its picture, saucer, what
    // pours or moves, its lights, its speed bolt, the treat tray's base and
    // bowl full of treats, the tip meter's button and label, the belt's end
    // roller, a counter slot's bubble at its tallest) meets a piece of
    // another, unless the two are made to stand together; a station's
    // cooking lights and speed bolt sit on its body; a label meets no other
    // piece of its own station either; the treat tray stands clear of the
    // belt's band; no menu dish, built to its full set of parts on the work
    // table, touches another station's piece (the treat tray's too), and no
    // item the robot brings, waiting packed at the belt's end, touches one;
    // no power-up coin of an item riding the belt, at any of its places,
    // stands on another station's picture where the belt's band does not
    // lie over it.
    void CheckKitchens(const std::vector<KitchenLayout>& kitchens);

    [[nodiscard]] const std::vector<std::string>& Failures() const { return mFailures; }
    // Picture rows that have no file yet (placeholders in the manifest).
    [[nodiscard]] int PendingPictures() const { return mPending; }

private:
    void Fail(const std::string& file, const std::string& id, const std::string& why);
    void CheckWaitingDishes(const KitchenLayout& kitchen);
    void CheckOwnParts(const KitchenLayout& kitchen);
    void CheckMachineFaces(const KitchenLayout& kitchen);
    void CheckBeltBand(const KitchenLayout& kitchen);
    void CheckTableDishes(const KitchenLayout& kitchen);
    void CheckBeltCoins(const KitchenLayout& kitchen);
    void CheckImage(const DataTable::Row& row);
    void CheckPicturePixels(const DataTable::Row& row, const Pixels& pixels, int cols, int rows);
    // A customer's strip: no frame copies another unless its moods= letter is '='.
    void CheckFrames(const DataTable::Row& row, const Pixels& pixels, int cols, int rows);
    void CheckFont(const DataTable::Row& row);
    void LoadStringTexts();
    void CheckSound(const DataTable::Row& row);
    // The rules every sound and song keeps: no clicks, and a start on time or a seamless loop.
    void CheckShape(const std::string& file, const std::string& id, const struct SoundStats& s, bool loops);
    // A loop sits below the sounds played once; the sound is not mostly below what small speakers play.
    void CheckLoopAndSpeakerShare(const DataTable::Row& row, double loudness, double onceMedian);
    // A song played once rings out at its end, and its sections differ in level.
    void CheckSongEnding(const std::string& path, const Kova::PcmSound& sound, const struct SoundStats& s);

    const DataTable::ResourceTable& mTable;
    std::string mFolder;
    std::vector<std::string> mFailures;
    std::map<std::string, std::vector<double>> mSpectra; // sound id -> band spectrum
    std::map<std::string, double> mLoudness;             // sound id -> loudness, dB(A)
    std::map<std::string, double> mLowShare;             // sound id -> share of its energy below 250 Hz
    std::vector<Kova::DualString> mStringTexts;          // the string table's entries, in order
    int mPending = 0;
    std::vector<PicturePrint> mPrints; // every picture checked, for CheckCopies
};

// Reads a sound file (Ogg Vorbis or WAV) through the audio decoders; false with the reason.
[[nodiscard]] bool DecodeSoundFile(const std::string& path, Kova::PcmSound& out, std::string& error);

} // namespace DataCheck
