#pragma once
// A developer tool that renders sample dishes of every family into PNG
// files, for a person to judge the item pictures and their stacking. In the
// game its entry does nothing; tools/samplepics runs it over the real data.

#include "game/items/DishDefinitions.h"
#include "game/items/ItemTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kova {

class Item;

// The main menu's developer key calls it; empty in the game.
void RunSamplePicsTool();

class SamplePicsTool
{
public:
    // Pictures go into the folder (made when missing). A folder that names
    // a parent ("..") is refused: see IsUsable.
    explicit SamplePicsTool(std::string folder);

    // The folder is not empty and names no parent folder.
    bool IsUsable() const;
    // Draws the item at its rectangle's size into FAMILYnnnn.png; false when
    // it has no area or the file cannot be written.
    bool SaveSample(const std::string& family, Item& item, int number);
    // The item of the first type with the others combined into it, then SaveSample.
    bool SaveCombined(int number, const std::string& family, std::initializer_list<ItemType> types);
    // Every definition of the dish type, built from its first part list.
    int SaveEvaluated(const std::string& family, ItemType dishType);
    // A hue strip, gradient.png.
    bool WriteGradient();
    // Every family; returns the number of pictures written.
    int WriteAll();

    std::vector<DishDefinition> mDefinitions; // from levels/ComplexItems.xml
    int mFailures = 0;                        // pictures that could not be written

private:
    std::string PathOf(const std::string& name) const;

    std::string mFolder;
};

} // namespace Kova
