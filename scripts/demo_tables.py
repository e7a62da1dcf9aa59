"""Analysis tables of the demo workspace (written to ZEM2W/TABLE.ZEM by gen_demo.py).

Each table is (name, options, columns); each column is (name, params) with up to 13 params:
  params[0]  kind code (20 price, 21 volume, ...)
  params[1]  moving average: kind * 300 + days (0 = none)
  params[2]  graph style: colour * 100 + side * 16 + region
  params[3]  other symbol (kinds 20, 21, 26) or period
  params[4]  kind-specific
  params[5]  value type of the value window (2 = average)
  params[6]  window start (260 = the row's own day)
  params[7]  window end
  params[8]  scale option: 1 own scale, 2 some graphs, 3 all graphs
  params[9..12] unused, zero
Missing trailing params are zero. Extend TABLES to add tables to the demo.
"""

# Graph style (params[2]) = colour * 100 + side * 16 + region.
# Regions: 1 full, 2 top 1/3, 3 middle 1/3, 4 bottom 1/3, 5 top 2/3, 6 bottom 2/3,
#          7 top 1/2, 8 bottom 1/2, 9 middle 1/2, 10-13 the quarters from the top,
#          14 top 3/4, 15 bottom 3/4. Sides: 0 full width, 1 left half, 2 right half.
# Graph colours (see the colour files): 0 white, 1 gold, 2 sky blue, 3 mint, 4 orange,
# 5 coral, 6 lavender, 7 teal, 8 pink, 9 lime, 10 periwinkle, 11 peach, 12 steel blue.
WHITE, GOLD, SKY, MINT, ORANGE, CORAL, LAVENDER, TEAL = 0, 1, 2, 3, 4, 5, 6, 7
PINK, LIME, PERIWINKLE, PEACH, STEEL = 8, 9, 10, 11, 12
# Moving averages (params[1]): kind * 300 + days.
SIMPLE, WEIGHTED, EXPONENTIAL = 0, 300, 600
# Scale options (params[8]).
OWN, SOME, ALL = 1, 2, 3


def style(colour, region, side=0):
    return colour * 100 + side * 16 + region


def price(colour, region, average=0, scale=ALL):
    return [20, average, style(colour, region), 0, 0, 2, 260, 260, scale]


def volume(colour, region, average=0, scale=SOME):
    return [21, average, style(colour, region), 0, 0, 2, 260, 260, scale]


def indicator(code, colour, region, period=0, window=0, average=0, side=0, scale=OWN):
    """Kinds reading params[3] (period, or the averaging/smoothing period) and params[6]
    (the high/low window of CCI, directional movement and WVAD)."""
    return [code, average, style(colour, region, side), period, 0, 0, window, 0, scale]


def comparison(code, w1=(260, 260), type1=2, w2=(260, 260), type2=2):
    """A symbol-table column: the change from the value over window 1 to the value over
    window 2, or with equal windows and value types the plain value. Windows on the 1-260
    scale (260 = the SystemDate day); value types 0 minimum, 1 maximum, 2 average."""
    return [code, 0, type2, w2[0], w2[1], type1, w1[0], w1[1], 0]


def sort_option(column, descending=False):
    """The table options: the second character sorts a symbol table by a column."""
    return "2" + chr(ord("0") + column + (10 if descending else 0)) + "00"


TABLES = [
    ("PRICE AND 20 DAY AVERAGE", "2000", [
        ("CLOSING PRICE", [20, 0, 205, 0, 0, 2, 260, 260, 3]),
        ("20 DAY MOVING AVERAGE", [20, 20, 105, 0, 0, 2, 260, 260, 3]),
        ("DAILY VOLUME", [21, 0, 304, 0, 0, 2, 260, 260, 1]),
    ]),
    ("PRICE, AVERAGES AND VOLUME", "2000", [
        ("CLOSING PRICE", price(WHITE, 5)),
        ("SIMPLE 10-DAY AVERAGE", price(SKY, 5, SIMPLE + 10)),
        ("WEIGHTED 30-DAY AVERAGE", price(GOLD, 5, WEIGHTED + 30)),
        ("EXPONENT. 50-DAY AVERAGE", price(CORAL, 5, EXPONENTIAL + 50)),
        ("DAILY VOLUME", volume(STEEL, 4)),
        ("VOLUME 20-DAY AVERAGE", volume(ORANGE, 4, SIMPLE + 20)),
    ]),
    ("RSI AND STOCHASTIC", "2000", [
        ("CLOSING PRICE", price(WHITE, 2)),
        ("WILDER RSI 14-DAY", indicator(140, GOLD, 3, period=14)),
        ("STOCHAST. %K 14-DAY", indicator(161, SKY, 4, period=14)),
        ("STOCHAST. %D 3-DAY", indicator(161, CORAL, 4, period=14, average=SIMPLE + 3)),
    ]),
    ("COMMODITY CHANNEL INDEX", "2000", [
        ("CLOSING PRICE", price(WHITE, 5)),
        ("COMMODITY CHANNEL INDEX", indicator(150, MINT, 4, period=20, window=14)),
    ]),
    ("DIRECTIONAL MOVEMENT", "2000", [
        ("CLOSING PRICE", price(WHITE, 2)),
        ("DIRECTION MOVEMENT 14-DAY", indicator(151, GOLD, 3, period=14, window=14)),
        ("POSITIVE DIRECTION 14-DAY", indicator(152, MINT, 4, period=14, window=14)),
        ("NEGATIVE DIRECTION 14-DAY", indicator(153, CORAL, 4, period=14, window=14)),
    ]),
    ("VOLUME INDICATORS", "2000", [
        ("CLOSING PRICE", price(WHITE, 10)),
        ("ON BALANCE VOLUME", indicator(100, GOLD, 11)),
        ("PRICE VOLUME TREND", indicator(101, SKY, 12)),
        ("NEGATIVE VOLUME INDICATOR", indicator(102, MINT, 13, side=1)),
        ("POSITIVE VOLUME INDICATOR", indicator(103, ORANGE, 13, side=2)),
    ]),
    ("VOLUME OSCILLATORS", "2000", [
        ("CLOSING PRICE", price(WHITE, 10)),
        ("VOLUME ACCUMUL. 5-DAY", indicator(110, LAVENDER, 11, period=5)),
        ("WVAD 14-DAY", indicator(121, TEAL, 12, period=14, window=5)),
        ("EASE OF MOVEMENT", indicator(120, LIME, 13, period=14)),
    ]),
    ("MARKET BREADTH", "2000", [
        ("ADVANCING ISSUES", indicator(80, MINT, 2, scale=SOME)),
        ("DECLINING ISSUES", indicator(81, CORAL, 2, scale=SOME)),
        ("ADVANCING VOLUME", indicator(82, MINT, 3, scale=SOME)),
        ("DECLINING VOLUME", indicator(83, CORAL, 3, scale=SOME)),
        ("ARMS INDEX 10DAY-AVG", indicator(85, GOLD, 4, average=SIMPLE + 10)),
    ]),
    ("RELATIVE STRENGTH", "2000", [
        ("CLOSING PRICE", price(WHITE, 5)),
        ("RELATIVE STRENGTH 12-WEEK", indicator(54, GOLD, 4, period=60)),
        ("RELATIVE STRENGTH 4-WEEK", indicator(54, SKY, 4, period=20)),
    ]),
    # Symbol tables: the first column is a comparison, one row per symbol.
    ("PRICE COMPARISON", sort_option(3, descending=True), [
        ("CLOSE TODAY", comparison(180)),
        ("CHANGE 1-WEEK %", comparison(180, w1=(255, 255))),
        ("CHANGE 1-MONTH %", comparison(180, w1=(239, 239))),
        ("CHANGE 1-YEAR %", comparison(180, w1=(1, 1))),
        ("VS 52WK-HIGH %", comparison(180, w1=(1, 260), type1=1)),
    ]),
    ("VOLUME COMPARISON", sort_option(1, descending=True), [
        ("VOLUME TODAY", comparison(181)),
        ("VS 50-DAY AVERAGE", comparison(181, w1=(211, 260))),
        ("50-DAY AVERAGE VOLUME", comparison(181, w1=(211, 260), w2=(211, 260))),
    ]),
    ("PE COMPARISON", sort_option(0), [
        ("PE RATIO TODAY", comparison(183)),
        ("EARNINGS PER SHARE", comparison(182)),
        ("EARNINGS CHANGE 1-YEAR %", comparison(182, w1=(1, 1))),
        ("PE CHANGE 1-YEAR %", comparison(183, w1=(1, 1))),
    ]),
    ("COLUMN MATH EXAMPLE", "2000", [
        ("CLOSING PRICE", price(WHITE, 2)),
        ("SIMPLE 50-DAY AVERAGE", price(GOLD, 2, SIMPLE + 50)),
        # Column math: params[5] operation, params[6] column A, params[7] column B (1-based).
        ("PRICE MINUS AVERAGE", [40, 0, style(SKY, 3), 0, 0, 1, 1, 2, OWN]),
        ("PRICE OVER AVERAGE", [40, 0, style(MINT, 4), 0, 0, 3, 1, 2, OWN]),
        ("MOMENTUM OF RATIO", [51, 0, style(CORAL, 4), 10, 0, 0, 4, 0, OWN]),
    ]),
]
