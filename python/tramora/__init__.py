"""Tramora's automata-theory tools from Python.

Text goes in and out as ``str``; inside, the library works in Windows-1252,
so a character that code page cannot hold (``λ``, an emoji) is a
``ValueError`` that names it. Files are read and written in Windows-1252, as
the graphical simulator writes them.

>>> import tramora
>>> a = tramora.Expresion("(a+b)*abb").automata()
>>> a.acepta("aabb"), a.minimizar() == a
(True, True)
>>> a.expresion()
'(a+b)*abb'

Errors: ``OSError`` (its subclass by errno where the system gave one) for
files that cannot be read or written or hold no machine of the kind asked
for; ``ValueError`` for bad input (a malformed expression is an
``ErrorExpresion``, with the column); a bound reached before an answer, or a
drawing this build cannot make, is a ``RuntimeError``.
"""

from __future__ import annotations

import html
import os
from dataclasses import dataclass
from typing import Optional, Tuple

from . import _tramora
from ._tramora import Automata, ErrorExpresion, Expresion, cortar

__version__ = _tramora.__version__

__all__ = [
    "Automata",
    "Cinta",
    "Configuracion",
    "Ejecucion",
    "ErrorExpresion",
    "Estado",
    "Expresion",
    "Maquina",
    "Transicion",
    "Verificacion",
    "cortar",
    "definicion",
    "verificar",
]


@dataclass(frozen=True)
class Estado:
    """A state of an automaton, copied out of it."""

    id: int
    nombre: str
    inicial: bool
    final: bool
    posicion: Tuple[int, int]  # centre in the drawing


@dataclass(frozen=True)
class Transicion:
    """A transition: its labels ("" is an empty move) between two states."""

    id: int
    origen: str  # the states' names
    destino: str
    etiquetas: Tuple[str, ...]


@dataclass(frozen=True)
class Verificacion:
    """Whether an alphabet is uniquely decodable; true as a bool when it is.

    When it is not, ``palabra`` is a shortest word with two different cuts,
    and ``cortes`` those two cuts.
    """

    univocamente_decodificable: bool
    palabra: Optional[str] = None
    cortes: Optional[Tuple[Tuple[str, ...], Tuple[str, ...]]] = None

    def __bool__(self) -> bool:
        return self.univocamente_decodificable


@dataclass(frozen=True)
class Cinta:
    """A Turing tape: its cells from the leftmost one written or visited
    (cell number ``primera``) to the rightmost, and the head's cell."""

    nombre: str
    primera: int
    cabeza: int
    celdas: Tuple[str, ...]

    def __str__(self) -> str:
        return " ".join(f"[{c}]" if self.primera + i == self.cabeza else c
                        for i, c in enumerate(self.celdas))


@dataclass(frozen=True)
class Configuracion:
    """One configuration of a run: the state, the input head (finite and
    pushdown), the stack (top first), the tapes (Turing), and the verdict of
    the submodule called by the step that led here."""

    estado: str
    posicion: int
    pila: Tuple[str, ...]
    cintas: Tuple[Cinta, ...]
    llamada: Optional[str] = None


@dataclass(frozen=True)
class Ejecucion:
    """The result of running a word; true as a bool when it was accepted.

    ``veredicto`` is "aceptada", "rechazada" or "indecidida" (a bound was
    reached: ``limite`` names it, "pasos", "memoria" or "anidamiento").
    ``palabra`` is the word as the machine's symbols, ``salida`` a
    translator's output, ``cintas`` the tapes at the halt, and
    ``recorrido`` the configurations of the reported run: a shortest
    accepting one, or for a rejected word the run that read most of it.
    """

    veredicto: str
    palabra: Tuple[str, ...]
    limite: Optional[str] = None
    salida: Optional[str] = None
    cintas: Tuple[Cinta, ...] = ()
    recorrido: Optional[Tuple[Configuracion, ...]] = None

    @property
    def aceptada(self) -> bool:
        return self.veredicto == "aceptada"

    def __bool__(self) -> bool:
        return self.aceptada


# Bounds of a run, as the command line's defaults.
LIMITE_PASOS = 10_000_000
LIMITE_MEMORIA = 1024  # MiB of one search's configurations
LIMITE_ANIDAMIENTO = 64


def _cintas(cintas):
    return tuple(Cinta(n, p, c, tuple(x)) for n, p, c, x in cintas)


def _ejecutar(motor, palabra, aceptar="final", limite_pasos=LIMITE_PASOS,
              limite_memoria=LIMITE_MEMORIA,
              limite_anidamiento=LIMITE_ANIDAMIENTO, recorrido=True,
              estricta=True) -> Ejecucion:
    veredicto, limite, simbolos, salida, cintas, pasos = motor.ejecutar(
        palabra, aceptar, limite_pasos, limite_memoria, limite_anidamiento,
        recorrido, estricta)
    if pasos is not None:
        pasos = tuple(Configuracion(e, p, tuple(pila), _cintas(c), ll)
                      for e, p, pila, c, ll in pasos)
    return Ejecucion(veredicto, tuple(simbolos), limite, salida,
                     _cintas(cintas), pasos)


def verificar(simbolos) -> Verificacion:
    """Checks an alphabet of multi-character symbols for unique decodability."""
    ud, palabra, cortes = _tramora._verificar(list(simbolos))
    if cortes is not None:
        cortes = (tuple(cortes[0]), tuple(cortes[1]))
    return Verificacion(ud, palabra, cortes)


def _legible(ruta) -> None:
    # The system's own error (FileNotFoundError, IsADirectoryError, ...).
    with open(ruta, "rb"):
        pass


def definicion(ruta) -> list:
    """The textual definition of a machine file, entry by entry.

    Finite-automaton, pushdown-automaton and Turing-machine files (and .QX
    files) are read; a Turing machine's submodules are found beside it.
    """
    _legible(ruta)
    return _tramora._definicion(ruta)


# --- Automata: the model as plain objects, and how a notebook shows it ---

# A notebook shows the first rows of a larger automaton's table, and no
# drawing past some size (a page too wide to look at, and slow to show);
# svg() still draws it.
_FILAS_HTML = 200
_ESTADOS_DIBUJO = 1000


def _estados(self) -> list:
    """The states, in order, as ``Estado`` objects."""
    return [Estado(i, n, ini, fin, tuple(p)) for i, n, ini, fin, p in self._estados]


def _transiciones(self) -> list:
    """The transitions, in order, as ``Transicion`` objects."""
    return [Transicion(i, o, d, tuple(e)) for i, o, d, e in self._transiciones]


def _tabla_html(self) -> str:
    """The transition table: a row per state (→ initial, * final), a column
    per label (ε the empty move), the target states in each cell."""
    estados = _estados(self)
    columnas = [s for s in self.alfabeto if s]
    destinos = {}
    vacio = False
    for t in _transiciones(self):
        for e in t.etiquetas:
            if e == "":
                vacio = True
            elif e not in columnas:
                columnas.append(e)
            destinos.setdefault((t.origen, e), []).append(t.destino)
    if vacio or "" in self.alfabeto:
        columnas.append("")
    esc = html.escape
    filas = ["<tr><th></th><th>estado</th>"
             + "".join(f"<th>{esc(c) if c else 'ε'}</th>" for c in columnas)
             + "</tr>"]
    for e in estados[:_FILAS_HTML]:
        marca = ("→" if e.inicial else "") + ("*" if e.final else "")
        celdas = "".join(
            "<td>" + esc(", ".join(destinos.get((e.nombre, c), []))) + "</td>"
            for c in columnas)
        filas.append(f"<tr><td>{marca}</td><td>{esc(e.nombre)}</td>{celdas}</tr>")
    resto = len(estados) - _FILAS_HTML
    pie = f"<p>… y {resto} estados más</p>" if resto > 0 else ""
    return "<table>" + "".join(filas) + "</table>" + pie


def _disponer(self, disposicion: Optional[str] = None) -> str:
    """Lays the automaton out again for its drawings (its language stays):
    with Graphviz's layout when this build has it, or the library's own with
    ``disposicion="tramora"``. Returns the layout used. The first drawing,
    ``guardar`` or ``descripcion`` lays an automaton out by itself (Graphviz's
    up to a thousand states), unless it was read with its own drawing; until
    then ``estados`` holds the library's quick layout."""
    usada = self._disponer(disposicion or "")
    self._dispuesto = True
    return usada


def _tras_disponer(metodo):
    # What shows the drawing (pictures, the saved file, the description)
    # lays the automaton out for it first, once: automata are made with the
    # library's quick layout, and Graphviz's takes milliseconds per state.
    def con_disposicion(self, *argumentos):
        if not self.__dict__.get("_dispuesto"):
            grande = len(self._estados) > _ESTADOS_DIBUJO
            _disponer(self, "tramora" if grande else None)
        return metodo(self, *argumentos)
    con_disposicion.__name__ = metodo.__name__
    con_disposicion.__doc__ = metodo.__doc__
    return con_disposicion


def _motor(self):
    # Automata do not change once made: one engine form per automaton.
    motor = self.__dict__.get("_motor")
    if motor is None:
        motor = self.__dict__["_motor"] = _tramora._Motor.de_automata(self)
    return motor


def _acepta(self, palabra: str) -> bool:
    """Whether the automaton accepts the word. The word is cut into the
    automaton's symbols; a word with no cut is not accepted."""
    e = _ejecutar(_motor(self), palabra, recorrido=False, estricta=False)
    if e.veredicto == "indecidida":
        raise RuntimeError(f"no se decidió: se alcanzó el límite de {e.limite}")
    return e.aceptada


def _ejecutar_automata(self, palabra: str, **limites) -> Ejecucion:
    """Runs the word (cut into the automaton's symbols) and reports the
    verdict with a shortest accepting run, or the run that read most of a
    rejected word. Bounds: ``limite_pasos``, ``limite_memoria`` (MiB)."""
    return _ejecutar(_motor(self), palabra, **limites)


def _repr_automata(self) -> str:
    return (f"<Automata: {len(self._estados)} estados, "
            f"{len(self._transiciones)} transiciones>")


Automata.estados = property(_estados)
Automata.transiciones = property(_transiciones)
Automata.acepta = _acepta
Automata.ejecutar = _ejecutar_automata
Automata.disponer = _disponer
for _nombre in ("svg", "png", "pdf", "guardar", "descripcion"):
    setattr(Automata, _nombre, _tras_disponer(getattr(Automata, _nombre)))
Automata._repr_html_ = _tabla_html
Automata._repr_svg_ = (
    lambda self: self.svg() if len(self._estados) <= _ESTADOS_DIBUJO else None)
Automata.__repr__ = _repr_automata

Expresion.__str__ = lambda self: self.texto
Expresion.__repr__ = lambda self: f"Expresion({self.texto!r})"


# --- Machines ---

_TIPOS = {"0": "finito", "1": "pila", "2": "turing"}


class Maquina:
    """A machine file (finite automaton, pushdown automaton or Turing
    machine) and the textual definition the library writes for it."""

    def __init__(self, ruta, entradas):
        self.ruta = os.fspath(ruta)
        # What is read later is read from here, wherever the process goes.
        self._absoluta = os.path.abspath(self.ruta)
        self.definicion = list(entradas)
        campos = self.definicion[1].split() if len(self.definicion) > 1 else []
        self.tipo = _TIPOS.get(campos[1] if len(campos) > 1 else "", "desconocido")
        self._motor = None

    @classmethod
    def leer(cls, ruta) -> "Maquina":
        """Reads the machine file at the path."""
        return cls(ruta, definicion(ruta))

    def ejecutar(self, palabra: Optional[str] = None, aceptar: str = "final",
                 **limites) -> Ejecucion:
        """Runs the machine on the word (cut into its symbols; for a Turing
        machine it replaces the first tape), or on the file's own input when
        none is given. ``aceptar="pila-vacia"`` makes a pushdown automaton
        accept by empty stack. Bounds: ``limite_pasos``, ``limite_memoria``
        (MiB), ``limite_anidamiento`` (submodule calls open at once)."""
        if self._motor is None:
            self._motor = _tramora._Motor.de_archivo(self._absoluta)
        return _ejecutar(self._motor, palabra, aceptar, **limites)

    def __repr__(self) -> str:
        return f"<Maquina {self.tipo}: {self.ruta!r}>"

    def _dibujo(self, formato, disposicion):
        if self.tipo == "finito":
            a = Automata.leer(self._absoluta)
            if disposicion:
                a.disponer(disposicion)
            return getattr(a, formato)()
        return _tramora._dibujo_de_maquina(self._absoluta, "dibujo." + formato,
                                           disposicion or "")

    def svg(self, disposicion: Optional[str] = None) -> str:
        """The machine's picture as SVG: its states and transitions, labels
        in the usual notation ("a, Z / AZ"; "a/b, D" per tape), laid out by
        Graphviz when this build has it (``disposicion`` as in
        ``Automata.disponer``); a finite automaton's file with its drawing
        keeps it."""
        dibujo = self._dibujo("svg", disposicion)
        return dibujo.decode("utf-8") if isinstance(dibujo, bytes) else dibujo

    def png(self, disposicion: Optional[str] = None) -> bytes:
        return self._dibujo("png", disposicion)

    def pdf(self, disposicion: Optional[str] = None) -> bytes:
        return self._dibujo("pdf", disposicion)

    def dot(self, disposicion: Optional[str] = None) -> str:
        dibujo = self._dibujo("dot", disposicion)
        return dibujo.decode("utf-8") if isinstance(dibujo, bytes) else dibujo

    def _repr_svg_(self):
        return self.svg()

    def _repr_html_(self) -> str:
        return "<pre>" + html.escape("".join(
            e if e.endswith("\n") else e + "\n" for e in self.definicion)) + "</pre>"
