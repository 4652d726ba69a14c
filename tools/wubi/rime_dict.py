"""Reads a Rime dictionary (wubi86.dict.yaml): a YAML header ending at a line "...", then lines
text<TAB>code[<TAB>weight[<TAB>stem]]."""


def read_entries(path):
    """(text, code, weight, order) of every entry line, in file order."""
    entries = []
    with open(path, encoding="utf-8") as f:
        in_body = False
        for order, line in enumerate(f):
            line = line.rstrip("\n")
            if not in_body:
                in_body = line == "..."
                continue
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) < 2:
                continue
            weight = int(cols[2]) if len(cols) > 2 and cols[2].isdigit() else 0
            entries.append((cols[0], cols[1], weight, order))
    return entries
