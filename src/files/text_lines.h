// The line-by-line text files of the editor (the settings file, the librarian's file lists).
// They are written with a carriage return and line feed after every line and read with either
// ending, so a file edited on another system still reads the same.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "device/layout.h"

namespace quillon {

// The lines of a text, first line first: cut at each line feed, one carriage return before it
// dropped. A last line without an ending counts; an empty text has no lines. Stops after
// maxLines lines. Any bytes are taken as they are (NULs included).
std::vector<std::string> splitLines(std::span<const Byte> text,
                                    std::size_t maxLines = std::numeric_limits<std::size_t>::max());
// Each line followed by a carriage return and line feed.
std::vector<Byte> joinLines(std::span<const std::string> lines);

}  // namespace quillon
