#!/usr/bin/env python3
"""Writes gemdraw.html: index.html with page.js, gemdraw.js and the program
(gemdraw.wasm, in base64) inside it, a page that opens from the disk."""
import base64
import pathlib
import sys


def inline(source: str) -> str:
    # A script's text ends at the first "</script"; the program's JS never
    # holds one, but make sure.
    if "</script" in source.lower():
        sys.exit("single_file.py: a script holds </script>")
    return "<script>\n" + source + "\n</script>"


def main() -> None:
    out = pathlib.Path(sys.argv[1])
    page = (out / "index.html").read_text(encoding="utf-8")
    wasm = base64.b64encode((out / "gemdraw.wasm").read_bytes()).decode("ascii")
    for name, text in (
        ("page.js", "var gemWasmBase64 = '" + wasm + "';\n" + (out / "page.js").read_text(encoding="utf-8")),
        ("gemdraw.js", (out / "gemdraw.js").read_text(encoding="utf-8")),
    ):
        tag = '<script src="' + name + '"></script>'
        if tag not in page:
            sys.exit("single_file.py: index.html does not load " + name)
        page = page.replace(tag, inline(text))
    (out / "gemdraw.html").write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
