// The `ravo idb ...` commands: keys and data of an indexed database file, and its structure dump.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "FileCommand.h"
#include "KeyText.h"
#include "storage/FileDump.h"
#include "storage/FileFormat.h"
#include "storage/IndexedFile.h"

namespace ravo::cli {
namespace {

struct TSyntax {
  const char* Name;
  const char* Usage;
};

constexpr TSyntax kAdd{"idb add", "FILE KEY [--key-hex] [--data TEXT | --data-hex HEX]"};
constexpr TSyntax kErase{"idb erase", "FILE KEY [--key-hex]"};
constexpr TSyntax kGet{"idb get", "FILE KEY [--key-hex]"};
constexpr TSyntax kLoad{"idb load", "FILE < LINES"};
constexpr TSyntax kKeys{"idb keys", "FILE"};
constexpr TSyntax kDump{"idb dump", "FILE"};

// WriteData takes at most this many bytes a call.
constexpr size_t kMaxWriteCount = 32767;

// What is wrong with the command line, or empty: a bad option or the wrong number of arguments.
std::string LineError(const TArgs& args, size_t positionals, const TSyntax& syntax) {
  if (!args.Error().empty()) return args.Error();
  if (args.Positional().size() != positionals)
    return std::string("usage: ravo ") + syntax.Name + " " + syntax.Usage;
  return "";
}

// Checks a "FILE KEY" command line and puts KEY into `key`: its text, or the bytes it spells with
// --key-hex. Returns 0, or the status of the usage error it printed.
int FileAndKey(const TArgs& args, const TSyntax& syntax, std::string& key) {
  if (const std::string error = LineError(args, 2, syntax); !error.empty())
    return UsageError(error);
  const std::string& given = args.Positional()[1];
  const std::optional<std::string> decoded = args.Has("key-hex") ? FromHex(given) : given;
  if (!decoded) return UsageError("KEY is not hexadecimal (two digits a byte)");
  key = *decoded;
  return 0;
}

bool StorableKey(std::string_view key) {
  return !key.empty() && key.size() <= static_cast<size_t>(idb::kMaxKeyLength);
}

constexpr const char* kBadKeyLength = "KEY must be 1 to 241 bytes long";

// Prints "ravo: FILE: message" and returns the exit status of a failed command.
int Fail(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "ravo: %s: %s\n", file.c_str(), message.c_str());
  return 1;
}

// False, after saying why, when `path` is a folder, or is missing and may not be.
bool UsablePath(const std::string& path, bool mayBeMissing) {
  std::error_code ignored;
  const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
  if (type == std::filesystem::file_type::directory) {
    Fail(path, "is a folder");
    return false;
  }
  if (type == std::filesystem::file_type::not_found && !mayBeMissing) {
    Fail(path, "no such file");
    return false;
  }
  return true;
}

// Opens the database at `path` and runs `body` on it as RunOnFile does, or prints why it cannot
// be opened and returns 1. Only writing lets TIDB create a missing file.
int OnDatabase(const std::string& path, TPrompter& prompter, TFileUse use,
               const std::function<int(TIDB&)>& body) {
  if (!UsablePath(path, use == TFileUse::Write)) return 1;
  std::unique_ptr<TIDB> db;
  try {
    db = std::make_unique<TIDB>(path, prompter, TIDBIndexing::WhenSound, AccessFor(use));
  } catch (const EIDBOpenError& error) {
    return Fail(path, std::string(error.what()) + " (" + std::strerror(error.ErrorCode) + ")");
  }
  return RunOnFile(*db, use, [&] { return body(*db); });
}

void WriteAll(TIDB& db, std::string_view data) {
  do {
    const size_t count = std::min(data.size(), kMaxWriteCount);
    db.WriteData(data.data(), static_cast<int>(count));
    data.remove_prefix(count);
  } while (!data.empty());
}

// The current key's whole data. ReadData pads with zeros past the end, so bytes are taken one at
// a time: a byte is data exactly when the read that fetched it left EndOfData unset.
std::string ReadAll(TIDB& db) {
  std::string data;
  db.BeginRead();
  for (;;) {
    char byte = 0;
    db.ReadData(&byte, 1);
    if (db.EndOfData()) return data;
    data += byte;
  }
}

int Add(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {"data", "data-hex"}, {"key-hex"});
  std::string key;
  if (const int status = FileAndKey(args, kAdd, key)) return status;
  if (!StorableKey(key)) return UsageError(kBadKeyLength);
  if (args.Has("data") && args.Has("data-hex"))
    return UsageError("--data and --data-hex exclude each other");
  std::optional<std::string> data;
  if (args.Has("data")) data = args.Value("data");
  if (args.Has("data-hex")) {
    data = FromHex(args.Value("data-hex"));
    if (!data) return UsageError("--data-hex is not hexadecimal (two digits a byte)");
  }

  return OnDatabase(args.Positional()[0], prompter, TFileUse::Write, [&](TIDB& db) {
    db.AddKey(key);
    if (data) WriteAll(db, *data);
    return 0;
  });
}

// Runs `action` with the existing FILE positioned on KEY; an absent KEY fails with status 1.
int OnExistingKey(const std::vector<std::string>& words, TConsolePrompter& prompter,
                  const TSyntax& syntax, bool writes,
                  const std::function<void(TIDB&, const std::string&)>& action) {
  const TArgs args(words, {}, {"key-hex"});
  std::string key;
  if (const int status = FileAndKey(args, syntax, key)) return status;
  const std::string& file = args.Positional()[0];
  return OnDatabase(file, prompter, writes ? TFileUse::Write : TFileUse::Read, [&](TIDB& db) {
    if (!db.FindKey(key)) return Fail(file, "no key " + PrintableKey(key));
    action(db, key);
    return 0;
  });
}

int Erase(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  return OnExistingKey(words, prompter, kErase, true,
                       [](TIDB& db, const std::string& key) { db.EraseKey(key); });
}

int Get(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  return OnExistingKey(words, prompter, kGet, false, [](TIDB& db, const std::string&) {
    std::cout << (db.NoData() ? "no data" : ToHex(ReadAll(db))) << '\n';
  });
}

// One "KEY<TAB>DATA" line of the load input.
struct TLoadLine {
  std::string_view Key;
  std::string_view Data;
};

// Splits the input at CR LF, LF or CR; a last line without a line end counts too.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

// Checks every line before the file is touched, so that bad input changes nothing. Returns the
// message for the first bad line, or empty.
std::string ParseLoadInput(std::string_view text, std::vector<TLoadLine>& lines) {
  const std::vector<std::string_view> raw = SplitLines(text);
  for (size_t i = 0; i < raw.size(); ++i) {
    const size_t tab = raw[i].find('\t');
    const std::string where = "line " + std::to_string(i + 1) + " of standard input: ";
    if (tab == std::string_view::npos) return where + "no tab between KEY and DATA";
    const std::string_view key = raw[i].substr(0, tab);
    if (!StorableKey(key)) return where + kBadKeyLength;
    lines.push_back({key, raw[i].substr(tab + 1)});
  }
  return "";
}

int Load(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {});
  if (const std::string error = LineError(args, 1, kLoad); !error.empty()) return UsageError(error);
  std::string input;
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) input.append(chunk, got);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "ravo: cannot read standard input\n");
    return 1;
  }
  std::vector<TLoadLine> lines;
  if (const std::string error = ParseLoadInput(input, lines); !error.empty()) {
    std::fprintf(stderr, "ravo: %s\n", error.c_str());
    return 1;
  }

  return OnDatabase(args.Positional()[0], prompter, TFileUse::Write, [&](TIDB& db) {
    for (const TLoadLine& line : lines) {
      db.AddKey(line.Key);
      WriteAll(db, line.Data);
    }
    return 0;
  });
}

int Keys(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words, {});
  if (const std::string error = LineError(args, 1, kKeys); !error.empty()) return UsageError(error);
  return OnDatabase(args.Positional()[0], prompter, TFileUse::Read, [](TIDB& db) {
    db.FindKey("");
    for (std::string key = db.GetKey(); !key.empty(); key = db.NextKey() ? db.GetKey() : "")
      std::cout << PrintableKey(key) << (db.NoData() ? " (no data)" : "") << '\n';
    return 0;
  });
}

int Dump(const std::vector<std::string>& words, TConsolePrompter&) {
  const TArgs args(words, {});
  if (const std::string error = LineError(args, 1, kDump); !error.empty()) return UsageError(error);
  const std::string& file = args.Positional()[0];
  if (!UsablePath(file, false)) return 1;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file, std::strerror(errno));
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(file, "read error");
  const int problems = DumpIDB(bytes, std::cout);
  if (problems == 0) return 0;
  return Fail(file,
              std::to_string(problems) + (problems == 1 ? " problem" : " problems") + " found");
}

TCommand Command(const TSyntax& syntax, const char* help, TCommandFn run) {
  return {syntax.Name, syntax.Usage, help, run};
}

const TCommandGroup kIdbCommands(
    10,
    {Command(kAdd, "adds KEY, with DATA as its whole data when given; creates a missing FILE", Add),
     Command(kErase, "releases the data of KEY; the key stays, without data", Erase),
     Command(kGet, "prints the data of KEY in hexadecimal; exit status 1 when KEY is absent", Get),
     Command(kLoad, "adds each KEY<TAB>DATA line of standard input with DATA as its data", Load),
     Command(kKeys, "lists every key in key order, marking keys without data", Keys),
     Command(kDump, "shows the index blocks, data chains and free list; exit status 1 on damage",
             Dump)});

}  // namespace
}  // namespace ravo::cli
