#!/usr/bin/env python3
"""The floors of the program: each folder includes only its own files and
those of the floors below it, and only the Qt modules its floor may use. No
file includes itself through others (no circle). The floors without Qt
(which the web edition compiles too) compute in Real, never in long double,
which is another type there. Prints every break and exits 1 when there is
one.

    tests/check_layers.py SOURCE_DIR QT_INCLUDE_DIR
"""
import os
import re
import sys

# Folder: (the folders it may include, the Qt modules it may include).
FLOORS = {
    "util": ({"util"}, set()),
    "scene": ({"util", "scene"}, set()),
    "raster": ({"util", "scene", "raster"}, set()),
    "lesson": ({"util", "scene", "lesson"}, set()),
    "settings": ({"util", "scene", "settings"}, set()),
    "web": ({"util", "scene", "raster", "lesson", "settings", "web"}, set()),
    "render": ({"util", "scene", "raster", "render"}, {"QtCore", "QtGui"}),
    "output": ({"util", "scene", "raster", "lesson", "settings", "render", "output"},
               {"QtCore", "QtGui", "QtSvg", "QtPrintSupport"}),
    "classroom": ({"util", "scene", "lesson", "classroom"},
                  {"QtCore", "QtNetwork", "QtHttpServer", "QtWebSockets"}),
    "app": ({"util", "scene", "raster", "lesson", "settings", "render", "output", "classroom",
             "app"}, None),  # None: any module
}
# Headers of the printing module that are widgets.
WIDGET_HEADERS = {"QPrintDialog", "QPrintPreviewDialog", "QPageSetupDialog",
                  "QPrintPreviewWidget", "QAbstractPrintDialog"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# The floors built for WebAssembly too; the files that define Real.
PORTABLE = {"util", "scene", "raster", "lesson", "settings", "web"}
REAL_HOMES = {"scene/real.h", "util/extended.h", "util/extended.cpp"}
LONG_DOUBLE = re.compile(r'\blong\s+double\b|\b\d+(\.\d*)?([eE][-+]?\d+)?L\b|0x[0-9a-fA-F.]+p[-+]?\d+L\b')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def qt_modules(qt_dir):
    modules = {}
    for module in os.listdir(qt_dir):
        path = os.path.join(qt_dir, module)
        if os.path.isdir(path):
            for name in os.listdir(path):
                modules.setdefault(name, module)
    return modules


def main():
    src, qt_dir = sys.argv[1], sys.argv[2]
    modules = qt_modules(qt_dir)
    breaks = []
    graph = {}
    for floor in FLOORS:
        for root, _, files in os.walk(os.path.join(src, floor)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src)
                text = open(path, encoding="utf-8").read()
                allowed, qt = FLOORS[floor]
                graph[rel] = []
                if floor in PORTABLE and rel not in REAL_HOMES:
                    code = COMMENT.sub("", text)
                    for m in LONG_DOUBLE.finditer(code):
                        line = code.count("\n", 0, m.start()) + 1
                        breaks.append(f"{rel}:{line}: {m.group(0)} (compute in Real, scene/real.h)")
                for kind, target in INCLUDE.findall(text):
                    if kind == '"':
                        top = target.split("/")[0]
                        graph[rel].append(target)
                        if top not in allowed:
                            breaks.append(f"{rel}: includes {target} (a floor {floor}/ may not use)")
                        continue
                    module = modules.get(target.split("/")[-1]) if target.startswith("Q") else None
                    if module is None and target.startswith("Qt"):
                        module = target.split("/")[0]
                    if module is None:
                        continue
                    if qt is not None and (module not in qt or target in WIDGET_HEADERS):
                        breaks.append(f"{rel}: includes <{target}> of {module} (not for {floor}/)")
    # Circles among the files.
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                breaks.append("circle: " + " -> ".join(stack[stack.index(nxt):] + [nxt]))
            elif state.get(nxt) is None and nxt in graph:
                visit(nxt, stack)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if state.get(node) is None:
            visit(node, [])
    for b in breaks:
        print(b)
    print(f"{len(graph)} files checked, {len(breaks)} breaks")
    return 1 if breaks else 0


if __name__ == "__main__":
    sys.exit(main())
