#!/usr/bin/perl
# Turns a tmux pane's capture (`tmux capture-pane -p -e -N`) into an
# ImageMagick drawing (MVG) of the screen, one character cell of the font for
# each cell of the pane, in the PC's standard text colours.
#
#   capture-to-mvg.pl CAPTURE COLUMNS ROWS CELL_WIDTH CELL_HEIGHT ASCENT \
#                     FONT POINT_SIZE CURSOR_COLUMN CURSOR_ROW CURSOR_SHOWN
#
# CURSOR_COLUMN and CURSOR_ROW are 0-based, as tmux reports them. The drawing
# goes to standard output; anything in the capture that the picture cannot
# show as a PC screen would is said on standard error, and makes the exit
# status 1 where the picture would be wrong.
#
# The capture is the pane's rows, one a line, with SGR sequences wherever the
# cell attributes change; the pen carries over from one row to the next. The
# terminal's default colours stand for the PC's start attribute, light grey on
# black; cells the capture leaves out at the end of a row are in them.
use strict;
use warnings;
use File::Basename;
use lib dirname(__FILE__) . '/../tests/report';
use TerminalCapture;

my ($capture, $columns, $rows, $cell_width, $cell_height, $ascent, $font, $point_size,
    $cursor_column, $cursor_row, $cursor_shown) = @ARGV;
die "usage: capture-to-mvg.pl CAPTURE COLUMNS ROWS CELL_WIDTH CELL_HEIGHT ASCENT FONT"
  . " POINT_SIZE CURSOR_COLUMN CURSOR_ROW CURSOR_SHOWN\n"
  unless defined $cursor_shown;

# The 16 PC text colours, in the terminal's order of SGR colour numbers:
# 30 + n and 40 + n for 0 to 7, 90 + n and 100 + n for their bright forms.
# Terminal colour 3 is the PC's brown, whose green is half that of yellow.
my @palette = map { "#$_" } qw(
  000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
  555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF
);
my ($kDefaultForeground, $kDefaultBackground) = (7, 0);

# The colours a cell shows, as palette indexes: the terminal's default colours
# are the PC's start attribute, bold is the PC's bright foreground, and reverse
# swaps the two.
my (%unshown, $default_cells);
sub CellColours {
  my ($cell) = @_;
  my ($fg, $bg) = @$cell{qw(foreground background)};
  for my $colour ($fg, $bg) {
    $unshown{'a colour a PC text screen does not have'} = 1 if $colour eq 'other';
    $colour = 'default' if $colour eq 'other';
  }
  $default_cells++ if $fg eq 'default' || $bg eq 'default';
  $fg = $kDefaultForeground if $fg eq 'default';
  $bg = $kDefaultBackground if $bg eq 'default';
  my %attributes = %{$cell->{attributes}};
  $fg |= 8 if delete $attributes{1};
  ($fg, $bg) = ($bg, $fg) if delete $attributes{7};
  delete @attributes{5, 58};    # blink shows the character; an underline colour, nothing
  $unshown{"SGR $_"} = 1 for keys %attributes;
  return ($fg, $bg);
}

my @screen;    # [row][column] = [character, foreground, background]
for my $cells (TerminalCapture::Read($capture)) {
  push @screen, [map { [$_->{character}, CellColours($_)] } @$cells];
}

my $status = 0;
if (@screen != $rows) {
  warn "the capture has " . @screen . " rows, not $rows\n";
  $status = 1;
}
for my $row (0 .. $rows - 1) {
  my $cells = $screen[$row] //= [];
  if (@$cells > $columns) {
    warn "row " . ($row + 1) . " of the capture has " . @$cells . " cells, not $columns\n";
    $status = 1;
  }
  while (@$cells < $columns) {
    push @$cells, [' ', $kDefaultForeground, $kDefaultBackground];
    $default_cells++;
  }
}
warn "the picture does not show: " . join(', ', sort keys %unshown) . "\n" if %unshown;
warn "$default_cells cells are in the terminal's default colours, drawn light grey on black\n"
  if $default_cells;

# MVG quotes text in single quotes and escapes with a backslash; a drawing
# read as a file expands no percent escapes.
sub Quoted {
  my ($text) = @_;
  $text =~ s/([\\'])/\\$1/g;
  return "'$text'";
}

binmode STDOUT, ':encoding(UTF-8)';
my ($width, $height) = ($columns * $cell_width, $rows * $cell_height);
print "viewbox 0 0 $width $height\n";
print "stroke none\n";
# The background in runs of one colour, so that neighbouring cells leave no
# seam between them.
for my $row (0 .. $rows - 1) {
  my $top    = $row * $cell_height;
  my $bottom = $top + $cell_height - 1;
  my $start  = 0;
  for my $column (1 .. $columns) {
    next if $column < $columns && $screen[$row][$column][2] == $screen[$row][$start][2];
    my ($left, $right) = ($start * $cell_width, $column * $cell_width - 1);
    print "fill '$palette[$screen[$row][$start][2]]'\n";
    print "rectangle $left,$top $right,$bottom\n";
    $start = $column;
  }
}
# Each character at the left edge of its own cell, on the font's baseline.
print "font ", Quoted($font), "\n";
print "font-size $point_size\n";
print "text-antialias 1\n";
for my $row (0 .. $rows - 1) {
  my $baseline = $row * $cell_height + $ascent;
  for my $column (0 .. $columns - 1) {
    my ($character, $fg) = @{$screen[$row][$column]};
    next if $character eq ' ';
    print "fill '$palette[$fg]'\n";
    printf "text %d,%d %s\n", $column * $cell_width, $baseline, Quoted($character);
  }
}
# The cursor as the PC's colour text modes draw it: scan lines 13 and 14 of
# the 16 of a character cell, in the cell's foreground colour.
if ($cursor_shown && $cursor_column < $columns && $cursor_row < $rows) {
  my $left   = $cursor_column * $cell_width;
  my $right  = $left + $cell_width - 1;
  my $cell   = $cursor_row * $cell_height;
  my $top    = $cell + int($cell_height * 13 / 16 + 0.5);
  my $bottom = $cell + int($cell_height * 15 / 16 + 0.5) - 1;
  print "fill '$palette[$screen[$cursor_row][$cursor_column][1]]'\n";
  print "rectangle $left,$top $right,$bottom\n";
}
exit $status;
