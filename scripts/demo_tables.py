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

# Graph regions (params[2] mod 16): 1 full, 4 bottom third, 5 top two thirds.
# Graph colours 1 gold, 2 sky blue, 3 mint green (see the colour files).
TABLES = [
    ("PRICE AND 20 DAY AVERAGE", "2000", [
        ("CLOSING PRICE", [20, 0, 205, 0, 0, 2, 260, 260, 3]),
        ("20 DAY MOVING AVERAGE", [20, 20, 105, 0, 0, 2, 260, 260, 3]),
        ("DAILY VOLUME", [21, 0, 304, 0, 0, 2, 260, 260, 1]),
    ]),
]
