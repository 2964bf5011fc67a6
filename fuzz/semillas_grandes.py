#!/usr/bin/env python3
"""Seeds of realistic size for the fuzz targets, written at run time.

The fuzzers' small seeds never reach the faults of big inputs (a loader that
is quadratic in the states, a submodule file read whole, a long line), so
each corpus also gets machines of tens of kilobytes: a finite automaton with
many states and transitions, one with many unnamed states of one id, a
saved automaton with its visual lines, a pushdown automaton, a Turing
machine whose submodule files are long, and long expressions.

Usage: semillas_grandes.py DEFINICION_DIR LECTURA_DIR EXPRESION_DIR
"""
import os
import random
import sys

aleatorio = random.Random(16)


def finito(estados, transiciones, visual=False, nombres=True, ids=None):
    lineas = ["Tipo: Finito", "Estados: %d" % estados,
              "Transiciones: %d" % transiciones, "Es traductor: No",
              "Tama\xf1o alfabeto: 2", "Tama\xf1o alfabeto traducci\xf3n: 0",
              "Descripci\xf3n de estados:"]
    for i in range(estados):
        lineas += ["\tId: %d" % (ids(i) if ids else i),
                   "\tNombre: %s" % ("e%d" % i if nombres else ""),
                   "\tInicial: %s" % ("Si" if i == 0 else "No"),
                   "\tFinal: %s" % ("Si" if i % 7 == 3 else "No"),
                   "\tDescripci\xf3n visual:",
                   "\t\tPosici\xf3n: (%d, %d)" % (50 + 100 * (i % 40),
                                                  70 + 100 * (i // 40))]
    lineas.append("Descripci\xf3n de Transiciones:")
    for t in range(transiciones):
        o, d = aleatorio.randrange(estados), aleatorio.randrange(estados)
        etiquetas = aleatorio.sample(["a", "b", "ab", "\x80"],
                                     aleatorio.randint(1, 2))
        lineas += ["Transici\xf3n: %d" % t, "\tId.Origen: %d" % o,
                   "\tId.Destino: %d" % d, "\tEtiquetas: %d" % len(etiquetas)]
        lineas += ["\t\tEtiqueta %d: %s" % (k, e)
                   for k, e in enumerate(etiquetas)]
        lineas.append("\tTraduccion: 0")
        if visual:
            lineas += ["\t\tPosici\xf3n: (%d, %d)" % (100 + t, 59),
                       "\tDescripci\xf3n Visual:",
                       "\t\tConector origen: (65, 70)",
                       "\t\tConector destino: (135, 70)",
                       "\t\tEs directa: No", "\t\tBezier Origen: (100, 59)",
                       "\t\tBezier Destino: (100, 59)"]
    lineas += ["Alfabeto reconocido:", "a", "b", "Alfabeto traducci\xf3n: "]
    return lineas


def pila(estados, transiciones):
    lineas = ["Tipo: Pila", "Estados: %d" % estados,
              "Transiciones: %d" % transiciones, "Es traductor: No",
              "Tama\xf1o alfabeto: 2", "Tama\xf1o alfabeto traducci\xf3n: 0",
              "Tama\xf1o alfabeto pila: 2", "Simbolo inicial: Z",
              "Descripci\xf3n de estados:"]
    for i in range(estados):
        lineas += ["\tId: %d" % i, "\tNombre: p%d" % i,
                   "\tInicial: %s" % ("Si" if i == 0 else "No"),
                   "\tFinal: No", "\tDescripci\xf3n visual:",
                   "\t\tPosici\xf3n: (0, 0)"]
    lineas.append("Descripci\xf3n de Transiciones:")
    for t in range(transiciones):
        lineas += ["Transici\xf3n: %d" % t,
                   "\tId.Origen: %d" % aleatorio.randrange(estados),
                   "\tId.Destino: %d" % aleatorio.randrange(estados),
                   "\tEtiquetas: 2", "\t\tRegla 0: a Z APILAR 2 A Z / 0",
                   "\t\tRegla 1: b A DESAPILAR / 1 x"]
    lineas += ["Alfabeto:", "a", "b", "Traducci\xf3n:", "Pila:", "Z", "A"]
    return lineas


def turing(cintas, transiciones, submodulos):
    lineas = ["Tipo: Maquina de Turing", "Estados: 20",
              "Transiciones: %d" % transiciones, "Tama\xf1o alfabeto: 2",
              "Cantidad de cintas: %d" % cintas, "Estados:"]
    lineas += ["q%d" % i for i in range(20)]
    lineas += ["Cintas:"] + ["C%d" % i for i in range(cintas)]
    lineas += ["Transiciones:", "N\xfamero\tEstado"]
    for t in range(transiciones):
        campos = [str(t), "q%d" % aleatorio.randrange(20)]
        campos += [aleatorio.choice("ab\x80") for _ in range(cintas)]
        for _ in range(cintas):
            campos += [aleatorio.choice("ab"), aleatorio.choice("DIN")]
        campos.append("@S1(q1,q2,(C0))" if t % 50 == 0
                      else "q%d" % aleatorio.randrange(20))
        lineas.append("\t".join(campos))
    lineas += ["Alfabeto:", "a", "b", "Estado final: q19", "Subm\xf3dulos:",
               "Cantidad: %d" % len(submodulos)]
    lineas += ["S%d\t%s" % (i + 1, s) for i, s in enumerate(submodulos)]
    return lineas


def escribir(carpeta, nombre, piezas):
    with open(os.path.join(carpeta, nombre), "wb") as f:
        f.write("\n#ARCHIVO\n".join("\n".join(p) + "\n" for p in piezas)
                .encode("latin-1"))


def main():
    definicion, lectura, expresion = sys.argv[1:4]
    for carpeta in (definicion, lectura, expresion):
        os.makedirs(carpeta, exist_ok=True)
    grande = finito(600, 1500)
    repetidos = finito(2500, 0, nombres=False, ids=lambda i: 7)
    guardado = finito(300, 700, visual=True)
    for carpeta in (definicion, lectura):
        escribir(carpeta, "grande.finito", [grande])
        escribir(carpeta, "repetidos.finito", [repetidos])
        escribir(carpeta, "guardado.QX", [guardado])
    escribir(definicion, "grande.pila", [pila(300, 800)])
    # The machine, then s1.mt (long: its tapes after many states), s2.mt
    # (a long file without labels) and s3.mt (a finite automaton).
    sub = turing(3, 1500, [])
    escribir(definicion, "grande.turing",
             [turing(2, 1200, ["s1.mt", "./s1.mt", "s2.mt", "s3.mt"]), sub,
              ["x" * 70 for _ in range(1000)], finito(60, 120)])
    with open(os.path.join(expresion, "larga"), "w") as f:
        f.write("+".join("(%s)*" % "".join(aleatorio.choice("ab")
                                           for _ in range(20))
                         for _ in range(1500)))
    with open(os.path.join(expresion, "anidada"), "w") as f:
        f.write("(" * 3000 + "a+b" + ")*" * 3000)
    with open(os.path.join(expresion, "alfabeto"), "w") as f:
        f.write("ab,ba,a,bb\n" + "(ab+ba)*bb" * 3000)


if __name__ == "__main__":
    main()
