/*
 * Defines the fixed entry texts of the drop-down lists, in the order ChoiceEntries::fill adds
 * them. The tables that carry item data pair each text with the code a record holds, so their
 * codes may have gaps. The plain tables carry only text, and those lists are matched by position.
 * Each text becomes a list entry through Latin-1 decoding, byte by byte.
 */
#include "catalogues/ChoiceTables.h"

// The game has no attack mode 2, so no entry carries it.
const std::array<Choice, 8> attackModes = {{
    {"None", 0},
    {"Punch", 1},
    {"Swing", 3},
    {"Thust", 4},
    {"Throw", 5},
    {"Shoot", 6},
    {"Burst", 7},
    {"Flame", 8},
}};

// Effect numbers 0, 5, 16-23 and 31-46 are not projectiles a weapon can fire.
const std::array<Choice, 26> firingEffects = {{
    {"None", -1},
    {"Rocket", 1},
    {"Plasma Ball", 2},
    {"Explosion", 3},
    {"Blood", 4},
    {"Knife", 6},
    {"Spear", 7},
    {"EMP Explosion", 8},
    {"Laser Blast", 9},
    {"Plasma Blast", 10},
    {"Explosion2", 11},
    {"Scroll Blocker", 12},
    {"Electricity Bolt", 13},
    {"Explosion3", 14},
    {"Explosion4", 15},
    {"Flare", 24},
    {"Grenade", 25},
    {"Rock", 26},
    {"Explosion5", 27},
    {"Explosion6", 28},
    {"Explosion7", 29},
    {"Molotov Cocktail", 30},
    {"Robot Rocket", 47},
    {"Ka-Pow!", 48},
    {"Plant Spike", 49},
    {"Dual Plasma Ball", 50},
}};

// Matched by position: an entry's index is the value, so "Fire" stands for 2 and "Explosion" for
// 6.
const std::array<std::string_view, 7> damageTypes = {
    "Normal", "Laser", "Fire", "Plasma", "Electrical", "EMP", "Explosion",
};

// Both WeaponCaliber and AmmoCaliber get a separate list built from this table. Each list's
// positions are 0 to 18, and an extra entry, when one is added, lands at 19.
const std::array<std::string_view, 19> calibres = {
    "None",    "Rocket", "Flamethrower Fuel", "C Energy Cell", "D Energy Cell", ".223", "5mm",
    ".40 cal", "10mm",   ".44 cal",           "14mm",          "12-gauge",      "9mm",  "BB",
    ".45 cal", "2mm",    "4.7mm caseless",    "HN needler",    "7.62mm",
};

// Matched by position, with "None" at 0; "Rocket Launcher" at 10 is the highest value the table
// itself covers.
const std::array<std::string_view, 11> holdAnimations = {
    "None",           "Knife",     "Bat",     "Sledgehammer", "Spear",           "Hand Gun",
    "Sub-machinegun", "Small Gun", "Big Gun", "Minigun",      "Rocket Launcher",
};

// Position - 1 is the stat number the game uses.
const std::array<std::string_view, 39> drugStats = {
    "None",
    "Strength",
    "Perception",
    "Endurance",
    "Charisma",
    "Intelligence",
    "Agility",
    "Luck",
    "Maximum Hit Points",
    "Maximum Action Points",
    "Armor Class",
    "Unarmed Damage",
    "Melee Damage",
    "Carry Weight",
    "Sequence",
    "Healing Rate",
    "Critical Chance",
    "Better Criticals",
    "Damage Threshold",
    "Damage Threshold Laser",
    "Damage Threshold Fire",
    "Damage Threshold Plasma",
    "Damage Threshold Electrical",
    "Damage Threshold EMP",
    "Damage Threshold Explosion",
    "Damage Resistance",
    "Damage Resistance Laser",
    "Damage Resistance Fire",
    "Damage Resistance Plasma",
    "Damage Resistance Electrical",
    "Damage Resistance EMP",
    "Damage Resistance Explosion",
    "Radiation Resistance",
    "Poison Resistance",
    "Age",
    "Gender",
    "Current Hit Points",
    "Current Poison Level",
    "Current Radiation Level",
};
