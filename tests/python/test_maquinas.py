# Machine files: their textual definition and the Maquina objects.
import xml.etree.ElementTree as ET

import pytest
import tramora


@pytest.mark.parametrize("archivo, tipo", [
    ("par_de_aes.finito", "finito"),
    ("termina_en_abb.QX", "finito"),
    ("anbn.pila", "pila"),
    ("copia.turing", "turing"),
])
def test_definicion_y_tipo(ejemplos, archivo, tipo):
    entradas = tramora.definicion(ejemplos / archivo)
    assert entradas[0] == ""
    assert entradas[1].startswith("TIPO")
    m = tramora.Maquina.leer(ejemplos / archivo)
    assert m.tipo == tipo and m.definicion == entradas
    assert repr(m) == f"<Maquina {tipo}: {str(ejemplos / archivo)!r}>"
    assert m._repr_html_().startswith("<pre>")


def test_submodulos_se_buscan_junto_a_la_maquina(ejemplos, monkeypatch, tmp_path):
    monkeypatch.chdir(tmp_path)  # somewhere else
    entradas = tramora.definicion(ejemplos / "copia.turing")
    assert any("rebobinar.turing" in e for e in entradas)
    assert tmp_path.samefile(".")  # and the folder is given back


@pytest.mark.parametrize("archivo, etiquetas", [
    ("par_de_aes.finito", {"a", "b"}),
    ("anbn.pila", {"a, Z / AZ", "b, A / ε", "ε, Z / Z"}),
    ("copia.turing", {"a/a, D | □/a, D", "□/□, N | □/□, I » @Rebobinar(q1,qf,(Copia))"}),
])
def test_maquinas_se_dibujan(ejemplos, archivo, etiquetas):
    m = tramora.Maquina.leer(ejemplos / archivo)
    svg = m._repr_svg_()
    assert svg == m.svg()
    raiz = ET.fromstring(svg.encode("utf-8"))
    assert etiquetas <= {t.text for t in raiz.iter("{http://www.w3.org/2000/svg}text")}
    assert m.dot().startswith("digraph")
    assert all(e.split("\n")[0] in m.dot() for e in etiquetas)
    for disposicion in ("tramora", None):
        assert ET.fromstring(m.svg(disposicion).encode("utf-8")) is not None
    try:
        assert m.png().startswith(b"\x89PNG")
    except RuntimeError:
        pass  # a build without cairo


def test_errores(tmp_path, ejemplos):
    with pytest.raises(FileNotFoundError):
        tramora.definicion(tmp_path / "no_esta.turing")
    with pytest.raises(IsADirectoryError):
        tramora.Maquina.leer(tmp_path)
    (tmp_path / "otra.txt").write_text("Tipo: Otra cosa\n")
    with pytest.raises(OSError, match="no es una máquina conocida"):
        tramora.definicion(tmp_path / "otra.txt")


def test_la_maquina_se_lee_despues_desde_su_sitio(ejemplos, monkeypatch, tmp_path):
    # Read by a relative path, run and drawn after the process moved.
    monkeypatch.chdir(ejemplos)
    m = tramora.Maquina.leer("copia.turing")
    monkeypatch.chdir(tmp_path)
    assert m.ejecutar("ab") and m.svg().startswith("<?xml")
    assert m.ruta == "copia.turing"
