# Automata: files, the model copied out, drawings and the notebook display.
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET

import pytest
import tramora
from conftest import lenguaje


@pytest.fixture
def abb():
    return tramora.Expresion("(a+b)*abb").automata()


def test_modelo_copiado_en_objetos_de_python(abb):
    estados = abb.estados
    assert len(estados) == 14 and len({e.nombre for e in estados}) == 14
    assert sum(e.inicial for e in estados) == 1
    assert sum(e.final for e in estados) == 1
    nombres = {e.nombre for e in estados}
    for t in abb.transiciones:
        assert t.origen in nombres and t.destino in nombres
        assert t.etiquetas and set(t.etiquetas) <= {"a", "b", ""}
    # Copies: changing them leaves the automaton as it was.
    with pytest.raises(AttributeError):
        estados[0].nombre = "otro"
    assert abb.estados == estados
    assert repr(abb) == "<Automata: 14 estados, 16 transiciones>"


def test_guardar_y_leer_conservan_dibujo_y_lenguaje(abb, tmp_path):
    ruta = tmp_path / "autómata.QX"
    abb.guardar(ruta)
    assert ruta.read_bytes().decode("cp1252").splitlines() == abb.descripcion()
    leido = tramora.Automata.leer(ruta)
    # A file with the whole drawing keeps it, and is saved the same again.
    assert leido.estados == abb.estados
    assert leido.svg() == abb.svg()
    otra = tmp_path / "otra.QX"
    leido.guardar(str(otra))
    assert otra.read_bytes() == ruta.read_bytes()
    assert lenguaje(leido.expresion(), "ab") == lenguaje("(a+b)*abb", "ab")


def test_leer_un_archivo_de_maquina_lo_dispone(ejemplos):
    a = tramora.Automata.leer(ejemplos / "par_de_aes.finito")
    assert lenguaje(a.expresion(), "ab") == lenguaje("(b+ab*a)*", "ab")
    # Laid out anew: every state placed, and a description to save.
    assert all(e.posicion != (0, 0) for e in a.estados)
    assert a.descripcion()[0] == "Tipo: Finito"


def test_lenguaje_vacio_es_none(tmp_path):
    # Initial state with no way to the final one.
    (tmp_path / "vacio.QX").write_bytes(
        "Tipo: Finito\nEstados: 2\nTransiciones: 0\nEs traductor: No\n"
        "Tamaño alfabeto: 0\nTamaño alfabeto traducción: 0\n"
        "Descripción de estados:\n\tId: 0\n\tNombre: p\n\tInicial: Si\n"
        "\tFinal: No\n\tId: 1\n\tNombre: q\n\tInicial: No\n\tFinal: Si\n"
        .encode("cp1252"))
    assert tramora.Automata.leer(tmp_path / "vacio.QX").expresion() is None


def test_errores_de_archivo(tmp_path, ejemplos, abb):
    with pytest.raises(FileNotFoundError):
        tramora.Automata.leer(tmp_path / "no_esta.QX")
    with pytest.raises(IsADirectoryError):
        tramora.Automata.leer(tmp_path)
    with pytest.raises(OSError, match="no es un autómata finito"):
        tramora.Automata.leer(ejemplos / "anbn.pila")
    with pytest.raises(FileNotFoundError):
        abb.guardar(tmp_path / "no_esta" / "a.QX")
    # A path is never cut short at a null byte (it would name another file).
    (tmp_path / "a").write_text("Tipo: Finito\n")
    for llamada in (tramora.Automata.leer, abb.guardar, tramora.definicion):
        with pytest.raises(ValueError, match="nulo|null"):
            llamada(str(tmp_path / "a") + "\0.QX")
    assert (tmp_path / "a").read_text() == "Tipo: Finito\n"


def test_guardar_fallido_deja_el_archivo_que_habia(tmp_path, abb):
    destino = tmp_path / "ya.QX"
    destino.write_text("antes")
    os.chmod(tmp_path, 0o500)
    try:
        if os.access(tmp_path, os.W_OK):
            pytest.skip("running with rights that ignore the folder's mode")
        with pytest.raises(PermissionError):
            abb.guardar(destino)
    finally:
        os.chmod(tmp_path, 0o700)
    assert destino.read_text() == "antes"


def test_svg_es_xml_con_estados_y_etiquetas(abb):
    svg = abb.svg()
    assert abb._repr_svg_() == svg
    raiz = ET.fromstring(svg.encode("utf-8"))
    assert raiz.tag == "{http://www.w3.org/2000/svg}svg"
    textos = [t.text for t in raiz.iter("{http://www.w3.org/2000/svg}text")]
    assert "e" in textos and "a" in textos and "b" in textos
    assert int(raiz.get("width")) > 0 and int(raiz.get("height")) > 0


def test_disposiciones(abb, tmp_path):
    # The drawing's layout is laid once, and what is saved is what is drawn.
    disposicion = abb.disponer()
    assert disposicion in ("graphviz", "tramora")
    antes = abb.estados
    abb.guardar(tmp_path / "a.QX")
    assert tramora.Automata.leer(tmp_path / "a.QX").estados == antes
    assert abb.disponer("tramora") == "tramora"
    propia = abb.estados
    assert [e.nombre for e in propia] == [e.nombre for e in antes]
    assert abb == tramora.Expresion("(a+b)*abb").automata()  # the language stays
    with pytest.raises(ValueError, match="disposicion"):
        abb.disponer("otra")


def test_png_y_pdf(abb):
    try:
        png, pdf = abb.png(), abb.pdf()
    except RuntimeError as error:
        assert "cairo" in str(error)
        pytest.skip("this build draws no PNG")
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    assert pdf.startswith(b"%PDF")


def test_tabla_html(tmp_path):
    a = tramora.Expresion("a<b+&").automata()
    tabla = a._repr_html_()
    ET.fromstring(tabla)  # well formed
    assert "&lt;" in tabla and "&amp;" in tabla and "<th>ε</th>" in tabla
    filas = ET.fromstring(tabla).findall("tr")
    assert len(filas) == 1 + len(a.estados)
    marcas = [f[0].text for f in filas[1:]]
    assert marcas.count("→") == 1 and marcas.count("*") == 1
    # Each cell lists the targets of the row's state under the column's label.
    cabecera = [c.text for c in filas[0]]
    for t in a.transiciones:
        fila = next(f for f in filas[1:] if f[1].text == t.origen)
        for e in t.etiquetas:
            celda = fila[cabecera.index(e or "ε")].text
            assert t.destino in celda.split(", ")


def test_un_automata_grande_se_muestra_en_parte():
    a = tramora.Expresion("a" * 300).automata()
    tabla = a._repr_html_()
    assert tabla.count("<tr>") == 201
    assert "y 400 estados más" in tabla
    assert a._repr_svg_() is not None
    # Past a thousand states a notebook shows no drawing.
    assert tramora.Expresion("a" * 501).automata()._repr_svg_() is None


def test_dot_lo_lee_graphviz():
    a = tramora.Expresion('a"b+\\\\').automata()
    dot = a.dot()
    assert dot.count("->") == len(a.transiciones) + 1  # and the entry arrow
    assert "shape=doublecircle" in dot and 'label="ε"' in dot
    programa = shutil.which("dot")
    if not programa:
        pytest.skip("Graphviz is not installed")
    svg = subprocess.run([programa, "-Tsvg"], input=dot.encode(), check=True,
                         capture_output=True).stdout
    raiz = ET.fromstring(svg)
    textos = {t.text for t in raiz.iter("{http://www.w3.org/2000/svg}text")}
    assert {e.nombre for e in a.estados} | {'"', "\\", "a", "b", "ε"} <= textos
