# Runs a command and records how it ended, for a run whose terminal may hang
# up or whose status setsid would otherwise report on standard error.
#
#   perl record_run.pl NAME HUP COMMAND...
#
# Runs COMMAND with SIGHUP ignored (HUP "ignore", as under nohup) or at its
# default ("default"), notes its process id in NAME.pid and its status in
# NAME.result (128 + n for a death by signal n), and exits with that status.
# It ignores SIGHUP itself, so that it outlives a terminal that hangs up and
# still tells how the command ended. Each file is written whole under another
# name and then renamed, so that a reader never sees half of it.
use strict;
use warnings;
my ($name, $hup, @command) = @ARGV;
$SIG{HUP} = "IGNORE";
my $pid = fork // die "fork: $!\n";
if ($pid == 0) {
  $SIG{HUP} = $hup eq "ignore" ? "IGNORE" : "DEFAULT";
  exec { $command[0] } @command or die "$command[0]: $!\n";
}
open my $out, ">", "$name.pid.part" or die; print $out "$pid\n"; close $out;
rename "$name.pid.part", "$name.pid";
waitpid $pid, 0;
my $status = ($? & 127) ? 128 + ($? & 127) : $? >> 8;
open $out, ">", "$name.result.part" or die; print $out "$status\n"; close $out;
rename "$name.result.part", "$name.result";
exit $status;
