// recipepages DATA_DIR OUT_FOLDER
// Draws the recipe of every menu item that has one, as the recipe dialog
// shows it, and both pages of the recipe index, into OUT_FOLDER as
// recipe_<choice>.png and index_<page>.png, for a person to review the
// formulas, the texts and the layout.

#include "HeadlessGame.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/screens/RecipeIndex.h"
#include "game/screens/TutorialDialog.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace Kova;

namespace {

/// The dialog on the screen, drawn and written; false on an I/O error.
bool WriteDialog(HeadlessGame& app, TutorialDialog& dialog, const std::string& path)
{
    return WriteScreenPng(app, dialog.mX, dialog.mY, dialog.mWidth, dialog.mHeight, path);
}

int WriteRecipes(HeadlessGame& app, const std::string& out)
{
    int written = 0;
    for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        if (!choice || !choice->mHasRecipe)
            continue;
        auto* dialog = new TutorialDialog(true);
        dialog->ShowRecipe(*choice);
        app.mWidgetManager->AddChild(dialog);
        const std::string path = out + "/recipe_" + std::to_string(i) + ".png";
        const bool ok = WriteDialog(app, *dialog, path);
        app.mWidgetManager->RemoveChild(dialog);
        delete dialog;
        if (!ok) {
            std::fprintf(stderr, "recipepages: cannot write %s\n", path.c_str());
            return -1;
        }
        ++written;
    }
    return written;
}

int WriteIndexPages(HeadlessGame& app, const std::string& out)
{
    TozzleProfile profile;
    profile.mGames[0].mFinished = true;
    auto* dialog = new TutorialDialog(false);
    if (!dialog->ShowRecipeIndex(&profile)) {
        delete dialog;
        return -1;
    }
    app.mWidgetManager->AddChild(dialog);
    int written = 0;
    for (int page = 1; page <= 2; ++page) {
        const std::string path = out + "/index_" + std::to_string(page) + ".png";
        if (!WriteDialog(app, *dialog, path)) {
            written = -1;
            break;
        }
        ++written;
        dialog->ShowAt(1);
    }
    app.mWidgetManager->RemoveChild(dialog);
    delete dialog;
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: recipepages DATA_DIR OUT_FOLDER\n");
        return 2;
    }
    const std::string out = MakeOutputFolder("recipepages", argv[2]);
    std::string scratch;
    if (out.empty() || !PrepareHeadless("recipepages", argv[1], scratch))
        return 1;
    int recipes = 0;
    int pages = 0;
    {
        HeadlessGame app("recipepages");
        if (!app.RunToMenu())
            return 1;
        recipes = WriteRecipes(app, out);
        pages = recipes < 0 ? -1 : WriteIndexPages(app, out);
        app.Shutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    if (recipes <= 0 || pages != 2)
        return 1;
    std::printf("recipepages: %d recipes and 2 index pages in %s\n", recipes, out.c_str());
    return 0;
}
