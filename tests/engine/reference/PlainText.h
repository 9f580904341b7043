#pragma once
// The few text operations the plain engine's steps share, written for it alone.
#include <string>
#include <vector>

namespace PlainEngine {

// Text with every occurrence of From replaced by To: left to right, without overlaps, the
// inserted text not searched again. An empty From changes nothing.
std::string ReplaceAll(const std::string& Text, const std::string& From, const std::string& To);

// Takes the text before the first Separator off List, without the blanks (code 32 and below) at
// its ends; List loses it and the Separator. Without a Separator the field is all of List, and
// List becomes empty.
std::string SplitFirstField(std::string& List, const std::string& Separator);

// The top-level sub-terms of a space, read left to right with a level that goes up at each
// opening and down at each closing character: a sub-term ends whenever the level is back at 0.
// What is left at the end without the level getting back to 0 is not a sub-term; it is handed
// back in Unfinished (empty when there is none).
std::vector<std::string> ReadSubTerms(const std::string& Space, char StartCross, char EndCross,
                                      std::string& Unfinished);

} // namespace PlainEngine
