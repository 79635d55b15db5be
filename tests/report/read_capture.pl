# Turns the rows of a tmux pane, as `tmux capture-pane -p -e -N` gives them,
# into the screen's characters and a map of their colours, one file each.
#
#   perl -CS read_capture.pl [--wine] CAPTURE TEXT_OUT COLOURS_OUT COLUMNS ROWS
#
# Cells that were only erased, never written, count as the terminal's default
# colours. Legend of the colour map:
#   g  green on black (SGR 32 on 40)
#   .  light grey on black (SGR 37 on 40)
#   G  the PC's green on its black, as 24-bit colours (#00aa00 on #000000)
#   :  the PC's light grey on its black, as 24-bit colours (#aaaaaa on #000000)
#   -  the terminal's default colours
#   ?  anything else: another colour, or bold, blink, reverse and the like
# With --wine, the legend of Wine's console, which sends no background for
# black and the terminal's default colours for light grey on black:
#   g  green on black or on the default background
#   -  the default foreground on black or on the default background
#   ?  anything else
# The text is written in UTF-8, trailing blanks dropped; short rows of the
# map are filled with "-", and missing rows with empty text and "-".
use strict;
use warnings;
use File::Basename;
use lib dirname(__FILE__);
use TerminalCapture;

my $wine = @ARGV && $ARGV[0] eq '--wine' ? shift @ARGV : '';
my ($capture, $text_out, $colours_out, $columns, $rows) = @ARGV;

sub Letter {
  my ($cell) = @_;
  my ($fg, $bg) = @$cell{qw(foreground background)};
  return '?' if %{$cell->{attributes}};
  if ($wine) {
    return '?' unless $bg eq 'default' || $bg eq '0';
    return $fg eq '2' ? 'g' : $fg eq 'default' ? '-' : '?';
  }
  my $rgb = join ' ', map { $_ // '' } @$cell{qw(foreground_rgb background_rgb)};
  return 'G' if $rgb eq '#00aa00 #000000';
  return ':' if $rgb eq '#aaaaaa #000000';
  return 'g' if $fg eq '2' && $bg eq '0';
  return '.' if $fg eq '7' && $bg eq '0';
  return '-' if $fg eq 'default' && $bg eq 'default';
  return '?';
}

my (@text, @colours);
for my $cells (TerminalCapture::Read($capture)) {
  my $text = join '', map { $_->{character} } @$cells;
  my $colours = join '', map { Letter($_) } @$cells;
  $text =~ s/ +$//;
  $colours .= '-' x ($columns - length $colours) if length $colours < $columns;
  push @text, $text;
  push @colours, $colours;
}
while (@text < $rows) { push @text, ''; push @colours, '-' x $columns; }
open my $t, '>:encoding(UTF-8)', $text_out or die "$text_out: $!\n";
open my $c, '>', $colours_out or die "$colours_out: $!\n";
print $t map { "$_\n" } @text;
print $c map { "$_\n" } @colours;
