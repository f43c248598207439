#!/usr/bin/env python3
"""Fails when the HTML reference has a broken link or a bare member.

Every relative href and src of every page under HTML_DIR must name an
existing file (anchors and queries aside; links to other sites are not
followed), and every entry in a class's or a file's member list must carry
its one-line summary.

usage: check-reference.py HTML_DIR
"""
import html
import html.parser
import pathlib
import re
import sys
import urllib.parse


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.targets.append(value)


def broken(html_dir):
    problems = []
    for page in sorted(html_dir.rglob("*.html")):
        parser = Links()
        parser.feed(page.read_text(encoding="utf-8", errors="replace"))
        for target in parser.targets:
            parts = urllib.parse.urlsplit(target)
            if parts.scheme or parts.netloc or not parts.path:
                continue
            path = (page.parent / urllib.parse.unquote(parts.path)).resolve()
            if not path.exists():
                problems.append(f"{page.relative_to(html_dir)}: {target}")
    return problems


# A member-list row, and the summary row that follows it when there is one.
MEMBER = re.compile(r'<tr class="memitem:([^"]*)"[^>]*>(.*?)</tr>\s*(<tr class="memdesc:\1")?', re.S)


def bare_members(html_dir):
    problems = []
    for page in sorted(html_dir.glob("*.html")):
        kind = re.match(r"(class|struct|namespace)|.*_8h\.html$", page.name)
        if not kind or page.name.endswith("-members.html"):
            continue
        for _, row, summary in MEMBER.findall(page.read_text(encoding="utf-8", errors="replace")):
            if not summary and "memTemplParams" not in row:  # a template's head row
                text = html.unescape(re.sub(r"<[^>]+>", "", row)).split()
                problems.append(f"{page.name}: {' '.join(text)}")
    return problems


def main():
    if len(sys.argv) != 2 or not pathlib.Path(sys.argv[1], "index.html").is_file():
        print("usage: check-reference.py HTML_DIR (with an index.html)", file=sys.stderr)
        return 2
    html_dir = pathlib.Path(sys.argv[1])
    problems = [f"broken link: {p}" for p in broken(html_dir)]
    problems += [f"no summary: {p}" for p in bare_members(html_dir)]
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
