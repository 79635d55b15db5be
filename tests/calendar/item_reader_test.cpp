#include "calendar/item_reader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/tables.h"
#include "frame/fatal_error.h"
#include "frame/fatal_error_testing.h"
#include "values/text.h"

namespace calendar {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

class ItemReaderTest : public ::testing::Test {
 protected:
  // The tests' own lines are gone after each test; leave the reader aimed
  // at the table data again.
  void TearDown() override { ReadItemsFrom(TableDataLines); }

  void ExpectCursorAt(std::size_t line, std::size_t character) {
    EXPECT_EQ(ItemCursor.Line, line);
    EXPECT_EQ(ItemCursor.Character, character);
  }
};

struct TextCase {
  std::string_view rule;
  std::vector<std::string_view> lines;
  std::vector<values::Text> items;  // every item the lines hold, in order
};

TEST_F(ItemReaderTest, TextItems) {
  const TextCase cases[] = {
      {"blanks before an item are skipped", {" \t\n a, \tb"}, {"a", "b"}},
      {"spaces before the comma or line end are dropped, tabs stay",
       {"a  ,b\t ,c \t"},
       {"a", "b\t", "c \t"}},
      {"inner blanks and letter case stay", {"New \t York,mIxEd"}, {"New \t York", "mIxEd"}},
      {"8-bit codes are ordinary characters", {"\xA0\xFF\xA0"}, {"\xA0\xFF\xA0"}},
      {"a quote inside an unquoted item is a character", {"a\"b\""}, {"a\"b\""}},
      {"quoted: commas and blanks inside belong to it", {"\" a, b \",c"}, {" a, b ", "c"}},
      {"quoted after blanks", {" \t\"x\""}, {"x"}},
      {"blanks after the closing quote are skipped", {"\"a\" \t\n,\"b\"  "}, {"a", "b"}},
      {"quoted without a closing quote runs to the line end", {"\"a,b ", "c"}, {"a,b ", "c"}},
      {"empty quoted text", {"\"\",x"}, {"", "x"}},
      {"reading runs on across line ends", {" a,b", " c"}, {"a", "b", "c"}},
      {"empty items between commas", {",,"}, {"", "", ""}},
      // The comma leaves the cursor at the line end, where one more item,
      // an empty one, stands before the next line.
      {"a comma at the line end leaves an empty item", {"a,", "b"}, {"a", "", "b"}},
      {"an empty or blank line holds one empty item", {"a", "", " \t", "b"}, {"a", "", "", "b"}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.rule);
    ReadItemsFrom(c.lines);
    std::vector<values::Text> items;
    for (std::size_t i = 0; i < c.items.size(); ++i) items.emplace_back(NextTextItem());
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(FatalErrorOf(NextTextItem), ErrorNumber::OutOfData) << "more items than expected";
  }
}

struct NumberCase {
  std::string_view rule;
  std::vector<std::string_view> lines;
  std::vector<float> items;  // every item the lines hold, in order
};

TEST_F(ItemReaderTest, NumberItems) {
  const NumberCase cases[] = {
      {"decimal digits, blanks before skipped", {" 0, 31,\t334"}, {0.0f, 31.0f, 334.0f}},
      {"leading zeros", {"007"}, {7.0f}},
      {"blanks after the number are skipped", {"7 \t\n,8  "}, {7.0f, 8.0f}},
      {"no digits give 0", {",5,"}, {0.0f, 5.0f, 0.0f}},
      {"a lone sign or point is a number without digits", {"-, ."}, {0.0f, 0.0f}},
      {"the whole number grammar",
       {"-5,+.5,1E2,25D-2,&H1F,&HFFFF,&O17,12%,3!,7#,40000&"},
       {-5.0f, 0.5f, 100.0f, 0.25f, 31.0f, -1.0f, 15.0f, 12.0f, 3.0f, 7.0f, 40000.0f}},
      // A carriage return is no blank between items, but inside a number it
      // is ignored like the others.
      {"blanks inside a number are ignored", {"1 2,3\t4 ,5\r"}, {12.0f, 34.0f, 5.0f}},
      // The double nearest to 0.1, 0x1.999999999999ap-4, stored as a real.
      {"the double is rounded to single precision", {"0.1"}, {0x1.99999ap-4f}},
      {"reading runs on across line ends", {" 1,2", " 3"}, {1.0f, 2.0f, 3.0f}},
      // 2^24 + 1 and 2^24 + 3 lie halfway between two reals; each goes to
      // the one with the even significand.
      {"rounded to single precision, ties to even",
       {"16777217,16777219"},
       {0x1p+24f, 0x1.000004p+24f}},
      // 3.4028235 x 10^38 lies above the largest real, 0x1.fffffep+127, but
      // below the halfway point to 2^128, so it rounds down to it.
      {"rounds down to the largest real",
       {"340282350000000000000000000000000000000"},
       {0x1.fffffep+127f}},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.rule);
    ReadItemsFrom(c.lines);
    std::vector<float> items;
    for (std::size_t i = 0; i < c.items.size(); ++i) items.push_back(NextNumberItem());
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(FatalErrorOf(NextNumberItem), ErrorNumber::OutOfData) << "more items than expected";
  }
}

enum class ItemKind { Number, Text };

struct ErrorCase {
  std::string_view rule;
  std::vector<std::string_view> lines;
  ItemKind kind;
  ErrorNumber error;  // raised by the first item read
};

TEST_F(ItemReaderTest, FatalErrors) {
  const ErrorCase cases[] = {
      {"no lines to read", {}, ItemKind::Text, ErrorNumber::OutOfData},
      {"no lines to read", {}, ItemKind::Number, ErrorNumber::OutOfData},
      {"a number followed by a letter", {"12a,3"}, ItemKind::Number, ErrorNumber::SyntaxError},
      {"a number followed by a letter after blanks",
       {"12 a"},
       ItemKind::Number,
       ErrorNumber::SyntaxError},
      {"text where a number belongs", {"May"}, ItemKind::Number, ErrorNumber::SyntaxError},
      {"a second point ends the number", {"1.2.3"}, ItemKind::Number, ErrorNumber::SyntaxError},
      {"a type mark after a blank", {"&H1F %"}, ItemKind::Number, ErrorNumber::SyntaxError},
      {"a type mark the number does not fit",
       {"12.5%"},
       ItemKind::Number,
       ErrorNumber::TypeMismatch},
      {"a quote where a number belongs", {"\"5\""}, ItemKind::Number, ErrorNumber::SyntaxError},
      {"text after the closing quote", {"\"a\"b,c"}, ItemKind::Text, ErrorNumber::SyntaxError},
      {"text after the closing quote and blanks",
       {"\"a\" \tb"},
       ItemKind::Text,
       ErrorNumber::SyntaxError},
      // 3.4028236 x 10^38 lies past the halfway point between the largest
      // real and 2^128, so it would round to infinity.
      {"a number too large for a real",
       {"340282360000000000000000000000000000000"},
       ItemKind::Number,
       ErrorNumber::Overflow},
      {"a number too large for a real, not for a double",
       {"1E39"},
       ItemKind::Number,
       ErrorNumber::Overflow},
      {"a number too large for a double", {"1E400"}, ItemKind::Number, ErrorNumber::Overflow},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.rule);
    ReadItemsFrom(c.lines);
    if (c.kind == ItemKind::Number)
      EXPECT_EQ(FatalErrorOf(NextNumberItem), c.error);
    else
      EXPECT_EQ(FatalErrorOf(NextTextItem), c.error);
  }
}

TEST_F(ItemReaderTest, CursorMovesPastTheCommaOrToTheNextLine) {
  const std::array<std::string_view, 2> lines = {" ab ,c", "9"};
  ReadItemsFrom(lines);
  ExpectCursorAt(0, 0);
  EXPECT_EQ(NextTextItem(), "ab");
  ExpectCursorAt(0, 5);
  EXPECT_EQ(NextTextItem(), "c");
  ExpectCursorAt(1, 0);
  EXPECT_EQ(NextNumberItem(), 9.0f);
  ExpectCursorAt(2, 0);  // past the last line
  EXPECT_EQ(FatalErrorOf(NextNumberItem), ErrorNumber::OutOfData);
  ExpectCursorAt(2, 0);
}

TEST_F(ItemReaderTest, ReadItemsFromStartsAtTheFirstLineAgain) {
  const std::array<std::string_view, 2> lines = {"a", "b"};
  ReadItemsFrom(lines);
  EXPECT_EQ(NextTextItem(), "a");
  ReadItemsFrom(lines);
  ExpectCursorAt(0, 0);
  EXPECT_EQ(NextTextItem(), "a");
}

}  // namespace
}  // namespace calendar
