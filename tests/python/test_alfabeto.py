# Alphabets: the verdict with its witness, and cutting words into symbols.
import pytest
import tramora


@pytest.mark.parametrize("simbolos, ud, palabra", [
    (["a", "ab", "ba"], False, "aba"),
    (["0", "01", "11"], True, None),
    (["a", "b"], True, None),
    (("ab", "abba", "baab"), False, None),  # any iterable of str
])
def test_verificar(simbolos, ud, palabra):
    v = tramora.verificar(simbolos)
    assert bool(v) is ud and v.univocamente_decodificable is ud
    if ud:
        assert v.palabra is None and v.cortes is None
        return
    if palabra is not None:
        assert v.palabra == palabra
    uno, otro = v.cortes
    # Two different cuts of the same word, each made of the symbols.
    assert uno != otro
    assert "".join(uno) == "".join(otro) == v.palabra
    assert set(uno) | set(otro) <= set(simbolos)


@pytest.mark.parametrize("palabra, simbolos, corte", [
    ("abab", ["a", "b", "ab"], ["ab", "ab"]),   # greedy: reads on
    ("abc", ["a", "ab", "bc"], ["a", "bc"]),    # greedy fails, another cut
    ("", ["a"], []),
    ("ñañ", ["ñ", "añ"], ["ñ", "añ"]),
])
def test_cortar(palabra, simbolos, corte):
    assert tramora.cortar(palabra, simbolos) == corte


@pytest.mark.parametrize("llamada, motivo", [
    (lambda: tramora.cortar("abx", ["a", "ab"]), "se corta hasta «ab»"),
    (lambda: tramora.cortar("a", []), "ningún símbolo"),
    (lambda: tramora.verificar([]), "ningún símbolo"),
    (lambda: tramora.verificar(["a", "a"]), "repetido"),
    (lambda: tramora.verificar(["a", ""]), "vacío"),
])
def test_alfabetos_y_palabras_malos(llamada, motivo):
    with pytest.raises(ValueError, match=motivo):
        llamada()
