#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Texts are kept in UTF-8; lengths and limits count characters, not bytes.
inline bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

inline std::size_t character_count(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        n += starts_character(c) ? 1 : 0;
    return n;
}

// Where character `index` of `text` starts, in bytes; the size of `text` past its end.
inline std::size_t character_offset(std::string_view text, std::size_t index)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (starts_character(text[i]) && characters++ == index)
            return i;
    return text.size();
}

// The first `limit` characters of `text`.
inline std::string first_characters(std::string_view text, std::size_t limit)
{
    return std::string(text.substr(0, character_offset(text, limit)));
}

} // namespace velmora
