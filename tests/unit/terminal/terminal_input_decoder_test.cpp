/*
 * Feeds raw terminal bytes to the input decoder and compares the key and mouse events that come
 * out. Most tests are tables run through decodeAll, which treats the end of the bytes as the end
 * of input, so an unfinished sequence is settled there. The others drive a decoder by hand with
 * feed and next, because they depend on where the input is split, on sequences added beforehand,
 * or on when the caller stops waiting. Expected events are built by three short helpers, so a
 * table row reads as bytes on the left and events on the right.
 */
#include "console/platform/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <vector>


namespace ks {
namespace {

// A key with a character code and scan code 0. The cast keeps codepage 437 values above 127, such
// as 201, in one byte.
TerminalEvent K(int ascii) { return TerminalEvent::keyEvent(KeyEntry{static_cast<std::uint8_t>(ascii), 0, false}); }
// A key without a character: ascii is 0 and the scan code tells which key it is, so X(59) is F1.
// The shift flag is part of the comparison, so a row that omits it also asserts that Shift is not
// reported.
TerminalEvent X(int scan, bool shift = false) {
  return TerminalEvent::keyEvent(KeyEntry{0, static_cast<std::uint8_t>(scan), shift});
}
TerminalEvent M(int code, int col, int row, bool release = false) {
  return TerminalEvent::mouseEvent(MouseReport{code, col, row, release});
}

// Used only in failure messages, where it spells out both event lists in order.
std::string describe(const std::vector<TerminalEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == TerminalEvent::Kind::Key)
      s += "key(" + std::to_string(e.key.ascii) + "," + std::to_string(e.key.scan) + (e.key.shift ? ",shift" : "") + ") ";
    else
      s += "mouse(" + std::to_string(e.mouse.code) + "," + std::to_string(e.mouse.col) + "," +
           std::to_string(e.mouse.row) + (e.mouse.release ? ",up" : "") + ") ";
  }
  return s;
}

// The bytes are a std::string rather than a C string so that a row can contain a zero byte, as the
// Ctrl-Space row does by giving its length.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<TerminalEvent> expected;
};

// Each row goes through its own decodeAll call, and the whole list must match, so an extra event
// fails a row just as a missing one does.
void runCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const auto got = decodeAll(c.bytes);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << describe(got) << " expected " << describe(c.expected);
  }
}

TEST(TerminalInputDecoder, PlainAndControlKeys) {
  runCases({
      {"text", "aZ 9~", {K('a'), K('Z'), K(' '), K('9'), K('~')}},
      {"Enter", "\r", {K(13)}},
      {"Ctrl-J", "\n", {K(10)}},
      {"Tab", "\t", {K(9)}},
      {"Backspace as ^H", "\x08", {K(8)}},
      {"Backspace as DEL", "\x7f", {K(8)}},
      {"Ctrl letters", "\x01\x0e\x10\x19\x1a", {K(1), K(14), K(16), K(25), K(26)}},
      {"Ctrl-Space has no code", std::string("\0a", 2), {K('a')}},
      {"lone Esc", "\x1b", {K(27)}},
      {"Esc Esc", "\x1b\x1b", {K(27), K(27)}},
      {"Alt-Enter has no code", "\x1b\r", {}},
      {"Alt-Backspace and Alt-Tab have none", "\x1b\x7f\x1b\t", {}},
  });
}

// The numbers before ~ are not consecutive: F5 is 15 but F6 is 17, and F11 is 23 after F10's 21. A
// modifier selects another range of scan codes instead of being added as a flag: F2 is 60,
// Shift-F2 is 85, and Ctrl-F5 is 98 where F5 is 63.
TEST(TerminalInputDecoder, FunctionKeysInEveryForm) {
  runCases({
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
      {"F1-F4 CSI ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {X(59), X(60), X(61), X(62)}},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {X(63), X(64), X(65), X(66), X(67), X(68)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {X(133), X(134)}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {X(59), X(60), X(61), X(62), X(63)}},
      {"Shift-F2 xterm", "\x1b[1;2Q", {X(85, true)}},
      {"Ctrl-F5", "\x1b[15;5~", {X(98)}},
      {"Alt-F10", "\x1b[21;3~", {X(113)}},
      {"Shift-F1 SS3 with modifier", "\x1bO2P", {X(84, true)}},
  });
}

TEST(TerminalInputDecoder, CursorBlockInEveryForm) {
  runCases({
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}},
      {"arrows SS3 (application mode)", "\x1bOA\x1bOB\x1bOC\x1bOD", {X(72), X(80), X(77), X(75)}},
      {"Home End xterm", "\x1b[H\x1b[F", {X(71), X(79)}},
      {"Home End SS3", "\x1bOH\x1bOF", {X(71), X(79)}},
      {"Home End tmux/screen/linux", "\x1b[1~\x1b[4~", {X(71), X(79)}},
      {"Home End rxvt", "\x1b[7~\x1b[8~", {X(71), X(79)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}},
      {"Shift-Tab", "\x1b[Z", {X(15, true)}},
  });
}

// The modifier parameter is one more than the sum of Shift 1, Alt 2 and Ctrl 4. So 6 means Ctrl
// with Shift, and Ctrl-Shift-Left gives the Ctrl-Left code 115 with the shift flag set. The rxvt
// forms carry no parameter and show the modifier in the final byte or in the SS3 introducer.
TEST(TerminalInputDecoder, ModifiedCursorKeys) {
  runCases({
      {"Shift-Left/Right/Up/Down", "\x1b[1;2D\x1b[1;2C\x1b[1;2A\x1b[1;2B",
       {X(75, true), X(77, true), X(72, true), X(80, true)}},
      {"Shift-Home/End", "\x1b[1;2H\x1b[1;2F", {X(71, true), X(79, true)}},
      {"Shift-PgDn, Shift-Del", "\x1b[6;2~\x1b[3;2~", {X(81, true), X(83, true)}},
      {"Ctrl-Left Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {X(115), X(116)}},
      {"Ctrl-End Ctrl-PgDn Ctrl-Home Ctrl-PgUp", "\x1b[1;5F\x1b[6;5~\x1b[1;5H\x1b[5;5~",
       {X(117), X(118), X(119), X(132)}},
      {"Ctrl-Home tmux form", "\x1b[1;5~", {X(119)}},
      {"Ctrl-Shift-Left marks and jumps", "\x1b[1;6D", {X(115, true)}},
      {"Alt-Up", "\x1b[1;3A", {X(152)}},
      {"rxvt Shift arrows", "\x1b[a\x1b[d", {X(72, true), X(75, true)}},
      {"rxvt Ctrl arrows", "\x1bOc\x1bOd", {X(116), X(115)}},
      {"rxvt Shift-Home, Ctrl-End", "\x1b[7$\x1b[8^", {X(71, true), X(117)}},
      {"SS3 with modifier (screen)", "\x1bO5D", {X(115)}},
  });
}

// Some literals are split, as in "\x1b" "c", because a hex escape takes in every hex digit that
// follows and would swallow the letter. Esc O is also the start of an SS3 sequence, so it becomes
// Alt-O only once no more bytes come. In the CSI u form the character code comes first: 120;3 is x
// with Alt, which gives scan code 45.
TEST(TerminalInputDecoder, AltLettersAndDigits) {
  runCases({
      {"Alt-C", "\x1b" "c", {X(46)}},
      {"Alt-R", "\x1br", {X(19)}},
      {"Alt-Shift-C", "\x1b" "C", {X(46)}},
      {"Alt-Q Alt-M Alt-Z", "\x1bq\x1bm\x1bz", {X(16), X(50), X(44)}},
      {"Alt-1 Alt-0", "\x1b" "1\x1b" "0", {X(120), X(129)}},
      {"Alt-O alone", "\x1bO", {X(24)}},
      {"Alt with punctuation has no code", "\x1b.a", {K('a')}},
      {"Alt with a UTF-8 letter has none", "\x1b\xC3\xA9" "a", {K('a')}},
      {"modifyOtherKeys Ctrl-A", "\x1b[27;5;97~", {K(1)}},
      {"CSI u Alt-x", "\x1b[120;3u", {X(45)}},
      {"CSI u Esc", "\x1b[27u", {K(27)}},
  });
}

// rxvt sends Alt with a cursor or function key as Esc and the key's sequence.
TEST(TerminalInputDecoder, EscBeforeAKeySequenceIsAlt) {
  runCases({
      {"Alt-Left", "\x1b\x1b[D", {X(155)}},
      {"Alt-Up in application mode", "\x1b\x1bOA", {X(152)}},
      {"Alt-F1", "\x1b\x1b[11~", {X(104)}},
      {"Alt-Home", "\x1b\x1b[7~", {X(151)}},
      {"Alt with a key that has no Alt form", "\x1b\x1b[Z", {X(15, true)}},
      {"Esc Esc then a letter", "\x1b\x1bx", {K(27), X(45)}},
      {"Esc then Alt-O", "\x1b\x1bO", {K(27), X(24)}},
      {"Esc before a mouse report", "\x1b\x1b[<0;5;6M", {K(27), M(0, 5, 6)}},
  });
  // The same rule with the input cut in the middle: two Escs and a bracket could still become an
  // Alt key, so no Esc may be given out early. The final C completes Alt-Right, 157.
  TerminalInputDecoder d;
  d.feed("\x1b\x1b[");
  EXPECT_FALSE(d.next().has_value());
  d.feed("C");
  EXPECT_EQ(d.next(), X(157));
  EXPECT_FALSE(d.pending());
}

// Bytes are joined into a code point and then looked up in the codepage: E2 95 94 is U+2554, which
// is 201. Characters without a usable code give no event, and a byte that cannot continue a
// sequence is decoded again as a key of its own.
TEST(TerminalInputDecoder, Utf8BecomesCodepage437) {
  runCases({
      {"e acute", "\xC3\xA9", {K(130)}},
      {"double box corner", "\xE2\x95\x94", {K(201)}},
      {"mixed", "a\xC3\xBC" "b", {K('a'), K(129), K('b')}},
      {"euro sign dropped", "\xE2\x82\xAC" "x", {K('x')}},
      {"emoji dropped", "\xF0\x9F\x98\x80" "x", {K('x')}},
      {"smiley is a control glyph: dropped", "\xE2\x98\xBA", {}},
      {"stray continuation byte", "\x80" "a", {K('a')}},
      {"cut sequence", "\xC3", {}},
      {"bad continuation keeps the next key", "\xC3" "a", {K('a')}},
  });
}

// In the SGR form the final letter separates press (M) from release (m), and motion adds 32 to the
// button code. The classic form sends each value as a byte offset by 32: space is button 0, + (43)
// is column 11 and the quote (34) is row 2.
TEST(TerminalInputDecoder, MouseReports) {
  runCases({
      {"SGR press", "\x1b[<0;11;2M", {M(0, 11, 2)}},
      {"SGR release", "\x1b[<0;11;2m", {M(0, 11, 2, true)}},
      {"SGR drag and motion", "\x1b[<32;12;2M\x1b[<35;13;2M", {M(32, 12, 2), M(35, 13, 2)}},
      {"classic press", std::string("\x1b[M +\"", 6), {M(0, 11, 2)}},
      {"key after mouse", "\x1b[<2;1;1Mx", {M(2, 1, 1), K('x')}},
  });
}

// Dropping a sequence must not take the following key with it. An Esc inside an unfinished CSI
// starts a new sequence, so the arrow after the cut one still arrives, and a control byte such as
// Enter ends a broken CSI and is delivered itself.
TEST(TerminalInputDecoder, NoiseIsDropped) {
  runCases({
      {"focus in/out", "\x1b[I\x1b[Oa", {K('a')}},
      {"device reply", "\x1b[?1;2c" "b", {K('b')}},
      {"unknown CSI", "\x1b[99~\x1b[5X" "c", {K('c')}},
      {"cut CSI then a key", "\x1b[1;\x1b[A", {X(72)}},
      {"no final byte after an intermediate", "\x1b[<-1;5;5M" "d", {K('d')}},
      {"a broken CSI ended by a control byte", "\x1b[ 5;5\r", {K(13)}},
  });
}

// Bytes arrive in pieces: nothing comes out until a sequence is whole, and
// a lone Esc is only given when the caller gives up waiting.
TEST(TerminalInputDecoder, WaitsForTheRestOfASequence) {
  TerminalInputDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.next().has_value());
  EXPECT_TRUE(d.pending());
  d.feed("[1;5");
  EXPECT_FALSE(d.next().has_value());
  d.feed("C");
  EXPECT_EQ(d.next(), X(116));
  EXPECT_FALSE(d.pending());

  // Passing true tells next that no more bytes are expected, which turns the waiting Esc into the
  // Esc key.
  d.feed("\x1b");
  EXPECT_FALSE(d.next().has_value());
  EXPECT_EQ(d.next(true), K(27));

  // Waiting applies to UTF-8 as well: two of three bytes yield nothing until the last one arrives.
  d.feed("\xE2\x95");
  EXPECT_FALSE(d.next().has_value());
  d.feed("\x94");
  EXPECT_EQ(d.next(), K(201));
}

TEST(TerminalInputDecoder, AddedSequencesComeFirst) {
  TerminalInputDecoder d;
  d.addSequence("\x1b[25~", KeyEntry{0, 84, true});  // a console's Shift-F1
  d.addSequence("\x1bOw", KeyEntry{0, 79, false});   // a keypad End
  d.addSequence("x", KeyEntry{0, 1, false});         // single bytes keep their meaning
  d.feed("\x1b[25~\x1bOwx");
  EXPECT_EQ(d.next(), X(84, true));
  EXPECT_EQ(d.next(), X(79));
  EXPECT_EQ(d.next(), K('x'));
  d.addSequence("\x1b[M", KeyEntry{0, 50, false});  // kmous must not eat mouse reports
  d.feed("\x1b[<0;3;4M");
  EXPECT_EQ(d.next(), M(0, 3, 4));
}

// Sequences that share beginnings: the longest complete one wins, a part
// that could still grow waits, and giving up takes what matched so far.
TEST(TerminalInputDecoder, OverlappingAddedSequences) {
  // Each row gets a fresh decoder, since some rows leave bytes unread or a sequence half matched.
  // The short entry \x1b[1 is the beginning of both longer ones, so matching it is not enough to
  // decide.
  const auto decoder = [] {
    TerminalInputDecoder d;
    d.addSequence("\x1b[11~", KeyEntry{0, 59, false});
    d.addSequence("\x1b[1", KeyEntry{0, 1, false});
    d.addSequence("\x1b[11;2~", KeyEntry{0, 84, true});
    d.addSequence("\x1b[11~", KeyEntry{0, 60, false});  // a second entry replaces the first
    return d;
  };
  struct Case {
    const char* bytes;
    bool giveUp;
    std::optional<TerminalEvent> first;
  };
  // With \x1b[1 alone, a longer entry is still possible, so the result is empty unless the caller
  // gives up. A following x rules the longer ones out, and the short entry is given at once.
  const Case cases[] = {
      {"\x1b[11~", false, X(60)},
      {"\x1b[11;2~x", false, X(84, true)},
      {"\x1b[11;", false, std::nullopt},
      {"\x1b[1", false, std::nullopt},
      {"\x1b[1", true, X(1)},
      {"\x1b[1x", false, X(1)},
  };
  for (const Case& c : cases) {
    TerminalInputDecoder d = decoder();
    d.feed(c.bytes);
    EXPECT_EQ(d.next(c.giveUp), c.first) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
}  // namespace ks
