// Window tests of the exports: the XML window's filling and OK, "&HTML" opening this run's first
// page, and "Export to JavaScript..." through its save dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <vector>

#include "UiTest.h"
#include "ui/RavoApplication.h"
#include "ui/TTheProForm.h"
#include "ui/Travoform.h"
#include "ui/output/TTheXMLForm.h"

namespace ravo {
namespace {

namespace fs = std::filesystem;

// Takes the file URLs the program asks the desktop to open.
class TOpenedUrls : public QObject {
  Q_OBJECT

 public:
  // Qt calls the slot by its name "Open" through the meta-object, so the class needs Q_OBJECT and
  // the slot its QUrl parameter. Renaming the slot without changing this string would compile and
  // then catch nothing.
  TOpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  // Gives file URLs back to the desktop's own handling, so that the catching ends with the test.
  ~TOpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::vector<QUrl> Opened;

 public slots:
  void Open(const QUrl& url) { Opened.push_back(url); }
};

// Reads in binary so that the "\r\n" line ends the tests look for are kept. A file that cannot be
// opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "sample.the" with NT (5) and the terms ANIMALS and CATS, ANIMALS NT CATS; the main window with
// the XML window in the registry.
class ExportFormsTest : public TWindowTest {
 protected:
  // The link is set from ANIMALS with linktype 5, and the pair 4 and 5 gives CATS its way back.
  // The main window uses the application's own prompter, so its messages can be read from
  // ShownMessages.
  void SetUp() override {
    TWindowTest::SetUp();
    MakeSample([](TThesaur& th) {
      th.SetReciprocal(4, 5);
      th.SetMnemonic(5, "NT");
      th.AddTerm("ANIMALS");
      th.SetLink(5, "ANIMALS", "CATS");
    });
    windows_.ravoform = &main_;
    windows_.TheXMLForm = &xml_;
    TRavoApplication::Instance().Prompter().SetProgressWindow(&progress_);
    main_.OpenThesaurus(SamplePath());
    ASSERT_TRUE(main_.IsOpen());
  }
  // The application's prompter outlives this fixture, so its pointer to progress_ is cleared
  // before that member is destroyed.
  void TearDown() override {
    xml_.hide();
    TRavoApplication::Instance().Prompter().SetProgressWindow(nullptr);
    TWindowTest::TearDown();
  }
  void Trigger(const char* item) {
    QAction* action = main_.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  // Runs `item` and, once its window is up, `act` on the modal window.
  void WithModal(const char* item, const std::function<void(QWidget&)>& act) {
    bool shown = false;
    // Queued before the trigger because triggering a modal command blocks until its window closes.
    // The timer fires inside that window's own event loop, while the locals captured by reference
    // are still alive.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      shown = modal != nullptr;
      if (modal) act(*modal);
      // A window that `act` leaves open would keep the trigger from returning, so it is reported
      // and closed.
      if (modal && modal->isVisible()) {
        ADD_FAILURE() << "the window is still open";
        modal->close();
      }
    });
    Trigger(item);
    // Without this check a command that opened no window would skip every expectation inside `act`
    // and still pass.
    EXPECT_TRUE(shown) << item;
  }

  TRavoWindows windows_;
  Travoform main_{windows_, TRavoApplication::Instance().Prompter(), lists_};
  // main_ is the Qt parent of xml_. As the later member, xml_ is destroyed first and leaves its
  // parent's list, so main_ never tries to delete an object that is not on the heap.
  TTheXMLForm xml_{main_, &main_};
  TTheProForm progress_;
};

TEST_F(ExportFormsTest, TheXmlWindowIsFilledFromTheThesaurusEachTimeItShows) {
  EXPECT_EQ(xml_.windowTitle(), QStringLiteral("Ravo32 - Export to XML"));
  WithModal("ExporttoXML1", [&](QWidget&) {
    EXPECT_EQ(xml_.DTDURLEdit->text(), QStringLiteral("vocload.dtd"));
    EXPECT_EQ(xml_.WorkNumEdit->text(), QStringLiteral("sample"));
    EXPECT_EQ(xml_.DisplayTitleEdit->text(), QStringLiteral("sample"));
    EXPECT_EQ(xml_.PathnameEdit->text(), QString::fromStdString(Path("sample.xml")));
    EXPECT_EQ(xml_.RulesMemo->toPlainText(),
              QStringLiteral("1:note\n2:exclude\n3:syn\n4:parent\n5:child\n6:relatedTerm\n"
                             "7:exclude\n8:syn"));
    // All three fields are changed before Cancel, to show which of them the next showing keeps and
    // which it fills again.
    xml_.DTDURLEdit->setText(QStringLiteral("other.dtd"));
    xml_.WorkNumEdit->setText(QStringLiteral("typed"));
    xml_.RulesMemo->setPlainText(QStringLiteral("5:alt"));
    xml_.CancelBtn->click();
  });
  // Cancel keeps what was typed in the window but writes no file.
  EXPECT_FALSE(fs::exists(Path("sample.xml")));

  // The next showing keeps the URL and the rules, and names the thesaurus again.
  WithModal("ExporttoXML1", [&](QWidget&) {
    EXPECT_EQ(xml_.DTDURLEdit->text(), QStringLiteral("other.dtd"));
    EXPECT_EQ(xml_.WorkNumEdit->text(), QStringLiteral("sample"));
    xml_.OKBtn->click();
  });
  const std::string text = FileText(Path("sample.xml"));
  EXPECT_NE(text.find("SYSTEM \"other.dtd\""), std::string::npos);
  // The rule 5:alt typed before Cancel is in force here: the linktype 5 link from ANIMALS to CATS
  // comes out as an alt element and not as the default child.
  EXPECT_NE(text.find("<label>ANIMALS</label>\r\n<alt>CATS</alt>\r\n"), std::string::npos);
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

TEST_F(ExportFormsTest, OkWithoutAnOutputFileOnlyCloses) {
  // Counts the entries of the scratch folder, so that a file written under some unexpected name
  // would show up too.
  const auto files = [this] {
    return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
  };
  const auto before = files();
  WithModal("ExporttoXML1", [&](QWidget&) {
    // Clears the path that showing the window had filled in, so that OK finds no output file.
    xml_.PathnameEdit->clear();
    xml_.OKBtn->click();
  });
  EXPECT_FALSE(xml_.isVisible());
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
  EXPECT_EQ(files(), before);
}

TEST_F(ExportFormsTest, HtmlOpensTheFirstPageOnlyWhenThisRunWroteIt) {
  TOpenedUrls urls;
  main_.PrintOptions().Pathname = Path("web.htm");
  // With the split at 1 the terms go to pages by first letter: ANIMALS to webA.htm and CATS to
  // webC.htm, with web.htm as the page that is opened.
  main_.PrintOptions().Split = 1;
  Trigger("HTML1");
  EXPECT_EQ(urls.Opened,
            std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(Path("web.htm")))});
  EXPECT_TRUE(fs::exists(Path("webA.htm")));
  EXPECT_TRUE(fs::exists(Path("webC.htm")));

  // A contents page that cannot be made: the old one is not shown for this run.
  fs::create_directory(Path("pages"));
  // A directory already holds the name of the contents page, so that page cannot be opened for
  // writing, although something exists at its path.
  fs::create_directory(Path("pages/web.htm"));
  main_.PrintOptions().Pathname = Path("pages/web.htm");
  // The answer is queued before the trigger because the message comes up while the command runs.
  TQtPrompter::SetNextAnswer(QMessageBox::Ok);
  Trigger("HTML1");
  // The one URL is still that of the first run.
  EXPECT_EQ(urls.Opened.size(), 1u);
  ASSERT_EQ(TQtPrompter::ShownMessages().size(), 1u);
  EXPECT_EQ(TQtPrompter::ShownMessages().back().Text,
            QStringLiteral("Could not create table of contents web"));
}

TEST_F(ExportFormsTest, JavaScriptAsksForItsFileThenWritesIt) {
  // Builds the action for one showing of the save dialog; an empty path cancels it. The path is
  // captured by copy because the parameter is gone by the time the returned function runs.
  const auto choose = [&](const std::string& path) {
    return [&, path](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save thesaurus as JavaScript file"));
      EXPECT_EQ(dialog->nameFilters(),
                (QStringList{QStringLiteral("JavaScript/JScript files (*.js)"),
                             QStringLiteral("All files (*)")}));
      if (path.empty()) return dialog->reject();
      // The dialog's name edit does not take a selected file while it has the focus, so the focus
      // is cleared before selectFile.
      if (QWidget* typing = dialog->focusWidget()) typing->clearFocus();
      dialog->selectFile(QString::fromStdString(path));
      // QFileDialog declares its own accept protected; through QDialog the same virtual function
      // can be called.
      static_cast<QDialog*>(dialog)->accept();
    };
  };
  // The cancelled run comes first, while out.js does not exist, so the check after it can show
  // that nothing was written.
  WithModal("ExporttoJavaScript1", choose(""));
  EXPECT_FALSE(fs::exists(Path("out.js")));
  WithModal("ExporttoJavaScript1", choose(Path("out.js")));
  EXPECT_NE(FileText(Path("out.js")).find("var terms = new Array(\"ANIMALS\",\r\n\"CATS\")"),
            std::string::npos);
  EXPECT_TRUE(TQtPrompter::ShownMessages().empty());
}

}  // namespace
}  // namespace ravo

#include "ExportForms_test.moc"
