#!/usr/bin/env python3
"""One meaning, one word: the Russian catalogues say a thing the same way on
every page and in every catalogue.

Each rule names English sources (exact texts, or a pattern) and the Russian
text every translation of them must have (or begin with); a second table
lists Russian words that stand for a meaning another word already carries.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# (English source pattern, Russian the translation must match)
SAME = [
    (r"Off|Disabled", r"Выкл\."),
    (r"On|Enabled", r"Вкл\."),
    (r"(?i)unable to .*", r"(?i)не удаётся .*"),
    (r"The USB device %1 cannot be opened.*", r"Не удаётся открыть .*"),
    (r"Compensation temperature|Cold junction temperature", r"Температура спая"),
    (r"Cold junction compensation", r"Компенсация спая"),
    # A threshold is a threshold in its mode's items as in its rows.
    (r"High threshold", r"Верхняя уставка"),
    (r"Low threshold", r"Нижняя уставка"),
    (r"Both thresholds", r"Обе уставки"),
    # The serial line reads alike on every page that sets one.
    (r"Baud rate", r"Скорость обмена"),
    (r"Parity", r"Чётность"),
    (r"No parity", r"Нет"),
    (r"Odd", r"Нечётная"),
    (r"Even", r"Чётная"),
    (r"Data word parity check", r"Контроль чётности слова данных"),
    (r"Stop bits", r"Стоповые биты"),
    (r"1 bit", r"1"),
    (r"2 bits?", r"2"),
    (r"Data word stop bits count", r"Число стоповых битов слова данных"),
    # What a list or a compare column cannot name reads alike in every series.
    (r"unknown \(%1\)", r"неизвестно \(%1\)"),
    # How a refusal says what shows a row: one form for rows of any gender.
    (r"shown (when|with) .*", r"показывается\b.*"),
]

# Russian words not to use, and the word used instead.
NOT = [
    (r"Отключен|Включен", "Выкл. / Вкл."),
    (r"(?<!USB-)[Уу]стройств", "прибор"),
    (r"[Нн]евозможно [а-я]+ть", "не удаётся"),
    (r"одключен(?![иь])", "подключён"),
    (r"Задайте", "Задать"),
    (r"[Сс]топ-бит", "стоповые биты"),
    # The family is spelt as the model names a block reports and files keep.
    (r"ЗКВ", "ZKV"),
    # A bracket after a row agrees with no gender in "показан".
    (r"показан[аоы]?(,? когда| в режиме| на странице)", "показывается"),
]


def translations():
    for path in sorted(glob.glob(os.path.join(ROOT, "translations", "*.ts"))):
        for ctx in ET.parse(path).getroot().iter("context"):
            name = ctx.findtext("name")
            for msg in ctx.iter("message"):
                tr = msg.find("translation")
                forms = tr.findall("numerusform") if tr is not None else []
                texts = [f.text or "" for f in forms] if forms else [tr.text or "" if tr is not None else ""]
                for text in texts:
                    yield os.path.basename(path), name, msg.findtext("source") or "", text


def main():
    faults = []
    for path, ctx, source, text in translations():
        plain = re.sub(r"<[^>]*>", "", text)
        for pattern, wanted in SAME:
            if re.fullmatch(pattern, source) and not re.fullmatch(wanted, plain, re.S):
                faults.append(f"{path} [{ctx}] {source!r}: {text!r} is not {wanted!r}")
        for pattern, instead in NOT:
            if re.search(pattern, plain):
                faults.append(f"{path} [{ctx}] {source!r}: {text!r} says {pattern!r}; use {instead!r}")
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
