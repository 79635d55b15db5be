// The micro-benchmarks' entry: Google Benchmark's own table, then each job's
// time beside its peers' from the same run, as "ours / peer" ratios.
//
// Every benchmark is named "<job>/<who>" and takes one item per iteration:
// "ours" is the program's code, any other name a peer doing the same job with
// the standard library or the C library. Each benchmark first checks that
// its peers give the same results, so a ratio always compares the same work.
// A few ratios have a limit; when one is exceeded the run ends with status 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The limits on ours / peer, per item.
struct Target {
  const char* Job;
  const char* Peer;
  double Limit;
};
constexpr Target kTargets[] = {
    // The round trip's limit is a regression guard, just above where it
    // stands on the development machine (bench/README.md has the figures):
    // it catches a step that becomes costlier. Its arithmetic is written out step by
    // step in the wide format, whose constants and order decide the results,
    // so it cannot do what std::chrono does in integers; those written
    // operations set its floor, about 140 per round trip (14 roundings to a
    // table index, 5 floors, 5 divisions, 10 stores to real, the rest
    // additions, multiplications and comparisons), some 100 ns or 3 x
    // chrono, before the overflow and index checks that each step carries.
    {"RoundTrip", "chrono", 11.0},         {"NumberText/whole", "snprintf", 1.0},
    {"NumberText/any", "snprintf", 1.0},   {"TextToNumber/slices", "strtod", 1.0},
    {"TextToNumber/reals", "strtod", 1.0},
};

// The console table as usual, and each benchmark's CPU time per item kept
// for the ratios: the median when repetitions were asked for, the one run
// otherwise.
class PeerReporter final : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the table is often kept in a file.
  PeerReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) == 1 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = PerItem(run);
      } else if (run.run_type == Run::RT_Iteration) {
        single_[name].push_back(PerItem(run));
      }
    }
  }

  // Every benchmark takes one item per iteration.
  static double PerItem(const Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
  }

  bool Has(const std::string& name) const {
    return medians_.count(name) != 0 || single_.count(name) != 0;
  }
  double Time(const std::string& name) const {
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    std::vector<double> times = single_.at(name);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  // Prints the ratio table; false when a limit was exceeded.
  bool PrintRatios() const {
    std::map<std::string, std::vector<std::string>> peers;  // job -> peers, in name order
    for (const auto& [name, time] : medians_) AddPeer(peers, name);
    for (const auto& [name, times] : single_) AddPeer(peers, name);

    bool met = true;
    std::printf("\n%-22s %10s   %-10s %10s %8s %8s\n", "job", "ours ns", "peer", "peer ns", "ratio",
                "limit");
    for (const auto& [job, others] : peers) {
      if (!Has(job + "/ours")) continue;
      const double ours = Time(job + "/ours");
      for (const std::string& peer : others) {
        const double theirs = Time(job + "/" + peer);
        const double ratio = ours / theirs;
        std::printf("%-22s %10.1f   %-10s %10.1f %8.2f", job.c_str(), ours, peer.c_str(), theirs,
                    ratio);
        const Target* target = FindTarget(job, peer);
        if (target == nullptr) {
          std::printf("\n");
          continue;
        }
        const bool ok = ratio <= target->Limit;
        met = met && ok;
        std::printf(" %8.2f  %s\n", target->Limit, ok ? "met" : "MISSED");
      }
    }
    return met;
  }

 private:
  static void AddPeer(std::map<std::string, std::vector<std::string>>& peers,
                      const std::string& name) {
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return;
    const std::string who = name.substr(slash + 1);
    if (who == "ours") return;
    auto& list = peers[name.substr(0, slash)];
    if (std::find(list.begin(), list.end(), who) == list.end()) list.push_back(who);
  }

  static const Target* FindTarget(const std::string& job, const std::string& peer) {
    for (const Target& target : kTargets)
      if (job == target.Job && peer == target.Peer) return &target;
    return nullptr;
  }

  std::map<std::string, double> medians_;
  std::map<std::string, std::vector<double>> single_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  PeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() ? 0 : 1;
}
