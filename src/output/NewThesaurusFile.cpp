// TNewThesaurusFile: temporary file, the lock on the file replaced, and the final rename.
#include "output/NewThesaurusFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "storage/FileLock.h"
#include "storage/StorageErrors.h"
#include "thesaurus/SettingsRecords.h"
#include "thesaurus/Thesaurus.h"

namespace ravo {
namespace {

std::string TempFile(const std::string& base) {
  return base + ".the";
}

// The settings keys of the new file with their data, in key order: those of the thesaurus
// `settingsPath` (none when empty), the linktype table `linktypes`, and the settings' weights.
std::map<std::string, std::string> NewSettings(const TStringPairList& linktypes,
                                               const std::string& settingsPath, TPrompter& prompter,
                                               const TAncillaryLists& wordLists) {
  std::map<std::string, std::string> keys;
  TNumPairList weights;
  if (!settingsPath.empty()) {
    // The settings file may be the very file being replaced, which this conversion holds locked:
    // it is read without a lock, as every reader is.
    try {
      TThesaur settings(ThesaurusBaseName(settingsPath), prompter, wordLists, TIDBAccess::ReadOnly);
      for (auto& [key, data] : ReadSettingsKeys(settings)) keys[key] = std::move(data);
      weights = settings.Weights;
    } catch (const std::runtime_error&) {
      throw EInOutError("Cannot open file " + settingsPath);
    }
  }
  keys[std::string(thekeys::kLinktypes)] = EncodeLinktypes(linktypes);
  keys[std::string(thekeys::kWeights)] = EncodePairs(weights);
  return keys;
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
  // It is synced before the rename (by CloseFile); most of it is made durable while the rest is
  // converted.
  writer.SyncAsWritten = true;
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
  // The settings keys sort before every term: they go in last, in front of the index, so that
  // the file is written once, start to end, and synced once.
  std::vector<TLeadingKey> leading;
  for (const auto& [key, data] : NewSettings(linktypes, settingsPath, prompter, wordLists)) {
    leading.push_back({key, data.empty() ? 0 : writer.FileSize()});
    writer.WriteBulkData(data);
  }
  writer.EndBulkFile(leading);
  // Durable before its name replaces an old file: a crash then leaves the old file or the whole
  // new one.
  writer.CloseFile();
  std::error_code error;
  std::filesystem::rename(TempFile(tempBase_), path_, error);
  if (error) throw EInOutError("Cannot rename new file to " + path_ + ": " + error.message());
  created_ = false;
  ReleaseLock();
}

}  // namespace ravo
