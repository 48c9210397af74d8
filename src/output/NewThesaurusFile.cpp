// TNewThesaurusFile: temporary file, the lock on the file replaced, and the final rename.
#include "output/NewThesaurusFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "storage/FileLock.h"
#include "storage/StorageErrors.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

std::string TempFile(const std::string& base) {
  return base + ".the";
}

// Makes the complete file durable before its name replaces an old one: a crash then leaves the
// old file or the whole new one.
void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) throw EInOutError("Cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

std::string CannotCreateMessage(const std::string& path) {
  return "Cannot create thesaurus file " + path;
}

TNewThesaurusFile::TNewThesaurusFile(const std::string& inputPath)
    : input_(inputPath), path_(ThesaurusFileName(ThesaurusBaseName(inputPath))) {}

TNewThesaurusFile::~TNewThesaurusFile() {
  if (created_) ::unlink(TempFile(tempBase_).c_str());
  ReleaseLock();
}

void TNewThesaurusFile::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool TNewThesaurusFile::Create(TBulkWriter& writer, TPrompter& prompter, bool replaceAgreed) {
  auto refuse = [&](const std::string& text) {
    prompter.Message(TMsgKind::Error, "", text, TMsgButtons::OK);
    return false;
  };
  // Converting a file into itself would destroy the input.
  if (IsSameFile(input_, path_)) return refuse(CannotCreateMessage(path_));

  std::optional<mode_t> permissions;
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0) {
    if (!replaceAgreed &&
        prompter.Message(TMsgKind::Confirmation, "",
                         "Thesaurus file " + path_ + " already exists. Replace it?",
                         TMsgButtons::YesNo) != TMsgAnswer::Yes)
      return false;
    lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd_ >= 0 && !TryLockForWriting(lockFd_)) {
      ReleaseLock();
      return refuse(InUseMessage(path_));
    }
    if (S_ISREG(info.st_mode)) permissions = info.st_mode & 07777;
  }

  // A short hidden name beside the final one, so that the rename stays within one file system
  // and any name that fits the folder has a temporary one that fits too.
  const std::filesystem::path final(path_);
  const std::string folder = final.has_parent_path() ? final.parent_path().string() + "/" : "";
  for (int attempt = 0; attempt < 100 && !created_; ++attempt) {
    tempBase_ = folder + ".~convert." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    created_ = writer.CreateFile(TempFile(tempBase_), permissions);
    if (!created_ && errno != EEXIST) break;
  }
  if (!created_) {
    ReleaseLock();
    return refuse(CannotCreateMessage(path_));
  }
  return true;
}

void TNewThesaurusFile::Complete(TBulkWriter& writer, const TStringPairList& linktypes,
                                 const std::string& settingsPath, TPrompter& prompter,
                                 const TAncillaryLists& wordLists) {
  writer.EndBulkFile();
  writer.CloseFile();
  {
    // Only the settings keys are written, at the start of the index: building the index of every
    // term in memory would cost more than the writes.
    TThesaur made(tempBase_, prompter, wordLists, TIDBAccess::ReadWrite, TIDBIndexing::Never);
    // The file is no thesaurus of anyone's until it is renamed: a failure removes it, so its
    // changes need no journal, and it is made durable once, below.
    made.SetJournaling(TIDBJournaling::Off);
    if (!settingsPath.empty()) {
      // The settings file may be the very file being replaced, which this conversion holds
      // locked: it is then read without a lock of its own.
      if (!made.LoadSettings(ThesaurusBaseName(settingsPath)))
        throw EInOutError("Cannot open file " + settingsPath);
      // The copied weights are what SaveLinktypes writes back.
      made.Weights.clear();
      made.LoadPairs(thekeys::kWeights, made.Weights);
    }
    made.Linktypes = linktypes;
    made.SaveLinktypes();
    made.Flush();
  }
  SyncFile(TempFile(tempBase_));
  std::error_code error;
  std::filesystem::rename(TempFile(tempBase_), path_, error);
  if (error) throw EInOutError("Cannot rename new file to " + path_ + ": " + error.message());
  created_ = false;
  ReleaseLock();
}

}  // namespace ravo
