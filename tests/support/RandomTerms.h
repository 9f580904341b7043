#pragma once
// Random balanced terms for the tests and benchmarks of the engine.
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

// A balanced term of at least Length characters in the cross characters Open and Close, built as
// a random walk in which a position closes a cross (three in ten, while one is open), opens one
// (three in ten) or holds one of Letters; the crosses still open at Length are closed. Its
// crosses nest deep, hundreds of levels for a million characters.
inline std::string RandomBalancedTerm(std::mt19937& Random, std::size_t Length,
                                      std::string_view Letters, char Open = '[', char Close = ']') {
  std::string term;
  std::size_t open = 0;
  while (term.size() < Length || open > 0) {
    const unsigned choice = Random() % 10;
    if (term.size() >= Length || (choice < 3 && open > 0)) {
      term += Close;
      --open;
    } else if (choice < 6) {
      term += Open;
      ++open;
    } else {
      term += Letters[Random() % Letters.size()];
    }
  }
  return term;
}
