#!/usr/bin/env python3
"""Keeps the layers of the program looking down.

    python3 tools/check_layers.py [repo]

Every quoted #include of the sources and the tests is resolved as the compiler finds it (beside
the including file, else through the libraries' include folders) and fails the check when:
- a file includes a header of a layer above its own (the order is LAYERS below; the tests of a
  folder are of that folder's layer);
- a source file includes a header by a path that is not its path from the including file;
- a file of the program's folders does not exist under the name it is included by;
- the files of the program's folders form a loop: two modules (a header and its source) that need
  each other through their includes. The framework's WinApp/Wnd pair is the one loop allowed.
"""
import os
import re
import sys

# Path prefixes and their rank, from the ground up; the longest prefix of a file decides. Folders
# of one layer with a rank of their own show the fall inside that layer.
LAYERS = [
    # The code-tips module is a DLL of its own: it includes nothing of the program.
    ('codetips/', (0, 0), 'codetips'),
    ('framework/', (0, 1), 'framework'),
    ('app/', (1, 0), 'app services'),
    ('skin/', (2, 0), 'skin'),
    # Desk and games: the content, keyboards and music player; the games over them; the desk's
    # views, which hold the games; the main frame and the desk.
    ('desk/', (3, 0), 'desk'),
    ('desk/content/', (3, 0), 'desk content'),
    ('desk/keyboard/', (3, 0), 'desk keyboards'),
    ('games/', (3, 1), 'games'),
    ('desk/views/', (3, 2), 'desk views'),
    ('desk/shell/', (3, 3), 'desk shell'),
    ('dialogs/', (4, 0), 'dialogs'),
    ('startup/', (5, 0), 'start-up'),
]
SOURCE_FOLDERS = ['codetips', 'framework', 'app', 'skin', 'desk', 'games', 'dialogs', 'startup']
# The tests of a folder are of its layer (a test may use any folder of its own layer, such as the
# desk's application object); the shared test drivers are below everything, the stand-ins of the
# code-tips module beside it, the tests of the whole program above everything.
TEST_LAYERS = [
    ('tests/support/', (-1, 0), 'test support'),
    ('tests/fixtures/', (0, 0), 'test fixtures'),
    ('tests/e2e/', (9, 0), 'end-to-end tests'),
    ('tests/fuzz/', (9, 0), 'fuzzers'),
]
# Where the compiler looks after the including file's folder: the include folders the libraries
# give (tools and tests included).
INCLUDE_DIRS = ['', 'framework', 'app', 'skin', 'desk', 'games', 'dialogs', 'startup', 'codetips',
                'tests/support']
ALLOWED_LOOPS = [{'framework/WinApp', 'framework/Wnd'}]
EXTENSIONS = ('.h', '.cpp', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    table = [(p, r, n) for p, r, n in LAYERS]
    table += [(p, r, n) for p, r, n in TEST_LAYERS]
    table += [('tests/' + p, r, 'tests of ' + n) for p, r, n in LAYERS]
    best = None
    for prefix, rank, name in table:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank, name)
    return best


def files_of(root):
    out = []
    for top in SOURCE_FOLDERS + ['tests']:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(EXTENSIONS):
                    out.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/'))
    return sorted(out)


def resolve(root, path, included, problems):
    """The file an include names, as repo path, or None when it is none of the repo's."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), included)).replace(os.sep, '/')
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    found = []
    for folder in INCLUDE_DIRS:
        candidate = os.path.normpath(os.path.join(folder, included)).replace(os.sep, '/')
        if os.path.isfile(os.path.join(root, candidate)) and candidate not in found:
            found.append(candidate)
    is_test = path.startswith('tests/')
    if not found:
        if not is_test and not included.endswith('.rc'):
            problems.append(f'{path}: includes "{included}", which is no file of the repo')
        return None
    if not is_test:
        problems.append(f'{path}: includes "{included}" through an include folder; '
                        f'include it as "{os.path.relpath(found[0], os.path.dirname(path))}"')
    elif len(found) > 1:
        problems.append(f'{path}: "{included}" names {" and ".join(found)}; give its folder')
    return found[0]


def loops(graph):
    """The strongly connected groups of more than one module (Tarjan)."""
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(group)

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def check(root):
    problems = []
    modules = {}
    for path in files_of(root):
        own = layer_of(path)
        with open(os.path.join(root, path), encoding='latin-1') as f:
            lines = f.read().split('\n')
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(root, path, m.group(1), problems)
            if not target or target == path:
                continue
            theirs = layer_of(target)
            if not own or not theirs:
                continue
            above = theirs[1][0] > own[1][0] if path.startswith('tests/') else theirs[1] > own[1]
            if above:
                problems.append(f'{path}:{number}: includes {target}: {own[2]} may not include {theirs[2]}')
            if not path.startswith('tests/') and not target.startswith('tests/'):
                a, b = os.path.splitext(path)[0], os.path.splitext(target)[0]
                if a != b:
                    modules.setdefault(a, set()).add(b)
    for group in loops(modules):
        if group not in ALLOWED_LOOPS:
            problems.append('a loop of modules that include one another: ' + ', '.join(sorted(group)))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    problems = check(root)
    for p in problems:
        print('layers:', p, file=sys.stderr)
    if problems:
        print(f'layers: {len(problems)} problem(s); README.md, section Layers, says where what goes',
              file=sys.stderr)
        return 1
    print('layers: every include looks down')
    return 0


if __name__ == '__main__':
    sys.exit(main())
