#include "config/U_Utils.h"

#include "config/U_Text.h"

bool StartsWithText(const std::string& Prefix, const std::string& Text) {
  if (Text.size() < Prefix.size())
    return false;
  for (std::size_t i = 0; i < Prefix.size(); ++i) {
    if (FoldLatin1(Prefix[i]) != FoldLatin1(Text[i]))
      return false;
  }
  return true;
}

std::string SplitFirstField(std::string& List, const std::string& Separator) {
  // An empty separator would match before the first character and never shorten the list, so a
  // caller reading fields until the list is empty would never stop: it finds no separator.
  const std::size_t position = Separator.empty() ? std::string::npos : List.find(Separator);
  if (position == std::string::npos) {
    std::string field = TrimBlanks(List);
    List.clear();
    return field;
  }
  std::string field = TrimBlanks(List.substr(0, position));
  List.erase(0, position + Separator.size());
  return field;
}

std::string JoinFields(const std::vector<std::string>& Fields, const std::string& Separator) {
  std::string list;
  for (const std::string& field : Fields) {
    list += field;
    list += Separator;
  }
  return list;
}

std::string ReplaceText(const std::string& Text, const std::string& From, const std::string& To) {
  if (From.empty())
    return Text;
  std::string result;
  std::size_t start = 0;
  for (std::size_t found = Text.find(From); found != std::string::npos;
       found = Text.find(From, start)) {
    result.append(Text, start, found - start);
    result += To;
    start = found + From.size();
  }
  result.append(Text, start, std::string::npos);
  return result;
}
