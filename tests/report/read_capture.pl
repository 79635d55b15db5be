# Turns the rows of a tmux pane, as `tmux capture-pane -p -e -N` gives them,
# into the screen's characters and a map of their colours, one file each.
#
#   perl -CS read_capture.pl CAPTURE TEXT_OUT COLOURS_OUT COLUMNS ROWS
#
# The capture is the pane's rows, with SGR sequences wherever the cell
# attributes change; the pen carries over from one row to the next. Cells that
# were only erased, never written, do not appear in it and count as the
# terminal's default colours. Legend of the colour map:
#   g  green on black (SGR 32 on 40)
#   .  light grey on black (SGR 37 on 40)
#   -  the terminal's default colours
#   ?  anything else: another colour, or bold, blink, reverse and the like
# Trailing blanks are dropped from the text; short rows of the map are filled
# with "-", and missing rows with empty text and "-".
use strict;
use warnings;
my ($capture, $text_out, $colours_out, $columns, $rows) = @ARGV;
open my $in, "<:encoding(UTF-8)", $capture or die "$capture: $!\n";
my ($fg, $bg, %attr) = ("default", "default");
# 38;5;n and 48;5;n with n below 16 are the basic colours by another name.
sub extended {
  my ($params) = @_;
  my $kind = shift @$params // "";
  if ($kind eq "5") { my $n = shift @$params // 0; return $n < 16 ? $n : "other"; }
  if ($kind eq "2") { splice @$params, 0, 3; }
  return "other";
}
sub sgr {
  my @params = split /;/, $_[0], -1;
  @params = ("0") unless @params;
  while (@params) {
    my ($p) = split /:/, shift(@params);
    $p = 0 if $p eq "";
    if ($p == 0) { ($fg, $bg, %attr) = ("default", "default"); }
    elsif ($p >= 1 && $p <= 9) { $attr{$p} = 1; }
    elsif ($p == 21) { delete $attr{4}; }
    elsif ($p == 22) { delete @attr{1, 2}; }
    elsif ($p == 25) { delete @attr{5, 6}; }
    elsif ($p >= 23 && $p <= 29) { delete $attr{$p - 20}; }
    elsif ($p >= 30 && $p <= 37) { $fg = $p - 30; }
    elsif ($p == 38) { $fg = extended(\@params); }
    elsif ($p == 39) { $fg = "default"; }
    elsif ($p >= 40 && $p <= 47) { $bg = $p - 40; }
    elsif ($p == 48) { $bg = extended(\@params); }
    elsif ($p == 49) { $bg = "default"; }
    elsif ($p >= 90 && $p <= 97) { $fg = $p - 90 + 8; }
    elsif ($p >= 100 && $p <= 107) { $bg = $p - 100 + 8; }
    else { $attr{$p} = 1; }
  }
}
sub letter {
  return "?" if %attr;
  return "g" if $fg eq "2" && $bg eq "0";
  return "." if $fg eq "7" && $bg eq "0";
  return "-" if $fg eq "default" && $bg eq "default";
  return "?";
}
my (@text, @colours);
while (my $line = <$in>) {
  chomp $line;
  my ($text, $colours) = ("", "");
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;:]*)m//) { sgr($1); }
    elsif ($line =~ s/^\e\[[0-9;:<=>?]*[ -\/]*[\@-~]//) { }
    elsif ($line =~ s/^\e\][^\a\e]*(?:\a|\e\\)//) { }
    else { $line =~ s/^(.)//s; $text .= $1; $colours .= letter(); }
  }
  $text =~ s/ +$//;
  $colours .= "-" x ($columns - length $colours) if length $colours < $columns;
  push @text, $text;
  push @colours, $colours;
}
while (@text < $rows) { push @text, ""; push @colours, "-" x $columns; }
open my $t, ">", $text_out or die "$text_out: $!\n";
open my $c, ">", $colours_out or die "$colours_out: $!\n";
print $t map { "$_\n" } @text;
print $c map { "$_\n" } @colours;
