#pragma once
// A developer tool that renders sample dishes of every family into PNG
// files, for a person to judge the item pictures and their stacking. In the
// game its entry does nothing; tools/samplepics runs it over the real data.

#include "game/items/ItemTypes.h"
#include "OruLib/RefCount.h"

#include <functional>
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
    // The sample of every item definition whose sample is a dish of the
    // type, in definition order, numbered from 1; returns how many were saved.
    int SaveEvaluated(const std::string& family, ItemType dishType);
    // A hue strip, gradient.png.
    bool WriteGradient();
    // Every family; returns the number of pictures written.
    int WriteAll();

    // The ids of the item definitions (levels/ComplexItems.xml) and their
    // evaluation into a sample item (null when it fails).
    std::vector<std::string> mDefinitionIds;
    std::function<RefHandle<Item>(const std::string& id)> mEvaluateDefinition;
    int mFailures = 0;                        // pictures that could not be written

private:
    std::string PathOf(const std::string& name) const;

    std::string mFolder;
};

} // namespace Kova
