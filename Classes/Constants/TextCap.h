#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text fields of the records have fixed capacities (a capacity counts the
// terminating byte of the stored form, as the save files were sized). capText
// keeps at most capacity - 1 bytes and never cuts a UTF-8 sequence in half.
std::string capText(std::string_view text, std::size_t capacity);
