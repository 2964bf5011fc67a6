# Operations on automata, checked against the languages that Python's re
# gives the expressions.
import random

import pytest
import tramora
from conftest import lenguaje, palabras
from test_expresion import aleatoria

SIMBOLOS = "abc"


def automata(texto):
    return tramora.Expresion(texto).automata()


def aceptadas(a, largo=5):
    return {p for p in palabras(SIMBOLOS, largo) if a.acepta(p)}


def al_azar(n, semilla):
    azar = random.Random(semilla)
    return ["(" + aleatoria(azar, 4) + ")" for _ in range(n)]


def test_determinizar_y_minimizar_guardan_el_lenguaje():
    for texto in al_azar(15, 7) + ["(a+b)*abb"]:
        a = automata(texto)
        esperado = lenguaje(texto, SIMBOLOS, 5)
        for r in (a.determinizar(), a.minimizar(), a.sin_vacias(),
                  a.determinizar(completo=False)):
            assert aceptadas(r) == esperado, texto
        d = a.determinizar()
        # Deterministic: no empty move, one target per state and symbol.
        pares = [(t.origen, e) for t in d.transiciones for e in t.etiquetas]
        assert "" not in [e for _, e in pares] and len(pares) == len(set(pares))


def test_minimo_canonico():
    m = automata("(a+b)*abb").minimizar()
    assert [e.nombre for e in m.estados] == ["q0", "q1", "q2", "q3"]
    # Automata of one language give the same minimal automaton, line by line.
    for otro in (automata("(b*a*)*a(b)b"), automata("(a+b)*abb").determinizar()):
        assert otro.minimizar().descripcion() == m.descripcion()
    assert automata("(a+b)*abb").determinizar(renombrar=True).estados[0].nombre == "q0"


@pytest.mark.parametrize("x, y, iguales, palabra", [
    ("(a+b)*abb", "(a+b)*abb", True, None),
    ("(a+b)*", "(a*b*)*", True, None),
    ("a*", "(aa)*", False, "a"),
    ("(a+b)*abb", "(a+b)*bb", False, "bb"),
    ("ab+€", "ab", False, ""),
    ("a(b+c)", "ab+ac", True, None),
])
def test_igualdad_y_palabra_que_los_distingue(x, y, iguales, palabra):
    a, b = automata(x), automata(y)
    assert (a == b) is iguales and (a != b) is not iguales
    assert a.diferencia_con(b) == palabra and b.diferencia_con(a) == palabra
    if palabra is not None:
        assert a.acepta(palabra) != b.acepta(palabra)


def test_inclusion():
    a, b = automata("(a+b)*abb"), automata("(a+b)*b")
    assert a <= b and not b <= a and b >= a and a <= a


@pytest.mark.parametrize("operacion, conjuntos", [
    (lambda a, b: a & b, lambda x, y: x & y),
    (lambda a, b: a | b, lambda x, y: x | y),
    (lambda a, b: a - b, lambda x, y: x - y),
])
def test_productos(operacion, conjuntos):
    for x, y in zip(al_azar(6, 3), al_azar(6, 4)):
        r = operacion(automata(x), automata(y))
        assert aceptadas(r) == conjuntos(lenguaje(x, SIMBOLOS, 5), lenguaje(y, SIMBOLOS, 5))


def test_complemento():
    a = automata("(a+b)*abb")
    todas = set(palabras("ab", 5))
    assert {p for p in todas if (~a).acepta(p)} == todas - lenguaje("(a+b)*abb", "ab", 5)
    # Over a larger alphabet, words with c are in the complement too.
    assert a.complemento(alfabeto=["c"]).acepta("abbc")
    assert not (~a).acepta("abbc")


def test_palabras_y_cuentas():
    texto = "(a+b)*abb+c"
    a = automata(texto)
    l = sorted(lenguaje(texto, "abc", 6), key=lambda p: (len(p), p))
    assert a.palabras(8) == l[:8]
    assert a.palabras(3, largo=3) == ["c", "abb"]
    assert a.contar_palabras(6) == [sum(1 for p in l if len(p) == n) for n in range(7)]
    # Counts are exact however large.
    assert automata("(a+b)*").contar_palabras(100)[100] == 2 ** 100
    assert automata("ab").palabras(5) == ["ab"]
    assert automata("a(b+c)").es_finito() and not a.es_finito()
    assert not a.es_vacio()


def test_limites_y_errores():
    familia = automata("(a+b)*a(a+b)(a+b)(a+b)(a+b)(a+b)")
    with pytest.raises(RuntimeError, match="límite de 10 estados"):
        familia.determinizar(limite=10)
    for llamada in (lambda: familia.determinizar(limite=0),
                    lambda: familia.palabras(-1),
                    lambda: familia.contar_palabras(-1)):
        with pytest.raises(ValueError):
            llamada()
    assert (familia == 3) is False
    with pytest.raises(TypeError):
        familia & 3
    with pytest.raises(TypeError):
        hash(familia)
