// The thesaurus of a script, kept open across its lines, and the undo of a failed line.
#include "ScriptThesaurus.h"

#include <unistd.h>

#include <utility>

namespace ravo::cli {
namespace {

TScriptThesaurus* running = nullptr;

bool GivesWordLists(const TArgs& args) {
  return args.Has("stoplist") || args.Has("suffixes");
}

}  // namespace

TScriptThesaurus::TScriptThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter)
    : file_(file), args_(args), prompter_(prompter) {
  Open();
  if (status_ == 0) created_ = thesaurus_->Created();
  running = this;
}

TScriptThesaurus::~TScriptThesaurus() {
  running = nullptr;
  // Still under the lock, so that no other writer has begun on the file.
  if (thesaurus_ && created_ && !changed_) ::unlink(thesaurus_->FileName().c_str());
}

TScriptThesaurus* TScriptThesaurus::Running() {
  return running;
}

void TScriptThesaurus::Open() {
  thesaurus_.reset();
  lists_ = {};
  status_ = OpenThesaurus(file_, args_, prompter_, TFileUse::Write, lists_, thesaurus_);
  if (status_ != 0) thesaurus_.reset();
}

void TScriptThesaurus::BeginScriptUnit() {
  atomic_ = true;
  thesaurus_->BeginUnit();
}

void TScriptThesaurus::EndScriptUnit(bool keep) {
  atomic_ = false;
  if (keep) {
    thesaurus_->EndUnit();
    return;
  }
  thesaurus_->UndoUnit();
  changed_ = false;
}

int TScriptThesaurus::RunLine(const TArgs& lineArgs, TFileUse use, const TThesaurusBody& body) {
  if (status_ != 0) return status_;
  const bool ownLists = GivesWordLists(lineArgs);
  TAncillaryLists own;
  if (ownLists && !LoadWordLists(lineArgs, own)) return 1;
  if (ownLists) std::swap(own, lists_);
  // Puts the run's lists back, and reads the settings back from the file when memory may hold
  // what the file no longer does.
  const auto settle = [&](bool failed) {
    if (ownLists) std::swap(own, lists_);
    if ((failed && use == TFileUse::Write) || reopen_) {
      reopen_ = false;
      if (atomic_)
        thesaurus_->ReadSettings();
      else
        Open();
    }
  };
  int status = 1;
  try {
    status = RunOnFile(
        *thesaurus_, use, [&] { return body(*thesaurus_); }, TCreatedFile::Keep);
  } catch (...) {
    settle(true);
    throw;
  }
  if (status == 0 && use == TFileUse::Write) changed_ = true;
  settle(status != 0);
  return status != 0 ? status : status_;
}

}  // namespace ravo::cli
