// Hunspell behind the spelling engine: cp1252 words to the dictionary's encoding and back.
#include "analysis/HunspellSpeller.h"

#include <hunspell.hxx>

#include <cstdlib>
#include <filesystem>

#include "platform/CodePage1252.h"
#include "platform/Utf8.h"

namespace ravo {

namespace {

// Finds a Hunspell dictionary and adapts it to the spelling engine interface. FindDictionary
// settles on a path without extension, from which LoadHunspellEngine builds the engine. Words
// arrive in cp1252 and pass through Encode before Hunspell sees them, and suggestions return
// through Decode. Both conversions follow the two encoding flags that the constructor sets from
// the dictionary.
const char* const kDictionaryFolders[] = {"/usr/share/hunspell", "/usr/share/myspell"};

bool HasDictionary(const std::string& base) {
  std::error_code error;
  // With an error code argument, a path that cannot be examined counts as absent instead of
  // throwing.
  return std::filesystem::is_regular_file(base + ".aff", error) &&
         std::filesystem::is_regular_file(base + ".dic", error);
}

// The language of the user's locale, as "ll_CC"; empty for C and POSIX.
std::string UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first one with a value decides, even if it is "C".
    if (value == nullptr || *value == '\0') continue;
    std::string language(value);
    // "de_DE.UTF-8" becomes "de_DE". Without a dot or at sign the whole value is kept.
    language = language.substr(0, language.find_first_of(".@"));
    return language == "C" || language == "POSIX" ? "" : language;
  }
  return "";
}

class THunspellEngine : public TSpellEngine {
 public:
  explicit THunspellEngine(const std::string& base)
      : hunspell_((base + ".aff").c_str(), (base + ".dic").c_str()) {
    const std::string encoding = hunspell_.get_dict_encoding();
    // With neither flag set, only ASCII text is converted in either direction.
    utf8_ = encoding == "UTF-8";
    latin1_ = encoding == "ISO8859-1";
  }

  TVerdict Check(const std::string& word) override {
    const std::optional<std::string> encoded = Encode(word);
    // A word the dictionary's encoding cannot express is kept apart from a misspelt one, since
    // Hunspell was never asked about it.
    if (!encoded) return TVerdict::Unsupported;
    return hunspell_.spell(*encoded) ? TVerdict::Correct : TVerdict::Misspelt;
  }

  std::vector<std::string> Suggest(const std::string& word) override {
    const std::optional<std::string> encoded = Encode(word);
    std::vector<std::string> out;
    if (!encoded) return out;
    for (const std::string& suggestion : hunspell_.suggest(*encoded))
      if (std::optional<std::string> text = Decode(suggestion)) out.push_back(std::move(*text));
    return out;
  }

  void Add(const std::string& word) override {
    if (const std::optional<std::string> encoded = Encode(word)) hunspell_.add(*encoded);
  }

 private:
  // The word in the dictionary's encoding; nothing when it has a character that encoding lacks.
  std::optional<std::string> Encode(const std::string& word) const {
    std::string out;
    for (const char c : word) {
      const auto byte = static_cast<unsigned char>(c);
      if (utf8_) {
        AppendUtf8(out, Cp1252ToUnicode(byte));
      } else if (byte < 0x80 || (latin1_ && byte >= 0xA0)) {
        out += c;
      } else {
        return std::nullopt;
      }
    }
    return out;
  }

  // A suggestion in cp1252; nothing when it has a character cp1252 cannot hold.
  std::optional<std::string> Decode(const std::string& text) const {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      if (!utf8_) {
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (byte >= 0x80 && !latin1_) return std::nullopt;
        out += static_cast<char>(byte);
        continue;
      }
      // NextUtf8 moves i past the character; the loop header has no step of its own.
      const char32_t c = NextUtf8(text, i);
      const char byte = UnicodeToCp1252(c);
      // A question mark that did not come from a real one marks a character without a cp1252
      // equivalent, and the whole suggestion is dropped.
      if (byte == '?' && c != U'?') return std::nullopt;
      out += byte;
    }
    return out;
  }

  Hunspell hunspell_;
  bool utf8_ = false;
  bool latin1_ = false;
};

}  // namespace

std::optional<std::string> FindDictionary(const std::string& base) {
  // A given base is never replaced by an installed dictionary: if its files are missing, the
  // result is empty.
  if (!base.empty()) return HasDictionary(base) ? std::optional(base) : std::nullopt;
  const std::string language = UserLanguage();
  // The user's language is tried in both folders before en_US is considered.
  for (const std::string& name : {language, std::string("en_US")}) {
    if (name.empty()) continue;
    for (const char* folder : kDictionaryFolders) {
      const std::string candidate = std::string(folder) + "/" + name;
      if (HasDictionary(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

std::unique_ptr<TSpellEngine> LoadHunspellEngine(const std::string& base) {
  if (!HasDictionary(base)) return nullptr;
  return std::make_unique<THunspellEngine>(base);
}

}  // namespace ravo
