// Helpers of the PIN policy texts that name sets of character classes.
#pragma once

#include <wx/string.h>

#include <cstdint>

// The number of bits set in the value.
int32_t CountBits(uint8_t value);

// The separator in front of item `index` of a list of `count` items: none before
// the first, " and " before the last, ", " otherwise (translated).
wxString ListSeparator(uint8_t index, uint8_t count);

// The names of the classes in the mask ("downcase letters, upcase letters and
// numbers"), or "nothing" for an empty mask, translated. The class of other
// bytes has no name.
wxString DescribeClassSet(uint8_t mask);
