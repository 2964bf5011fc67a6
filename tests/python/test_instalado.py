# The package installed by cmake --install, imported from its prefix.
import os
import pathlib
import subprocess
import sys

import pytest

BINARIO = os.environ.get("TRAMORA_DIR_BINARIO")


@pytest.mark.skipif(not BINARIO, reason="run from CTest, which names the build")
def test_instalado_se_importa_desde_el_prefijo(tmp_path):
    prefijo = tmp_path / "prefijo"
    subprocess.run([os.environ["TRAMORA_CMAKE"], "--install", BINARIO,
                    "--prefix", str(prefijo)], check=True, capture_output=True)
    sitio = prefijo / os.environ["TRAMORA_PYTHON_DESTINO"]
    entorno = dict(os.environ, PYTHONPATH=str(sitio))
    entorno.pop("LD_LIBRARY_PATH", None)
    programa = ("import tramora; print(tramora.__file__); "
                "print(tramora.Expresion('(a+b)*abb').automata().expresion())")
    salida = subprocess.run([sys.executable, "-c", programa], cwd=tmp_path,
                            env=entorno, check=True, capture_output=True,
                            text=True).stdout.splitlines()
    assert pathlib.Path(salida[0]).is_relative_to(sitio)
    assert salida[1] == "(a+b)*abb"
