// Any text read as a number twice: by the program's reader, and by a plain
// reading of the grammar whose radix digits are worked as one whole number
// and whose decimal value comes from the multiple-precision model. The two
// must agree on the value, bit for bit, on the characters taken, and on the
// fatal error, if any.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmp.h>

#include "frame/fatal_error.h"
#include "values/text_to_number.h"
#include "values/text_to_number_model.h"

namespace {

using frame::ErrorNumber;
using values::Double;

struct Outcome {
  std::optional<ErrorNumber> error;
  std::uint64_t valueBits = 0;  // both 0 when an error stopped the reading
  std::size_t length = 0;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Failed(ErrorNumber error) {
  return {error, 0, 0};
}

Outcome Read(Double value, std::size_t length) {
  return {std::nullopt, std::bit_cast<std::uint64_t>(value), length};
}

bool IsLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Inside a decimal number a carriage return is ignored as well.
bool IsIgnored(char c) {
  return IsLeadingBlank(c) || c == '\r';
}

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsRadixDigit(char c, int radix) {
  if (radix == 8) return c >= '0' && c <= '7';
  return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsTypeMark(char c) {
  return c == '%' || c == '&' || c == '!' || c == '#';
}

bool IsSign(char c) {
  return c == '+' || c == '-';
}

// Scratch space kept from one text to the next, so that a reading allocates
// only when a text is longer than every one before it.
struct Scratch {
  Scratch() { mpz_init(whole); }
  ~Scratch() { mpz_clear(whole); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  mpz_t whole;
  std::string digits;
  std::string kept;                    // a decimal number's characters, blanks left out
  std::vector<std::size_t> positions;  // where each of them stands in the text
  values::WrittenDecimal written;
  values::WideModel model;
};

// "&" at `at`: every digit taken into one whole number, which then keeps its
// value modulo 2^32, as a 32-bit two's-complement value does.
Outcome RadixForm(std::string_view text, std::size_t at, Scratch& scratch) {
  const auto next = [&] { return at < text.size() ? text[at] : '\0'; };
  ++at;
  int radix = 8;
  if (next() == 'H' || next() == 'h') {
    radix = 16;
    ++at;
  } else if (next() == 'O' || next() == 'o') {
    ++at;
  }
  const bool negative = next() == '-';
  if (IsSign(next())) ++at;
  scratch.digits.clear();
  for (; at < text.size() && IsRadixDigit(text[at], radix); ++at) scratch.digits += text[at];
  mpz_set_ui(scratch.whole, 0);
  if (!scratch.digits.empty()) mpz_set_str(scratch.whole, scratch.digits.c_str(), radix);
  if (negative) mpz_neg(scratch.whole, scratch.whole);
  mpz_fdiv_r_2exp(scratch.whole, scratch.whole, 32);  // [0, 2^32)
  const auto bits = static_cast<std::int64_t>(mpz_get_ui(scratch.whole));

  const char mark = IsTypeMark(next()) ? next() : '\0';
  if (mark != '\0') ++at;
  std::int64_t value = bits >= (std::int64_t{1} << 31) ? bits - (std::int64_t{1} << 32) : bits;
  if (mark != '&' && bits < 65536) value = bits >= 32768 ? bits - 65536 : bits;
  if (mark == '%' && (value < -32768 || value > 32767)) return Failed(ErrorNumber::TypeMismatch);
  return Read(static_cast<Double>(value), at);
}

// A decimal number from `at` on. Blanks anywhere in it are left out first;
// those after its last character still belong to it, so that a type mark may
// follow them.
Outcome DecimalForm(std::string_view text, std::size_t at, Scratch& scratch) {
  std::string& kept = scratch.kept;
  kept.clear();
  scratch.positions.clear();
  for (std::size_t i = at; i < text.size(); ++i) {
    if (IsIgnored(text[i])) continue;
    kept += text[i];
    scratch.positions.push_back(i);
  }
  const auto keptAt = [&](std::size_t i) { return i < kept.size() ? kept[i] : '\0'; };

  values::WrittenDecimal& number = scratch.written;
  number = values::WrittenDecimal{};
  std::size_t i = 0;
  number.negative = keptAt(i) == '-';
  if (IsSign(keptAt(i))) ++i;
  for (;; ++i) {
    const char c = keptAt(i);
    if (IsDecimalDigit(c)) {
      number.digits += c;
      if (!number.hasPoint) ++number.beforePoint;
    } else if (c == '.' && !number.hasPoint) {
      number.hasPoint = true;
    } else {
      break;
    }
  }
  const char letter = keptAt(i);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    number.hasExponent = true;
    ++i;
    number.exponentNegative = keptAt(i) == '-';
    if (IsSign(keptAt(i))) ++i;
    std::size_t written = 0;  // exponent digits after its leading zeros
    for (; IsDecimalDigit(keptAt(i)); ++i) {
      if (written == 0 && keptAt(i) == '0') continue;
      ++written;
      if (written <= 18) number.exponent = number.exponent * 10 + (keptAt(i) - '0');
    }
    number.hugeExponent = written > 18;
    if (number.hugeExponent) number.exponent = 0;
    if (number.exponentNegative) number.exponent = -number.exponent;
  }
  std::size_t length = i < kept.size() ? scratch.positions[i] : text.size();
  if (IsTypeMark(keptAt(i))) {
    number.mark = keptAt(i);
    ++length;
  }

  const values::Expected expected = values::ByTheRule(number, scratch.model);
  if (expected.error) return Failed(*expected.error);
  return Read(expected.value, length);
}

Outcome ByTheModel(std::string_view text, Scratch& scratch) {
  std::size_t at = 0;
  while (at < text.size() && IsLeadingBlank(text[at])) ++at;
  if (at < text.size() && text[at] == '&') return RadixForm(text, at, scratch);
  return DecimalForm(text, at, scratch);
}

Outcome ByTheProgram(std::string_view text) {
  try {
    const values::NumberReading reading = values::ReadNumber(text);
    const Double value = values::TextToNumber(text);
    if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(reading.Value)) {
      std::fprintf(stderr, "TextToNumber gave %a, ReadNumber %a\n", value, reading.Value);
      std::abort();
    }
    return Read(reading.Value, reading.Length);
  } catch (const frame::FatalError& error) {
    return Failed(error.Number);
  }
}

void Show(const char* who, const Outcome& outcome) {
  if (outcome.error) {
    std::fprintf(stderr, "%s: fatal error %d\n", who, static_cast<int>(*outcome.error));
  } else {
    std::fprintf(stderr, "%s: %a in %zu characters\n", who,
                 std::bit_cast<Double>(outcome.valueBits), outcome.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome program = ByTheProgram(text);
  const Outcome model = ByTheModel(text, scratch);
  if (program != model) {
    Show("program", program);
    Show("model", model);
    std::abort();
  }
  return 0;
}
