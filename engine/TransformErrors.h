#pragma once
// The texts of the errors that end a running transformation. The driver, the rule matcher, the
// solver and the window all raise or recognise the same texts, so they live here and nowhere else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
