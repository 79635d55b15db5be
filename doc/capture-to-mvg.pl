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

my ($foreground, $background, $bold, $reverse) = ('default', 'default', 0, 0);
my (%unshown, $default_cells);

# 38;5;n and 48;5;n with n below 16 are the basic colours by another name;
# anything else is a colour a PC text screen does not have.
sub Extended {
  my ($params) = @_;
  my $kind = shift @$params // '';
  if ($kind eq '5') {
    my $n = shift @$params // 0;
    return $n if $n < 16;
  } elsif ($kind eq '2') {
    splice @$params, 0, 3;
  }
  $unshown{"SGR 38/48/58;$kind"} = 1;
  return 'default';
}

sub SelectGraphicRendition {
  my @params = split /;/, $_[0], -1;
  @params = ('0') unless @params;
  while (@params) {
    my ($p) = split /:/, shift(@params);
    $p = 0 if $p eq '';
    if    ($p == 0)                { ($foreground, $background, $bold, $reverse) = ('default', 'default', 0, 0); }
    elsif ($p == 1)                { $bold = 1; }
    elsif ($p == 22)               { $bold = 0; }
    elsif ($p == 5 || $p == 25)    { }    # blink: a still picture shows the character
    elsif ($p == 7)                { $reverse = 1; }
    elsif ($p == 27)               { $reverse = 0; }
    elsif ($p >= 30 && $p <= 37)   { $foreground = $p - 30; }
    elsif ($p == 38)               { $foreground = Extended(\@params); }
    elsif ($p == 39)               { $foreground = 'default'; }
    elsif ($p >= 40 && $p <= 47)   { $background = $p - 40; }
    elsif ($p == 48)               { $background = Extended(\@params); }
    elsif ($p == 49)               { $background = 'default'; }
    elsif ($p == 58)               { Extended(\@params); }    # the underline's colour
    elsif ($p >= 90 && $p <= 97)   { $foreground = $p - 90 + 8; }
    elsif ($p >= 100 && $p <= 107) { $background = $p - 100 + 8; }
    else                           { $unshown{"SGR $p"} = 1; }
  }
}

# The colours a cell written now shows, as palette indexes. Bold is the PC's
# bright foreground.
sub CellColours {
  my $fg = $foreground eq 'default' ? $kDefaultForeground : $foreground;
  my $bg = $background eq 'default' ? $kDefaultBackground : $background;
  $fg |= 8 if $bold;
  ($fg, $bg) = ($bg, $fg) if $reverse;
  $default_cells++ if $foreground eq 'default' || $background eq 'default';
  return ($fg, $bg);
}

open my $in, '<:encoding(UTF-8)', $capture or die "$capture: $!\n";
my @screen;    # [row][column] = [character, foreground, background]
while (my $line = <$in>) {
  chomp $line;
  my @cells;
  while (length $line) {
    if    ($line =~ s/^\e\[([0-9;:]*)m//)               { SelectGraphicRendition($1); }
    elsif ($line =~ s/^\e\[[0-9;:<=>?]*[ -\/]*[\@-~]//) { }
    elsif ($line =~ s/^\e\][^\a\e]*(?:\a|\e\\)//)        { }
    else {
      $line =~ s/^(.)//s;
      push @cells, [$1, CellColours()];
    }
  }
  push @screen, \@cells;
}
close $in;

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
