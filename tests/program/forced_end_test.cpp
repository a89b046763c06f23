// The editor told to end without the user's word (the terminal hung up, or
// SIGTERM): text with unsaved changes is kept in a copy, never over a file.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cctype>
#include <csignal>
#include <thread>

#include "tests/program/editor_fixture.h"

namespace ks::test {
namespace {

struct ForcedEndCase {
  const char* name;
  std::vector<std::string> takenCopies;  // files that exist beside GO.BAT before the run
  bool type;                             // type "xy" at the start of the text
  bool saveFirst;                        // then save and go on editing
  const char* expectedCopy;              // "" when nothing should be kept
};

class ForcedEnd : public ::testing::TestWithParam<ForcedEndCase> {};

TEST_P(ForcedEnd, UnsavedTextIsKeptInAFreeName) {
  const ForcedEndCase& c = GetParam();
  EditorRun r;
  const std::string original = "ECHO ONE\r\nECHO TWO\r\n";
  writeFile(r.file("BAT/GO.BAT"), original);
  for (const std::string& taken : c.takenCopies) writeFile(r.file("BAT/" + taken), "OLD " + taken);
  r.steps = {[&] {
               if (c.type) r.keys("xy");
               if (!c.type) r.ext(scan_code::kDown);
             },
             [&] {
               if (c.saveFirst) {
                 r.ext(scan_code::kF7);
                 r.keys("c");
               }
             },
             [&] { r.backend.pushEndRequest(SIGHUP); }};
  r.run("C:\\BAT\\GO.BAT");

  EXPECT_EQ(r.exit.signal, SIGHUP);
  EXPECT_EQ(r.exit.keptCopy, c.expectedCopy);
  EXPECT_FALSE(r.exit.copyFailed);
  EXPECT_EQ(r.exit.stuffedKeys, "");
  const std::string edited = "xy" + original;
  EXPECT_EQ(readFile(r.file("BAT/GO.BAT")), c.saveFirst ? edited : original) << "the file itself is never written";
  if (*c.expectedCopy != '\0') {
    std::string hostPath = std::string(c.expectedCopy).substr(3);  // after "C:\"
    std::replace(hostPath.begin(), hostPath.end(), '\\', '/');
    EXPECT_EQ(readFile(r.file(hostPath)), edited);
  }
  for (const std::string& taken : c.takenCopies) EXPECT_EQ(readFile(r.file("BAT/" + taken)), "OLD " + taken);
  if (*c.expectedCopy == '\0') {
    EXPECT_FALSE(fs::exists(r.file("BAT/GO.SAV")));
  }
}

std::vector<std::string> everyCopyName() {
  std::vector<std::string> names = {"GO.SAV"};
  for (int n = 1; n <= 99; ++n) names.push_back("GO.S" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  return names;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedEnd,
    ::testing::Values(ForcedEndCase{"typed", {}, true, false, "C:\\BAT\\GO.SAV"},
                      ForcedEndCase{"first name taken", {"GO.SAV"}, true, false, "C:\\BAT\\GO.S01"},
                      ForcedEndCase{"every name beside the file taken", everyCopyName(), true, false,
                                    "C:\\KS\\GO.SAV"},
                      ForcedEndCase{"nothing changed", {}, false, false, ""},
                      ForcedEndCase{"changes saved", {}, true, true, ""}),
    [](const ::testing::TestParamInfo<ForcedEndCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Files in a form a save would not write (no line end at the end, line feeds
// alone, blank lines or Ctrl-Z at the end) have no unsaved changes when
// nothing was typed; once something is, the copy is the text as a save
// writes it.
TEST(ForcedEnd, AFileInAnotherFormGetsACopyOnlyWhenChanged) {
  for (const std::string original : {"ECHO ONE\r\nECHO TWO", "ECHO ONE\nECHO TWO\n", "ECHO ONE\r\n\r\n\r\n",
                                     "ECHO ONE\r\n\x1a"}) {
    for (const bool type : {false, true}) {
      EditorRun r;
      writeFile(r.file("GO.BAT"), original);
      r.steps = {[&] {
        if (type) r.keys("x");
        r.backend.pushEndRequest(SIGTERM);
      }};
      r.run("C:\\GO.BAT");
      EXPECT_EQ(r.exit.keptCopy, type ? "C:\\GO.SAV" : "") << testing::PrintToString(original);
      EXPECT_EQ(readFile(r.file("GO.BAT")), original);
    }
  }
}

// The copy holds the file's text: it is no more open to others than the file.
TEST(ForcedEnd, TheCopyTakesTheFilesPermissions) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read}) {
    EditorRun r;
    writeFile(r.file("BAT/GO.BAT"), "SECRET\r\n");
    fs::permissions(r.file("BAT/GO.BAT"), mode);
    r.steps = {[&] { r.keys("x"); }, [&] { r.backend.pushEndRequest(SIGHUP); }};
    r.run("C:\\BAT\\GO.BAT");
    ASSERT_EQ(r.exit.keptCopy, "C:\\BAT\\GO.SAV");
    EXPECT_EQ(fs::status(r.file("BAT/GO.SAV")).permissions(), mode) << static_cast<int>(mode);
  }
}

TEST(ForcedEnd, AFolderWithTheCopysNameIsPassedOver) {
  EditorRun r;
  writeFile(r.file("BAT/GO.BAT"), "ECHO ONE\r\n");
  fs::create_directories(r.file("BAT/GO.SAV"));
  r.steps = {[&] {
    r.keys("x");
    r.backend.pushEndRequest(SIGHUP);
  }};
  r.run("C:\\BAT\\GO.BAT");
  EXPECT_EQ(r.exit.keptCopy, "C:\\BAT\\GO.S01");
  EXPECT_EQ(readFile(r.file("BAT/GO.S01")), "xECHO ONE\r\n");
  EXPECT_TRUE(fs::is_directory(r.file("BAT/GO.SAV")));
}

TEST(ForcedEnd, NewFileWithTextIsKeptAndAnEmptyOneLeavesNothing) {
  for (const bool type : {true, false}) {
    EditorRun r;
    r.steps = {[&] {
      if (type) r.keys("NEW");
      r.backend.pushEndRequest(SIGTERM);
    }};
    r.run("C:\\NEW.BAT");
    EXPECT_EQ(r.exit.signal, SIGTERM);
    EXPECT_FALSE(fs::exists(r.file("NEW.BAT")));
    EXPECT_EQ(fs::exists(r.file("NEW.SAV")), type);
    if (type) {
      EXPECT_EQ(readFile(r.file("NEW.SAV")), "NEW\r\n");
    }
  }
}

TEST(ForcedEnd, BeforeAnyTextIsOpenTheProgramJustEnds) {
  // No name given: the bad-name box asks for one when the end comes.
  EditorRun r;
  std::string box;
  r.steps = {[&] {
    box = r.screen();
    r.backend.pushEndRequest(SIGHUP);
  }};
  r.run("/L");
  EXPECT_EQ(r.exit.signal, SIGHUP);
  EXPECT_EQ(r.exit.keptCopy, "");
  EXPECT_EQ(r.exit.stuffedKeys, "") << "no keys are left for a terminal that is gone";
}

// A signal that comes while the program ends after Quit: wherever it falls
// among the last polls, the run ends normally, without a second end.
TEST(ForcedEnd, ASignalWhileQuittingEndsTheRunCleanly) {
  int runs = 0;
  for (int atPoll = 1;; ++atPoll) {
    EditorRun r;
    int pollsAfterQuit = 0;
    r.steps = {[&] {
      r.ext(scan_code::kF7);
      r.keys("q");
      // Counts the polls once "q" has reached the keyboard buffer.
      r.con->machine.addPollHook([&] {
        if (r.backend.pendingInput()) return;
        if (++pollsAfterQuit == atPoll) r.con->machine.requestEnd(SIGTERM);
      });
    }};
    ASSERT_NO_THROW(r.run("C:\\A.TXT")) << "signal at poll " << atPoll;
    if (pollsAfterQuit < atPoll) break;  // every poll of the end has had its signal
    ++runs;
  }
  EXPECT_GE(runs, 2);
}

// Another program makes GO.SAV while the editor is writing its copy under
// that name (the editor's new file has just appeared): the other file
// stays, and the copy goes to the next free name.
TEST(ForcedEnd, ACopyNameTakenWhileTheCopyIsWrittenIsPassedOver) {
  EditorRun r;
  writeFile(r.file("BAT/GO.BAT"), "ECHO ONE\r\n");
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  inotify_add_watch(watch, r.file("BAT").c_str(), IN_CREATE);
  bool made = false;
  std::thread other([&] {
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = read(watch, buf, sizeof buf);
      if (n <= 0) return;
      for (char* p = buf; p < buf + n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(p);
        if (ev->len && std::string(ev->name).rfind(".ks-GO.SAV-", 0) == 0) {
          writeFile(r.file("BAT/GO.SAV"), "OTHER TEXT\r\n");
          made = true;
          return;
        }
        p += sizeof(inotify_event) + ev->len;
      }
    }
  });
  r.steps = {[&] { r.keys("xy"); }, [&] { r.backend.pushEndRequest(SIGHUP); }};
  r.run("C:\\BAT\\GO.BAT");
  other.join();
  close(watch);
  ASSERT_TRUE(made);
  EXPECT_EQ(readFile(r.file("BAT/GO.SAV")), "OTHER TEXT\r\n");
  EXPECT_EQ(r.exit.keptCopy, "C:\\BAT\\GO.S01");
  EXPECT_EQ(readFile(r.file("BAT/GO.S01")), "xyECHO ONE\r\n");
}

// One hang-up ends two editors of the same file at once: each text is kept
// under a name of its own.
TEST(ForcedEnd, TwoEditorsEndedTogetherKeepBothTexts) {
  for (int round = 0; round < 5; ++round) {
    EditorRun a, b;
    const fs::path shared = a.file("SHARED");
    writeFile(shared / "GO.BAT", "ECHO ONE\r\n");
    a.extraDrives['D'] = b.extraDrives['D'] = shared.string();
    std::barrier together(2);
    const auto script = [&together](EditorRun& r, const char* typed) {
      r.steps = {[&r, typed] { r.keys(typed); },
                 [&r, &together] {
                   together.arrive_and_wait();
                   r.backend.pushEndRequest(SIGHUP);
                 }};
      r.run("D:\\GO.BAT");
    };
    std::thread ta([&] { script(a, "AA"); });
    std::thread tb([&] { script(b, "BB"); });
    ta.join();
    tb.join();
    ASSERT_NE(a.exit.keptCopy, b.exit.keptCopy) << "round " << round;
    const auto hostName = [&](const std::string& copy) { return shared / copy.substr(copy.rfind('\\') + 1); };
    EXPECT_EQ(readFile(hostName(a.exit.keptCopy)), "AAECHO ONE\r\n") << "round " << round;
    EXPECT_EQ(readFile(hostName(b.exit.keptCopy)), "BBECHO ONE\r\n") << "round " << round;
  }
}

}  // namespace
}  // namespace ks::test
