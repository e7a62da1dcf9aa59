"""The 40 symbols of the demo workspace. All companies are invented.

Each entry: (symbol, company name (at most 19 characters), last close in dollars,
daily volatility, market beta, yearly trend, usual daily volume in shares,
trailing yearly earnings per share in dollars or None for no earnings figures,
targets: True to give the stock two target prices).
"""

SYMBOLS = [
    ("ALVT", "ALVETRA SYSTEMS", 48.20, 0.019, 1.2, 0.18, 900_000, 1.92, True),
    ("ARGN", "ARGENTEL TELECOM", 27.35, 0.012, 0.7, -0.04, 1_600_000, 2.10, False),
    ("BLFN", "BLUEFINCH AIR", 16.80, 0.024, 1.4, 0.10, 1_500_000, 0.95, False),
    ("BRKW", "BRACKWATER ENERGY", 63.45, 0.017, 0.9, 0.06, 1_100_000, 5.40, True),
    ("CDLN", "CANDLENUT FOODS", 41.10, 0.010, 0.5, 0.05, 520_000, 2.35, False),
    ("CPRL", "COPPERELL WIRE", 22.75, 0.021, 1.3, 0.22, 430_000, 1.40, False),
    ("CRVX", "CORVEX MEDICAL", 118.60, 0.016, 0.8, 0.15, 610_000, 4.85, True),
    ("DNMR", "DUNMORROW BREWING", 34.90, 0.013, 0.6, 0.02, 180_000, 1.88, False),
    ("DRFT", "DRIFTWOOD MARINE", 12.15, 0.023, 1.3, -0.20, 340_000, 0.42, False),
    ("ELKH", "ELKHOLLOW OUTDOOR", 29.40, 0.018, 1.1, 0.12, 270_000, 1.62, False),
    ("EMBR", "EMBERLINE POWER", 55.30, 0.011, 0.5, 0.08, 950_000, 3.05, False),
    ("FRNK", "FERNLOCK DATA", 87.25, 0.022, 1.4, 0.35, 1_400_000, 2.20, True),
    ("FXGL", "FOXGLOVE PHARMA", 38.70, 0.020, 0.7, -0.12, 1_300_000, 2.65, False),
    ("GLDK", "GILDENKAMP STEEL", 19.95, 0.020, 1.3, 0.04, 1_800_000, 1.75, False),
    ("GRSM", "GRISTMILL BAKERIES", 24.60, 0.011, 0.5, 0.03, 150_000, None, False),
    ("HLCN", "HALCYNE ROBOTICS", 386.40, 0.018, 1.3, 0.30, 240_000, 9.60, True),
    ("HSPR", "HESPERUS RAILWAYS", 72.80, 0.013, 0.9, 0.09, 700_000, 4.95, False),
    ("IRNW", "IRONWILLOW TOOLS", 45.55, 0.015, 1.1, 0.07, 380_000, 2.70, False),
    ("JSPR", "JASPERTON BANCORP", 31.20, 0.014, 1.0, 0.11, 1_700_000, 2.96, False),
    ("KLDR", "KILNDARE CERAMICS", 8.45, 0.026, 1.2, -0.25, 210_000, -0.18, False),
    ("KSTR", "KESTRALIS AERO", 141.90, 0.017, 1.1, 0.20, 520_000, 6.75, True),
    ("LNTR", "LANTERNFISH SOFT", 64.10, 0.025, 1.5, 0.28, 1_400_000, 1.15, False),
    ("MRGL", "MARIGOLD RETAIL", 22.30, 0.016, 1.0, -0.08, 1_600_000, 1.48, False),
    ("MSTH", "MOSSTHORN GAMES", 15.65, 0.028, 1.3, 0.40, 1_800_000, 0.33, False),
    ("NVLT", "NOVALITH SEMI", 243.70, 0.024, 1.6, 0.45, 1_050_000, 5.85, True),
    ("OKMR", "OAKMERE INSURANCE", 58.95, 0.010, 0.6, 0.10, 450_000, 5.10, False),
    ("PLDN", "PALADINE CHEMICAL", 36.45, 0.015, 1.0, 0.00, 620_000, 2.44, False),
    ("PNWK", "PENWICK INSTRUMENT", 92.15, 0.014, 0.9, 0.14, 160_000, None, False),
    ("QRTZ", "QUARTZVALE GLASS", 26.80, 0.017, 1.0, 0.05, 330_000, 1.70, False),
    ("RVNC", "RAVENCREST MEDIA", 18.25, 0.019, 1.1, -0.15, 1_250_000, 0.88, False),
    ("SLTN", "SALTERN WATER CO", 47.70, 0.009, 0.4, 0.06, 290_000, 2.02, False),
    ("SNDR", "SUNDERVALE AUTO", 11.40, 0.024, 1.4, -0.10, 2_400_000, 0.76, False),
    ("TMBR", "TIMBERHOLT PAPER", 33.85, 0.016, 0.9, 0.02, 240_000, None, False),
    ("TWLT", "TWILLSTONE APPAREL", 21.50, 0.018, 1.1, 0.13, 560_000, 1.22, False),
    ("UMBR", "UMBERFIELD HOMES", 52.40, 0.020, 1.3, 0.16, 880_000, 4.75, False),
    ("VSPR", "VESPERTINE HOTELS", 44.05, 0.017, 1.2, 0.09, 730_000, None, False),
    ("WNDL", "WINDLASS FREIGHT", 79.30, 0.015, 1.0, 0.08, 410_000, 5.55, False),
    ("XNTH", "XANTHIC BIOLABS", 3.62, 0.034, 1.1, -0.30, 2_800_000, -0.46, False),
    ("YRRW", "YARROWAY FARMS", 13.90, 0.014, 0.6, 0.04, 95_000, None, False),
    ("ZPHR", "ZEPHYRIDGE WIND", 6.85, 0.029, 1.3, 0.25, 1_600_000, None, False),
]

# Quarterly earnings given in full (hundredths, MAR 23 ... DEC 26) instead of generated.
EPS_QUARTERS = {
    "KLDR": [18, 21, 19, 24, 16, 15, 12, 14, 9, 6, -3, -5, -4, -6, -5, -3],
}

# Symbols whose first earnings year (2023) is known only as a yearly figure: the earnings file
# gives four zero quarters and the year's total, which the program spreads over the quarters.
EPS_YEARLY_ONLY = ["PLDN", "WNDL"]

# The stock that split 2 for 1 during the window; its history is not adjusted, so closes
# before the split day stand at about twice the later ones.
SPLIT_SYMBOL = "FRNK"
SPLIT_DATE = (2026, 6, 15)

# Market days on which the whole market moved sharply (date, market return).
MARKET_SHOCKS = [
    ((2025, 4, 3), -0.038),
    ((2025, 4, 4), -0.046),
    ((2025, 4, 7), -0.012),
    ((2025, 4, 9), 0.071),
    ((2025, 10, 10), -0.027),
    ((2026, 3, 9), -0.022),
]

# Market trend per period (first day of the period, daily drift).
MARKET_TRENDS = [
    ((2024, 12, 1), 0.0004),
    ((2025, 2, 20), -0.0024),
    ((2025, 4, 10), 0.0017),
    ((2025, 8, 1), 0.0003),
    ((2025, 10, 1), -0.0009),
    ((2025, 11, 21), 0.0011),
    ((2026, 3, 2), -0.0010),
    ((2026, 5, 1), 0.0010),
]

# Company news days: (symbol, date, return of the day, volume multiple).
EVENTS = [
    ("ALVT", (2025, 10, 28), 0.071, 4.0),
    ("CRVX", (2025, 9, 9), 0.083, 4.5),
    ("HLCN", (2026, 1, 27), 0.090, 3.5),
    ("MSTH", (2026, 5, 12), 0.118, 5.0),
    ("NVLT", (2026, 9, 22), -0.105, 4.0),
    ("XNTH", (2026, 3, 17), -0.220, 6.0),
    ("KLDR", (2026, 11, 4), -0.085, 3.0),
]

# Market holidays: the exchange was closed, every symbol has close 0 on these days.
HOLIDAYS = [
    (2024, 12, 25), (2025, 1, 1), (2025, 4, 18), (2025, 5, 26), (2025, 7, 4),
    (2025, 9, 1), (2025, 11, 27), (2025, 12, 25), (2026, 1, 1), (2026, 4, 3),
    (2026, 5, 25), (2026, 7, 3), (2026, 9, 7), (2026, 11, 26),
]
