// The least that julian-demo's one real job costs a process: read today's
// local date (time and localtime_r, which read the zone file) and write it
// as "MM-DD-YYYY\n" in one write. bench/startup builds it with the system's
// C compiler, linked to the C library as julian-demo is, and holds
// julian-demo's instructions and peak memory close to this program's. The
// digits are written by hand: a formatting call would raise the floor.

#include <time.h>
#include <unistd.h>

static char* TwoDigits(char* out, int value) {
  *out++ = (char)('0' + value / 10 % 10);
  *out++ = (char)('0' + value % 10);
  return out;
}

int main(void) {
  const time_t now = time(NULL);
  struct tm local;
  if (localtime_r(&now, &local) == NULL) return 1;

  char text[sizeof "MM-DD-YYYY\n" - 1];
  char* out = TwoDigits(text, local.tm_mon + 1);
  *out++ = '-';
  out = TwoDigits(out, local.tm_mday);
  *out++ = '-';
  const int year = local.tm_year + 1900;
  out = TwoDigits(out, year / 100);
  out = TwoDigits(out, year % 100);
  *out = '\n';
  return write(STDOUT_FILENO, text, sizeof text) == (ssize_t)sizeof text ? 0 : 1;
}
