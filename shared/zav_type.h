#pragma once

// The names of the zav types by number.
inline constexpr int zav_types = 13;
inline constexpr const char* ZAV_TYPE[zav_types] = {
    "NULL", "BODY", "MIND", "NICE", "FOUL", "HEAT", "DAMP", "SOUND", "ELECTRIC", "COLD", "BOTANY", "GEOLOGY", "STEEL",
};
