#pragma once
// The errors that end a running transformation. The driver, the rule matcher and the window all
// raise or recognise the same texts, so they live here and nowhere else.
#include "U_Term.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Raised when the stop check asks to end the transformation.
inline constexpr char TransformStoppedText[] = "Umformung abgebrochen";

inline std::string CycleLimitText(long MaxCycles) {
  return "Umformung nach " + std::to_string(MaxCycles) + " Schritten abgebrochen";
}

inline std::string TermLengthText(std::size_t MaxTermLength) {
  return std::string(TransformStoppedText) + ": der Term ist länger als " +
         std::to_string(MaxTermLength) + " Zeichen";
}

inline std::string WorkLimitText(std::uint64_t MaxWork) {
  return std::string(TransformStoppedText) + ": mehr als " + std::to_string(MaxWork) +
         " Zeichen gelesen und geschrieben";
}

// With one character for both ends of a cross no term could be read unambiguously.
inline constexpr char EqualCrossesText[] =
    "Öffnendes und schließendes Kreuzzeichen müssen verschieden sein";

// Throws the stop error when the caller's stop check asks for it.
inline void CheckStopRequested(const TTransformOptions& Options) {
  if (Options.StopRequested && Options.StopRequested())
    throw std::runtime_error(TransformStoppedText);
}

// Throws the length error when a term of Length characters would exceed the limit.
inline void CheckTermLength(std::size_t Length, const TTransformLimits& Limits) {
  if (Length > Limits.MaxTermLength)
    throw std::runtime_error(TermLengthText(Limits.MaxTermLength));
}
