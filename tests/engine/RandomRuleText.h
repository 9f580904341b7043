#pragma once
// Random terms, patterns and replacements for the tests that hold the engine against a reference:
// small terms over a few letters (now and then unbalanced), patterns over three letters with runs
// of cross characters and up to three letters sharing a space, and replacements that use the
// pattern's letters.
#include <random>
#include <string>
#include <utility>

class TRandomText {
public:
  explicit TRandomText(unsigned Seed, char Open = '[', char Close = ']',
                       std::string Letters = "xyz")
      : FRandom(Seed), FOpen(Open), FClose(Close), FLetters(std::move(Letters)) {}

  int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }

  std::string Term(int Depth) {
    std::string term;
    const int count = Pick(4);
    for (int i = 0; i < count; ++i) {
      if (Depth > 0 && Pick(2) == 0) {
        term += FOpen + Term(Depth - 1) + FClose;
      } else {
        term += FLetters[static_cast<std::size_t>(Pick(static_cast<int>(FLetters.size())))];
      }
    }
    return term;
  }

  // Now and then a cross character dropped or added, so unbalanced text is covered too.
  std::string MaybeUnbalanced(std::string Text) {
    if (Pick(5) == 0 && !Text.empty()) {
      Text.erase(static_cast<std::size_t>(Pick(static_cast<int>(Text.size()))), 1);
    } else if (Pick(5) == 0) {
      Text.insert(static_cast<std::size_t>(Pick(static_cast<int>(Text.size()) + 1)), 1,
                  Pick(2) == 0 ? FOpen : FClose);
    }
    return Text;
  }

  std::string Pattern() {
    std::string pattern = std::string(static_cast<std::size_t>(Pick(3)), FOpen);
    const int parts = Pick(4);
    for (int p = 0; p < parts; ++p) {
      const int letters = 1 + Pick(3);
      for (int l = 0; l < letters; ++l) {
        pattern += "abr"[Pick(3)];
      }
      const int follow = Pick(3);
      for (int f = 0; f < follow; ++f) {
        pattern += Pick(2) == 0 ? FOpen : FClose;
      }
    }
    return pattern;
  }

  std::string Replacement(const std::string& Pattern) {
    std::string letters;
    for (const char c : Pattern) {
      if (!IsCross(c)) {
        letters += c;
      }
    }
    std::string replacement;
    const int length = Pick(7);
    for (int k = 0; k < length; ++k) {
      const int kind = Pick(4);
      if (kind < 2 && !letters.empty()) {
        replacement += letters[static_cast<std::size_t>(Pick(static_cast<int>(letters.size())))];
      } else {
        replacement += kind == 2 ? FOpen : FClose;
      }
    }
    return replacement;
  }

private:
  bool IsCross(char C) const { return C == FOpen || C == FClose; }

  std::mt19937 FRandom;
  char FOpen;
  char FClose;
  std::string FLetters;
};
