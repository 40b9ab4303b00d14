// datacheck: checks the staged game data against the resource table, and
// writes the sound report and listening reel.
//
//   datacheck check [--alike FILE] <resource_table.tsv> <data folder> [song.ogg ...]
//       song paths are relative to the data folder; exit 1 on any failure.
//       FILE lists the pairs of dishes known to read alike still (DishPairs.h).
//   datacheck report <resource_table.tsv> <data folder> <report.txt> <reel.ogg>
//       every sound of the table and every song the composer knows (music/NAME.ogg).
//   datacheck look <resource_table.tsv> <data folder> <out folder> ITEM ITEM [ITEM ITEM ...]
//       how far apart each pair of items looks, and their pictures as PNG files.
//   datacheck dishes <resource_table.tsv> <data folder> <out folder>
//       how far apart every two dishes of a meal look in the order bubble,
//       and each dish as the bubble draws it (alone and crowded) as PNG files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

#include "DataChecker.h"
#include "DishRender.h"
#include "ItemRender.h"
#include "KitchenRender.h"
#include "SoundReport.h"
#include "tools/audiogen/Songs.h"

namespace {

int Check(const DataTable::ResourceTable& table, const std::string& folder, const std::vector<std::string>& songs,
          const DataCheck::KnownAlike& known)
{
    DataCheck::DataChecker checker(table, folder);
    checker.CheckManifest();
    checker.CheckFiles();
    checker.CheckSoundPairs();
    checker.CheckSoundBalance();
    checker.CheckSongs(songs);
    checker.CheckXmlFiles();
    checker.CheckCopies();
    std::vector<DataCheck::ItemPicture> items;
    std::string error;
    std::vector<std::set<int>> meals;
    if (DataCheck::DrawOrderableItems(table, folder, items, error) && DataCheck::ReadMealMenus(folder, meals, error))
        checker.CheckItemPairs(items, meals);
    else
        std::fprintf(stderr, "datacheck: cannot draw the items: %s\n", error.c_str());
    std::vector<DataCheck::MealDishes> dishes;
    std::string dishError;
    if (DataCheck::DrawMealDishes(table, folder, dishes, dishError)) {
        checker.CheckDishParts(dishes);
        checker.CheckDishPairs(dishes, known);
    } else
        std::fprintf(stderr, "datacheck: cannot draw the dishes: %s\n", dishError.c_str());
    std::vector<DataCheck::KitchenLayout> kitchens;
    std::string kitchenError;
    if (DataCheck::DrawKitchens(table, folder, kitchens, kitchenError))
        checker.CheckKitchens(kitchens);
    else
        std::fprintf(stderr, "datacheck: cannot build the kitchens: %s\n", kitchenError.c_str());
    for (const std::string& failure : checker.Failures())
        std::fprintf(stderr, "datacheck: %s\n", failure.c_str());
    if (checker.PendingPictures() > 0)
        std::printf("datacheck: %d pictures have no file yet (placeholders until the picture generator makes them)\n",
                    checker.PendingPictures());
    std::printf("datacheck: %d resources, %zu songs, %zu items checked, %zu failures\n", table.IdCount(), songs.size(),
                items.size(), checker.Failures().size());
    return checker.Failures().empty() && error.empty() && dishError.empty() && kitchenError.empty() ? 0 : 1;
}

struct SmallestBadge {
    std::string mId;
    float mDiameter = 0;
};

// The smallest size badge of the pictures: artgen draws it 0.54 of the
// food's box wide, the box being the cell less its padding on each side.
SmallestBadge FindSmallestBadge(const DataTable::ResourceTable& table)
{
    SmallestBadge smallest;
    for (const DataTable::Row& row : table.Rows()) {
        const std::string mark = row.Word("mark");
        int width = 0, height = 0;
        if ((mark != "S" && mark != "L") || std::sscanf(row.Word("size").c_str(), "%dx%d", &width, &height) != 2)
            continue;
        const int cols = std::max(1, std::atoi(row.Word("cols", "1").c_str()));
        const float box = float(width / cols) - 2.0f * float(std::atof(row.Word("pad", "2").c_str()));
        const float diameter = 0.54f * box;
        if (smallest.mId.empty() || diameter < smallest.mDiameter)
            smallest = {row.mName, diameter};
    }
    return smallest;
}

bool WritePicture(const DataCheck::Pixels& pixels, const std::string& path)
{
    Kova::ImageLib::Image image(pixels.mWidth, pixels.mHeight, false);
    std::copy(pixels.mArgb.begin(), pixels.mArgb.end(), image.GetBits());
    return Kova::WritePngImage(path, image);
}

int ReportDishes(const std::string& tablePath, const std::string& folder, const std::string& outFolder)
{
    DataTable::ResourceTable table;
    std::string error;
    std::vector<DataCheck::MealDishes> meals;
    if (!table.Load(tablePath, error) || !DataCheck::DrawMealDishes(table, folder, meals, error)) {
        std::fprintf(stderr, "datacheck: %s\n", error.c_str());
        return 1;
    }
    const SmallestBadge badge = FindSmallestBadge(table);
    for (const DataCheck::MealDishes& meal : meals) {
        std::printf("%s: %zu dishes, crowded bubble scale %.2f\n", meal.mMeal.c_str(), meal.mDishes.size(),
                    double(meal.mCrowdedScale));
        float smallest = 0;
        for (const DataCheck::BubbleLine& line : meal.mCrowdedLines) {
            std::printf("  crowded: %s drawn %.0fx%.0f px\n", line.mName.c_str(), double(line.mWidth),
                        double(line.mHeight));
            const float size = std::max(line.mWidth, line.mHeight);
            smallest = smallest == 0 ? size : std::min(smallest, size);
        }
        std::printf("  crowded: smallest dish %.0f px; size badge %.1f px (%s, %.1f px at full size)\n",
                    double(smallest), double(badge.mDiameter * meal.mCrowdedScale), badge.mId.c_str(),
                    double(badge.mDiameter));
        for (size_t i = 0; i < meal.mDishes.size(); ++i) {
            const std::string stem = outFolder + "/" + meal.mMeal + "_" + std::to_string(i);
            if (!WritePicture(meal.mDishes[i].mAlone, stem + "_alone.png") ||
                !WritePicture(meal.mDishes[i].mCrowded, stem + "_crowded.png")) {
                std::fprintf(stderr, "datacheck: cannot write %s pictures\n", stem.c_str());
                return 1;
            }
            std::printf("  %s_%zu: %s (alone at %.2f)\n", meal.mMeal.c_str(), i, meal.mDishes[i].mName.c_str(),
                        double(meal.mDishes[i].mAloneScale));
        }
        DataCheck::ForEachDishPair(meal, [&](const auto& a, const auto& b, const DataCheck::DishPairLook& look) {
            std::printf("%s %s | %s | %s: %s\n", look.TellsApart() ? "apart" : "ALIKE", meal.mMeal.c_str(),
                        a.mName.c_str(), b.mName.c_str(), DataCheck::Describe(look).c_str());
        });
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "look" && argc >= 7) {
        DataTable::ResourceTable table;
        std::string error;
        if (!table.Load(argv[2], error) ||
            !DataCheck::ReportItemPairs(table, argv[3], std::vector<std::string>(argv + 5, argv + argc), argv[4],
                                        error)) {
            std::fprintf(stderr, "datacheck: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "dishes" && argc == 5)
        return ReportDishes(argv[2], argv[3], argv[4]);
    if ((command != "check" || argc < 4) && (command != "report" || argc != 6)) {
        std::fprintf(stderr, "usage: datacheck check [--alike FILE] <table> <data folder> [song ...]\n"
                             "       datacheck report <table> <data folder> <report.txt> <reel.ogg>\n");
        return 2;
    }
    DataCheck::KnownAlike known;
    std::string error;
    if (command == "check" && std::string(argv[2]) == "--alike") {
        if (argc < 6 || !known.Read(argv[3], error)) {
            std::fprintf(stderr, "datacheck: %s\n", error.empty() ? "--alike needs a file" : error.c_str());
            return argc < 6 ? 2 : 1;
        }
        argv += 2;
        argc -= 2;
    }
    DataTable::ResourceTable table;
    if (!table.Load(argv[2], error)) {
        std::fprintf(stderr, "datacheck: %s\n", error.c_str());
        return 1;
    }
    if (command == "check")
        return Check(table, argv[3], std::vector<std::string>(argv + 4, argv + argc), known);
    std::vector<std::string> songs;
    for (const AudioGen::SongSpec& song : AudioGen::Songs())
        songs.push_back("music/" + song.mName + ".ogg");
    if (!DataCheck::WriteSoundReport(table, argv[3], songs, argv[4], argv[5], error)) {
        std::fprintf(stderr, "datacheck: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
