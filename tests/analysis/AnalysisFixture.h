// Test fixture for the text analysis: a thesaurus with BT/NT, USE/UF, RT and a note linktype.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "thesaurus/ThesaurusFixture.h"

namespace ravo::testing {

// Linktypes of the fixture thesaurus.
inline constexpr int16_t kBT = 1, kNT = 2, kRT = 3, kUSE = 4, kUF = 5, kSN = 9;

class AnalysisTest : public ThesaurusTest {
 protected:
  void SetUp() override {
    ThesaurusTest::SetUp();
    th_ = OpenWithLinktypes();
    th_->SetMnemonic(1, "BT");
    th_->SetMnemonic(2, "NT");
    th_->SetMnemonic(3, "RT");
    th_->SetReciprocal(kUSE, kUF);
    th_->SetMnemonic(kUSE, "USE");
    th_->SetMnemonic(kUF, "UF");
    prompter_.Calls.clear();
  }

  void Link(int16_t linktype, const std::string& from, const std::string& to) {
    th_->AddTerm(from);
    th_->SetLink(linktype, from, to);
  }

  std::unique_ptr<TThesaur> th_;
};

}  // namespace ravo::testing
