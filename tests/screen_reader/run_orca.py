"""run_orca.py LOG [ORCA OPTIONS...]: runs Debian's Orca (/usr/bin/orca, under /usr/bin/python3)
with its debug log written to LOG a line at a time: Orca opens the file block-buffered, and a test
that waits on what it has spoken must see each line as it is written."""
import builtins
import sys

log = sys.argv[1]
opened = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return opened(file, mode, buffering=1, encoding="utf-8")
    return opened(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = ["/usr/bin/orca", "--debug-file", log, *sys.argv[2:]]
with opened("/usr/bin/orca", encoding="utf-8") as source:
    code = compile(source.read(), "/usr/bin/orca", "exec")
exec(code, {"__name__": "__main__", "__file__": "/usr/bin/orca"})
