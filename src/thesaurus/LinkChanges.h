// TLinkChanges: the new link lists of every key one model operation changes, written together.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "thesaurus/StringPair.h"

namespace ravo {

class TThesaur;

// An operation that changes several keys first computes all their lists here: each key's list is
// read from the file once and changed in memory. Write then asks the file for room for all of
// them (TIDB::RequireRoomFor) before it writes any, so that a full disk stops the operation with
// nothing written, and ends the last write, so that the file is complete when it returns.
// A part of an operation that is refused never reaches these lists, and so writes nothing.
class TLinkChanges {
 public:
  // `thesaurus` must outlive the object.
  explicit TLinkChanges(TThesaur& thesaurus) : thesaurus_(thesaurus) {}

  // The links of `key` as this change has them (empty for a key without data).
  const TStringPairList& Links(const std::string& key) { return State(key).Links; }
  // Whether `key` is a key of the file (live or deleted) or made by this change.
  bool Exists(const std::string& key) { return State(key).InFile || State(key).Live; }
  bool Live(const std::string& key) { return State(key).Live; }

  // Gives `key` these links, making it live.
  void SetLinks(const std::string& key, TStringPairList links);
  // Makes `key` live; a key that was not gets data of zero bytes (no links).
  void MakeLive(const std::string& key);
  // Takes `key`'s data away (it stays a key).
  void Erase(const std::string& key);

  // Raises EInOutError, with nothing written, when the file cannot grow enough for every list;
  // otherwise writes the changed lists and erasures in the order they were first made.
  void Write();

 private:
  struct TKeyState {
    TStringPairList Links;
    bool InFile = false;
    bool WasLive = false;
    bool Live = false;
    bool Touched = false;       // changed by this operation
    bool LinksChanged = false;  // given other links than the file holds
  };
  TKeyState& State(const std::string& key);
  void Touch(const std::string& key, TKeyState& state);

  TThesaur& thesaurus_;
  std::map<std::string, TKeyState> keys_;
  std::vector<std::string> order_;  // the keys changed, in the order they were first changed
};

}  // namespace ravo
