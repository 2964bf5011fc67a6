# The boundary with Python: Windows-1252 text, and long calls that let other
# threads run.
import threading
import time

import pytest
import tramora
from conftest import lenguaje


# Characters of Windows-1252 beyond Latin-1 (œ is 0x9C, Ž 0x8E, ‰ 0x89),
# Latin-1 letters, and "€" (0x80), which is the empty word.
def test_caracteres_de_windows_1252_van_y_vuelven(tmp_path):
    a = tramora.Expresion("(œ+ñ)*Ž‰").automata()
    assert set(a.alfabeto) == {"œ", "ñ", "Ž", "‰"}
    vuelta = a.expresion()
    assert lenguaje(vuelta, "œñŽ‰", 4) == lenguaje("(œ+ñ)*Ž‰", "œñŽ‰", 4)
    # Files hold the code page's bytes.
    a.guardar(tmp_path / "a.QX")
    bytes_ = (tmp_path / "a.QX").read_bytes()
    assert b"\x9c" in bytes_ and b"\xf1" in bytes_ and "œ".encode() not in bytes_
    assert tramora.Automata.leer(tmp_path / "a.QX").alfabeto == a.alfabeto


@pytest.mark.parametrize("llamada", [
    lambda t: tramora.verificar(["a", t]),
    lambda t: tramora.cortar(t, ["a"]),
    lambda t: tramora.cortar("a", ["a", t]),
    lambda t: tramora.Expresion("a", alfabeto=["a", t]),
])
@pytest.mark.parametrize("caracter", ["λ", "😀", "\u0081", "\u200b"])
def test_caracter_que_windows_1252_no_tiene(llamada, caracter):
    with pytest.raises(ValueError) as error:
        llamada("x" + caracter)
    assert f"«{caracter}» no existe en Windows-1252" in str(error.value)


@pytest.mark.parametrize("caracter, motivo", [
    ("α", "«α»"), ("😀", "«😀»"), ("\u0081", "de control")])
def test_caracter_desconocido_en_la_expresion(caracter, motivo):
    with pytest.raises(tramora.ErrorExpresion) as error:
        tramora.Expresion("ab" + caracter + "c")
    assert error.value.columna == 2 and motivo in str(error.value)


def test_marcas_de_la_palabra_vacia():
    # "€" and "ε" read as the empty word; ε is not in Windows-1252 but is
    # accepted as the mark.
    for texto in ["a€", "aε", "a()"]:
        assert lenguaje(tramora.Expresion(texto).automata().expresion(), "a") == {"a"}
    # The empty word comes back as ε, never as an empty operand.
    assert tramora.Expresion("€").automata().expresion() == "ε"
    assert tramora.Expresion("a+€").automata().expresion() in ("a+ε", "ε+a")


def test_la_conversion_larga_deja_correr_otros_hilos():
    texto = "ab" * 50_000  # 10^5 symbols
    intervalo = {}

    def convertir():
        intervalo["inicio"] = time.monotonic()
        intervalo["automata"] = tramora.Expresion(texto).automata()
        intervalo["fin"] = time.monotonic()

    hilo = threading.Thread(target=convertir)
    marcas = []
    hilo.start()
    while hilo.is_alive():
        marcas.append(time.monotonic())
        time.sleep(0.001)
    hilo.join()
    assert len(intervalo["automata"].estados) == 2 * len(texto)
    # The main thread ran all through the call, not just at its ends (the
    # interpreter switches threads every few milliseconds).
    inicio, fin = intervalo["inicio"], intervalo["fin"]
    margen = (fin - inicio) / 4
    assert fin - inicio > 0.05
    assert len([t for t in marcas if inicio + margen < t < fin - margen]) >= 5


def test_hilos_que_llaman_a_la_vez():
    # The library is entered by one thread at a time; the results are right.
    resultados = {}

    def trabajar(i):
        e = tramora.Expresion("(a+b)*" + "ab" * (i + 1))
        resultados[i] = e.automata().expresion()

    hilos = [threading.Thread(target=trabajar, args=(i,)) for i in range(8)]
    for h in hilos:
        h.start()
    for h in hilos:
        h.join()
    for i, vuelta in resultados.items():
        assert lenguaje(vuelta, "ab", 6) == lenguaje("(a+b)*" + "ab" * (i + 1), "ab", 6)
    assert len(resultados) == 8
