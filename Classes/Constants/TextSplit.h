#pragma once
#include <string>
#include <vector>

// The tokens of `text` read as lines that end at `delimiter`: every delimiter
// ends a token, so adjacent delimiters and a leading one give empty tokens
// (kept); a delimiter at the very end gives no empty last token; an empty
// text gives no token. "a||b|" -> {"a", "", "b"}.
std::vector<std::string> split(const std::string& text, char delimiter);
// The same tokens appended to `out`; returns `out`.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out);
