# Runs a command whose standard output is a pipe that nobody reads any more:
# the pipe's only reader is closed before the command starts, so its first
# write meets SIGPIPE, or EPIPE where that signal is ignored.
#
#   perl gone_reader.pl COMMAND...
use strict;
use warnings;
pipe(my $reader, my $writer) or die "pipe: $!\n";
close $reader;
open STDOUT, ">&", $writer or die "dup: $!\n";
exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n";
