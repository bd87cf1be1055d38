"""check_resources.py PROGRAM.exe: reads the resources back from the Windows program's file, as
Explorer does, and checks them: each tagged with the language of its text (none for pictures and
data), the icon's images at every size Windows shows from 100 % to 200 % scale and 256 as PNG,
the version information, and the manifest's screen-scale settings. Prints what it read."""
import struct
import sys

RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 10, 14, 16, 24
NEUTRAL, JAPANESE = 0x0000, 0x0411


def resources(data):
    """{(type, id, language): bytes} of a PE file's resource section."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    for i in range(sections):
        _, vsize, vaddr, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if vaddr <= rva < vaddr + vsize:
            base, delta = raw + rva - vaddr, vaddr - raw
            break
    else:
        raise AssertionError("no resource section")

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, t in entries(0):
        for ident, n in entries(t & 0x7FFFFFFF):
            for language, leaf in entries(n & 0x7FFFFFFF):
                where, size = struct.unpack_from("<II", data, base + leaf)
                found[(kind, ident, language)] = data[where - delta:where - delta + size]
    return found


def version_strings(block):
    """The string table of a VS_VERSIONINFO resource: {lang-codepage: {name: value}}, and the
    translations it declares."""
    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        key_end = block.index(b"\0\0", at + 6)
        while (key_end - at) % 2:
            key_end = block.index(b"\0\0", key_end + 1)
        key = block[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        return at, length, value_length, kind, key, value_at

    strings, translations = {}, []
    at, length, value_length, _, key, value_at = node(0)
    assert key == "VS_VERSION_INFO", key
    child = (value_at + value_length + 3) & ~3
    while child < length:
        c_at, c_len, _, _, c_key, c_value = node(child)
        if c_key == "StringFileInfo":
            table = c_value
            while table < c_at + c_len:
                t_at, t_len, _, _, t_key, t_value = node(table)
                values, item = {}, t_value
                while item < t_at + t_len:
                    i_at, i_len, i_vlen, _, i_key, i_value = node(item)
                    values[i_key] = block[i_value:i_value + 2 * i_vlen].decode("utf-16-le").rstrip("\0")
                    item = (i_at + i_len + 3) & ~3
                strings[t_key] = values
                table = (t_at + t_len + 3) & ~3
        elif c_key == "VarFileInfo":
            v_at, v_len, v_vlen, _, v_key, v_value = node(c_value)
            raw = block[v_value:v_value + v_vlen]
            translations = [struct.unpack_from("<HH", raw, i) for i in range(0, len(raw), 4)]
        child = (c_at + c_len + 3) & ~3
    return strings, translations


def main(exe):
    found = resources(open(exe, "rb").read())
    failures = []

    def check(ok, what):
        print(f"{what}: {'ok' if ok else 'FAILED'}")
        if not ok:
            failures.append(what)

    languages = {}
    for kind, ident, language in found:
        languages.setdefault(kind, set()).add(language)
    check(languages.get(RT_VERSION) == {JAPANESE}, f"version information tagged Japanese ({languages.get(RT_VERSION)})")
    for kind, name in ((RT_ICON, "icon images"), (RT_GROUP_ICON, "icon group"), (RT_RCDATA, "photograph"),
                       (RT_MANIFEST, "manifest")):
        check(languages.get(kind) == {NEUTRAL}, f"{name} tagged with no language ({languages.get(kind)})")

    group = next(v for (k, _, _), v in found.items() if k == RT_GROUP_ICON)
    count = struct.unpack_from("<H", group, 4)[0]
    sizes = []
    for i in range(count):
        width, height, _, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = found[(RT_ICON, ident, NEUTRAL)]
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            stored, actual = "PNG", struct.unpack_from(">II", image, 16)
        else:
            w, h2 = struct.unpack_from("<ii", image, 4)
            stored, actual = "bitmap", (w, h2 // 2)
        check(actual == (width, height) and len(image) == size and bits == 32,
              f"icon image {width} x {height}, 32-bit, stored as {stored}")
        sizes.append((width, stored))
    check([s for s, _ in sizes] == [16, 20, 24, 32, 40, 48, 64, 256], f"icon sizes {[s for s, _ in sizes]}")
    check(dict(sizes)[256] == "PNG" and all(kind == "bitmap" for s, kind in sizes if s < 256),
          "256 stored as PNG, the smaller sizes as bitmaps")

    strings, translations = version_strings(next(v for (k, _, _), v in found.items() if k == RT_VERSION))
    print(f"translations: {[f'{lang:04x}/{cp}' for lang, cp in translations]}")
    for table, values in strings.items():
        for key, value in values.items():
            print(f"  {table} {key}: {value}")
    values = strings.get("041104b0") or strings.get("041104B0") or {}
    check(translations == [(JAPANESE, 1200)], "translation: Japanese, Unicode")
    check(values.get("FileDescription") == "パズル" and values.get("ProductName") == "パズル", "FileDescription パズル")
    check(bool(values.get("CompanyName")), "CompanyName")
    copyright = values.get("LegalCopyright", "")
    check("MIT" in copyright and "CC BY-SA 3.0" in copyright and "Massachusetts Institute of Technology" in copyright,
          "LegalCopyright names the code's licence and credits the photograph")
    check(bool(values.get("ProductVersion")), "ProductVersion")

    manifest = next(v for (k, _, _), v in found.items() if k == RT_MANIFEST).decode("utf-8")
    check("PerMonitorV2" in manifest and "true/pm" in manifest,
          "the manifest declares per-monitor scale awareness (v2), with the older declaration")

    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
