#pragma once
// The editor program: start-up, settings files, screen frame, main loop, the
// file commands menu, saving and the message boxes. One object holds the
// whole run's state; its operations live in one file per concern
// (start_up.cpp, settings_files.cpp, screen_frame.cpp, main_loop.cpp,
// file_menu.cpp, saving.cpp, message_boxes.cpp, forced_end.cpp).
#include <array>
#include <string>

#include "console/console.h"
#include "console/line_array.h"
#include "console/screen.h"
#include "editor/kseditor/command_line.h"
#include "editor/kseditor/ini_files.h"
#include "editor/fastfile/fastfile.h"
#include "editor/qedit/qedit.h"

namespace ks {

// What the program leaves behind when it ends.
struct EditorExit {
  // Keys left for whatever reads the terminal next ("KS /L" and Enter under
  // "/L"); empty otherwise.
  std::string stuffedKeys;
  // Set when the program had to end without the user's word: the signal
  // (SIGHUP when the terminal hung up), the copy that keeps text with
  // unsaved changes, or that no copy could be written.
  int signal = 0;
  std::string keptCopy;
  bool copyFailed = false;
};

class EditorShell {
 public:
  // `commandTail` is the command line after the program name, as typed.
  EditorShell(Console& con, std::string commandTail);
  EditorShell(const EditorShell&) = delete;
  EditorShell& operator=(const EditorShell&) = delete;

  // Runs the editor from start-up to program end.
  EditorExit run();

  // Read access for tests.
  const LineArray& lines() const { return lines_; }
  const LineArray& undoCopy() const { return undo_; }
  const EditRecord& record() const { return rec_; }
  const std::string& fileName() const { return fileName_; }
  const Colours& colours() const { return colours_; }
  int screenMode() const { return screenMode_; }

 private:
  // Thrown to leave the program from deep inside a box or a menu; run()
  // catches it and carries out the program end.
  struct ProgramEnd {};

  enum ErrorKind { kNoError = 0, kBadName = 1, kBinary = 2, kLoadFailed = 3 };
  enum class MenuResult { kReturnToEditing, kLoopEntry };

  // start_up.cpp
  void startUp();
  void findProgramDirectory();
  void readCommandLine();
  void checkAndLoad();
  void loadFile(std::int64_t size);
  void endProgram();
  // forced_end.cpp
  // The machine's end handler: keeps unsaved text and leaves the program.
  [[noreturn]] void endRequested(int signal);
  void keepUnsavedText();

  // settings_files.cpp
  bool readIniLines(const std::string& path, std::vector<std::string>& lines);
  void ReadColours();
  void ReadSettings();
  void DefaultSettings();
  // Puts the window settings of KSEDITOR.INI into the record.
  void ApplySettings(const Settings& s);
  bool WriteSettings();  // false when the file could not be written
  Settings currentSettings(bool windowOpen) const;
  void bringWindowOntoScreen();

  // screen_frame.cpp
  void SetUpScreen();
  void SetMenuOffset();
  void DrawScreenFrame();
  void DrawKeyBar();
  void SetUpMouse();

  // main_loop.cpp
  void loopEntry();
  // Returns when the loop has to start again at the loop entry.
  void mainLoop();
  bool rightClicked();
  void translateMouse(int col, int row);
  void TakeSnapshot();

  // file_menu.cpp
  MenuResult FileMenu();
  void drawMenu();
  void showSelection();
  void moveSelection(int item);
  // Carries out a menu item; kReturnToEditing or kLoopEntry when the menu
  // ends without ending the program.
  MenuResult carryOut(int item);
  MenuResult returnToEditing();
  void restoreMenuSave();
  MenuResult QuitEditor();

  // saving.cpp
  // True when the text was written. Shows the drive box or an error box
  // itself when it was not.
  bool SaveFile(bool backup);
  // The drive test before a save or the settings' write: false only for a
  // drive that cannot be written at all (no disk, door open, write-protected,
  // gone).
  bool currentDriveReady();

  // message_boxes.cpp
  void OpenMessageBox();
  void CloseMessageBox();
  void ShowPrintTitle();
  void ShowErrorTitle();
  void BadNameBox();
  void TooLargeBox();
  void DriveBox();
  // A box with the error title, two message lines and "Press any key to
  // continue" (or "... to exit program" when `exiting`); waits for a key and
  // leaves the box open.
  void ErrorMessageBox(const std::string& line1, const std::string& line2, bool exiting);
  void waitForKey();
  std::string shortenedName(const std::string& name, std::size_t limit) const;
  // A line of the message box that names a file: the name is shortened so
  // that the line fits inside the box.
  std::string boxLine(const std::string& before, const std::string& name, const std::string& after) const;

  int o() const { return rec_.MenuRowOffset; }
  EditorExit ended_;  // what run() returns
  // The text's bytes as last loaded or saved: a text that still matches
  // them has no unsaved changes, whatever form the file on disk has.
  std::string savedImage_;
  std::string currentDriveLetter();

  Console& con_;
  QEditEngine engine_;
  FastFile fastFile_;
  std::string rawTail_;

  // Paths, from the program's own directory.
  std::string programDir_;
  std::string settingsPath_;
  std::string coloursPath_;
  std::string compilerPath_;
  std::string pointerPath_;

  CommandLine cl_;
  bool pointerFileFailed_ = false;  // "/L" given but KS.PTR could not be read
  std::string fileName_;            // exactly as taken; not made absolute
  int errorKind_ = kNoError;
  std::string loadError_;           // the reason shown for kLoadFailed

  LineArray lines_;
  LineArray undo_;
  std::array<std::string, 7> menuTexts_;

  std::string key_;
  int action_ = 1;
  EditRecord rec_{};
  bool windowOpened_ = false;  // the engine has opened its window at least once

  double snapshotTime_ = 0;
  double lastCheckTime_ = 0;

  bool saveRequested_ = false;
  int screenMode_ = 1;
  SettingsSignature signature_{};
  Colours colours_;
  bool f3Clicked_ = false;
  bool rightPressSeen_ = false;  // the last rightClicked() found a new press
  int rightQueryButtons_ = 0;    // the buttons held at that query
  bool keepBottomRow_ = false;

  // File menu state.
  int selected_ = 0;
  ScreenImage menuSave_;

  // Message box state.
  ScreenImage boxSave_;
  bool boxOpen_ = false;
};

}  // namespace ks
