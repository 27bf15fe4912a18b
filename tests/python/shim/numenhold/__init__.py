"""A stand-in for the numenhold package while the module is still a single compiled file:
`import numenhold` gives the compiled module's names (from NUMENHOLD_MODULE_DIR, build/python by
default) and `numenhold.tournament` the package in python/numenhold/. Only the tests and the
benchmark put this directory on the path; once the package holds the compiled module, this
directory goes."""
import importlib.machinery
import importlib.util
import os
import pathlib
import sys

_source = pathlib.Path(__file__).resolve().parents[4]
_module_dir = pathlib.Path(os.environ.get("NUMENHOLD_MODULE_DIR", _source / "build" / "python"))
_compiled = next(_module_dir.glob("numenhold.*.so"))
_package = sys.modules[__name__]
_loader = importlib.machinery.ExtensionFileLoader("numenhold", str(_compiled))
_module = importlib.util.module_from_spec(
    importlib.util.spec_from_file_location("numenhold", _compiled, loader=_loader))
_loader.exec_module(_module)
# Loading a compiled module may file it under its name: the package keeps that name.
sys.modules[__name__] = _package
globals().update({name: value for name, value in vars(_module).items()
                  if not name.startswith("__") or name in ("__version__", "__doc__")})
__path__.append(str(_source / "python" / "numenhold"))
