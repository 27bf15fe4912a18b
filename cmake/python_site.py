"""Prints the directory below PREFIX where this interpreter finds packages by itself.

    python3 cmake/python_site.py PREFIX

A directory the interpreter searches (its sys.path, its site directories and its user site
even before that exists) that lies below the prefix, in the prefix's lib folder: /usr/local
gives Debian's /usr/local/lib/python3.X/dist-packages, ~/.local the user site, /usr the
system's dist-packages. Any other prefix (a venv made by another interpreter, a staging
folder) gets the standard prefix layout, PREFIX/lib/python3.X/site-packages, which is what a
venv or a Python installed at that prefix searches.
"""
import os
import site
import sys
import sysconfig


def searched():
    paths = list(sys.path) + list(getattr(site, "getsitepackages", list)())
    if site.ENABLE_USER_SITE:
        paths.append(site.getusersitepackages())
    return [os.path.realpath(path) for path in paths if path and path.endswith("-packages")]


def site_below(prefix):
    prefix = os.path.realpath(prefix)
    below = []
    for path in searched():
        relative = os.path.relpath(path, prefix)
        if relative.split(os.sep)[0] in ("lib", "lib64") and not relative.startswith(".."):
            below.append(path)
    if below:
        return min(below, key=len)
    return sysconfig.get_path("platlib", "posix_prefix" if os.name == "posix" else "nt",
                              vars={"base": prefix, "platbase": prefix})


if __name__ == "__main__":
    print(site_below(sys.argv[1]))
