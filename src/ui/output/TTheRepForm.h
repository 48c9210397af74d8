// TTheRepForm: the report formats window, which edits the current report format in memory and
// saves, retrieves and deletes the formats stored in the thesaurus.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace ravo {

class TSortedIntList;
class Travoform;

// Shown modally. Every edit goes straight into the open thesaurus's current format; only
// "&Save ->" and "&Delete" write to the file, and on a read-only thesaurus they are disabled.
class TTheRepForm : public QDialog {
 public:
  // `main` must outlive the window.
  explicit TTheRepForm(Travoform& main, QWidget* parent = nullptr);

  QLineEdit* const NameEdit;      // upper case, at most 240 characters; the name is cut to 80 bytes
  QSpinBox* const LevelSpinEdit;  // 0 to 100
  QListWidget* const ExcludersListBox;
  QPushButton* const AddExcluderButton;
  QSpinBox* const ExcluderSpinEdit;  // 1 to 255
  QPushButton* const DeleteExcluderButton;
  QListWidget* const FollowedListBox;
  QPushButton* const AddFollowedButton;
  QSpinBox* const FollowedSpinEdit;
  QPushButton* const DeleteFollowedButton;
  QSpinBox* const RTFSubstCodeSpinEdit;   // 0 to 255
  QSpinBox* const HTMLSubstCodeSpinEdit;  // 0 to 255
  QListWidget* const ReportsListBox;      // the stored formats, sorted
  QPushButton* const DeleteButton;
  QPushButton* const RetrieveButton;
  QPushButton* const SaveButton;
  QPushButton* const CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void ShowStoredFormats();
  void ShowCurrentFormat();
  void NameEditChange();
  void ReportsListBoxClick();
  void DeleteButtonClick();
  void RetrieveButtonClick();
  void SaveButtonClick();
  // The excluder or the followed set of the current format, and its list's Delete.
  void AddMember(TSortedIntList& set, const QSpinBox& value);
  void DeleteMember(TSortedIntList& set, const QListWidget& list);
  void UpdateMemberDelete(const QListWidget& list, QPushButton& deleteButton);
  bool ReadOnly() const;

  Travoform& main_;
};

}  // namespace ravo
