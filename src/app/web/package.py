#!/usr/bin/env python3
"""Packages the browser build into the site folder the game server serves.

Every file but the entry page (index.html), the service worker (sw.js) and the manifest is named
NAME.HASH.EXT, HASH being the first 10 hex digits of the SHA-256 of its content, so browsers may keep it
forever; the references between the files are rewritten to those names. Beside each compressible file
lie FILE.br and FILE.gz. The service worker lists every file of the build under a build id made from
their names, so each build gets an offline copy of its own.

Icons come from resources/web/icons (made by the game's own renderer); a missing one is left out of the
manifest with a warning, so the site still builds before they exist.

The fallback font (--fallback-font, for characters the game's typeface lacks) is a file of the site like
the others, but the service worker does not fetch it when it installs: the page fetches it only when the
game needs it, and the worker keeps the copy then (and carries it over from the build before). A missing
font file is left out with a warning: the game then draws those characters as boxes.
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

COMPRESSIBLE = {".wasm", ".js", ".data", ".html", ".css", ".json", ".webmanifest", ".svg", ".ttf"}
ICONS = [
    ("icon-192.png", "192x192", "any"),
    ("icon-512.png", "512x512", "any"),
    ("icon-maskable-512.png", "512x512", "maskable"),
]


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()[:10]


def hashed_name(name: str, data: bytes) -> str:
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.{digest(data)}.{ext}"


def write_compressed(path: pathlib.Path, brotli: str, cache: pathlib.Path | None, kept: set) -> None:
    """Writes FILE.gz and FILE.br beside the file, from the cache when the same content was compressed
    before (compressing at the best level takes seconds for the larger files)."""
    data = path.read_bytes()
    key = hashlib.sha256(data).hexdigest()
    for suffix in (".gz", ".br"):
        cached = cache / (key + suffix) if cache else None
        if cached and cached.exists():
            shutil.copyfile(cached, str(path) + suffix)
        elif suffix == ".gz":
            with open(str(path) + ".gz", "wb") as out:
                # mtime 0: the same input always gives the same bytes.
                with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as gz:
                    gz.write(data)
        else:
            subprocess.run([brotli, "--force", "--best", "--output=" + str(path) + ".br", str(path)], check=True)
        if cached:
            if not cached.exists():
                shutil.copyfile(str(path) + suffix, cached)
            kept.add(cached.name)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="folder with orbitsling.js, .wasm and .data")
    parser.add_argument("--page", required=True, help="folder with the page's own files")
    parser.add_argument("--icons", required=True, help="folder with the icon PNGs")
    parser.add_argument("--fallback-font", help="the font file for characters the game's typeface lacks")
    parser.add_argument("--out", required=True, help="the site folder to write (replaced)")
    parser.add_argument("--cache", help="a folder that keeps compressed copies between runs")
    args = parser.parse_args()
    game, page, icons, out = (pathlib.Path(p) for p in (args.game, args.page, args.icons, args.out))
    brotli = shutil.which("brotli")
    if brotli is None:
        print("package: the brotli command is missing (Debian package brotli)", file=sys.stderr)
        return 1

    staged = {}  # site name -> bytes
    names = {}  # original name -> site name

    def add(name: str, data: bytes) -> str:
        site = hashed_name(name, data)
        staged[site] = data
        names[name] = site
        return site

    for name in ("orbitsling.wasm", "orbitsling.data", "orbitsling.js"):
        source = game / name
        if not source.exists():
            print(f"package: {source} is missing; build the game first", file=sys.stderr)
            return 1
        add(name, source.read_bytes())

    icon_entries = []
    icon_links = []
    for name, sizes, purpose in ICONS:
        source = icons / name
        if not source.exists():
            print(f"package: warning: icon {source} is missing; the manifest goes without it", file=sys.stderr)
            continue
        site = add(name, source.read_bytes())
        icon_entries.append({"src": site, "sizes": sizes, "type": "image/png", "purpose": purpose})
        if purpose == "any":
            icon_links.append(f'<link rel="icon" type="image/png" sizes="{sizes}" href="{site}">')
            if sizes == "192x192":
                icon_links.append(f'<link rel="apple-touch-icon" href="{site}">')

    fetched_later = []
    if args.fallback_font:
        font = pathlib.Path(args.fallback_font)
        if font.exists():
            fetched_later.append(add(font.name, font.read_bytes()))
        else:
            print(f"package: warning: fallback font {font} is missing; the site goes without it", file=sys.stderr)

    add("page.css", (page / "page.css").read_bytes())
    files_map = {name: names[name] for name in ("orbitsling.js", "orbitsling.wasm", "orbitsling.data")}
    if fetched_later:
        files_map["fallback-font"] = fetched_later[0]
    page_js = (page / "page.js").read_text(encoding="utf-8")
    page_js = page_js.replace("/*build-files*/{}", json.dumps(files_map, sort_keys=True))
    add("page.js", page_js.encode("utf-8"))

    html = (page / "index.html").read_text(encoding="utf-8")
    html = html.replace('href="page.css"', f'href="{names["page.css"]}"')
    html = html.replace('src="page.js"', f'src="{names["page.js"]}"')
    html = html.replace("<!--icon-links-->", "\n".join(icon_links))
    staged["index.html"] = html.encode("utf-8")

    manifest = json.loads((page / "manifest.webmanifest").read_text(encoding="utf-8"))
    manifest["icons"] = icon_entries
    staged["manifest.webmanifest"] = (json.dumps(manifest, indent=2) + "\n").encode("utf-8")

    cached = sorted(name for name in staged if name not in fetched_later)
    build_id = digest("\n".join(sorted(staged)).encode("utf-8"))
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("/*build-id*/''", json.dumps(build_id))
    worker = worker.replace("/*build-list*/[]", json.dumps(cached))
    worker = worker.replace("/*later-list*/[]", json.dumps(sorted(fetched_later)))
    staged["sw.js"] = worker.encode("utf-8")

    # Written beside the old site and swapped in whole, so a server never serves half of each.
    fresh = out.with_name(out.name + ".new")
    shutil.rmtree(fresh, ignore_errors=True)
    fresh.mkdir(parents=True)
    cache = pathlib.Path(args.cache) if args.cache else None
    if cache:
        cache.mkdir(parents=True, exist_ok=True)
    kept = set()
    for name, data in staged.items():
        path = fresh / name
        path.write_bytes(data)
        if path.suffix in COMPRESSIBLE:
            write_compressed(path, brotli, cache, kept)
    if cache:
        # Only this build's copies stay: the cache never grows past one site.
        for entry in cache.iterdir():
            if entry.name not in kept:
                entry.unlink()
    old = out.with_name(out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if out.exists():
        out.rename(old)
    fresh.rename(out)
    shutil.rmtree(old, ignore_errors=True)
    total = sum(len(d) for d in staged.values())
    print(f"package: {len(staged)} files ({total} bytes) in {out}, build {build_id}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
