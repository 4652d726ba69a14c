#!/usr/bin/env python3
"""Writes the Wubi 86 input-method lesson set: Wubi86.itf (lessons), Wubi86.cod (code file) and
Wubi86.ikbl (keyboard with the radicals of every key), all in GBK with CR LF line ends.

The codes come from Rime's Wubi 86 dictionary (Debian rime-data-wubi, LGPL-3.0):
  make_wubi_lessons.py /usr/share/rime-data/wubi86.dict.yaml OUT_FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wubi"))
from rime_dict import read_entries  # noqa: E402

# The five key zones, each key with its key-name character first, then its radicals. Radicals
# that are characters of their own (and have a code) become the zone's lesson characters.
ZONES = [
    ("横区", "一区：横起笔，G F D S A", [
        ("G", "王五一戋丰"), ("F", "土士二干十寸雨"), ("D", "大犬三古石厂"), ("S", "木丁西"), ("A", "工戈弋廿七匚")]),
    ("竖区", "二区：竖起笔，H J K L M", [
        ("H", "目上止卜丨"), ("J", "日曰早虫刂"), ("K", "口川"), ("L", "田甲四车力皿囗"), ("M", "山由贝冂几")]),
    ("撇区", "三区：撇起笔，T R E W Q", [
        ("T", "禾竹攵彳丿夂"), ("R", "白手扌斤"), ("E", "月用乃豕彡"), ("W", "人亻八"), ("Q", "金钅勹儿夕犭")]),
    ("捺区", "四区：点捺起笔，Y U I O P", [
        ("Y", "言讠文方广丶"), ("U", "立辛六门疒丬"), ("I", "水氵小"), ("O", "火米灬"), ("P", "之辶廴冖宀礻")]),
    ("折区", "五区：折起笔，N B V C X", [
        ("N", "已己巳乙尸心忄羽"), ("B", "子孑也耳了卩阝凵"), ("V", "女刀九臼巛"), ("C", "又巴马厶"), ("X", "纟弓匕幺")]),
]
FIRST_LEVEL = "一地在要工上是中国同和的有人我主产不为这民了发以经"


def read_dict(path):
    """{text: [(code, weight), ...]} of the usable entries."""
    entries = {}
    for text, code, weight, _order in read_entries(path):
        if not (code.isascii() and code.isalpha() and code.islower() and 1 <= len(code) <= 4) or code[0] == "z":
            continue
        try:
            text.encode("gbk")
        except UnicodeEncodeError:
            continue
        entries.setdefault(text, []).append((code, weight))
    return entries


def gbk_ok(ch):
    try:
        return len(ch.encode("gbk")) == 2
    except UnicodeEncodeError:
        return False


def simplified(text):
    """Characters of GB 2312, the simplified set every Wubi 86 learner meets first."""
    try:
        text.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_wubi_lessons.py wubi86.dict.yaml OUT_FOLDER")
    entries = read_dict(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)

    def weight(ch):
        return max((w for _, w in entries.get(ch, [])), default=0)

    def shortest(ch):
        return sorted(entries[ch], key=lambda cw: (len(cw[0]), -cw[1]))[0][0]

    def full(ch):
        return sorted(entries[ch], key=lambda cw: (-len(cw[0]), -cw[1]))[0][0]

    codes = {}   # character -> code, first decision wins (the code file keeps one per character)

    def give(chars, pick):
        for ch in chars:
            if ch not in codes and ch in entries:
                codes[ch] = pick(ch)

    # Simple codes are typed short wherever the character comes again.
    give(FIRST_LEVEL, shortest)
    singles = [t for t in entries if len(t) == 1 and gbk_ok(t) and simplified(t)]
    second = sorted((t for t in singles if len(shortest(t)) == 2 and t not in FIRST_LEVEL),
                    key=lambda t: -weight(t))
    second_level = []
    seen_codes = set()
    for t in second:   # one character per two-letter code: the one a typist gets first
        c = shortest(t)
        if c not in seen_codes:
            seen_codes.add(c)
            second_level.append(t)
        if len(second_level) == 120:
            break
    give(second_level, shortest)

    lessons = []

    def lesson(name, chars, desc, tips, new_group=False, ordered=False, mix=False, minutes=5):
        chars = "".join(ch for ch in chars if ch in entries and gbk_ok(ch))
        assert chars and len(chars) <= 255, name
        lessons.append(dict(Name=name, TrainChars=chars, Description=desc, Tips=tips,
                            NewCategoryStart=1 if new_group else 0, RandomGenerate=0 if ordered else 1,
                            RandomGenerate_Co=1 if mix else 0, TrainTime=minutes))

    caps = {}
    for i, (zone, title, keys) in enumerate(ZONES):
        radicals = "".join(r for _, r in keys)
        for key, r in keys:
            caps[key] = "".join(ch for ch in r if gbk_ok(ch))
        give(radicals, full)
        lesson("字根：" + zone, radicals, title + "。这些字根本身就是汉字（键名字和成字字根），按全码输入。",
               "键名字连击四次本键；成字字根先击所在键，再击第一、第二和最后一笔的笔画键，不足四码加空格。",
               new_group=(i == 0))
    key_names = "".join(r[0] for _, _, keys in ZONES for _, r in keys)
    lesson("键名字", key_names, "二十五个键名字：每个键上的第一个字根，也是最常用的字根。",
           "键名字的编码是本键连击四次，例如王是gggg。", new_group=True)
    lesson("字根总复习", key_names, "全部字根区的复习，和前面各课的字一起练习。",
           "想不起字根所在的键时，看屏幕下方的键盘。", mix=True)
    lesson("一级简码", FIRST_LEVEL, "二十五个最常用的字，各用一个字母加空格输入。",
           "一级简码：一地在要工，上是中国同，和的有人我，主产不为这，民了发以经。", new_group=True, ordered=True)
    for n in range(3):
        part = second_level[n * 40:(n + 1) * 40]
        lesson("二级简码（%d）" % (n + 1), part, "常用的二级简码字：只击全码的前两个字母。",
               "二级简码字约有六百个，熟记最常用的一批，输入速度会明显提高。")

    used = set(codes)
    common = [t for t in sorted(singles, key=lambda t: -weight(t)) if t not in used][:250]
    give(common, shortest)
    for n in range(5):
        lesson("常用字（%d）" % (n + 1), common[n * 50:(n + 1) * 50], "按使用频率选出的常用汉字，第%d组。" % (n + 1),
               "有简码的字用简码输入，没有简码的字按全码输入。", new_group=(n == 0))

    words = [t for t in sorted((t for t in entries if len(t) == 2 and simplified(t)),
                               key=lambda t: -weight(t))][:120]
    for n in range(2):
        part = words[n * 60:(n + 1) * 60]
        give("".join(part), shortest)
        lesson("常用词（%d）" % (n + 1), "".join(part), "常用的双字词，按词的顺序排列，逐字输入。",
               "双字词的词组编码是两个字各取前两码；这里按字练习，先熟悉每个字的编码。",
               new_group=(n == 0), ordered=True)

    # Every lesson character must have its code.
    for l in lessons:
        for ch in l["TrainChars"]:
            assert ch in codes, ch

    def write(name, lines):
        with open(os.path.join(out, name), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))

    itf = ["[General]", "Tag=IMETRAINDATA", "Lesson_Count=%d" % len(lessons), "Name=五笔字型86版",
           "Code_File=Wubi86.cod", "Description=五笔字型86版入门：字根分区、键名字、简码、常用字和常用词，循序渐进。",
           "KeyboardLayout_File=Wubi86.ikbl", "Special_FontName=宋体", "ForbidWordTips=1", ""]
    for n, l in enumerate(lessons):
        itf.append("[Lesson_%d]" % n)
        itf += ["%s=%s" % (k, l[k]) for k in ("Name", "TrainChars", "Description", "Tips", "TrainTime",
                                              "RandomGenerate", "RandomGenerate_Co", "NewCategoryStart")]
        itf.append("")
        for k, limit in (("Name", 127), ("TrainChars", 511), ("Description", 259), ("Tips", 259)):
            assert len(str(l[k]).encode("gbk")) <= limit, (l["Name"], k)
    write("Wubi86.itf", itf)

    # The code file: the marker, the name block, then each character directly followed by its code.
    order = []
    for l in lessons:
        for ch in l["TrainChars"]:
            if ch not in order:
                order.append(ch)
    body = ["[TUTORIALCOD][五笔86版]"]
    for i in range(0, len(order), 10):
        body.append(" ".join(ch + codes[ch] for ch in order[i:i + 10]))
    data = ("\r\n".join(body) + "\r\n").encode("gbk")
    assert 10 < len(data) <= 65536
    with open(os.path.join(out, "Wubi86.cod"), "wb") as f:
        f.write(data)

    ikbl = ["[General]", "Tag=IMEKEYBOARDLAYOUT", "FontName=宋体", "Stress_CapitalChar=1",
            "ContainNumericKey=0", "Standard_layout=0", "SmallFont_Size=0", "SmallFont_Bold=0", "", "[KeyChars]"]
    for key in "QWERTYUIOPASDFGHJKLZXCVBNM":
        text = caps.get(key, "")
        assert len(text.encode("gbk")) <= 40
        ikbl.append("%s=%s" % (key, text))
    write("Wubi86.ikbl", ikbl)


if __name__ == "__main__":
    main()
