// A small RTF reader for tests: the subset the RTF writer uses, read back into a TRichDocument.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "output/RichDocument.h"

namespace ravo::testing {

// Reads groups, control words with their parameter and delimiting space, \'hh, and the escaped
// \ { }. Bold (\b, \b0) and underline (\ul, \ulnone) follow the groups; \pard empties the tab
// stops and \txN adds one (twips), both carrying on over \par as RTF's paragraph properties do;
// the font table is skipped. Fails the test on anything else.
inline TRichDocument ReadRtf(const std::string& rtf) {
  struct TState {
    bool Bold = false;
    bool Underline = false;
    bool Skip = false;
  };
  TRichDocument document;
  std::vector<TState> states{{}};
  std::vector<int> stops;
  std::string pending;  // text of the current style, not yet appended
  const auto flush = [&] {
    if (pending.empty()) return;
    document.SetTabStops(stops);
    const TState& state = states.back();
    document.SetStyle(state.Bold        ? TRunStyle::Bold
                      : state.Underline ? TRunStyle::Underline
                                        : TRunStyle::Normal);
    document.Append(pending);
    pending.clear();
  };
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss"));
  EXPECT_NE(rtf.find("Arial;}}"), std::string::npos);
  EXPECT_NE(rtf.find("\\f0\\fs16 "), std::string::npos);
  for (size_t at = 0; at < rtf.size();) {
    const char c = rtf[at];
    if (c == '{' || c == '}') {
      flush();
      if (c == '{')
        states.push_back(states.back());
      else
        states.pop_back();
      ++at;
      if (states.empty()) break;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++at;
      continue;
    }
    if (c != '\\') {
      if (!states.back().Skip) pending += c;
      ++at;
      continue;
    }
    const char next = at + 1 < rtf.size() ? rtf[at + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      pending += next;
      at += 2;
      continue;
    }
    if (next == '\'') {
      pending += static_cast<char>(std::stoi(rtf.substr(at + 2, 2), nullptr, 16));
      at += 4;
      continue;
    }
    size_t end = at + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
    const std::string word = rtf.substr(at + 1, end - at - 1);
    size_t digits = end;
    while (digits < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[digits])) ||
                                   (digits == end && rtf[digits] == '-')))
      ++digits;
    const std::string parameter = rtf.substr(end, digits - end);
    at = digits < rtf.size() && rtf[digits] == ' ' ? digits + 1 : digits;
    if (word == "tab") {
      pending += '\t';
    } else if (word == "par") {
      flush();
      document.SetTabStops(stops);
      document.Append("\r\n");
    } else if (word == "pard") {
      flush();
      stops.clear();
    } else if (word == "tx") {
      stops.push_back(std::stoi(parameter) / 20);
    } else if (word == "b" || word == "ul" || word == "ulnone") {
      flush();
      (word == "b" ? states.back().Bold : states.back().Underline) =
          word != "ulnone" && parameter != "0";
    } else if (word == "fonttbl") {
      states.back().Skip = true;
    } else if (word != "rtf" && word != "ansi" && word != "ansicpg" && word != "deff" &&
               word != "f" && word != "fswiss" && word != "fcharset" && word != "viewkind" &&
               word != "uc" && word != "fs") {
      ADD_FAILURE() << "unexpected control word \\" << word;
    }
  }
  flush();
  document.SetTabStops(stops);
  return document;
}

}  // namespace ravo::testing
