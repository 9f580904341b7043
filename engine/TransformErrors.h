#pragma once
// The errors that end a running transformation. The driver, the rule matcher and the window all
// raise or recognise the same texts, so they live here and nowhere else.
#include "engine/U_Term.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

// Raised when the stop check asks to end the transformation.
inline constexpr char TransformStoppedText[] = "Umformung abgebrochen";

// Seconds as a German reader writes them: "60", "0,5".
inline std::string SecondsText(double Seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Seconds);
  std::string written = text;
  std::replace(written.begin(), written.end(), '.', ',');
  return written;
}

inline std::string TimeLimitText(double MaxSeconds) {
  return "Umformung nach " + SecondsText(MaxSeconds) +
         (MaxSeconds == 1 ? " Sekunde abgebrochen" : " Sekunden abgebrochen");
}

inline std::string CycleLimitText(long MaxCycles) {
  return "Umformung nach " + std::to_string(MaxCycles) + " Schritten abgebrochen";
}

inline std::string TermLengthText(std::size_t MaxTermLength) {
  return std::string(TransformStoppedText) + ": der Term ist länger als " +
         std::to_string(MaxTermLength) + " Zeichen";
}

inline std::string WorkLimitText(std::uint64_t MaxWork) {
  return std::string(TransformStoppedText) + ": zu viel Rechenarbeit (mehr als " +
         std::to_string(MaxWork) + " Zeichen bearbeitet)";
}

// With one character for both ends of a cross no term could be read unambiguously.
inline constexpr char EqualCrossesText[] =
    "Öffnendes und schließendes Kreuzzeichen müssen verschieden sein";

// Throws the stop error when the caller's stop check asks for it.
inline void CheckStopRequested(const TTransformOptions& Options) {
  if (Options.StopRequested && Options.StopRequested())
    throw TTransformStopped(TStopReason::Stopped, TransformStoppedText);
}

// Options whose stop check also ends the run, with the time error, once Options.Limits.MaxSeconds
// have passed since this call. Every poll of the stop check (once per cycle, inside long C5 passes
// and inside long rule scans) therefore looks at the clock too.
TTransformOptions WithTimeLimit(const TTransformOptions& Options);

// Throws the length error when a term of Length characters would exceed the limit.
inline void CheckTermLength(std::size_t Length, const TTransformLimits& Limits) {
  if (Length > Limits.MaxTermLength)
    throw TTransformStopped(TStopReason::TermLength, TermLengthText(Limits.MaxTermLength));
}
