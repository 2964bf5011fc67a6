"""A first session with tramora, as a course notebook would run it.

    python3 python/ejemplos/curso.py [FOLDER]

Builds the automaton of an expression, looks at it, runs words on it, draws
and saves it, reads its expression back, checks two alphabets, and reads and
runs the bundled machines. The drawings and the saved automaton go to FOLDER (a new
temporary folder by default). In a notebook, an automaton left as a cell's
value shows its drawing, and its transition table with display(HTML(...)).
"""

import pathlib
import sys
import tempfile

import tramora

EJEMPLOS = pathlib.Path(__file__).resolve().parents[2] / "ejemplos"


def main(carpeta):
    carpeta = pathlib.Path(carpeta)

    # An expression and its automaton with empty moves.
    e = tramora.Expresion("(a+b)*abb")
    a = e.automata()
    print("Expresión:", e.texto)
    print("Autómata:", a)
    inicial = next(s.nombre for s in a.estados if s.inicial)
    finales = [s.nombre for s in a.estados if s.final]
    print("Estado inicial:", inicial, "· finales:", ", ".join(finales))
    vacias = sum(1 for t in a.transiciones if "" in t.etiquetas)
    print("Transiciones vacías:", vacias, "de", len(a.transiciones))

    # Words run: the verdict, and a shortest accepting run.
    print("Aceptadas:", [w for w in ("abb", "aabb", "abab", "babb") if a.acepta(w)])
    corrida = a.ejecutar("babb")
    print("Recorrido de babb:", " → ".join(c.estado for c in corrida.recorrido))

    # The chapter after the construction: subsets, the minimal automaton,
    # and comparing languages.
    d, m = a.determinizar(), a.minimizar()
    print("Determinista:", d, "· mínimo:", m)
    otra = tramora.Expresion("(a+b)*bb").automata()
    print("¿(a+b)*abb = (b+a)*abb?", a == tramora.Expresion("(b+a)*abb").automata())
    print("¿(a+b)*abb = (a+b)*bb?", a == otra, "· las distingue:", a.diferencia_con(otra))
    print("Primeras palabras:", a.palabras(4))

    # Drawn and saved; what a notebook shows inline is a._repr_svg_().
    (carpeta / "abb.svg").write_text(a.svg(), encoding="utf-8")
    a.guardar(carpeta / "abb.QX")
    print("Guardado:", carpeta / "abb.QX")

    # Back to an expression, in both forms, from the saved file.
    b = tramora.Automata.leer(carpeta / "abb.QX")
    print("De vuelta (suma):", b.expresion())
    print("De vuelta (producto):", b.expresion("producto"))
    print("Par de aes:", tramora.Automata.leer(EJEMPLOS / "par_de_aes.finito").expresion())

    # Symbols of several characters.
    for simbolos in (["a", "ab", "ba"], ["0", "01", "11"]):
        v = tramora.verificar(simbolos)
        if v:
            print("{" + ", ".join(simbolos) + "}: unívocamente decodificable")
        else:
            print("{" + ", ".join(simbolos) + "}: ambigua", v.palabra, "=",
                  " · ".join(v.cortes[0]), "=", " · ".join(v.cortes[1]))
    print("Corte de abc:", " · ".join(tramora.cortar("abc", ["a", "ab", "bc"])))
    b = tramora.Expresion("(ab+c)*", alfabeto=["ab", "c"]).automata()
    print("Con alfabeto {ab, c}:", b.expresion())

    # Machines: the textual definition the engine runs, and runs of words.
    for archivo in ("anbn.pila", "copia.turing"):
        m = tramora.Maquina.leer(EJEMPLOS / archivo)
        print(f"{archivo}: {m.tipo}, {len(m.definicion)} entradas")
    pila = tramora.Maquina.leer(EJEMPLOS / "anbn.pila")
    for w in ("aabb", "aab"):
        e = pila.ejecutar(w)
        print(f"anbn {w}: {e.veredicto}; pilas:",
              " ".join("".join(c.pila) for c in e.recorrido))
    copia = tramora.Maquina.leer(EJEMPLOS / "copia.turing").ejecutar("abba")
    print("copia abba:", copia.veredicto, "·", " · ".join(
        f"{c.nombre}: {c}" for c in copia.cintas))
    traductor = tramora.Maquina.leer(EJEMPLOS / "complemento.finito")
    print("complemento de 0110:", traductor.ejecutar("0110").salida)

    # What cannot be read says why.
    try:
        tramora.Expresion("a(b+c")
    except tramora.ErrorExpresion as error:
        print(error)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        main(sys.argv[1])
    else:
        with tempfile.TemporaryDirectory() as carpeta:
            main(carpeta)
