# Expressions: reading, the automaton and the way back keep the language.
import random

import pytest
import tramora
from conftest import lenguaje, patron

REDONDAS = [
    "(a+b)*abb",
    "a(b+c)*",
    "a*b(c+da*b)*",
    "(ab+ba)*a",
    "a+",              # the empty operand is the empty word
    "(+b)(a+€)",
    "()a*",
    "(a*)*b**",
    "ε",
    "(a+b)(a+b)(a+b)",
    "((a+b)*c)*",
    "a b\t(c + d)",   # blanks only separate
]


def ida_y_vuelta(texto, formato="suma", alfabeto=None):
    return tramora.Expresion(texto, alfabeto=alfabeto).automata().expresion(formato)


@pytest.mark.parametrize("formato", ["suma", "producto"])
@pytest.mark.parametrize("texto", REDONDAS)
def test_ida_y_vuelta_mantiene_el_lenguaje(texto, formato):
    vuelta = ida_y_vuelta(texto, formato)
    assert vuelta is not None
    assert lenguaje(vuelta, "abcd") == lenguaje(texto, "abcd")


def aleatoria(azar, profundidad):
    """A random expression over a, b, c with the empty word and empty operands."""
    if profundidad == 0 or azar.random() < 0.25:
        return azar.choice("abc€") if azar.random() < 0.9 else ""
    forma = azar.choice(["suma", "producto", "estrella", "grupo"])
    if forma == "suma":
        return aleatoria(azar, profundidad - 1) + "+" + aleatoria(azar, profundidad - 1)
    if forma == "producto":
        return "(" + aleatoria(azar, profundidad - 1) + ")(" + aleatoria(azar, profundidad - 1) + ")"
    if forma == "estrella":
        return "(" + aleatoria(azar, profundidad - 1) + ")*"
    return "(" + aleatoria(azar, profundidad - 1) + ")"


def test_ida_y_vuelta_de_expresiones_al_azar():
    azar = random.Random(20)
    for _ in range(60):
        texto = "(" + aleatoria(azar, 4) + ")"  # never the empty text
        vuelta = ida_y_vuelta(texto)
        # No expression of this syntax is the empty language.
        assert vuelta is not None, texto
        assert lenguaje(vuelta, "abc") == lenguaje(texto, "abc"), (texto, vuelta)


def test_texto_es_la_lectura_de_la_biblioteca():
    e = tramora.Expresion("a b\t(c + €)")
    assert e.texto == "ab(c+)"
    assert str(e) == e.texto
    assert repr(e) == "Expresion('ab(c+)')"
    # What it prints reads back to the same text.
    assert tramora.Expresion(e.texto).texto == e.texto


@pytest.mark.parametrize("texto, alfabeto", [
    ("(ab+c)*ab", ["ab", "c"]),
    ("ab c ab", ["ab", "c"]),           # touching symbols come back apart
    ("(x+xy)(yz+z)", ["x", "xy", "yz", "z"]),
])
def test_alfabeto_de_varios_caracteres(texto, alfabeto):
    a = tramora.Expresion(texto, alfabeto=alfabeto).automata()
    assert {x for t in a.transiciones for x in t.etiquetas} - {""} <= set(alfabeto)
    vuelta = a.expresion()
    # It reads back in the same symbols, and as strings it is the same
    # language as the source.
    assert tramora.Expresion(vuelta, alfabeto=alfabeto).automata().expresion() == vuelta
    assert lenguaje(vuelta, "abcxyz", 6) == lenguaje(texto, "abcxyz", 6)


def test_desde_numera_los_estados():
    a = tramora.Expresion("a").automata(desde=10)
    assert sorted(e.nombre for e in a.estados) == ["e 10", "e 11"]
    inicial = [e for e in a.estados if e.inicial]
    final = [e for e in a.estados if e.final]
    assert len(inicial) == 1 and len(final) == 1


@pytest.mark.parametrize("texto, alfabeto, columna, motivo", [
    ("a(b+c", None, 1, "paréntesis sin cerrar"),
    ("a)b", None, 1, ""),
    ("abx", ["a", "ab"], 2, "no se puede cortar"),
    ("aαb", None, 1, "α"),
    ("a\x01", None, 1, ""),
])
def test_expresion_mal_formada(texto, alfabeto, columna, motivo):
    with pytest.raises(tramora.ErrorExpresion) as error:
        tramora.Expresion(texto, alfabeto=alfabeto)
    assert isinstance(error.value, ValueError)
    assert error.value.columna == columna
    mensaje = str(error.value)
    assert mensaje.startswith(f"expresión mal formada, en el carácter {columna + 1}")
    assert motivo in mensaje
    # The expression and a caret under the place.
    assert mensaje.splitlines()[-1] == " " * (columna + 2) + "^"


@pytest.mark.parametrize("alfabeto, motivo", [
    (["a", "a"], "repetido"),
    (["a", ""], "vacío"),
    (["a+b"], "+"),
    (["λ"], "λ"),
])
def test_alfabeto_no_valido_para_el_lector(alfabeto, motivo):
    with pytest.raises(ValueError, match="alfabeto") as error:
        tramora.Expresion("a", alfabeto=alfabeto)
    assert motivo in str(error.value)


@pytest.mark.parametrize("argumentos, error", [
    (dict(formato="otro"), "formato"),
    (dict(maximo=0), "maximo"),
])
def test_expresion_con_argumentos_malos(argumentos, error):
    a = tramora.Expresion("ab").automata()
    with pytest.raises(ValueError, match=error):
        a.expresion(**argumentos)


def test_expresion_que_pasa_del_maximo():
    a = tramora.Expresion("(a+b)*(c+d)(a+b+c)*").automata()
    completa = a.expresion()
    with pytest.raises(ValueError, match="pasa de 4 bytes"):
        a.expresion(maximo=4)
    assert a.expresion(maximo=len(completa.encode("cp1252")) * 100) == completa
