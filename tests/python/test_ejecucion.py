# Words run by the engine: automata against Python's re, machine files with
# their runs, outputs, tapes and bounds.
import random

import pytest
import tramora
from conftest import lenguaje, palabras
from test_expresion import REDONDAS, aleatoria


@pytest.mark.parametrize("texto", REDONDAS)
def test_acepta_el_lenguaje_de_la_expresion(texto):
    a = tramora.Expresion(texto).automata()
    aceptadas = {p for p in palabras("abcd", 4) if a.acepta(p)}
    assert aceptadas == lenguaje(texto, "abcd", 4)


def test_acepta_expresiones_al_azar_hasta_largo_6():
    azar = random.Random(12)
    for _ in range(25):
        texto = "(" + aleatoria(azar, 4) + ")"  # never the empty text
        a = tramora.Expresion(texto).automata()
        assert {p for p in palabras("abc", 6) if a.acepta(p)} == lenguaje(texto, "abc"), texto


def test_ejecutar_da_un_recorrido_aceptador_mas_corto():
    a = tramora.Expresion("(a+b)*abb").automata()
    inicial = next(e.nombre for e in a.estados if e.inicial)
    final = next(e.nombre for e in a.estados if e.final)
    e = a.ejecutar("babb")
    assert e and e.veredicto == "aceptada" and e.palabra == ("b", "a", "b", "b")
    pasos = e.recorrido
    assert pasos[0].estado == inicial and pasos[0].posicion == 0
    assert pasos[-1].estado == final and pasos[-1].posicion == 4
    # Each step reads one symbol or none.
    assert all(0 <= y.posicion - x.posicion <= 1 for x, y in zip(pasos, pasos[1:]))
    # A run of the same word is never shorter than the one reported.
    assert len(pasos) == len(a.ejecutar("babb").recorrido)
    rechazo = a.ejecutar("abab")
    assert not rechazo and rechazo.veredicto == "rechazada"
    assert rechazo.recorrido[0].estado == inicial


def test_palabras_y_simbolos_de_varios_caracteres(tmp_path):
    a = tramora.Expresion("(ab+c)*", alfabeto=["ab", "c"]).automata()
    assert a.ejecutar("abcab").palabra == ("ab", "c", "ab")
    assert a.acepta("") and a.acepta("cab") and not a.acepta("abca")
    # A word with no cut is not in the language; run, it is an error.
    assert not a.acepta("ba")
    with pytest.raises(ValueError, match="no se puede cortar"):
        a.ejecutar("ba")
    # Symbols a, ab, b: the text ab cuts two ways.
    tramora.Expresion("x+y+z").automata().guardar(tmp_path / "xyz.QX")
    texto = (tmp_path / "xyz.QX").read_text(encoding="cp1252")
    for viejo, nuevo in (("x", "a"), ("y", "ab"), ("z", "b")):
        texto = texto.replace(f": {viejo}\n", f": {nuevo}\n").replace(f"\n{viejo}\n", f"\n{nuevo}\n")
    (tmp_path / "ambiguo.QX").write_text(texto, encoding="cp1252")
    ambiguo = tramora.Automata.leer(tmp_path / "ambiguo.QX")
    assert sorted(ambiguo.alfabeto) == ["a", "ab", "b"]
    assert ambiguo.acepta("a") and not ambiguo.acepta("aa")
    with pytest.raises(ValueError, match="más de un corte"):
        ambiguo.acepta("ab")


@pytest.mark.parametrize("archivo, palabra, veredicto, salida, cintas", [
    ("par_de_aes.finito", "abab", "aceptada", None, None),
    ("par_de_aes.finito", "aba", "aceptada", None, None),
    ("par_de_aes.finito", "ab", "rechazada", None, None),
    ("complemento.finito", "0110", "aceptada", "1001", None),
    ("anbn.pila", "aabb", "aceptada", None, None),
    ("anbn.pila", "aab", "rechazada", None, None),
    ("anbn.pila", "", "aceptada", None, None),
    ("copia.turing", "abba", "aceptada", None, ["a b b a [€]", "[a] b b a"]),
])
def test_maquinas_de_los_ejemplos(ejemplos, archivo, palabra, veredicto, salida, cintas):
    e = tramora.Maquina.leer(ejemplos / archivo).ejecutar(palabra)
    assert e.veredicto == veredicto
    assert e.salida == salida
    if cintas is not None:
        assert [str(c) for c in e.cintas] == cintas
        assert [c.nombre for c in e.cintas] == ["Entrada", "Copia"]


def test_recorrido_de_pila_y_de_turing(ejemplos):
    e = tramora.Maquina.leer(ejemplos / "anbn.pila").ejecutar("ab")
    assert [c.pila for c in e.recorrido] == [("Z",), ("A", "Z"), ("Z",), ("Z",)]
    assert [c.posicion for c in e.recorrido] == [0, 1, 2, 2]
    t = tramora.Maquina.leer(ejemplos / "copia.turing").ejecutar("ab")
    # The submodule call shows its verdict on the step that made it.
    assert "aceptada" in [c.llamada for c in t.recorrido]
    assert t.recorrido[-1].cintas == t.cintas


def test_sin_palabra_corre_la_cinta_del_archivo(ejemplos):
    # The bundled files leave their input tape empty: no a, an even number.
    e = tramora.Maquina.leer(ejemplos / "par_de_aes.finito").ejecutar()
    assert e.veredicto == "aceptada" and e.palabra == ()


def test_limites_y_aceptacion_por_pila_vacia(ejemplos):
    turing = tramora.Maquina.leer(ejemplos / "copia.turing")
    e = turing.ejecutar("abba", limite_pasos=2)
    assert e.veredicto == "indecidida" and e.limite == "pasos" and not e
    pila = tramora.Maquina.leer(ejemplos / "anbn.pila")
    # This machine ends with Z on its stack: by empty stack it accepts nothing.
    assert not pila.ejecutar("aabb", aceptar="pila-vacia")
    assert pila.ejecutar("aabb")


@pytest.mark.parametrize("argumentos, motivo", [
    (dict(aceptar="otro"), "aceptar"),
    (dict(aceptar="pila-vacia"), "solo para autómatas de pila"),
    (dict(limite_pasos=0), "límites"),
    (dict(limite_memoria=-1), "límites"),
])
def test_argumentos_de_ejecucion_malos(ejemplos, argumentos, motivo):
    with pytest.raises(ValueError, match=motivo):
        tramora.Maquina.leer(ejemplos / "par_de_aes.finito").ejecutar("ab", **argumentos)


def test_submodulo_que_falta(ejemplos, tmp_path):
    (tmp_path / "copia.turing").write_bytes((ejemplos / "copia.turing").read_bytes())
    m = tramora.Maquina.leer(tmp_path / "copia.turing")  # the definition reads
    with pytest.raises(OSError, match="rebobinar"):
        m.ejecutar("ab")
