// TUndoList: the commands of this session that Edit > Undo can take back, newest last.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "storage/IndexedFile.h"

namespace ravo {

// Each finished unit of the open thesaurus, with what it overwrote and the name of the command
// that made it. Undo takes back the newest only, so that every unit is undone on the bytes it
// left: the file comes back exactly as it was before.
class TUndoList {
 public:
  static constexpr size_t kLimit = 50;

  // Keeps a finished unit (nothing for one that changed nothing); past kLimit the oldest goes.
  // `menuText` is the caption of the command's menu item ("&Link", "Pack...").
  void Push(const std::string& menuText, TBeforeImage image);
  bool Empty() const { return steps_.empty(); }
  size_t Size() const { return steps_.size(); }
  // "Undo " and the newest command's name ("Undo Link"); "Undo" when it has none or nothing is
  // kept.
  std::string Caption() const;
  // Puts back on `db` what the newest unit overwrote and forgets it. REQUIRES: !Empty(), and
  // `db` has changed nothing since that unit.
  void UndoLast(TIDB& db);
  void Clear() { steps_.clear(); }

  // A menu caption as a command name: without "&" marks and a trailing "...".
  static std::string CommandName(const std::string& menuText);

 private:
  struct TStep {
    std::string Command;
    TBeforeImage Image;
  };
  std::deque<TStep> steps_;
};

}  // namespace ravo
