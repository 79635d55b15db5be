# The one reader of a tmux pane's capture (`tmux capture-pane -p -e -N`): the
# pane's rows, one a line, with SGR sequences wherever the cell attributes
# change, the pen carrying over from one row to the next. Other control
# sequences (CSI and OSC) are passed over. Cells that were only erased, never
# written, do not appear in it: a row's list of cells ends at its last written
# cell.
#
#   use File::Basename; use lib dirname(__FILE__);   # or the folder of this file
#   use TerminalCapture;
#   my @rows = TerminalCapture::Read($path);
#
# Each row is a list of cells, each a hash:
#   character   the character, decoded from UTF-8
#   foreground  "default", a colour number 0 to 15 (30-37 are 0-7, 90-97 are
#   background  8-15, and 38;5;n or 48;5;n with n below 16 is colour n), or
#               "other" (any other 256-colour or direct colour)
#   foreground_rgb, background_rgb
#               for a direct colour (38;2;r;g;b, 48;2;r;g;b), "#rrggbb" in
#               lower-case hexadecimal; otherwise undefined
#   attributes  a hash whose keys are the SGR numbers in force that are not
#               colours: 1 to 9 (bold, dim, ..., crossed out) and any number
#               this reader does not know; 58 for an underline colour
package TerminalCapture;
use strict;
use warnings;

# Extended PARAMETERS: the colour of 38;..., 48;... or 58;..., taking its
# parameters off the list, and for a direct colour its "#rrggbb" too.
sub Extended {
  my ($params) = @_;
  my $kind = shift @$params // '';
  if ($kind eq '5') {
    my $n = shift @$params // 0;
    return $n < 16 ? $n : 'other';
  }
  return 'other' unless $kind eq '2';
  my @rgb = map { $_ // 0 } splice @$params, 0, 3;
  return ('other', sprintf('#%02x%02x%02x', @rgb));
}

# SelectGraphicRendition PEN PARAMETERS: the pen after one SGR sequence.
sub SelectGraphicRendition {
  my ($pen, $text) = @_;
  my @params = split /;/, $text, -1;
  @params = ('0') unless @params;
  my $attributes = $pen->{attributes};
  while (@params) {
    # A colon's sub-parameters (38:5:n) are not read.
    my ($p) = split /:/, shift(@params);
    $p = 0 if !defined $p || $p eq '';
    if ($p == 0) {
      %$pen = (foreground => 'default', background => 'default', attributes => {});
      $attributes = $pen->{attributes};
    }
    elsif ($p == 38)               { @$pen{qw(foreground foreground_rgb)} = Extended(\@params); }
    elsif ($p == 48)               { @$pen{qw(background background_rgb)} = Extended(\@params); }
    elsif ($p >= 1 && $p <= 9)     { $attributes->{$p} = 1; }
    elsif ($p == 21)               { delete $attributes->{4}; }
    elsif ($p == 22)               { delete @$attributes{1, 2}; }
    elsif ($p == 25)               { delete @$attributes{5, 6}; }
    elsif ($p >= 23 && $p <= 29)   { delete $attributes->{$p - 20}; }
    elsif ($p >= 30 && $p <= 37)   { @$pen{qw(foreground foreground_rgb)} = ($p - 30); }
    elsif ($p == 39)               { @$pen{qw(foreground foreground_rgb)} = ('default'); }
    elsif ($p >= 40 && $p <= 47)   { @$pen{qw(background background_rgb)} = ($p - 40); }
    elsif ($p == 49)               { @$pen{qw(background background_rgb)} = ('default'); }
    elsif ($p == 58)               { Extended(\@params); $attributes->{58} = 1; }
    elsif ($p == 59)               { delete $attributes->{58}; }
    elsif ($p >= 90 && $p <= 97)   { @$pen{qw(foreground foreground_rgb)} = ($p - 90 + 8); }
    elsif ($p >= 100 && $p <= 107) { @$pen{qw(background background_rgb)} = ($p - 100 + 8); }
    else                           { $attributes->{$p} = 1; }
  }
}

# Read PATH: the capture's rows of cells; dies when PATH cannot be read.
sub Read {
  my ($path) = @_;
  open my $in, '<:encoding(UTF-8)', $path or die "$path: $!\n";
  my %pen = (foreground => 'default', background => 'default', attributes => {});
  my @rows;
  while (my $line = <$in>) {
    chomp $line;
    my @cells;
    while (length $line) {
      if    ($line =~ s/^\e\[([0-9;:]*)m//)               { SelectGraphicRendition(\%pen, $1); }
      elsif ($line =~ s/^\e\[[0-9;:<=>?]*[ -\/]*[\@-~]//) { }
      elsif ($line =~ s/^\e\][^\a\e]*(?:\a|\e\\)//)        { }
      else {
        $line =~ s/^(.)//s;
        push @cells, {
          character      => $1,
          foreground     => $pen{foreground},
          background     => $pen{background},
          foreground_rgb => $pen{foreground_rgb},
          background_rgb => $pen{background_rgb},
          attributes     => {%{$pen{attributes}}},
        };
      }
    }
    push @rows, \@cells;
  }
  close $in;
  return @rows;
}

1;
