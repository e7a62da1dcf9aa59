#!/usr/bin/env python3
"""Builds the demo workspace demo/ZEM2W/ byte for byte, the same every run.

    scripts/gen_demo.py [--out DIR]      (default: demo/ next to this script's folder)

The workspace is laid out as an installation: DIR/ZEM2W/START.ZEM names every other file with
names relative to the drive root DIR. The history ends on the last update day, Friday
11 December 2026 (trading day 244 of trading year 26), and reaches back 520 trading days.
Text files have CR LF line ends. Only the standard library is used, and no floating-point
library functions, so the numbers come out identical on every machine.
"""

import argparse
import datetime
import os
import random
import shutil
import sys

from demo_symbols import (EPS_QUARTERS, EPS_YEARLY_ONLY, EVENTS, HOLIDAYS, MARKET_SHOCKS,
                          MARKET_TRENDS, SPLIT_DATE, SPLIT_SYMBOL, SYMBOLS)
from demo_tables import TABLES
from demo_quotes import quote_files
from demo_texts import ASP_CLOSING, ASP_GROUP, ASP_OPENING, NOTES

CRLF = b"\r\n"
SEED = "zem2-demo-1"

SYS_YEAR = 26                            # two-digit year of the system date
LAST_UPDATE = datetime.date(2026, 12, 11)
YEAR_DAYS = 260
RING_DAYS = 520
DRAW_WIDTH, DRAW_HEIGHT = 1000, 740
TIMER_SETTING = 30                       # slide show interval, 100 ms units
UPDATE_TYPE = 1                          # Dow Jones
EPS_ANCHOR = (12, 23)                    # earnings rows MAR 23 ... DEC 26
LISTING_STAMP = "12-11-26   5:30p"


# ---- trading calendar ---------------------------------------------------------------------

def first_monday(y):
    """Day of January on which the first Monday of four-digit year y falls (1-7)."""
    w = (y + (y - 1) // 4 - (y - 1) // 100 + (y - 1) // 400) % 7
    r = 9 - w
    return r - 7 if r > 7 else r


def year_starts(y):
    """Start days of trading years y-2, y-1, y, y+1, made non-increasing as at startup."""
    m2, m1, m0, p1 = (first_monday(y - 2), first_monday(y - 1), first_monday(y),
                      first_monday(y + 1))
    if m2 < m1:
        m2 += 7
    if m1 < m0:
        m1 += 7
        m2 += 7
    if m0 < p1:
        m0 += 7
        m1 += 7
        m2 += 7
    return [m2, m1, m0, p1]


FULL_YEAR = 2000 + SYS_YEAR
STARTS = year_starts(FULL_YEAR)          # for years -2, -1, 0, +1


def trading_date(full_year, start, n):
    """Calendar date of trading day n of the trading year starting on day-of-year start."""
    doy = start + 7 * (n // 5) + n % 5
    return datetime.date(full_year, 1, 1) + datetime.timedelta(days=doy - 1)


def trading_day_of(date):
    doy = date.timetuple().tm_yday
    off = doy - STARTS[2]
    return (off // 7) * 5 + off % 7


SYS_DAY = trading_day_of(LAST_UPDATE)
LAST_POS = SYS_DAY + YEAR_DAYS           # the current trading year lives in the upper half


def position_date(p):
    """Calendar date of DayIndex p under the frame (SYS_YEAR, SYS_DAY, LAST_POS)."""
    d = p % YEAR_DAYS
    if (p >= YEAR_DAYS) == (LAST_POS >= YEAR_DAYS):
        rel = 0 if p <= LAST_POS else -2
    else:
        rel = -1
    return trading_date(FULL_YEAR + rel, STARTS[rel + 2], d)


def ring_positions():
    """DayIndex of row r = 0 (oldest) ... 519 (the last update day)."""
    return [(LAST_POS + 1 + r) % RING_DAYS for r in range(RING_DAYS)]


def check_calendar(dates):
    assert trading_day_of(LAST_UPDATE) == SYS_DAY and dates[-1] == LAST_UPDATE
    for a, b in zip(dates, dates[1:]):
        step = (b - a).days
        assert a.weekday() < 5 and (step == 1 or (step == 3 and a.weekday() == 4)), (a, b)


# ---- price and volume history -------------------------------------------------------------

def normal(rng):
    """An approximately standard normal number from twelve uniforms."""
    return sum(rng.random() for _ in range(12)) - 6.0


def to_date(t):
    return datetime.date(*t)


def market_returns(rng, dates):
    shocks = {to_date(d): r for d, r in MARKET_SHOCKS}
    trends = [(to_date(d), r) for d, r in MARKET_TRENDS]
    out = []
    for date in dates:
        drift = [r for d, r in trends if d <= date][-1]
        out.append(drift + 0.0072 * normal(rng) + shocks.get(date, 0.0))
    return out


def cents(x):
    return int(x * 100 + 0.5)


def stock_history(sym, final, sigma, beta, trend, base_volume, dates, market, holidays):
    """(close in hundredths, volume in hundreds of shares, the unit of the stock files) per row,
    oldest first; holidays are (0, 0)."""
    rng = random.Random("%s-%s" % (SEED, sym))
    events = {to_date(d): (r, v) for s, d, r, v in EVENTS if s == sym}
    price, level, alpha, regime_left = 1.0, 1.0, 0.0, 0
    path = []
    for date, m in zip(dates, market):
        if regime_left == 0:
            alpha = 0.0007 * normal(rng)
            regime_left = 25 + int(rng.random() * 55)
        regime_left -= 1
        r = beta * m + alpha + sigma * normal(rng)
        spike = 1.0
        if date in events:
            r, spike = events[date]
        elif rng.random() < 0.011:
            r += (0.04 + 0.08 * rng.random()) * (1 if rng.random() < 0.5 else -1)
            spike = 2.5 + 2.5 * rng.random()
        level *= 1.0 + 0.03 * normal(rng)
        level = min(max(level, 0.7), 1.45)
        noise = 0.7 + 0.6 * rng.random()
        if date in holidays:
            path.append(None)
            continue
        price *= 1.0 + max(r, -0.6)
        volume = base_volume * level * noise * (1.0 + 8.0 * abs(r)) * spike
        path.append((price, volume))
    # Bend the walk so that it rises or falls by the stock's trend over the two years, then
    # scale it to end at the stock's last close.
    days = [i for i, day in enumerate(path) if day is not None]
    first, last = days[0], days[-1]
    wanted = 1.0 / ((1.0 + trend) * (1.0 + trend))
    bend = wanted * path[last][0] / path[first][0]
    for i in days:
        f = bend + (1.0 - bend) * (i - first) / (last - first)
        path[i] = (path[i][0] * f, path[i][1])
    scale = final / path[last][0]
    split = to_date(SPLIT_DATE) if sym == SPLIT_SYMBOL else None
    rows = []
    for date, day in zip(dates, path):
        if day is None:
            rows.append((0, 0))
            continue
        price, volume = day[0] * scale, day[1]
        if split and date < split:
            price, volume = price * 2, volume / 2
        if volume > 3_000_000:  # heavy days thin out: few stocks trade beyond 5 million hundreds
            volume = 3_000_000 + (volume - 3_000_000) * 0.2
        if volume > 4_500_000:
            volume = 4_500_000 + (volume - 4_500_000) * 0.04
        shares = min(max(int(volume / 100 + 0.5) * 100, 10_000), 5_000_000)
        rows.append((min(cents(price), 999_999), shares))
    return rows


def quarterly_eps(sym, yearly, trend):
    """16 quarters in hundredths, MAR 23 ... DEC 26, ending at about yearly / 4 a quarter."""
    if sym in EPS_QUARTERS:
        return list(EPS_QUARTERS[sym])
    rng = random.Random("%s-eps-%s" % (SEED, sym))
    growth = 1.0 + max(min(trend, 0.3), -0.2) / 4
    q, out = yearly / 4, []
    for _ in range(16):
        seasonal = 0.9 + 0.2 * rng.random()
        v = cents(q * seasonal) if q >= 0 else -cents(-q * seasonal)
        out.append(max(min(v if v != 0 else 1, 999), -999))
        if yearly > 0:
            q /= growth
    out.reverse()
    if sym in EPS_YEARLY_ONLY:
        out[0:4] = spread_year(sum(out[0:4]))
    return out


def spread_year(v):
    """The quarters the program makes of a yearly figure v (hundredths, v >= 0)."""
    return [v // 4 - 2 * v // 100, v // 4, v // 4, v // 4 + 2 * v // 100]


# ---- file encodings -----------------------------------------------------------------------

def digit(v):
    return bytes([v + 32])


def pair(v):
    return bytes([v // 100 + 32, v % 100 + 32])


def text_file(lines):
    return b"".join(line.encode("ascii") + CRLF for line in lines)


def stock_file(sym, name, rows_by_pos, values):
    out = b"A$ " + sym.ljust(7).encode() + name.ljust(19).encode() + b"\0" + CRLF
    out += b"B" + b"".join(pair(5000 - v if v < 0 else v) for v in values) + CRLF
    out += b"C" + digit(SYS_YEAR) + digit(STARTS[2]) + CRLF
    for k in range(10):
        line = bytes([ord("g") + k])
        for p in range(52 * k, 52 * k + 52):
            close, volume = rows_by_pos[p]
            vc = volume * 100 + close % 100
            line += pair(close // 100) + bytes(
                [vc // 10**8 + 32, vc // 10**6 % 100 + 32, vc // 10**4 % 100 + 32,
                 vc // 100 % 100 + 32, vc % 100 + 32])
        out += line + CRLF
    return out


def stock_values(eps, targets):
    quarters = eps if eps else [0] * 16
    eps_date = EPS_ANCHOR[0] * 100 + EPS_ANCHOR[1] if eps else SYS_YEAR + 1198
    t1, t2 = targets if targets else (0, 0)
    target_cents = (t1 % 100) * 100 + t2 % 100
    return quarters + [eps_date, t1 // 100, t2 // 100, target_cents, 0, 0, 0, 0]


def stock_list(symbols, sizes):
    lines = [" Volume in drive C is ZEM2W", " Volume Serial Number is 1E4A-27C3",
             " Directory of C:\\ZEM2W\\DATA", "",
             ".            <DIR>        " + LISTING_STAMP,
             "..           <DIR>        " + LISTING_STAMP]
    for sym in symbols:
        size = "{:,}".format(sizes[sym])
        lines.append("%-8s %-3s %13s %s" % (sym, "DAT", size, LISTING_STAMP))
    total = "{:,}".format(sum(sizes.values()))
    lines.append("%9d file(s) %14s bytes" % (len(symbols), total))
    lines.append("%32s bytes free" % "41,287,680")
    return text_file(lines)


def eps_field(v):
    sign = "-" if v < 0 else " "
    return "%s%d.%02d" % (sign, abs(v) // 100, abs(v) % 100)


def earnings_block(sym, name, quarters, yearly_only):
    """A "-" line, the symbol line (name in columns 42-60), a "-" line and four value lines:
    the anchor date in columns 0-4, quarter k with its point in column 9 + 7k, and the year's
    total with its point in column 38 (the only figure of a year given as four zeros)."""
    rule = "-" * 64
    lines = [rule, ("%-7s  QUARTERLY EARNINGS PER SHARE" % sym).ljust(42) + name, rule]
    for r in range(4):
        vals = quarters[4 * r:4 * r + 4]
        total = sum(vals)
        if r == 0 and yearly_only:
            vals = [0, 0, 0, 0]
        head = "%02d/%02d" % EPS_ANCHOR if r == 0 else "     "
        total_text = "%s%d.%02d" % ("-" if total < 0 else "", abs(total) // 100, abs(total) % 100)
        lines.append(head + "  " + "  ".join(eps_field(v) for v in vals) + total_text.rjust(8))
    return lines


def table_file(tables):
    out = b""
    for name, options, columns in tables:
        out += b"t$$" + options.encode() + name.ljust(27).encode() + CRLF
        for col_name, params in columns:
            full = (params + [0] * 13)[:13]
            out += b"C" + b"".join(pair(min(v, 9999)) for v in full)
            out += col_name.ljust(27).encode() + CRLF
    return out


def parameter_file():
    m2, m1, m0, p1 = STARTS
    x = b"x" + digit(SYS_YEAR) + digit(m1) + digit(m0) + digit(p1) + digit(0) + digit(p1)
    x += pair(DRAW_WIDTH) + digit(m2)
    y = b"y" + pair(SYS_DAY) + digit(0) + digit(TIMER_SETTING) + digit(UPDATE_TYPE) + digit(0)
    y += pair(DRAW_HEIGHT) + pair(LAST_POS + 1)
    return x + CRLF + y + CRLF


def start_list():
    root = "\\ZEM2W\\"
    return text_file([
        "; ZEM/2 start list of the demo workspace.",
        "; Names beginning with \\ are relative to the drive root (the folder that holds",
        "; ZEM2W); other names are relative to this folder.",
        "#01=" + root + "BASENAME",
        "#02=" + root + "DATA\\",
        "#03=" + root + "PARMS.ZEM",
        "#04=" + root + "TABLE.ZEM",
        "#05=" + root + "LOG.ZEM",
        "#06=" + root + "EPS.ZEM",
        "#07=" + root + "NOTES\\",
        "#11=" + root + "C01.ZEM",
        "#12=" + root + "C02.ZEM",
        "#14=" + root + "QUOTES\\PCPLUS.LOG",
        "#15=" + root + "ASP\\DJNR1.ASP",
        "#16=" + root + "ASP\\DJNR2.ASP",
        "#17=" + root + "ASP\\DJNR3.ASP",
        "#18=" + root + "ASP\\DJDAY.ASP",
        "#19=" + root + "PALETTE.ZEM",
        "; data mode R (own stock files), colours, cache, tables, columns, index and ranks",
        "#20=R",
        "#23=256",
        "#24=052",
        "#26=060",
        "#27=16",
        "#28=260",
        "#29=260",
    ])


# ---- colours --------------------------------------------------------------------------------

# Palette: the 16 standard colours first (so numbers 0-15 mean the same with 16 colours),
# then a dark scheme and the line colours.
PALETTE = [
    (0, 0, 0, "black"), (0, 0, 255, "blue"), (0, 255, 0, "green"), (0, 255, 255, "cyan"),
    (255, 0, 0, "red"), (255, 0, 255, "magenta"), (255, 255, 0, "yellow"),
    (192, 192, 192, "light gray"), (128, 128, 128, "gray"), (0, 0, 128, "dark blue"),
    (0, 128, 0, "dark green"), (0, 128, 128, "dark cyan"), (128, 0, 0, "dark red"),
    (128, 0, 128, "dark magenta"), (128, 128, 0, "dark yellow"), (255, 255, 255, "white"),
    (14, 18, 34, "midnight (background)"), (40, 48, 72, "slate"),
    (96, 112, 144, "steel (frame)"), (168, 176, 196, "light steel (axis text)"),
    (255, 160, 40, "orange"), (80, 200, 255, "sky blue"), (255, 214, 72, "gold"),
    (120, 228, 128, "mint"), (255, 100, 100, "coral"), (196, 128, 255, "lavender"),
    (0, 196, 168, "teal"), (255, 128, 196, "pink"), (184, 224, 48, "lime"),
    (144, 160, 255, "periwinkle"), (255, 200, 152, "peach"), (96, 144, 208, "steel blue"),
    (232, 232, 232, "near white"), (255, 240, 184, "cream"), (32, 64, 48, "pine"),
    (72, 32, 48, "wine"), (176, 112, 48, "bronze"), (48, 96, 160, "denim"),
    (208, 208, 96, "olive"), (30, 38, 62, "dark slate (hash)"),
]

# Slots 0-7: background, frame, hash, day, date, label, symbol, notes; 8-15 unused;
# 16-31: graph colours 0-15.
SLOTS_256 = [16, 18, 39, 19, 21, 19, 22, 33] + [32] * 8 + [
    32, 22, 21, 23, 20, 24, 25, 26, 27, 28, 29, 30, 31, 38, 19, 36]
SLOTS_16 = [0, 7, 8, 7, 3, 7, 6, 15] + [7] * 8 + [
    15, 6, 3, 2, 4, 5, 7, 14, 11, 10, 12, 13, 1, 8, 9, 15]


def palette_file():
    return text_file(["RGB(%03d,%03d,%03d)  %2d %s" % (r, g, b, i, what)
                      for i, (r, g, b, what) in enumerate(PALETTE)])


def color_file(slots, wide):
    if wide:
        body = b"".join(bytes([n // 16 + 32, n % 16 + 32]) for n in slots)
    else:
        body = b"".join(digit(n) for n in slots)
    return b"a" + body + CRLF + b"b"


# ---- the workspace --------------------------------------------------------------------------

def build():
    """All files of the workspace as {relative path: bytes}."""
    assert len(SYMBOLS) == 40 and len(SLOTS_16) == 32 and len(SLOTS_256) == 32
    positions = ring_positions()
    dates = [position_date(p) for p in positions]
    check_calendar(dates)
    holidays = {to_date(d) for d in HOLIDAYS}
    market = market_returns(random.Random(SEED + "-market"), dates)

    files, sizes, eps_lines = {}, {}, []
    histories = {}
    for sym, name, final, sigma, beta, trend, volume, yearly, targets in SYMBOLS:
        rows = stock_history(sym, final, sigma, beta, trend, volume, dates, market, holidays)
        histories[sym] = rows
        by_pos = [None] * RING_DAYS
        for p, row in zip(positions, rows):
            by_pos[p] = row
        eps = quarterly_eps(sym, yearly, trend) if yearly is not None else None
        tgt = (cents(final * 1.15), cents(final * 0.9)) if targets else None
        data = stock_file(sym, name, by_pos, stock_values(eps, tgt))
        files["ZEM2W/DATA/%s.DAT" % sym] = data
        sizes[sym] = len(data)
        if eps:
            eps_lines += earnings_block(sym, name, eps, sym in EPS_YEARLY_ONLY)

    files["ZEM2W/START.ZEM"] = start_list()
    files["ZEM2W/PARMS.ZEM"] = parameter_file()
    files["ZEM2W/BASENAME"] = stock_list([s[0] for s in SYMBOLS], sizes)
    files["ZEM2W/TABLE.ZEM"] = table_file(TABLES)
    files["ZEM2W/EPS.ZEM"] = text_file(eps_lines)
    files["ZEM2W/PALETTE.ZEM"] = palette_file()
    files["ZEM2W/C01.ZEM"] = color_file(SLOTS_16, False)
    files["ZEM2W/C02.ZEM"] = color_file(SLOTS_256, True)
    for sym, lines in NOTES.items():
        files["ZEM2W/NOTES/%s.NOT" % sym] = text_file(lines)
    files["ZEM2W/ASP/DJNR1.ASP"] = text_file(ASP_OPENING)
    files["ZEM2W/ASP/DJNR2.ASP"] = text_file(ASP_GROUP)
    files["ZEM2W/ASP/DJNR3.ASP"] = text_file(ASP_CLOSING)
    files.update(quote_files([(s[0], s[1]) for s in SYMBOLS], histories, dates,
                             trading_date(FULL_YEAR, STARTS[2], SYS_DAY + 1)))
    return files


def write(out, files):
    top = os.path.join(out, "ZEM2W")
    if os.path.isdir(top):
        if not os.path.isfile(os.path.join(top, "START.ZEM")):
            sys.exit("%s exists and is not a demo workspace; not replacing it" % top)
        shutil.rmtree(top)
    for rel, data in sorted(files.items()):
        path = os.path.join(out, *rel.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(here), "demo"),
                    help="folder that receives ZEM2W/ (the drive root of the workspace)")
    args = ap.parse_args()
    write(args.out, build())
    print("demo workspace written to %s (sysYear %d, sysDay %d = %s, lastPos %d, "
          "year starts %s)" % (os.path.join(args.out, "ZEM2W"), SYS_YEAR, SYS_DAY,
                               LAST_UPDATE.isoformat(), LAST_POS, STARTS))


if __name__ == "__main__":
    main()
