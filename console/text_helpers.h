#pragma once
// Small string, number and line-array helpers used on every keystroke and
// over whole files. All are pure functions: no state, one pass, no
// allocation apart from a returned string.
//
// A "blank" here is a space or a character 0. Positions are 1-based.
// Truth values are -1 (true) and 0 (false).
#include <cstdint>
#include <string>
#include <string_view>

#include "console/line_array.h"

namespace ks {

// --- Strings ----------------------------------------------------------------

// s without leading and trailing blanks; empty when s is all blanks.
std::string TrimBlanks(std::string_view s);
// s without leading blanks.
std::string TrimLeftBlanks(std::string_view s);
// s with every space removed that is not between a pair of double quotes;
// the quotes stay (used on PATH values).
std::string SqueezeBlanks(std::string_view s);
// a-z to A-Z (resp. A-Z to a-z) in s itself; other bytes unchanged.
void UpperInPlace(std::string& s);
void LowerInPlace(std::string& s);
// Code of the first character (0-255); -1 for the empty string.
int FirstCode(std::string_view s);
// Number of blanks at the start of s.
int LeadingBlanks(std::string_view s);
// -1 when s is empty or all blanks, else 0.
int IsBlank(std::string_view s);
// Non-overlapping occurrences of pattern in text, left to right; a '?' in the
// pattern matches any one character. 0 when either is empty.
int CountPattern(std::string_view text, std::string_view pattern);
// Position of the last character among the first min(maxPos, length)
// characters of text that occurs in set; 0 when none. maxPos -1: whole text.
int FindLastOf(int maxPos, std::string_view text, std::string_view set);
// Start position of the last occurrence of pattern ('?' matches any one
// character) that begins at or before start; start -1 means anywhere.
// 0 when none.
int FindLastPattern(int start, std::string_view text, std::string_view pattern);

// --- Numbers ----------------------------------------------------------------

// Decimal digits with a leading minus when negative, never a leading blank.
std::string IntToText(int n);
std::string LongToText(std::int32_t n);
// Skips leading spaces, takes one optional sign, then digits with spaces
// between them skipped; the first other character ends the number. The value
// wraps modulo 2^32 like the 32-bit accumulator it models.
std::int32_t TextToInt(std::string_view s);
int LargerOf(int a, int b);
int SmallerOf(int a, int b);

// --- Line array and buffers -------------------------------------------------

// Elements a .. a+n-1 move up one place; source becomes element a; source
// receives the string that was at a+n (normally an empty spare line). Strings
// are moved, never copied. n below 1, or a range that does not fit in the
// array, does nothing.
void InsertElement(LineArray& lines, int a, std::string& source, int n);
// Elements a+1 .. a+n move down one place; the string that was at a becomes
// element a+n. n below 1, or a range that does not fit, does nothing.
void DeleteElement(LineArray& lines, int a, int n);
// Copies dest.size() characters of line n of a CR LF text buffer into dest
// (sized by the caller); n = 0 does nothing. Bytes past the buffer's end
// leave the rest of dest unchanged.
void BufferLine(std::string& dest, std::string_view buffer, int n);
// Length of line n of a CR LF text buffer without its CR LF; 0 for n = 0 or
// a line past the end. A last line without a CR runs to the buffer's end.
int BufferLineLength(std::string_view buffer, int n);
// For count elements from first: columns startCol .. startCol+width-1,
// blank-padded to width, as consecutive width-byte records. Elements beyond
// the array give blank records.
std::string CaptureColumns(const LineArray& lines, int first, int count, int startCol, int width);
// Record n (1-based) of a table of dest.size()-byte records into dest.
// A record past the table's end leaves the missing bytes of dest unchanged.
void GetRecord(std::string& dest, int n, std::string_view table);

}  // namespace ks
