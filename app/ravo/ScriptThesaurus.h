// The one thesaurus that `ravo run` keeps open for all the lines of its script.
#pragma once

#include <memory>
#include <string>

#include "ThesaurusCli.h"

namespace ravo::cli {

// While one exists, WithThesaurus runs every thesaurus command on it rather than opening FILE.
// Each line is one unit of the file (RunOnFile): a failed line gives back the bytes the file had
// before it, and only the bytes it overwrote are kept for that, so a long script costs what its
// commands cost. After a failed writing line the thesaurus is opened afresh, so that settings the
// line changed in memory are read back from the file.
class TScriptThesaurus {
 public:
  // Opens `file` for writing (creating it) with the word lists of `args`; Status() tells how it
  // went.
  TScriptThesaurus(const std::string& file, const TArgs& args, TPrompter& prompter);
  // Removes a file that opening created when no line changed it, and closes the thesaurus.
  ~TScriptThesaurus();
  TScriptThesaurus(const TScriptThesaurus&) = delete;
  TScriptThesaurus& operator=(const TScriptThesaurus&) = delete;

  // 0 while the thesaurus is open; else the status of the failure to open it, said already.
  int Status() const { return status_; }
  // The one that exists now, or nullptr outside a script.
  static TScriptThesaurus* Running();

  // Runs `body` as WithThesaurus would for one line, with the line's own --stoplist and
  // --suffixes when it gives them.
  int RunLine(const TArgs& lineArgs, TFileUse use, const TThesaurusBody& body);
  // Asks for the thesaurus to be opened afresh after the line now running, whose change to the
  // file is not seen in memory otherwise.
  void ReopenAfterLine() { reopen_ = true; }

  // Makes the lines from now on one unit of the file, inside which each line is a unit of its
  // own only for being undone when it fails (the settings are then read back in place, since
  // opening afresh would end the unit).
  void BeginScriptUnit();
  // Ends that unit, keeping what the lines did, or undoing all of it.
  void EndScriptUnit(bool keep);

 private:
  void Open();

  std::string file_;
  TArgs args_;
  TPrompter& prompter_;
  TAncillaryLists lists_;  // the lists the thesaurus uses; a line's own lists are swapped in
  std::unique_ptr<TThesaur> thesaurus_;
  int status_ = 0;
  bool created_ = false;  // opening made the file
  bool changed_ = false;  // some line changed the file
  bool reopen_ = false;
  bool atomic_ = false;  // the script is one unit
};

}  // namespace ravo::cli
