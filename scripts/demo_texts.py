"""Text files of the demo workspace: notes per symbol and the three script templates.

Each text is a list of lines; gen_demo.py writes them with CR LF line ends.
"""

NOTES = {
    "ALVT": [
        "ALVETRA SYSTEMS - industrial control software and sensors",
        "",
        "12/03/24  Started position, 200 shares at 36.40.",
        "04/21/25  Held through the April sell-off. Backlog still growing.",
        "10/28/25  Q3 beat: 0.52 vs 0.47 expected. Raised full-year guidance.",
        "07/30/26  New plant in the southeast on schedule for 2027.",
        "",
        "Target 1 is the 52-week high breakout level, target 2 the stop.",
    ],
    "BRKW": [
        "BRACKWATER ENERGY - offshore gas, two refineries",
        "",
        "Dividend 0.42 quarterly, yield near 2.6 %.",
        "Trades with the oil price; watch the 20 day average for turns.",
        "06/16/26  Sold half at 68.10.",
    ],
    "CRVX": [
        "CORVEX MEDICAL - surgical stapling and wound closure",
        "",
        "02/11/25  Device approval for the new closure system.",
        "09/09/25  Gap up on the hospital supply contract.",
        "Low volatility, steady earnings growth of 10 to 12 % a year.",
    ],
    "FRNK": [
        "FERNLOCK DATA - storage arrays and backup services",
        "",
        "06/15/26  2-for-1 stock split effective today.",
        "          The history before the split is NOT adjusted:",
        "          closes before 6/15/26 stand at twice the comparable price.",
        "          Use STOCK SPLIT on the historical data screen (2 for 1,",
        "          days before the split day) to adjust the old closes.",
        "",
        "Earnings per share below are already per post-split share.",
    ],
    "HLCN": [
        "HALCYNE ROBOTICS - warehouse robots and vision systems",
        "",
        "Highest priced stock on the list; thin volume, wide daily ranges.",
        "01/27/26  Record orders, stock up 9 % on the day.",
        "Watch the RSI: above 70 it has pulled back every time since 2025.",
    ],
    "JSPR": [
        "JASPERTON BANCORP - regional bank, 140 branches",
        "",
        "Book value 27.80 a share. Moves with interest rates.",
        "Reports two weeks after quarter end.",
    ],
    "KLDR": [
        "KILNDARE CERAMICS - tiles and sanitary ware",
        "",
        "Losing money since the second half of 2025.",
        "11/04/26  Restructuring: two of five plants to close.",
        "Do not average down.",
    ],
    "MSTH": [
        "MOSSTHORN GAMES - mobile and console games",
        "",
        "Very volatile; earnings swing with the release calendar.",
        "05/12/26  New title launched, volume five times normal.",
    ],
    "NVLT": [
        "NOVALITH SEMI - analog and power chips",
        "",
        "Strongest trend on the list since the April 2025 low.",
        "Volume leads price here: check on balance volume before buying.",
        "09/22/26  Gap down on a customer warning, recovered in three weeks.",
    ],
    "XNTH": [
        "XANTHIC BIOLABS - early-stage drug research",
        "",
        "No product revenue yet; losses every quarter.",
        "03/17/26  Phase 2 trial results mixed. Stock fell 22 %.",
        "Speculative: keep position small.",
    ],
}

# Script template 1: copied once at the top of the generated script.
ASP_OPENING = [
    ";  DJNR1.ASP  -  ZEM/2 daily quote script, opening part",
    ";",
    ";  Dials Dow Jones News/Retrieval, logs on and opens the capture log that",
    ";  the ZEM/2 automated update reads afterwards. ZEM/2 copies this part once",
    ";  to the top of DJDAY.ASP, then DJNR2.ASP once per group of symbols, then",
    ";  DJNR3.ASP. Edit the dialing entry and the prompts to fit your service.",
    ";  The account name and password are asked for when the script runs;",
    ";  none is kept in this file.",
    "",
    "proc main",
    "   string UserId, Password",
    "",
    "   sdlginput \"Dow Jones News/Retrieval\" \"Account name:\" UserId",
    "   sdlginput \"Dow Jones News/Retrieval\" \"Password:\" Password MASKED",
    "",
    "   set capture file \"PCPLUS.LOG\"",
    "   set capture path \"C:\\ZEM2W\\QUOTES\"",
    "   set capture overwrite ON",
    "",
    "   dial DATA \"DOW JONES\"",
    "   while $DIALING",
    "      yield",
    "   endwhile",
    "   if not $CARRIER",
    "      errormsg \"No connection to Dow Jones News/Retrieval.\"",
    "      exit",
    "   endif",
    "",
    "   waitfor \"WHAT SERVICE PLEASE\" 30",
    "   transmit \"DJNS^M\"",
    "   waitfor \"ENTER ACCOUNT\" 30",
    "   transmit UserId",
    "   transmit \"^M\"",
    "   waitfor \"ENTER PASSWORD\" 30",
    "   transmit Password",
    "   transmit \"^M\"",
    "   waitfor \"ENTER QUERY\" 60",
    "",
    "   capture ON",
    "   transmit \"//CQ^M\"",
    "   waitfor \"ENTER QUERY\" 30",
    "",
]

# Script template 2: copied once per group of five symbols; ZEM/2 replaces $$S1 by the next
# symbol of the stock list and each $$S2 by the one after (repeating the last at the end).
ASP_GROUP = [
    "   transmit \"$$S1 $$S2 $$S2 $$S2 $$S2^M\"",
    "   waitfor \"ENTER QUERY\" 60",
]

# Script template 3: copied once at the end.
ASP_CLOSING = [
    "",
    "   capture OFF",
    "   transmit \"DISC^M\"",
    "   waitfor \"LOGOFF\" 30",
    "   hangup",
    "   quit",
    "endproc",
]
