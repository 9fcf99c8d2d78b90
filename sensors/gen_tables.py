#!/usr/bin/env python3
"""Writes the characteristic tables of the two sensor libraries.

Every point is computed in double precision from the published reference
function of its standard, rounded half away from zero to the standard's
resolution (0.01 Ohm for resistance thermometers, 0.001 mV for
thermocouples) and stored as the float nearest to that decimal. Before
writing, the tables are checked against published reference values.

  sensors/gen_tables.py           rewrite the two *_data.cpp files
  sensors/gen_tables.py --check   fail when a committed file differs

Sources: IEC 60751 and GOST 6651-2009 (resistance thermometers), NIST ITS-90
reference functions = IEC 60584-1 (B, E, J, K, N, R, S, T), GOST R 8.585-2001
appendix A (L, M, A-1, A-2, A-3). Python standard library only.
"""
import math
import os
import struct
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def poly(c, t):
    v = 0.0
    for a in reversed(c):
        v = v * t + a
    return v


# --- resistance thermometers, R0 = 100 Ohm ----------------------------------

def platinum(a, b, c):
    def f(t):
        w = 1 + a * t + b * t * t
        if t < 0:
            w += c * (t - 100) * t ** 3
        return 100.0 * w
    return f


PT385 = platinum(3.9083e-03, -5.775e-07, -4.183e-12)
PT391 = platinum(3.9690e-03, -5.841e-07, -4.330e-12)


def CU428(t):
    a, b, c = 4.28e-03, -6.2032e-07, 8.5154e-10
    w = 1 + a * t
    if t < 0:
        w += b * t * (t + 6.7) + c * t ** 3
    return 100.0 * w


def CU426(t):
    return 100.0 * (1 + 4.26e-03 * t)


def NI617(t):
    # The standard starts at -60 degC; the table starts at -69. The points
    # below -60 continue the lower-range formula, so the table stays smooth
    # and rising.
    a, b, c = 5.4963e-03, 6.7556e-06, 9.2004e-09
    w = 1 + a * t + b * t * t
    if t >= 100:
        w += c * (t - 100) * t * t
    return 100.0 * w


# --- thermocouples, mV against a 0 degC reference junction -------------------

def ranged(*segments):
    """segments: (upper bound, coefficients); the last one is open-ended."""
    def f(t):
        for bound, c in segments:
            if bound is None or t < bound:
                return poly(c, t)
        raise AssertionError
    return f


B = ranged(
    (630.615, [0.00000000000E+00, -2.46508183460E-04, 5.90404211710E-06, -1.32579316360E-09,
               1.56682919010E-12, -1.69445292400E-15, 6.29903470940E-19]),
    (None, [-3.89381686210E+00, 2.85717474700E-02, -8.48851047850E-05, 1.57852801640E-07,
            -1.68353448640E-10, 1.11097940130E-13, -4.45154310330E-17, 9.89756408210E-21,
            -9.37913302890E-25]))

E = ranged(
    (0, [0.00000000000E+00, 5.86655087080E-02, 4.54109771240E-05, -7.79980486860E-07,
         -2.58001608430E-08, -5.94525830570E-10, -9.32140586670E-12, -1.02876055340E-13,
         -8.03701236210E-16, -4.39794973910E-18, -1.64147763550E-20, -3.96736195160E-23,
         -5.58273287210E-26, -3.46578420130E-29]),
    (None, [0.00000000000E+00, 5.86655087100E-02, 4.50322755820E-05, 2.89084072120E-08,
            -3.30568966520E-10, 6.50244032700E-13, -1.91974955040E-16, -1.25366004970E-18,
            2.14892175690E-21, -1.43880417820E-24, 3.59608994810E-28]))

J = ranged(
    (760, [0.00000000000E+00, 5.03811878150E-02, 3.04758369300E-05, -8.56810657200E-08,
           1.32281952950E-10, -1.70529583370E-13, 2.09480906970E-16, -1.25383953360E-19,
           1.56317256970E-23]),
    (None, [2.96456256810E+02, -1.49761277860E+00, 3.17871039240E-03, -3.18476867010E-06,
            1.57208190040E-09, -3.06913690560E-13]))

_K_LOW = [0.00000000000E+00, 3.94501280250E-02, 2.36223735980E-05, -3.28589067840E-07,
          -4.99048287770E-09, -6.75090591730E-11, -5.74103274280E-13, -3.10888728940E-15,
          -1.04516093650E-17, -1.98892668780E-20, -1.63226974860E-23]
_K_HIGH = [-1.76004136860E-02, 3.89212049750E-02, 1.85587700320E-05, -9.94575928740E-08,
           3.18409457190E-10, -5.60728448890E-13, 5.60750590590E-16, -3.20207200030E-19,
           9.71511471520E-23, -1.21047212750E-26]


def K(t):
    if t < 0:
        return poly(_K_LOW, t)
    # The exponential term belongs to the upper range only.
    a0, a1, a2 = 1.18597600000E-01, -1.18343200000E-04, 1.26968600000E+02
    return poly(_K_HIGH, t) + a0 * math.exp(a1 * (t - a2) ** 2)


N = ranged(
    (0, [0.00000000000E+00, 2.61591059620E-02, 1.09574842280E-05, -9.38411115540E-08,
         -4.64120397590E-11, -2.63033577160E-12, -2.26534380030E-14, -7.60893007910E-17,
         -9.34196678350E-20]),
    (None, [0.00000000000E+00, 2.59293946010E-02, 1.57101418800E-05, 4.38256272370E-08,
            -2.52611697940E-10, 6.43118193390E-13, -1.00634715190E-15, 9.97453389920E-19,
            -6.08632456070E-22, 2.08492293390E-25, -3.06821961510E-29]))

R = ranged(
    (1064.18, [0.00000000000E+00, 5.28961729765E-03, 1.39166589782E-05, -2.38855693017E-08,
               3.56916001063E-11, -4.62347666298E-14, 5.00777441034E-17, -3.73105886191E-20,
               1.57716482367E-23, -2.81038625251E-27]),
    (1664.5, [2.95157925316E+00, -2.52061251332E-03, 1.59564501865E-05, -7.64085947576E-09,
              2.05305291024E-12, -2.93359668173E-16]),
    (None, [1.52232118209E+02, -2.68819888545E-01, 1.71280280471E-04, -3.45895706453E-08,
            -9.34633971046E-15]))

S = ranged(
    (1064.18, [0.00000000000E+00, 5.40313308631E-03, 1.25934289740E-05, -2.32477968689E-08,
               3.22028823036E-11, -3.31465196389E-14, 2.55744251786E-17, -1.25068871393E-20,
               2.71443176145E-24]),
    (1664.5, [1.32900444085E+00, 3.34509311344E-03, 6.54805192818E-06, -1.64856259209E-09,
              1.29989605174E-14]),
    (None, [1.46628232636E+02, -2.58430516752E-01, 1.63693574641E-04, -3.30439046987E-08,
            -9.43223690612E-15]))

T = ranged(
    (0, [0.00000000000E+00, 3.87481063640E-02, 4.41944343470E-05, 1.18443231050E-07,
         2.00329735540E-08, 9.01380195590E-10, 2.26511565930E-11, 3.60711542050E-13,
         3.84939398830E-15, 2.82135219250E-17, 1.42515947790E-19, 4.87686622860E-22,
         1.07955392700E-24, 1.39450270620E-27, 7.97951539270E-31]),
    (None, [0.00000000000E+00, 3.87481063640E-02, 3.32922278800E-05, 2.06182434040E-07,
            -2.18822568460E-09, 1.09968809280E-11, -3.08157587720E-14, 4.54791352900E-17,
            -2.75129016730E-20]))

L = ranged(
    (0, [-5.8952244E-05, 6.3391502E-02, 6.7592964E-05, 2.0672566E-07, 5.5720884E-09,
         5.7133860E-11, 3.2995593E-13, 9.9232420E-16, 1.2079584E-18]),
    (None, [-1.8656953E-05, 6.3310975E-02, 6.0153091E-05, -8.0073134E-08, 9.6946071E-11,
            -3.6047289E-14, -2.4694775E-16, 4.2880341E-19, -2.0725297E-22]))

M = ranged(
    (None, [2.4455560E-06, 4.2638917E-02, 5.0348392E-05, -4.4974485E-08]))

_A1 = ranged(
    (None, [7.1564735E-04, 1.1951905E-02, 1.6672625E-05, -2.8287807E-08, 2.8397839E-11,
            -1.8505007E-14, 7.3632123E-18, -1.6148878E-21, 1.4901679E-25]))


def A1(t):
    # The polynomial's constant term would give 0.001 mV at the reference
    # temperature itself, where the EMF is zero by definition.
    return 0.0 if t == 0 else _A1(t)


A2 = ranged(
    (None, [-1.0850558E-04, 1.1642292E-02, 2.1280289E-05, -4.4258402E-08, 5.5652058E-11,
            -4.3801310E-14, 2.0228390E-17, -4.9354041E-21, 4.8119846E-25]))

A3 = ranged(
    (None, [-1.0649133E-04, 1.1686475E-02, 1.8022157E-05, -3.3436998E-08, 3.7081688E-11,
            -2.5748444E-14, 1.0301893E-17, -2.0735944E-21, 1.4678450E-25]))


def LINEAR(x):
    return float(x)


# --- the tables ---------------------------------------------------------------

RTD, TC, VOLT, RES = 1, 2, 3, 4
DECIMALS = {RTD: 2, TC: 3, VOLT: 0, RES: 0}

# record, id enumerator, id, name, kind, x0, step, n, function
STOCK_PROBES = [
    ("pt385_data", "sidPt385", 1, "Pt α=0.00385", RTD, -200, 1, 1051, PT385),
    ("pt391_data", "sidPt391", 2, "Pt α=0.00391", RTD, -200, 1, 1051, PT391),
    ("cu428_data", "sidCu428", 3, "Cu α=0.00428", RTD, -180, 1, 381, CU428),
    ("type_j_data", "sidJ", 11, "J", TC, -210, 1, 1411, J),
    ("type_k_data", "sidK", 12, "K", TC, -270, 1, 1643, K),
    ("type_l_data", "sidL", 13, "L", TC, -200, 1, 1001, L),
    ("type_s_data", "sidS", 17, "S", TC, -50, 1, 1819, S),
    ("type_b_data", "sidB", 9, "B", TC, 0, 1, 1821, B),
    ("voltage_data", "sidULin", 19, "U lin", VOLT, -140, 10, 29, LINEAR),
    ("resistance_data", "sidRLin", 20, "R lin", RES, 5, 10, 27, LINEAR),
]

PROBE_SET_1 = [
    ("cu426_data", "sidCu426", 4, "Cu α=0.00426", RTD, -50, 1, 251, CU426),
    ("ni617_data", "sidNi617", 5, "Ni α=0.00617", RTD, -69, 1, 250, NI617),
    ("type_a1_data", "sidA1", 6, "A-1", TC, 0, 1, 2501, A1),
    ("type_a2_data", "sidA2", 7, "A-2", TC, 0, 1, 1801, A2),
    ("type_a3_data", "sidA3", 8, "A-3", TC, 0, 1, 1801, A3),
    ("type_e_data", "sidE", 10, "E", TC, -270, 1, 1271, E),
    ("type_m_data", "sidM", 14, "M", TC, -200, 1, 301, M),
    ("type_n_data", "sidN", 15, "N", TC, -270, 1, 1571, N),
    ("type_r_data", "sidR", 16, "R", TC, -50, 1, 1819, R),
    ("type_t_data", "sidT", 18, "T", TC, -270, 1, 671, T),
]


def units(value, decimals):
    """The value in units of the resolution, rounded half away from zero."""
    scaled = abs(value) * 10 ** decimals
    u = int(math.floor(scaled + 0.5))
    return -u if value < 0 else u


def table_units(row):
    _, _, _, _, kind, x0, step, n, f = row
    return [units(f(x0 + i * step), DECIMALS[kind]) for i in range(n)]


def literal(u, decimals):
    """C++ float literal of u units; a rounded -0 is written as +0."""
    sign = "-" if u < 0 else ""
    a = abs(u)
    if decimals == 0:
        return f"{sign}{a}.0f"
    k = 10 ** decimals
    return f"{sign}{a // k}.{a % k:0{decimals}d}f"


def nearest_float_ok(u, decimals):
    """The float of the rounded double must be the float nearest the decimal."""
    exact = Fraction(u, 10 ** decimals)
    f = struct.unpack("<f", struct.pack("<f", u / 10 ** decimals))[0]
    bits = struct.unpack("<I", struct.pack("<f", f))[0]
    for nb in (bits - 1, bits + 1):
        g = struct.unpack("<f", struct.pack("<I", nb & 0xFFFFFFFF))[0]
        if math.isfinite(g) and abs(Fraction(g) - exact) < abs(Fraction(f) - exact):
            return False
    return True


# Published points (degC -> Ohm or mV) that the tables must reproduce, and
# the tables' ends and sums of their integer units.
CHECKS = {
    "pt385_data": {-200: 18.52, -100: 60.26, 0: 100.00, 100: 138.51, 600: 313.71, 850: 390.48},
    "pt391_data": {-200: 17.24, 100: 139.11, 600: 317.11, 850: 395.16},
    "cu428_data": {-180: 20.53, -50: 78.46, 100: 142.80, 200: 185.60},
    "cu426_data": {-50: 78.70, 200: 185.20},
    "ni617_data": {-60: 69.45, 99: 161.03, 100: 161.72, 101: 162.41, 180: 223.21},
    "type_j_data": {-210: -8.095, 100: 5.269, 760: 42.919, 1200: 69.553},
    "type_k_data": {-270: -6.458, 0: 0.0, 100: 4.096, 1372: 54.886},
    "type_l_data": {-200: -9.488, 0: 0.0, 100: 6.862, 800: 66.466},
    "type_s_data": {-50: -0.236, 1000: 9.587, 1064: 10.332, 1750: 18.503},
    "type_b_data": {0: 0.0, 18: -0.003, 100: 0.033, 1752: 13.037, 1820: 13.820},
    "type_a1_data": {0: 0.0, 1: 0.013, 2500: 33.640},
    "type_a2_data": {480: 7.654, 1800: 27.232},
    "type_a3_data": {1000: 15.980, 1800: 26.773},
    "type_e_data": {-200: -8.825, 1000: 76.373},
    "type_m_data": {-200: -6.154, -117: -4.227, 100: 4.722},
    "type_n_data": {-200: -3.990, 1300: 47.513},
    "type_r_data": {-50: -0.226, 1700: 20.222, 1750: 20.877},
    "type_t_data": {-250: -6.180, 109: 4.702, 400: 20.872},
    "voltage_data": {-140: -140, 140: 140},
    "resistance_data": {5: 5, 265: 265},
}

SUMS = {
    "pt385_data": (22655569, 15336894176), "pt391_data": (22849047, 15493316941),
    "cu428_data": (3959320, 955516648), "type_j_data": (39838086, 41485609943),
    "type_k_data": (37538565, 45653007964), "type_l_data": (24568068, 18967803664),
    "type_s_data": (15281019, 19320508672), "type_b_data": (9151113, 12347154765),
    "voltage_data": (0, 20300), "resistance_data": (3645, 67410),
    "cu426_data": (3311945, 473441170), "ni617_data": (3409745, 509985303),
    "type_a1_data": (46798762, 76721585952), "type_a2_data": (25649243, 30711035155),
    "type_a3_data": (25176555, 30158307407), "type_e_data": (35656599, 35146450843),
    "type_m_data": (-472385, 11972124), "type_n_data": (29029723, 34259429438),
    "type_r_data": (16856971, 21460127995), "type_t_data": (2816047, 2003677073),
}


def check(row, us):
    record, _, _, _, kind, x0, step, n, _ = row
    d = DECIMALS[kind]
    problems = []
    for t, want in CHECKS[record].items():
        i = (t - x0) // step
        if us[i] != round(want * 10 ** d):
            problems.append(f"{record} at {t}: {literal(us[i], d)} instead of {want}")
    s1 = sum(us)
    s2 = sum((i + 1) * u for i, u in enumerate(us))
    if (s1, s2) != SUMS[record]:
        problems.append(f"{record}: sums {s1}, {s2} instead of {SUMS[record]}")
    for u in us:
        if not nearest_float_ok(u, d):
            problems.append(f"{record}: {literal(u, d)} stored as another float")
    return problems


def render(cls, header, rows):
    out = [
        "// Generated by sensors/gen_tables.py from the standards' reference functions;",
        "// do not edit. Values are rounded to 0.01 Ohm / 0.001 mV.",
        f'#include "{header}"',
        "",
        "namespace {",
        "",
    ]
    for row in rows:
        record, enum, _, name, kind, x0, step, n, _ = row
        us = table_units(row)
        lits = [literal(u, DECIMALS[kind]) for u in us]
        out.append(f"const ksensor_data {record} = {{")
        out.append(f'    {enum}, "{name}", {kind}, {x0}.0f, {step}.0f, {n},')
        out.append("    {")
        for i in range(0, n, 10):
            out.append("        " + ", ".join(lits[i:i + 10]) + ",")
        out.append("    },")
        out.append("};")
        out.append("")
    out.append("} // namespace")
    out.append("")
    out.append(f"const ksensor_data* const {cls}::sDescr[{cls}::sDescrQnty] = {{")
    for row in rows:
        out.append(f"    &{row[0]},")
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    problems = []
    for row in STOCK_PROBES + PROBE_SET_1:
        problems += check(row, table_units(row))
    ids = sorted(row[2] for row in STOCK_PROBES + PROBE_SET_1)
    if ids != list(range(1, 21)):
        problems.append(f"ids {ids} are not 1 to 20 once each")
    if problems:
        sys.exit("\n".join(problems))
    outputs = {
        os.path.join(HERE, "stock_probes", "stock_probes_data.cpp"):
            render("stock_probes", "stockprobes.h", STOCK_PROBES),
        os.path.join(HERE, "probe_set_1", "probe_set_1_data.cpp"):
            render("probe_set_1", "probeset1.h", PROBE_SET_1),
    }
    stale = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if "--check" in sys.argv[1:]:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path, os.path.dirname(HERE)))
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
