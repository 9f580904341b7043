#pragma once
// The counting search: the exact number of assignments under which a term is marked, and the
// first of them in a fixed order, for terms whose decision diagram would not stay small (52
// letters of loose clauses, thousands of exactly-one groups).
//
// The term is read as logic into clauses: every cross whose space holds more than one sub-term
// gets a variable of its own that is defined to equal the "or" of that space (both directions,
// so it is fixed by the term's variables and the count is not changed by it), and identical
// spaces share it. Where a space's value is demanded outright (the whole term marked, a cross
// in it unmarked ...) the demand is written directly as clauses, which keeps a puzzle's
// conditions plain clauses over its letters.
//
// The search decides the term's own variables only, propagates units through two watched
// literals per clause, splits what is left into independent components (whose counts multiply)
// and remembers the count of every component it met, keyed by its variables and clauses. Listing
// walks the variables in their order and asks the count of what is left before it enters a
// branch, so it never walks into a branch without solutions and costs at most one count per
// variable and listed row.
#include "engine/TermVariables.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCountingSearch {
public:
  // Reads the balanced Term. StopRequested is asked every few thousand steps; when it returns
  // true the search ends with the stop error "Umformung abgebrochen".
  TCountingSearch(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables,
                  std::function<bool()> StopRequested = {});
  ~TCountingSearch();
  TCountingSearch(const TCountingSearch&) = delete;
  TCountingSearch& operator=(const TCountingSearch&) = delete;

  // The assignments of the Variables.Count variables under which the term is marked; exact up
  // to 2^64 - 1, which it stays at for more.
  std::uint64_t Count();

  // The first Cap of those assignments, each as the ascending variables that are true in it.
  // The order is that of counting through the variables in turn, the first one deciding first:
  // true before false when TrueFirst, else false before true.
  std::vector<std::vector<int>> List(std::size_t Cap, bool TrueFirst);

private:
  class TSearch;
  std::unique_ptr<TSearch> FSearch;
};
