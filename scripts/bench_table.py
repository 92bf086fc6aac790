#!/usr/bin/env python3
"""Markdown table of the redraw benchmarks' medians, with the ratios
redraw / white fill and extreme input / default scene at the same size.

  build/bench/bench_redraw --benchmark_repetitions=5 \\
      --benchmark_report_aggregates_only=true \\
      --benchmark_out=bench.json --benchmark_out_format=json
  scripts/bench_table.py bench.json [cpu|real]

CPU time (the default) is steadier than wall time on a machine shared with
other work.
"""
import json
import sys


def main():
    path = sys.argv[1]
    clock = sys.argv[2] if len(sys.argv) > 2 else "cpu"
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/iterations:")[0]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        medians[name] = b[clock + "_time"] * scale
    sizes = []
    rows = []
    for name in medians:
        kind, _, size = name.rpartition("/")
        if size not in sizes:
            sizes.append(size)
        if kind not in rows:
            rows.append(kind)

    def floor_of(kind):
        if kind == "fill_white":
            return None, ""
        if kind.startswith("extreme/"):
            return "redraw/default", "default"
        return "fill_white", "fill"

    head = "| Benchmark | " + " | ".join(f"{s} µs | ×" for s in sizes) + " |"
    print(head)
    print("|---|" + "---:|---:|" * len(sizes))
    for kind in rows:
        base, _ = floor_of(kind)
        cells = []
        for size in sizes:
            t = medians.get(f"{kind}/{size}")
            if t is None:
                cells += ["–", ""]
                continue
            ratio = ""
            if base and f"{base}/{size}" in medians:
                ratio = f"{t / medians[f'{base}/{size}']:.2f}"
            cells += [f"{t:.0f}", ratio]
        print(f"| {kind} | " + " | ".join(cells) + " |")
    print()
    print(f"Medians of {clock} time in µs. ×: redraw / fill_white for redraw/*, "
          "extreme / redraw/default for extreme/*, at the same size.")


if __name__ == "__main__":
    main()
