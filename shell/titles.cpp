/*
 * Holds the fixed title and notice texts, and fits a text to an exact width.
 */
#include "shell/titles.h"

namespace shell {

// Code page 437 has no trademark sign; "(tm)" stands in for it.
const char* const kTitleLine1 = "   Marsh Gem(tm) Video Poker  on the Bayou";
const char* const kTitleLine2 = "   5 Card Draw  JOKER WILD!    Release 1.0";
const char* const kTitleLine3 = "   Copyright (C) 1991 Cattail Hollow Games";
const char* const kTitleLine4 = "   All Rights Reserved.  Fenwick Landing.";
const char* const kNoticeLine5 = "    Notice:  Free to play, copy, change and";
const char* const kNoticeLine6 = "    give away, as the terms of use in Help";
const char* const kNoticeLine7 = "    say (the MIT licence).";

std::string padTo(std::string text, size_t width) {
    // The cut must come first: the sizes are unsigned, so a longer text would make the padding
    // count wrap. At width 4, "abcdef" gives "abcd" and "ab" gains two spaces.
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

}  // namespace shell
