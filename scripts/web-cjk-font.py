#!/usr/bin/python3
"""Cuts the CJK font down to the letters the game's texts use, for the browser build.

The page fetches this font only when Chinese, Japanese or Korean text is first drawn, so a
first play in another language never downloads it. It holds every letter of the Chinese,
Japanese and Korean texts, the languages' own names (the language arrows show them) and
printable ASCII (digits and signs inside a CJK run are drawn with the same font).

  /usr/bin/python3 scripts/web-cjk-font.py OUT_FOLDER   (writes quorvane-cjk.ttf and its license)

Debian's own python3 runs it: python3-fonttools installs for that one (scripts/web-packages.sh).
"""
import json
import pathlib
import shutil
import sys

from fontTools import subset

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEXTS = [ROOT / 'content' / 'data' / 'texts.json', ROOT / 'content' / 'data' / 'texts_access.json']
# The native build's first CJK font (frontend/font_choice.cpp), so both builds look the same.
FONT = pathlib.Path('/usr/share/fonts/truetype/wqy/wqy-microhei.ttc')
LICENSE = pathlib.Path('/usr/share/doc/fonts-wqy-microhei/copyright')
CJK_LOCALES = {'zh', 'ja', 'ko'}


def is_cjk(code_point):
    # The ranges the front end draws with its CJK font (frontend/text_direction.cpp).
    return (0x1100 <= code_point <= 0x11FF or 0x3000 <= code_point <= 0x9FFF or 0xAC00 <= code_point <= 0xD7AF or
            0xF900 <= code_point <= 0xFAFF or 0xFF00 <= code_point <= 0xFFEF or 0x20000 <= code_point <= 0x3FFFF)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def wanted_letters():
    letters = set(range(0x20, 0x7F))
    tables = [json.loads(path.read_text(encoding='utf-8')) for path in TEXTS]
    cjk_names = {language['name'] for language in tables[0]['languages'] if language['locale'] in CJK_LOCALES}
    for table in tables:
        for name, words in table['texts'].items():
            if name in cjk_names:
                letters.update(ord(letter) for text in strings(words) for letter in text)
        # CJK letters anywhere else, such as the languages' own names.
        letters.update(ord(letter) for text in strings(table) for letter in text if is_cjk(ord(letter)))
    # Line breaks and direction marks are never drawn.
    return sorted(code for code in letters if code >= 0x20 and code not in (0x200E, 0x200F))


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: web-cjk-font.py OUT_FOLDER')
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    options = subset.Options()
    options.font_number = 0
    # Shaping tables stay (HarfBuzz shapes the runs); names and hinting go.
    options.layout_features = ['*']
    options.hinting = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.drop_tables += ['FFTM']  # a font editor's timestamps
    font = subset.load_font(str(FONT), options)
    subsetter = subset.Subsetter(options)
    letters = wanted_letters()
    subsetter.populate(unicodes=letters)
    subsetter.subset(font)
    # A letter the machine's font lacks would show as a box in the page: said here, not there.
    kept = font.getBestCmap()
    lacking = [f'U+{code:04X}' for code in letters if is_cjk(code) and code not in kept]
    if lacking:
        sys.exit(f'quorvane: {FONT} has no glyph for {len(lacking)} letters of the texts: {" ".join(lacking[:20])}')
    subset.save_font(font, str(out / 'quorvane-cjk.ttf'), options)
    shutil.copyfile(LICENSE, out / 'quorvane-cjk-license.txt')
    print(f'quorvane: CJK font of {len(letters)} letters in {out / "quorvane-cjk.ttf"}', file=sys.stderr)


if __name__ == '__main__':
    main()
