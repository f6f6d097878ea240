#!/usr/bin/env python3
"""Writes src/foundation/calendar/AstronomyTables.cpp from the published coefficient files.

Run by hand from the repository root when the data files change:

    python3 tools/gen_astronomy_tables.py /work/shared/data/vsop87d-earth.txt \
        /work/shared/data/astronomy-tables.md > src/foundation/calendar/AstronomyTables.cpp

The build only compiles the checked-in output; it never runs this script.
"""

import re
import sys

PHASE_ARGUMENT = re.compile(r"([+-]?)(\d*)(Mp|M|F|Omega)")


def read_vsop(path):
    series = {"L": {}, "B": {}, "R": {}}
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            coordinate, power, a, b, c = line.split()
            series[coordinate].setdefault(int(power), []).append((a, b, c))
    return series


def sections(path):
    """Splits the markdown file into {heading: [indented lines]}."""
    result, heading = {}, None
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("## "):
                heading = line[3:].strip()
                result[heading] = []
            elif heading and line.startswith("    ") and line.strip():
                result[heading].append(line.strip())
    return result


def numeric_rows(lines, width):
    rows = []
    for line in lines:
        fields = line.split()
        if len(fields) == width and all(re.fullmatch(r"[-+]?\d+(\.\d+)?", f) for f in fields):
            rows.append(fields)
    return rows


def phase_argument(text):
    """'2Mp-M' -> multiples of (M, Mp, F, Omega)."""
    multiples = {"M": 0, "Mp": 0, "F": 0, "Omega": 0}
    position = 0
    while position < len(text):
        match = PHASE_ARGUMENT.match(text, position)
        if not match:
            raise ValueError(f"cannot read phase argument {text!r}")
        sign = -1 if match.group(1) == "-" else 1
        count = int(match.group(2)) if match.group(2) else 1
        multiples[match.group(3)] += sign * count
        position = match.end()
    return multiples["M"], multiples["Mp"], multiples["F"], multiples["Omega"]


def phase_rows(lines, columns):
    """Rows 'argument [E|E2] value...' with the given number of values."""
    rows = []
    for line in lines:
        fields = line.split()
        try:
            multiples = phase_argument(fields[0])
        except ValueError:
            continue
        e_power = {"E": 1, "E2": 2}.get(fields[1], 0) if len(fields) > 1 else 0
        values = fields[2:] if e_power else fields[1:]
        if len(values) != columns or not all(re.fullmatch(r"[-+]?\d+\.\d+", v) for v in values):
            continue
        rows.append((multiples, e_power, [float(v) for v in values]))
    return rows


def emit_vsop(out, name, powers):
    for power in sorted(powers):
        out.append(f"constexpr VsopTerm k{name}{power}[] = {{")
        # Kept in the published order (largest first); the evaluator sums from the end.
        for a, b, c in powers[power]:
            out.append(f"    {{{a}, {b}, {c}}},")
        out.append("};")
    spans = ", ".join(f"k{name}{p}" for p in sorted(powers))
    out.append(f"constexpr std::span<const VsopTerm> k{name}Powers[] = {{{spans}}};")
    out.append("")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_astronomy_tables.py vsop87d-earth.txt astronomy-tables.md")
    vsop = read_vsop(sys.argv[1])
    tables = sections(sys.argv[2])

    nutation = numeric_rows(tables["Nutation (IAU 1980)"], 9)
    moon_lr = numeric_rows(tables["Moon: periodic terms for longitude (sum l, 1e-6 degree) and distance (sum r, "
                                  "1e-3 km)"], 6)
    moon_b = numeric_rows(tables["Moon: periodic terms for latitude (sum b, 1e-6 degree)"], 5)
    phases = tables["Phases of the Moon"]
    new_full = phase_rows(phases, 2)
    quarters = phase_rows(phases, 1)
    planetary = []
    for line in phases:
        match = re.fullmatch(r"A(\d+)\s*=\s*([\d.]+)\s*\+\s*([\d.]+)\*k(?:\s*-\s*([\d.]+)\*T\^2)?\s+([\d.]+)", line)
        if match:
            planetary.append((match.group(2), match.group(3), "-" + match.group(4) if match.group(4) else "0",
                              match.group(5)))

    assert len(nutation) == 63, len(nutation)
    assert len(moon_lr) == 60 and len(moon_b) == 60
    assert len(new_full) == 25 and len(quarters) == 25, (len(new_full), len(quarters))
    assert len(planetary) == 14

    out = [
        "// Coefficient tables of the Earth's VSOP87D series, IAU 1980 nutation, the Moon's position and the",
        "// Moon's phases. Generated; do not edit. Made with:",
        "//   python3 tools/gen_astronomy_tables.py /work/shared/data/vsop87d-earth.txt"
        " /work/shared/data/astronomy-tables.md > src/foundation/calendar/AstronomyTables.cpp",
        "// clang-format off",
        '#include "foundation/calendar/AstronomyTables.h"',
        "",
        "namespace almanest::astro_tables {",
        "namespace {",
        "",
    ]
    emit_vsop(out, "EarthL", vsop["L"])
    emit_vsop(out, "EarthB", vsop["B"])
    emit_vsop(out, "EarthR", vsop["R"])
    out.append("} // namespace")
    out.append("")
    out.append("const std::span<const std::span<const VsopTerm>> kVsopEarthLongitude = kEarthLPowers;")
    out.append("const std::span<const std::span<const VsopTerm>> kVsopEarthLatitude = kEarthBPowers;")
    out.append("const std::span<const std::span<const VsopTerm>> kVsopEarthRadius = kEarthRPowers;")
    out.append("")

    out.append(f"const NutationTerm kNutationTerms[{len(nutation)}] = {{")
    for d, m, mp, f, om, p0, p1, e0, e1 in nutation:
        out.append(f"    {{{d}, {m}, {mp}, {f}, {om}, {p0}, {p1}, {e0}, {e1}}},")
    out.append("};")
    out.append("")
    out.append(f"const MoonLongitudeTerm kMoonLongitudeTerms[{len(moon_lr)}] = {{")
    for d, m, mp, f, l, r in moon_lr:
        out.append(f"    {{{d}, {m}, {mp}, {f}, {l}, {r}}},")
    out.append("};")
    out.append("")
    out.append(f"const MoonLatitudeTerm kMoonLatitudeTerms[{len(moon_b)}] = {{")
    for d, m, mp, f, b in moon_b:
        out.append(f"    {{{d}, {m}, {mp}, {f}, {b}}},")
    out.append("};")
    out.append("")
    for name, column, rows in (("kNewMoonCorrections", 0, new_full), ("kFullMoonCorrections", 1, new_full),
                               ("kQuarterCorrections", 0, quarters)):
        out.append(f"const PhaseCorrection {name}[{len(rows)}] = {{")
        for (m, mp, f, om), e_power, values in rows:
            out.append(f"    {{{m}, {mp}, {f}, {om}, {e_power}, {values[column]!r}}},")
        out.append("};")
        out.append("")
    out.append(f"const PlanetaryCorrection kPlanetaryCorrections[{len(planetary)}] = {{")
    for a0, a1, a2, coefficient in planetary:
        out.append(f"    {{{a0}, {a1}, {a2}, {coefficient}}},")
    out.append("};")
    out.append("")
    out.append("} // namespace almanest::astro_tables")
    print("\n".join(out))


if __name__ == "__main__":
    main()
