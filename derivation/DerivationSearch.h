#pragma once
// Finding a derivation between two forms: one rule at one place a step, forward or backward, each
// step followed by the C5 passes that bring its result into canonical order. Forms of different
// value have none, which their value tells at once; for the others a search grows from both ends
// until they meet, bounded in the length of the forms it goes through, the number of forms it
// visits and its time.
#include "engine/TermValue.h"
#include "engine/U_Term.h"
#include "export/U_Derivation.h"

#include <cstddef>
#include <functional>
#include <string>

struct TDerivationLimits {
  // A search visits forms at about this rate; its number of forms follows its time, so that a
  // longer time is spent on more forms (200000 at the default ten seconds).
  static constexpr std::size_t FormsPerSecond = 20'000;
  // A form kept costs about 200 bytes: the forms a long time allows are held to this many.
  static constexpr std::size_t MostAutomaticForms = 2'000'000;
  static constexpr double DefaultTimeLimit = 10;
  // The forms a derivation goes through may be this much longer than the longer of its two ends:
  // room for a rule read backward to put in what a later step takes out.
  static constexpr std::size_t DefaultLengthMargin = 12;
  // Every form the search visits is tried with every rule at every place, which for a form of
  // thousands of characters would take longer than anyone waits for a step: longer ends are
  // refused at once.
  static constexpr std::size_t MaxEndLength = 1000;

  // 0: the longer end's length plus DefaultLengthMargin.
  std::size_t MaxTermLength = 0;
  // 0: FormsPerSecond for each second of TimeLimit, at most MostAutomaticForms.
  std::size_t MaxForms = 0;
  double TimeLimit = DefaultTimeLimit; // seconds
};

enum class TDerivationOutcome {
  Found,     // Steps lead from the start to the goal
  Different, // the forms differ in value, as Comparison shows
  NotFound,  // same value, but no derivation within the bounds
};

struct TDerivationSearch {
  TDerivationOutcome Outcome = TDerivationOutcome::NotFound;
  // "Eingabe" with the start as given, the steps, "Ende" with the goal in canonical order.
  TDerivation Steps;
  TTermComparison Comparison;
  // The bounds the search kept to and how many forms it visited.
  std::size_t MaxTermLength = 0;
  std::size_t MaxForms = 0;
  double TimeLimit = 0;
  std::size_t FormsVisited = 0;
};

// Searches a derivation from Start to Goal (both read as the converter reads its input) with the
// rules of Patterns, written in "[" and "]". StopRequested, polled now and then, ends the search
// with the error "Suche abgebrochen". Throws a German error for an unbalanced form and for one
// longer than MaxEndLength.
TDerivationSearch FindDerivation(const std::string& Start, const std::string& Goal,
                                 const TPatterns& Patterns, const TDerivationLimits& Limits = {},
                                 const std::function<bool()>& StopRequested = {});

// "Keine Herleitung innerhalb der Grenzen gefunden: ..." naming the bounds of Search (UTF-8).
std::string NotFoundText(const TDerivationSearch& Search);
