#pragma once
// Small string helpers on which the field-list encoding, the transformation driver and the
// puzzle code rest. Strings hold one-byte (Latin-1) characters.
#include <string>
#include <vector>

// True when the first Prefix.size() characters of Text equal Prefix, ignoring case
// (Latin-1 letters included). An empty Prefix gives true.
bool StartsWithText(const std::string& Prefix, const std::string& Text);

// Takes the first field off List: the text before the first occurrence of Separator, trimmed of
// characters of code 32 and below at both ends. List loses that text and the separator; without
// a separator the field is the whole List, trimmed, and List becomes empty.
std::string SplitFirstField(std::string& List, const std::string& Separator);

// The fields in order, each followed by Separator.
std::string JoinFields(const std::vector<std::string>& Fields, const std::string& Separator);

// Replaces every occurrence of From in Text by To: left to right, without overlaps, the inserted
// text not searched again. An empty From changes nothing.
std::string ReplaceText(const std::string& Text, const std::string& From, const std::string& To);
