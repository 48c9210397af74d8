// Edit > Undo on the real main window: each command run as the program runs it (in an event of
// its own) is taken back with the file's bytes as they were before, newest first, up to 50.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "UiTest.h"
#include "thesaurus/ThesaurusFixture.h"
#include "ui/Travoform.h"

namespace ravo {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;
using Box = QMessageBox;

// Public, so that the table of commands can reach the window.
class UndoTest : public TUiTest {
 public:
  // An ASSERT that fails here keeps the test body from running, so the tests may rely on an open,
  // writable thesaurus.
  void SetUp() override {
    TUiTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    file_ = dir_.filePath(QStringLiteral("zoo.the")).toStdString();
    {
      // The inner block closes this thesaurus before form_ opens the same file. It is created as
      // "zoo" and opened as "zoo.the".
      TRecordingPrompter quiet;
      TThesaur thesaurus(dir_.filePath(QStringLiteral("zoo")).toStdString(), quiet, lists_);
      thesaurus.SetReciprocal(1, 2);
      thesaurus.SetMnemonic(1, "BT");
      thesaurus.SetMnemonic(2, "NT");
      for (const char* term : {"ANIMALS", "BIRDS", "CATS", "DOGS", "EELS", "FISH"})
        thesaurus.AddTerm(term);
      // The one link present at the start: it gives the "delete reference" row something to
      // delete.
      thesaurus.SetLink(1, "CATS", "ANIMALS");
    }
    windows_.ravoform = &form_;
    form_.OpenThesaurus(file_);
    ASSERT_TRUE(form_.IsWritable());
  }

  // Null when the window has no action of that object name; Trigger and Link use the result
  // unchecked.
  QAction* Item(const char* name) const {
    return form_.findChild<QAction*>(QString::fromLatin1(name));
  }

  // Runs `command` as the program runs a command: inside an outermost event of the loop.
  static void InEvent(const std::function<void()>& command) {
    // The lambda holds references to `ran` and `command`, so the function must not return before
    // it has run. `ran` is set after the command returns, which includes any dialog the command
    // runs.
    bool ran = false;
    QTimer::singleShot(0, [&] {
      command();
      ran = true;
    });
    while (!ran) QCoreApplication::processEvents();
  }
  void Trigger(const char* name) {
    InEvent([this, name] { Item(name)->trigger(); });
  }
  // Choosing the linktype shows its mnemonic, which stores it when it differs: in the same event,
  // that is part of the command.
  void Link(int linktype, const std::string& from, const std::string& to) {
    // Done outside the event, so that moving to the heading is not part of the command. A failure
    // here leaves only Link: the calling test is marked failed but runs on.
    ASSERT_TRUE(form_.ShowHeading(from));
    form_.ListTerm = to;
    InEvent([&] {
      form_.SetCurrentLinktype(linktype);
      Item("Link1")->trigger();
    });
  }

  // The order matters: form_ keeps to the end because it is built from the three members before
  // it, and it is destroyed first, while the folder still exists.
  QTemporaryDir dir_;
  std::string file_;
  TAncillaryLists lists_;
  TRavoWindows windows_;
  TQtPrompter prompter_;
  Travoform form_{windows_, prompter_, lists_};
};

// Each row starts from the state the row before it restored, so a failed undo also upsets the rows
// that follow.
TEST_F(UndoTest, EachCommandIsUndoneWithTheFileAsBeforeAndItsNameInTheCaption) {
  const struct {
    const char* Name;
    std::function<void(UndoTest&)> Run;
    QString Caption;
  } kCommands[] = {
      {"link", [](UndoTest& t) { t.Link(1, "DOGS", "ANIMALS"); }, QStringLiteral("&Undo Link")},
      {"link button",
       [](UndoTest& t) {
         ASSERT_TRUE(t.form_.ShowHeading("EELS"));
         t.form_.ListTerm = "FISH";
         InEvent([&] {
           t.form_.SetCurrentLinktype(1);
           t.form_.LinkButton->click();
         });
       },
       QStringLiteral("&Undo Link")},
      {"delete term",
       [](UndoTest& t) {
         // Both delete rows trigger the same action, Delete1; the focus is in the list of terms
         // here and in the grid of references below. The queued Ok answers the box that this
         // deletion shows.
         t.form_.ListTerm = "CATS";
         t.form_.FillTermsList();
         t.form_.TermsListBox->setFocus();
         TQtPrompter::SetNextAnswer(Box::Ok);
         t.Trigger("Delete1");
       },
       QStringLiteral("&Undo Delete")},
      {"delete reference",
       [](UndoTest& t) {
         ASSERT_TRUE(t.form_.ShowHeading("CATS"));
         t.form_.RefsDrawGrid->setFocus();
         t.form_.RefsDrawGrid->setCurrentCell(0, 1);
         t.Trigger("Delete1");
       },
       QStringLiteral("&Undo Delete")},
      // A setting, which the thesaurus also holds in memory: Undo reads it back.
      {"mnemonic",
       [](UndoTest& t) {
         // The linktype is chosen first, so that the new text replaces the mnemonic of linktype 1,
         // "BT", which the loop below expects back.
         InEvent([&] {
           t.form_.SetCurrentLinktype(1);
           t.form_.LinktypeMnemEdit->setText(QStringLiteral("BROADER"));
         });
       },
       QStringLiteral("&Undo")},
  };
  QAction* undo = Item("Undo1");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_FALSE(undo->isEnabled());
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command.Name);
    const Bytes before = ReadFileBytes(file_);
    const std::vector<std::string> cats = testing::LinksOf(*form_.Thesaurus(), "CATS");
    command.Run(*this);
    // Without this check a command that did nothing would pass, as the bytes would equal `before`
    // anyway.
    ASSERT_NE(ReadFileBytes(file_), before) << "the command changed nothing";
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), command.Caption);
    Trigger("Undo1");
    EXPECT_EQ(ReadFileBytes(file_), before);
    // A single Undo must empty the list: a command recorded as two steps, say the choice of
    // linktype and then the link, would leave it enabled.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo"));
    // Asked of the open thesaurus, not of the file: what it holds in memory must have gone back
    // too.
    EXPECT_EQ(testing::LinksOf(*form_.Thesaurus(), "CATS"), cats);
    EXPECT_EQ(form_.Thesaurus()->GetMnemonic(1), "BT");
  }
  EXPECT_TRUE(TQtPrompter::AllAnswersUsed());
}

TEST_F(UndoTest, TenCommandsAreUndoneInReverseAndTheViewsFollow) {
  const std::vector<std::pair<std::string, std::string>> links = {
      {"BIRDS", "ANIMALS"}, {"DOGS", "ANIMALS"}, {"EELS", "FISH"},  {"FISH", "ANIMALS"},
      {"DOGS", "CATS"},     {"EELS", "ANIMALS"}, {"BIRDS", "DOGS"}, {"CATS", "FISH"},
      {"EELS", "BIRDS"},    {"ANIMALS", "EELS"}};
  std::vector<Bytes> states;
  for (const auto& [from, to] : links) {
    // Taken before the link is made: states[i] is the file without link i, so the first Undo, of
    // link 9, must give states[9].
    states.push_back(ReadFileBytes(file_));
    Link(1, from, to);
  }
  // Four of the ten links have EELS at one end, so its references change while the undoing goes
  // on.
  ASSERT_TRUE(form_.ShowHeading("EELS"));
  for (size_t i = links.size(); i-- > 0;) {
    Trigger("Undo1");
    ASSERT_EQ(ReadFileBytes(file_), states[i]) << "after undoing link " << i;
    std::vector<std::string> shown;
    // Put in the form LinksOf returns, number, colon, text: 1 and FISH give "1:FISH".
    for (const TStringPair& ref : form_.RefList)
      shown.push_back(std::to_string(ref.Pair.First) + ":" + ref.Text);
    EXPECT_EQ(shown, testing::LinksOf(*form_.Thesaurus(), "EELS")) << "the grid follows the file";
  }
  EXPECT_FALSE(Item("Undo1")->isEnabled());
}

TEST_F(UndoTest, FiftyAreKeptAndOpeningAThesaurusForgetsThem) {
  // 26 rounds of two commands make 52, two more than are kept, so the two oldest can't be undone.
  for (int i = 0; i < 26; ++i) {
    Link(1, "BIRDS", "ANIMALS");
    Link(0, "BIRDS", "ANIMALS");
  }
  int undone = 0;
  while (Item("Undo1")->isEnabled()) {
    Trigger("Undo1");
    ++undone;
  }
  EXPECT_EQ(undone, 50);
  // The loop above used up the list; a new command is needed to show that opening the file is what
  // clears it.
  Link(1, "DOGS", "ANIMALS");
  EXPECT_TRUE(Item("Undo1")->isEnabled());
  form_.OpenThesaurus(file_);
  EXPECT_FALSE(Item("Undo1")->isEnabled());
}

}  // namespace
}  // namespace ravo
