/*
 * Holds the inventory of string table entries as constant rows, which StringCheck::Run walks and
 * StringCheck::Report prints in this order. A row names a run of entries by first, last and step,
 * tells who reads them, and sets what they have to satisfy: an attribute list, the lowest and
 * highest number of %s arguments, and flags. The macros give rows of one kind the same attribute
 * demands, and GetStringReads hands out the finished array. The per-entry checks reach just the
 * entries that a row covers, so a new entry needs a row here as well.
 */
#include "tools/checks/StringReads.h"

#include "game/resources/StringIds.h"

namespace Kova {

namespace {

using namespace StringId;

// Marks a text that is filled in by the formatter. For such rows CheckText also reports a "%"
// followed by something other than "s" or another "%", because the formatter would swallow the
// character after it: "50% off" fails here but passes in a row without the flag. The argument
// limits are tested with or without it, and the rows without it have limits of 0, so a "%s" there
// is reported as one too many. Limits of 1 and 1 demand the argument, 0 and 1 let the text leave
// it out, and 1 and 2 ask for at least one of two.
constexpr uint32_t F = kStringFormatted;
// Marks entries whose id is a name that other entries refer to. StringCheck::Run collects the ids
// of the rows with this flag before it checks a row, and a hint's "req" attribute without "@" must
// match one of them, ignoring case. An id under this flag may not be empty, be a plain number,
// hold a blank or comma, or occur twice across the flagged rows. The flag belongs on the name rows
// and not on the description rows between them; taking it off the row from 244 to 428 would drop
// 93 ids, and hints that name one of them would fail.
constexpr uint32_t N = kStringNamedId;

// Keys every trophy title may carry.
#define TROPHY_KEYS "comma:int? color:int? trophy:int? flair:flairs? spacing:int?"
// Just the first key is required, so a trophy may give one item name or up to four.
// CheckAttributes looks at each key alone: a last2 without a first2 is not reported, nor is the
// order of the names. Adjacent literals are joined without a blank, so the row that uses this list
// puts " " between it and the trophy keys. Without that blank, "last2:item?comma:int?" would be
// read as one attribute named last2 with the kind "item?comma:int", which CheckValue does not know
// and lets pass, and neither value would be checked.
#define ITEM_RANGE_KEYS "first:item last:item? first2:item? last2:item?"
// Shared by the tutorial texts and the first lesson's plate bubbles, so both runs of entries get
// the same tests. Every key is optional, and an entry without them passes. A value that is given
// must be a whole number with at most a minus sign in front: "-40" passes for each key, as no
// range is tested, while "+40" and "4.5" fail. A misspelt key is not noticed, because the check
// asks for the listed names and does not look for others. Dropping the "?" from a key would demand
// it of each entry in both rows.
#define BUBBLE_KEYS "x:int? y:int? width:int? xanchor:int? yanchor:int? rx:int? ry:int?"
// Covers each entry of the help pages, so a key without "?" would be demanded of them all. The
// positions x, y, imgx and imgy are of kind "coord", which also takes a "+" or "+b" in front:
// "12", "+12" and "+b12" pass, where the plain "int" of width takes the first alone. For li and
// ri, "10,20" passes and "10,,20" fails on its empty piece. The kind "text" accepts whatever image
// holds. The two literals are joined as they stand, so the blank that ends the first one keeps
// "return" and "li" apart.
#define MARKUP_KEYS                                                                            \
    "x:coord? y:coord? width:int? spacing:int? color:int? font:int? justify:int? return:int? " \
    "li:indents? ri:indents? image:text? imgx:coord? imgy:coord? subpage:int?"

// Last is included, and the step lets rows interleave over one block of entries. The item trophies
// take four entries each: 858 is a title, 859 its description, 860 and 861 the nouns for one and
// several, and 862 the next title, so four rows with step 4 cover 858 to 953 as 24 trophies.
// Customers take three, with indexes 0 to 20 matching the 21 names of CustomerTypeNames. When a
// run moves or grows, the rows that interleave with it have to change together, or a text is held
// to the demands of another kind.
const StringRead kReads[] = {
    // name, first, last, step, role, attributes, min %s, max %s, flags
    {"kOk", kOk, kOk, 1, "OK button label", "", 0, 0, 0},
    {"kCancel", kCancel, kCancel, 1, "Cancel button label", "", 0, 0, 0},
    {"kYes", kYes, kYes, 1, "Yes button label", "", 0, 0, 0},
    {"kNo", kNo, kNo, 1, "No button label", "", 0, 0, 0},
    {"kChoiceNextPage", kChoiceNextPage, kChoicePrevPage, 1, "choice dialog page buttons", "", 0, 0, 0},
    {"kMoney", kMoney, kMoneyNegative, 1, "money format, positive and negative", "", 1, 1, F},
    {"kTipAmount", kTipAmount, kTipAmount, 1, "tip paid, over the customer", "", 1, 1, F},
    {"kThousandsSeparator", kThousandsSeparator, kThousandsSeparator, 1, "first character: thousands separator", "", 0, 0, 0},
    {"kArrowLeft", kArrowLeft, kArrowRight, 1, "arrow button labels", "", 0, 0, 0},
    {"kSmallMenuButton", kSmallMenuButton, kSmallMenuButton, 1, "small menu button label", "", 0, 0, 0},
    {"MealName", kMealFirst, kMealFirst + 3, 1, "meal names", "", 0, 0, 0},
    {"kHardwareAccelNotWorking", kHardwareAccelNotWorking, kPleaseSetColorDepth, 1, "framework messages", "", 0, 0, 0},
    {"kLoading", kLoading, kLoading, 1, "loading screen text", "", 0, 0, 0},
    {"kHudGoalReached", kHudGoalReached, kHudGoalReached, 1, "goal bar when reached", "", 0, 0, 0},
    {"kBoardMenuButton", kBoardMenuButton, kBoardMenuButton, 1, "board menu button label", "", 0, 0, 0},
    {"kHudRound", kHudRound, kHudRound, 1, "HUD round label", "challengedx:int? relaxdx:int?", 0, 0, 0},
    {"kHudGoal", kHudGoal, kHudGoal, 1, "HUD goal label", "rx:int", 0, 0, 0},
    {"kHudLevel", kHudLevel, kHudLevel, 1, "HUD level label", "", 0, 0, 0},
    {"kHudRelaxIcon", kHudRelaxIcon, kHudMoneyIcon, 1, "HUD money signs", "", 0, 0, 0},
    {"kBackgroundMoving", kBackgroundMoving, kBackgroundStill, 1, "still background switch", "", 0, 0, 0},
    {"MoodWord", MoodWord(1), MoodWord(5), 1, "paid mood words", "dx:int? dy:int?", 0, 0, 0},
    {"kIntroTitle", kIntroTitle, kIntroNoteShort, 1, "customer introduction labels and notes", "", 0, 0, 0},
    {"CustomerName", CustomerName(0), CustomerName(20), 3, "customer name", "", 0, 0, 0},
    {"CustomerDescription", CustomerDescription(0), CustomerDescription(20), 3, "customer description", "", 0, 0, 0},
    {"CustomerLikes", CustomerLikes(0), CustomerLikes(20), 3, "customer likes", "", 0, 0, 0},
    {"kIntroNoteDogBag", kIntroNoteDogBag, kIntroNoteDogBag, 1, "dog owner note", "", 0, 0, 0},
    {"kFameSigns", kFameSigns, kFameSigns, 1, "hall of fame sign positions", "x1:int? y1:int? x2:int? y2:int? x3:int? y3:int?", 0, 0, 0},
    {"kFamePlayerHeader", kFamePlayerHeader, kFamePlayerHeader, 1, "player column header and first player name", "", 0, 0, kStringOneWord},
    {"kFameScoreHeader", kFameScoreHeader, kFameFinished, 1, "score table headers, finished level", "", 0, 0, 0},
    {"kFameRating", kFameRating, kFameRating, 1, "average rating", "", 1, 1, F},
    {"kFameTrophyStatus", kFameTrophyStatus, kFameTrophyStatus, 1, "earned and all trophies", "", 2, 2, F},
    {"kFameMarkedRow", kFameMarkedRow, kFameMarkedRow, 1, "marker of a second-game row", "", 0, 0, 0},
    {"kFamePageLabel", kFamePageLabel, kFamePageLabel, 1, "trophy page label", "space:int?", 2, 2, F},
    {"FameTab", FameTab(0), FameTab(1), 1, "tab buttons with column offsets", "c1:int? c2:int? c3:int? c4:int?", 0, 0, 0},
    {"FameTab", FameTab(2), FameTab(2), 1, "tab button", "", 0, 0, 0},
    {"FameTab", FameTab(4), FameTab(4), 1, "tab button", "", 0, 0, 0},
    {"kHelpTitle", kHelpTitle, kHelpClose, 1, "help dialog title and close", "", 0, 0, 0},
    {"kHelpPageLabel", kHelpPageLabel, kHelpPageLabel, 1, "help page label", "squeeze:int?", 2, 2, F},
    {"kRecipeTitle", kRecipeTitle, kRecipeClose, 1, "recipe dialog texts", "", 0, 0, 0},
    {"kRecipeIndexPage", kRecipeIndexPage, kRecipeIndexPage, 1, "recipe index page label", "", 2, 2, F},
    {"kRecipeIndexButton", kRecipeIndexButton, kRecipeIndexFruityOs, 1, "recipe index button, reminder, index name", "", 0, 0, 0},
    {"kRecipeCerealAbove", kRecipeCerealAbove, kRecipeChoiceTextLast, 1, "recipe formula texts", "", 0, 0, 0},
    {"ChoiceName", kChoiceNameFirst, 236, 2, "menu item name", "", 0, 0, N},
    {"ChoiceName", 244, 428, 2, "menu item name", "", 0, 0, N},
    {"ChoiceName", 432, kChoiceNameLast, 2, "menu item name", "", 0, 0, N},
    {"ChoiceDescription", kChoiceNameFirst + 1, 237, 2, "menu item description", "", 0, 0, 0},
    {"ChoiceDescription", 245, 429, 2, "menu item description", "", 0, 0, 0},
    {"ChoiceDescription", 433, kChoiceNameLast + 1, 2, "menu item description", "", 0, 0, 0},
    {"kChoiceDialogHeader", kChoiceDialogHeader, kChoiceDialogEmbedded, 1, "menu item choice dialog", "", 0, 0, 0},
    {"kBeginPlay", kBeginPlay, kBeginRandom, 1, "begin-level buttons", "", 0, 0, 0},
    {"kEndMap", kEndMap, kEndStory, 1, "end-level buttons", "", 0, 0, 0},
    {"kLevelDescriptionFormat", kLevelDescriptionFormat, kLevelDescriptionFormat, 1, "level description line", "", 1, 1, F},
    {"kTrophyPanelText", kTrophyPanelText, kTrophyPanelText, 1, "end-level trophy panel", "", 0, 0, 0},
    {"LevelTitle", LevelTitle(0), LevelTitle(2), 1, "level title by meal", "", 1, 1, F},
    {"RoundTitle", RoundTitle(0), RoundTitle(2), 1, "round title by meal", "", 1, 1, F},
    {"kChallengeDescription", kChallengeDescription, kRelaxDescription, 1, "mode round description", "", 1, 1, F},
    {"kBestBoxLabel", kBestBoxLabel, kBestBoxLabel, 1, "best box label", "", 0, 0, 0},
    {"kMoodRatingNone", kMoodRatingNone, kMoodRatingNone, 1, "rating label without stars", "", 0, 0, 0},
    {"kGoalBoxLabel", kGoalBoxLabel, kChoiceAgainText, 1, "goal label, begin-level heading, pick again", "", 0, 0, 0},
    {"kEndNextOnMap", kEndNextOnMap, kEndNextOnMap, 1, "end-level button that leads to the map", "", 0, 0, 0},
    {"kJukeboxNoSound", kJukeboxNoSound, kJukeboxNoSound, 1, "jukebox text without a sound device", "", 0, 0, 0},
    {"NextMedal", kNextMedalFirst, kNextMedalFirst + 2, 1, "next medal threshold", "", 1, 1, F},
    {"kTallyGoalReached", kTallyGoalReached, kRankNewLabel, 1, "end-level titles and labels", "", 0, 0, 0},
    {"kRankTitleFormat", kRankTitleFormat, kRankTitleFormat, 1, "rank title line", "", 1, 1, F},
    {"kRelaxBadgeLabel", kRelaxBadgeLabel, kMoodWalkedOut, 1, "tally rows and badge label", "", 0, 0, 0},
    {"kMoodRating", kMoodRating, kMoodRating, 1, "rating label", "MinBoxWidth:int?", 0, 0, 0},
    {"kTipPanelHeading", kTipPanelHeading, kTipPanelHeading, 1, "tip panel heading", "", 0, 0, 0},
    {"Hint", Hint(0), Hint(kHintCount - 1), 1, "end-level hint", "req:req?", 0, 0, 0},
    {"ModeLevelName", ModeLevelName(0), ModeLevelName(7), 1, "challenge level name", "spacing:int?", 0, 0, 0},
    {"RelaxLevelName", RelaxLevelName(0), RelaxLevelName(7), 1, "relax level name", "", 0, 0, 0},
    {"kMenuProfile", kMenuProfile, kMenuQuit, 1, "main menu buttons", "", 0, 0, 0},
    {"kSecondGameNoticeTitle", kSecondGameNoticeTitle, kSecondGameNotice, 1, "main menu dialogs", "", 0, 0, 0},
    {"kMapTotal", kMapTotal, kMapNextRank, 1, "map rank box", "", 1, 1, F},
    {"kChoiceAgainYes", kChoiceAgainYes, kChoiceAgainYes, 1, "pick again button", "", 0, 0, 0},
    {"kMapLevelTitle", kMapLevelTitle, kMapBestScore, 1, "map level dialog", "", 1, 1, F},
    {"kMapPlay", kMapPlay, kMapReplay, 1, "map play buttons", "xoff:int? yoff:int?", 0, 0, 0},
    {"kMapBubble", kMapBubble, kMapBubble, 1, "map speech bubble", "", 0, 0, 0},
    {"kModeOption", kModeOption, kModeOption, 1, "relax whole-menu option", "x:int y:int", 0, 0, 0},
    {"kModeLevelHeading", kModeLevelHeading, kModeMealHeading, 1, "mode screen headings", "", 0, 0, 0},
    {"kChallengeIntroTitle", kChallengeIntroTitle, kChallengeIntroBody, 1, "challenge introduction", "", 1, 1, F},
    {"kChallengeIntroMore", kChallengeIntroMore, kChallengeIntroMore, 1, "challenge introduction, more", "", 0, 0, 0},
    {"kRelaxIntroTitle", kRelaxIntroTitle, kRelaxIntroBody, 1, "relax introduction", "", 1, 1, F},
    {"kRelaxIntroMore", kRelaxIntroMore, kRelaxIntroMore, 1, "relax introduction, more", "", 0, 0, 0},
    {"kRelaxIntroMoney", kRelaxIntroMoney, kRelaxIntroMoney, 1, "money power-up value", "", 1, 1, F},
    {"kRelaxIntroPerfect", kRelaxIntroPerfect, kIntroGold, 1, "introduction labels", "", 0, 0, 0},
    {"kIntroScore", kIntroScore, kModeRelaxServed, 1, "mode screen scores", "", 1, 1, F},
    {"kModeLevelStart", kModeLevelStart, kModeLevelStart, 1, "challenge level start label", "xoff:int?", 0, 0, 0},
    {"kModeStart", kModeStart, kModeStart, 1, "relax start button", "width:int", 0, 0, 0},
    {"kModeBestScore", kModeBestScore, kBadgeHuge, 1, "mode screen labels and badge texts", "", 0, 0, 0},
    {"kModeChallengeTitle", kModeChallengeTitle, kModeRelaxTitle, 1, "mode title picture and lights", "x:int y:int x1:int? y1:int? x2:int? y2:int?", 0, 0, 0},
    {"kNoMedal", kNoMedal, MedalName(2), 1, "medal names", "", 0, 0, 0},
    {"kChallengeMedalProgress", kChallengeMedalProgress, kRelaxMedalProgress, 1, "medal progress", "", 1, 1, F},
    {"kOptionsFirst", kOptionsFirst, kOptionsFirst, 1, "options title", "dlgwidth:int?", 0, 0, 0},
    {"kOptionsFirst", kOptionsFirst + 1, kOptionsLast, 1, "options texts", "", 0, 0, 0},
    {"kOptionsRecipes", kOptionsRecipes, kOptionsStretch, 1, "options extras", "", 0, 0, 0},
    {"kJukeboxTitle", kJukeboxTitle, kJukeboxText, 1, "jukebox header and text", "", 0, 0, 0},
    {"SongTitle", SongTitle(kFirstSongId), SongTitle(kLastSongId), 1, "song titles", "", 0, 0, 0},
    {"kJukeboxShuffle", kJukeboxShuffle, kJukeboxShuffle, 1, "shuffle checkbox", "", 0, 0, 0},
    {"kDefaultPlayerName", kDefaultPlayerName, kDefaultPlayerName, 1, "default player: empty", "", 0, 0, kStringMustBeEmpty},
    {"kProfileFirst", kProfileFirst, kProfileFirst, 1, "profile texts", "", 0, 0, 0},
    {"kProfileFirst", kProfileFirst + 1, kProfileFirst + 1, 1, "delete player question", "", 1, 1, F},
    {"kProfileFirst", kProfileFirst + 2, kProfileLast, 1, "profile texts", "", 0, 0, 0},
    {"RankFirst", kRankBaseFirst, kRankSecondFirst - 1, 1, "rank titles, story", "score:int", 0, 0, 0},
    {"RankFirst", kRankSecondFirst, kRankSecondLast, 1, "rank titles, second game", "score:int", 0, 0, 0},
    {"kTrophyQueueHeader", kTrophyQueueHeader, kTrophyRankHeading, 1, "trophy dialog", "", 0, 0, 0},
    {"kTrophyRankWas", kTrophyRankWas, kTrophyRankNow, 1, "trophy dialog ranks", "", 1, 1, F},
    {"kTrophyRankTop", kTrophyRankTop, kTrophyRankTop, 1, "top rank", "", 0, 0, 0},
    {"kTrophyRankTotal", kTrophyRankTotal, kTrophyRankNext, 1, "trophy dialog money", "", 1, 1, F},
    {"kTrophyHeadingOne", kTrophyHeadingOne, kTrophyFooterLine, 1, "trophy dialog headings", "", 0, 0, 0},
    {"kProgressMissingMedals", kProgressMissingMedals, kProgressStageLevels, 1, "trophy progress", "", 1, 1, F},
    {"kProgressServedType", kProgressServedType, kProgressServedType, 1, "trophy progress", "", 2, 2, F},
    {"kProgressServedTypeCount", kProgressServedTypeCount, kProgressServedTypeCount, 1, "trophy progress count", "", 1, 1, F},
    {"kProgressItems", kProgressItems, kProgressItems, 1, "trophy progress", "", 2, 2, F},
    {"kProgressItemsCount", kProgressItemsCount, kProgressItemsCount, 1, "trophy progress count", "", 1, 1, F},
    {"kProgressFiveStar", kProgressFiveStar, kProgressServed, 1, "trophy progress", "", 2, 2, F},
    {"kProgressServedCount", kProgressServedCount, kProgressBestTotalSecond, 1, "trophy progress", "", 1, 1, F},
    {"kCustomerOne", kCustomerOne, kLevelSeveral, 1, "progress nouns", "", 0, 0, 0},
    {"kTypeNounFirst", kTypeNounFirst, kTypeNounLast, 1, "customer type nouns, one and several", "", 0, 0, 0},
    // The 120 trophies by group (title S, description S + 1).
    {"Trophy served", 778, 792, 2, "trophy: customers served", "count:int " TROPHY_KEYS, 0, 1, F},
    {"Trophy five stars", 794, 794, 2, "trophy: five-star levels", "count:int " TROPHY_KEYS, 0, 1, F},
    {"Trophy best total", 796, 806, 2, "trophy: best total", "count:int " TROPHY_KEYS, 0, 1, F},
    {"Trophy finished", 808, 808, 2, "trophy: story finished", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy customer type", 810, 856, 2, "trophy: happy customers of a type", "count:int type:customer " TROPHY_KEYS, 0, 1, F},
    {"Trophy items", 858, 950, 4, "trophy: items served", "count:int " ITEM_RANGE_KEYS " " TROPHY_KEYS, 0, 1, F},
    {"Trophy stage expert", 954, 968, 2, "trophy: stage expert", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy stage stars", 970, 984, 2, "trophy: stage five stars", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy challenge", 986, 1016, 2, "trophy: challenge medal", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy five stars 2", 1018, 1018, 2, "trophy: five-star levels, second game", "count:int " TROPHY_KEYS, 0, 1, F},
    {"Trophy best total 2", 1020, 1030, 2, "trophy: best total, second game", "count:int " TROPHY_KEYS, 0, 1, F},
    {"Trophy finished 2", 1032, 1032, 2, "trophy: second game finished", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy stages 2", 1034, 1064, 2, "trophy: stages, second game", "count:int? " TROPHY_KEYS, 0, 1, F},
    {"Trophy description", 779, 857, 2, "trophy description", "", 0, 1, F},
    {"Trophy description", 859, 951, 4, "trophy description", "", 0, 1, F},
    {"Trophy item noun", 860, 952, 4, "trophy progress noun, one item", "", 0, 0, 0},
    {"Trophy item noun", 861, 953, 4, "trophy progress noun, several items", "", 0, 0, 0},
    {"Trophy description", 955, 1065, 2, "trophy description", "", 0, 1, F},
    // Credits.
    {"kCreditsBack", kCreditsBack, kCreditsClosing, 1, "credits fixed texts", "", 0, 0, 0},
    {"kCreditLineFirst", kCreditLineFirst, kCreditLineLimit - 1, 1, "credit lines, ended by an empty text", "type:int? yadd:int?", 0, 0, kStringMayBeEmpty},
    {"kCastHeading", kCastHeading, kCastHeading, 1, "cast heading", "", 0, 0, 0},
    {"Cast name", kCastFirst, kCastLast - 2, 3, "cast name", "", 0, 0, 0},
    {"Cast text", kCastFirst + 1, kCastLast - 1, 3, "cast description", "", 0, 0, 0},
    {"Cast text", kCastFirst + 2, kCastLast, 3, "cast description, second game", "", 0, 0, 0},
    {"Story credit", kStoryCreditFirst, kStoryCreditLast - 1, 2, "story scene title", "image:story x:int? y:int? width:int? height:int?", 0, 0, 0},
    {"Story credit", kStoryCreditFirst + 1, kStoryCreditLast, 2, "story scene text", "", 0, 0, 0},
    // Level descriptions.
    {"LevelDescription", kLevelDescriptionBase, kLevelDescriptionSecond - 1, 1, "level description, story", "", 0, 0, 0},
    {"LevelDescription", kLevelDescriptionSecond, kLevelDescriptionSecond + 119, 1, "level description, second game", "", 0, 0, 0},
    // Statistics.
    {"kStatsTitle", kStatsTitle, kStatsTitle, 1, "statistics title", "", 0, 0, 0},
    {"kStatsEntryFirst", kStatsEntryFirst, kStatsEntryLast, 1, "statistics heading or line", "type:stat? minus:items? plus:items?", 0, 0, 0},
    {"kStatsMoodHeading1", kStatsMoodHeading1, kStatsAllCustomers, 1, "statistics headings", "", 0, 0, 0},
    {"kStatsMoodRow", kStatsMoodRow, kStatsMoodRow, 1, "mood row: count and percentage", "", 2, 2, F},
    {"StatsMood", StatsMood(0), kStatsTotal, 1, "mood labels and total", "", 0, 0, 0},
    // Story dialog, banners, tutorial.
    {"kStoryButton", kStoryButton, kStoryButton, 1, "story dialog button", "", 0, 0, 0},
    {"kStoryHeader", kStoryHeader, kStorySkip, 1, "story header and skip link", "", 0, 0, 0},
    {"kBannerHints", kBannerHints, kBannerDogBag, 1, "reminder banners", "", 0, 0, 0},
    {"kTutorialTitleLesson", kTutorialTitleLesson, kTutorialTitleDone, 1, "tutorial tip titles", "", 0, 0, 0},
    {"kTutorialTextFirst", kTutorialTextFirst, kTutorialTextLast, 1, "tutorial tips and bubbles", BUBBLE_KEYS, 0, 0, 0},
    // Help pages.
    {"kHelpMarkupFirst", kHelpMarkupFirst, kHelpMarkupLast, 1, "help page mark-up", MARKUP_KEYS, 0, 0, 0},
    {"kSocialButton", kSocialButton, kSocialButton, 1, "share button", "", 0, 0, 0},
    {"kTrophySingleHeader", kTrophySingleHeader, kTrophySingleHeading, 1, "single trophy dialog", "", 0, 0, 0},
    {"kSocialWaitTitle", kSocialWaitTitle, kSocialWaitText, 1, "social wait dialog", "", 0, 0, 0},
    {"kSaveDamagedTitle", kSaveDamagedTitle, kSaveDamagedTitle, 1, "save notice title", "", 0, 0, 0},
    {"kSaveDamagedText", kSaveDamagedText, kSaveDamagedText, 1, "damaged save notice", "", 2, 2, F},
    {"kSaveKeptText", kSaveKeptText, kSaveKeptText, 1, "kept save notice", "", 1, 2, F},
    {"kSaveFailedTitle", kSaveFailedTitle, kSaveFailedTitle, 1, "save notice title", "", 0, 0, 0},
    {"kSaveFailedText", kSaveFailedText, kSaveFailedText, 1, "failed save notice", "", 2, 2, F},
    {"kQuitTextUnsaved", kQuitTextUnsaved, kQuitTextUnsaved, 1, "quit text after a failed save", "", 0, 0, 0},
    {"kSaveRestoredText", kSaveRestoredText, kSaveRestoredText, 1, "restored player notice", "", 2, 2, F},
    {"kSaveMissingText", kSaveMissingText, kSaveMissingText, 1, "missing player file notice", "", 2, 2, F},
    {"kSaveUnreadableTitle", kSaveUnreadableTitle, kSaveUnreadableTitle, 1, "save notice title", "", 0, 0, 0},
    {"kSaveUnreadableText", kSaveUnreadableText, kSaveUnreadableText, 1, "unreadable save folder notice", "", 2, 2, F},
    {"kTutorialPlateBacon", kTutorialPlateBacon, kTutorialPlateEggs, 1, "first lesson's plate bubbles", BUBBLE_KEYS, 0, 0, 0},
    {"kSaveWithheldText", kSaveWithheldText, kSaveWithheldText, 1, "withheld save notice", "", 1, 1, F},
    {"kSaveNotReadTitle", kSaveNotReadTitle, kSaveNotReadTitle, 1, "save notice title", "", 0, 0, 0},
    {"kSaveNotReadText", kSaveNotReadText, kSaveNotReadText, 1, "unread save file notice", "", 1, 1, F},
    {"kMapClosedSignFirst", kMapClosedSignFirst, kMapClosedSignLast, 1, "closed buildings' names on the map", "", 0, 0,
     0},
    {"kTutorialRefusedWorkTable", kTutorialRefusedWorkTable, kTutorialRefusedRightClick, 1, "lesson refusal reasons", "",
     0, 0, 0},
    {"kSaveUnlockedTitle", kSaveUnlockedTitle, kSaveUnlockedTitle, 1, "save notice title", "", 0, 0, 0},
    {"kSaveUnlockedText", kSaveUnlockedText, kSaveUnlockedText, 1, "unlocked save folder notice", "", 1, 1, F},
};

#undef TROPHY_KEYS
#undef ITEM_RANGE_KEYS
#undef BUBBLE_KEYS
#undef MARKUP_KEYS

} // namespace

// Returns a view and copies no rows, so each call gives the same rows at the same addresses for as
// long as the program runs. StringCheck depends on that: Run calls it twice, once to collect named
// ids and once to check, and stores a pointer to each row in its StringRowStatus, which Report
// follows after Run has returned. If the rows were built in a local container here, the view and
// those pointers would refer to memory already freed. The rows are const, so a caller cannot alter
// the demands through the view.
std::span<const StringRead> GetStringReads()
{
    // The span takes its length from the array, so a row added to or removed from kReads needs no
    // count to be kept in step. The array has internal linkage, which leaves this function as the
    // way for other source files to reach it. Reordering the rows changes the order of the lines
    // in Report but not which checks fail, since the ids for the duplicate and "req" tests are
    // gathered before the first row is checked.
    return kReads;
}

} // namespace Kova
