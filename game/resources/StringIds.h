#pragma once

// Names of the entries of the game's string table (data/properties/strings.xml).
// An entry is addressed by its position in that file, so the file and these
// numbers must agree; tools/stringcheck checks every entry read here against
// the file. Code reads the table only through these names, never by a bare
// number. Every name has a row in the inventory of reads
// (tools/checks/StringReads.h) saying what the entry is for, which attributes
// it carries and how many %s arguments it takes.

namespace Kova {
namespace StringId {

// Buttons, money and numbers.
constexpr int kOk = 0;
constexpr int kCancel = 1;
constexpr int kYes = 2;
constexpr int kNo = 3;
constexpr int kChoiceNextPage = 4;
constexpr int kChoicePrevPage = 5;
constexpr int kMoney = 6;
constexpr int kMoneyNegative = 7;
constexpr int kTipAmount = 8;
constexpr int kThousandsSeparator = 10;
constexpr int kArrowLeft = 11;
constexpr int kArrowRight = 12;
constexpr int kSmallMenuButton = 13;
// Meals 0 breakfast, 1 lunch, 2 dinner, 3 rotating.
constexpr int kMealFirst = 14;
constexpr int MealName(int meal) { return kMealFirst + meal; }
// Framework message texts.
constexpr int kHardwareAccelNotWorking = 18;
constexpr int kHardwareAccelConfirmation = 19;
constexpr int kHardwareAccelSwitchedOn = 20;
constexpr int kFatalError = 21;
constexpr int kPleaseSetColorDepth = 22;
constexpr int kLoading = 23;
// Play screen.
constexpr int kHudGoalReached = 24;
constexpr int kBoardMenuButton = 25;
constexpr int kHudRound = 26;
constexpr int kHudGoal = 27;
constexpr int kHudLevel = 28;
constexpr int kHudGuests = 29;
constexpr int kHudRelaxIcon = 30;
constexpr int kHudMoneyIcon = 31;
constexpr int kBackgroundMoving = 32;
constexpr int kBackgroundStill = 33;
// Paid mood words, moods 1 to 5 (33 + mood).
constexpr int MoodWord(int mood) { return kBackgroundStill + mood; }

// Customer introduction.
constexpr int kIntroTitle = 39;
constexpr int kIntroFooter = 40;
constexpr int kIntroLikesLabel = 41;
constexpr int kIntroNoteLabel = 42;
constexpr int kIntroNoteCalm = 43;
constexpr int kIntroNoteAverage = 44;
constexpr int kIntroNoteQuickTip = 45;
constexpr int kIntroNoteHurry = 46;
constexpr int kIntroNoteShort = 47;
constexpr int kIntroNoteDogBag = 111;
// Per customer type t (0..20): name, description, likes.
constexpr int kCustomerFirst = 48;
constexpr int kCustomerTypeCount = 21;
constexpr int CustomerName(int type) { return kCustomerFirst + 3 * type; }
constexpr int CustomerDescription(int type) { return kCustomerFirst + 3 * type + 1; }
constexpr int CustomerLikes(int type) { return kCustomerFirst + 3 * type + 2; }

// Hall of fame.
constexpr int kFameSigns = 112;
constexpr int kFamePlayerHeader = 113;
constexpr int kFameScoreHeader = 114;
constexpr int kFameLevelHeader = 115;
constexpr int kFameRatingHeader = 116;
constexpr int kFameServedHeader = 117;
constexpr int kFameTimeHeader = 118;
constexpr int kFameRoundHeader = 119;
constexpr int kFameFinished = 120;
constexpr int kFameRating = 121;
constexpr int kFameTrophyStatus = 122;
constexpr int kFameMarkedRow = 123;
constexpr int kFamePageLabel = 124;
// Tab buttons 0, 1, 2 and 4 (125 + tab id); 125 and 126 carry column offsets.
constexpr int kFameTabFirst = 125;
constexpr int FameTab(int tab) { return kFameTabFirst + tab; }
// Help and recipe dialogs.
constexpr int kHelpTitle = 130;
constexpr int kHelpClose = 131;
constexpr int kHelpPageLabel = 132;
constexpr int kRecipeTitle = 133;
constexpr int kRecipeIndexTitle = 134;
constexpr int kRecipeChoose = 135;
constexpr int kRecipeBack = 136;
constexpr int kRecipeClose = 137;
constexpr int kRecipeIndexPage = 139;
constexpr int kRecipeIndexButton = 140;
constexpr int kRecipeReminderTitle = 141;
constexpr int kRecipeReminderText = 142;
constexpr int kRecipeIndexFruityOs = 143;
// Recipe formula texts.
constexpr int kRecipeCerealAbove = 144;
constexpr int kRecipeCerealBelow = 145;
constexpr int kRecipeHotChocolateAbove = 146;
constexpr int kRecipeHotChocolateBelow = 147;
constexpr int kRecipeShakeAbove = 156;
constexpr int kRecipeShakeBelow = 157;
constexpr int kRecipeFloatAbove = 158;
constexpr int kRecipeFloatBelow = 159;
constexpr int kRecipeCondimentAbove = 160;
constexpr int kRecipeCondimentBelow = 161;
constexpr int kRecipeToppingPizzaAbove = 162;
constexpr int kRecipeToppingPizzaBelow = 163;
constexpr int kRecipePizzaAbove = 164;
constexpr int kRecipePizzaBelow = 165;
constexpr int kRecipeTomatoPasta = 166;  // three texts: 166, 167, 168
constexpr int kRecipeCheesePasta = 169;  // three texts: 169, 170, 171
constexpr int kRecipePeasCarrotsAbove = 172;
constexpr int kRecipePeasCarrotsBelow = 173;
constexpr int kRecipeMuffinJam = 183;
// Texts above and below of the catalogue records (the catalogue names them).
constexpr int kRecipeChoiceTextFirst = 148;
constexpr int kRecipeChoiceTextLast = 207;

// Menu-item catalogue: display name at an even index, description after it.
constexpr int kChoiceNameFirst = 208;
constexpr int kChoiceNameLast = 448;
constexpr int kChoiceGroupRecipe = 250;
constexpr int kChoiceSpareGrill = 280;
constexpr int kChoiceFruityOs = 356;
constexpr int kChoiceJam = 378;

// Menu-item choice dialog.
constexpr int kChoiceDialogHeader = 450;
constexpr int kChoiceDialogEmbedded = 451;
// Begin-level screen.
constexpr int kBeginPlay = 452;
constexpr int kBeginMap = 453;
constexpr int kBeginChoose = 454;
constexpr int kBeginBack = 455;
constexpr int kBeginRandom = 456;
// End-level screen buttons.
constexpr int kEndMap = 457;
constexpr int kEndModes = 458;
constexpr int kEndNextLevel = 459;
constexpr int kEndNextRound = 460;
constexpr int kEndRetry = 461;
constexpr int kEndMainMenu = 462;
constexpr int kEndStory = 463;
constexpr int kLevelDescriptionFormat = 464;
constexpr int kTrophyPanelText = 465;
// Level and round titles by meal.
constexpr int kLevelTitleFirst = 466;
constexpr int LevelTitle(int meal) { return kLevelTitleFirst + meal; }
constexpr int kRoundTitleFirst = 469;
constexpr int RoundTitle(int meal) { return kRoundTitleFirst + meal; }
constexpr int kChallengeDescription = 472;
constexpr int kRelaxDescription = 473;
constexpr int kBestBoxLabel = 474;
constexpr int kMoodRatingNone = 475;
constexpr int kGoalBoxLabel = 476;
constexpr int kBeginHeading = 477;
constexpr int kBeginCaption = 478;
constexpr int kChoiceAgainTitle = 479;
constexpr int kChoiceAgainText = 480;
constexpr int kEndNextOnMap = 481;
constexpr int kJukeboxNoSound = 482;
constexpr int kTallyRoundTotal = 483;
// Next medal formats: 485 + medal + 1 for medal -1, 0, 1.
constexpr int kNextMedalFirst = 485;
constexpr int NextMedal(int medal) { return kNextMedalFirst + 1 + medal; }
constexpr int kTallyGoalReached = 488;
constexpr int kTallyGoalMissed = 489;
constexpr int kTallyRoundPassed = 490;
constexpr int kTallyRoundOver = 491;
constexpr int kPanelTotal = 492; // the game's or the session's earnings, beside the tally
constexpr int kRelaxBestLabel = 493;
constexpr int kRelaxGoalLabel = 494;
constexpr int kChallengeBestLabel = 495;
constexpr int kRankLabel = 496;
constexpr int kRankNewLabel = 497;
constexpr int kRankTitleFormat = 498;
constexpr int kRelaxBadgeLabel = 499;
constexpr int kTallyPayments = 500;
constexpr int kTallyTips = 501;
constexpr int kTallyPowerupMoney = 502;
constexpr int kTallyBonus = 503;
constexpr int kTallyTotal = 504; // a level's; a Challenge or Relax round's is kTallyRoundTotal
constexpr int kMoodWalkedOut = 505;
constexpr int kMoodRating = 506;
constexpr int kTipPanelHeading = 507;
// The 22 end-level hints.
constexpr int kHintFirst = 508;
constexpr int kHintCount = 22;
constexpr int Hint(int index) { return kHintFirst + index; }
// Names of the eight challenge and relax levels.
constexpr int kModeLevelNameFirst = 530;
constexpr int kModeLevelCount = 8;
constexpr int ModeLevelName(int level) { return kModeLevelNameFirst + level; }
// Relax levels have calm names of their own.
constexpr int kRelaxLevelNameFirst = 1750;
constexpr int RelaxLevelName(int level) { return kRelaxLevelNameFirst + level; }

// Main menu.
constexpr int kMenuProfile = 538;
constexpr int kMenuPlay = 539;
constexpr int kMenuChallenge = 540;
constexpr int kMenuRelax = 541;
constexpr int kMenuSecondGame = 542;
constexpr int kMenuFame = 543;
constexpr int kMenuOptions = 544;
constexpr int kMenuQuit = 545;
constexpr int kSecondGameNoticeTitle = 549;
constexpr int kModesNoticeTitle = 550;
constexpr int kNoticeFooter = 551;
constexpr int kLockedTitle = 552;
constexpr int kQuitYes = 553;
constexpr int kQuitTitle = 554;
constexpr int kQuitText = 555;
constexpr int kModesLocked = 556;
constexpr int kSecondGameLocked = 557;
constexpr int kModesNotice = 558;
constexpr int kSecondGameNoticeAlso = 559;
constexpr int kSecondGameNotice = 560;
// Map.
constexpr int kMapTotal = 561;
constexpr int kMapRank = 562;
constexpr int kMapNextRank = 563;
constexpr int kChoiceAgainYes = 567;
constexpr int kMapLevelTitle = 570;
constexpr int kMapLevelDescription = 571;
constexpr int kMapBestScore = 572;
constexpr int kMapPlay = 574;
constexpr int kMapReplay = 575;
constexpr int kMapBubble = 576;
// Mode screen and mode introduction.
constexpr int kModeOption = 581;
constexpr int kModeLevelHeading = 583;
constexpr int kModeMealHeading = 584;
constexpr int kChallengeIntroTitle = 585;
constexpr int kChallengeIntroBody = 586;
constexpr int kChallengeIntroMore = 587;
constexpr int kRelaxIntroTitle = 588;
constexpr int kRelaxIntroBody = 589;
constexpr int kRelaxIntroMore = 590;
constexpr int kRelaxIntroMoney = 591;
constexpr int kRelaxIntroPerfect = 592;
constexpr int kIntroBronze = 593;
constexpr int kIntroSilver = 594;
constexpr int kIntroGold = 595;
constexpr int kIntroScore = 596;
constexpr int kModeNoMedal = 597;
constexpr int kModeRelaxMoney = 598;
constexpr int kModeRelaxServed = 599;
constexpr int kModeLevelStart = 600;
constexpr int kModeStart = 601;
constexpr int kModeBestScore = 602;
constexpr int kModeBadgeHeading = 603;
constexpr int kBadgeZero = 604;
constexpr int kModeNextBadge = 605;
constexpr int kModeAllBadges = 606;
constexpr int kBadgeHuge = 607;
constexpr int kModeChallengeTitle = 608;
constexpr int kModeRelaxTitle = 609;
// Medals.
constexpr int kNoMedal = 610;
constexpr int kMedalFirst = 611;
constexpr int MedalName(int medal) { return kMedalFirst + medal; }
constexpr int kChallengeMedalProgress = 616;
constexpr int kRelaxMedalProgress = 617;
// Options dialog: the framework's 14 texts, then the game's extras.
constexpr int kOptionsFirst = 618;
constexpr int kOptionsLast = 631;
constexpr int kOptionsRecipes = 632;
constexpr int kOptionsJukebox = 633;
constexpr int kOptionsRestartLevel = 634;
constexpr int kOptionsChangeLevel = 635;
constexpr int kOptionsStretch = 636;
// Jukebox: song titles at 629 + song id for the songs 10 to 15.
constexpr int kJukeboxTitle = 637;
constexpr int kJukeboxText = 638;
constexpr int kSongTitleBase = 629;
constexpr int kFirstSongId = 10;
constexpr int kLastSongId = 15;
// A song id outside the six shipped songs gives -1, an entry that reads empty,
// so that a later song never shows the shuffle label or a profile text.
constexpr int SongTitle(int songId)
{
    return songId >= kFirstSongId && songId <= kLastSongId ? kSongTitleBase + songId : -1;
}
constexpr int kJukeboxShuffle = 645;
// Profiles: 646 must stay empty (a text would create a player silently).
constexpr int kDefaultPlayerName = 646;
constexpr int kProfileFirst = 647;
constexpr int kProfileLast = 659;
// Rank titles, each with its lowest total in "score".
constexpr int kRankBaseFirst = 660;
constexpr int kRankSecondFirst = 698;
constexpr int kRankSecondLast = 709;
constexpr int RankFirst(int game) { return game == 0 ? kRankBaseFirst : kRankSecondFirst; }

// Trophy dialog and trophy progress texts.
constexpr int kTrophyQueueHeader = 710;
constexpr int kTrophyFooter = 711;
constexpr int kTrophyRankHeading = 712;
constexpr int kTrophyRankWas = 713;
constexpr int kTrophyRankNow = 714;
constexpr int kTrophyRankTop = 715;
constexpr int kTrophyRankTotal = 716;
constexpr int kTrophyRankNext = 717;
constexpr int kTrophyHeadingOne = 718;
constexpr int kTrophyHeadingMany = 719;
constexpr int kTrophyFooterLine = 720;
constexpr int kProgressMissingMedals = 721;
constexpr int kProgressStageLevels = 722;
constexpr int kProgressServedType = 723;
constexpr int kProgressServedTypeCount = 724;
constexpr int kProgressItems = 725;
constexpr int kProgressItemsCount = 726;
constexpr int kProgressFiveStar = 727;
constexpr int kProgressServed = 728;
constexpr int kProgressServedCount = 729;
constexpr int kProgressBestTotal = 730;
constexpr int kProgressBestTotalSecond = 731;
constexpr int kCustomerOne = 732;
constexpr int kCustomerSeveral = 733;
constexpr int kLevelOne = 734;
constexpr int kLevelSeveral = 735;
constexpr int kTypeNounFirst = 736;
constexpr int kTypeNounLast = 777;
// The 120 trophies: title S, description S + 1 (kind 9 also the nouns S + 2, S + 3).
constexpr int kTrophyFirst = 778;
constexpr int kTrophyLast = 1065;
// The 24 customer-type trophies.
constexpr int kTrophyTypeFirst = 810;
constexpr int kTrophyTypeLast = 856;

// Credits.
constexpr int kCreditsBack = 1066;
constexpr int kCastTitle = 1067;
constexpr int kCastIntroFirst = 1068;
constexpr int kCastIntroLast = 1073;
constexpr int kCastIntroSecond = 1074;
constexpr int kCreditsJumpLine = 1075;
constexpr int kCreditsClosing = 1076;
constexpr int kCreditLineFirst = 1077;
constexpr int kCreditLineLimit = 1139;  // the lines end with an empty text before this
constexpr int kCastHeading = 1139;
constexpr int kCastFirst = 1140;
constexpr int kCastLast = 1202;
constexpr int kStoryCreditFirst = 1203;
constexpr int kStoryCreditLast = 1214;

// Level descriptions: 120 per game.
constexpr int kLevelDescriptionBase = 1215;
constexpr int kLevelDescriptionSecond = 1335;
constexpr int LevelDescription(int game, int level)
{
    return (game == 0 ? kLevelDescriptionBase : kLevelDescriptionSecond) + level;
}

// Statistics.
constexpr int kStatsTitle = 1455;
constexpr int kStatsEntryFirst = 1456;
constexpr int kStatsEntryLast = 1621;
constexpr int kStatsMoodHeading1 = 1623;
constexpr int kStatsMoodHeading2 = 1624;
constexpr int kStatsAllCustomers = 1625;
constexpr int kStatsMoodRow = 1626;
constexpr int kStatsMoodFirst = 1627;
constexpr int StatsMood(int mood) { return kStatsMoodFirst + mood; }
constexpr int kStatsTotal = 1633;

// Story dialog and the tutorial's banners.
constexpr int kStoryButton = 1634;
constexpr int kStoryHeader = 1636;
constexpr int kStorySkip = 1637;
constexpr int kBannerHints = 1639;
constexpr int kBannerAnnoying = 1640;
constexpr int kBannerDogBag = 1641;
// Tutorial tip titles, tips and bubbles.
constexpr int kTutorialTitleLesson = 1642;
constexpr int kTutorialTitleWorkTable = 1643;
constexpr int kTutorialTitleDone = 1644;
// The ice-cream lesson's flavour names.
constexpr int kTutorialFlavourVanilla = 1645;
constexpr int kTutorialFlavourChocolate = 1646;
constexpr int kTutorialFlavourStrawberry = 1647;
constexpr int kTutorialTextFirst = 1648;
constexpr int kTutorialTextLast = 1749;
// The odd entries of these runs hold the "_alt1" variant of the entry before.
constexpr int kTutorialOvenAltFirst = 1687;
constexpr int kTutorialOvenAltLast = 1701;
constexpr int kTutorialToastAltFirst = 1705;
constexpr int kTutorialToastAltLast = 1727;

// Help pages in mark-up.
constexpr int kHelpMarkupFirst = 1769;
constexpr int kHelpMarkupLast = 1815;
constexpr int kHelpMarkupEnd = 1816;
// First entry of each of the seven pages.
constexpr int kHelpPageStarts[] = {1769, 1772, 1778, 1785, 1795, 1802, 1809};
// Social sharing, single trophy dialog, wait dialog.
constexpr int kSocialButton = 1819;
constexpr int kTrophySingleHeader = 1820;
constexpr int kTrophySingleHeading = 1821;
constexpr int kSocialWaitTitle = 1823;
constexpr int kSocialWaitText = 1824;
// Notices about the save files, and the quit text when the last save failed.
constexpr int kSaveDamagedTitle = 1825;
constexpr int kSaveDamagedText = 1826;
constexpr int kSaveKeptText = 1827;
constexpr int kSaveFailedTitle = 1828;
constexpr int kSaveFailedText = 1829;
constexpr int kQuitTextUnsaved = 1830;
// A player file brought back into the list, a listed player's lost file, an unreadable save folder.
constexpr int kSaveRestoredText = 1831;
constexpr int kSaveMissingText = 1832;
constexpr int kSaveUnreadableTitle = 1833;
constexpr int kSaveUnreadableText = 1834;
// The first lesson's plate bubble naming what the held plate still lacks.
constexpr int kTutorialPlateBacon = 1835;
constexpr int kTutorialPlateOtherEgg = 1836;
constexpr int kTutorialPlateEggs = 1837;
// A save not written because its file could not be read and is left alone.
constexpr int kSaveWithheldText = 1838;
// A save file there but not opened for reading: not told as damaged.
constexpr int kSaveNotReadTitle = 1839;
constexpr int kSaveNotReadText = 1840;
// The names on the closed buildings' boards on the map, stages 2..8.
constexpr int kMapClosedSignFirst = 1841;
constexpr int kMapClosedSignLast = 1847;
// Why a lesson refused a drop or a take: the work table waits for the lesson's end,
// another station for a later step, a customer for the right mouse button.
constexpr int kTutorialRefusedWorkTable = 1848;
constexpr int kTutorialRefusedLater = 1849;
constexpr int kTutorialRefusedRightClick = 1850;
// A save folder that cannot be locked.
constexpr int kSaveUnlockedTitle = 1851;
constexpr int kSaveUnlockedText = 1852;
// A save file that is a link to a file that holds no save, left alone.
constexpr int kSaveLinkKeptText = 1853;
// More reasons: a right click where the step wants a plain click, a place used earlier in the
// lesson and not again, a place no step of the lesson uses, the other oven, a customer who did
// not order the item, a place that does not take it, a right click that finds no place, a click
// beside the item on a station.
constexpr int kTutorialRefusedLeftClick = 1854;
constexpr int kTutorialRefusedNotNow = 1855;
constexpr int kTutorialRefusedAfterLesson = 1856;
constexpr int kTutorialRefusedOtherOven = 1857;
constexpr int kTutorialRefusedNotOrdered = 1858;
constexpr int kTutorialRefusedNoPlace = 1859;
constexpr int kTutorialRefusedNoRightClickPlace = 1860;
constexpr int kTutorialRefusedOffTheItem = 1861;
// Why a lesson went back after a thrown item: the robot brings it again, or the order starts over.
constexpr int kTutorialRetried = 1862;
constexpr int kTutorialRestarted = 1863;
// The machine lesson's "pick up the next one" with the machine already done: soda, fries.
constexpr int kTutorialSodaNextDone = 1864;
constexpr int kTutorialFriesNextDone = 1865;
// Why the belt did not take an item the lesson let the player put on it: no room at that spot.
constexpr int kTutorialRefusedBeltNoRoom = 1866;
// The toaster lesson's add-the-other-item bubbles while that item still toasts: with the plate
// in the hand, and with the plate put down (each with its toast variant after it).
constexpr int kTutorialToastWaitAdd = 1867;
constexpr int kTutorialToastWaitAgain = 1869;
// Why a lesson's oven refuses the cooked item in the hand, though a later step puts the raw one in.
constexpr int kTutorialRefusedCooked = 1871;
// Why a lesson answers an empty-handed click on a place that holds nothing to take.
constexpr int kTutorialRefusedNothingThere = 1872;
// The toaster lesson's "while it toasts" bubble once the first item is golden (toast variant after it).
constexpr int kTutorialToastPlateGolden = 1873;

// One past the last entry the game reads.
constexpr int kStringCount = 1875;

} // namespace StringId
} // namespace Kova
