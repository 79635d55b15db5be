# Races a signal against many runs of a command, to find the moments at which
# the signal leaves a run's terminal or status wrong.
#
#   perl signal_race.pl NAME SEED RUNS SIGNAL MICROSECONDS COMMAND...
#
# Runs COMMAND RUNS times, sending SIGNAL to each run after a random delay of
# up to MICROSECONDS, the delays drawn from SEED, and writes each status that
# occurred (128 + n for a death by signal n), with its count, to NAME.race.
use strict;
use warnings;
use POSIX ();
my ($name, $seed, $runs, $signal, $microseconds, @command) = @ARGV;
srand $seed;
my %count;
for (1 .. $runs) {
  my $delay = int rand($microseconds + 1);
  my $pid = fork // die "fork: $!\n";
  if ($pid == 0) {
    $SIG{$_} = "DEFAULT" for qw(INT TERM HUP PIPE);
    exec { $command[0] } @command or POSIX::_exit(127);
  }
  select undef, undef, undef, $delay / 1e6;
  kill $signal, $pid;
  waitpid $pid, 0;
  $count{($? & 127) ? 128 + ($? & 127) : $? >> 8}++;
}
open my $out, ">", "$name.race" or die;
print $out map { "$_ $count{$_}\n" } sort { $a <=> $b } keys %count;
