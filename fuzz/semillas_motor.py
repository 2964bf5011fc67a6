#!/usr/bin/env python3
"""Definitions of realistic size for the engine's fuzz target, written at
run time: a finite automaton of a thousand states with empty moves and a
long input tape, a nondeterministic pushdown automaton with a long tape, and
a Turing machine with many transitions and a long tape that calls a
submodule (given after "#SUB").

Usage: semillas_motor.py CORPUS_DIR
"""
import os
import random
import sys

azar = random.Random(12)
V = "\x80"


def cabecera(tipo, estados, alfabeto, transiciones, finales, extra=""):
    return ["", "TIPO\t\t%d " % tipo, "", "TRADUCTOR\t0",
            "ESTADOS\t\t%d" % estados, "ALFABETO\t%d" % len(alfabeto),
            "TRANSICIONES\t%d" % transiciones, "FINALES\t\t%d" % finales,
            "TRADUCCION\t0", "CINTAS\t\t1", "NO_TRADUCIR\t\t" + V,
            "TOPE_PILA\t\t" + (extra or V), "DESAPILAR\t\t" + V,
            "BLANCO\t\t" + V, "INICIAL\t\t0", "MODULOS\t0",
            "#ALFABETO:"] + alfabeto


def finito(n):
    t = []
    for i in range(n):
        for s in "ab":
            t.append("%d\t%d\t%s\t%s" % (i, azar.randrange(n), s, V))
        if i % 5 == 0:
            t.append("%d\t%d\t%s\t%s" % (i, azar.randrange(n), V, V))
    finales = sorted(azar.sample(range(n), n // 10))
    cinta = [azar.choice("ab") for _ in range(4000)]
    return (cabecera(0, n, ["a", "b"], len(t), len(finales)) +
            ["#CINTA ENTRADA ", str(len(cinta))] + cinta + ["#TRANSICIONES "] +
            t + ["#FINALES:"] + [str(f) for f in finales] + ["#TRADUCCION "])


def pila():
    reglas = ["0\ta\t%s\t0\t1\tA\t0\t" % V, "0\tb\t%s\t0\t1\tB\t0\t" % V,
              "0\t%s\t%s\t1\t0\t\t0\t" % (V, V), "1\ta\tA\t1\t0\t\t0\t",
              "1\tb\tB\t1\t0\t\t0\t", "1\t%s\tZ\t2\t1\tZ\t0\t" % V]
    mitad = [azar.choice("ab") for _ in range(300)]
    cinta = mitad + mitad[::-1]
    return (cabecera(1, 3, ["a", "b"], len(reglas), 1, "Z") +
            ["#CINTA ENTRADA ", str(len(cinta))] + cinta + ["#TRANSICIONES "] +
            reglas + ["#FINALES:", "2", "#TRADUCCION "])


def turing():
    estados = 60
    t = []
    for q in range(estados - 1):
        for s in ["a", "b", V]:
            destino = "%d" % (q + 1) if s != V else "@R(%d,%d,(C))" % (q, q + 1)
            t.append("%d\t%s\t%s\t%s\t%s\t" % (q, destino, s, azar.choice("ab"),
                                              azar.choice("DIN")))
    cinta = [azar.choice("ab") for _ in range(3000)]
    lineas = cabecera(2, estados, ["a", "b"], len(t), 1)
    lineas[lineas.index("MODULOS\t0")] = "MODULOS\t1"
    lineas[lineas.index("CINTAS\t\t1")] = "CINTAS\t\t1"
    return (lineas + ["#CINTAS:", "C\t%d" % len(cinta)] + cinta +
            ["#TRANSICIONES "] + t +
            ["#FINALES:", str(estados - 1), "#TRADUCCION ", "#MODULOS",
             "R\tr.turing"])


def escribir(carpeta, nombre, lineas):
    with open(os.path.join(carpeta, nombre), "wb") as f:
        f.write("\n".join(lineas).encode("latin-1") + b"\n")


def main():
    carpeta = sys.argv[1]
    os.makedirs(carpeta, exist_ok=True)
    escribir(carpeta, "grande_finito.def", finito(1000))
    escribir(carpeta, "grande_pila.def", pila())
    sub = (cabecera(2, 2, ["a", "b"], 3, 1) +
           ["#CINTAS:", "C\t0", "#TRANSICIONES ", "0\t0\ta\ta\tI\t",
            "0\t0\tb\tb\tI\t", "0\t1\t%s\t%s\tD\t" % (V, V), "#FINALES:", "1",
            "#TRADUCCION ", "#MODULOS"])
    escribir(carpeta, "grande_turing.def", turing() + ["#SUB"] + sub)


main()
