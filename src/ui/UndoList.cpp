// TUndoList: keeping the last units of a session and taking back the newest.
#include "ui/UndoList.h"

#include <utility>

namespace ravo {

void TUndoList::Push(const std::string& menuText, TBeforeImage image) {
  if (image.Empty()) return;
  steps_.push_back({CommandName(menuText), std::move(image)});
  if (steps_.size() > kLimit) steps_.pop_front();
}

std::string TUndoList::Caption() const {
  if (steps_.empty() || steps_.back().Command.empty()) return "Undo";
  return "Undo " + steps_.back().Command;
}

// The unit is forgotten only once it is undone: a failure leaves it to be tried again.
void TUndoList::UndoLast(TIDB& db) {
  db.Restore(steps_.back().Image);
  steps_.pop_back();
}

std::string TUndoList::CommandName(const std::string& menuText) {
  std::string name;
  for (size_t i = 0; i < menuText.size(); ++i) {
    if (menuText[i] == '&' && i + 1 < menuText.size() && menuText[i + 1] != '&') continue;
    name += menuText[i];
    if (menuText[i] == '&') ++i;  // "&&" stands for one "&"
  }
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "...") == 0)
    name.resize(name.size() - 3);
  return name;
}

}  // namespace ravo
