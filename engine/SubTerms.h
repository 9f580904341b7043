#pragma once
// Inside the engine: the top-level sub-terms of a space taken out of a text or kept where two
// texts share them, as binding a letter of a pattern needs. Only the engine and its tests include
// this; the public face is U_Term.h.
#include "engine/U_Term.h"

#include <cstddef>
#include <string>
#include <string_view>

// Removes from Text every top-level sub-term equal to one of Value's; AllFound tells whether every
// sub-term of Value was present.
void SubtractTerms(const std::string& Value, const std::string& Text, TCrosses Crosses,
                   bool& AllFound, std::string& Rest);

// The work of SubtractTerms, returning AllFound. With StopAtMissing the caller only wants Rest
// when everything was found, so the work ends at the first sub-term of Value that is missing.
// A sub-term of Value counts as found only in its first copy, so everything found means distinct
// sub-terms, each equal to a different sub-term of Text: a Value longer than Text cannot succeed.
// Rest keeps the sub-terms of Text that equal no sub-term of Value.
bool SubtractSubTerms(std::string_view Value, std::string_view Text, TCrosses Crosses,
                      bool StopAtMissing, std::string& Rest);

enum class TOrderedSubtraction { Missing, AllFound, ValueUnordered };

// SubtractSubTerms that stops at the first missing sub-term, for a Text whose sub-terms stand in
// C5's order without repeats, as every space of a term that C5 left unchanged does. When Value's
// sub-terms are in that order too, one merge of the two lists finds them all or shows the first
// one missing, mostly after a few sub-terms, without a set of Text's sub-terms. Value's order is
// checked on the way; ValueUnordered leaves the question to SubtractSubTerms. Read tells how many
// characters of the two texts the merge read.
TOrderedSubtraction SubtractFromOrdered(std::string_view Value, std::string_view Text,
                                        TCrosses Crosses, std::string& Rest, std::size_t& Read);

// The top-level sub-terms of B (in B's order, with B's repeats) that equal a sub-term of A.
std::string IntersectTerms(std::string_view A, std::string_view B, TCrosses Crosses);
