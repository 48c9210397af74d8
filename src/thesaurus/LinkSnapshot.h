// TLinkSnapshot: every live key of a thesaurus with its links, read in one walk and held compactly
// in memory, each link's target found once, for checks that follow links from term to term.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompter.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {

class TLinkSnapshot {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct TLink {
    uint32_t Target;  // the entry of the live key the link points at; kNone when there is none
    uint32_t TextAt;  // where its target text is in the snapshot's text
    uint8_t TextSize;
    int16_t Linktype;
  };

  // Reads every live key (keys below a space are settings, never terms) with the progress
  // window, as a walk of the terms shows it.
  TLinkSnapshot(TThesaur& thesaurus, TPrompter& prompter);

  uint32_t Size() const { return static_cast<uint32_t>(entries_.size()) - 1; }
  std::string_view Key(uint32_t entry) const {
    return {keys_.data() + entries_[entry].KeyAt, entries_[entry].KeySize};
  }
  // The entry's links in stored order.
  const TLink* LinksBegin(uint32_t entry) const {
    return links_.data() + entries_[entry].FirstLink;
  }
  const TLink* LinksEnd(uint32_t entry) const {
    return links_.data() + entries_[entry + 1].FirstLink;
  }
  size_t LinkCount(uint32_t entry) const { return LinksEnd(entry) - LinksBegin(entry); }
  std::string_view Text(const TLink& link) const {
    return {text_.data() + link.TextAt, link.TextSize};
  }
  // Whether one of the entry's links points at a compound term (A+B).
  bool HasCompound(uint32_t entry) const { return entries_[entry].Compound; }
  // The entry's links as the model reads them.
  TStringPairList Links(uint32_t entry) const;

  // The entry whose key is `key`; kNone when no live key is.
  uint32_t Find(std::string_view key) const;

 private:
  void BuildIndex();

  struct TEntry {
    uint32_t KeyAt;
    uint8_t KeySize;
    bool Compound;
    uint32_t FirstLink;
  };
  struct TSlot {
    uint32_t Hash;  // the upper half of the key's hash, compared before the key
    uint32_t Entry;
  };
  std::string keys_;             // every key, end to end: small, so that lookups stay in cache
  std::string text_;             // every link's target text, end to end
  std::vector<TEntry> entries_;  // in key order, and one past the last for its end of links
  std::vector<TLink> links_;
  std::vector<TSlot> slots_;  // open-addressed, at most half full
  size_t mask_ = 0;
};

}  // namespace ravo
