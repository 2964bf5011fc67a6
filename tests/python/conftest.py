# Shared fixtures of the Python package's tests.
import itertools
import os
import pathlib
import re

import pytest

FUENTE = pathlib.Path(
    os.environ.get("TRAMORA_DIR_FUENTE", pathlib.Path(__file__).parents[2]))


@pytest.fixture
def ejemplos():
    return FUENTE / "ejemplos"


def patron(texto):
    """The expression in Python's re syntax: + is |, € and ε the empty word,
    blanks only separate, every other character a symbol of its own."""
    salida = []
    for c in texto:
        if c == "(":
            salida.append("(?:")
        elif c == ")":
            salida.append(")")
        elif c == "+":
            salida.append("|")
        elif c == "*":
            # x** is x*; re refuses a repeated repeat.
            if not salida or salida[-1] != "*":
                salida.append("*")
        elif c in "€ε":
            salida.append("(?:)")
        elif c in " \t":
            continue
        else:
            salida.append(re.escape(c))
    return re.compile("".join(salida))


def palabras(simbolos, hasta=6):
    for n in range(hasta + 1):
        for p in itertools.product(simbolos, repeat=n):
            yield "".join(p)


def lenguaje(texto, simbolos, hasta=6):
    """The words up to the length that the expression matches whole."""
    r = patron(texto)
    return {p for p in palabras(simbolos, hasta) if r.fullmatch(p)}
