#pragma once
#include <array>
#include <cstdint>

#include "control_id.h"

namespace velmora {

// The eight primary statistics, in the order of the race table's columns.
enum class Stat : std::uint8_t { ST, DX, CN, BE, IN, WP, PE, CH };
inline constexpr int stat_count = 8;

// The base and the adjusted statistic fields, indexed by Stat.
inline constexpr std::array<Id, stat_count> base_fields{Id::Strength,   Id::Dexterity,    Id::Constitution,
                                                        Id::Beauty,     Id::Intelligence, Id::Willpower,
                                                        Id::Perception, Id::Charisma};
inline constexpr std::array<Id, stat_count> adjusted_fields{Id::Adjstrength,   Id::Adjdexterity,    Id::Adjconstitution,
                                                            Id::Adjbeauty,     Id::Adjintelligence, Id::Adjwillpower,
                                                            Id::Adjperception, Id::Adjcharisma};

// The sixteen skills, in the order of their counters (the skill table's order).
// clang-format off
enum class Skill : std::uint8_t {
    bow, dodge, melee, throwing, backstab, pickpocket, prowling, spottrap,
    gambling, haggle, heal, persuasion, repair, firearms, picklocks, adtraps,
};
// clang-format on
inline constexpr int skill_count = 16;

} // namespace velmora
