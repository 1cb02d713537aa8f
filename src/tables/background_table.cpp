#include "background_table.h"

namespace velmora {

// Modifiers stand in the order they are applied; an amount of 0 marks an unused slot.
// clang-format off
const std::array<BackgroundRow, 38> background_table{{
    {"No Background", "None",
     {{}},
     {{}},
     "No significant background"},
    {"Apprentice to a Shopkeeper", "apprentice to a shopkeeper",
     {{{Stat::DX, -1}}},
     {{{Skill::haggle, 0.25}}},
     "Spending your whole childhood inside a shop made you shrewd (+1 rank in Haggle) but "
     "awkward (-1 Dexterity)."},
    {"Army Training", "army training",
     {{{Stat::DX, -1}, {Stat::ST, 1}}},
     {{{Skill::bow, 0.25}, {Skill::melee, 0.25}}},
     "You recieved some Army training during your youth and learned sword and bow (+1 "
     "Strength, +1 rank in Melee and Bow). Flat feet ended your service early, and your "
     "footwork never recovered (-1 Dexterity)."},
    {"Beat with an Ugly Stick", "Beat with an Ugly Stick",
     {{{Stat::ST, 2}, {Stat::DX, 2}, {Stat::BE, -6}}},
     {{{Skill::bow, 0.25}, {Skill::melee, 0.25}, {Skill::dodge, 0.25}, {Skill::throwing, 0.25}}},
     "You are Ugly. There is just no kinder way to say it. Children cry when you pass by, dogs "
     "growl at you, and strangers reach for their weapons (-6 Beauty). Being mocked and "
     "challenged every single day of your life has made you hard, though: you have fought so "
     "often that your body and your reflexes have toughened (+2 Strength, +2 Dexterity), and "
     "you gain 1 rank in every combat skill: Bow, Melee, Dodge and Throwing."},
    {"Bookworm", "Bookworm",
     {{{Stat::IN, 1}, {Stat::PE, -1}}},
     {{}},
     "You have spent most of your life with your nose in a book. This sharpened your mind (+1 "
     "Intelligence) but left you short-sighted (-1 Perception)."},
    {"Born Under a Sign", "Born Under a Sign",
     {{}},
     {{}},
     "You were born during an astronomical event of rare power. Your critical hits and misses "
     "come less often, but when they come, they are spectacular."},
    {"Bully", "Bully",
     {{{Stat::ST, 1}, {Stat::IN, -1}}},
     {{}},
     "You were the class bully, big for your age and quick with your fists. Picking on weaker "
     "children built up your muscles (+1 Strength), but you skipped so many lessons that it "
     "shows (-1 Intelligence)."},
    {"Charlatan's Protege", "Charlatan's Protege",
     {{{Stat::CH, 6}, {Stat::ST, -2}, {Stat::CN, -2}}},
     {{{Skill::bow, -0.25}, {Skill::melee, -0.25}, {Skill::dodge, -0.25}, {Skill::throwing, -0.25}}},
     "Having been convinced by a travelling pedlar to leave military school and to become his "
     "apprentice, you learned to talk your way into and out of anything (+6 Charisma). Soft "
     "living on the road cost you your drill (-2 Strength, -2 Constitution) and 1 rank in each "
     "combat skill."},
    {"Child of a Hero", "Child of a Hero",
     {{}},
     {{}},
     "You start with your father's Magick sword and his famous name. People expect great "
     "things of you, and any evil deed that you commit will meet with a much harsher reaction "
     "than usual."},
    {"Clanless Dwarf", "Clanless Dwarf",
     {{}},
     {{{Skill::repair, -0.5}, {Skill::firearms, -0.5}, {Skill::picklocks, -0.5}, {Skill::adtraps, -0.5}}},
     "Your parents did not belong to any dwarven clan, so you never learned the clan crafts: "
     "you lose the dwarven Tech skill bonus (-2 ranks). You do own a fine dwarven hammer."},
    {"Debutante", "Debutante",
     {{{Stat::BE, 3}, {Stat::CH, 3}, {Stat::ST, -1}, {Stat::DX, -1}}},
     {{{Skill::bow, -0.5}, {Skill::melee, -0.5}, {Skill::dodge, -0.5}, {Skill::throwing, -0.5}}},
     "Your family is one of the leading families of Velmora, and you were raised for the "
     "ballroom. You are lovely and charming (+3 Beauty, +3 Charisma), but soft hands and satin "
     "slippers have cost you (-1 Strength, -1 Dexterity) and 2 ranks in every combat skill."},
    {"Disenfranchised Gnome", "Disenfranchised Gnome",
     {{{Stat::ST, 1}}},
     {{{Skill::haggle, -0.5}}},
     "You are not a part of the gnome merchant class; you are a day labourer. Hard work has "
     "made you strong (+1 Strength) but you have no head for trade (-2 ranks in Haggle)."},
    {"Elvish Blood", "Elvish Blood",
     {{{Stat::DX, 1}}},
     {{{Skill::repair, -0.5}, {Skill::firearms, -0.5}, {Skill::picklocks, -0.5}, {Skill::adtraps, -0.5}}},
     "Your fathers's great-grandmother was an Elf. Her blood gives you grace (+1 Dexterity) "
     "and better magickal aptitude, but machines baffle you: -2 ranks in each of the Tech "
     "skills."},
    {"Extreme Personality", "Extreme Personality",
     {{}},
     {{}},
     "You possess an extreme personality. People either love you or hate you; nobody who meets "
     "you ever stays indifferent for long."},
    {"Factory Escapee", "Factory Escapee",
     {{{Stat::ST, 1}}},
     {{}},
     "You were a slave in a factory until you fled. You have little money, but labour made you "
     "strong (+1 Strength)."},
    {"Feral Child", "Feral Child",
     {{{Stat::DX, 3}, {Stat::IN, -6}}},
     {{{Skill::prowling, 0.25}, {Skill::pickpocket, 0.25}, {Skill::persuasion, -0.25}, {Skill::haggle, -0.25}}},
     "As an infant, your parents abandoned you in the wilderness, where a pack of wolves "
     "raised you as one of their own. You move like a wild animal (+3 Dexterity) and gain 1 "
     "rank each in Prowling and Pick Pocket, but you never learned to think like people do (-6 "
     "Intelligence) and you lose 1 rank each in Persuasion and Haggle. Even now you prefer raw "
     "meat. You start the game with only half the usual starting wealth, since wolves have no "
     "use for coin."},
    {"Foppish Elf", "Foppish Elf",
     {{{Stat::DX, -1}}},
     {{{Skill::persuasion, 0.5}}},
     "Raised in the city, you lose the elven Dexterity bonus (-1 Dexterity) but gain 2 ranks "
     "in Persuasion."},
    {"Freed Bodyguard", "Freed Bodyguard",
     {{{Stat::IN, -1}}},
     {{}},
     "Your Gnomish master recently died, and his last will set you free and left you a small "
     "gift for your loyal service. Years of doing only what you were told have left your mind "
     "a bit slow (-1 Intelligence)."},
    {"Halfling Orphan", "Halfling Orphan",
     {{{Stat::IN, -1}}},
     {{{Skill::pickpocket, 0.5}}},
     "Abandoned in a large city as a child, you survived by stealing whatever you could. You "
     "gain 2 ranks in Pick Pocket, but years of hunger cost you a point of Intelligence (-1)."},
    {"Hyperactive", "Hyperactive",
     {{{Stat::DX, 1}, {Stat::CH, -1}}},
     {{}},
     "You are constantly busy. Your Dexterity is raised by 1, but your restless fidgeting soon "
     "wearies other people (-1 Charisma)."},
    {"Inheritance", "Inheritance",
     {{{Stat::WP, -1}}},
     {{}},
     "You were orphaned as a young child, but your parents left you a fortune in gold and "
     "lands. You start out with twice the usual starting wealth, but a soft and easy life has "
     "weakened your resolve (-1 Willpower)."},
    {"Lady 's Man", "Lady's Man",
     {{{Stat::BE, 6}, {Stat::CH, -3}, {Stat::ST, -2}, {Stat::DX, -1}}},
     {{{Skill::bow, -0.25}, {Skill::melee, -0.25}, {Skill::dodge, -0.25}, {Skill::throwing, -0.25}}},
     "Women swoon whenever they are near you, and you know it (+6 Beauty). Men find you "
     "unbearable (-3 Charisma), and a life in parlours instead of training yards has made you "
     "soft (-2 Strength, -1 Dexterity, -1 rank in each combat skill)."},
    {"Professional Knife Tosser", "Professional Knife Tosser",
     {{{Stat::PE, -1}}},
     {{{Skill::throwing, 0.25}}},
     "You used to work as a knife thrower in a travelling circus until one bad throw cost you "
     "an eye. You lose 1 Perception, but keep your skill with a blade (+1 rank in Throwing)."},
    {"Raised by Elves", "Raised by Elves",
     {{}},
     {{{Skill::repair, -0.25}, {Skill::firearms, -0.25}, {Skill::picklocks, -0.25}, {Skill::adtraps, -0.25}}},
     "You start with a wonderful suit of magickal elvish chain mail, but you lose 1 rank in "
     "all tech skills."},
    {"Raised by Monks", "Raised by Monks",
     {{{Stat::PE, 1}}},
     {{}},
     "Piety has its advantages and disadvantages. Years of silent prayers have sharpened your "
     "senses (+1 Perception), but you start with one quarter of the usual starting wealth."},
    {"Raised by Orcs", "Raised by Orcs",
     {{{Stat::ST, 2}, {Stat::PE, 2}, {Stat::CH, -6}}},
     {{{Skill::bow, 0.25}, {Skill::melee, 0.25}, {Skill::dodge, 0.25}, {Skill::throwing, 0.25}}},
     "You were a runaway orphan, homless and starving, when an orc family took you in and "
     "raised you as their own. Orcish life made you strong and watchful (+2 Strength, +2 "
     "Perception) and gave you 1 rank in each combat skill, but your manners are orcish too, "
     "and civilised folk find you repellent (-6 Charisma). You still settle disputes with your "
     "fists."},
    {"Raised in the Pits", "Raised in the Pits",
     {{{Stat::ST, 2}, {Stat::DX, 2}, {Stat::IN, -6}}},
     {{{Skill::bow, 0.25}, {Skill::melee, 0.25}, {Skill::dodge, 0.25}, {Skill::throwing, 0.25}}},
     "Being a veteran in the local fighting pits has made you strong and quick (+2 Strength, "
     "+2 Dexterity, +1 rank in each combat skill). Far too many hard blows to the head have "
     "taken their toll, though (-6 Intelligence)."},
    {"Raised by Snake Handlers", "Raised by Snake Handlers",
     {{{Stat::BE, -1}}},
     {{}},
     "You recieve a 20% increase in poison resistance from years of snake bites, but the scars "
     "they left behind have done your looks no favours (-1 Beauty)."},
    {"Ran Away with the Circus", "Ran Away with the Circus",
     {{{Stat::ST, 6}, {Stat::IN, -2}, {Stat::WP, -3}, {Stat::PE, -1}}},
     {{}},
     "Having run away with a local circus troupe, you spent years lifting weights and "
     "wrestling bears (+6 Strength). The circus life left little time for study or for "
     "reflection (-2 Intelligence, -3 Willpower, -1 Perception)."},
    {"Rare Half-Ogre Birth", "Rare Half-Ogre Birth",
     {{{Stat::IN, 2}, {Stat::CN, -1}, {Stat::ST, -1}}},
     {{}},
     "You were born to a human mother and raised in a city, far from your father's ogre clan. "
     "Schooling made you bright for a half-ogre (+2 Intelligence), but city life left you "
     "smaller and weaker than others of your kind (-1 Constitution, -1 Strength)."},
    {"Sent to Charm School", "Sent to Charm School",
     {{{Stat::BE, 1}, {Stat::CH, 1}, {Stat::IN, -1}, {Stat::ST, -1}}},
     {{}},
     "Instead of a general education, you went to charm school. You gained polish (+1 Beauty, "
     "+1 Charisma) but lost some brains and brawn (-1 Intelligence, -1 Strength)."},
    {"Sheltered Childhood", "Sheltered Childhood",
     {{{Stat::ST, -6}, {Stat::IN, 2}, {Stat::WP, 2}, {Stat::PE, 1}}},
     {{}},
     "You were cooed and coddled incessantly as a child and never allowed to lift anything "
     "heavier than a book (-6 Strength). All that care did give you a keen and steady mind (+2 "
     "Intelligence, +2 Willpower, +1 Perception)."},
    {"Sickly", "Sickly",
     {{{Stat::IN, 6}, {Stat::ST, -2}, {Stat::CN, -4}, {Stat::DX, -1}}},
     {{}},
     "Mother Nature can be a harsh mistress. You were a sickly child with a weak immune system "
     "and spent your early years in bed, catching every sickness (-2 Strength, -4 "
     "Constitution, -1 Dexterity). With nothing to do but read and think, your mind grew sharp "
     "(+6 Intelligence)."},
    {"Special Person", "Special Person",
     {{{Stat::IN, -2}}},
     {{}},
     "You have suffered congenital brain damage. You lose 2 Intelligence, but good deeds earn "
     "you more praise than usual."},
    {"Suppressed Orcish Looks", "Suppressed Orcish Looks",
     {{{Stat::BE, 1}, {Stat::CH, -1}}},
     {{}},
     "You do not really look very orcish, and some call you handsome (+1 Beauty), but you are "
     "as surly as the rest of your kind (-1 Charisma)."},
    {"Tough Hide", "Tough Hide",
     {{{Stat::BE, -1}}},
     {{}},
     "You were born with thick, brutish skin that turns blows aside. You resist damage better "
     "than most, but your hide is an eyesore (-1 Beauty)."},
    {"Troll Offspring", "Troll Offspring",
     {{{Stat::BE, -4}, {Stat::CH, -4}, {Stat::ST, 2}, {Stat::CN, 2}, {Stat::DX, 1}}},
     {{}},
     "The gods frowned upon you when you were born: you look and act like a troll, with grey, "
     "warty skin, long arms and the table manners of a wild beast (-4 Beauty, -4 Charisma). "
     "Villagers and bounty hunters have chased you all your life, and surviving the hunt has "
     "made you strong, tough and quick (+2 Strength, +2 Constitution, +1 Dexterity)."},
    {"Wild half - ogre", "Wild half-ogre",
     {{{Stat::WP, 1}, {Stat::CH, -1}}},
     {{}},
     "You were born to an Ogre clan and raised among them until you were recently civilised. "
     "Life in the clan hardened your will (+1 Willpower), and your manners still need a great "
     "deal of polish (-1 Charisma)."},
}};
// clang-format on

} // namespace velmora
