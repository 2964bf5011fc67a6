# Machine files: their textual definition and the Maquina objects.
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


def test_maquina_finita_se_dibuja(ejemplos):
    assert tramora.Maquina.leer(ejemplos / "par_de_aes.finito")._repr_svg_().startswith("<?xml")
    assert tramora.Maquina.leer(ejemplos / "anbn.pila")._repr_svg_() is None


def test_errores(tmp_path, ejemplos):
    with pytest.raises(FileNotFoundError):
        tramora.definicion(tmp_path / "no_esta.turing")
    with pytest.raises(IsADirectoryError):
        tramora.Maquina.leer(tmp_path)
    (tmp_path / "otra.txt").write_text("Tipo: Otra cosa\n")
    with pytest.raises(OSError, match="no es una máquina conocida"):
        tramora.definicion(tmp_path / "otra.txt")
