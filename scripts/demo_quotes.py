"""Quote files of the demo workspace, for the automated update.

    QUOTES/PCPLUS.LOG   the capture of a Dow Jones News/Retrieval session on the next trading
                        day after the demo's last update: banner, prompts, news lines and one
                        quote line per symbol in the daily Dow Jones columns (the file named
                        in slot #14 of the start list, read by `zem update --type daily`)
    QUOTES/CSHIST.LOG   a CompuServe historical capture: the last 30 trading days of three
                        symbols (copy it over PCPLUS.LOG for `--type historical --source
                        compuserve`)

The daily quote lines are dated the next trading day and made with the same seeded generator
as the rest of the demo, so the files come out identical on every run. gen_demo.py calls
quote_files() with every symbol's history.
"""

import datetime
import random

CRLF = b"\r\n"
SEED = "zem2-demo-quotes-1"


def _text(lines):
    return b"".join(line.encode("ascii") + CRLF for line in lines)


def _place(line, col, text):
    line = line.ljust(col)
    return line[:col] + text + line[col + len(text):]


def _mmddyy(date):
    return "%02d/%02d/%02d" % (date.month, date.day, date.year % 100)


def _eighths(cents):
    """A close in hundredths as the service prints it: whole part and a fraction in eighths,
    as close to the value as eighths allow (the reader takes 3/8 as 37 hundredths)."""
    whole, frac = divmod(cents, 100)
    eighth = (frac * 8 + 50) // 100
    if eighth == 8:
        return str(whole + 1)
    if eighth == 0:
        return str(whole)
    num, den = eighth, 8
    while num % 2 == 0:
        num, den = num // 2, den // 2
    return "%d %d/%d" % (whole, num, den)


def _volume(shares):
    return "{:,}".format(shares)


def daily_capture(symbols, last_rows, day, rng):
    """symbols: [(symbol, name)]; last_rows: {symbol: (close, volume)} of the last update day."""
    stamp = _mmddyy(day)
    before = _mmddyy(day - datetime.timedelta(days=3))
    lines = [
        "",
        "DOW JONES NEWS/RETRIEVAL     COPYRIGHT (C) DOW JONES & COMPANY, INC.",
        "",
        "WELCOME TO DOW JONES NEWS/RETRIEVAL",
        "NEWS ALERT: MARKETS OPEN MIXED AHEAD OF THE RATE DECISION",
        "",
        "ENTER QUERY",
    ]
    news = [
        before + " BRACKWATER SETS QUARTERLY DIVIDEND OF 0.42",
        "  ANALYSTS SEE STEADY ORDERS FOR INDUSTRIAL SENSORS INTO 2027",
        stamp + " MARKET WRAP: INDUSTRIALS EDGE HIGHER IN LIGHT TRADING",
        "Press RETURN for more",
    ]
    for group in range(0, len(symbols), 5):
        batch = symbols[group:group + 5]
        lines.append("ENTER QUERY  ." + " ".join(s for s, _ in batch))
        lines.append("")
        lines.append("Stock    Date       High      Low                 Close       Volume")
        for sym, _name in batch:
            close, volume = last_rows[sym]
            move = int(close * (rng.random() - 0.48) * 0.04)
            new_close = max(close + move, 5)
            high = new_close + int(close * rng.random() * 0.01)
            low = max(new_close - int(close * rng.random() * 0.01), 1)
            new_volume = max(int(volume * (0.6 + 0.8 * rng.random())), 100)
            line = _place(sym, 9, stamp)
            line = _place(line, 20, _eighths(high))
            line = _place(line, 30, _eighths(low))
            line = _place(line, 48, _eighths(new_close))
            line = _place(line, 60, _volume(new_volume))
            lines.append(line)
        lines.append("")
        lines.append(news[(group // 5) % len(news)])
    lines += ["", "ENTER QUERY", "DISC", "LOGOFF AT " + stamp, ""]
    return _text(lines)


def compuserve_history(histories, dates, chosen):
    """The last 30 days of the chosen symbols in the CompuServe historical columns: the date in
    column 0, the volume (whole shares) in column 9, the close in column 48; a holiday ("H")."""
    lines = [
        "CompuServe Information Service",
        "",
        "Basic Quotes History",
        "",
    ]
    for sym in chosen:
        rows = histories[sym]
        lines.append("Issue: " + sym)
        lines.append("Date     Volume                                  Close")
        for date, (close, volume) in list(zip(dates, rows))[-30:]:
            line = _mmddyy(date)
            if close == 0:
                line = _place(line, 48, "H")
            else:
                line = _place(line, 9, str(volume))
                line = _place(line, 48, "%d.%02d" % divmod(close, 100))
            lines.append(line)
        lines.append("")
    lines.append("Thank you for using CompuServe")
    return _text(lines)


def quote_files(symbols, histories, dates, next_day):
    """symbols: [(symbol, name)] in list order; histories: {symbol: [(close, volume)] oldest
    first}, aligned with dates; next_day: the trading day after the last update."""
    rng = random.Random(SEED)
    last_rows = {sym: rows[-1] for sym, rows in histories.items()}
    return {
        "ZEM2W/QUOTES/PCPLUS.LOG": daily_capture(symbols, last_rows, next_day, rng),
        "ZEM2W/QUOTES/CSHIST.LOG": compuserve_history(histories, dates,
                                                      [s for s, _ in symbols[:3]]),
    }
