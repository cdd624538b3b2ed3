/*
 * One loop serves both forms: the first hands a fresh vector to the second.
 */
#include "Constants/TextSplit.h"

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> tokens;
    return split(text, delimiter, tokens);
}

std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out) {
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(delimiter, from);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(from, end - from));
        // For "a|" from becomes 2, the text's size, which ends the loop.
        from = end + 1;
    }
    return out;
}
