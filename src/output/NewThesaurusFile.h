// TNewThesaurusFile: the thesaurus a conversion makes beside its input, written under a temporary
// name and renamed over the final one only when complete.
#pragma once

#include <string>

#include "platform/Prompter.h"
#include "storage/BulkWriter.h"
#include "thesaurus/StringPair.h"
#include "thesaurus/WordLists.h"

namespace ravo {

// A failure at any point leaves no half-written thesaurus and an old file of the same name as it
// was; while the conversion runs, the old file is held with the writer's lock.
class TNewThesaurusFile {
 public:
  // The file beside `inputPath`: its base name plus ".the", an existing one in any letter case.
  explicit TNewThesaurusFile(const std::string& inputPath);
  // Removes the temporary file when it was not completed.
  ~TNewThesaurusFile();
  TNewThesaurusFile(const TNewThesaurusFile&) = delete;
  TNewThesaurusFile& operator=(const TNewThesaurusFile&) = delete;

  const std::string& Path() const { return path_; }

  // Asks before replacing an existing file (unless `replaceAgreed`), refuses one another program
  // writes, and creates the temporary file in `writer`. False, after any message saying why,
  // when the conversion must not go on.
  bool Create(TBulkWriter& writer, TPrompter& prompter, bool replaceAgreed);

  // Ends the bulk file, copies the settings keys of the thesaurus `settingsPath` (none when
  // empty) into it, stores `linktypes` as its linktype table and puts it in place of Path().
  // Raises EInOutError (or EIDBOpenError) when any of it fails; nothing is then replaced.
  void Complete(TBulkWriter& writer, const TStringPairList& linktypes,
                const std::string& settingsPath, TPrompter& prompter,
                const TAncillaryLists& wordLists);

 private:
  void ReleaseLock();

  std::string input_;
  std::string path_;
  std::string tempBase_;  // the temporary file is tempBase_ + ".the"
  int lockFd_ = -1;
  bool created_ = false;
};

// The message of a conversion that failed part-way: the error's text, or for a file that could
// not be made at all "Cannot create thesaurus file " + path.
std::string CannotCreateMessage(const std::string& path);

}  // namespace ravo
