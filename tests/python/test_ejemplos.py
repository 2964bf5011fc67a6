# The example session runs and says what it should.
import subprocess
import sys
import xml.etree.ElementTree as ET

from conftest import FUENTE


def test_curso(tmp_path):
    salida = subprocess.run(
        [sys.executable, str(FUENTE / "python" / "ejemplos" / "curso.py"), str(tmp_path)],
        check=True, capture_output=True, text=True).stdout
    for linea in ["Expresión: (a+b)*abb",
                  "De vuelta (suma): (a+b)*abb",
                  "Par de aes: (b+ab*a)*",
                  "{a, ab, ba}: ambigua aba = a · ba = ab · a",
                  "{0, 01, 11}: unívocamente decodificable",
                  "Corte de abc: a · bc",
                  "anbn.pila: pila",
                  "copia.turing: turing",
                  "Aceptadas: ['abb', 'aabb', 'babb']",
                  "anbn aabb: aceptada; pilas: Z AZ AAZ AZ Z Z",
                  "anbn aab: rechazada",
                  "copia abba: aceptada · Entrada: a b b a [€] · Copia: [a] b b a",
                  "complemento de 0110: 1001",
                  "Determinista: <Automata: 5 estados, 10 transiciones> · mínimo: <Automata: 4 estados, 8 transiciones>",
                  "¿(a+b)*abb = (b+a)*abb? True",
                  "¿(a+b)*abb = (a+b)*bb? False · las distingue: bb",
                  "Primeras palabras: ['abb', 'aabb', 'babb', 'aaabb']",
                  "expresión mal formada, en el carácter 2: paréntesis sin cerrar"]:
        assert linea in salida
    ET.parse(tmp_path / "abb.svg")
    assert (tmp_path / "abb.QX").read_bytes().startswith(b"Tipo: Finito\n")


def test_ejemplos_de_la_documentacion():
    import doctest

    import tramora
    resultado = doctest.testmod(tramora)
    assert resultado.attempted > 0 and resultado.failed == 0
