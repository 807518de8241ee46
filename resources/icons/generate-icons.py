#!/usr/bin/env python3
"""Writes the program's own SVG pictures: the built-in device and block icons
(an OFF and an ON picture each), the palette selector and scroller buttons,
the user-function bar buttons, the program icon and the splash picture.

Run it from this folder after changing a table; the SVG files are kept in
the repository so the build needs no Python."""
import re

INPUTS = [  # name, label
    ("BINARY INPUT AC", "AC"), ("BINARY INPUT DC", "DC"), ("ANALOG INPUT DC", "A~"), ("METER", "M"),
    ("INPUT S", "IN"), ("TOGGLE SWITCH", "TG"), ("PUSH SWITCH", "PB"), ("LIMIT SENSOR", "LS"),
    ("HOTLINE SENSOR", "HL"), ("HUMAN SENSOR", "HS"), ("RELAY POINT", "RY"), ("ROTARY ENCODE", "RE"),
    ("PULSE GENERATOR", "PG"), ("BATTERY", "BT"), ("CONTINUOUS ON", "1"), ("CONTINUOUS OFF", "0"),
    ("1 SECOND CLOCK", "1s"), ("TIME SWITCH ERROR", "TE"), ("SUMMER TIME STATUS", "ST"),
    ("ENTER KEY", "OK"), ("ESC KEY", "ESC"), ("+ KEY", "+"), ("- KEY", "\u2212"), ("UP KEY", "\u25b2"),
    ("DOWN KEY", "\u25bc"), ("RIGHT KEY", "\u25b6"), ("LEFT KEY", "\u25c0"), ("VACANT WHITE", ""),
    ("SUBFBD IO PIN", "\u25cf"), ("SUBFBD WORD IO PIN", "W"), ("GRAY BITMAP", ""),
    ("INITIAL PULSE NORMAL OPEN", "IP"), ("INITIAL PULSE NORMAL CLOSE", "IP\u0305"), ("CD ON", "CD"),
    ("GSM NETWORK REGISTRATION", "GSM"), ("REMOTE ACCESS", "RA"), ("DCF77 DECODING ACTIVE", "D?"),
    ("DCF77 DECODING SUCCESSFUL", "D\u2713"), ("DCF77 DECODING UNSUCCESSFUL", "D\u2717"),
    ("ANALOG INPUT PT100", "PT"), ("ANALOG INPUT TC", "TC"), ("ANALOG INPUT ERROR FLAG", "AE"),
    ("2DA POWER SUPPLY", "2DA"), ("ASI INPUT", "ASI"), ("ASI STATUS 1", "AS1"), ("ASI STATUS 2", "AS2"),
]
OUTPUTS = [
    ("BINARY OUTPUT", "Q"), ("OUTPUT S", "OUT"), ("LIGHT", "LT"), ("LED", "LED"), ("RELAY COIL", "K"),
    ("MAGNETIC CONTACTOR", "KM"), ("ELECTRO MAGNETIC BULB", "EV"), ("CYLINDER", "CY"), ("MOTOR", "M~"),
    ("BUZZER", "BZ"), ("VENTILATION FAN", "FAN"), ("HEATER", "HT"), ("ELECTRO MAGNETIC CLUTCH", "CL"),
    ("AUTO LCD LIGHT NOT ALLOWED", "AL"), ("LCD LIGHT CONTROLLER", "LL"), ("DISPLAY FB CONTROLLER", "DF"),
    ("ASI CONTROL", "ASC"), ("ASI OUTPUT", "ASO"),
]
BLOCKS = [
    ("BOOLEAN", "BOOL"), ("SET RESET", "S/R"), ("CONTROL DISPLAY", "CD\u25a1"), ("FIRST CONTROL DISPLAY", "CD1"),
    ("DISPLAY MANAGER DISPLAY", "DMD"), ("DELAY", "DLY"), ("ONE SHOT", "1SH"), ("PULSE", "PLS"),
    ("ALT", "ALT"), ("COUNTER", "CNT"), ("UP DOWN COUNTER", "UDC"), ("FLICKER", "FLK"), ("COMPARE", "CMP"),
    ("REAL TIME CLOCK", "RTC"), ("GAIN", "GN"), ("AND", "&"), ("OR", "\u22651"), ("XOR", "=1"), ("NOT", "1"),
    ("ON DELAY", "TON"), ("OFF DELAY", "TOF"), ("NAND", "&"), ("NOR", "\u22651"),
    ("SCHMITT TRIGGER", "SCH"), ("ZONE COMPARE", "ZC"), ("RETENTIVE TIMER", "RT"), ("UserFunc", "UF"),
    ("DELAYED ALTERNATE", "DAL"), ("DELAYED ONE SHOT", "D1S"), ("RANDOM ONE SHOT", "R1S"),
    ("SPEED DETECT", "SPD"), ("PULSE WIDTH MODULATION", "PWM"), ("ADDITION", "+"), ("SUBTRACTION", "\u2212"),
    ("MULTIPLICATION", "\u00d7"), ("DIVISION", "\u00f7"), ("SHIFT", "SFT"), ("CALCULATION", "f(x)"),
    ("GSMSMS", "SMS"), ("DISPLAY MANAGER FBD", "DM"), ("SPECIAL LCD KEYS", "KEY"), ("PID", "PID"),
    ("ANALOG OUTPUT", "AO"), ("SMR", "SMR"), ("CD", "CALL"), ("DISPLAY", "LCD"),
]
NEGATED = {"NAND", "NOR", "NOT"}


def slug(name):
    s = name.lower().replace("+", "plus").replace(" - ", " minus ")
    if s.startswith("- "):
        s = "minus " + s[2:]
    return re.sub(r"[^a-z0-9]+", "-", s).strip("-")


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def font_size(label, size):
    n = max(1, len(label))
    return {1: 0.62, 2: 0.5, 3: 0.38}.get(n, 0.3) * size


def signal_svg(label, on, output):
    fill = "#ffd24a" if on else "#ffffff"
    stroke = "#7a1f00" if on else "#203050"
    shape = ('<rect x="1.5" y="1.5" width="21" height="21" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
             if not output else
             '<circle cx="12" cy="12" r="10.5" fill="%s" stroke="%s" stroke-width="2"/>') % (fill, stroke)
    text = ('<text x="12" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="%.1f" fill="%s" '
            'text-anchor="middle">%s</text>' % (12 + 0.36 * font_size(label, 24), font_size(label, 24), stroke, esc(label))
            if label else "")
    return '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">%s%s</svg>\n' % (shape, text)


def block_svg(name, label, on):
    fill = "#ffb3a7" if on else "#eef3fb"
    stroke = "#a01010" if on else "#1c3a6e"
    bubble = ('<circle cx="33" cy="18" r="2.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (fill, stroke)
              if name in NEGATED else "")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="36" height="36" viewBox="0 0 36 36">'
            '<rect x="2" y="2" width="29" height="32" rx="2" fill="%s" stroke="%s" stroke-width="2.5"/>%s'
            '<text x="16.5" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="%.1f" fill="%s" '
            'text-anchor="middle">%s</text></svg>\n'
            % (fill, stroke, bubble, 18 + 0.36 * font_size(label, 32), font_size(label, 32), stroke, esc(label)))


def button_svg(label, pressed, w, h):
    fill = "#c8d6ee" if pressed else "#f4f4f4"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<rect x="1" y="1" width="%d" height="%d" rx="2" fill="%s" stroke="#404040" stroke-width="%d"/>'
            '<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="%g" fill="#102040" '
            'text-anchor="middle">%s</text></svg>\n'
            % (w, h, w, h, w - 2, h - 2, fill, 2 if pressed else 1, w / 2, h / 2 + 0.36 * min(h * 0.55, w * 0.3 if len(label) > 1 else w * 0.75),
               min(h * 0.55, w * 0.3 if len(label) > 1 else w * 0.75), esc(label)))


# Toolbar commands: (command id, label, colour).
COMMANDS = [
    (57635, "\u2702", "#303030"), (57634, "\u2750", "#303030"), (57637, "\u25a4", "#303030"),
    (57607, "\u229e", "#303030"), (32789, "R\u2190", "#1c3a6e"), (32788, "W\u2192", "#1c3a6e"),
    (32790, "V?", "#1c3a6e"), (32922, "D", "#1c3a6e"), (32793, "\u25b6", "#107010"), (32794, "\u25a0", "#a01010"),
    (32827, "\u2605", "#8a5a00"), (32905, "M", "#a01010"), (32906, "S", "#107010"), (32807, "\u2571", "#303030"),
    (32812, "\u25ad", "#303030"), (32815, "\u25ef", "#303030"), (32816, "\u2500", "#303030"),
    (32817, "\u2501", "#303030"), (32819, "\u2588", "#303030"), (32820, "L", "#c03030"), (32822, "B", "#3060c0"),
    (32923, "\u2261", "#303030"), (33135, "\u21e9", "#1c3a6e"), (33136, "\u21e7", "#1c3a6e"),
    (32826, "\u2500\u25cf", "#a01010"),
]


def command_svg(label, colour):
    size = {1: 17, 2: 11}.get(len(label), 9)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
            '<text x="12" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="%d" fill="%s" '
            'text-anchor="middle">%s</text></svg>\n' % (12 + 0.36 * size, size, colour, esc(label)))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for name, label in INPUTS:
        for on in (0, 1):
            write("%s-%s.svg" % (slug(name), "on" if on else "off"), signal_svg(label, on, False))
    for name, label in OUTPUTS:
        for on in (0, 1):
            write("%s-%s.svg" % (slug(name), "on" if on else "off"), signal_svg(label, on, True))
    for name, label in BLOCKS:
        for on in (0, 1):
            write("%s-%s.svg" % (slug(name), "on" if on else "off"), block_svg(name, label, on))
    for id_, label, colour in COMMANDS:
        write("cmd-%d.svg" % id_, command_svg(label, colour))
    for name, label in (("BitButtonIn", "I"), ("BitButtonFunc", "F"), ("BitButtonLogic", "&"),
                        ("BitButtonOut", "O"), ("BitButtonUser", "U")):
        write("%su.svg" % name.lower(), button_svg(label, False, 27, 48))
        write("%sd.svg" % name.lower(), button_svg(label, True, 27, 48))
    write("buttonupu.svg", button_svg("\u25b2", False, 44, 18))
    write("buttondownu.svg", button_svg("\u25bc", False, 44, 18))
    write("bitbuttonuserfuncu.svg", button_svg("UF+", False, 36, 36))
    write("bitbuttonreguserfunc.svg", button_svg("Reg", False, 36, 36))
    write("kal.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
          '<rect x="4" y="8" width="56" height="48" rx="6" fill="#1c3a6e"/>'
          '<rect x="12" y="18" width="16" height="28" fill="#eef3fb"/><rect x="36" y="18" width="16" height="28" fill="#ffd24a"/>'
          '<path d="M28 32h8" stroke="#ffffff" stroke-width="4"/></svg>\n')
    write("splash.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="480" height="240" viewBox="0 0 480 240">'
          '<rect width="480" height="240" fill="#1c3a6e"/>'
          '<rect x="24" y="60" width="56" height="120" rx="6" fill="#eef3fb"/><rect x="400" y="60" width="56" height="120" rx="6" fill="#ffd24a"/>'
          '<path d="M80 120h320" stroke="#ffffff" stroke-width="6"/>'
          '<text x="240" y="100" font-family="DejaVu Sans" font-weight="bold" font-size="34" fill="#ffffff" text-anchor="middle">MORVIK KALDOR</text>'
          '<text x="240" y="160" font-family="DejaVu Sans" font-size="22" fill="#c8d6ee" text-anchor="middle">Software</text></svg>\n')


if __name__ == "__main__":
    main()
