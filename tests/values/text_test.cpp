/*
 * Checks text slicing and joining against fixed results, from ordinary cuts to arguments that stop
 * the run. Counts past the end are cut to the text, while negative counts, a start of 0 and an
 * overlong join give IllegalFunctionCall. The tests share no state.
 */
#include "values/text.h"

#include <string>

#include <gtest/gtest.h>

#include "frame/fatal_error_testing.h"

namespace values {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

TEST(TextSlices, OfADateText) {
  const Text date = "01-07-2025";
  EXPECT_EQ(LeftText(date, 2), "01");
  // Positions count from 1, so 4 is the character after the first dash.
  EXPECT_EQ(MidText(date, 4, 2), "07");
  EXPECT_EQ(RightText(date, 4), "2025");
  EXPECT_EQ(TextLength(date), 10);
  EXPECT_EQ(date, "01-07-2025");  // the argument is left alone
}

TEST(TextSlices, AtTheEdges) {
  struct Case {
    Text result, expected;
  };
  // A start one past the end, as in ("ab", 3, 2), gives an empty text, not an error; TrimLeft
  // removes spaces but not tabs.
  const Case cases[] = {
      {LeftText("abc", 0), ""},          {LeftText("abc", 3), "abc"}, {LeftText("abc", 99), "abc"},
      {RightText("abc", 0), ""},         {RightText("abc", 2), "bc"}, {RightText("abc", 99), "abc"},
      {MidText("ab", 3, 2), ""},         {MidText("ab", 2, 5), "b"},  {MidText("abc", 1, 0), ""},
      {MidText("", 1, 1), ""},           {LeftText("", 1), ""},       {TrimLeft("  x y "), "x y "},
      {TrimLeft("\t x"), "\t x"},        {TrimLeft("   "), ""},       {TrimLeft(""), ""},
      {JoinTexts("12", "-31"), "12-31"}, {JoinTexts("", ""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength(Text(kMaxTextLength, 'x')), 32767);
}

TEST(TextSlices, KeepEveryEightBitCode) {
  // The explicit count keeps the leading zero byte from ending the literal.
  const Text codes("\0\x80\xFF z", 5);
  EXPECT_EQ(LeftText(codes, 3), Text("\0\x80\xFF", 3));
  EXPECT_EQ(TrimLeft(Text("  \0", 3)), Text("\0", 1));
}

TEST(TextSlices, IllegalArgumentsStopTheRun) {
  const ErrorNumber illegal = ErrorNumber::IllegalFunctionCall;
  EXPECT_EQ(FatalErrorOf([] { LeftText("abc", -1); }), illegal);
  EXPECT_EQ(FatalErrorOf([] { RightText("abc", -1); }), illegal);
  EXPECT_EQ(FatalErrorOf([] { MidText("ab", 0, 1); }), illegal);
  EXPECT_EQ(FatalErrorOf([] { MidText("ab", 1, -1); }), illegal);
  // 16384 + 16383 = 32767 just fits; 16384 + 16384 = 32768 is one too many.
  const Text half(16384, 'x');
  EXPECT_EQ(JoinTexts(half, Text(16383, 'y')).size(), 32767u);
  EXPECT_EQ(FatalErrorOf([&] { JoinTexts(half, half); }), illegal);
}

}  // namespace
}  // namespace values
