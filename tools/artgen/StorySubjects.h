// What the story's captions speak of and where their pictures show it, in
// the 475 x 318 pixels of a panel: the scenes are drawn around these boxes,
// and the story's check keeps every caption band and speech bubble off the
// thing its panel's caption names.
#pragma once

#include <string_view>

namespace ArtGen {

struct StorySubject {
    const char* mPicture; // the panel picture's file name in the story folder
    const char* mWords;   // the caption's words for it
    double mX, mY, mW, mH;
};

inline constexpr StorySubject kStorySubjects[] = {
    // Grandma Ida's recipe cards pinned above the stove (KitchenRecipeCards).
    {"diner_kitchen.png", "recipes", 205, 74, 162, 66},
    // The light falling over the diner's roof from the sky.
    {"diner_night.png", "light", 177, 0, 120, 111},
    // The saucer, dome and rim, over the parking lot.
    {"saucer_sky.png", "saucer", 87, 4, 300, 115},
    // The middle of the beam, where the long coat stands in it.
    {"saucer_sky.png", "beam", 213, 95, 48, 200},
    // The ring of lamps over the hall inside the saucer.
    {"saucer_reveal.png", "bright lights", 130, 66, 215, 34},
    // The long coat lying on the hall's floor.
    {"saucer_reveal.png", "long coat", 196, 276, 84, 26},
};

// The box of a picture's subject; the first entry for an unknown pair.
constexpr const StorySubject& FindStorySubject(std::string_view picture, std::string_view words)
{
    for (const StorySubject& subject : kStorySubjects)
        if (picture == subject.mPicture && words == subject.mWords)
            return subject;
    return kStorySubjects[0];
}

} // namespace ArtGen
