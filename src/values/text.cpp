/*
 * Slices, trims and joins texts. The bounds are worked out once, on views into the caller's
 * characters, and the forms that return a Text copy such a view. A view is valid only while the
 * characters it was cut from stay alive and unchanged.
 */
#include "values/text.h"

#include <algorithm>

#include "frame/fatal_error.h"

namespace values {
namespace {

[[noreturn]] void IllegalFunctionCall() {
  frame::Raise(frame::ErrorNumber::IllegalFunctionCall);
}

// Without the test a negative count would convert to a huge size and pass for "all of the text".
std::size_t Count(Integer count) {
  if (count < 0) IllegalFunctionCall();
  return static_cast<std::size_t>(count);
}

}  // namespace

Integer TextLength(std::string_view text) {
  return static_cast<Integer>(text.size());
}

std::string_view LeftPart(std::string_view text, Integer count) {
  return text.substr(0, Count(count));
}

std::string_view RightPart(std::string_view text, Integer count) {
  // Capped at the length, since the unsigned subtraction below would otherwise wrap.
  const std::size_t kept = std::min(Count(count), text.size());
  return text.substr(text.size() - kept);
}

std::string_view MidPart(std::string_view text, Integer start, Integer count) {
  const std::size_t wanted = Count(count);  // the count is tested first
  if (start < 1) IllegalFunctionCall();
  const auto first = static_cast<std::size_t>(start - 1);
  // substr throws for a position beyond the end, so this returns first. With "HELLO", start 5
  // gives first = 4 and "O"; start 6 gives the empty view.
  if (first >= text.size()) return {};
  return text.substr(first, wanted);
}

Text LeftText(std::string_view text, Integer count) {
  return Text(LeftPart(text, count));
}

Text RightText(std::string_view text, Integer count) {
  return Text(RightPart(text, count));
}

Text MidText(std::string_view text, Integer start, Integer count) {
  return Text(MidPart(text, start, count));
}

Text TrimLeft(std::string_view text) {
  return Text(TrimLeftPart(text));
}

std::string_view TrimLeftPart(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

Text JoinTexts(std::string_view left, std::string_view right) {
  if (left.size() + right.size() > static_cast<std::size_t>(kMaxTextLength)) IllegalFunctionCall();
  Text joined;
  joined.reserve(left.size() + right.size());
  joined.append(left).append(right);
  return joined;
}

}  // namespace values
