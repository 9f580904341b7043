#pragma once
// A canvas for measuring without Qt: every character 6 pixels wide and 13 high, so measures can be
// worked out by hand (a text slot is 8 pixels, a closing cross 3); it draws nothing.
#include "engine/U_Term.h"

#include <string>

class TFixedCanvas : public TCanvas {
public:
  void TextExtent(const std::string& Text, int& Width, int& Height) override {
    Width = 6 * static_cast<int>(Text.size());
    Height = 13;
  }
  void TextRect(const TRect&, int, int, const std::string&) override {}
  void SetPenWidth(int) override {}
  void Line(int, int, int, int) override {}
  void Oval(const TRect&) override {}
  TBrushStyle BrushStyle() const override { return TBrushStyle::Solid; }
};
