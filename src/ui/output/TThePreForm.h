// TThePreForm: the print preview window, which shows the display or the summary as rich text.
#pragma once

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPrinter>
#include <QTextEdit>

#include <memory>
#include <string>

#include "output/RichDocument.h"

namespace ravo {

class Travoform;

// Created hidden at start-up and shown modelessly by the main window's "&RTF preview" and
// "Summary"; "E&xit" hides it again. Its text may be edited before it is saved or printed.
class TThePreForm : public QMainWindow {
 public:
  // `main` must outlive the window.
  explicit TThePreForm(Travoform& main, QWidget* parent = nullptr);
  ~TThePreForm() override;

  // Replace the document with the display of the print range in the current report format, or
  // with the summary (which then checks Summary in the Report menu). Nothing without a thesaurus.
  void GenerateDisplay();
  void GenerateSummary();
  // Makes the stored format an item of the Report menu names current, checks only that item
  // and shows the display in it.
  void SelectReportFormat(QAction* item);
  // What each activation of the window does: the Report menu made anew (Summary, then a
  // checkable item a stored format, Alt+1 to Alt+9 on the first nine) and, when the current
  // format is among them, the document generated again (the summary when Summary was checked).
  void FormActivate();

  // The main window's "&RTF preview" and "Summary": the document generated, the window shown in
  // front.
  void ShowDisplay();
  void ShowSummary();

  // Shows `document`, the caret at its start; tab stops at the screen's logical DPI.
  void ShowDocument(const TRichDocument& document);
  // The document as the window shows it, with the user's edits.
  TRichDocument EditedDocument() const;
  // Writes the shown document to `path`: plain text when its extension is ".txt" in any case,
  // otherwise RTF; a failure shows "Could not save" and changes nothing. True when saved.
  bool SaveTo(const std::string& path);
  // Prints the shown document on `printer` with the job title "Thesaurus display".
  void PrintDocument(QPrinter& printer);
  // The printer of "&Print..." and "P&rint Setup...".
  QPrinter& Printer() { return *printer_; }

  QTextEdit* const PreRichEdit;   // Arial 11 px, the vertical scroll bar always shown
  QMenu* const ReportMenu;        // "&Report"; its first item is Summary
  QFileDialog* const SaveDialog;  // "Save RTF display as"

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildMenus();
  void SaveAs1Click();
  void Print1Click();
  void PrintSetup1Click();

  Travoform& main_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace ravo
