#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text typed by the player ends up in the save files, which are XML 1.0: a
// name, a card serial. These tell what such a file can hold as it is and keep
// cuts on whole characters.

// True for valid UTF-8 (shortest forms, no surrogates, nothing past
// U+10FFFF) without control characters (C0, DEL, C1) and without U+FFFE or
// U+FFFF, which no XML 1.0 document may hold.
bool xmlPrintable(std::string_view text);

// The last `count` characters of `text`, whole. A byte that starts no valid
// sequence and a character xmlPrintable refuses are left out, so the result
// is always xmlPrintable, whatever `text` holds.
std::string printableTail(std::string_view text, std::size_t count);
