#pragma once
// Inside the engine: a rule applied over the tree of crosses of a term that C5 left unchanged,
// as the rule scan does over its text, with the same result.
//
// A position of the text is a place in a space of the tree: before one of its sub-terms, or at
// its end, where the closing character stands. The scan goes through them in the order of the
// text; a part of a pattern steps over whole sub-terms, a cross character of the pattern enters
// or leaves a cross, and equal texts are equal sub-terms. A replacement builds its crosses of the
// values' sub-terms and copies the crosses on the way from the root down to the match; the crosses
// it does not touch stay as they are, and the text is written once, when a rule has applied.
#include "engine/RuleScan.h"
#include "engine/TermTree.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The branches of the outermost space, and the crosses right inside them, in which a rule was
// found to have no place, by the number of their cross in the tree. A cross keeps its number while
// it is unchanged (C5 takes a cross it remembers as it stands); when C5 moves its crosses into a
// fresh tree, the masks follow them (Follow).
using TBranchPlaces = TCleanCrossMemo<TSubTerm>;

// Whether a rule can be applied over the tree: its pattern, read as text without its letters, is
// whole crosses and closing characters, B0]B1]...]Bh with every B balanced, and so is its
// replacement, with as many closing characters. A match then ends in the space h levels above the
// one it starts in, and the replacement's crosses fit where the match's stood. Any other rule
// would make crosses of what stands beyond the match, which is the text scan's to do.
bool RuleFitsTree(const TPreparedRule& Rule, TCrosses Crosses);

// A term that C5 left unchanged, as its tree: the sub-terms of the outermost space, in Tree, and
// the length of the text they make.
struct TTreeTerm {
  TTermTree& Tree;
  std::vector<TSubTerm>& Root;
  std::size_t Length = 0;
};

// Applies Rule wherever it matches Term, as ApplyPreparedRule does over the term's text, and
// returns the count. Term's root and length follow the replacements; the crosses it held stay in
// the tree as they were. Places, when given, is what the cycles keep, and RuleIndex the rule's
// place in its rule set.
int ApplyRuleOnTree(TTreeTerm& Term, const TPreparedRule& Rule, TCrosses Crosses,
                    const TTransformOptions& Options, TWorkMeter& Work, TBranchPlaces* Places,
                    std::size_t RuleIndex);
